// Memo fields of the table layer: the dBASE III memo file beside the table.
#include "platform/core/dbftable.h"
#include "platform/core/savefile.h"
#include "platform/dbfbytes.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace {

using dbfbytes::le16;
using dbfbytes::le32;

QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray descriptor(const char* name, char type, int length) {
    QByteArray d(32, '\0');
    std::memcpy(d.data(), name, std::strlen(name));
    d[11] = type;
    d[16] = char(length);
    return d;
}

// The table part of a memo table: NAME C 6 and NOTE M 10, so the header is
// 97 bytes and a record 17 (deletion mark, 6 bytes of name, 10 of block).
QByteArray memoTable(const QList<QByteArray>& records, char version = char(0x83)) {
    QByteArray h;
    h.append(version);
    h.append(char(99)).append(char(5)).append(char(4)); // 1999-05-04
    h.append(le32(quint32(records.size())));
    h.append(le16(32 + 2 * 32 + 1));
    h.append(le16(1 + 6 + 10));
    h.append(QByteArray(20, '\0'));
    h.append(descriptor("NAME", 'C', 6));
    h.append(descriptor("NOTE", 'M', 10));
    h.append(char(0x0D));
    for (const QByteArray& r : records) {
        EXPECT_EQ(r.size(), 17) << r.constData();
        h.append(r);
    }
    return h;
}

// A memo text in its blocks: the text, two 0x1A bytes and, unless it is the
// last text of a file whose writer did not pad it, zeros up to a whole block.
QByteArray memoBlocks(const QByteArray& text, bool padded = true) {
    QByteArray b = text + "\x1A\x1A";
    if (padded) b.append(QByteArray((512 - b.size() % 512) % 512, '\0'));
    return b;
}

QByteArray memoHeader(quint32 nextFree, const QByteArray& rest = QByteArray(508, '\0')) {
    return le32(nextFree) + rest;
}

// Another program's memo table, "f.dbf" beside "f.DBT": four records; the
// second's memo is empty but has a block of its own, the third has none, and
// the memo file ends right after the last text's end marks. Some bytes of the
// memo file's header mean nothing to us and must survive a save.
QByteArray foreignTable() {
    return memoTable({QByteArray(" ELMA           1"), QByteArray(" ARMUT          2"),
                      QByteArray(" KIRAZ ") + QByteArray(10, ' '), QByteArray(" AYVA           3")});
}

QByteArray foreignMemo() {
    QByteArray rest(508, '\0');
    rest[12] = 0x03;
    return memoHeader(4, rest) +
           memoBlocks("Elma a\xF0"
                      "ac\xFD") +
           memoBlocks("") + memoBlocks("Ayva\r\nsar\xFD", false);
}

// Makes the rename of a save fail for one kind of file, as a full or failing
// disk would, for the life of the object.
class FailingRename {
  public:
    explicit FailingRename(const char* suffix) {
        s_suffix = suffix;
        saveFileCalls().rename = [](const char* from, const char* to) {
            if (QByteArray(to).endsWith(s_suffix)) {
                errno = EIO;
                return -1;
            }
            return realSaveFileCalls().rename(from, to);
        };
    }
    ~FailingRename() { saveFileCalls() = realSaveFileCalls(); }

  private:
    static inline const char* s_suffix = "";
};

class DbfMemoTest : public dbfbytes::DbfFileTest {
  protected:
    QStringList files() const { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // Pipes and links too.
    QStringList entries() const {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
    }
    void writeForeign() {
        writeAll(path("f.dbf"), foreignTable());
        writeAll(path("f.DBT"), foreignMemo());
    }
};

} // namespace

TEST_F(DbfMemoTest, MemoFileNameFollowsTheCaseOfTheTablesExtension) {
    const QList<std::pair<QString, QString>> cases = {
        {"x.dbf", "x.dbt"},
        {"X.DBF", "X.DBT"},
        {"x.Dbf", "x.Dbt"},
        {"/a/b.c/t.dbf", "/a/b.c/t.dbt"},
        {"rel/a.b.DBF", "rel/a.b.DBT"},
        {"x.tvd", "x.dbt"},
        {"NAME", "NAME.DBT"},
        {"name", "name.dbt"},
        {"data.table", "data.dbt"},
    };
    for (const auto& [table, memo] : cases)
        EXPECT_EQ(DbfTable::memoFileName(table), memo) << table.toStdString();
}

TEST_F(DbfMemoTest, CreateWritesTheMemoVersionAndAnEmptyMemoFile) {
    for (const QString name : {"t.dbf", "U.DBF"}) {
        QString error;
        ASSERT_TRUE(DbfTable::create(path(name), {{"name", 'C', 6, 0}, {"note", 'M', 10, 0}}, &error))
            << error.toStdString();
        QByteArray expected = memoTable({});
        expected[1] = char(126);
        expected[2] = char(12);
        expected[3] = char(17);
        expected.append(char(0x1A));
        EXPECT_EQ(readAll(path(name)).toHex(), expected.toHex());
        EXPECT_EQ(readAll(DbfTable::memoFileName(path(name))).toHex(), memoHeader(1).toHex());
    }
    // A table without memo fields stays a plain dBASE III table, alone.
    ASSERT_TRUE(DbfTable::create(path("plain.dbf"), {{"A", 'C', 2, 0}}));
    EXPECT_EQ(readAll(path("plain.dbf")).at(0), char(0x03));
    EXPECT_EQ(files(), (QStringList{"U.DBF", "U.DBT", "plain.dbf", "t.dbf", "t.dbt"}));
}

