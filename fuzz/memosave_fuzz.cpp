// Saves of a table with memo fields: the input is a table and its memo file
// (two bytes giving the table's length, the table, then the memo file). A
// table that opens as the program opens one gets a text changed, is saved,
// copied twice to another name (the second copy over the first) and opened
// again, and so is the copy: every record must read as it did, the changed
// text included. Anything else is a fault.
#include "fuzztemp.h"
#include "platform/core/dbftable.h"
#include "platform/core/savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What a table holds: for each record its deletion mark and its fields, the
// stored bytes of the others and the text of a memo field.
using Snapshot = QList<QList<QByteArray>>;

Snapshot snapshot(DbfTable& table) {
    Snapshot records;
    for (int r = 1; r <= table.recCount(); ++r) {
        table.goTo(r);
        QList<QByteArray> fields{QByteArray(1, table.isDeleted() ? '*' : ' ')};
        for (int f = 1; f <= table.fieldCount(); ++f) {
            if (table.fields().at(f - 1).type == 'M')
                fields.append(table.fieldGet(f).toUtf8());
            else
                fields.append(QByteArray(table.fieldData(f), table.fieldLength(f)));
        }
        records.append(fields);
    }
    return records;
}

[[noreturn]] void fault(const char* what, const QString& detail = QString()) {
    std::fprintf(stderr, "memosave: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void expectSame(const QString& path, const Snapshot& expected, const char* what) {
    DbfTable table;
    if (!table.open(path, DbfTable::OpenMode::Shared)) fault(what, table.errorString());
    if (snapshot(table) != expected) fault(what, QStringLiteral("reads otherwise"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = talvorfuzz::writeTableAndMemo(data, size);
    if (path.isEmpty()) return 0;
    // The saves go to a throw-away folder: no need to wait for the disk.
    saveFileCalls().fdatasync = [](int) { return 0; };
    const QString copy = QFileInfo(path).absolutePath() + QStringLiteral("/C.DBF");
    QFile::remove(copy);
    QFile::remove(DbfTable::memoFileName(copy));

    DbfTable table;
    if (!table.open(path, DbfTable::OpenMode::Shared)) return 0;
    int memoField = 0;
    for (int f = 1; f <= table.fieldCount() && !memoField; ++f)
        if (table.fields().at(f - 1).type == 'M') memoField = f;
    if (!memoField) return 0;

    // A record the input chooses, or a new one, gets a text of its own.
    if (table.recCount() == 0 || data[0] % 5 == 0) {
        if (!table.append()) fault("append", table.errorString());
    } else {
        table.goTo(1 + int(size % size_t(table.recCount())));
    }
    const QString text = QStringLiteral("metin %1 ").arg(size).repeated(1 + int(data[size - 1]) % 90);
    if (!table.fieldPut(memoField, text)) fault("put", table.errorString());
    const Snapshot expected = snapshot(table);

    if (!table.commit()) fault("save", table.errorString());
    if (!table.writeCopy(copy)) fault("copy", table.errorString());
    if (!table.writeCopy(copy)) fault("copy over a copy", table.errorString());
    table.close();
    expectSame(path, expected, "saved table");
    expectSame(copy, expected, "copy");
    return 0;
}
