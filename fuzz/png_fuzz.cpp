// The PNG reader of the PDF writer, chunk by chunk.
#include "pdf/nppdf.h"

#include <QBuffer>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    nppdf::PngImage image;
    (void)nppdf::parsePng(buffer, image);
    return 0;
}
