/*
 * Drives DbfTable against real files and judges it mostly by the raw bytes left on disk. Helpers
 * build a small table image byte by byte; a test writes it out, opens it, moves to a record,
 * changes fields, commits and compares the file with an expected image. Changes stay in the
 * table's memory until commit, so tests that check the disk commit first, and many then reopen the
 * file. Later tests follow the record buffer that the table shares with its callers, and the last
 * one runs the reader in a child process on huge files.
 */
#include "platform/core/dbftable.h"
#include "testmain.h"

#include "platform/core/savefile.h"
#include "platform/dbfbytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

using dbfbytes::le16;
using dbfbytes::le32;

// A file that cannot be opened gives the same empty array as an empty file, so a test that expects
// empty bytes cannot tell the two apart.
QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// ASSERT_TRUE needs a void function and leaves only this helper, so after a failed open the
// calling test still runs on. The QFile closes at the end of the scope, which puts the bytes on
// disk before the table opens the path.
void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A field descriptor as the published format lays it out.
QByteArray descriptor(const char* name, char type, int length, int decimals) {
    // Starting from 32 zero bytes pads the name with NULs. Names passed here must stay within 10
    // characters, so that a NUL remains before the type at byte 11.
    QByteArray d(32, '\0');
    const QByteArray n(name);
    for (int i = 0; i < n.size(); ++i)
        d[i] = n[i];
    d[11] = type;
    // Width and decimals are one byte each, so a width above 255 would wrap here.
    d[16] = char(length);
    d[17] = char(decimals);
    return d;
}

// A table written by hand: NAME C 6, QTY N 5.1; three records, the second
// marked deleted; reserved header bytes filled so we can see they survive.
QByteArray handWritten(bool endMark) {
    // The image is 97 bytes of header (32 + 2 * 32 + 1) and 3 records of 12 bytes, 133 in all, or
    // 134 with the end mark. Other tests patch it by these offsets, so changing a field or a
    // record here shifts their numbers too.
    QByteArray h;
    h.append(char(0x03));
    // The year byte counts from 1900.
    h.append(char(99)).append(char(5)).append(char(4)); // 1999-05-04
    h.append(le32(3));
    h.append(le16(32 + 2 * 32 + 1));
    h.append(le16(1 + 6 + 5));
    QByteArray reserved(20, '\0');
    // Lands at byte 29 of the file, because 12 bytes come before the reserved block.
    reserved[17] = char(0x57); // language driver byte some programs write
    h.append(reserved);
    h.append(descriptor("NAME", 'C', 6, 0));
    h.append(descriptor("QTY", 'N', 5, 1));
    h.append(char(0x0D));
    // Each record is one flag byte, six bytes of name and five of number: a space, "ELMA  ", "
    // 12.5".
    h.append(" ELMA   12.5");
    h.append("*ARMUT   3.0");
    // The E is written as \x45 because a hex escape takes every hex digit that follows it; a plain
    // E after \xDE would be read as part of the same escape.
    h.append(" \xDE\x45KER   0.5"); // "ŞEKER" in code page 1254
    if (endMark) h.append(char(0x1A));
    return h;
}

// The header's date as a save on the tests' day (2026-12-17) writes it.
void savedToday(QByteArray& file) {
    // 126 is 2026 counted from 1900. Only these three bytes are touched, so the caller has to
    // patch the record count and the records itself.
    file[1] = char(126);
    file[2] = char(12);
    file[3] = char(17);
}

class DbfTableTest : public dbfbytes::DbfFileTest {};

} // namespace

// The first field is passed as "name" and expected as "NAME", so create stores names in upper
// case. With no records the file is 161 bytes of header and the end mark. Comparing hex keeps a
// failure readable.
TEST_F(DbfTableTest, CreateWritesThePublishedHeaderAndEndMark) {
    const QString p = path("t.dbf");
    QString error;
    ASSERT_TRUE(DbfTable::create(
        p, {{"name", 'C', 6, 0}, {"QTY", 'N', 5, 1}, {"BORN", 'D', 8, 0}, {"OK", 'L', 1, 0}}, &error))
        << error.toStdString();
    QByteArray expected;
    expected.append(char(0x03)).append(char(126)).append(char(12)).append(char(17));
    expected.append(le32(0)).append(le16(32 + 4 * 32 + 1)).append(le16(1 + 6 + 5 + 8 + 1));
    expected.append(QByteArray(20, '\0'));
    expected.append(descriptor("NAME", 'C', 6, 0));
    expected.append(descriptor("QTY", 'N', 5, 1));
    expected.append(descriptor("BORN", 'D', 8, 0));
    expected.append(descriptor("OK", 'L', 1, 0));
    expected.append(char(0x0D)).append(char(0x1A));
    EXPECT_EQ(readAll(p).toHex(), expected.toHex());
}

