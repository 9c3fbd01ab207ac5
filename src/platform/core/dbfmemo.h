#pragma once
#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

struct stat;

// The memo file of a dBASE III table: the texts of its memo (M) fields.
//
// The file is made of 512-byte blocks; the first block holds the number of
// the next free block, each text starts on a block of its own and ends with
// two 0x1A bytes, and a record holds the number of its text's first block
// right-aligned in 10 characters (blanks for an empty memo). Like dBASE III,
// a changed text goes to new blocks at the end and the old blocks stay, so
// that the table on disk, old or new, finds its texts in the memo file
// whichever of the two was written last.
//
// Only a regular file is a memo file, and only the texts the records name
// are read from it, in one pass in the order they lie. It stays open: a save
// copies it from the file read at open (never holding it whole) and puts the
// added blocks after it. A file changed in its place since then (by another
// program writing into it) is not copied: the save is refused, so that no
// table ever names texts that are no longer there. A file deleted or replaced
// under its name since is written again from the file read by every save of
// the table (see needsSave), so that the table on disk always has its texts.
class DbfMemo {
  public:
    // What an open found at a block a record names.
    enum class Text {
        Found,   // a text that ends before the end of the file
        NoEnd,   // none: the block lies past the end, or its text has no end
        TooLong, // a text that runs on past what an open reads
    };
    // The width of a memo field in a record.
    static constexpr int kWidth = 10;

    DbfMemo() = default;
    ~DbfMemo();
    DbfMemo(const DbfMemo&) = delete;
    DbfMemo& operator=(const DbfMemo&) = delete;

    // The name a new memo file of the table at `tablePath` gets: ".dbt" in the
    // letter case of the table's extension ("x.dbf" - "x.dbt", "X.DBF" - "X.DBT").
    static QString fileName(const QString& tablePath);
    // The memo file of that table: whatever stands under fileName(); else, for
    // a table alone with its stem, a memo file beside it whatever the case of
    // its extension. Beside a table whose extension differs only in case
    // ("x.dbf" and "x.DBF") the other memo files may be that table's, and
    // none is taken. Empty when there is none.
    static QString find(const QString& tablePath);
    // Whether `memoPath` is the table at `tablePath` itself: the same name, or
    // the same file under another (a link). The error to give then.
    static bool isTheTable(const QString& tablePath, const QString& memoPath);
    static QString isTheTableText(const QString& memoPath);
    // Whether two names are one file: the same name once links are followed
    // (even to where nothing is yet), or the same file under two names.
    static bool sameFile(const QString& a, const QString& b);
    // Another table whose memo file is at `memoPath`: a dBASE table with memo
    // fields beside it, other than the one at `tablePath`, that takes it as
    // its memo file. Empty when there is none. A table created or copied with
    // that memo file would write over the other's texts; the error to give.
    static QString otherTable(const QString& tablePath, const QString& memoPath);
    static QString otherTableText(const QString& memoPath, const QString& table);

    // The block number in a memo field's bytes: 0 for an empty memo (blanks,
    // or NULs some programs leave), -1 when the bytes are no number.
    static qint64 blockOf(const char* field);
    // Writes a block number into a memo field's bytes (blanks for 0).
    static void putBlock(char* field, qint64 block);
    // An empty memo file: the header block, whose next free block is 1.
    static QByteArray emptyFile();

    // Opens the memo file at `path` and reads the texts that start at
    // `blocks` (sorted, each once); `found` gets what was found at each. False
    // with the whole error text when the file is missing, unreadable or no
    // file, or its header is cut short.
    bool open(const QString& path, const std::vector<qint64>& blocks, std::vector<Text>* found,
              QString* error);
    // For a copy of a table: the memo file a table at `tablePath` has (whose
    // texts are kept, unread, ahead of those added), or a new empty one under
    // its name. False with the error text when that file cannot be read.
    bool openForCopy(const QString& tablePath, QString* error);
    void close();
    bool isOpen() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

    // The text that starts at a block, as stored (code page bytes): read at
    // open (a text starting inside another ends where that one ends) or
    // added since. Empty for 0 and for a block where none was found.
    QByteArray text(qint64 block) const;
    // Puts a text into new blocks after the file's end; the number of the
    // first, or 0 when the file would outgrow the block numbers.
    qint64 add(const QByteArray& text);
    bool hasAdded() const { return !m_added.isEmpty(); }
    // Whether `path` is this memo file: its name, or the file read.
    bool isThisFile(const QString& path) const;
    // Whether a save of the table must write the memo file: blocks were
    // added, or the name no longer refers to the file read (deleted, or
    // another file renamed into its place).
    bool needsSave() const;

    // Whether the file read is still as it was read (or last written by
    // save()): a table saved beside a file changed in its place would name
    // texts that are no longer there. False with the error text when it
    // changed.
    bool unchanged(QString* error) const;
    // Writes the memo file with the blocks added after it (through a
    // temporary file renamed over it); with none added, copies it as it is.
    // The file in place is then held as the one read. False with the whole
    // error text, and nothing changed on disk, when it cannot be written or
    // the file read at open was changed in its place since.
    bool save(QString* error);

  private:
    // The file's size and modification time as they were when it was read,
    // or last written by save().
    struct Stamp {
        qint64 size = 0;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const struct stat& st);
    // Whether `path` names the file read, still open.
    bool namesFileRead(const QString& path) const;
    bool readTexts(const std::vector<qint64>& blocks, std::vector<Text>* found, QString* error);
    // Whether the bytes of the file at `offset` hold the texts read there,
    // each with the byte that ends it.
    bool holdsTexts(qint64 offset, const char* data, qint64 size) const;
    QString name() const;
    QString changedText() const;

    QString m_path;
    int m_fd = -1;      // the file, open for reading
    bool m_new = false; // no file yet: the save writes an empty one
    qint64 m_size = 0;  // its size (that of an empty file for a new one)
    Stamp m_stamp;      // of the file read
    QByteArray m_added; // blocks to go after its m_size bytes at the next save
    // The texts by where they start in the file: read at open (ending where
    // they end, so that a text starting inside one is there too), or put into
    // added blocks.
    std::map<qint64, QByteArray> m_texts;
};
