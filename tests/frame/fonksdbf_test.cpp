#include "frame/fonksdbf.h"
#include "frame/talvorstate.h"
#include "platform/core/codepage.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using talvor::ItemRow;
using talvor::ItemTable;

struct Width {
    const char* name;
    int width;
};
const Width kFields[] = {{"YIL1", 2},    {"ITEM1", 30}, {"ADET1", 11}, {"FIAT1", 18}, {"TUTAR1", 20},
                         {"AORAN", 5},   {"YIL2", 2},   {"ITEM2", 30}, {"ADET2", 11}, {"FIAT2", 18},
                         {"TUTAR2", 20}, {"YIL3", 2},   {"ITEM3", 30}, {"ADET3", 11}, {"FIAT3", 18},
                         {"TUTAR3", 20}, {"NO", 2},     {"UYIL", 8},   {"URETIM", 12}};

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The data file's header as the published format lays it out, by hand.
QByteArray header(int records, QDate date) {
    QByteArray h(32, '\0');
    h[0] = 0x03;
    h[1] = char(date.year() - 1900);
    h[2] = char(date.month());
    h[3] = char(date.day());
    h[4] = char(records & 0xFF);
    h[5] = char((records >> 8) & 0xFF);
    h[8] = char(641 & 0xFF);
    h[9] = char(641 >> 8);
    h[10] = char(271 & 0xFF);
    h[11] = char(271 >> 8);
    for (const Width& f : kFields) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(f.name)), f.name);
        d[11] = 'C';
        d[16] = char(f.width);
        h.append(d);
    }
    h.append(char(0x0D));
    return h;
}

// One record: field name -> text (missing fields blank), padded by hand.
using Record = QMap<QString, QString>;
QByteArray recordBytes(const Record& r) {
    QByteArray b(" ");
    for (const Width& f : kFields) {
        QByteArray t = cp1254::encode(r.value(f.name));
        t.append(QByteArray(f.width - t.size(), ' '));
        b.append(t);
    }
    return b;
}

QByteArray fileBytes(const QList<Record>& records, QDate date) {
    QByteArray b = header(int(records.size()), date);
    for (const Record& r : records)
        b.append(recordBytes(r));
    b.append(char(0x1A));
    return b;
}

ItemRow row(std::initializer_list<QString> texts, const talvor::FieldGroup& g) {
    ItemRow r;
    int i = 0;
    for (const QString& t : texts)
        r.append(t.leftJustified(g.widths[i++], ' '));
    return r;
}

class FonksDbfTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = talvortest::tempDir();
        DbfTable::setClock([] { return QDate(2026, 12, 17); });
        ui::setServices(&script);
        talvor::state().resetDataModel();
    }
    void TearDown() override {
        auto& s = talvor::state();
        if (s.oVeriDosyasi) s.oVeriDosyasi->close();
        s.oVeriDosyasi.reset();
        s.cVeriDosyasi.clear();
        s.resetDataModel();
        ui::setServices(nullptr);
        DbfTable::setClock({});
    }
    // Writes the file and opens it as the program's data file.
    void openFile(const QString& path) {
        auto t = std::make_shared<DbfTable>();
        ASSERT_TRUE(t->open(path)) << t->errorString().toStdString();
        talvor::state().oVeriDosyasi = t;
        talvor::state().cVeriDosyasi = path;
    }
    void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString dir;
    ui::ScriptedUiServices script;
};

} // namespace

TEST_F(FonksDbfTest, NewFileIsTheNineteenFieldHeader) {
    const QString p = dir + "/YENI.TVD";
    QString error;
    ASSERT_TRUE(talvor::createDataFile(p, &error)) << error.toStdString();
    const QByteArray bytes = readAll(p);
    ASSERT_EQ(bytes.size(), 642);
    EXPECT_EQ(bytes.toHex(), fileBytes({}, QDate(2026, 12, 17)).toHex());
    EXPECT_EQ(talvor::dataFileStructure().size(), 19);
}

TEST_F(FonksDbfTest, HandWrittenFileLoadsItsGroupsIndependently) {
    openFile(QString::fromLatin1(TALVOR_TEST_DATA) + "/dbf/handwritten.tvd");
    DBFTOMATS();
    const auto& s = talvor::state();
    ASSERT_EQ(s.aYatMas.size(), 3);
    ASSERT_EQ(s.aIsMas.size(), 6);
    EXPECT_EQ(s.aIsGel.size(), 0);
    ASSERT_EQ(s.aSeri.size(), 12);
    EXPECT_EQ(s.aYatMas[0], row({" 0", QString::fromUtf8("Traktör"), "          1", "         850000.00",
                                 "           850000.00", "   10"},
                                talvor::yatMasFields()));
    // The deleted record (year 9) is hidden; the next row follows without a gap.
    EXPECT_EQ(s.aYatMas[2][1], QString::fromUtf8("Sağım makinesi").leftJustified(30));
    EXPECT_EQ(s.aYatMas[2][5], " 12.5");
    // A record with a blank YIL2 but text in ITEM2 carries a row without a year.
    QStringList items;
    for (const ItemRow& r : s.aIsMas)
        items << r[1].trimmed();
    EXPECT_EQ(items, (QStringList{QString::fromUtf8("Gübre"), "Yem", QString::fromUtf8("İşçilik"),
                                  "Yetim metin", "Veteriner", "Elektrik"}));
    EXPECT_EQ(s.aIsMas[3][0], "  ");
    EXPECT_EQ(s.aSeri[0], (ItemRow{" 1", "2014    ", "     1037.50"}));
    EXPECT_EQ(s.aSeri[11], (ItemRow{"12", "2025    ", "     1450.00"}));
    for (const ItemTable* t : {&s.aYatMas, &s.aIsMas, &s.aSeri})
        for (const ItemRow& r : *t)
            for (const QString& f : r.toStringList())
                EXPECT_FALSE(f.isEmpty());
}

