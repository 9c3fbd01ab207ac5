// The RTF reader, and the writer on what it read: reading that again must work.
#include "platform/core/rtfreader.h"
#include "platform/core/rtfwriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const rtf::ReadResult result = rtf::read(bytes);
    if (!result.usable()) return 0;
    const rtf::ReadResult again = rtf::read(rtf::write(result.document));
    if (!again.usable()) abort();
    return 0;
}