TEST_F(DbfMemoTest, MemosAreWrittenInTheDbase3Layout) {
    const QString p = path("w.dbf");
    ASSERT_TRUE(DbfTable::create(p, {{"NAME", 'C', 6, 0}, {"NOTE", 'M', 10, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(p)) << t.errorString().toStdString();
    EXPECT_EQ(t.memoFile(), path("w.dbt"));
    const QString long1 = QString::fromUtf8("ş").repeated(600) + "\r\n" + QStringLiteral("son");
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut("NAME", "ELMA"));
    ASSERT_TRUE(t.fieldPut("NOTE", "taslak"));
    // Written again before the save: the first text takes no block.
    ASSERT_TRUE(t.fieldPut("NOTE", QString::fromUtf8("Kırmızı elma")));
    EXPECT_EQ(t.fieldGet("NOTE"), QString::fromUtf8("Kırmızı elma"));
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut("NAME", "ARMUT"));
    ASSERT_TRUE(t.fieldPut("NOTE", ""));
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut("NAME", "AYVA"));
    ASSERT_TRUE(t.putValue(2, long1));
    ASSERT_TRUE(t.commit()) << t.errorString().toStdString();

    QByteArray table =
        memoTable({QByteArray(" ELMA           1"), QByteArray(" ARMUT ") + QByteArray(10, ' '),
                   QByteArray(" AYVA           2")});
    table[1] = char(126);
    table[2] = char(12);
    table[3] = char(17);
    EXPECT_EQ(readAll(p).toHex(), (table + "\x1A").toHex());
    const QByteArray memo1 = memoBlocks("K\xFDrm\xFDz\xFD elma");
    const QByteArray memo2 = memoBlocks(QByteArray(600, '\xFE') + "\r\nson");
    ASSERT_EQ(memo2.size(), 1024);
    EXPECT_EQ(readAll(path("w.dbt")).toHex(), (memoHeader(4) + memo1 + memo2).toHex());

    // A changed memo goes to new blocks at the end; the old ones stay, so the
    // table on disk finds its texts whichever of the two files is newer.
    ASSERT_TRUE(t.goTo(1));
    ASSERT_TRUE(t.fieldPut("NOTE", QString::fromUtf8("Yeşil")));
    ASSERT_TRUE(t.goTo(3));
    ASSERT_TRUE(t.fieldPut("NOTE", long1)); // the same text: nothing changes
    ASSERT_TRUE(t.commit());
    table.replace(97 + 7, 10, "         4");
    EXPECT_EQ(readAll(p).toHex(), (table + "\x1A").toHex());
    EXPECT_EQ(readAll(path("w.dbt")).toHex(),
              (memoHeader(5) + memo1 + memo2 + memoBlocks("Ye\xFEil")).toHex());
    t.close();

    DbfTable r;
    ASSERT_TRUE(r.open(p, DbfTable::OpenMode::ReadOnly));
    QStringList notes;
    for (r.goTop(); !r.eof(); r.skip())
        notes << r.value(2).toString();
    EXPECT_EQ(notes, (QStringList{QString::fromUtf8("Yeşil"), "", long1}));
}

TEST_F(DbfMemoTest, AnotherProgramsMemoTableOpensAndTakesChanges) {
    writeForeign();
    DbfTable t;
    ASSERT_TRUE(t.open(path("f.dbf"))) << t.errorString().toStdString();
    EXPECT_EQ(t.memoFile(), path("f.DBT"));
    EXPECT_EQ(t.fields().at(1), (DbfField{"NOTE", 'M', 10, 0}));
    QStringList notes;
    for (t.goTop(); !t.eof(); t.skip())
        notes << t.fieldGet("NOTE");
    EXPECT_EQ(notes,
              (QStringList{QString::fromUtf8("Elma ağacı"), "", "", QString::fromUtf8("Ayva\r\nsarı")}));
    // Reading writes nothing.
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(readAll(path("f.dbf")), foreignTable());
    EXPECT_EQ(readAll(path("f.DBT")), foreignMemo());

    ASSERT_TRUE(t.goTo(3));
    ASSERT_TRUE(t.fieldPut("NOTE", "Kiraz"));
    ASSERT_TRUE(t.commit()) << t.errorString().toStdString();
    t.close();
    // The unpadded last block is filled up before the new text; nothing else
    // of the memo file changes but the next free block.
    QByteArray memo = foreignMemo();
    memo.replace(0, 4, le32(5));
    memo.append(QByteArray(4 * 512 - memo.size(), '\0'));
    memo.append(memoBlocks("Kiraz"));
    EXPECT_EQ(readAll(path("f.DBT")).toHex(), memo.toHex());
    QByteArray table = foreignTable();
    table[1] = char(126);
    table[2] = char(12);
    table[3] = char(17);
    table.replace(97 + 2 * 17 + 7, 10, "         4");
    EXPECT_EQ(readAll(path("f.dbf")).toHex(), (table + "\x1A").toHex());
    EXPECT_EQ(files(), (QStringList{"f.DBT", "f.dbf"}));
}

TEST_F(DbfMemoTest, MissingOrDamagedMemoFileIsRefusedAndLeftAlone) {
    const QByteArray memo = foreignMemo();
    QByteArray badBlock = foreignTable();
    badBlock.replace(97 + 17 + 7, 10, "      2x  ");
    struct Case {
        const char* label;
        QByteArray table;
        QByteArray memo; // "<missing>": no memo file
        const char* error;
    };
    const QList<Case> cases = {
        {"no memo file", foreignTable(), "<missing>", "not (memo) dosyası bulunamadı (f.dbt)"},
        {"short header", foreignTable(), memo.left(3), "not (memo) dosyası bozuk (f.DBT): başlık eksik"},
        {"last text cut", foreignTable(), memo.left(3 * 512 + 5),
         "not (memo) dosyası bozuk (f.DBT): kayıt 4, alan NOTE"},
        {"last block gone", foreignTable(), memo.left(3 * 512),
         "not (memo) dosyası bozuk (f.DBT): kayıt 4, alan NOTE"},
        {"block number", badBlock, memo, "not (memo) dosyası bozuk (f.DBT): kayıt 2, alan NOTE"},
    };
    for (const Case& c : cases) {
        QFile::remove(path("f.DBT"));
        writeAll(path("f.dbf"), c.table);
        if (c.memo != "<missing>") writeAll(path("f.DBT"), c.memo);
        DbfTable t;
        EXPECT_FALSE(t.open(path("f.dbf"))) << c.label;
        EXPECT_FALSE(t.isOpen()) << c.label;
        EXPECT_EQ(t.errorString(), QString::fromUtf8(c.error)) << c.label;
        EXPECT_EQ(readAll(path("f.dbf")), c.table) << c.label;
        EXPECT_EQ(readAll(path("f.DBT")), c.memo) << c.label;
    }
}

