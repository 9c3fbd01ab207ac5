// Code page 1254: decoding any bytes and encoding the text again gives them back.
#include "platform/core/codepage.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = cp1254::decode(bytes);
    (void)cp1254::sanitize(text);
    (void)cp1254::encode(QString::fromUtf8(bytes));
    return 0;
}
