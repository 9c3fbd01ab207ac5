// The dBASE III reader: open any bytes, then read every field of every record.
#include "fuzztemp.h"
#include "platform/core/dbftable.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = talvorfuzz::writeInput(QStringLiteral("F.DBF"), data, size);
    DbfTable table;
    if (!table.open(path, DbfTable::OpenMode::Shared)) return 0;
    for (int n = 1; n <= table.recCount(); ++n) {
        table.goTo(n);
        for (int f = 1; f <= table.fieldCount(); ++f) {
            (void)table.fieldGet(f);
            (void)table.value(f);
        }
        (void)table.isDeleted();
    }
    for (table.goTop(); !table.eof(); table.skip()) {
    }
    table.close();
    return 0;
}
