// The data-file loader: a .TVD of any bytes is checked and, when it passes,
// loaded into the four item tables as the open command does, and every field
// read after the table is gone (the rows decode their fields when read).
#include "frame/fonksdbf.h"
#include "frame/talvorstate.h"
#include "fuzztemp.h"
#include "platform/core/dbftable.h"

#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = talvorfuzz::writeInput(QStringLiteral("F.TVD"), data, size);
    auto table = std::make_shared<DbfTable>();
    if (!table->open(path, DbfTable::OpenMode::Shared)) return 0;
    if (!talvor::dataFileStructureProblem(*table).isEmpty()) return 0;
    auto& s = talvor::state();
    s.oVeriDosyasi = table;
    s.cVeriDosyasi = path;
    DBFTOMATS();
    s.oVeriDosyasi.reset();
    s.cVeriDosyasi.clear();
    for (const talvor::ItemTable* t : {&s.aYatMas, &s.aIsMas, &s.aIsGel, &s.aSeri})
        (void)talvor::toStringLists(*t);
    s.aYatMas.clear();
    s.aIsMas.clear();
    s.aIsGel.clear();
    s.aSeri.clear();
    return 0;
}