TEST_F(DbfMemoTest, AFailedSaveLeavesBothFilesWhole) {
    writeForeign();
    DbfTable t;
    ASSERT_TRUE(t.open(path("f.dbf")));
    ASSERT_TRUE(t.goTo(1));
    ASSERT_TRUE(t.fieldPut("NOTE", "yeni"));
    {
        // The memo file cannot be written: neither file changes.
        FailingRename failing(".DBT");
        EXPECT_FALSE(t.commit());
        EXPECT_TRUE(t.errorString().startsWith("not (memo) dosyası yazılamıyor: "))
            << t.errorString().toStdString();
        EXPECT_EQ(readAll(path("f.dbf")), foreignTable());
        EXPECT_EQ(readAll(path("f.DBT")), foreignMemo());
        EXPECT_TRUE(t.isModified());
    }
    qint64 memoSize = 0;
    {
        // The memo file was written but the table not: the table on disk
        // still finds its old texts.
        FailingRename failing(".dbf");
        EXPECT_FALSE(t.commit());
        EXPECT_TRUE(t.errorString().startsWith("dosya yazılamıyor: ")) << t.errorString().toStdString();
        EXPECT_EQ(readAll(path("f.dbf")), foreignTable());
        memoSize = QFileInfo(path("f.DBT")).size();
        EXPECT_EQ(memoSize, 5 * 512);
        DbfTable other;
        ASSERT_TRUE(other.open(path("f.dbf"), DbfTable::OpenMode::ReadOnly))
            << other.errorString().toStdString();
        EXPECT_EQ(other.fieldGet("NOTE"), QString::fromUtf8("Elma ağacı"));
    }
    // Once the disk is well again the same change is saved, in the blocks
    // already written.
    ASSERT_TRUE(t.commit()) << t.errorString().toStdString();
    t.close();
    EXPECT_EQ(QFileInfo(path("f.DBT")).size(), memoSize);
    ASSERT_TRUE(t.open(path("f.dbf")));
    EXPECT_EQ(t.fieldGet("NOTE"), "yeni");
}

TEST_F(DbfMemoTest, ATextWithTheEndByteIsRefused) {
    writeForeign();
    DbfTable t;
    ASSERT_TRUE(t.open(path("f.dbf")));
    EXPECT_FALSE(t.fieldPut("NOTE", QString("a") + QChar(0x1A) + "b"));
    EXPECT_EQ(t.errorString(), "not metninde 0x1A karakteri olamaz (NOTE)");
    EXPECT_EQ(t.fieldGet("NOTE"), QString::fromUtf8("Elma ağacı"));
    EXPECT_FALSE(t.isModified());
}

TEST_F(DbfMemoTest, CopyHoldsTheLiveTextsOnly) {
    writeForeign();
    DbfTable t;
    ASSERT_TRUE(t.open(path("f.dbf")));
    ASSERT_TRUE(t.fieldPut("NOTE", "ilk")); // not committed: the copy has it
    ASSERT_TRUE(t.writeCopy(path("COPY.DBF"))) << t.errorString().toStdString();
    EXPECT_EQ(readAll(path("f.dbf")), foreignTable());
    EXPECT_EQ(readAll(path("f.DBT")), foreignMemo());
    // The empty memo with a block of its own is blank in the copy.
    EXPECT_EQ(readAll(path("COPY.DBT")).toHex(),
              (memoHeader(3) + memoBlocks("ilk") + memoBlocks("Ayva\r\nsar\xFD")).toHex());
    const QByteArray copy = readAll(path("COPY.DBF"));
    EXPECT_EQ(copy.mid(97 + 7, 10), "         1");
    EXPECT_EQ(copy.mid(97 + 17 + 7, 10), "          ");
    EXPECT_EQ(copy.mid(97 + 3 * 17 + 7, 10), "         2");

    // Over an existing copy: its texts stay at the front of the new memo file,
    // so the old copy is whole until the new one has replaced it.
    ASSERT_TRUE(t.fieldPut("NOTE", "ikinci"));
    ASSERT_TRUE(t.writeCopy(path("COPY.DBF")));
    EXPECT_EQ(QFileInfo(path("COPY.DBT")).size(), 5 * 512);
    DbfTable c;
    ASSERT_TRUE(c.open(path("COPY.DBF")));
    QStringList notes;
    for (c.goTop(); !c.eof(); c.skip())
        notes << c.fieldGet("NOTE");
    EXPECT_EQ(notes, (QStringList{"ikinci", "", "", QString::fromUtf8("Ayva\r\nsarı")}));
}

TEST_F(DbfMemoTest, CreateOverAMemoTableLeavesAWholePair) {
    writeForeign();
    ASSERT_TRUE(DbfTable::create(path("f.dbf"), {{"NAME", 'C', 6, 0}, {"NOTE", 'M', 10, 0}}));
    // The memo file found beside it is the one replaced.
    EXPECT_EQ(files(), (QStringList{"f.DBT", "f.dbf"}));
    EXPECT_EQ(readAll(path("f.DBT")), memoHeader(1));
    DbfTable t;
    ASSERT_TRUE(t.open(path("f.dbf")));
    EXPECT_EQ(t.recCount(), 0);
}

