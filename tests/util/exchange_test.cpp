#include "testmain.h"
#include "util/arrayserver.h"
#include "util/dbserver.h"

#include "platform/core/dbftable.h"
#include "platform/core/rt.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

struct Recorder : DataServerClient {
    QList<int> codes;
    QVariant notify(int code, const QVariant&) override {
        codes.append(code);
        return {};
    }
};

QList<FieldSpec> cndl() {
    return {{"NAME", "C", 5, 0}, {"AMOUNT", "N", 8, 2}, {"DAY", "D", 8, 0}, {"OK", "L", 1, 0}};
}

RowsPtr makeRows(std::initializer_list<RowData> rows) {
    auto list = std::make_shared<RowList>();
    for (const RowData& r : rows)
        list->append(std::make_shared<RowData>(r));
    return list;
}

RowsPtr sample() {
    return makeRows({{"ab   ", 12.5, QDate(2024, 3, 5), true},
                     {"xyz  ", -3.25, QDate(), false},
                     {"wide ", 123456789.0, QDate(1999, 12, 31), false}});
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

struct Exchange : ::testing::Test {
    void SetUp() override {
        rt::fixStartupSettings();
        rt::settings().exact = false;
        dir = QDir(talvortest::tempDir());
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QDir dir;
};

TEST_F(Exchange, Usual2StringAndBack) {
    ARRAYSERVER s(cndl(), nullptr);
    EXPECT_EQ(s.USUAL2STRING("ab", 1), "ab   ");
    EXPECT_EQ(s.USUAL2STRING("abcdefg", 1), "abcde");
    EXPECT_EQ(s.USUAL2STRING(12.5, 2), "   12.50");
    EXPECT_EQ(s.USUAL2STRING(-0.005, 2), "   -0.01");
    EXPECT_EQ(s.USUAL2STRING(1e9, 2), "********");
    EXPECT_EQ(s.USUAL2STRING(QDate(2024, 3, 5), 3), "20240305");
    EXPECT_EQ(s.USUAL2STRING(QDate(), 3), "        ");
    EXPECT_EQ(s.USUAL2STRING(true, 4), "T");
    EXPECT_EQ(s.USUAL2STRING(false, 4), "F");
    bool ok = true;
    s.USUAL2STRING("text", 2, &ok);
    EXPECT_FALSE(ok);
    s.USUAL2STRING(QVariant(), 2, &ok);
    EXPECT_TRUE(ok);

    EXPECT_EQ(s.STRING2USUAL("ab", 1), QVariant("ab   "));
    EXPECT_EQ(s.STRING2USUAL("12.50", 2), QVariant(12.5));
    EXPECT_EQ(s.STRING2USUAL("abc", 2), QVariant(0.0));
    EXPECT_EQ(s.STRING2USUAL("20240305", 3), QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(s.STRING2USUAL("05/03/2024", 3), QVariant(QDate(2024, 3, 5))); // the date format in force
    EXPECT_EQ(s.STRING2USUAL("nonsense", 3), QVariant(QDate()));
    for (const char* t : {"Y", "y", "T", "t"})
        EXPECT_EQ(s.STRING2USUAL(t, 4), QVariant(true)) << t;
    for (const char* t : {"F", "N", "1", ""})
        EXPECT_EQ(s.STRING2USUAL(t, 4), QVariant(false)) << t;
}

TEST_F(Exchange, SdfGoldenBytes) {
    ARRAYSERVER s(cndl(), sample());
    s.FIELDPUT("NAME", "uncom"); // not committed: not exported
    Recorder r;
    s.registerClient(&r);
    const QString file = path("out.sdf");
    write(file, QByteArray(500, 'x')); // a longer old file
    ASSERT_TRUE(s.COPYSDF(file));
    EXPECT_EQ(readAll(file), QByteArray("ab      12.5020240305T\r\n"
                                        "xyz     -3.25        F\r\n"
                                        "wide ********19991231F\r\n"));
    EXPECT_EQ(r.codes, (QList<int>{2, 10}));
    EXPECT_EQ(s.RECNO(), 1u);
    EXPECT_EQ(s.FIELDGET("NAME"), QVariant("uncom"));
    EXPECT_EQ(dir.entryList(QDir::Files).size(), 1); // no temporary file left
}

TEST_F(Exchange, DelimitedGoldenBytesQuoteOnlyWhenNeeded) {
    ARRAYSERVER s(cndl(), makeRows({{"ab", 12.5, QDate(2024, 3, 5), true},
                                    {"a,b", 0.0, QDate(), false},
                                    {"q\"t", 1.0, QDate(), true}}));
    const QString file = path("out.txt");
    ASSERT_TRUE(s.COPYDELIMITED(file));
    EXPECT_EQ(readAll(file), QByteArray("ab   ,   12.50,20240305,T\r\n"
                                        "\"a,b  \",    0.00,        ,F\r\n"
                                        "\"q\"\"t  \",    1.00,        ,T\r\n"));
    ASSERT_TRUE(s.COPYDELIMITED(file, ";"));
    EXPECT_EQ(readAll(file).left(27), QByteArray("ab   ;   12.50;20240305;T\r\n"));
}

TEST_F(Exchange, ExportRefusesWhatCannotBeWritten) {
    ARRAYSERVER s(cndl(), makeRows({{"ab", "not a number", QDate(), true}}));
    const QString file = path("keep.sdf");
    write(file, "old");
    Recorder r;
    s.registerClient(&r);
    EXPECT_FALSE(s.COPYSDF(file));
    EXPECT_EQ(readAll(file), QByteArray("old"));
    EXPECT_TRUE(r.codes.isEmpty());
    EXPECT_EQ(s.NSUSPEND(), 0);
    ARRAYSERVER good(cndl(), sample());
    EXPECT_FALSE(good.COPYSDF(path("no/such/folder/x.sdf")));
    EXPECT_EQ(good.NSUSPEND(), 0);
}

TEST_F(Exchange, RoundTrips) {
    const RowsPtr rows = makeRows({{"ab   ", 12.5, QDate(2024, 3, 5), true},
                                   {"xyz  ", -3.25, QDate(), false},
                                   {"a,b  ", 0.0, QDate(1999, 12, 31), true},
                                   {"q\"t  ", 7.0, QDate(2000, 2, 29), false}});
    for (bool delimited : {false, true}) {
        ARRAYSERVER out(cndl(), rows);
        const QString file = path(delimited ? "rt.txt" : "rt.sdf");
        ASSERT_TRUE(delimited ? out.COPYDELIMITED(file) : out.COPYSDF(file));
        auto back = std::make_shared<RowList>();
        ARRAYSERVER in(cndl(), back);
        ASSERT_TRUE(delimited ? in.APPENDDELIMITED(file) : in.APPENDSDF(file));
        ASSERT_EQ(back->size(), rows->size());
        for (int i = 0; i < rows->size(); ++i) {
            // SDF drops double quotes: the one row holding one shifts.
            if (!delimited && i == 3) continue;
            EXPECT_EQ(*back->at(i), *rows->at(i)) << (delimited ? "delimited row " : "sdf row ") << i;
        }
    }
}

// Whatever the values and the delimiter, a delimited export read back gives
// the same rows: line ends, quotes, delimiter characters and blanks that
// matter are quoted, and the import reads a quoted value across line ends.
TEST_F(Exchange, DelimitedRoundTripsValuesThatLookLikeSyntax) {
    const QList<FieldSpec> st = {{"NAME", "C", 6, 0},
                                 {"AMOUNT", "N", 8, 2},
                                 {"NOTE", "M", 10, 0},
                                 {"DAY", "D", 8, 0},
                                 {"OK", "L", 1, 0}};
    const RowsPtr rows = makeRows({
        {"ab\r\ncd", 12.5, "one\r\ntwo\r\n", QDate(2024, 3, 5), true},
        {"abcd| ", 12.5, "x||y", QDate(), false},
        {"\"q\" x ", -3.25, "\"", QDate(1999, 12, 31), true},
        {"  lead", 0.0, "  both  ", QDate(2000, 2, 29), false},
        {"tab\t  ", 1.0, "\n", QDate(), true},
        {"a,b;c ", 7.0, ",;|\r", QDate(2024, 1, 1), false},
        {"12.50 ", 99.0, "", QDate(), true},
    });
    for (const char* delimiter : {",", "||", ";", "|", "ab", ".", "0", " "}) {
        ARRAYSERVER out(st, rows);
        const QString file = path("quoted.txt");
        ASSERT_TRUE(out.COPYDELIMITED(file, QString::fromLatin1(delimiter))) << delimiter;
        auto back = std::make_shared<RowList>();
        ARRAYSERVER in(st, back);
        ASSERT_TRUE(in.APPENDDELIMITED(file, QString::fromLatin1(delimiter))) << delimiter;
        ASSERT_EQ(back->size(), rows->size()) << delimiter;
        for (int i = 0; i < rows->size(); ++i)
            EXPECT_EQ(*back->at(i), *rows->at(i)) << "delimiter \"" << delimiter << "\", row " << i;
    }
    // The quoting itself, with the delimiter "||": a value holding one of its
    // characters is quoted, so "abcd|" no longer runs into the next field.
    ARRAYSERVER out(st,
                    makeRows({{"abcd|", 12.5, "x", QDate(), true}, {"ab\r\ncd", 1.0, "", QDate(), false}}));
    const QString file = path("quoted.txt");
    ASSERT_TRUE(out.COPYDELIMITED(file, "||"));
    EXPECT_EQ(readAll(file), QByteArray("\"abcd| \"||   12.50||x||        ||T\r\n"
                                        "\"ab\r\ncd\"||    1.00||||        ||F\r\n"));
}

// A quote that opens a value and is never closed ends with its line.
TEST_F(Exchange, AppendDelimitedUnclosedQuoteEndsWithItsLine) {
    const QList<FieldSpec> st = {{"A", "C", 4, 0}, {"B", "C", 4, 0}};
    auto rows = std::make_shared<RowList>();
    ARRAYSERVER s(st, rows);
    const QString file = path("open.txt");
    write(file, "e,\"f\r\ng\"\r\na,\"b\r\nc,d\r\n");
    ASSERT_TRUE(s.APPENDDELIMITED(file));
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(*rows->at(0), (RowData{"e   ", "f\r\ng"}));
    EXPECT_EQ(*rows->at(1), (RowData{"a   ", "b   "}));
    EXPECT_EQ(*rows->at(2), (RowData{"c   ", "d   "}));
}

TEST_F(Exchange, AppendSdfCases) {
    const QString file = path("in.sdf");
    auto rows = makeRows({{"old  ", 1.0, QDate(), false}});
    ARRAYSERVER s(cndl(), rows);
    Recorder r;
    s.registerClient(&r);
    // Size 0: nothing, no notification.
    write(file, "");
    EXPECT_TRUE(s.APPENDSDF(file));
    EXPECT_TRUE(r.codes.isEmpty());
    // One empty line: no row, but the frame's notifications.
    write(file, "\r\n");
    EXPECT_TRUE(s.APPENDSDF(file));
    EXPECT_EQ(s.RECCOUNT(), 1u);
    EXPECT_EQ(r.codes, (QList<int>{2, 10}));
    // A missing file: false.
    EXPECT_FALSE(s.APPENDSDF(path("missing.sdf")));
    // A quote drops out before cutting; a short line leaves blank fields; a
    // line longer than 1,024 bytes is one line.
    const QByteArray longLine = "long    1.00" + QByteArray(2000, ' ') + "\r\n";
    write(file, "a\"bcde   3.00\r\nshort\r\n" + longLine + "nend     2.0020240305y");
    s.FIELDPUT("NAME", "kept ");
    ASSERT_TRUE(s.APPENDSDF(file));
    ASSERT_EQ(s.RECCOUNT(), 5u);
    EXPECT_EQ(rows->at(0)->at(0), QVariant("kept ")); // the pending value was committed
    EXPECT_EQ(*rows->at(1), (RowData{"abcde", 3.0, QDate(), false}));
    EXPECT_EQ(*rows->at(2), (RowData{"short", 0.0, QDate(), false}));
    EXPECT_EQ(*rows->at(3), (RowData{"long ", 1.0, QDate(), false}));
    EXPECT_EQ(*rows->at(4), (RowData{"nend ", 2.0, QDate(2024, 3, 5), true}));
    EXPECT_EQ(s.RECNO(), 5u);
    EXPECT_FALSE(s.EOF_());
    EXPECT_FALSE(s.BOF());
    // The buffer is the last row itself.
    s.FIELDPUT("AMOUNT", 9.0);
    EXPECT_EQ(rows->at(4)->at(1), QVariant(9.0));
    EXPECT_EQ(s.ADELETED().size(), 5);
}

TEST_F(Exchange, AppendDelimitedCases) {
    const QList<FieldSpec> st = {{"A", "C", 3, 0}, {"B", "C", 3, 0}, {"N", "N", 5, 0}};
    auto rows = std::make_shared<RowList>();
    ARRAYSERVER s(st, rows);
    const QString file = path("in.txt");
    write(file, "a,b,3\r\n"
                "\"x,y\", \"say \"\"hi\"\"\",4\r\n"
                "only\r\n"
                "1,2,3,4,5\r\n"
                "p::q::7\r\n");
    ASSERT_TRUE(s.APPENDDELIMITED(file));
    ASSERT_EQ(rows->size(), 5);
    EXPECT_EQ(*rows->at(0), (RowData{"a  ", "b  ", 3.0}));
    EXPECT_EQ(*rows->at(1), (RowData{"x,y", "say", 4.0})); // cut to the field's width
    EXPECT_EQ(*rows->at(2), (RowData{"onl", "   ", 0.0}));
    EXPECT_EQ(*rows->at(3), (RowData{"1  ", "2  ", 3.0})); // extra pieces ignored
    EXPECT_EQ(*rows->at(4), (RowData{"p::", "   ", 0.0}));
    // A delimiter of several characters is skipped whole.
    auto rows2 = std::make_shared<RowList>();
    ARRAYSERVER t(st, rows2);
    write(file, "p::q::7\r\n");
    ASSERT_TRUE(t.APPENDDELIMITED(file, "::"));
    EXPECT_EQ(*rows2->at(0), (RowData{"p  ", "q  ", 7.0}));
}

TEST_F(Exchange, CopyDbCreatesTheTableAndAppendsAfterItsRecords) {
    DbfTable::setClock([] { return QDate(2024, 3, 5); });
    const QString file = path("OUT.DBF");
    ARRAYSERVER s(cndl(), makeRows({{"ab", 12.5, QDate(2024, 3, 5), true}, {"xyz", -3.25, QDate(), false}}));
    Recorder r;
    s.registerClient(&r);
    ASSERT_TRUE(s.COPYDB(file));
    EXPECT_EQ(r.codes, (QList<int>{2, 10}));
    const QByteArray bytes = readAll(file);
    ASSERT_GE(bytes.size(), 161 + 2 * 23 + 1);
    const QByteArray head = QByteArray::fromHex("03"
                                                "7c0305"
                                                "02000000"
                                                "a100"
                                                "1700");
    EXPECT_EQ(bytes.left(12), head);
    EXPECT_EQ(bytes.mid(32, 11), QByteArray("NAME\0\0\0\0\0\0\0", 11));
    EXPECT_EQ(bytes.at(32 + 11), 'C');
    EXPECT_EQ(int(bytes.at(32 + 16)), 5);
    EXPECT_EQ(bytes.at(64 + 11), 'N');
    EXPECT_EQ(int(bytes.at(64 + 16)), 8);
    EXPECT_EQ(int(bytes.at(64 + 17)), 2);
    EXPECT_EQ(bytes.at(96 + 11), 'D');
    EXPECT_EQ(bytes.at(128 + 11), 'L');
    EXPECT_EQ(bytes.at(160), '\r');
    EXPECT_EQ(bytes.mid(161, 46), QByteArray(" ab      12.5020240305T xyz     -3.25        F"));
    EXPECT_EQ(bytes.right(1), QByteArray("\x1a"));
    // Again: the rows go after the table's records.
    ASSERT_TRUE(s.COPYDB(file));
    DbfTable t;
    ASSERT_TRUE(t.open(file));
    EXPECT_EQ(t.recCount(), 4);
    t.goTo(3);
    EXPECT_EQ(t.fieldGet(1), "ab   ");
    EXPECT_EQ(t.value(2), QVariant(12.5));
    EXPECT_EQ(t.value(3), QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(t.value(4), QVariant(true));
    t.close();
    DbfTable::setClock(nullptr);
}

TEST_F(Exchange, CopyDbRefusals) {
    // A number too wide for its field is not cut; a memo text cannot hold
    // the byte that ends a memo.
    ARRAYSERVER memo({{"M", "M", 10, 0}}, makeRows({{QString("a") + QChar(0x1A)}}));
    EXPECT_FALSE(memo.COPYDB(path("MEMO.DBF")));
    EXPECT_EQ(memo.NSUSPEND(), 0);
    ARRAYSERVER wide(cndl(), sample());
    EXPECT_FALSE(wide.COPYDB(path("WIDE.DBF")));
    EXPECT_EQ(wide.NSUSPEND(), 0);
    write(path("BAD.DBF"), "not a table");
    ARRAYSERVER ok(cndl(), makeRows({{"ab", 1.0, QDate(), true}}));
    EXPECT_FALSE(ok.COPYDB(path("BAD.DBF")));
    EXPECT_EQ(readAll(path("BAD.DBF")), QByteArray("not a table"));
}

TEST_F(Exchange, AppendDbMatchesFieldsByName) {
    const QString file = path("SRC.DBF");
    ASSERT_TRUE(DBSERVER::DBCREATE(file, {{"OK", "L", 1, 0}, {"NAME", "C", 5, 0}, {"OTHER", "N", 3, 0}}));
    {
        DBSERVER t(file, false, false);
        ASSERT_TRUE(t.USED());
        for (const char* n : {"one", "two", "three"}) {
            ASSERT_TRUE(t.APPEND());
            ASSERT_TRUE(t.FIELDPUT("NAME", QString::fromLatin1(n)));
            ASSERT_TRUE(t.FIELDPUT("OK", QString::fromLatin1(n) == QLatin1String("two")));
        }
        // A record marked deleted is not read: the table's own moves skip it.
        ASSERT_TRUE(t.GOTOP());
        ASSERT_TRUE(t.SKIP());
        ASSERT_TRUE(t.DELETE());
        ASSERT_TRUE(t.CLOSE());
    }
    auto rows = std::make_shared<RowList>();
    ARRAYSERVER s(cndl(), rows);
    Recorder r;
    s.registerClient(&r);
    ASSERT_TRUE(s.APPENDDB(file));
    EXPECT_EQ(r.codes, (QList<int>{2, 10}));
    ASSERT_EQ(rows->size(), 2);
    EXPECT_EQ(*rows->at(0), (RowData{"one  ", QVariant(), QVariant(), false}));
    EXPECT_EQ(*rows->at(1), (RowData{"three", QVariant(), QVariant(), false}));
    EXPECT_EQ(s.RECNO(), 2u);
    EXPECT_FALSE(s.APPENDDB(path("NONE.DBF")));
    // An open table server is used as it is and stays open, at its end.
    DBSERVER t(file, true, true);
    ASSERT_TRUE(s.APPENDDB(t));
    EXPECT_TRUE(t.USED());
    EXPECT_TRUE(t.EOF_());
    EXPECT_EQ(rows->size(), 4);
}

// A table whose character fields another program padded with NUL bytes
// reads as blanks, through a table server and into an array server.
TEST_F(Exchange, NulsPaddingATablesFieldsReadAsBlanks) {
    const QString file = path("NUL.DBF");
    ASSERT_TRUE(DBSERVER::DBCREATE(file, {{"NAME", "C", 5, 0}, {"OK", "L", 1, 0}}));
    {
        DBSERVER t(file, false, false);
        for (const char* n : {"one", "", "three"}) {
            ASSERT_TRUE(t.APPEND());
            ASSERT_TRUE(t.FIELDPUT("NAME", QString::fromLatin1(n)));
            ASSERT_TRUE(t.FIELDPUT("OK", true));
        }
        ASSERT_TRUE(t.CLOSE());
    }
    QByteArray bytes = readAll(file);
    ASSERT_EQ(bytes.size(), 32 + 2 * 32 + 1 + 3 * 7 + 1);
    bytes.replace(97, 21, QByteArray(" one\0\0T \0\0\0\0\0T three T", 21));
    write(file, bytes);
    {
        DBSERVER t(file, true, true);
        ASSERT_TRUE(t.GOTOP());
        EXPECT_EQ(t.FIELDGET("NAME"), QVariant("one  "));
        ASSERT_TRUE(t.SKIP());
        EXPECT_EQ(t.FIELDGET("NAME"), QVariant("     "));
    }
    auto rows = std::make_shared<RowList>();
    ARRAYSERVER s({{"NAME", "C", 5, 0}}, rows);
    ASSERT_TRUE(s.APPENDDB(file));
    ASSERT_EQ(rows->size(), 3);
    EXPECT_EQ(*rows->at(0), RowData{"one  "});
    EXPECT_EQ(*rows->at(1), RowData{"     "});
    EXPECT_EQ(*rows->at(2), RowData{"three"});
}

// Memo fields go into a table and its dBASE III memo file beside it, and
// come back whole.
TEST_F(Exchange, MemoFieldsGoThroughTablesWhole) {
    DbfTable::setClock([] { return QDate(2024, 3, 5); });
    const QList<FieldSpec> structure = {{"NAME", "C", 5, 0}, {"NOTE", "M", 0, 0}, {"AMOUNT", "N", 8, 2}};
    const QString longText = QString::fromUtf8("Sulama göleti, ").repeated(40) + "\r\nbitti.";
    const RowsPtr rows = makeRows({{"ab   ", QString::fromUtf8("Çiftlik ağılı"), 12.5},
                                   {"xyz  ", QString(), -3.25},
                                   {"uzun ", longText, 1.0}});
    ARRAYSERVER out(structure, rows);
    const QString file = path("notes.dbf");
    ASSERT_TRUE(out.COPYDB(file));

    const QByteArray table = readAll(file);
    EXPECT_EQ(table.toHex().left(24), QByteArray("837c03050300000081001800"));
    EXPECT_EQ(table.mid(64, 12), QByteArray("NOTE\0\0\0\0\0\0\0M", 12));
    EXPECT_EQ(int(table.at(64 + 16)), 10);
    EXPECT_EQ(table.mid(129, 3 * 24), QByteArray(" ab   ") + "         1" + "   12.50" + " xyz  " +
                                          "          " + "   -3.25" + " uzun " + "         2" + "    1.00");
    QByteArray memo = QByteArray::fromHex("04000000") + QByteArray(508, '\0');
    memo += "\xC7iftlik a\xF0\xFDl\xFD\x1A\x1A";
    memo += QByteArray(1024 - memo.size(), '\0');
    memo += QByteArray("Sulama g\xF6leti, ").repeated(40) + "\r\nbitti.\x1A\x1A";
    memo += QByteArray(2048 - memo.size(), '\0');
    EXPECT_EQ(readAll(path("notes.dbt")).toHex(), memo.toHex());

    // Back into an array server, from the file and from an open table.
    auto back = std::make_shared<RowList>();
    ARRAYSERVER in(structure, back);
    ASSERT_TRUE(in.APPENDDB(file));
    ASSERT_EQ(back->size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back->at(i)->at(1), rows->at(i)->at(1)) << i;
    {
        DBSERVER t(file, true, true);
        ASSERT_TRUE(t.USED());
        ASSERT_TRUE(in.APPENDDB(t));
    }
    EXPECT_EQ(back->at(5)->at(1), QVariant(longText));

    // Again into the same table: the rows go after its records, the texts
    // into new blocks after the old ones.
    ASSERT_TRUE(out.COPYDB(file));
    DbfTable t;
    ASSERT_TRUE(t.open(file)) << t.errorString().toStdString();
    EXPECT_EQ(t.recCount(), 6);
    QStringList notes;
    for (t.goTop(); !t.eof(); t.skip())
        notes << t.fieldGet("NOTE");
    const QString first = QString::fromUtf8("Çiftlik ağılı");
    EXPECT_EQ(notes, (QStringList{first, "", longText, first, "", longText}));
    t.close();
    EXPECT_EQ(readAll(path("notes.dbt")).size(), 7 * 512);
    {
        // A memo takes text (or NIL, the empty memo), never the byte that
        // ends a memo.
        DBSERVER w(file, false, false);
        ASSERT_TRUE(w.GOTOP());
        EXPECT_FALSE(w.FIELDPUT("NOTE", 5.0));
        EXPECT_FALSE(w.FIELDPUT("NOTE", QString("a") + QChar(0x1A)));
        EXPECT_EQ(w.ERRORSTRING(), "not metninde 0x1A karakteri olamaz (NOTE)");
        EXPECT_EQ(w.FIELDGET("NOTE"), QVariant(first));
        ASSERT_TRUE(w.FIELDPUT("NOTE", QVariant()));
        EXPECT_EQ(w.FIELDGET("NOTE"), QVariant(QString()));
    }
    // The memo text is whole in SDF as well, however long.
    ASSERT_TRUE(out.COPYSDF(path("notes.sdf")));
    const QByteArray sdf = readAll(path("notes.sdf"));
    EXPECT_TRUE(sdf.startsWith("ab   \xC7iftlik a\xF0\xFDl\xFD   12.50\r\nxyz     -3.25\r\nuzun Sulama"))
        << sdf.left(60).constData();
    EXPECT_EQ(sdf.size(), (5 + 13 + 8 + 2) + (5 + 8 + 2) + (5 + longText.size() + 8 + 2));
    DbfTable::setClock(nullptr);
}

// A table made beside another whose name differs only in the case of its
// extension gets a memo file of its own: the other table keeps its texts.
TEST_F(Exchange, ANewTableLeavesTheMemoFileOfAnotherTableAlone) {
    const QList<FieldSpec> structure = {{"NAME", "C", 5, 0}, {"NOTE", "M", 0, 0}};
    const RowsPtr rows = makeRows({{"ab   ", QString::fromUtf8("Çiftlik ağılı")}, {"xyz  ", "Kuyu"}});
    ARRAYSERVER out(structure, rows);
    ASSERT_TRUE(out.COPYDB(path("x.dbf")));
    const QByteArray table = readAll(path("x.dbf")), memo = readAll(path("x.dbt"));
    ASSERT_TRUE(out.COPYDB(path("x.DBF")));
    ASSERT_TRUE(DBSERVER::DBCREATE(path("x.Dbf"), structure));
    EXPECT_EQ(readAll(path("x.dbf")), table);
    EXPECT_EQ(readAll(path("x.dbt")), memo);
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"x.DBF", "x.DBT", "x.Dbf", "x.Dbt", "x.dbf", "x.dbt"}));
    for (const char* name : {"x.dbf", "x.DBF"}) {
        auto back = std::make_shared<RowList>();
        ARRAYSERVER in(structure, back);
        ASSERT_TRUE(in.APPENDDB(path(name))) << name;
        ASSERT_EQ(back->size(), 2) << name;
        EXPECT_EQ(back->at(0)->at(1), rows->at(0)->at(1)) << name;
        EXPECT_EQ(back->at(1)->at(1), rows->at(1)->at(1)) << name;
    }
}

// A memo table named as its own memo file would have its texts written over
// by the table: it is not made, by a create or by a copy.
TEST_F(Exchange, AMemoTableIsNeverNamedAsItsOwnMemoFile) {
    const QList<FieldSpec> structure = {{"NAME", "C", 5, 0}, {"NOTE", "M", 0, 0}};
    for (const char* name : {"notes.dbt", "NOTES.DBT"}) {
        QString error;
        EXPECT_FALSE(DBSERVER::DBCREATE(path(name), structure, &error)) << name;
        EXPECT_EQ(error, QStringLiteral("tablo kendi not (memo) dosyası olamaz (%1)").arg(name));
        ARRAYSERVER out(structure, makeRows({{"ab   ", "Kuyu"}}));
        EXPECT_FALSE(out.COPYDB(path(name))) << name;
    }
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A copy into a new table whose memo file would be another table's (u.bak
// beside u.dbf takes u.dbt) is refused: the other table keeps its texts.
TEST_F(Exchange, ACopyNeverTakesTheMemoFileOfAnotherTable) {
    const QList<FieldSpec> structure = {{"NAME", "C", 5, 0}, {"NOTE", "M", 0, 0}};
    ARRAYSERVER first(structure, makeRows({{"ab   ", "Kuyu"}, {"xyz  ", "Ağıl"}}));
    ASSERT_TRUE(first.COPYDB(path("u.dbf")));
    const QByteArray table = readAll(path("u.dbf")), memo = readAll(path("u.dbt"));
    ARRAYSERVER second(structure, makeRows({{"cd   ", "Sera"}}));
    for (const char* name : {"u.bak", "u"}) {
        QString error;
        EXPECT_FALSE(DBSERVER::DBCREATE(path(name), structure, &error)) << name;
        EXPECT_EQ(error, "u.dbt başka bir tablonun (u.dbf) not (memo) dosyası: başka bir ad seçilmeli");
        EXPECT_FALSE(second.COPYDB(path(name))) << name;
    }
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{"u.dbf", "u.dbt"}));
    EXPECT_EQ(readAll(path("u.dbf")), table);
    EXPECT_EQ(readAll(path("u.dbt")), memo);
}

// A table of a memo-less structure stays a plain dBASE III table: no memo
// file, the version byte 0x03.
TEST_F(Exchange, TablesWithoutMemoFieldsHaveNoMemoFile) {
    ARRAYSERVER s(cndl(), makeRows({{"ab", 1.0, QDate(), true}}));
    ASSERT_TRUE(s.COPYDB(path("PLAIN.DBF")));
    EXPECT_EQ(readAll(path("PLAIN.DBF")).at(0), char(0x03));
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), QStringList{"PLAIN.DBF"});
}

} // namespace
