#include "codepage.h"

#include <array>

namespace {

// 0x80..0x9F; the undefined positions keep their own value.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x008E, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

char16_t mapByte(unsigned char b) {
    if (b < 0x80) return b;
    if (b < 0xA0) return kHigh[b - 0x80];
    switch (b) {
    case 0xD0: return 0x011E; // Ğ
    case 0xDD: return 0x0130; // İ
    case 0xDE: return 0x015E; // Ş
    case 0xF0: return 0x011F; // ğ
    case 0xFD: return 0x0131; // ı
    case 0xFE: return 0x015F; // ş
    default: return b;
    }
}

struct Reverse {
    // Characters up to U+00FF that are not the byte of the same value are absent
    // (-1); the rest of the table is searched in the short high list.
    std::array<short, 256> low{};
    Reverse() {
        low.fill(-1);
        for (int b = 0; b < 256; ++b) {
            const char16_t c = mapByte(static_cast<unsigned char>(b));
            if (c < 256) low[c] = static_cast<short>(b);
        }
    }
};

const Reverse& reverse() {
    static const Reverse r;
    return r;
}

} // namespace

namespace cp1254 {

QChar toUnicode(unsigned char byte) { return QChar(mapByte(byte)); }

int fromUnicode(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 256) return reverse().low[u];
    for (int b = 0x80; b < 256; ++b)
        if (mapByte(static_cast<unsigned char>(b)) == u) return b;
    return -1;
}

QString decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) out.append(toUnicode(static_cast<unsigned char>(c)));
    return out;
}

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            out.append('?');
            ++i;
            continue;
        }
        const int b = fromUnicode(ch);
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
    return out;
}

QString sanitize(const QString& text) { return decode(encode(text)); }

} // namespace cp1254