// A large file whose fields repeat in every pattern (the same value as the
// record before, values met long before, values never met again, blanks,
// Turkish letters, rows without a year, records without a row of a group)
// loads exactly as the records read one field at a time; an edit of one row
// touches no other.
TEST_F(FonksDbfTest, RepeatedValuesOfALargeFileLoadExactlyAndStayApart) {
    QList<Record> records;
    for (int i = 0; i < 6000; ++i) {
        Record r;
        if (i % 11 != 5) { // else no row of the group: all its fields blank
            if (i % 13 != 7) r["YIL1"] = QString::number(i % 30);
            r["ITEM1"] = QString::fromUtf8("Kalem ığüşöç %1").arg(i); // never repeats
            r["ADET1"] = QString::number(i / 3 % 7);                  // runs of three, seven values
            r["FIAT1"] = i < 5000 ? QString::number(i) : QStringLiteral("12.5"); // repeats only late
            r["AORAN"] = i % 2 ? QString() : QStringLiteral("10");
        }
        if (i % 4 == 0) {
            r["NO"] = QString::number(i % 100);
            r["UYIL"] = QString::fromUtf8("Şubat");
        }
        records.append(r);
    }
    const QString path = dir + "/BUYUK.TVD";
    writeFile(path, fileBytes(records, QDate(2026, 12, 17)));
    openFile(path);
    DBFTOMATS();

    const auto expected = [&](const talvor::FieldGroup& g) {
        DbfTable t;
        EXPECT_TRUE(t.open(path));
        ItemTable rows;
        for (t.goTop(); !t.eof(); t.skip()) {
            ItemRow r;
            for (const QString& name : g.names)
                r.append(t.fieldGet(name));
            const QStringList texts = r.toStringList();
            if (std::any_of(texts.begin(), texts.end(),
                            [](const QString& f) { return !f.trimmed().isEmpty(); }))
                rows.append(r);
        }
        return rows;
    };
    auto& s = talvor::state();
    ASSERT_EQ(s.aYatMas.size(), 6000 - 545);
    EXPECT_EQ(s.aYatMas, expected(talvor::yatMasFields()));
    EXPECT_EQ(s.aSeri.size(), 1500);
    EXPECT_EQ(s.aSeri, expected(talvor::seriFields()));
    EXPECT_TRUE(s.aIsMas.isEmpty());

    const ItemTable before = s.aYatMas;
    s.aYatMas[1].set(2, QString(s.aYatMas[1][2]).replace(0, 1, QLatin1Char('X')));
    s.aYatMas[2].set(5, QStringLiteral("   99"));
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (i != 1 && i != 2) {
            ASSERT_EQ(s.aYatMas[i], before[i]) << i;
        }
    }
}

