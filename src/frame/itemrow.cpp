/*
 * Implements rows that read their fields from shared record bytes until a field is changed. A row
 * is in one of four states: texts of its own, an unchanged record, a record with one changed field
 * (as bytes or as a text), or a record with several changed texts in a list. m_records, m_kept,
 * m_inRow and m_changed together tell which union member is alive, so texts must be destroyed
 * before those members change and built to match them afterwards. set() moves a row through these
 * states, at() reads from whichever holds, and ownTexts() cuts the row loose from its record.
 */
#include "itemrow.h"

#include "platform/core/codepage.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

// On a 64-bit build the 40 bytes are the records pointer (8), the bit fields of 46 + 1 + 1 + 16 =
// 64 bits (8) and the union (24, which ShortBytes fills as 22 + 1 + 1).
static_assert(sizeof(talvor::ItemRow) <= 40,
              "a loaded row stays as small as a pointer, an offset and a list");

namespace talvor {

namespace {
// Blocks of changes start small and double up to huge pages, which the
// system is asked to back as such (tens of megabytes of changes then cost a
// few page faults, not thousands).
constexpr qsizetype kFirstBlock = qsizetype(16) << 10;
// Seven doublings lead from the first block to this size; later blocks stay at it.
constexpr qsizetype kHugeBlock = qsizetype(2) << 20;
} // namespace

// Entries are plain bytes with nothing to destroy, and free() takes blocks from malloc and
// aligned_alloc alike.
ItemRecords::Changes::~Changes() {
    for (char* block : m_blocks)
        std::free(block);
}

// Reserves nothing by itself: until add() is called, the next call hands out the same place again.
// Throws bad_alloc when no block can be had.
char* ItemRecords::Changes::room(qsizetype size) {
    const qsizetype need = kLengthBytes + size;
    if (m_blocks.isEmpty() || m_room - m_used < need) {
        const qsizetype next = m_blocks.isEmpty() ? kFirstBlock : std::min(m_room * 2, kHugeBlock);
        // An entry may need up to 65537 bytes, more than an early block of doubled size offers.
        const qsizetype bytes = std::max(next, need);
        char* block = nullptr;
        if (bytes == kHugeBlock) {
            // The system can back a range with a huge page only where it is aligned to that size.
            block = static_cast<char*>(std::aligned_alloc(size_t(kHugeBlock), size_t(kHugeBlock)));
            if (block) ::madvise(block, size_t(kHugeBlock), MADV_HUGEPAGE);
        } else {
            block = static_cast<char*>(std::malloc(size_t(bytes)));
        }
        if (!block) throw std::bad_alloc();
        // A block fills up before the next is made: its pages are mapped in
        // one go rather than one fault at a time (a hint; an older system
        // maps them as they fill).
        const quintptr page = quintptr(::sysconf(_SC_PAGESIZE));
        // Only whole pages inside the block are asked for. With pages of 4096, a block of 16384
        // bytes at 0x1010 gives 0x2000 to 0x5000.
        const quintptr from = (quintptr(block) + page - 1) & ~(page - 1);
        const quintptr to = (quintptr(block) + quintptr(bytes)) & ~(page - 1);
        if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
        m_blocks.append(block);
        m_room = bytes;
        m_used = 0;
    }
    return m_blocks.last() + m_used + kLengthBytes;
}

// Must follow room() with the same size. The length is stored low byte first (300 as 2C 01), and
// the result holds the block's index in the upper 32 bits and the offset in the lower, as entry()
// takes it apart: offset 16 in the second block is 0x100000010.
quint64 ItemRecords::Changes::add(qsizetype size) {
    char* entry = m_blocks.last() + m_used;
    entry[0] = char(size & 0xFF);
    entry[1] = char((size >> 8) & 0xFF);
    const quint64 at = (quint64(m_blocks.size() - 1) << 32) | quint64(m_used);
    m_used += kLengthBytes + size;
    return at;
}

ItemRow::ItemRow(const ItemRow& other)
    : m_records(other.m_records), m_at(other.m_at), m_kept(other.m_kept), m_inRow(other.m_inRow),
      m_changed(other.m_changed) {
    copyTexts(other);
}

// The union is raw memory here, so a text is built in place, not assigned. A copy with bytes among
// the changes shares the entry, which is safe to share because entries are not rewritten.
void ItemRow::copyTexts(const ItemRow& other) {
    if (other.m_kept && other.m_inRow)
        new (&m_short) ShortBytes(other.m_short);
    else if (other.m_kept)
        m_keptAt = other.m_keptAt;
    else if (other.holdsOneText())
        new (&m_text) QString(other.m_text);
    else
        new (&m_fields) QStringList(other.m_fields);
}

ItemRow::ItemRow(ItemRow&& other) noexcept : m_at(other.m_at), m_changed(other.m_changed), m_fields() {
    takeTexts(other);
}

void ItemRow::takeTexts(ItemRow& other) {
    // This row's m_fields is alive and empty and it keeps no bytes. `other`
    // is left an empty row of its own, with an empty m_fields alive.
    if (other.m_kept) {
        m_fields.~QStringList();
        if (other.m_inRow)
            new (&m_short) ShortBytes(other.m_short);
        else
            m_keptAt = other.m_keptAt;
        m_kept = 1;
        m_inRow = other.m_inRow;
        other.m_kept = 0;
        other.m_inRow = 0;
        new (&other.m_fields) QStringList();
    } else if (other.holdsOneText()) {
        m_fields.~QStringList();
        new (&m_text) QString(std::move(other.m_text));
        other.m_text.~QString();
        new (&other.m_fields) QStringList();
    } else {
        m_fields = std::move(other.m_fields);
    }
    m_records.swap(other.m_records);
    other.m_records.reset();
    other.m_at = 0;
    other.m_changed = 0;
}

ItemRow& ItemRow::operator=(const ItemRow& other) {
    if (this == &other) return *this;
    destroyTexts();
    m_records = other.m_records;
    m_at = other.m_at;
    m_kept = other.m_kept;
    m_inRow = other.m_inRow;
    m_changed = other.m_changed;
    copyTexts(other);
    return *this;
}

ItemRow& ItemRow::operator=(ItemRow&& other) noexcept {
    if (this == &other) return *this;
    // Must come before m_records is reset: without the records, holdsOneText() would be false and
    // a live m_text would be destroyed as a list.
    destroyTexts();
    m_records.reset();
    new (&m_fields) QStringList();
    m_at = other.m_at;
    m_kept = 0;
    m_inRow = 0;
    m_changed = other.m_changed;
    takeTexts(other);
    return *this;
}

ItemRow::~ItemRow() {
    destroyTexts();
}

void ItemRow::destroyTexts() {
    // Kept bytes and their place need no destructor.
    if (m_kept) return;
    if (holdsOneText())
        m_text.~QString();
    else
        m_fields.~QStringList();
}

int ItemRow::changedCount() const {
    return std::popcount(quint64(m_changed));
}

// Counts the changed fields below `i`. With fields 0, 3 and 5 changed, field 5 is at index 2; for
// the unchanged field 4 the result 2 is where its text has to be inserted.
qsizetype ItemRow::changedIndex(qsizetype i) const {
    return std::popcount(quint64(m_changed) & ((quint64(1) << i) - 1));
}

// Bytes among the changes include the text's closing blanks, so only those in the row report a
// count of blanks.
const char* ItemRow::keptBytes(int* size, int* blanks) const {
    if (m_inRow) {
        *size = m_short.size;
        *blanks = m_short.blanks;
        return m_short.data;
    }
    *blanks = 0;
    return m_records->changes.entry(m_keptAt, size);
}

QString ItemRow::at(qsizetype i) const {
    if (!m_records) return m_fields.at(i);
    if (changed(i)) {
        if (m_kept) {
            int size = 0, blanks = 0;
            const char* bytes = keptBytes(&size, &blanks);
            return blanks ? cp1254::decode(bytes, size) + QString(blanks, QLatin1Char(' '))
                          : cp1254::decode(bytes, size);
        }
        return oneChanged() ? m_text : m_fields.at(changedIndex(i));
    }
    const ItemRecords::Field& f = m_records->fields.at(i);
    // A field the file lacks reads as blanks of its full width.
    if (f.offset < 0) return QString(f.width, QLatin1Char(' '));
    return cp1254::decodeField(m_records->bytes.constData() + m_at + f.offset, f.length);
}

void ItemRow::ownTexts() {
    if (!m_records) return;
    // The fields are decoded while the record is still attached; after that the row no longer
    // depends on it.
    QStringList texts = toStringList();
    destroyTexts();
    m_records.reset();
    m_at = 0;
    m_kept = 0;
    m_inRow = 0;
    m_changed = 0;
    new (&m_fields) QStringList(std::move(texts));
}

// Tries to store the text as bytes and leaves the row untouched when it returns false. "AB" with
// three blanks becomes two bytes and a blank count of 3 in the row; 300 blanks exceed the count's
// 255 and go among the changes in full.
bool ItemRow::keepBytes(const QString& text) {
    // An empty text stays a text (it may be a null one).
    if (text.isEmpty() || text.size() > 0xFFFF) return false;
    qsizetype size = text.size();
    while (size > 0 && text[size - 1] == QLatin1Char(' '))
        --size;
    const qsizetype blanks = text.size() - size;
    if (size <= ShortBytes::kRoom && blanks <= 0xFF) {
        // Encoded into a local first, since the union may still hold a live text that a failure
        // must leave alone.
        ShortBytes bytes;
        if (!cp1254::encodeExactly(QStringView(text).first(size), bytes.data)) return false;
        bytes.size = quint8(size);
        bytes.blanks = quint8(blanks);
        destroyTexts();
        new (&m_short) ShortBytes(bytes);
        m_kept = 1;
        m_inRow = 1;
        return true;
    }
    ItemRecords::Changes& changes = m_records->changes;
    // When encoding fails, add() is not reached and the room is used again.
    if (!cp1254::encodeExactly(text, changes.room(text.size()))) return false;
    const quint64 at = changes.add(text.size());
    destroyTexts();
    m_kept = 1;
    m_inRow = 0;
    m_keptAt = at;
    return true;
}

void ItemRow::takeKeptText() {
    // Read before the flags are cleared, as at() finds the bytes through them. The lowest set bit
    // is the field's number: 8 means field 3.
    QString text = at(std::countr_zero(quint64(m_changed)));
    m_kept = 0;
    m_inRow = 0;
    new (&m_text) QString(std::move(text));
}

// Changes one field in the cheapest form the row allows. Fields from kMarked on have no bit in
// m_changed, so changing one gives the row texts of its own.
void ItemRow::set(qsizetype i, const QString& text) {
    if (m_records && i < kMarked) {
        // Only this field leaves the record: as bytes where it is the one
        // changed field and the code page holds its text.
        if (m_changed == 0 || m_changed == quint64(1) << i) {
            if (keepBytes(text)) {
                // Set only after keepBytes(), which destroys the old text according to the old
                // mask.
                m_changed = quint64(1) << i;
                return;
            }
        }
        // From here on the changed field is handled as a text, either because a second field
        // changes or because the new text cannot be kept as bytes.
        if (m_kept) takeKeptText();
        const int count = changedCount();
        if (changed(i)) {
            if (count == 1)
                m_text = text;
            else
                m_fields[changedIndex(i)] = text;
            return;
        }
        if (count == 0) {
            m_fields.~QStringList();
            new (&m_text) QString(text);
        } else if (count == 1) {
            // The single text moves into a list as the second arrives, in field order: with field
            // 5 changed, field 2 goes in at index 0.
            QString one = std::move(m_text);
            m_text.~QString();
            new (&m_fields) QStringList{one};
            m_fields.insert(changedIndex(i), text);
        } else {
            m_fields.insert(changedIndex(i), text);
        }
        m_changed |= quint64(1) << i;
        return;
    }
    ownTexts();
    m_fields[i] = text;
}

void ItemRow::append(const QString& text) {
    // A record's field count is fixed by the shared field list, so a row must own its texts before
    // it can grow.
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

// Compares texts, not how they are held: a changed row equals an untouched one if every field
// reads the same.
bool operator==(const ItemRow& a, const ItemRow& b) {
    if (a.size() != b.size()) return false;
    if (!a.m_records && !b.m_records) return a.m_fields == b.m_fields;
    // Two rows on the same record, neither changed, are alike without decoding.
    if (a.m_records == b.m_records && a.m_at == b.m_at && !a.m_changed && !b.m_changed) return true;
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

// These rows own their texts and refer to no records.
ItemTable toItemTable(const QList<QStringList>& rows) {
    ItemTable table;
    table.reserve(rows.size());
    for (const QStringList& row : rows)
        table.append(ItemRow(row));
    return table;
}

} // namespace talvor
