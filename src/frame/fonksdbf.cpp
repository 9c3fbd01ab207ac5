#include "fonksdbf.h"

#include "frame/fonksgenel.h"
#include "frame/fonksmesaj.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "platform/core/codepage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace talvor {

namespace {

FieldGroup group(std::initializer_list<std::pair<const char*, int>> fields) {
    FieldGroup g;
    for (const auto& [name, width] : fields) {
        g.names.append(QString::fromLatin1(name));
        g.widths.append(width);
    }
    return g;
}

// Reads one group into its item table: a row per record where any field of
// the group is not blank (a row whose year was left blank, as a year total's,
// or cleared, keeps its other fields), each field as stored (spaces of its
// width where the file lacks it). The records after a group's last row are
// blank in all its fields and give no row; a NUL byte, which some dBASE
// programs pad fields with, is a blank. The rows decode their fields from
// the table's records when asked.
void loadGroup(DbfTable& table, const FieldGroup& g, ItemTable& rows) {
    QExplicitlySharedDataPointer<ItemRecords> records(new ItemRecords);
    records->bytes = table.recordBytes();
    // The fields the file has, the key first: most records are told by it.
    QVarLengthArray<ItemRecords::Field, 8> stored;
    for (qsizetype i = 0; i < g.names.size(); ++i) {
        const int pos = table.fieldPos(g.names[i]);
        records->fields.append({table.fieldOffset(pos), table.fieldLength(pos), g.widths[i]});
        if (records->fields.last().offset >= 0) stored.append(records->fields.last());
    }
    const qsizetype recordLength = table.recordLength();
    const QExplicitlySharedDataPointer<const ItemRecords> shared(records.data());
    const char* bytes = records->bytes.constData();
    const auto blank = [](const char* at, int length) {
        // A blank (0x20) or a NUL: the byte less the blank's bit is zero.
        return std::all_of(at, at + length, [](char c) { return (c & ~0x20) == 0; });
    };
    rows.reserve(rows.size() + table.recCount());
    for (table.goTop(); !table.eof(); table.skip()) {
        const char* record = bytes + qsizetype(table.recNo() - 1) * recordLength;
        if (std::all_of(stored.begin(), stored.end(),
                        [&](const ItemRecords::Field& f) { return blank(record + f.offset, f.length); }))
            continue;
        rows.emplaceBack(shared, record - bytes);
    }
    rows.squeeze();
}

// The series is numbered 1, 2, 3, ... by its window; a row the file holds
// without a number (other software left it to the program) gets the number
// of its place, as the window would give it. A number has two places: the
// rows after the 99th keep what they have.
void numberSeriesRows(ItemTable& rows) {
    for (qsizetype i = 0; i < std::min<qsizetype>(rows.size(), 99); ++i)
        if (rows[i].at(0).trimmed().isEmpty()) rows[i].set(0, QStringLiteral("%1").arg(i + 1, 2));
}

// The item tables in the order of their bits in ItemReader::tables.
std::array<const ItemTable*, 4> itemTables() {
    auto& s = state();
    return {&s.aYatMas, &s.aIsMas, &s.aIsGel, &s.aSeri};
}

// A set of records that rows of the item tables read from the open table's
// records: how many rows read it, and which tables hold those rows (a bit per
// table, in the order of itemTables()).
struct ItemReader {
    const ItemRecords* records = nullptr;
    qsizetype rows = 0;
    unsigned tables = 0;
};
using ItemReaders = QVarLengthArray<ItemReader, 8>;

// Whether the rows of the four item tables are all that reads the open
// table's records besides the table itself: no copy of those rows is kept
// elsewhere and nothing else shares the records. Only then may a save change
// the records where they are (see planInPlace). `readers` gets the record
// sets the rows read.
bool rowsAloneShareTheRecords(DbfTable& table, ItemReaders* readers) {
    const char* base = table.recordBytes().constData();
    const auto tables = itemTables();
    for (size_t t = 0; t < tables.size(); ++t) {
        for (const ItemRow& row : *tables[t]) {
            const ItemRecords* records = row.records();
            if (!records || records->bytes.constData() != base) continue;
            if (readers->isEmpty() || readers->last().records != records) {
                auto it = std::find_if(readers->begin(), readers->end(),
                                       [records](const ItemReader& r) { return r.records == records; });
                if (it == readers->end())
                    readers->append({records, 0, 0});
                else
                    std::swap(*it, readers->last()); // the next row looks there first
            }
            ++readers->last().rows;
            readers->last().tables |= 1u << t;
        }
    }
    // A row held anywhere else counts among the references to its records.
    for (const ItemReader& r : *readers)
        if (r.records->ref.loadRelaxed() != r.rows) return false;
    // With the rows' shares let go for a moment, the records are the table's
    // own unless something else shares them. The shares come back as they
    // were: the records stay where they are meanwhile.
    for (const ItemReader& r : *readers)
        const_cast<ItemRecords*>(r.records)->bytes = QByteArray();
    const bool alone = !table.recordsShared();
    for (const ItemReader& r : *readers)
        const_cast<ItemRecords*>(r.records)->bytes = table.recordBytes();
    return alone;
}

// The records not marked deleted, in order: the records the rows of every
// group go into.
std::vector<int> liveRecords(const DbfTable& table) {
    std::vector<int> live;
    const qsizetype length = table.recordLength();
    const char* base = table.recordBytes().constData();
    live.reserve(size_t(table.recCount()));
    for (int record = 0; record < table.recCount(); ++record)
        if (base[record * length] != '*') live.push_back(record);
    return live;
}

// An item table and its group of fields.
struct Group {
    const FieldGroup* fields = nullptr;
    const ItemTable* rows = nullptr;
};

// An item table to be written into its group of fields where the records
// are (see planInPlace and writeInPlace).
struct InPlaceGroup {
    struct Target {
        int offset = 0;
        int width = 0;
    };
    Group group;
    QVarLengthArray<Target, 8> fields;
    bool changed = false; // set by writeInPlace
};

// Whether an item table can go into its group as writeGroup() puts it, but
// into the records where they are, without first copying them away from the
// loaded rows that read them; `planned` then says where. That is sound when
// every field a row reads from the records is the very field it is written
// into: a row saved back where it was loaded. Not so when the rows need new
// records, or when a field of the group is not a character field. `live` is
// liveRecords() of the table.
bool planInPlace(const DbfTable& table, const Group& group, const std::vector<int>& live,
                 InPlaceGroup* planned) {
    const ItemTable& rows = *group.rows;
    planned->group = group;
    for (const QString& name : group.fields->names) {
        const int pos = table.fieldPos(name);
        if (pos == 0 || table.fields().at(pos - 1).type != 'C') return false;
        planned->fields.append({table.fieldOffset(pos), table.fieldLength(pos)});
    }
    // Every row goes into the next record not marked deleted; the first row
    // of a table without one takes a new record.
    if (live.empty() || size_t(rows.size()) > live.size()) return false;
    const qsizetype length = table.recordLength();
    const char* base = table.recordBytes().constData();
    const char* end = base + qsizetype(table.recCount()) * length;
    // A row that reads from these records must read from its own record, each
    // field from where it is written.
    const auto sameFields = [planned](const ItemRecords* records) {
        if (records->fields.size() != planned->fields.size()) return false;
        for (qsizetype f = 0; f < planned->fields.size(); ++f) {
            const ItemRecords::Field& read = records->fields[f];
            if (read.offset >= 0 &&
                (read.offset != planned->fields[f].offset || read.length != planned->fields[f].width))
                return false;
        }
        return true;
    };
    const ItemRecords* checked = nullptr;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const char* from = rows[i].recordData();
        if (!from || quintptr(from) < quintptr(base) || quintptr(from) >= quintptr(end)) continue;
        if (from != base + live[size_t(i)] * length) return false;
        if (rows[i].records() != checked) {
            if (!sameFields(rows[i].records())) return false;
            checked = rows[i].records();
        }
    }
    return true;
}

