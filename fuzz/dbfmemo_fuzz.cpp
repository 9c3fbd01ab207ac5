// The dBASE III reader with a memo file: the input is a table and its memo
// file (two bytes giving the table's length, the table, then the memo file).
// Every field of every record is read (with its deleted mark), then one memo
// is written (and, for some inputs, saved).
#include "dbfread.h"
#include "fuzztemp.h"
#include "platform/core/savefile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = talvorfuzz::writeTableAndMemo(data, size);
    if (path.isEmpty()) return 0;
    // The saves go to a throw-away folder: no need to wait for the disk.
    saveFileCalls().fdatasync = [](int) { return 0; };
    DbfTable table;
    if (!table.open(path, DbfTable::OpenMode::Shared)) return 0;
    talvorfuzz::readEveryRecord(table);
    for (int f = 1; f <= table.fieldCount(); ++f) {
        if (table.fields().at(f - 1).type != 'M') continue;
        table.goTo(table.recCount());
        if (table.eof()) table.append();
        table.fieldPut(f, QStringLiteral("fuzz"));
        // A save is slow next to a read: one input in four.
        if (size % 4 == 0) table.commit();
        break;
    }
    table.close();
    return 0;
}