// A row without a year (a year total, a row whose year was cleared) keeps
// its other fields through a save and the next open.
TEST_F(FonksDbfTest, TextWithoutAYearIsKeptWhenItsGroupIsSaved) {
    const QString path = dir + "/COPY.TVD";
    ASSERT_TRUE(QFile::copy(QString::fromLatin1(TALVOR_TEST_DATA) + "/dbf/handwritten.tvd", path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    openFile(path);
    DBFTOMATS();
    auto& s = talvor::state();
    const QByteArray original = readAll(path);
    s.lIsMasDeg = true;
    ASSERT_TRUE(MATSTODBF());
    EXPECT_EQ(readAll(path), original); // every row went back where it was
    s.aIsMas.removeFirst();
    s.lIsMasDeg = true;
    ASSERT_TRUE(MATSTODBF());
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    // The rows move up by one record, the one without a year among them.
    ASSERT_TRUE(t.goTo(4));
    EXPECT_EQ(t.fieldGet("YIL2"), "  ");
    EXPECT_EQ(t.fieldGet("ITEM2").trimmed(), "Yetim metin");
    ASSERT_TRUE(t.goTo(5));
    EXPECT_EQ(t.fieldGet("YIL2"), " 2");
    EXPECT_EQ(t.fieldGet("ITEM2").trimmed(), "Veteriner");
    EXPECT_EQ(t.fieldGet("NO"), " 4"); // other groups untouched
    ASSERT_TRUE(t.goTo(7));
    EXPECT_EQ(t.fieldGet("ITEM2"), QString(30, ' '));
    // The record marked deleted by other software stays as it was.
    ASSERT_TRUE(t.goTo(3));
    EXPECT_TRUE(t.isDeleted());
    EXPECT_EQ(t.fieldGet("ITEM2").trimmed(), QString::fromUtf8("Silinmiş"));
    EXPECT_EQ(t.recCount(), 13);
    t.close();
    DBFTOMATS();
    ASSERT_EQ(s.aIsMas.size(), 5);
    EXPECT_EQ(s.aIsMas[2][0], "  ");
    EXPECT_EQ(s.aIsMas[2][1].trimmed(), "Yetim metin");
}

// Seven records with every group filled, then saves of different sizes.
class FonksDbfWriterTest : public FonksDbfTest {
  protected:
    QList<Record> seven() {
        QList<Record> recs;
        for (int i = 1; i <= 7; ++i) {
            const QString n = QString::number(i);
            recs.append({{"YIL1", " " + n},
                         {"ITEM1", "Yatirim " + n},
                         {"AORAN", "   10"},
                         {"YIL2", " " + n},
                         {"ITEM2", "Masraf " + n},
                         {"YIL3", " " + n},
                         {"ITEM3", "Gelir " + n},
                         {"TUTAR3", QString::number(i * 100).rightJustified(20)},
                         {"NO", " " + n},
                         {"UYIL", "200" + n},
                         {"URETIM", "         " + n + "00"}});
        }
        return recs;
    }
    void start(const QList<Record>& recs) {
        path = dir + "/F.TVD";
        writeFile(path, fileBytes(recs, QDate(2020, 1, 1)));
        openFile(path);
        DBFTOMATS();
    }
    QString path;
};

TEST_F(FonksDbfWriterTest, TwoRowsIntoSevenRecordsBlankTheRestOfTheGroup) {
    QList<Record> recs = seven();
    start(recs);
    auto& s = talvor::state();
    s.aIsMas = {row({" 5", "Tohum", "3", "10.00", "30.00"}, talvor::isMasFields()),
                row({" 6", "Su"}, talvor::isMasFields())};
    s.lIsMasDeg = true;
    ASSERT_TRUE(MATSTODBF());
    for (Record& r : recs)
        for (const char* f : {"YIL2", "ITEM2", "ADET2", "FIAT2", "TUTAR2"})
            r.remove(f);
    recs[0].insert("YIL2", " 5");
    recs[0].insert("ITEM2", "Tohum");
    recs[0].insert("ADET2", "3");
    recs[0].insert("FIAT2", "10.00");
    recs[0].insert("TUTAR2", "30.00");
    recs[1].insert("YIL2", " 6");
    recs[1].insert("ITEM2", "Su");
    EXPECT_EQ(readAll(path).toHex(), fileBytes(recs, QDate(2026, 12, 17)).toHex());
    EXPECT_FALSE(s.lIsMasDeg);
}

TEST_F(FonksDbfWriterTest, NineRowsIntoSevenRecordsAppendTwoBlankRecords) {
    QList<Record> recs = seven();
    start(recs);
    auto& s = talvor::state();
    s.aYatMas.clear();
    for (int i = 1; i <= 9; ++i)
        s.aYatMas.append(row({" " + QString::number(i), "Kalem " + QString::number(i), "", "", "", "  5"},
                             talvor::yatMasFields()));
    s.lYatMasDeg = true;
    ASSERT_TRUE(MATSTODBF());
    recs.append(Record{});
    recs.append(Record{});
    for (int i = 0; i < 9; ++i) {
        recs[i].insert("YIL1", " " + QString::number(i + 1));
        recs[i].insert("ITEM1", "Kalem " + QString::number(i + 1));
        recs[i].insert("AORAN", "  5");
    }
    EXPECT_EQ(readAll(path).toHex(), fileBytes(recs, QDate(2026, 12, 17)).toHex());
}

TEST_F(FonksDbfWriterTest, OnlyTheSeriesFlagWritesOnlyTheSeriesFields) {
    QList<Record> recs = seven();
    start(recs);
    auto& s = talvor::state();
    // Changes to other tables without their flags never reach the file.
    s.aYatMas.clear();
    s.aIsGel.removeFirst();
    s.aSeri = {ItemRow{" 1", "1990", "5"}};
    s.lSeriDeg = true;
    ASSERT_TRUE(MATSTODBF());
    for (Record& r : recs)
        for (const char* f : {"NO", "UYIL", "URETIM"})
            r.remove(f);
    recs[0].insert("NO", " 1");
    recs[0].insert("UYIL", "1990");
    recs[0].insert("URETIM", "5");
    EXPECT_EQ(readAll(path).toHex(), fileBytes(recs, QDate(2026, 12, 17)).toHex());
    EXPECT_FALSE(s.lYatMasDeg || s.lIsMasDeg || s.lIsGelDeg || s.lSeriDeg);
}

TEST_F(FonksDbfWriterTest, ShortTextsAreReadBackPaddedToTheirWidth) {
    start({});
    auto& s = talvor::state();
    s.aIsGel = {ItemRow{"3", QString::fromUtf8("Süt"), "1", "2", "3"}};
    s.lIsGelDeg = true;
    ASSERT_TRUE(MATSTODBF());
    EXPECT_EQ(readAll(path).toHex(), fileBytes({Record{{"YIL3", "3"},
                                                       {"ITEM3", QString::fromUtf8("Süt")},
                                                       {"ADET3", "1"},
                                                       {"FIAT3", "2"},
                                                       {"TUTAR3", "3"}}},
                                               QDate(2026, 12, 17))
                                         .toHex());
    DBFTOMATS();
    ASSERT_EQ(s.aIsGel.size(), 1);
    EXPECT_EQ(s.aIsGel[0],
              (ItemRow{"3 ", QString::fromUtf8("Süt").leftJustified(30), QString("1").leftJustified(11),
                       QString("2").leftJustified(18), QString("3").leftJustified(20)}));
}

TEST_F(FonksDbfWriterTest, EmptyTableIntoEmptyFileLeavesOneBlankRecord) {
    start({});
    talvor::state().lYatMasDeg = true;
    ASSERT_TRUE(MATSTODBF());
    EXPECT_EQ(readAll(path), fileBytes({Record{}}, QDate(2026, 12, 17)));
}

TEST_F(FonksDbfWriterTest, AllRecordsDeletedStillTakesTheRowsInNewRecords) {
    QList<Record> recs = seven();
    QByteArray bytes = fileBytes(recs.mid(0, 2), QDate(2020, 1, 1));
    bytes[641] = '*';
    bytes[641 + 271] = '*';
    path = dir + "/D.TVD";
    writeFile(path, bytes);
    openFile(path);
    DBFTOMATS();
    auto& s = talvor::state();
    EXPECT_TRUE(s.aYatMas.isEmpty());
    s.aSeri = {ItemRow{" 1", "2001", "10"}, ItemRow{" 2", "2002", "20"}};
    s.lSeriDeg = true;
    ASSERT_TRUE(MATSTODBF());
    QByteArray expected = bytes.left(641 + 2 * 271);
    expected[1] = char(126);
    expected[2] = char(12);
    expected[3] = char(17);
    expected[4] = char(4);
    expected.append(recordBytes({{"NO", " 1"}, {"UYIL", "2001"}, {"URETIM", "10"}}));
    expected.append(recordBytes({{"NO", " 2"}, {"UYIL", "2002"}, {"URETIM", "20"}}));
    expected.append(char(0x1A));
    EXPECT_EQ(readAll(path).toHex(), expected.toHex());
    DBFTOMATS();
    EXPECT_EQ(s.aSeri.size(), 2);
}

TEST_F(FonksDbfWriterTest, FailedSaveShowsTheErrorAndKeepsTheFlags) {
    const QString sub = dir + "/sub";
    QDir().mkpath(sub);
    path = sub + "/F.TVD";
    writeFile(path, fileBytes(seven(), QDate(2020, 1, 1)));
    openFile(path);
    DBFTOMATS();
    auto& s = talvor::state();
    s.aSeri.clear();
    s.lSeriDeg = true;
    s.lIsGelDeg = true;
    ASSERT_TRUE(QDir(sub).removeRecursively());
    EXPECT_FALSE(MATSTODBF());
    EXPECT_TRUE(s.lSeriDeg);
    EXPECT_TRUE(s.lIsGelDeg);
    const auto boxes = script.requestsOf(ui::UiRequest::Kind::Message);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0].caption, QString::fromUtf8("Hata..."));
    EXPECT_EQ(boxes[0].icon, ui::Icon::Stop);
    EXPECT_TRUE(boxes[0].text.startsWith(
        path + QString::fromUtf8(" veri dosyasına kaydetmede hata! : dosya yazılamıyor: ")))
        << boxes[0].text.toStdString();
    // The folder comes back: the same save now succeeds.
    QDir().mkpath(sub);
    EXPECT_TRUE(MATSTODBF());
    EXPECT_FALSE(s.lSeriDeg);
    DBFTOMATS();
    EXPECT_TRUE(s.aSeri.isEmpty());
    EXPECT_EQ(s.aYatMas.size(), 7);
}