// Whether a row of another item table than the planned group's own reads a
// field of the group from the records (a row put into another table, say):
// writing the group where the records are would change that row's texts
// under it.
bool readByAnotherTable(const InPlaceGroup& planned, const ItemReaders& readers) {
    const auto tables = itemTables();
    const auto own = std::find(tables.begin(), tables.end(), planned.group.rows);
    const unsigned ownBit = own == tables.end() ? 0u : 1u << (own - tables.begin());
    for (const ItemReader& r : readers) {
        if (!(r.tables & ~ownBit)) continue;
        for (const ItemRecords::Field& read : r.records->fields) {
            if (read.offset < 0) continue;
            for (const InPlaceGroup::Target& written : planned.fields)
                if (read.offset < written.offset + written.width &&
                    written.offset < read.offset + read.length)
                    return true;
        }
    }
    return false;
}

// Writes a planned item table into `records` (as DbfTable::recordsInPlace()
// gives them, `length` bytes each; `live` as planned): rows into the records
// in order, the group blanked in the records after the last row. Sets
// `changed` when a byte changed. Touches nothing but the group's fields, so
// groups can be written side by side. `nuls`: the records may hold a NUL.
template <bool nuls>
void writeInPlace(char* records, qsizetype length, const std::vector<int>& live, InPlaceGroup& group) {
    const ItemTable& rows = *group.group.rows;
    bool changed = false;
    // A field takes `size` bytes padded with spaces to its width, cut at it.
    // Once one field changed the group counts as changed, and the others are
    // written without a look at what they held; but for a field holding a NUL
    // (another program's padding), which keeps its bytes while it reads as
    // what it is given. A NUL written elsewhere goes as the blank it reads as.
    const auto put = [&changed](char* target, const char* data, qsizetype size, int width) {
        if ((!changed || (nuls && std::memchr(target, '\0', size_t(width)))) &&
            DbfTable::readsAs(target, width, data, size))
            return;
        if constexpr (nuls) {
            DbfTable::putChars(target, width, data, size);
        } else {
            const size_t n = size_t(std::clamp<qsizetype>(size, 0, width));
            std::memcpy(target, data, n);
            std::memset(target + n, ' ', size_t(width) - n);
        }
        changed = true;
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ItemRow& row = rows[i];
        char* at = records + live[size_t(i)] * length;
        for (qsizetype f = 0; f < group.fields.size(); ++f) {
            char* target = at + group.fields[f].offset;
            const int width = group.fields[f].width;
            if (f >= row.size()) {
                put(target, "", 0, width);
                continue;
            }
            int stored = 0;
            if (const char* p = row.storedField(f, &stored)) {
                if (p != target) put(target, p, stored, width);
                continue;
            }
            char field[256];
            put(target, field, cp1254::encodeInto(row[f], field, width), width);
        }
    }
    for (size_t i = size_t(rows.size()); i < live.size(); ++i)
        for (const InPlaceGroup::Target& f : group.fields)
            put(records + live[i] * length + f.offset, "", 0, f.width);
    group.changed = changed;
}

