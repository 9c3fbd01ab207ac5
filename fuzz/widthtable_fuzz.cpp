// The width-table (.ftb) reader of the PDF writer.
#include "pdf/nppdf.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    nppdf::WidthTable table{};
    QByteArray bad;
    (void)nppdf::parseWidthTable(text, table, &bad);
    return 0;
}