// The loaded rows read their texts from the records the save writes into:
// rows saved in another order, with a blank record before them, must each
// still write their own texts, not what an earlier row left in the record.
TEST_F(FonksDbfWriterTest, RowsSavedInAnotherOrderEachWriteTheirOwnTexts) {
    QList<Record> recs = seven();
    recs.prepend(Record{}); // blank: no row, but a record
    start(recs);
    auto& s = talvor::state();
    ASSERT_EQ(s.aYatMas.size(), 7);
    std::reverse(s.aYatMas.begin(), s.aYatMas.end());
    const ItemTable reversed = s.aYatMas;
    s.lYatMasDeg = true;
    ASSERT_TRUE(MATSTODBF());
    EXPECT_EQ(s.aYatMas, reversed); // the rows in memory are unchanged by the save

    s.oVeriDosyasi->close();
    openFile(path);
    DBFTOMATS();
    ASSERT_EQ(s.aYatMas.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const QString n = QString::number(7 - i);
        EXPECT_EQ(s.aYatMas[i], row({" " + n, "Yatirim " + n, "", "", "", "   10"}, talvor::yatMasFields()))
            << i;
    }
    EXPECT_EQ(s.aIsMas[0][1].trimmed(), "Masraf 1"); // other groups stay where they were
}