// Writes one item table into its group: rows into the records in order,
// records appended as needed, the group blanked in the records after the last
// row. Records are never deleted, so the record count only grows.
bool writeGroup(DbfTable& table, const Group& group) {
    const FieldGroup& g = *group.fields;
    const ItemTable& rows = *group.rows;
    QList<int> pos;
    for (const QString& n : g.names)
        pos.append(table.fieldPos(n));
    table.goTop();
    // No record at all, or every record marked deleted by other software:
    // the first row goes into a new record, never into the end-of-file position.
    if (table.eof() && !table.append()) return false;
    // A field the row still reads from its record goes back as the bytes it
    // was read from, with no text made and encoded again on the way.
    auto put = [&table](int pos, const ItemRow& row, qsizetype f) {
        if (f >= row.size()) return table.fieldPut(pos, QString());
        int length = 0;
        if (const char* stored = row.storedField(f, &length))
            return table.holdsAsCopied(pos, stored, length) || table.fieldPutBytes(pos, stored, length);
        return table.fieldPut(pos, row[f]);
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ItemRow& row = rows[i];
        for (int f = 0; f < pos.size(); ++f)
            if (!put(pos[f], row, f)) return false;
        table.skip();
        if (table.eof() && i < rows.size() - 1 && !table.append()) return false;
    }
    static const QByteArray blank(256, ' ');
    for (; !table.eof(); table.skip())
        for (int f = 0; f < pos.size(); ++f)
            if (!table.fieldPutBytes(pos[f], blank.constData(), g.widths[f])) return false;
    return true;
}

