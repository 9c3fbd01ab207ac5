#pragma once
#include "dbfmemo.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// One field of a dBASE III table: name (up to 10 characters), type (C, N, D,
// L or M), width in bytes (10 for M) and decimals (N fields only).
struct DbfField {
    QString name;
    char type = 'C';
    int length = 0;
    int decimals = 0;
    bool operator==(const DbfField&) const = default;
};

// Our own reader and writer of dBASE III tables (no index).
//
// The whole table is read into memory on open (its header first: nothing
// more is read unless the header holds, and then only what it declares).
// Reads and writes work on that copy; commit() writes the whole file to a
// temporary file in the same folder, flushes it to disk and renames it over
// the old one, so a failed save leaves the file on disk as it was. The header
// bytes of a file written by other software are kept as they were; only the
// date and the record count change.
//
// Memo (M) fields keep their texts in a memo file beside the table, the same
// name with the extension ".dbt" (see DbfMemo). A table with memo fields is
// written with the version byte 0x83. A changed memo is written to new
// blocks at the end of the memo file, and the memo file is written before the
// table: the table on disk, old or new, always finds its texts in it. A save
// is refused when the memo file was changed in its place since the table
// read it. writeCopy() writes the live texts only.
//
// Text goes through code page 1254. Some dBASE programs pad character fields
// with NUL bytes in place of blanks: in a character field a NUL reads as the
// blank it stands for, so a field of NULs is a blank one, and writing the text
// a field reads leaves its bytes as they are (a field written anew gets
// blanks). Records marked deleted are hidden from goTop() and skip();
// recCount() counts them.
class DbfTable {
  public:
    // ReadOnly: shared, the file opened for reading only; commit() refuses.
    enum class OpenMode { Shared, Exclusive, ReadOnly };

    DbfTable();
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Creates (or replaces) a table with no records, with an empty memo file
    // when it has memo fields. Returns false and sets `error` when the
    // structure is refused or a file cannot be written; an existing table
    // and its memo file are then left as they were.
    static bool create(const QString& path, const QList<DbfField>& fields, QString* error = nullptr);

    // Opens a table for reading and writing. Shared lets other programs open
    // it too; Exclusive refuses when another holder has it open, and keeps
    // others out. False with errorString() on a damaged, foreign, locked or
    // unreadable file, and for a missing or damaged memo file; the table is
    // then not open.
    bool open(const QString& path, OpenMode mode = OpenMode::Shared);
    bool isOpen() const { return m_open; }
    bool isReadOnly() const { return m_mode == OpenMode::ReadOnly; }
    // Releases the file. Changes not written by commit() are dropped: nothing
    // reaches the disk unless asked for.
    void close();
    // Writes the table to disk when anything changed since open or the last
    // commit. False with errorString() when it could not be written.
    bool commit();
    // Writes the table as it is in memory to another file (a temporary file
    // in that file's folder, renamed over it), with its memo file. The table's
    // own files are neither read nor written, and the table stays on them.
    // False with errorString() when the other file could not be written.
    bool writeCopy(const QString& path);
    bool isModified() const { return m_modified; }

    QString fileName() const { return m_path; }
    // The memo file in use; empty for a table without memo fields.
    QString memoFile() const { return m_memo.path(); }
    // The name a new memo file of the table at `tablePath` gets, and the memo
    // file that table has (DbfMemo::fileName, DbfMemo::find).
    static QString memoFileName(const QString& tablePath);
    static QString findMemoFile(const QString& tablePath);
    QString errorString() const { return m_error; }

    const QList<DbfField>& fields() const { return m_fields; }
    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    // 1-based position of a field (names compare without regard to case), 0 when absent.
    int fieldPos(const QString& name) const;

    // Number of records in the file, deleted ones included.
    int recCount() const { return m_count; }
    // 1-based number of the current record; recCount() + 1 at end of file.
    int recNo() const { return m_recno; }
    bool eof() const { return m_recno > m_count; }

    // First record not marked deleted (end of file when there is none).
    void goTop();
    // Next record not marked deleted, or end of file.
    void skip();
    // Moves to record n (deleted or not); out of range goes to end of file.
    bool goTo(int n);

