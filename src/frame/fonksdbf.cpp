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
#include <cstring>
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

// Reads one group into its item table: a row per record whose key is not
// blank, each field as stored (spaces of its width where the file lacks it).
// The rows decode their fields from the table's records when asked.
void loadGroup(DbfTable& table, const FieldGroup& g, ItemTable& rows) {
    QExplicitlySharedDataPointer<ItemRecords> records(new ItemRecords);
    records->bytes = table.recordBytes();
    for (qsizetype i = 0; i < g.names.size(); ++i) {
        const int pos = table.fieldPos(g.names[i]);
        records->fields.append({table.fieldOffset(pos), table.fieldLength(pos), g.widths[i]});
    }
    const ItemRecords::Field key = records->fields.first();
    const qsizetype recordLength = table.recordLength();
    const QExplicitlySharedDataPointer<const ItemRecords> shared(records.data());
    const char* bytes = records->bytes.constData();
    if (key.offset < 0) return; // no key field: no rows
    rows.reserve(rows.size() + table.recCount());
    for (table.goTop(); !table.eof(); table.skip()) {
        const qsizetype at = qsizetype(table.recNo() - 1) * recordLength;
        const char* k = bytes + at + key.offset;
        if (std::all_of(k, k + key.length, [](char c) { return c == ' '; })) continue;
        rows.emplaceBack(shared, at);
    }
    rows.squeeze();
}