// Writes item tables into their groups of the open table (in memory), as
// writeGroup() does. Those that can go into the records where they are (see
// planInPlace) go there first, side by side when they are large; the others
// are written one by one after them. The groups' fields are apart, so the
// order changes nothing in the records.
bool writeGroups(const QVarLengthArray<Group, 4>& groups) {
    auto& s = state();
    if (!s.oVeriDosyasi) return false;
    DbfTable& table = *s.oVeriDosyasi;
    QVarLengthArray<InPlaceGroup, 4> inPlace;
    QVarLengthArray<Group, 4> others;
    std::vector<int> live;
    ItemReaders readers;
    const bool alone = !groups.isEmpty() && rowsAloneShareTheRecords(table, &readers);
    if (alone) live = liveRecords(table);
    qsizetype rows = 0;
    for (const Group& group : groups) {
        InPlaceGroup planned;
        if (alone && planInPlace(table, group, live, &planned) && !readByAnotherTable(planned, readers)) {
            rows += group.rows->size();
            inPlace.append(std::move(planned));
        } else {
            others.append(group);
        }
    }
    char* records = inPlace.isEmpty() ? nullptr : table.recordsInPlace();
    if (records) {
        const qsizetype length = table.recordLength();
        // Whether any field may hold another program's NUL padding, looked
        // for once rather than field by field.
        const auto write = std::memchr(records, '\0', size_t(table.recCount() * length))
                               ? writeInPlace<true>
                               : writeInPlace<false>;
        // Tens of thousands of rows are written a group a thread: each waits
        // for memory of its own records, side by side. The groups after the
        // first go to threads as far as the system gives them.
        constexpr qsizetype kRowsForThreads = 20000;
        std::vector<std::thread> threads;
        threads.reserve(size_t(inPlace.size()));
        qsizetype onThreads = 0;
        for (qsizetype i = 1; i < inPlace.size() && rows >= kRowsForThreads; ++i) {
            try {
                threads.emplace_back([&, i] { write(records, length, live, inPlace[i]); });
            } catch (const std::system_error&) {
                break;
            }
            onThreads = i;
        }
        for (qsizetype i = 0; i < inPlace.size(); ++i)
            if (i == 0 || i > onThreads) write(records, length, live, inPlace[i]);
        for (std::thread& t : threads)
            t.join();
        if (std::any_of(inPlace.begin(), inPlace.end(), [](const InPlaceGroup& g) { return g.changed; }))
            table.changedInPlace();
    } else {
        for (const InPlaceGroup& planned : inPlace)
            others.append(planned.group);
    }
    bool ok = true;
    for (const Group& group : others)
        ok = writeGroup(table, group) && ok;
    return ok;
}

// Writes the tables whose changed flags are set into the open table (in memory).
bool writeChangedGroups() {
    auto& s = state();
    QVarLengthArray<Group, 4> groups;
    if (s.lYatMasDeg) groups.append({&yatMasFields(), &s.aYatMas});
    if (s.lIsMasDeg) groups.append({&isMasFields(), &s.aIsMas});
    if (s.lIsGelDeg) groups.append({&isGelFields(), &s.aIsGel});
    if (s.lSeriDeg) groups.append({&seriFields(), &s.aSeri});
    return writeGroups(groups);
}

} // namespace

const QList<DbfField>& dataFileStructure() {
    static const QList<DbfField> fields = [] {
        QList<DbfField> all;
        for (const FieldGroup* g : {&yatMasFields(), &isMasFields(), &isGelFields(), &seriFields()})
            for (int i = 0; i < g->names.size(); ++i)
                all.append({g->names[i], 'C', g->widths[i], 0});
        return all;
    }();
    return fields;
}

