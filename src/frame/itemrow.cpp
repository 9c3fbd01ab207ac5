#include "itemrow.h"

#include "platform/core/codepage.h"

namespace talvor {

QString ItemRow::at(qsizetype i) const {
    if (!m_records) return m_fields.at(i);
    const ItemRecords::Field& f = m_records->fields.at(i);
    if (f.offset < 0) return QString(f.width, QLatin1Char(' '));
    return cp1254::decode(m_records->bytes.constData() + m_at + f.offset, f.length);
}

void ItemRow::ownTexts() {
    if (!m_records) return;
    m_fields = toStringList();
    m_records.reset();
}

void ItemRow::set(qsizetype i, const QString& text) {
    ownTexts();
    m_fields[i] = text;
}

void ItemRow::append(const QString& text) {
    ownTexts();
    m_fields.append(text);
}

QStringList ItemRow::toStringList() const {
    if (!m_records) return m_fields;
    QStringList texts;
    texts.reserve(size());
    for (qsizetype i = 0; i < size(); ++i)
        texts.append(at(i));
    return texts;
}

bool operator==(const ItemRow& a, const ItemRow& b) {
    if (a.size() != b.size()) return false;
    if (!a.m_records && !b.m_records) return a.m_fields == b.m_fields;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i)) return false;
    return true;
}

QList<QStringList> toStringLists(const ItemTable& table) {
    QList<QStringList> rows;
    rows.reserve(table.size());
    for (const ItemRow& row : table)
        rows.append(row.toStringList());
    return rows;
}

ItemTable toItemTable(const QList<QStringList>& rows) {
    ItemTable table;
    table.reserve(rows.size());
    for (const QStringList& row : rows)
        table.append(ItemRow(row));
    return table;
}

} // namespace talvor