// Loaded rows keep their texts when the table they came from is changed or
// closed, and an edit of a row touches neither the table nor the other rows.
TEST_F(FonksDbfWriterTest, LoadedRowsOutliveAndIgnoreTheirTable) {
    start(seven());
    auto& s = talvor::state();
    const ItemTable loaded = s.aIsGel;
    ASSERT_EQ(loaded.size(), 7);
    DbfTable& table = *s.oVeriDosyasi;
    table.goTo(1);
    ASSERT_TRUE(table.fieldPut("ITEM3", "Degisti"));
    s.aIsGel[2].set(1, QStringLiteral("Elle"));
    EXPECT_EQ(s.aIsGel[0][1].trimmed(), "Gelir 1");
    EXPECT_EQ(s.aIsGel[2][1], "Elle");
    EXPECT_EQ(loaded[2][1].trimmed(), "Gelir 3");
    EXPECT_EQ(table.fieldGet("ITEM3").trimmed(), "Degisti");
    table.goTo(3);
    EXPECT_EQ(table.fieldGet("ITEM3").trimmed(), "Gelir 3");

    table.close();
    s.oVeriDosyasi.reset();
    EXPECT_EQ(loaded[6],
              row({" 7", "Gelir 7", "", "", QString::number(700).rightJustified(20)}, talvor::isGelFields()));
}