const FieldGroup& yatMasFields() {
    static const FieldGroup g =
        group({{"YIL1", 2}, {"ITEM1", 30}, {"ADET1", 11}, {"FIAT1", 18}, {"TUTAR1", 20}, {"AORAN", 5}});
    return g;
}

const FieldGroup& isMasFields() {
    static const FieldGroup g =
        group({{"YIL2", 2}, {"ITEM2", 30}, {"ADET2", 11}, {"FIAT2", 18}, {"TUTAR2", 20}});
    return g;
}

const FieldGroup& isGelFields() {
    static const FieldGroup g =
        group({{"YIL3", 2}, {"ITEM3", 30}, {"ADET3", 11}, {"FIAT3", 18}, {"TUTAR3", 20}});
    return g;
}

const FieldGroup& seriFields() {
    static const FieldGroup g = group({{"NO", 2}, {"UYIL", 8}, {"URETIM", 12}});
    return g;
}

QString dataFileStructureProblem(const DbfTable& table) {
    for (const DbfField& f : dataFileStructure()) {
        const int pos = table.fieldPos(f.name);
        if (pos == 0) return QStringLiteral("TALVOR veri dosyası alanı eksik: ") + f.name;
        const DbfField& have = table.fields().at(pos - 1);
        if (have.type != 'C' || have.length != f.length)
            return QStringLiteral("TALVOR veri dosyası alanı farklı: ") + f.name;
    }
    return {};
}

bool saveDataFileAs(const QString& path, QString* why) {
    auto& s = state();
    if (!s.oVeriDosyasi) return false;
    bool ok = writeChangedGroups();
    if (ok) ok = s.oVeriDosyasi->writeCopy(path);
    if (!ok) {
        if (why) *why = s.oVeriDosyasi->errorString();
        return false;
    }
    s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = false;
    return true;
}

QString dataFolder() {
    QString program = state().cProgKlasoru;
    if (program.isEmpty()) program = QCoreApplication::applicationDirPath();
    const QString beside = QDir(program).filePath(QStringLiteral("Data"));
    if (QDir().mkpath(beside) && QFileInfo(beside).isWritable()) return beside;
    const QString own = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                            .filePath(QStringLiteral("Data"));
    QDir().mkpath(own);
    return own;
}

bool createDataFile(const QString& path, QString* error) {
    return DbfTable::create(path, dataFileStructure(), error);
}

} // namespace talvor

using namespace talvor;

void DBFTOMATS() {
    auto& s = state();
    s.aYatMas.clear();
    s.aIsMas.clear();
    s.aIsGel.clear();
    s.aSeri.clear();
    if (!s.oVeriDosyasi) return;
    DbfTable& table = *s.oVeriDosyasi;
    loadGroup(table, yatMasFields(), s.aYatMas);
    loadGroup(table, isMasFields(), s.aIsMas);
    loadGroup(table, isGelFields(), s.aIsGel);
    loadGroup(table, seriFields(), s.aSeri);
    numberSeriesRows(s.aSeri);
}

bool KAYDIYAMAS() {
    return writeGroups({{&yatMasFields(), &state().aYatMas}});
}
bool KAYDIISMAS() {
    return writeGroups({{&isMasFields(), &state().aIsMas}});
}
bool KAYDIISGEL() {
    return writeGroups({{&isGelFields(), &state().aIsGel}});
}
bool KAYDISEGIR() {
    return writeGroups({{&seriFields(), &state().aSeri}});
}

bool MATSTODBF() {
    auto& s = state();
    if (!s.oVeriDosyasi) return !(s.lYatMasDeg || s.lIsMasDeg || s.lIsGelDeg || s.lSeriDeg);
    bool ok = writeChangedGroups();
    if (ok) ok = s.oVeriDosyasi->commit();
    if (!ok) {
        ERRMESS(shellWindow(), QString(),
                s.cVeriDosyasi + QStringLiteral(" veri dosyasına kaydetmede hata! : ") +
                    s.oVeriDosyasi->errorString());
        return false;
    }
    s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = false;
    return true;
}
