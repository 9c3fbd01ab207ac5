#pragma once
#include <QByteArray>
#include <QExplicitlySharedDataPointer>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>
#include <initializer_list>

namespace talvor {

// The stored records the rows of a loaded table read their fields from: the
// data file's record bytes (shared with the open table, not copied, until
// either side changes them) and where each field of the group lies in a
// record.
struct ItemRecords : QSharedData {
    struct Field {
        int offset = -1; // inside a record; -1 when the file lacks the field
        int length = 0;  // bytes stored
        int width = 0;   // the field's width, for a field the file lacks
    };
    QByteArray bytes;
    QList<Field> fields;

    // The changed fields of the rows on these records that are kept as code
    // page bytes (see ItemRow::set), one after the other in blocks that
    // never move: a change of every row of a large table adds to a few
    // blocks and makes no text per row. Each entry is its length (two bytes)
    // and its bytes. Entries are only added, and live as long as the
    // records: a row and its copies refer to the same entry.
    class Changes {
      public:
        Changes() = default;
        Changes(const Changes&) = delete;
        Changes& operator=(const Changes&) = delete;
        ~Changes();
        // Room for the bytes of an entry of `size` bytes (at most 65535),
        // to be written there and then added with add(size).
        char* room(qsizetype size);
        // Adds the entry whose bytes were written into room(size); where it is.
        quint64 add(qsizetype size);
        // The bytes of the entry at `at`; `size` gets their count.
        const char* entry(quint64 at, int* size) const;

      private:
        static constexpr qsizetype kLengthBytes = 2; // before the bytes of an entry
        QList<char*> m_blocks;
        qsizetype m_used = 0; // bytes used in the last block
        qsizetype m_room = 0; // its size
    };
    // Changing a row on the records adds to them: rows on the same records
    // are changed from one thread at a time.
    mutable Changes changes;
};

// One row of an item table: the fixed-width text fields in the data file's
// field order; a blank field is spaces of its width (a NUL byte another
// program padded a field with reads as a blank).
//
// A row read from a data file keeps only where its record lies and decodes a
// field (code page 1254) when it is asked for, so that a large file loads
// without a text per field. A field changed with set() holds its new text
// and the others still read from the record: changing one field of every row
// of a large table makes one text per row and nothing more. Where a row's
// one changed field is a text the code page holds whole, the row keeps its
// bytes instead of the text: in the row itself when they fit there (less
// the blanks that end the text, as a fixed-width field is padded), else among
// the records' changes.
class ItemRow {
  public:
    ItemRow() : m_fields() {}
    ItemRow(std::initializer_list<QString> fields) : m_fields(fields) {}
    ItemRow(const QStringList& fields) : m_fields(fields) {}
    ItemRow(QStringList&& fields) : m_fields(std::move(fields)) {}
    // The row stored in `records` at byte `at` (the start of its record).
    ItemRow(QExplicitlySharedDataPointer<const ItemRecords> records, qsizetype at)
        : m_records(std::move(records)), m_at(quint64(at)), m_fields() {}
    ItemRow(const ItemRow& other);
    ItemRow(ItemRow&& other) noexcept;
    ItemRow& operator=(const ItemRow& other);
    ItemRow& operator=(ItemRow&& other) noexcept;
    ~ItemRow();

    qsizetype size() const { return m_records ? m_records->fields.size() : m_fields.size(); }
    bool isEmpty() const { return size() == 0; }

    // The field's text; `i` must be below size().
    QString at(qsizetype i) const;
    // Read only: a field is changed with set().
    const QString operator[](qsizetype i) const { return at(i); }

    void set(qsizetype i, const QString& text);
    void append(const QString& text);
    ItemRow& operator<<(const QString& text) {
        append(text);
        return *this;
    }

    // The code page bytes of field `i` when the row holds them: the
    // record's bytes of a field left alone, or those of a changed field kept
    // as bytes (they decode to its text, or to its text less the blanks that
    // end it, and may be shorter or longer than the field); else nullptr (a
    // field the file lacks, a text of its own). `length` gets their count. A
    // writer copies them as they are and pads them with blanks.
    const char* storedField(qsizetype i, int* length) const;
    // The records the row reads from and where its record starts in their
    // bytes; nullptr for a row of its own.
    const ItemRecords* records() const { return m_records.data(); }
    const char* recordData() const { return m_records ? m_records->bytes.constData() + m_at : nullptr; }

