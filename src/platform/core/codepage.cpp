#include "codepage.h"

#include <array>

namespace {

// 0x80..0x9F; the undefined positions keep their own value.
constexpr std::array<char16_t, 32> kHigh = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F,
                                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178};

char16_t mapByte(unsigned char b) {
    if (b < 0x80) return b;
    if (b < 0xA0) return kHigh[b - 0x80];
    switch (b) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return b;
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

struct Forward {
    std::array<char16_t, 256> chars{};
    Forward() {
        for (int b = 0; b < 256; ++b)
            chars[b] = mapByte(static_cast<unsigned char>(b));
    }
};

const Forward& forward() {
    static const Forward f;
    return f;
}

// The byte of a character, '?' where the code page has none; a surrogate pair
// counts as one character.
inline char byteOf(const QString& text, qsizetype& i, const std::array<short, 256>& low) {
    const char16_t u = text.at(i).unicode();
    if (u < 256) {
        const short b = low[u];
        return b < 0 ? '?' : static_cast<char>(b);
    }
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
        ++i;
        return '?';
    }
    const int b = cp1254::fromUnicode(QChar(u));
    return b < 0 ? '?' : static_cast<char>(b);
}

} // namespace

namespace cp1254 {

QChar toUnicode(unsigned char byte) {
    return QChar(mapByte(byte));
}

int fromUnicode(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 256) return reverse().low[u];
    for (int b = 0x80; b < 256; ++b)
        if (mapByte(static_cast<unsigned char>(b)) == u) return b;
    return -1;
}

QString decode(const char* data, qsizetype size) {
    if (size <= 0) return QString();
    QString out(size, Qt::Uninitialized);
    const auto& table = forward().chars;
    auto* to = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < size; ++i)
        to[i] = table[static_cast<unsigned char>(data[i])];
    return out;
}

QString decode(const QByteArray& bytes) {
    return decode(bytes.constData(), bytes.size());
}

qsizetype encodeInto(const QString& text, char* out, qsizetype room) {
    const auto& low = reverse().low;
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size() && n < room; ++i)
        out[n++] = byteOf(text, i, low);
    return n;
}

QByteArray encode(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    const auto& low = reverse().low;
    char* to = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        to[n++] = byteOf(text, i, low);
    out.truncate(n);
    return out;
}

QString sanitize(const QString& text) {
    return decode(encode(text));
}

} // namespace cp1254