// Mutated memo files must never crash the reader, and a refused pair is
// never written.
TEST_F(DbfMemoTest, FuzzedMemoFilesNeverCrash) {
    QRandomGenerator rng(20261218);
    const QByteArray good = foreignMemo();
    writeAll(path("f.dbf"), foreignTable());
    int opened = 0;
    for (int round = 0; round < 600; ++round) {
        QByteArray memo = good;
        if (round % 3 == 0) {
            memo = memo.left(rng.bounded(int(memo.size()) + 1));
        } else {
            const int flips = rng.bounded(1, 8);
            for (int i = 0; i < flips; ++i) {
                // The bytes that matter most: the block starts and their ends.
                const int at = rng.bounded(2) ? rng.bounded(int(memo.size()))
                                              : 512 * rng.bounded(1, 4) + rng.bounded(16);
                if (at < memo.size()) memo[at] = char(rng.bounded(256));
            }
        }
        writeAll(path("f.DBT"), memo);
        DbfTable t;
        if (t.open(path("f.dbf"))) {
            ++opened;
            for (t.goTop(); !t.eof(); t.skip())
                (void)t.value(2);
            t.close();
        } else {
            EXPECT_FALSE(t.errorString().isEmpty());
        }
        EXPECT_EQ(readAll(path("f.DBT")), memo);
        EXPECT_EQ(readAll(path("f.dbf")), foreignTable());
    }
    EXPECT_GT(opened, 0);
}

// Two tables whose names differ only in the case of the extension have a memo
// file each: making one never writes the other's, and one whose own memo file
// is missing says so rather than take the other's.
TEST_F(DbfMemoTest, ATableNeverTakesTheMemoFileOfAnotherTable) {
    writeAll(path("x.dbf"), foreignTable());
    writeAll(path("x.dbt"), foreignMemo());
    QString error;
    ASSERT_TRUE(DbfTable::create(path("x.DBF"), {{"NAME", 'C', 6, 0}, {"NOTE", 'M', 10, 0}}, &error))
        << error.toStdString();
    EXPECT_EQ(files(), (QStringList{"x.DBF", "x.DBT", "x.dbf", "x.dbt"}));
    EXPECT_EQ(readAll(path("x.DBT")), memoHeader(1));
    EXPECT_EQ(readAll(path("x.dbt")), foreignMemo());
    {
        DbfTable upper;
        ASSERT_TRUE(upper.open(path("x.DBF"))) << upper.errorString().toStdString();
        EXPECT_EQ(upper.memoFile(), path("x.DBT"));
        ASSERT_TRUE(upper.append());
        ASSERT_TRUE(upper.fieldPut("NOTE", QString::fromUtf8("büyük harfli")));
        ASSERT_TRUE(upper.commit()) << upper.errorString().toStdString();
    }
    EXPECT_EQ(readAll(path("x.dbf")), foreignTable());
    EXPECT_EQ(readAll(path("x.dbt")), foreignMemo());
    DbfTable lower;
    ASSERT_TRUE(lower.open(path("x.dbf"))) << lower.errorString().toStdString();
    EXPECT_EQ(lower.memoFile(), path("x.dbt"));
    EXPECT_EQ(lower.fieldGet("NOTE"), QString::fromUtf8("Elma ağacı"));
    lower.close();
    DbfTable upper;
    ASSERT_TRUE(upper.open(path("x.DBF")));
    EXPECT_EQ(upper.fieldGet("NOTE"), QString::fromUtf8("büyük harfli"));
    upper.close();

    // Each without its own memo file: the missing-memo error, the other
    // table's memo file neither read nor written.
    const QByteArray upperMemo = readAll(path("x.DBT"));
    for (const auto& [table, memo] : {std::pair{"x.DBF", "x.DBT"}, std::pair{"x.dbf", "x.dbt"}}) {
        const QString own = path(memo), aside = own + ".aside";
        ASSERT_TRUE(QFile::rename(own, aside));
        DbfTable t;
        EXPECT_FALSE(t.open(path(table))) << table;
        EXPECT_EQ(t.errorString(), QStringLiteral("not (memo) dosyası bulunamadı (%1)").arg(memo));
        ASSERT_TRUE(QFile::rename(aside, own));
    }
    EXPECT_EQ(readAll(path("x.dbt")), foreignMemo());
    EXPECT_EQ(readAll(path("x.DBT")), upperMemo);
}

namespace {
// Makes the flush of the save numbered `failAt` fail, as a failing disk
// would, for the life of the object.
class FailingFlush {
  public:
    explicit FailingFlush(int failAt) {
        s_count = 0;
        s_failAt = failAt;
        saveFileCalls().fdatasync = [](int fd) {
            if (++s_count == s_failAt) {
                errno = EIO;
                return -1;
            }
            return realSaveFileCalls().fdatasync(fd);
        };
    }
    ~FailingFlush() { saveFileCalls() = realSaveFileCalls(); }

  private:
    static inline int s_count = 0;
    static inline int s_failAt = 0;
};

bool isFifo(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}
} // namespace