    QStringList toStringList() const;

    friend bool operator==(const ItemRow& a, const ItemRow& b);
    friend bool operator==(const ItemRow& a, const QStringList& b) { return a == ItemRow(b); }

  private:
    // Fields of a row on a record that can change alone; a change of a later
    // field gives the row texts of its own.
    static constexpr qsizetype kMarked = 16;

    void ownTexts();
    bool changed(qsizetype i) const { return i < kMarked && (m_changed >> i) & 1; }
    int changedCount() const;
    bool oneChanged() const { return m_changed && !(m_changed & (m_changed - 1)); }
    // Where the text of changed field `i` is in m_fields (two or more changed).
    qsizetype changedIndex(qsizetype i) const;
    // Which member of the union is alive: m_text for a row on a record with
    // exactly one changed field, m_fields otherwise.
    bool holdsOneText() const { return m_records && !m_kept && oneChanged(); }
    // The one changed field as bytes, in the row or among the records'
    // changes; false when the text has a character the code page lacks or is
    // too long.
    bool keepBytes(const QString& text);
    // The bytes of the changed field kept as bytes and the blanks after them.
    const char* keptBytes(int* size, int* blanks) const;
    // Turns the changed field kept as bytes into its text (m_text).
    void takeKeptText();
    void destroyTexts();
    // Copies the texts (or the kept bytes' place) of `other`, whose m_records,
    // m_kept and m_changed this row already holds; none of its own are alive.
    void copyTexts(const ItemRow& other);
    // Moves the texts and the record of `other` into this row.
    void takeTexts(ItemRow& other);

    // The bytes of the one changed field, less the blanks that end its text,
    // kept in the row itself.
    struct ShortBytes {
        static constexpr int kRoom = 22;
        char data[kRoom];
        quint8 size;   // bytes in `data`
        quint8 blanks; // blanks after them in the text
    };

    QExplicitlySharedDataPointer<const ItemRecords> m_records;
    quint64 m_at : 46 = 0;      // the record's first byte in m_records->bytes
    quint64 m_kept : 1 = 0;     // the one changed field is kept as bytes
    quint64 m_inRow : 1 = 0;    // ... in m_short, else at m_keptAt
    quint64 m_changed : 16 = 0; // fields of a row on a record that hold a text of their own
    union {
        // Where the bytes of the one changed field are in m_records->changes.
        quint64 m_keptAt;
        ShortBytes m_short;
        // All the texts of a row of its own; for a row on a record, the texts
        // of its changed fields in field order (when two or more changed).
        QStringList m_fields;
        // The text of the one changed field of a row on a record: a change
        // of one field costs no list.
        QString m_text;
    };
};

// A writer asks for every field of every row: these two stay inline.
inline const char* ItemRecords::Changes::entry(quint64 at, int* size) const {
    const auto* entry =
        reinterpret_cast<const unsigned char*>(m_blocks.at(qsizetype(at >> 32))) + (at & 0xFFFFFFFFu);
    *size = entry[0] | entry[1] << 8;
    return reinterpret_cast<const char*>(entry + kLengthBytes);
}

inline const char* ItemRow::storedField(qsizetype i, int* length) const {
    if (!m_records) return nullptr;
    if (changed(i)) {
        if (!m_kept) return nullptr;
        if (!m_inRow) return m_records->changes.entry(m_keptAt, length);
        *length = m_short.size;
        return m_short.data;
    }
    const ItemRecords::Field& f = m_records->fields.at(i);
    if (f.offset < 0) return nullptr;
    *length = f.length;
    return m_records->bytes.constData() + m_at + f.offset;
}

using ItemTable = QList<ItemRow>;

// The tables as lists of texts, as the entry windows' grids hold them, and back.
QList<QStringList> toStringLists(const ItemTable& table);
ItemTable toItemTable(const QList<QStringList>& rows);

} // namespace talvor

Q_DECLARE_TYPEINFO(talvor::ItemRow, Q_RELOCATABLE_TYPE);
