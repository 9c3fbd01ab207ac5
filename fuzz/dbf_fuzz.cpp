// The dBASE III reader: open any bytes, then read every field of every record.
#include "dbfread.h"
#include "fuzztemp.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = talvorfuzz::writeInput(QStringLiteral("F.DBF"), data, size);
    DbfTable table;
    if (!table.open(path, DbfTable::OpenMode::Shared)) return 0;
    talvorfuzz::readEveryRecord(table);
    for (table.goTop(); !table.eof(); table.skip()) {
    }
    table.close();
    return 0;
}