// A create that cannot write one of the two files leaves the old table and
// its memo file (or the lack of one) as they were.
TEST_F(DbfMemoTest, ACreateThatFailsLeavesTheOldTableAndItsMemoFile) {
    enum Memo { Pair, Pipe, ReadOnly, None };
    struct Case {
        const char* label;
        Memo memo;
        int failFlush;          // the flush that fails (0: none)
        const char* failRename; // the rename that fails, by the end of its name
    };
    const QList<Case> cases = {
        {"memo file is a pipe", Pipe, 0, nullptr},
        {"memo file is read only", ReadOnly, 0, nullptr},
        {"first flush fails", Pair, 1, nullptr},
        {"second flush fails", Pair, 2, nullptr},
        {"table not renamed", Pair, 0, ".dbf"},
        {"no memo file, first flush fails", None, 1, nullptr},
        {"no memo file, second flush fails", None, 2, nullptr},
        {"no memo file, table not renamed", None, 0, ".dbf"},
        {"no memo file, memo file not renamed", None, 0, ".dbt"},
    };
    const QList<DbfField> fields = {{"NAME", 'C', 6, 0}, {"NOTE", 'M', 10, 0}};
    for (const Case& c : cases) {
        if (c.memo == ReadOnly && ::geteuid() == 0) continue; // root writes read-only files
        for (const QString& name : entries())
            QFile::remove(path(name));
        const QByteArray table =
            c.memo == None ? memoTable({}, char(0x03)).replace(32 + 32 + 11, 1, "C") : foreignTable();
        writeAll(path("x.dbf"), table);
        if (c.memo == Pipe) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path("x.dbt")).constData(), 0600), 0);
        }
        if (c.memo == Pair || c.memo == ReadOnly) writeAll(path("x.dbt"), foreignMemo());
        if (c.memo == ReadOnly) {
            ASSERT_TRUE(QFile::setPermissions(path("x.dbt"), QFile::ReadOwner));
        }
        QString error;
        {
            std::unique_ptr<FailingFlush> flush;
            std::unique_ptr<FailingRename> rename;
            if (c.failFlush) flush = std::make_unique<FailingFlush>(c.failFlush);
            if (c.failRename) rename = std::make_unique<FailingRename>(c.failRename);
            EXPECT_FALSE(DbfTable::create(path("x.dbf"), fields, &error)) << c.label;
        }
        EXPECT_FALSE(error.isEmpty()) << c.label;
        EXPECT_EQ(readAll(path("x.dbf")), table) << c.label;
        if (c.memo == Pipe) {
            EXPECT_TRUE(isFifo(path("x.dbt"))) << c.label;
        } else if (c.memo != None) {
            EXPECT_EQ(readAll(path("x.dbt")), foreignMemo()) << c.label;
        }
        const QStringList left = c.memo == None ? QStringList{"x.dbf"} : QStringList{"x.dbf", "x.dbt"};
        EXPECT_EQ(entries(), left) << c.label;
    }

    // Once the new table is in place a failed rename of the memo file leaves
    // a whole pair (the new table names no text), and the table is made.
    for (const QString& name : entries())
        QFile::remove(path(name));
    writeForeign();
    {
        FailingRename failing(".DBT");
        EXPECT_TRUE(DbfTable::create(path("f.dbf"), fields));
    }
    EXPECT_EQ(readAll(path("f.DBT")), foreignMemo());
    DbfTable t;
    ASSERT_TRUE(t.open(path("f.dbf"))) << t.errorString().toStdString();
    EXPECT_EQ(t.recCount(), 0);
}

// Only a regular file is a memo file: a pipe, a device or a link to one is
// refused at once as a damaged memo file, never read.
TEST_F(DbfMemoTest, AMemoFileThatIsNoFileIsRefusedAtOnce) {
    writeAll(path("f.dbf"), foreignTable());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    const QList<std::pair<const char*, QString>> cases = {
        {"a pipe", QString()},
        {"a link to a pipe", path("pipe")},
        {"a link to /dev/zero", "/dev/zero"},
    };
    for (const auto& [label, target] : cases) {
        QFile::remove(path("f.DBT"));
        if (target.isEmpty()) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(path("f.DBT")).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QFile::link(target, path("f.DBT")));
        }
        const dbfbytes::ChildResult r = dbfbytes::inChild([&] {
            DbfTable t;
            return t.open(path("f.dbf")) ? QStringLiteral("opened") : t.errorString();
        });
        EXPECT_TRUE(r.finished) << label << ": ended by signal " << r.signal << ", exit code " << r.exitCode;
        EXPECT_EQ(r.text, "not (memo) dosyası bozuk (f.DBT): dosya değil") << label;
    }

    // A copy onto a table whose memo file is a pipe: refused, nothing written.
    QFile::remove(path("f.DBT"));
    writeAll(path("f.DBT"), foreignMemo());
    writeAll(path("COPY.DBF"), foreignTable());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("COPY.DBT")).constData(), 0600), 0);
    const dbfbytes::ChildResult r = dbfbytes::inChild([&] {
        DbfTable t;
        if (!t.open(path("f.dbf"))) return t.errorString();
        return t.writeCopy(path("COPY.DBF")) ? QStringLiteral("copied") : t.errorString();
    });
    EXPECT_TRUE(r.finished) << "ended by signal " << r.signal << ", exit code " << r.exitCode;
    EXPECT_EQ(r.text, "not (memo) dosyası bozuk (COPY.DBT): dosya değil");
    EXPECT_EQ(readAll(path("COPY.DBF")), foreignTable());
    EXPECT_TRUE(isFifo(path("COPY.DBT")));
    EXPECT_EQ(entries(), (QStringList{"COPY.DBF", "COPY.DBT", "f.DBT", "f.dbf", "pipe"}));
}

