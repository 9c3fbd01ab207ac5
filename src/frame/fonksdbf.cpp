#include "fonksdbf.h"

#include "frame/fonksgenel.h"
#include "frame/fonksmesaj.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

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

// Writes one item table into its group: rows into the records in order,
// records appended as needed, the group blanked in the records after the last
// row. Records are never deleted, so the record count only grows.
bool writeGroup(const FieldGroup& g, const ItemTable& rows) {
    auto& s = state();
    if (!s.oVeriDosyasi) return false;
    DbfTable& table = *s.oVeriDosyasi;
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
    bool ok = true;
    if (s.lYatMasDeg) ok = KAYDIYAMAS() && ok;
    if (s.lIsMasDeg) ok = KAYDIISMAS() && ok;
    if (s.lIsGelDeg) ok = KAYDIISGEL() && ok;
    if (s.lSeriDeg) ok = KAYDISEGIR() && ok;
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
    bool ok = true;
    if (s.lYatMasDeg) ok = KAYDIYAMAS() && ok;
    if (s.lIsMasDeg) ok = KAYDIISMAS() && ok;
    if (s.lIsGelDeg) ok = KAYDIISGEL() && ok;
    if (s.lSeriDeg) ok = KAYDISEGIR() && ok;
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
