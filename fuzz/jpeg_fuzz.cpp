// The JPEG frame-header scan of the PDF writer.
#include "pdf/jpeginfo.h"

#include <QBuffer>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    NPJPEGINFO info;
    (void)npReadJpegInfo(buffer, info);
    return 0;
}