// A memo file of 8 GB that holds little (a sparse file) is read only where
// the records point: the table opens within a small address space. A record
// whose text runs on past what the layer reads gets an error, not an abort.
TEST_F(DbfMemoTest, AHugeMemoFileIsReadOnlyWhereTheRecordsPoint) {
    constexpr qint64 k8Gb = qint64(8) << 30;
    const QByteArray memo = memoHeader(2) + memoBlocks("metin");
    struct Case {
        const char* label;
        QByteArray record;
        const char* result;
    };
    const QList<Case> cases = {
        {"text at the start", " ELMA           1", "metin"},
        {"text in the empty stretch", " ELMA           2",
         "not (memo) dosyası çok büyük (z.dbt): kayıt 1, alan NOTE"},
    };
    for (const Case& c : cases) {
        writeAll(path("z.dbf"), memoTable({c.record}));
        ASSERT_TRUE(dbfbytes::sparseFile(path("z.dbt"), memo, k8Gb));
        const dbfbytes::ChildResult r = dbfbytes::inChild([&] {
            DbfTable t;
            return t.open(path("z.dbf"), DbfTable::OpenMode::ReadOnly) ? t.fieldGet("NOTE") : t.errorString();
        });
        EXPECT_TRUE(r.finished) << c.label << ": ended by signal " << r.signal << ", exit code "
                                << r.exitCode;
        EXPECT_EQ(r.text, QString::fromUtf8(c.result)) << c.label;
    }
}

// The texts of records that start inside another text end where it ends; each
// record reads its own part, deleted records included.
TEST_F(DbfMemoTest, TextsStartingInsideAnotherTextShareItsEnd) {
    const QByteArray text = QByteArray(600, 'a') + QByteArray(512, 'b') + "son";
    writeAll(path("n.dbf"), memoTable({QByteArray(" BIR            3"), QByteArray(" IKI            1"),
                                       QByteArray("*UC             2"), QByteArray(" DORT           3"),
                                       QByteArray(" BES            5")}));
    writeAll(path("n.dbt"), memoHeader(6) + memoBlocks(text) + memoBlocks("kisa") + memoBlocks("x", false));
    DbfTable t;
    ASSERT_TRUE(t.open(path("n.dbf"))) << t.errorString().toStdString();
    QStringList notes;
    for (int r = 1; r <= t.recCount(); ++r) {
        ASSERT_TRUE(t.goTo(r));
        notes << t.fieldGet("NOTE");
    }
    const QString tail = QString(88, 'b') + "son";
    EXPECT_EQ(notes,
              (QStringList{tail, QString::fromLatin1(text), QString::fromLatin1(text.mid(512)), tail, "x"}));
}

namespace {
// A memo table of three records, each with its text in a block of its own.
QByteArray threeTextTable() {
    return memoTable(
        {QByteArray(" BIR            1"), QByteArray(" IKI            2"), QByteArray(" UC             3")});
}
QByteArray memoFileOf(const QList<QByteArray>& texts) {
    QByteArray memo = memoHeader(quint32(1 + texts.size()));
    for (const QByteArray& text : texts)
        memo.append(memoBlocks(text));
    return memo;
}

// Writes `bytes` into the file where it is (the same file, as cp or rsync
// --inplace do), its modification time then put back as it was, as a copy
// that keeps the times leaves it.
void rewriteInPlace(const QString& path, const QByteArray& bytes) {
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
}
} // namespace