// A save writes the rows into the records they were loaded from, which the
// loaded rows still read, without copying them first only when nothing but
// the four tables reads those records. A row copied out of its table (before
// or after a change), rows of an earlier load and a share of the records all
// keep reading what they read before the save.
TEST_F(FonksDbfWriterTest, ReadersBesideTheTablesKeepTheirTextsThroughASave) {
    auto& s = talvor::state();
    // ITEM3 of a record: after the deletion mark, the investment (86 bytes)
    // and operating cost (81 bytes) groups and YIL3.
    const auto item3 = [](const QByteArray& records, int record) {
        return cp1254::decode(records.mid(record * 271 + 1 + 86 + 81 + 2, 30)).trimmed();
    };
    const auto own = [](const ItemTable& t) { return talvor::toItemTable(talvor::toStringLists(t)); };
    struct Case {
        const char* what;
        std::function<std::function<QString()>()> keep; // keeps a reader, gives what it reads
        bool rowsOfTheirOwn;                            // the saved rows hold texts, not records
    };
    const Case cases[] = {
        {"a row copied out of its table",
         [&] {
             const ItemRow kept = s.aIsGel[2];
             return [kept] { return kept[1].trimmed(); };
         },
         true},
        {"a row copied, then changed in its table",
         [&] {
             const ItemRow kept = s.aIsGel[2];
             s.aIsGel[2].set(1, QStringLiteral("Yeni"));
             return [kept] { return kept[1].trimmed(); };
         },
         false},
        {"rows of an earlier load",
         [&] {
             const ItemTable earlier = s.aIsGel;
             DBFTOMATS();
             return [earlier] { return earlier[2][1].trimmed(); };
         },
         true},
        {"a share of the records",
         [&] {
             const QByteArray records = s.oVeriDosyasi->recordBytes();
             return [records, item3] { return item3(records, 2); };
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(seven());
        const std::function<QString()> read = c.keep();
        ASSERT_EQ(read(), "Gelir 3");
        if (c.rowsOfTheirOwn) {
            s.aIsGel = own(s.aIsGel);
            s.aIsGel[2].set(1, QStringLiteral("Yeni"));
        }
        s.lIsGelDeg = true;
        ASSERT_TRUE(MATSTODBF());
        EXPECT_EQ(read(), "Gelir 3");
        EXPECT_EQ(s.aIsGel[2][1].trimmed(), "Yeni");
        EXPECT_EQ(item3(readAll(path).mid(641), 2), "Yeni");
        s.oVeriDosyasi->close();
    }
}

// A row put into another item table still reads its fields from the records
// of the group it was loaded with. A save that writes that group where the
// records are must not change the row under it: in memory, nor in the file
// when the row's own table is saved in the same save. The file is the one
// the rows' texts give.
TEST_F(FonksDbfWriterTest, ARowPutIntoAnotherTableKeepsItsTextsThroughASave) {
    auto& s = talvor::state();
    const auto padded = [](const char* text, int width) {
        return QString::fromLatin1(text).leftJustified(width);
    };
    for (const bool bothSaved : {false, true}) {
        SCOPED_TRACE(bothSaved ? "both tables saved" : "only the first table saved");
        QList<Record> recs = seven();
        recs[0]["ADET2"] = "5";
        start(recs);
        s.aIsGel[0] = s.aIsMas[0];
        s.aIsMas[0].set(2, QStringLiteral("99"));
        s.lIsMasDeg = true;
        s.lIsGelDeg = bothSaved;
        ASSERT_TRUE(MATSTODBF());
        EXPECT_EQ(s.aIsGel[0][2], padded("5", 11));
        EXPECT_EQ(s.aIsMas[0][2], "99");

        recs[0]["ADET2"] = "99";
        if (bothSaved) {
            recs[0]["ITEM3"] = "Masraf 1";
            recs[0]["ADET3"] = "5";
            recs[0].remove("TUTAR3");
        }
        EXPECT_EQ(readAll(path).toHex(), fileBytes(recs, QDate(2026, 12, 17)).toHex());
        s.oVeriDosyasi->close();
    }
}

// Rows written back into the records they were loaded from read the same
// texts after the save, and a later change and save of them lands too. A save
// whose rows hold what the file holds leaves the file as it was.
TEST_F(FonksDbfWriterTest, RowsSavedWhereTheyWereLoadedReadTheSameAfterwards) {
    start(seven());
    auto& s = talvor::state();
    const QByteArray original = readAll(path);
    s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = true;
    ASSERT_TRUE(MATSTODBF());
    s.aSeri = talvor::toItemTable(talvor::toStringLists(s.aSeri));
    s.lSeriDeg = true;
    ASSERT_TRUE(MATSTODBF());
    EXPECT_EQ(readAll(path), original);

    s.aYatMas[0].set(1, QStringLiteral("Traktör"));
    s.aYatMas[1].set(1, QString::fromUtf8("Sera örtüsü 中"));                   // not in the code page
    s.aYatMas[2].set(1, QStringLiteral("Otuz karakterden uzun bir kalem adı")); // cut in the file
    s.aYatMas[3].set(0, QStringLiteral("9"));
    s.aYatMas[3].set(5, QStringLiteral("   20"));
    const QList<QStringList> before = talvor::toStringLists(s.aYatMas);
    s.lYatMasDeg = true;
    ASSERT_TRUE(MATSTODBF());
    EXPECT_EQ(talvor::toStringLists(s.aYatMas), before);
    s.aYatMas[0].set(1, QStringLiteral("Pulluk"));
    s.aYatMas.removeLast();
    s.lYatMasDeg = true;
    ASSERT_TRUE(MATSTODBF());

    QList<Record> recs = seven();
    recs[0]["ITEM1"] = "Pulluk";
    recs[1]["ITEM1"] = QString::fromUtf8("Sera örtüsü ?");
    recs[2]["ITEM1"] = QStringLiteral("Otuz karakterden uzun bir kale");
    recs[3]["YIL1"] = "9";
    recs[3]["AORAN"] = "   20";
    for (const char* f : {"YIL1", "ITEM1", "AORAN"})
        recs[6].remove(f);
    EXPECT_EQ(readAll(path).toHex(), fileBytes(recs, QDate(2026, 12, 17)).toHex());
}

// A large save writes its groups side by side: every group still gets its
// own rows, field by field, and nothing else.
TEST_F(FonksDbfWriterTest, ALargeSaveWritesEachGroupFromItsOwnRows) {
    QList<Record> recs;
    for (int i = 0; i < 12000; ++i) {
        const QString n = QString::number(i % 90 + 10);
        recs.append({{"YIL1", n},
                     {"ITEM1", QString::fromUtf8("Yatırım %1").arg(i)},
                     {"YIL2", n},
                     {"ITEM2", QString::fromUtf8("Masraf %1").arg(i)},
                     {"TUTAR2", QString::number(i).rightJustified(20)},
                     {"YIL3", n},
                     {"ITEM3", QString::fromUtf8("Gelir %1").arg(i)},
                     {"NO", n},
                     {"UYIL", QString::number(1000 + i)},
                     {"URETIM", QString::number(i * 3)}});
    }
    start(recs);
    auto& s = talvor::state();
    ASSERT_EQ(s.aSeri.size(), 12000);
    for (int i = 0; i < 12000; ++i) {
        const QString n = QString::number(i);
        s.aYatMas[i].set(1, QString::fromUtf8("Değişti %1").arg(i));
        recs[i]["ITEM1"] = QString::fromUtf8("Değişti %1").arg(i);
        if (i % 3 == 0) {
            s.aIsMas[i].set(4, QString::fromUtf8("€ %1 中").arg(i)); // a text of the row's own
            recs[i]["TUTAR2"] = QString::fromUtf8("€ %1 ?").arg(i);
        }
        s.aIsGel[i].set(2, n.rightJustified(11));
        recs[i]["ADET3"] = n.rightJustified(11);
        s.aSeri[i].set(1, QStringLiteral("x") + n);
        recs[i]["UYIL"] = QStringLiteral("x") + n;
    }
    s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = true;
    ASSERT_TRUE(MATSTODBF());
    EXPECT_TRUE(readAll(path) == fileBytes(recs, QDate(2026, 12, 17)));
}

// A loaded row's untouched fields are saved as the bytes they were read from,
// its changed ones as their texts. That must give the very file the same
// rows give when every field is a text: every byte value in the text fields,
// records marked deleted, records without a row of a group, rows changed in
// one or several fields, moved, added and dropped.
TEST_F(FonksDbfWriterTest, LoadedRowsSaveTheSameBytesAsTheirTexts) {
    QList<Record> recs;
    for (int i = 0; i < 600; ++i) {
        QByteArray raw;
        for (int k = 0; k < 30; ++k)
            raw.append(char((i * 31 + k) % 256));
        const QString item = cp1254::decode(raw);
        const QString n = QString::number(i % 100).rightJustified(2);
        Record r{{"ITEM1", item}, {"ITEM2", item.left(i % 30)}, {"ITEM3", item.right(i % 17)}};
        if (i % 7) r.insert("YIL1", n);
        if (i % 5) r.insert("YIL2", n);
        if (i % 3) r.insert("YIL3", n);
        if (i < 450) r.insert("NO", n);
        r.insert("ADET1", QString::number(i * 0.25, 'f', 2).rightJustified(11));
        r.insert("UYIL", QString::number(1900 + i));
        recs.append(r);
    }
    QByteArray original = fileBytes(recs, QDate(2020, 1, 1));
    for (int deleted : {0, 13, 14, 299, 599})
        original[641 + deleted * 271] = '*';
    path = dir + "/B.TVD";

    auto& s = talvor::state();
    auto saveWith = [&](bool asTexts) {
        writeFile(path, original);
        openFile(path);
        DBFTOMATS();
        // Texts the code page holds (shorter, longer than the field, Turkish
        // letters) and texts it lacks, some set twice over, an empty one.
        const QStringList kinds = {QStringLiteral("Değişti "),
                                   QStringLiteral("x"),
                                   QStringLiteral("Otuz karakterden daha uzun bir kalem adı "),
                                   QString::fromUtf8("中文 "),
                                   QString::fromUtf8("Ürün 😀 "),
                                   QString()};
        for (qsizetype i = 0; i < s.aYatMas.size(); i += 3) {
            QString text = kinds[(i / 3) % kinds.size()];
            if (!text.isEmpty()) text += QString::number(i);
            if (i % 9 == 0) text += QStringLiteral("    "); // padded, as the grids give them
            if (i % 4 == 0) s.aYatMas[i].set(1, QStringLiteral("önce"));
            s.aYatMas[i].set(1, text);
        }
        for (qsizetype i = 0; i < s.aIsGel.size(); i += 4)
            s.aIsGel[i].set(2, QString::fromUtf8("ÇĞİÖŞÜ %1").arg(i));
        for (qsizetype i = 0; i < s.aYatMas.size(); i += 5) {
            s.aYatMas[i].set(4, QStringLiteral("12.50"));
            s.aYatMas[i].set(0, QStringLiteral("9"));
        }
        std::reverse(s.aIsMas.begin(), s.aIsMas.end());
        s.aIsMas.remove(10, 40);
        s.aIsGel.append(ItemRow{" 1", QString::fromUtf8("Yeni gelir ğüşıöç"), "", "", "1"});
        s.aIsGel.move(0, s.aIsGel.size() - 1);
        s.aSeri.resize(s.aSeri.size() - 50);
        if (asTexts) {
            for (ItemTable* t : {&s.aYatMas, &s.aIsMas, &s.aIsGel, &s.aSeri})
                *t = talvor::toItemTable(talvor::toStringLists(*t));
        }
        s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = true;
        EXPECT_TRUE(MATSTODBF());
        s.oVeriDosyasi->close();
        s.oVeriDosyasi.reset();
        return readAll(path);
    };
    const QByteArray stored = saveWith(false);
    const QByteArray texts = saveWith(true);
    ASSERT_EQ(stored.size(), original.size());
    EXPECT_NE(stored, original);
    EXPECT_TRUE(stored == texts) << "the files differ first at byte "
                                 << std::mismatch(stored.begin(), stored.end(), texts.begin()).first -
                                        stored.begin();
}

namespace {

// The file another dBASE program writes for the same records: every field's
// trailing blanks (and so every blank field) as NUL bytes.
QByteArray nulPadded(const QByteArray& file) {
    QByteArray bytes = file;
    const int records = int((file.size() - 642) / 271);
    for (int r = 0; r < records; ++r) {
        int at = 641 + r * 271 + 1;
        for (const Width& f : kFields) {
            for (int i = f.width - 1; i >= 0 && bytes[at + i] == ' '; --i)
                bytes[at + i] = '\0';
            at += f.width;
        }
    }
    return bytes;
}

// `file` with the text put into a field of a record (1-based), padded with blanks.
QByteArray withField(QByteArray file, int record, const char* name, const QString& text) {
    int at = 641 + (record - 1) * 271 + 1;
    for (const Width& f : kFields) {
        if (qstrcmp(f.name, name) == 0) {
            file.replace(at, f.width, cp1254::encode(text).leftJustified(f.width, ' ', true));
            return file;
        }
        at += f.width;
    }
    ADD_FAILURE() << "no field " << name;
    return file;
}

QByteArray dated(QByteArray file, QDate date) {
    file[1] = char(date.year() - 1900);
    file[2] = char(date.month());
    file[3] = char(date.day());
    return file;
}

} // namespace

// A file whose fields another program padded with NUL bytes loads the rows
// of the same file padded with blanks: no more rows, no NUL in a text.
TEST_F(FonksDbfWriterTest, FieldsPaddedWithNulsLoadAsTheirBlanks) {
    QList<Record> recs = seven();
    recs[4].remove("YIL3");
    recs[4].remove("ITEM3");
    recs[4].remove("TUTAR3");
    recs.append({{"NO", " 8"}, {"URETIM", "   800"}});
    recs.append({{"ITEM2", QString::fromUtf8("Yılsız masraf")}});
    recs.append(Record{});
    start(recs);
    auto& s = talvor::state();
    const QList<QStringList> blanks[] = {talvor::toStringLists(s.aYatMas), talvor::toStringLists(s.aIsMas),
                                         talvor::toStringLists(s.aIsGel), talvor::toStringLists(s.aSeri)};
    EXPECT_EQ(blanks[0].size(), 7);
    EXPECT_EQ(blanks[1].size(), 8);
    EXPECT_EQ(blanks[2].size(), 6);
    EXPECT_EQ(blanks[3].size(), 8);
    s.oVeriDosyasi->close();
    writeFile(path, nulPadded(fileBytes(recs, QDate(2020, 1, 1))));
    openFile(path);
    DBFTOMATS();
    EXPECT_EQ(talvor::toStringLists(s.aYatMas), blanks[0]);
    EXPECT_EQ(talvor::toStringLists(s.aIsMas), blanks[1]);
    EXPECT_EQ(talvor::toStringLists(s.aIsGel), blanks[2]);
    EXPECT_EQ(talvor::toStringLists(s.aSeri), blanks[3]);
    // The table layer reads the fields as blanks too.
    ASSERT_TRUE(s.oVeriDosyasi->goTo(5));
    EXPECT_EQ(s.oVeriDosyasi->fieldGet("ITEM3"), QString(30, ' '));
    EXPECT_EQ(s.oVeriDosyasi->fieldGet("ITEM1"), QStringLiteral("Yatirim 5").leftJustified(30));
}

// Saved, a file padded with NULs keeps the bytes of every field the user did
// not change, NULs and all, whichever way its rows are written: loaded rows
// saved where they are, rows the entry windows gave back as texts, rows that
// need a new record. A changed field is written with blanks.
TEST_F(FonksDbfWriterTest, FieldsPaddedWithNulsKeepTheirBytesUnlessChanged) {
    const QByteArray original = nulPadded(fileBytes(seven(), QDate(2020, 1, 1)));
    path = dir + "/N.TVD";
    const QDate today(2026, 12, 17);
    struct Case {
        const char* name;
        std::function<void(talvor::TalvorState&)> edit;
        QByteArray expected;
    };
    const Case cases[] = {
        {"a field of a loaded row",
         [](talvor::TalvorState& s) {
             s.aIsMas[2].set(1, QStringLiteral("Tohum"));
             s.lIsMasDeg = true;
         },
         withField(original, 3, "ITEM2", "Tohum")},
        {"the rows given back as texts",
         [](talvor::TalvorState& s) {
             s.aIsMas = talvor::toItemTable(talvor::toStringLists(s.aIsMas));
             s.aIsMas[2].set(1, QStringLiteral("Tohum").leftJustified(30));
             s.lIsMasDeg = true;
         },
         withField(original, 3, "ITEM2", "Tohum")},
        {"a row dropped",
         [](talvor::TalvorState& s) {
             s.aIsGel.removeLast();
             s.lIsGelDeg = true;
         },
         withField(withField(withField(original, 7, "YIL3", ""), 7, "ITEM3", ""), 7, "TUTAR3", "")},
        {"a row added in a record of its own",
         [](talvor::TalvorState& s) {
             s.aSeri.append(ItemRow{" 8", "2008    ", "         800"});
             s.lSeriDeg = true;
         },
         original.left(641 + 7 * 271) +
             recordBytes({{"NO", " 8"}, {"UYIL", "2008"}, {"URETIM", "         800"}}) +
             QByteArray(1, char(0x1A))},
    };
    auto& s = talvor::state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, original);
        openFile(path);
        DBFTOMATS();
        // Saved unchanged, every group goes back as it was.
        s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = true;
        ASSERT_TRUE(MATSTODBF());
        EXPECT_EQ(readAll(path), original);
        c.edit(s);
        ASSERT_TRUE(MATSTODBF());
        QByteArray expected = dated(c.expected, today);
        if (expected.size() != original.size()) expected[4] = char(8);
        EXPECT_EQ(readAll(path).toHex(), expected.toHex());
        s.oVeriDosyasi->close();
        s.oVeriDosyasi.reset();
    }
}
