#pragma once
// What the table fuzz targets do with a table that opened: read every field
// of every record, both as stored and as a value, and its deleted mark.
#include "platform/core/dbftable.h"

namespace talvorfuzz {

inline void readEveryRecord(DbfTable& table) {
    for (int n = 1; n <= table.recCount(); ++n) {
        table.goTo(n);
        for (int f = 1; f <= table.fieldCount(); ++f) {
            (void)table.fieldGet(f);
            (void)table.value(f);
        }
        (void)table.isDeleted();
    }
}

} // namespace talvorfuzz
