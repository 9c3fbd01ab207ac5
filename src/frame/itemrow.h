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
};

// One row of an item table: the fixed-width text fields in the data file's
// field order; a blank field is spaces of its width.
//
// A row read from a data file keeps only where its record lies and decodes a
// field (code page 1254) when it is asked for, so that a large file loads
// without a text per field. The first change gives the row texts of its own.
class ItemRow {
  public:
    ItemRow() = default;
    ItemRow(std::initializer_list<QString> fields) : m_fields(fields) {}
    ItemRow(const QStringList& fields) : m_fields(fields) {}
    ItemRow(QStringList&& fields) : m_fields(std::move(fields)) {}
    // The row stored in `records` at byte `at` (the start of its record).
    ItemRow(QExplicitlySharedDataPointer<const ItemRecords> records, qsizetype at)
        : m_records(std::move(records)), m_at(at) {}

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

    QStringList toStringList() const;

    friend bool operator==(const ItemRow& a, const ItemRow& b);
    friend bool operator==(const ItemRow& a, const QStringList& b) { return a == ItemRow(b); }

  private:
    void ownTexts();

    QStringList m_fields;
    QExplicitlySharedDataPointer<const ItemRecords> m_records;
    qsizetype m_at = 0;
};

using ItemTable = QList<ItemRow>;

// The tables as lists of texts, as the entry windows' grids hold them, and back.
QList<QStringList> toStringLists(const ItemTable& table);
ItemTable toItemTable(const QList<QStringList>& rows);

} // namespace talvor

Q_DECLARE_TYPEINFO(talvor::ItemRow, Q_RELOCATABLE_TYPE);