    // The field's text of the current record as stored (width of the field;
    // in a character field a NUL reads as a blank), the whole text of a memo
    // field, or an empty text at end of file or for an unknown field.
    QString fieldGet(int pos) const;
    QString fieldGet(const QString& name) const;
    // The stored bytes of a field of the current record (fieldLength() of
    // them, not decoded; a memo field's block number as of the last commit),
    // or nullptr at end of file or for an unknown field.
    const char* fieldData(int pos) const;
    int fieldLength(int pos) const;
    // Where a field lies inside a record (byte 0 is the deletion mark), or
    // -1 for an unknown field.
    int fieldOffset(int pos) const;
    // The stored bytes of every record, deleted ones included, one after
    // another, recordLength() bytes each. Shared, not copied: the table makes
    // its own copy when it next changes a record.
    QByteArray recordBytes() const { return m_records; }
    int recordLength() const { return m_recordLength; }
    // Whether records handed out by recordBytes() still share the table's.
    bool recordsShared() const { return !m_records.isDetached(); }
    // The records, to be changed where they are (recCount() records of
    // recordLength() bytes): unlike the field writes, this makes no copy of
    // records shared through recordBytes(), so every share sees the changes.
    // For a writer that holds the shares itself and has made sure that no
    // reader of them reads a byte it changes. Character fields only, deletion
    // marks left alone; a writer that changed anything then calls
    // changedInPlace(). nullptr when the table is not open or is read only.
    char* recordsInPlace();
    // The table counts as changed after a write through recordsInPlace().
    void changedInPlace() { m_modified = true; }
    // The field as a value: C text, N double, D date (null when blank), L
    // bool, M text.
    QVariant value(int pos) const;
    // Writes a field of the current record: C text is padded with spaces on
    // the right and cut to the width (a field that already reads as that text
    // is left as it is); N is right-justified, and a number wider
    // than the field is refused (false, errorString() says so, nothing
    // written), as is infinity or not-a-number given to putValue(); D takes a
    // date or YYYYMMDD text; L takes T/F; M keeps the text whole (not one with
    // the byte 0x1A, which ends a memo). False at end of file or for an
    // unknown field.
    bool fieldPut(int pos, const QString& text);
    bool fieldPut(const QString& name, const QString& text);
    // Writes stored bytes (code page 1254, as fieldData() gives them) into a
    // character field as they are, padded with spaces or cut to the width
    // (NULs as blanks; a field that already reads as them is left as it is);
    // other fields take them as the text they decode to. Results as fieldPut().
    bool fieldPutBytes(int pos, const char* data, qsizetype size);
    bool putValue(int pos, const QVariant& value);
    // Whether `data` (`size` bytes) are the very bytes character field `pos`
    // of the current record had when the table last copied the records it shared,
    // and the field was not written since: putting them back would change
    // nothing, and a writer can leave the field alone without a call or a
    // comparison.
    bool holdsAsCopied(int pos, const char* data, qsizetype size) const {
        if (m_origin.isNull() || pos < 1 || pos > m_fields.size() || eof()) return false;
        const qsizetype i = pos - 1;
        if (m_fields.at(i).type != 'C' || size != m_fields.at(i).length) return false;
        const qsizetype at = qsizetype(m_recno - 1) * m_recordLength + m_offsets.at(i);
        if (at + size > m_origin.size() || data != m_origin.constData() + at) return false;
        const size_t bit = size_t(m_recno - 1) * size_t(m_fields.size()) + size_t(i);
        return bit / 64 < m_written.size() && !((m_written[bit / 64] >> (bit % 64)) & 1);
    }

    // Appends a blank record and makes it current.
    bool append();
    bool isDeleted() const;
    bool deleteRecord();
    bool recall();

    // Whether a character field of `width` bytes at `field` reads as `size`
    // bytes at `data` padded with blanks (cut to the width): the same bytes,
    // but that a NUL and a blank are alike (cp1254::decodeField).
    static bool readsAs(const char* field, qsizetype width, const char* data, qsizetype size) {
        const size_t n = size_t(std::clamp<qsizetype>(size, 0, width));
        // The same bytes, padded with blanks: most fields are told by that.
        if (std::memcmp(field, data, n) == 0 &&
            std::all_of(field + n, field + width, [](char c) { return c == ' '; }))
            return true;
        return readsAsBlanks(field, width, data, n);
    }
    // Puts `size` bytes at `data` (they may lie in the field) into a character
    // field of `width` bytes, padded with blanks and cut to the width; a NUL
    // among them is written as the blank it reads as.
    static void putChars(char* field, qsizetype width, const char* data, qsizetype size);

    // The date written into the header of a changed table; tests fix it.
    static void setClock(std::function<QDate()> clock);

  private:
    // readsAs() where the bytes differ: alike but for NULs and blanks.
    static bool readsAsBlanks(const char* field, qsizetype width, const char* data, size_t n);
    bool fail(const QString& message);
    bool readTable();
    bool loadMemo();
    void clearMemo();
    bool putMemo(int pos, const QString& text);
    // The memo text of a record's field, code page bytes; empty for an empty memo.
    QByteArray memoText(int recordNumber, int pos) const;
    // Gives the memos written since the last commit their blocks.
    bool placePendingMemos();
    bool lock(OpenMode mode);
    void unlock();
    // Writing detaches the records from anyone sharing them; reading must not.
    char* writableRecord(int n);
    const char* record(int n) const;
    bool writeFile(const QString& path, QString* why) const;

    QString m_path;
    QString m_error;
    bool m_open = false;
    bool m_modified = false;
    OpenMode m_mode = OpenMode::Shared;
    std::unique_ptr<QFile> m_lockFile;
    QByteArray m_header; // the raw header, terminator included
    QList<DbfField> m_fields;
    QList<int> m_offsets; // offset of each field inside a record
    int m_recordLength = 0;
    int m_count = 0;
    int m_recno = 1;
    QByteArray m_records;
    // The records as they were when the table last made its own copy of
    // records it shared, and which fields it has written since (a bit per
    // record and field): a field not written since still holds the bytes
    // it has there, so writing those very bytes back needs no comparison.
    QByteArray m_origin;
    std::vector<quint64> m_written;
    void markWritten(int pos);
    DbfMemo m_memo;
    // Memo texts written since the last commit, by (record - 1) * fields + (field - 1).
    QMap<qint64, QByteArray> m_pendingMemos;
};
