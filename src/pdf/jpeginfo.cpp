/*
 * Walks the marker segments of a JPEG from its start marker to the first frame header and takes
 * the picture's parameters from there. NPGETJPEGINFO opens the named file and hands it to
 * npReadJpegInfo, which reads through readByte and readWord and seeks past the segments it does
 * not need, so the device has to be seekable.
 */
#include "pdf/jpeginfo.h"

#include <QFile>
#include <QIODevice>

namespace {

bool readByte(QIODevice& d, quint8& b) {
    char c = 0;
    if (!d.getChar(&c)) return false;
    b = static_cast<quint8>(c);
    return true;
}

// The high byte comes first: 0x01 followed by 0x2C gives 300.
bool readWord(QIODevice& d, quint16& w) {
    quint8 hi = 0;
    quint8 lo = 0;
    if (!readByte(d, hi) || !readByte(d, lo)) return false;
    w = static_cast<quint16>((hi << 8) | lo);
    return true;
}

// Start-of-frame markers: C0 to CF except DHT (C4), JPG (C8) and DAC (CC).
bool isFrameMarker(quint8 m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

} // namespace

bool npReadJpegInfo(QIODevice& d, NPJPEGINFO& info) {
    quint8 b0 = 0;
    quint8 b1 = 0;
    if (!readByte(d, b0) || !readByte(d, b1) || b0 != 0xFF || b1 != 0xD8) return false;
    for (;;) {
        quint8 b = 0;
        if (!readByte(d, b)) return false;
        if (b != 0xFF) return false; // markers must follow each other directly
        quint8 marker = 0xFF;
        while (marker == 0xFF) // fill bytes
            if (!readByte(d, marker)) return false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue; // no length field
        if (marker == 0xD9 || marker == 0xDA) return false;                 // no frame before the data
        quint16 length = 0;
        if (!readWord(d, length) || length < 2) return false;
        if (isFrameMarker(marker)) {
            quint8 precision = 0;
            quint16 height = 0;
            quint16 width = 0;
            quint8 channels = 0;
            // The length counts its own two bytes, so the six bytes read here need at least 8.
            if (length < 8 || !readByte(d, precision) || !readWord(d, height) || !readWord(d, width) ||
                !readByte(d, channels))
                return false;
            if (precision != 8 || width == 0 || height == 0 || channels < 1 || channels > 4) return false;
            info.width = width;
            info.height = height;
            info.channels = channels;
            info.precision = precision;
            return true;
        }
        // Both length bytes are already read, so a length of 16 leaves 14 bytes to skip.
        const qint64 next = d.pos() + length - 2;
        if (next > d.size() || !d.seek(next)) return false;
    }
}

bool NPGETJPEGINFO(const QString& fileName, NPJPEGINFO& info) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    NPJPEGINFO read;
    if (!npReadJpegInfo(file, read)) return false;
    info = read;
    return true;
}