// Each case breaks one rule, and the old file must come through every refusal, so the structure
// has to be checked before the path is opened for writing.
TEST_F(DbfTableTest, CreateRefusesBadStructuresAndLeavesTheOldFile) {
    const QString p = path("keep.dbf");
    writeAll(p, "old contents");
    struct Case {
        QList<DbfField> fields;
        const char* why;
    };
    // Some cases sit on an edge: a character field may not be 0 or 255 wide, and N 3.2 fails
    // because two decimals and the point leave no column for a digit before them. "A" and "a"
    // count as the same name. M is a known type, refused here for its width and not as unknown.
    const QList<Case> cases = {
        {{}, "tabloda alan yok"},
        {{{"NOTES", 'M', 4, 0}}, "not (memo) alanının genişliği geçersiz (NOTES)"},
        {{{"A", 'X', 3, 0}}, "bilinmeyen alan türü (A)"},
        {{{"TOOLONGNAME1", 'C', 3, 0}}, "geçersiz alan adı (TOOLONGNAME1)"},
        {{{"A B", 'C', 3, 0}}, "geçersiz alan adı (A B)"},
        {{{"A", 'C', 3, 0}, {"a", 'C', 3, 0}}, "alan adı iki kez var (A)"},
        {{{"A", 'C', 0, 0}}, "karakter alanının genişliği geçersiz (A)"},
        {{{"A", 'C', 255, 0}}, "karakter alanının genişliği geçersiz (A)"},
        {{{"D", 'D', 6, 0}}, "tarih alanının genişliği geçersiz (D)"},
        {{{"L", 'L', 2, 0}}, "mantıksal alanın genişliği geçersiz (L)"},
        {{{"N", 'N', 3, 2}}, "sayısal alanın genişliği geçersiz (N)"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(DbfTable::create(p, c.fields, &error)) << c.why;
        EXPECT_EQ(error, QString::fromUtf8(c.why));
        // All cases share one path, so the old contents are compared after each of them and not
        // once at the end.
        EXPECT_EQ(readAll(p), QByteArray("old contents"));
    }
}

// The old file is far longer than the new one, so a write that did not cut it would leave a tail
// of x bytes. The new table is 66 bytes.
TEST_F(DbfTableTest, CreateReplacesAnExistingFile) {
    const QString p = path("r.dbf");
    writeAll(p, QByteArray(5000, 'x'));
    ASSERT_TRUE(DbfTable::create(p, {{"A", 'C', 2, 0}}));
    EXPECT_EQ(readAll(p).size(), 32 + 32 + 1 + 1);
}

TEST_F(DbfTableTest, HandWrittenTableWithoutEndMarkOpensAndHidesDeletedRecords) {
    // Both forms must behave alike, since the end mark is optional when reading.
    for (bool endMark : {false, true}) {
        const QString p = path(endMark ? "with.dbf" : "without.dbf");
        writeAll(p, handWritten(endMark));
        DbfTable t;
        ASSERT_TRUE(t.open(p)) << t.errorString().toStdString();
        // The count includes the deleted record; only goTop and skip pass over it.
        EXPECT_EQ(t.recCount(), 3);
        EXPECT_EQ(t.fieldCount(), 2);
        EXPECT_EQ(t.fields()[1], (DbfField{"QTY", 'N', 5, 1}));
        QStringList names;
        for (t.goTop(); !t.eof(); t.skip())
            names << t.fieldGet("name");
        // Character fields come back at full width, blanks included, and decoded from code page
        // 1254.
        EXPECT_EQ(names, (QStringList{"ELMA  ", QString::fromUtf8("ŞEKER ")}));
        t.goTop();
        EXPECT_EQ(t.recNo(), 1);
        EXPECT_DOUBLE_EQ(t.value(2).toDouble(), 12.5);
        t.skip();
        // One skip goes from record 1 to record 3, because record 2 carries the '*' flag.
        EXPECT_EQ(t.recNo(), 3);
        t.skip();
        EXPECT_TRUE(t.eof());
        // Past the last record there is no current one: reads give an empty text and writes are
        // refused.
        EXPECT_TRUE(t.fieldGet(1).isEmpty());
        EXPECT_FALSE(t.fieldPut(1, "X"));
        // Reading changes nothing on disk.
        EXPECT_TRUE(t.commit());
        t.close();
        // The missing end mark must not be added either when nothing was changed.
        EXPECT_EQ(readAll(p), handWritten(endMark));
    }
}

// Appends one record to a table without an end mark. The reserved bytes, among them the one at
// byte 29, must come back as they were, while the saved file gains the mark.
TEST_F(DbfTableTest, CommitKeepsForeignHeaderBytesAndChangesOnlyDateAndCount) {
    const QString p = path("foreign.dbf");
    writeAll(p, handWritten(false));
    DbfTable t;
    ASSERT_TRUE(t.open(p));
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut("NAME", "KAYISI"));
    ASSERT_TRUE(t.fieldPut("QTY", "7"));
    ASSERT_TRUE(t.commit());
    QByteArray expected = handWritten(false);
    savedToday(expected);
    // Low byte of the record count, going from 3 to 4.
    expected[4] = char(4);
    // "7" is set to the right of its five columns and stays "7"; text put into a number field is
    // not given the missing decimal.
    expected.append(" KAYISI    7");
    expected.append(char(0x1A));
    EXPECT_EQ(readAll(p).toHex(), expected.toHex());
}

// Some dBASE programs leave stray bytes after the NUL that ends a field name;
// the name is what comes before it, and the header goes back as it was.
TEST_F(DbfTableTest, StrayBytesAfterAFieldNameAreNoDamage) {
    const QString p = path("stray.dbf");
    QByteArray bytes = handWritten(true);
    // NAME takes bytes 32 to 35 and its NUL byte 36, so the junk fills 37 to 42, right up to the
    // type byte at 43.
    bytes.replace(32 + 5, 6, "\x01Zq#\xFF\x7F");
    // Seven bytes from 68 to 74 behind the NUL of QTY. They begin with another "QTY", so a reader
    // that ran past the NUL would get a wrong name.
    bytes.replace(64 + 4, 7, "QTY\x99 a!");
    writeAll(p, bytes);
    DbfTable t;
    ASSERT_TRUE(t.open(p)) << t.errorString().toStdString();
    // An assert, because the lines below index both fields.
    ASSERT_EQ(t.fieldCount(), 2);
    EXPECT_EQ(t.fields()[0].name, "NAME");
    EXPECT_EQ(t.fields()[1].name, "QTY");
    t.goTop();
    EXPECT_EQ(t.fieldGet("NAME"), "ELMA  ");
    ASSERT_TRUE(t.fieldPut("NAME", "AYVA"));
    ASSERT_TRUE(t.commit());
    t.close();
    QByteArray expected = bytes;
    savedToday(expected);
    // Byte 98 is the name of record 1: 97 bytes of header and the deletion flag come before it.
    expected.replace(32 + 2 * 32 + 1 + 1, 6, "AYVA  ");
    EXPECT_EQ(readAll(p).toHex(), expected.toHex());
}