// Another program writes another memo file into the open table's memo file
// where it is: the save refuses before it writes anything, and says why. One
// that puts another file under the name (a rename) or deletes it leaves the
// table without its texts: every save, whatever it changed, writes the memo
// file again from the file read.
TEST_F(DbfMemoTest, AMemoFileChangedInItsPlaceSinceTheOpenIsNeverMixedIntoASave) {
    const QByteArray ours = memoFileOf({"alpha-111", "beta-222", "gamma-333"});
    enum How { InPlace, Renamed, Deleted };
    enum Change { Text, Name, Appended };
    struct Case {
        const char* label;
        How how;
        QByteArray other; // what is written there
        Change change = Text;
    };
    const QByteArray renamed = memoFileOf({"delta-444", "omega-555", "sigma-666"});
    const QList<Case> cases = {
        {"the same layout, in place", InPlace, memoFileOf({"delta-444", "omega-555", "sigma-666"})},
        {"a longer one, in place", InPlace,
         memoFileOf({"delta-444", QByteArray(700, 'o'), "sigma-666", "tau-777"})},
        {"a shorter one, in place", InPlace, memoFileOf({"delta-444"})},
        {"a shorter one, in place, a name changed", InPlace, memoFileOf({"delta-444"}), Name},
        {"a file renamed over it", Renamed, renamed},
        {"a file renamed over it, a name changed", Renamed, renamed, Name},
        {"a file renamed over it, a record appended", Renamed, renamed, Appended},
        {"deleted", Deleted, QByteArray()},
        {"deleted, a name changed", Deleted, QByteArray(), Name},
        {"deleted, a record appended", Deleted, QByteArray(), Appended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        writeAll(path("m.dbf"), threeTextTable());
        writeAll(path("m.dbt"), ours);
        DbfTable t;
        ASSERT_TRUE(t.open(path("m.dbf"))) << t.errorString().toStdString();
        switch (c.how) {
        case InPlace:
            rewriteInPlace(path("m.dbt"), c.other);
            break;
        case Renamed:
            writeAll(path("other"), c.other);
            ASSERT_TRUE(::rename(QFile::encodeName(path("other")).constData(),
                                 QFile::encodeName(path("m.dbt")).constData()) == 0);
            break;
        case Deleted:
            ASSERT_TRUE(QFile::remove(path("m.dbt")));
            break;
        }
        ASSERT_TRUE(t.goTo(1));
        if (c.change == Appended)
            ASSERT_TRUE(t.append() && t.fieldPut("NAME", "DORT"));
        else
            ASSERT_TRUE(c.change == Text ? t.fieldPut("NOTE", "alpha-changed")
                                         : t.fieldPut("NAME", "BIRINC"));
        const QString first = c.change == Text ? "alpha-changed" : "alpha-111";
        if (c.how == InPlace) {
            EXPECT_FALSE(t.commit());
            EXPECT_EQ(t.errorString(),
                      "not (memo) dosyası yazılamıyor: m.dbt tablo açıldıktan sonra değiştirilmiş");
            EXPECT_EQ(readAll(path("m.dbf")), threeTextTable());
            EXPECT_EQ(readAll(path("m.dbt")), c.other);
            EXPECT_EQ(files(), (QStringList{"m.dbf", "m.dbt"}));
            // The texts the table read are still what it shows.
            EXPECT_EQ(t.fieldGet("NOTE"), first);
            ASSERT_TRUE(t.goTo(3));
            EXPECT_EQ(t.fieldGet("NOTE"), "gamma-333");
            EXPECT_TRUE(t.isModified());
            continue;
        }
        ASSERT_TRUE(t.commit()) << t.errorString().toStdString();
        t.close();
        DbfTable again;
        ASSERT_TRUE(again.open(path("m.dbf"))) << again.errorString().toStdString();
        QStringList names, notes;
        for (again.goTop(); !again.eof(); again.skip()) {
            names << again.fieldGet("NAME");
            notes << again.fieldGet("NOTE");
        }
        QStringList expected{first, "beta-222", "gamma-333"};
        if (c.change == Appended) expected << QString();
        EXPECT_EQ(notes, expected);
        EXPECT_EQ(names.first(), c.change == Name ? "BIRINC" : "BIR   ");
        EXPECT_EQ(names.size(), c.change == Appended ? 4 : 3);
        // The next save finds the memo file it wrote in place.
        again.close();
        ASSERT_TRUE(again.open(path("m.dbf")));
        ASSERT_TRUE(again.goTo(2));
        ASSERT_TRUE(again.fieldPut("NAME", "IKINCI"));
        ASSERT_TRUE(again.commit()) << again.errorString().toStdString();
    }
}

// A copy whose memo file would be the memo file of the table copied (t.bak
// and t take t.dbt) or of another table beside it (u.bak and u take u.dbt)
// would leave that table reading other texts: it is refused before anything
// is written, as is a table made over another's memo file, and a table made
// or copied under a name its memo file name links to, before the table is
// there.
TEST_F(DbfMemoTest, ACopyNeverTakesTheMemoFileOfTheTableOrOfAnother) {
    const QByteArray tMemo = memoFileOf({"alpha-111", "beta-222", "gamma-333"});
    const QByteArray uMemo = memoFileOf({"delta-444", "omega-555", "sigma-666"});
    writeAll(path("t.dbf"), threeTextTable());
    writeAll(path("t.dbt"), tMemo);
    writeAll(path("u.dbf"), threeTextTable());
    writeAll(path("u.dbt"), uMemo);
    ASSERT_TRUE(QFile::link(path("l.dbf"), path("l.dbt")));
    const QStringList before = entries();
    const QString own = "t.dbt kopyalanan tablonun not (memo) dosyası: kopya başka bir adla kaydedilmeli";
    const QString other = "u.dbt başka bir tablonun (u.dbf) not (memo) dosyası: başka bir ad seçilmeli";
    const QString link = "tablo kendi not (memo) dosyası olamaz (l.dbt)";
    const std::pair<const char*, QString> copies[] = {
        {"t.bak", own}, {"t", own}, {"u.bak", other}, {"u", other}, {"l.dbf", link}};
    DbfTable t;
    ASSERT_TRUE(t.open(path("t.dbf"))) << t.errorString().toStdString();
    const QList<DbfField> fields = {{"NAME", 'C', 6, 0}, {"NOTE", 'M', 10, 0}};
    for (const auto& [name, error] : copies) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(t.writeCopy(path(name)));
        EXPECT_EQ(t.errorString(), error);
        if (error != own) {
            QString why;
            EXPECT_FALSE(DbfTable::create(path(name), fields, &why));
            EXPECT_EQ(why, error);
        }
        EXPECT_EQ(entries(), before);
    }
    t.close();
    EXPECT_EQ(readAll(path("t.dbt")), tMemo);
    EXPECT_EQ(readAll(path("u.dbt")), uMemo);
    EXPECT_TRUE(QFileInfo(path("l.dbt")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("l.dbf")));
    // A copy under a name of its own takes the texts with it.
    ASSERT_TRUE(t.open(path("t.dbf")));
    ASSERT_TRUE(t.writeCopy(path("v.dbf"))) << t.errorString().toStdString();
    for (const char* name : {"t.dbf", "u.dbf", "v.dbf"}) {
        DbfTable again;
        ASSERT_TRUE(again.open(path(name))) << name;
        QStringList notes;
        for (again.goTop(); !again.eof(); again.skip())
            notes << again.fieldGet("NOTE");
        const QStringList texts = qstrcmp(name, "u.dbf") ? QStringList{"alpha-111", "beta-222", "gamma-333"}
                                                         : QStringList{"delta-444", "omega-555", "sigma-666"};
        EXPECT_EQ(notes, texts) << name;
    }
}