// Whether the rows of the four item tables are all that reads the open
// table's records besides the table itself: no copy of those rows is kept
// elsewhere and nothing else shares the records. Only then may a save change
// the records where they are (see writeGroupInPlace).
bool rowsAloneShareTheRecords(DbfTable& table) {
    auto& s = state();
    const char* base = table.recordBytes().constData();
    // The record sets the rows read from, and how many of those rows there are.
    QVarLengthArray<std::pair<const ItemRecords*, qsizetype>, 8> readers;
    for (const ItemTable* t : {&s.aYatMas, &s.aIsMas, &s.aIsGel, &s.aSeri}) {
        for (const ItemRow& row : *t) {
            const ItemRecords* records = row.records();
            if (!records || records->bytes.constData() != base) continue;
            if (readers.isEmpty() || readers.last().first != records) {
                auto it = std::find_if(readers.begin(), readers.end(),
                                       [records](const auto& r) { return r.first == records; });
                if (it == readers.end())
                    readers.append({records, 0});
                else
                    std::swap(*it, readers.last()); // the next row looks there first
            }
            ++readers.last().second;
        }
    }
    // A row held anywhere else counts among the references to its records.
    for (const auto& [records, rows] : readers)
        if (records->ref.loadRelaxed() != rows) return false;
    // With the rows' shares let go for a moment, the records are the table's
    // own unless something else shares them. The shares come back as they
    // were: the records stay where they are meanwhile.
    for (const auto& r : readers)
        const_cast<ItemRecords*>(r.first)->bytes = QByteArray();
    const bool alone = !table.recordsShared();
    for (const auto& r : readers)
        const_cast<ItemRecords*>(r.first)->bytes = table.recordBytes();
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

// Writes one item table into its group as writeGroup() does, but into the
// records where they are, without first copying them away from the loaded
// rows that read them. That is sound when every field a row reads from the
// records is the very field it is written into: a row saved back where it was
// loaded. `live` is liveRecords() of the table. False, with nothing written,
// when that is not so, when the rows need new records, or when a field of
// the group is not a character field.
bool writeGroupInPlace(DbfTable& table, const FieldGroup& g, const ItemTable& rows,
                       const std::vector<int>& live) {
    struct Target {
        int offset = 0;
        int width = 0;
    };
    QVarLengthArray<Target, 8> fields;
    for (const QString& name : g.names) {
        const int pos = table.fieldPos(name);
        if (pos == 0 || table.fields().at(pos - 1).type != 'C') return false;
        fields.append({table.fieldOffset(pos), table.fieldLength(pos)});
    }
    // Every row goes into the next record not marked deleted; the first row
    // of a table without one takes a new record.
    if (live.empty() || size_t(rows.size()) > live.size()) return false;
    const qsizetype length = table.recordLength();
    const char* base = table.recordBytes().constData();
    const char* end = base + qsizetype(table.recCount()) * length;
    // A row that reads from these records must read from its own record, each
    // field from where it is written.
    const auto sameFields = [&fields](const ItemRecords* records) {
        if (records->fields.size() != fields.size()) return false;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            const ItemRecords::Field& read = records->fields[f];
            if (read.offset >= 0 && (read.offset != fields[f].offset || read.length != fields[f].width))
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

    char* records = table.recordsInPlace();
    if (!records) return false;
    bool changed = false;
    // A field takes `size` bytes padded with spaces to its width, cut at it.
    // Once one field changed the table counts as changed, and the others are
    // written without a look at what they held.
    const auto put = [&changed](char* target, const char* data, qsizetype size, int width) {
        const size_t n = size_t(std::clamp<qsizetype>(size, 0, width));
        if (!changed && std::memcmp(target, data, n) == 0 &&
            std::all_of(target + n, target + width, [](char c) { return c == ' '; }))
            return;
        std::memcpy(target, data, n);
        std::memset(target + n, ' ', size_t(width) - n);
        changed = true;
    };
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ItemRow& row = rows[i];
        char* at = records + live[size_t(i)] * length;
        for (qsizetype f = 0; f < fields.size(); ++f) {
            char* target = at + fields[f].offset;
            const int width = fields[f].width;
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
    // The group is blanked in the records after the last row.
    for (size_t i = size_t(rows.size()); i < live.size(); ++i)
        for (const Target& f : fields)
            put(records + live[i] * length + f.offset, "", 0, f.width);
    if (changed) table.changedInPlace();
    return true;
}

// The groups of one save written into the records where they are, where
// that is sound: what the save knows of the records meanwhile.
class InPlaceWriter {
  public:
    explicit InPlaceWriter(DbfTable& table) : m_table(table), m_allowed(rowsAloneShareTheRecords(table)) {}
    // False, with nothing written, where the group must be written the usual way.
    bool write(const FieldGroup& g, const ItemTable& rows) {
        if (!m_allowed) return false;
        // A group written the usual way may have added records.
        if (m_count != m_table.recCount()) {
            m_live = liveRecords(m_table);
            m_count = m_table.recCount();
        }
        return writeGroupInPlace(m_table, g, rows, m_live);
    }

  private:
    DbfTable& m_table;
    const bool m_allowed;
    std::vector<int> m_live;
    int m_count = -1;
};

// Writes one item table into its group: rows into the records in order,
// records appended as needed, the group blanked in the records after the last
// row. Records are never deleted, so the record count only grows.
bool writeGroup(const FieldGroup& g, const ItemTable& rows, InPlaceWriter& inPlace) {
    auto& s = state();
    if (!s.oVeriDosyasi) return false;
    DbfTable& table = *s.oVeriDosyasi;
    if (inPlace.write(g, rows)) return true;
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

bool writeGroup(const FieldGroup& g, const ItemTable& rows) {
    auto& s = state();
    if (!s.oVeriDosyasi) return false;
    InPlaceWriter inPlace(*s.oVeriDosyasi);
    return writeGroup(g, rows, inPlace);
}

// Writes the tables whose changed flags are set into the open table (in memory).
bool writeChangedGroups() {
    auto& s = state();
    if (!s.oVeriDosyasi) return false;
    InPlaceWriter inPlace(*s.oVeriDosyasi);
    bool ok = true;
    if (s.lYatMasDeg) ok = writeGroup(yatMasFields(), s.aYatMas, inPlace) && ok;
    if (s.lIsMasDeg) ok = writeGroup(isMasFields(), s.aIsMas, inPlace) && ok;
    if (s.lIsGelDeg) ok = writeGroup(isGelFields(), s.aIsGel, inPlace) && ok;
    if (s.lSeriDeg) ok = writeGroup(seriFields(), s.aSeri, inPlace) && ok;
    return ok;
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
}

bool KAYDIYAMAS() {
    return writeGroup(yatMasFields(), state().aYatMas);
}
bool KAYDIISMAS() {
    return writeGroup(isMasFields(), state().aIsMas);
}
bool KAYDIISGEL() {
    return writeGroup(isGelFields(), state().aIsGel);
}
bool KAYDISEGIR() {
    return writeGroup(seriFields(), state().aSeri);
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