TEST_F(DbfTableTest, FieldPutPadsCutsAndEncodes) {
    const QString p = path("w.dbf");
    ASSERT_TRUE(DbfTable::create(
        p, {{"NAME", 'C', 6, 0}, {"QTY", 'N', 5, 1}, {"BORN", 'D', 8, 0}, {"OK", 'L', 1, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(p));
    // An empty table opens at end of file, so append is needed before any field can be written.
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recCount(), 0);
    ASSERT_TRUE(t.append());
    EXPECT_FALSE(t.eof());
    // A new record is blank.
    EXPECT_EQ(t.fieldGet(1), "      ");
    // Blank bytes read as a null date and, for the logical field, as false.
    EXPECT_TRUE(t.value(3).toDate().isNull());
    EXPECT_FALSE(t.value(4).toBool());
    // Eight letters for a field of six. Each is one byte in code page 1254, so the cut falls after
    // the sixth and the last two are dropped.
    ASSERT_TRUE(t.fieldPut("name", QString::fromUtf8("ığüşöçİĞ")));
    // The leading blank is trimmed first and the number then set to the right, which gives "
    // 3.5".
    ASSERT_TRUE(t.fieldPut("QTY", " 3.5"));
    ASSERT_TRUE(t.putValue(3, QDate(2001, 2, 3)));
    ASSERT_TRUE(t.putValue(4, true));
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut(1, "ab"));
    // A number given as a value is rounded to the field's decimals: 12.75 with one decimal is
    // stored as " 12.8".
    ASSERT_TRUE(t.putValue(2, 12.75));
    EXPECT_FALSE(t.fieldPut("NOPE", "x"));
    EXPECT_EQ(t.errorString(), "böyle bir alan yok (NOPE)");
    ASSERT_TRUE(t.commit());
    t.close();

    const QByteArray bytes = readAll(p);
    const int header = 32 + 4 * 32 + 1;
    // Flag, six encoded letters, "  3.5", the date as year, month and day digits, and T for true:
    // 21 bytes.
    QByteArray records(" \xFD\xF0\xFC\xFE\xF6\xE7  3.520010203T");
    // The date and the logical field were never set in this record, so its last nine bytes stay
    // blank.
    records.append(" ab     12.8         ");
    records.append(char(0x1A));
    EXPECT_EQ(bytes.mid(header), records);
    DbfTable r;
    ASSERT_TRUE(r.open(p));
    // No goTop is needed, since open already stands on the first visible record.
    EXPECT_EQ(r.fieldGet(1), QString::fromUtf8("ığüşöç"));
    EXPECT_EQ(r.value(3).toDate(), QDate(2001, 2, 3));
    EXPECT_TRUE(r.value(4).toBool());
    r.skip();
    EXPECT_EQ(r.fieldGet("NAME"), "ab    ");
    EXPECT_EQ(r.fieldGet("qty"), " 12.8");
}

// A cut number would be a different number, so an overlong one is refused as a whole, while text
// is cut. Width 5 takes "-12.5" but not "1234.5", which needs six columns.
TEST_F(DbfTableTest, ANumberWiderThanItsFieldIsRefusedNotCut) {
    const QString p = path("n.dbf");
    ASSERT_TRUE(DbfTable::create(p, {{"QTY", 'N', 5, 1}, {"NAME", 'C', 3, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(p));
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut("QTY", "  3.5 "));
    // Clears the modified state, so that isModified in the loop below can only come from a refused
    // write.
    ASSERT_TRUE(t.commit());
    // Texts are quoted in the error without their outer blanks. Infinity and NaN have no digits to
    // show, so their message names the field alone.
    const struct {
        QVariant value;
        const char* error;
    } refused[] = {
        {QStringLiteral("123456"), "sayı alanın genişliğine sığmıyor (QTY: 123456)"},
        {QStringLiteral(" 1234.5 "), "sayı alanın genişliğine sığmıyor (QTY: 1234.5)"},
        {12345.5, "sayı alanın genişliğine sığmıyor (QTY: 12345.5)"},
        {std::numeric_limits<double>::infinity(), "sayı alanın genişliğine sığmıyor (QTY)"},
        {std::numeric_limits<double>::quiet_NaN(), "sayı alanın genişliğine sığmıyor (QTY)"},
    };
    for (const auto& r : refused) {
        // Texts go through fieldPut and doubles through putValue, as both ways must refuse with
        // the same message and leave the stored value alone.
        const bool put = r.value.typeId() == QMetaType::QString ? t.fieldPut(1, r.value.toString())
                                                                : t.putValue(1, r.value);
        EXPECT_FALSE(put) << r.error;
        EXPECT_EQ(t.errorString(), QString::fromUtf8(r.error));
        EXPECT_EQ(t.fieldGet(1), "  3.5");
        EXPECT_FALSE(t.isModified());
    }
    // As wide as the field fits; a text field is still cut to its width.
    EXPECT_TRUE(t.fieldPut(1, "-12.5"));
    EXPECT_TRUE(t.fieldPut(2, "abcdef"));
    ASSERT_TRUE(t.commit());
    // One record: the blank flag, five bytes of number, three of text, then the end mark.
    EXPECT_EQ(readAll(p).mid(32 + 2 * 32 + 1), QByteArray(" -12.5abc\x1A"));
}

TEST_F(DbfTableTest, DeletionFlagIsKeptAndHidesTheRecord) {
    const QString p = path("d.dbf");
    ASSERT_TRUE(DbfTable::create(p, {{"A", 'C', 1, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(p));
    for (const char* v : {"1", "2", "3"}) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.fieldPut(1, v));
    }
    // goTo reaches a record by number whether or not it is deleted; recall further down depends on
    // that.
    ASSERT_TRUE(t.goTo(2));
    ASSERT_TRUE(t.deleteRecord());
    EXPECT_TRUE(t.isDeleted());
    ASSERT_TRUE(t.commit());
    t.close();
    ASSERT_TRUE(t.open(p));
    QString seen;
    for (t.goTop(); !t.eof(); t.skip())
        seen += t.fieldGet(1);
    EXPECT_EQ(seen, "13");
    // Deleting only sets the flag: the record keeps its place and its number.
    EXPECT_EQ(t.recCount(), 3);
    ASSERT_TRUE(t.goTo(2));
    ASSERT_TRUE(t.recall());
    seen.clear();
    for (t.goTop(); !t.eof(); t.skip())
        seen += t.fieldGet(1);
    // The scan reads the table's memory, so the recalled record shows up before any commit.
    EXPECT_EQ(seen, "123");
}

TEST_F(DbfTableTest, AllRecordsDeletedMeansEndOfFileAtTop) {
    const QString p = path("all.dbf");
    QByteArray bytes = handWritten(true);
    // Flags of records 1 and 3, at bytes 97 and 121; record 2 is already marked in the image.
    bytes[32 + 64 + 1] = '*';
    bytes[32 + 64 + 1 + 24] = '*';
    writeAll(p, bytes);
    DbfTable t;
    ASSERT_TRUE(t.open(p));
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.recCount(), 3);
    EXPECT_FALSE(t.fieldPut(1, "X"));
    ASSERT_TRUE(t.append());
    // The new record goes to the end as number 4; the places of deleted records are not reused.
    EXPECT_EQ(t.recNo(), 4);
    ASSERT_TRUE(t.fieldPut(1, "YENI"));
    ASSERT_TRUE(t.commit());
    t.close();
    ASSERT_TRUE(t.open(p));
    // Opening skips the three deleted records and stands on the first visible one.
    EXPECT_EQ(t.recNo(), 4);
    EXPECT_EQ(t.fieldGet(1), "YENI  ");
}

// "ELMA" padded to six bytes equals what is stored, so the put counts as no change. The commit
// then writes nothing at all: no new date in the header and no end mark.
TEST_F(DbfTableTest, CommitWithoutChangesLeavesTheFileAlone) {
    const QString p = path("same.dbf");
    writeAll(p, handWritten(false));
    DbfTable t;
    ASSERT_TRUE(t.open(p));
    t.goTop();
    ASSERT_TRUE(t.fieldPut(1, "ELMA")); // same text as stored
    EXPECT_FALSE(t.isModified());
    ASSERT_TRUE(t.commit());
    t.close();
    EXPECT_EQ(readAll(p), handWritten(false));
}

TEST_F(DbfTableTest, FailedCommitReportsAndKeepsTheChanges) {
    const QString sub = path("gone");
    QDir().mkpath(sub);
    const QString p = sub + "/t.dbf";
    ASSERT_TRUE(DbfTable::create(p, {{"A", 'C', 3, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(p));
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.fieldPut(1, "abc"));
    // Takes away the file and its folder while the table holds the new record only in memory.
    ASSERT_TRUE(QDir(sub).removeRecursively());
    EXPECT_FALSE(t.commit());
    EXPECT_TRUE(t.errorString().startsWith("dosya yazılamıyor: ")) << t.errorString().toStdString();
    // If a failed commit cleared this state, the next commit would find nothing to write and the
    // change would be lost.
    EXPECT_TRUE(t.isModified());
    // Once the folder is back the same changes can still be written.
    QDir().mkpath(sub);
    // Only the folder was made again, not the file, so this commit has to write the whole table
    // and cannot patch an old one.
    EXPECT_TRUE(t.commit());
    t.close();
    DbfTable r;
    ASSERT_TRUE(r.open(p));
    EXPECT_EQ(r.fieldGet(1), "abc");
}

// Any number of shared users would be no conflict; what clashes is shared with exclusive, in
// either order. A refused open leaves the second table closed, so the same object can try again.
TEST_F(DbfTableTest, ExclusiveOpenKeepsOthersOut) {
    const QString p = path("x.dbf");
    ASSERT_TRUE(DbfTable::create(p, {{"A", 'C', 1, 0}}));
    DbfTable a, b;
    ASSERT_TRUE(a.open(p, DbfTable::OpenMode::Shared));
    EXPECT_TRUE(b.open(p, DbfTable::OpenMode::Shared));
    b.close();
    EXPECT_FALSE(b.open(p, DbfTable::OpenMode::Exclusive));
    EXPECT_EQ(b.errorString(), "dosya başka bir program tarafından kilitlenmiş");
    EXPECT_FALSE(b.isOpen());
    a.close();
    ASSERT_TRUE(a.open(p, DbfTable::OpenMode::Exclusive));
    EXPECT_FALSE(b.open(p, DbfTable::OpenMode::Shared));
    // The lock follows the table across a commit, which puts a new file in place.
    ASSERT_TRUE(a.append());
    ASSERT_TRUE(a.commit());
    // The path now names the new file. A lock kept only on the replaced one would let b in here.
    EXPECT_FALSE(b.open(p, DbfTable::OpenMode::Shared));
    a.close();
    EXPECT_TRUE(b.open(p, DbfTable::OpenMode::Shared));
}

TEST_F(DbfTableTest, DamagedFilesAreRefusedWithAReasonAndLeftAlone) {
    const QByteArray good = handWritten(true);
    // Copies the good image and changes one byte. Offsets used below: 0 version, 2 month, 4 to 7
    // record count, 8 and 9 header length, 10 and 11 record length, 32 and 64 the two field
    // descriptors, 96 the end of the field list, 97 the first record.
    auto with = [&](int at, char v) {
        QByteArray b = good;
        b[at] = v;
        return b;
    };
    struct Case {
        const char* label;
        QByteArray bytes;
        const char* error;
    };
    QByteArray memo = good;
    // Turns QTY into a memo field but leaves its width of 5, and that width is what gets refused.
    memo.replace(32 + 32 + 11, 1, "M");
    // For "count too big" the high byte of the count makes 0x7F000003 records; times 12 that is
    // over 25 billion bytes, so the size check must be done in 64 bits. "truncated" loses the end
    // mark and four bytes of the last record. "field name without end" fills all 11 name bytes and
    // leaves no NUL. The flag case changes byte 109, where record 2 starts.
    const QList<Case> cases = {
        {"empty", QByteArray(), "dosya boş"},
        {"short", good.left(40), "dosya bir dBASE III tablosu değil"},
        {"foreign version", with(0, char(0x30)), "dosya bir dBASE III tablosu değil"},
        {"dBASE IV memo version", with(0, char(0x8B)),
         "dBASE IV ve FoxPro not (memo) dosyaları desteklenmiyor"},
        {"FoxPro memo version", with(0, char(0xF5)),
         "dBASE IV ve FoxPro not (memo) dosyaları desteklenmiyor"},
        {"bad date", with(2, char(13)), "dosya bir dBASE III tablosu değil"},
        {"header length too big", with(9, char(0x7F)), "dosya başlığı bozuk"},
        {"header length too small", with(8, char(10)), "dosya başlığı bozuk"},
        {"record length", with(10, char(13)), "dosya başlığı bozuk: kayıt uzunluğu alanlarla uyuşmuyor"},
        {"no terminator", with(32 + 64, ' '), "alan tanımları bozuk: alan listesinin sonu yok"},
        {"field type", with(32 + 11, 'Q'), "alan tanımları bozuk: bilinmeyen alan türü (NAME)"},
        {"memo field", memo, "alan tanımları bozuk: not (memo) alanının genişliği geçersiz (QTY)"},
        {"field name", with(32, '\0'), "alan tanımları bozuk: geçersiz alan adı"},
        {"field name without end", with(32 + 4, 'X').replace(32 + 5, 6, "XXXXXX"),
         "alan tanımları bozuk: geçersiz alan adı"},
        {"field width", with(32 + 16, char(0)),
         "alan tanımları bozuk: karakter alanının genişliği geçersiz (NAME)"},
        {"truncated", good.left(good.size() - 5), "dosya eksik: kayıtlar başlıkta yazılandan kısa"},
        {"too long", good + "abc", "dosya boyu başlıkla uyuşmuyor"},
        {"count too big", with(7, char(0x7F)), "dosya eksik: kayıtlar başlıkta yazılandan kısa"},
        {"deletion flag", with(32 + 64 + 1 + 12, 'x'), "kayıt 2 bozuk"},
        {"random", QByteArray("\x03\x10\x20\x30garbage that is not a table at all, not even close"),
         "dosya bir dBASE III tablosu değil"},
    };
    for (const Case& c : cases) {
        const QString p = path(QString::fromLatin1(c.label) + ".dbf");
        writeAll(p, c.bytes);
        DbfTable t;
        EXPECT_FALSE(t.open(p)) << c.label;
        EXPECT_FALSE(t.isOpen()) << c.label;
        EXPECT_EQ(t.errorString(), QString::fromUtf8(c.error)) << c.label;
        // After a refusal nothing of the file may linger in the table, and commit must fail
        // without touching the disk.
        EXPECT_EQ(t.recCount(), 0) << c.label;
        EXPECT_FALSE(t.commit()) << c.label;
        EXPECT_EQ(readAll(p), c.bytes) << c.label;
    }
}

TEST_F(DbfTableTest, CommitKeepsTheFilesPermissions) {
    const QString p = path("perm.dbf");
    ASSERT_TRUE(DbfTable::create(p, {{"A", 'C', 1, 0}}));
    // Commit puts a new file in place, so the old rights have to be carried over. On Unix Qt
    // reports the owner's rights again as the user's when the owner runs the program, so both sets
    // are listed to make the comparison exact.
    const auto perms =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(p, perms));
    DbfTable t;
    ASSERT_TRUE(t.open(p));
    ASSERT_TRUE(t.append());
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(QFile::permissions(p), perms);
}

// Leaves one changed field and one appended record pending; close must write neither.
TEST_F(DbfTableTest, CloseDropsChangesNotCommitted) {
    const QString p = path("drop.dbf");
    writeAll(p, handWritten(true));
    DbfTable t;
    ASSERT_TRUE(t.open(p));
    ASSERT_TRUE(t.fieldPut(1, "DEGISTI"));
    ASSERT_TRUE(t.append());
    t.close();
    EXPECT_FALSE(t.isOpen());
    EXPECT_EQ(readAll(p), handWritten(true));
}

TEST_F(DbfTableTest, MissingFileIsRefused) {
    DbfTable t;
    EXPECT_FALSE(t.open(path("none.dbf")));
    EXPECT_EQ(t.errorString(), "dosya bulunamadı");
    // A failed open must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(path("none.dbf")));
}

// Random and mutated files must never crash the reader, and a refused file is
// never written.
TEST_F(DbfTableTest, FuzzedFilesNeverCrash) {
    // The fixed seed gives the same files on every run, so a failing round can be repeated.
    QRandomGenerator rng(20261217);
    const QByteArray good = handWritten(true);
    const QString p = path("fuzz.dbf");
    int opened = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray bytes;
        // Four kinds take turns, 375 rounds each: random bytes, the good image with one to five
        // bytes overwritten, a cut image, and one changed byte among the counts and lengths.
        const int kind = round % 4;
        if (kind == 0) {
            bytes.resize(rng.bounded(0, 400));
            for (auto& b : bytes)
                b = char(rng.bounded(256));
            // About half of the random files get the right version byte, so they pass that check
            // and reach the later ones.
            if (!bytes.isEmpty() && rng.bounded(2)) bytes[0] = 0x03;
        } else if (kind == 1) {
            bytes = good;
            const int flips = rng.bounded(1, 6);
            for (int i = 0; i < flips; ++i)
                bytes[rng.bounded(int(bytes.size()))] = char(rng.bounded(256));
        } else if (kind == 2) {
            // The length runs from 0 to the full 134 bytes, so an untouched image can come up too.
            bytes = good.left(rng.bounded(int(good.size()) + 1));
        } else {
            bytes = good;
            // Header fields a mutator likes best: counts and lengths.
            const int at = 4 + rng.bounded(8);
            bytes[at] = char(rng.bounded(256));
        }
        writeAll(p, bytes);
        DbfTable t;
        if (t.open(p)) {
            ++opened;
            // A file may open and still hold nonsense in its fields, so every visible field is
            // read both as text and as a value.
            for (t.goTop(); !t.eof(); t.skip())
                for (int f = 1; f <= t.fieldCount(); ++f) {
                    (void)t.fieldGet(f);
                    (void)t.value(f);
                }
            t.close();
        } else {
            EXPECT_FALSE(t.errorString().isEmpty());
            EXPECT_EQ(readAll(p), bytes);
        }
    }
    // The read loop runs only for files that open; if none did, the test would pass without having
    // read a single field.
    EXPECT_GT(opened, 0);
}

// The record bytes handed out share the table's buffer: moving and reading
// copy nothing, and each kind of change gives the table a copy of its own,
// so bytes handed out earlier keep what they held.
TEST_F(DbfTableTest, StoredBytesGoIntoAFieldAsTheyAre) {
    writeAll(path("T.DBF"), handWritten(true));
    DbfTable t;
    ASSERT_TRUE(t.open(path("T.DBF")));
    const QByteArray loaded = t.recordBytes();
    // Record 3 starts at byte 24 of the buffer, so its name is at 25, the address passed below.
    t.goTo(3);
    // The bytes a field already holds change nothing and copy nothing.
    ASSERT_TRUE(t.fieldPutBytes(1, loaded.constData() + 2 * 12 + 1, 6));
    ASSERT_TRUE(t.fieldPutBytes(1, "\xDE\x45KER", 5)); // shorter: padded with spaces
    EXPECT_FALSE(t.isModified());
    // The same address shows that the table still uses the shared buffer; equal contents alone
    // would not prove it.
    EXPECT_EQ(t.recordBytes().constData(), loaded.constData());
    // Any byte goes in unchanged, cut at the width.
    ASSERT_TRUE(t.fieldPutBytes(1, "\x81\x8D\x8E\x8F\x90\x9D\x9E", 7));
    EXPECT_TRUE(t.isModified());
    // A number field takes the text of the bytes, by its own rules.
    ASSERT_TRUE(t.fieldPutBytes(2, " 7.5", 4));
    EXPECT_FALSE(t.fieldPutBytes(2, "123456", 6));
    EXPECT_EQ(t.errorString(), QString::fromUtf8("sayı alanın genişliğine sığmıyor (QTY: 123456)"));
    EXPECT_FALSE(t.fieldPutBytes(3, "x", 1));
    // The six bytes now in the name have no character in code page 1254, so a way through text
    // would lose them. The refused number and the put to a third field, which does not exist, left
    // no trace.
    EXPECT_EQ(t.recordBytes(), QByteArray(" ELMA   12.5*ARMUT   3.0 \x81\x8D\x8E\x8F\x90\x9D  7.5"));
    EXPECT_EQ(loaded, QByteArray(" ELMA   12.5*ARMUT   3.0 \xDE\x45KER   0.5"));
    // Record 3 is the last, so this moves to end of file, where writes are refused.
    t.skip();
    EXPECT_FALSE(t.fieldPutBytes(1, "x", 1));
    EXPECT_EQ(t.errorString(), QString::fromUtf8("geçerli kayıt yok (dosya sonu)"));
}

// Some dBASE programs pad character fields with NUL bytes: such a field
// reads as blanks, writing the text it reads (or the blanks of a blank
// field) leaves its bytes as they are, and a field written anew gets
// blanks.
TEST_F(DbfTableTest, NulsPaddingACharacterFieldReadAsBlanks) {
    QByteArray bytes = handWritten(true);
    const int records = 32 + 2 * 32 + 1;
    // The length is given because the text holds NULs and would otherwise end at the first one. It
    // replaces exactly the three records, 3 * 12 bytes.
    bytes.replace(records, 36, QByteArray(" EL\0\0\0\0 12.5*\0\0\0\0\0\0  3.0 \xDE\x45KER\0  0.5", 36));
    writeAll(path("nul.dbf"), bytes);
    DbfTable t;
    ASSERT_TRUE(t.open(path("nul.dbf"))) << t.errorString().toStdString();
    QStringList read;
    for (int r = 1; r <= 3; ++r) {
        t.goTo(r);
        read << t.fieldGet(1) << t.value(1).toString();
    }
    EXPECT_EQ(read, (QStringList{"EL    ", "EL    ", "      ", "      ", QString::fromUtf8("ŞEKER "),
                                 QString::fromUtf8("ŞEKER ")}));
    // What the fields read, put back by text or as bytes, changes nothing.
    const std::pair<int, QByteArray> asBytes[] = {{1, "EL"}, {2, ""}, {2, "      "}, {3, "\xDE\x45KER"}};
    // Each pair puts a field's own contents back, first as trimmed text and then as bytes. Both
    // compare as if padding NULs were blanks, so "EL" matches a stored EL followed by four NULs.
    for (const auto& [r, field] : asBytes) {
        t.goTo(r);
        ASSERT_TRUE(t.fieldPut(1, t.fieldGet(1).trimmed()));
        ASSERT_TRUE(t.fieldPutBytes(1, field.constData(), field.size()));
    }
    EXPECT_FALSE(t.isModified());
    EXPECT_TRUE(t.commit());
    // Had either way of writing turned NULs into blanks, the file would differ here.
    EXPECT_EQ(readAll(path("nul.dbf")), bytes);
    // A change is written with blanks; the other records keep their NULs.
    t.goTo(1);
    ASSERT_TRUE(t.fieldPut(1, "ELMA"));
    t.goTo(3);
    ASSERT_TRUE(t.fieldPutBytes(1, "A\0B\0", 4));
    // NULs inside the given bytes become blanks as well, not only those at the end.
    EXPECT_EQ(t.fieldGet(1), "A B   ");
    ASSERT_TRUE(t.commit());
    t.close();
    QByteArray expected = bytes;
    savedToday(expected);
    // Only the names of records 1 and 3 change; record 2 is not written and keeps its six NULs.
    expected.replace(records + 1, 6, "ELMA  ");
    expected.replace(records + 2 * 12 + 1, 6, "A B   ");
    EXPECT_EQ(readAll(path("nul.dbf")).toHex(), expected.toHex());
}

// Bytes taken from the records as they were loaded go back unchanged where
// the field still holds them, and are written where the field changed since.
TEST_F(DbfTableTest, LoadedBytesPutBackAfterAChangeRestoreTheField) {
    writeAll(path("T.DBF"), handWritten(true));
    DbfTable t;
    ASSERT_TRUE(t.open(path("T.DBF")));
    const QByteArray loaded = t.recordBytes();
    // Gives an address inside the loaded buffer, not a copy. For record 3, field 1 that is 2 * 12
    // + 1 = 25. The addresses hold only while loaded is alive and unchanged.
    const auto loadedField = [&](int record, int pos) {
        return loaded.constData() + (record - 1) * t.recordLength() + t.fieldOffset(pos);
    };
    t.goTo(1);
    EXPECT_FALSE(t.holdsAsCopied(1, loadedField(1, 1), 6)); // nothing copied yet
    ASSERT_TRUE(t.fieldPut("NAME", "KIRAZ"));
    EXPECT_FALSE(t.holdsAsCopied(1, loadedField(1, 1), 6)); // written since
    EXPECT_FALSE(t.holdsAsCopied(2, loadedField(1, 2), 5)); // not a character field
    ASSERT_TRUE(t.fieldPutBytes(2, loadedField(1, 2), 5));  // untouched: stays
    // These bytes come from the loaded buffer, but the field has held KIRAZ since, so taking them
    // as already present would lose the restore.
    ASSERT_TRUE(t.fieldPutBytes(1, loadedField(1, 1), 6));  // changed since: written back
    t.goTo(3);
    // The field's own bytes as copied: left alone, and only those.
    EXPECT_TRUE(t.holdsAsCopied(1, loadedField(3, 1), 6));
    // The length must cover the whole field, and the address must be that of the same record.
    EXPECT_FALSE(t.holdsAsCopied(1, loadedField(3, 1), 5));
    EXPECT_FALSE(t.holdsAsCopied(1, loadedField(1, 1), 6));
    // The table's own buffer holds equal bytes at another address. The address decides, not the
    // contents.
    EXPECT_FALSE(t.holdsAsCopied(1, t.fieldData(1), 6));
    ASSERT_TRUE(t.fieldPutBytes(1, loadedField(3, 1), 6));
    ASSERT_TRUE(t.fieldPutBytes(1, loadedField(1, 1), 6)); // another record's bytes
    EXPECT_FALSE(t.holdsAsCopied(1, loadedField(3, 1), 6));
    EXPECT_EQ(t.recordBytes(), QByteArray(" ELMA   12.5*ARMUT   3.0 ELMA    0.5"));
    t.goTo(1);
    ASSERT_TRUE(t.fieldPut("NAME", "KIRAZ"));
    ASSERT_TRUE(t.commit());
    // After the save the table starts from its own records again.
    EXPECT_FALSE(t.holdsAsCopied(1, loadedField(1, 1), 6));
    // loaded is still the buffer from before the save, while the saved records hold KIRAZ and, in
    // record 3, ELMA. Both puts must really write, or the old names would not come back.
    ASSERT_TRUE(t.fieldPutBytes(1, loadedField(1, 1), 6));
    t.goTo(3);
    ASSERT_TRUE(t.fieldPutBytes(1, loadedField(3, 1), 6));
    EXPECT_EQ(t.recordBytes(), QByteArray(" ELMA   12.5*ARMUT   3.0 \xDE\x45KER   0.5"));
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(readAll(path("T.DBF")).mid(32 + 2 * 32 + 1), t.recordBytes() + QByteArray("\x1A"));
}

// Records changed where they are stay shared: every share sees the change,
// the table counts as changed only when told, and what it knew of fields left
// as copied no longer holds.
TEST_F(DbfTableTest, RecordsChangedInPlaceStaySharedAndAreSaved) {
    writeAll(path("T.DBF"), handWritten(true));
    DbfTable t;
    ASSERT_TRUE(t.open(path("T.DBF")));
    const QByteArray loaded = t.recordBytes();
    // loaded is the other holder of the buffer.
    EXPECT_TRUE(t.recordsShared());
    t.goTo(1);
    ASSERT_TRUE(t.fieldPut("NAME", "KIRAZ")); // the table copies the records
    EXPECT_FALSE(t.recordsShared());
    t.goTo(3);
    const char* copied = loaded.constData() + 2 * t.recordLength() + t.fieldOffset(1);
    // Only record 1 was written, so record 3 still counts as left as copied.
    ASSERT_TRUE(t.holdsAsCopied(1, copied, 6));
    const QByteArray shared = t.recordBytes();
    char* records = t.recordsInPlace();
    // Handing out the writable address must not give the table a copy of its own, or the caller's
    // change would miss the other shares.
    ASSERT_EQ(records, shared.constData());
    // Writes the name of record 3, at byte 25, behind the table's back.
    std::memcpy(records + 2 * t.recordLength() + t.fieldOffset(1), "ERIK  ", 6);
    EXPECT_EQ(shared, QByteArray(" KIRAZ  12.5*ARMUT   3.0 ERIK    0.5"));
    EXPECT_EQ(t.fieldGet(1), "ERIK  ");
    EXPECT_TRUE(t.recordsShared());
    EXPECT_FALSE(t.holdsAsCopied(1, copied, 6));
    ASSERT_TRUE(t.fieldPutBytes(1, copied, 6)); // written back: no longer taken as unchanged
    EXPECT_EQ(t.fieldGet(1), QString::fromUtf8("ŞEKER "));
    ASSERT_TRUE(t.commit());
    // The address is fetched again because the put above gave the table a new buffer; the earlier
    // one belongs to shared.
    records = t.recordsInPlace();
    std::memcpy(records + t.fieldOffset(1), "ELMA  ", 6);
    ASSERT_TRUE(t.commit()); // not told of the change: nothing to write
    EXPECT_EQ(readAll(path("T.DBF")).mid(32 + 2 * 32 + 1),
              QByteArray(" KIRAZ  12.5*ARMUT   3.0 \xDE\x45KER   0.5\x1A"));
    // Marks the table as changed, so the next commit writes what was put into the buffer directly.
    t.changedInPlace();
    ASSERT_TRUE(t.commit());
    EXPECT_EQ(readAll(path("T.DBF")).mid(32 + 2 * 32 + 1),
              QByteArray(" ELMA   12.5*ARMUT   3.0 \xDE\x45KER   0.5\x1A"));
    DbfTable readOnly;
    ASSERT_TRUE(readOnly.open(path("T.DBF"), DbfTable::OpenMode::ReadOnly));
    // A table opened for reading only hands out no writable address, so callers must check for
    // null.
    EXPECT_EQ(readOnly.recordsInPlace(), nullptr);
}

TEST_F(DbfTableTest, RecordBytesAreSharedUntilTheTableChanges) {
    writeAll(path("T.DBF"), handWritten(true));
    DbfTable t;
    ASSERT_TRUE(t.open(path("T.DBF")));
    const QByteArray loaded = t.recordBytes();
    ASSERT_EQ(loaded.size(), 3 * t.recordLength());
    // The offset counts from the start of the record: one flag byte and six of NAME. Positions
    // start at 1, and 0 gives -1.
    EXPECT_EQ(t.fieldOffset(t.fieldPos("QTY")), 7);
    EXPECT_EQ(t.fieldOffset(0), -1);
    // Moving and reading in every way the table offers here must leave the buffer shared, as the
    // address check below shows.
    for (t.goTop(); !t.eof(); t.skip())
        (void)t.fieldGet("NAME"), (void)t.isDeleted(), (void)t.value(2);
    EXPECT_EQ(t.recordBytes().constData(), loaded.constData());

    t.goTo(2);
    // Clears the '*' of record 2. One flag byte is enough to part the table from loaded.
    ASSERT_TRUE(t.recall()); // the deletion mark alone
    const QByteArray recalled = t.recordBytes();
    t.goTo(1);
    ASSERT_TRUE(t.fieldPut("NAME", "KIRAZ"));
    // Three states side by side: loaded still has the '*', recalled has it cleared, and only the
    // table has KIRAZ.
    EXPECT_EQ(loaded, QByteArray(" ELMA   12.5*ARMUT   3.0 \xDE\x45KER   0.5"));
    EXPECT_EQ(recalled, QByteArray(" ELMA   12.5 ARMUT   3.0 \xDE\x45KER   0.5"));
    EXPECT_EQ(t.recordBytes(), QByteArray(" KIRAZ  12.5 ARMUT   3.0 \xDE\x45KER   0.5"));
}

// The header is checked before the rest of the file is read, and only what it
// declares is read: files of many gigabytes (sparse, so they take no room)
// are refused at once within a small address space, and records that do not
// fit into it give an error, not an abort.
TEST_F(DbfTableTest, HugeFilesAreRefusedWithoutBeingRead) {
    constexpr qint64 k8Gb = qint64(8) << 30;
    // NAME C 6, QTY N 5.1: 97 bytes of header and 12 per record.
    QByteArray many = handWritten(false).left(97);
    // 170 million records of 12 bytes are 2,040,000,000 bytes, just under the limit of a signed
    // 32-bit size. The file is given the matching length below, so the sizes agree and it is the
    // memory that runs out.
    const quint32 count = 170'000'000;
    many.replace(4, 4, le32(count));
    struct Case {
        const char* label;
        QByteArray head;
        qint64 size;
        const char* error;
    };
    // The first file fails on its header. The second has a good header that declares 133 bytes and
    // an end mark, so its real length gives it away.
    QList<Case> cases = {
        {"8 GB of nothing", QByteArray(), k8Gb, "dosya bir dBASE III tablosu değil"},
        {"a table and 8 GB after it", handWritten(true), k8Gb, "dosya boyu başlıkla uyuşmuyor"},
    };
    // Without a limit on the address space these records would be read.
    if (dbfbytes::kAddressSpaceLimit)
        cases.append({"2 GB of records", many, 97 + qint64(count) * 12 + 1, "dosya belleğe sığmıyor"});
    for (const Case& c : cases) {
        const QString p = path("huge.dbf");
        ASSERT_TRUE(dbfbytes::sparseFile(p, c.head, c.size)) << c.label;
        // Runs in a child process, so that an abort or a crash ends the child and is reported as a
        // failure without taking the test program down.
        const dbfbytes::ChildResult r = dbfbytes::inChild([&] {
            DbfTable t;
            return t.open(p) ? QStringLiteral("opened") : t.errorString();
        });
        EXPECT_TRUE(r.finished) << c.label << ": ended by signal " << r.signal << ", exit code "
                                << r.exitCode;
        EXPECT_EQ(r.text, QString::fromUtf8(c.error)) << c.label;
        EXPECT_EQ(QFileInfo(p).size(), c.size) << c.label;
    }
}