// A memo table whose memo file would be the table itself (a table named
// ".dbt", in any case, or a memo name that links to the table) is refused
// when made, copied or opened, and nothing is written.
TEST_F(DbfMemoTest, ATableIsNeverItsOwnMemoFile) {
    const QList<DbfField> fields = {{"NAME", 'C', 6, 0}, {"NOTE", 'M', 10, 0}};
    for (const QString name : {"notes.dbt", "NOTES.DBT", "Notes.dBt"}) {
        QString error;
        EXPECT_FALSE(DbfTable::create(path(name), fields, &error)) << name.toStdString();
        EXPECT_EQ(error, QStringLiteral("tablo kendi not (memo) dosyası olamaz (%1)").arg(name));
        EXPECT_EQ(entries(), QStringList()) << name.toStdString();
    }
    // Without memo fields the name is free.
    ASSERT_TRUE(DbfTable::create(path("plain.dbt"), {{"NAME", 'C', 6, 0}}));
    ASSERT_TRUE(QFile::remove(path("plain.dbt")));

    // A memo file name that is a link to the table.
    writeAll(path("t.dbf"), foreignTable());
    ASSERT_TRUE(QFile::link(path("t.dbf"), path("t.dbt")));
    QString error;
    EXPECT_FALSE(DbfTable::create(path("t.dbf"), fields, &error));
    EXPECT_EQ(error, "tablo kendi not (memo) dosyası olamaz (t.dbt)");
    DbfTable linked;
    EXPECT_FALSE(linked.open(path("t.dbf")));
    EXPECT_EQ(linked.errorString(), "tablo kendi not (memo) dosyası olamaz (t.dbt)");
    EXPECT_EQ(readAll(path("t.dbf")), foreignTable());

    // A table of other software under such a name does not open; a copy
    // under one is refused.
    writeAll(path("own.dbt"), foreignTable());
    DbfTable own;
    EXPECT_FALSE(own.open(path("own.dbt")));
    EXPECT_EQ(own.errorString(), "tablo kendi not (memo) dosyası olamaz (own.dbt)");
    EXPECT_EQ(readAll(path("own.dbt")), foreignTable());
    writeForeign();
    DbfTable t;
    ASSERT_TRUE(t.open(path("f.dbf")));
    EXPECT_FALSE(t.writeCopy(path("copy.DBT")));
    EXPECT_EQ(t.errorString(), "tablo kendi not (memo) dosyası olamaz (copy.DBT)");
    EXPECT_EQ(entries(), (QStringList{"f.DBT", "f.dbf", "own.dbt", "t.dbf", "t.dbt"}));
}

// Texts of every length, many to a piece the reader takes at a time and some
// running over from one piece into the next or through several, some
// starting inside others: each record reads its own text, and a save copies
// the memo file as it was.
TEST_F(DbfMemoTest, TextsAcrossTheReadPiecesAreReadWhole) {
    QRandomGenerator rng(34);
    QList<QByteArray> texts;
    QList<QByteArray> records;
    QList<QByteArray> expected;
    QByteArray memo = memoHeader(0);
    for (int i = 0; i < 1500; ++i) {
        const int length = i % 250 == 7 ? rng.bounded(300000, 700000) : rng.bounded(0, 1500);
        QByteArray text(length, Qt::Uninitialized);
        for (char& ch : text)
            ch = char('a' + rng.bounded(26));
        const qint64 block = memo.size() / 512;
        memo.append(memoBlocks(text));
        // Every third record names a block inside the text where there is one.
        const qint64 inside = (i % 3 == 0 && length > 512) ? rng.bounded(qint64(length / 512)) : 0;
        records.append(QByteArray(" ") + QByteArray::number(i).leftJustified(6, ' ') +
                       QByteArray::number(block + inside).rightJustified(10, ' '));
        expected.append(text.mid(inside * 512));
    }
    memo.replace(0, 4, le32(quint32(memo.size() / 512)));
    writeAll(path("p.dbf"), memoTable(records));
    writeAll(path("p.dbt"), memo);
    DbfTable t;
    ASSERT_TRUE(t.open(path("p.dbf"))) << t.errorString().toStdString();
    for (int r = 1; r <= t.recCount(); ++r) {
        ASSERT_TRUE(t.goTo(r));
        ASSERT_EQ(t.fieldGet("NOTE"), QString::fromLatin1(expected[r - 1])) << "record " << r;
    }
    ASSERT_TRUE(t.goTo(2));
    ASSERT_TRUE(t.fieldPut("NOTE", "son"));
    ASSERT_TRUE(t.commit()) << t.errorString().toStdString();
    memo.replace(0, 4, le32(quint32(memo.size() / 512 + 1)));
    EXPECT_TRUE(readAll(path("p.dbt")) == memo + memoBlocks("son"));
}

// A text longer than an open reads into place before finding its end (64
// MB) is looked through first and the rest read afterwards: it is read whole,
// a text starting inside it ends where it ends, and the next text, read with
// its end, is there too.
TEST_F(DbfMemoTest, ATextLongerThanWhatIsReadIntoPlaceIsReadWhole) {
    constexpr qint64 kTail = 512 + (qint64(70) << 20); // where "tail" stands
    {
        QFile memo(path("l.dbt"));
        ASSERT_TRUE(memo.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_TRUE(memo.write(memoHeader(quint32(kTail / 512 + 2)) + "head") > 0);
        ASSERT_TRUE(memo.resize(kTail)); // nothing between: zeros
        ASSERT_TRUE(memo.seek(kTail));
        ASSERT_TRUE(memo.write(memoBlocks("tail") + memoBlocks("next")) > 0);
    }
    const auto block = [](qint64 at) { return QByteArray::number(at / 512).rightJustified(10, ' '); };
    writeAll(path("l.dbf"),
             memoTable({QByteArray(" UZUN  ") + block(512), QByteArray(" SON   ") + block(kTail - 512),
                        QByteArray(" SONRA ") + block(kTail + 512)}));
    const dbfbytes::ChildResult r = dbfbytes::inChild(
        [&] {
            DbfTable t;
            if (!t.open(path("l.dbf"), DbfTable::OpenMode::ReadOnly)) return t.errorString();
            QStringList seen;
            t.goTo(1);
            const QString whole = t.fieldGet("NOTE");
            seen << QString::number(whole.size()) << whole.left(4) << whole.right(4);
            t.goTo(2);
            seen << (t.fieldGet("NOTE") == QString(512, QChar(0)) + "tail" ? "inside" : "not inside");
            t.goTo(3);
            seen << t.fieldGet("NOTE");
            return seen.join(',');
        },
        1024);
    EXPECT_TRUE(r.finished) << "ended by signal " << r.signal << ", exit code " << r.exitCode;
    EXPECT_EQ(r.text, QStringLiteral("%1,head,tail,inside,next").arg(kTail - 512 + 4));
}
