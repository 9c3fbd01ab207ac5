#include "codepage.h"

#include <algorithm>
#include <array>
#include <cstring>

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
    // (-1); the characters above U+00FF are looked up in `high`, in order.
    std::array<short, 256> low{};
    struct Above {
        char16_t ch;
        unsigned char byte;
    };
    std::array<Above, 64> high{};
    int highCount = 0;
    Reverse() {
        low.fill(-1);
        for (int b = 0; b < 256; ++b) {
            const char16_t c = mapByte(static_cast<unsigned char>(b));
            if (c < 256)
                low[c] = static_cast<short>(b);
            else
                high[highCount++] = {c, static_cast<unsigned char>(b)};
        }
        std::sort(high.begin(), high.begin() + highCount,
                  [](const Above& a, const Above& b) { return a.ch < b.ch; });
    }
    int byteOf(char16_t u) const {
        if (u < 256) return low[u];
        const auto end = high.begin() + highCount;
        const auto it =
            std::lower_bound(high.begin(), end, u, [](const Above& a, char16_t c) { return a.ch < c; });
        return it != end && it->ch == u ? it->byte : -1;
    }
};

const Reverse& reverse() {
    static const Reverse r;
    return r;
}

struct Forward {
    std::array<char16_t, 256> chars{};
    std::array<char16_t, 256> fieldChars{}; // a NUL as a blank
    Forward() {
        for (int b = 0; b < 256; ++b)
            chars[b] = mapByte(static_cast<unsigned char>(b));
        fieldChars = chars;
        fieldChars[0] = u' ';
    }
};

const Forward& forward() {
    static const Forward f;
    return f;
}

// The bytes decoded; with `field`, a NUL as a blank.
template <bool field> QString decodeBytes(const char* data, qsizetype size) {
    if (size <= 0) return QString();
    QString out(size, Qt::Uninitialized);
    const auto* __restrict from = reinterpret_cast<const unsigned char*>(data);
    auto* __restrict to = reinterpret_cast<char16_t*>(out.data());
    // ASCII bytes are their own characters: widened whole, without the table
    // (in a field, unless a NUL is among them). Looked at eight at a time: a
    // high bit set in `all` is a byte of 0x80 or more, one in `nul` a NUL.
    constexpr quint64 kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    quint64 all = 0, nul = 0;
    qsizetype i = 0;
    for (; i + 8 <= size; i += 8) {
        quint64 eight;
        std::memcpy(&eight, from + i, 8);
        all |= eight;
        if constexpr (field) nul |= (eight - kOnes) & ~eight & kHighs;
    }
    for (; i < size; ++i) {
        all |= from[i];
        if constexpr (field) nul |= from[i] == 0 ? kHighs : 0;
    }
    if (!(all & kHighs) && !nul) {
        for (qsizetype k = 0; k < size; ++k)
            to[k] = from[k];
        return out;
    }
    const auto& table = field ? forward().fieldChars : forward().chars;
    for (qsizetype k = 0; k < size; ++k)
        to[k] = table[from[k]];
    return out;
}

// The byte of the character at `i`, '?' where the code page has none; a
// surrogate pair counts as one character (`i` is moved past it).
inline char byteOf(const char16_t* text, qsizetype size, qsizetype& i, const Reverse& r) {
    const char16_t u = text[i];
    if (QChar::isHighSurrogate(u) && i + 1 < size && QChar::isLowSurrogate(text[i + 1])) {
        ++i;
        return '?';
    }
    const int b = r.byteOf(u);
    return b < 0 ? '?' : static_cast<char>(b);
}

} // namespace

namespace cp1254 {

QChar toUnicode(unsigned char byte) {
    return QChar(mapByte(byte));
}

int fromUnicode(QChar ch) {
    return reverse().byteOf(ch.unicode());
}

QString decode(const char* data, qsizetype size) {
    return decodeBytes<false>(data, size);
}

QString decodeField(const char* data, qsizetype size) {
    return decodeBytes<true>(data, size);
}

QString decode(const QByteArray& bytes) {
    return decode(bytes.constData(), bytes.size());
}

qsizetype encodeInto(const QString& text, char* out, qsizetype room) {
    const Reverse& r = reverse();
    const auto* from = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();
    qsizetype n = 0;
    // ASCII is its own byte.
    const qsizetype ascii = std::min(size, room);
    while (n < ascii && from[n] < 0x80) {
        out[n] = char(from[n]);
        ++n;
    }
    for (qsizetype i = n; i < size && n < room; ++i)
        out[n++] = byteOf(from, size, i, r);
    return n;
}

bool encodeExactly(QStringView text, char* out) {
    const auto* __restrict from = text.utf16();
    char* __restrict to = out;
    const qsizetype size = text.size();
    // A text all ASCII (the usual one) is its own bytes: looked at and
    // copied whole, with no test per character that stops the loop.
    char16_t all = 0;
    for (qsizetype i = 0; i < size; ++i)
        all |= from[i];
    if (all < 0x80) {
        for (qsizetype i = 0; i < size; ++i)
            to[i] = char(from[i]);
        return true;
    }
    const Reverse& r = reverse();
    for (qsizetype i = 0; i < size; ++i) {
        const int b = r.byteOf(from[i]);
        if (b < 0) return false;
        to[i] = char(b);
    }
    return true;
}

QByteArray encode(const QString& text) {
    QByteArray out(text.size(), Qt::Uninitialized);
    out.truncate(encodeInto(text, out.data(), out.size()));
    return out;
}

QString sanitize(const QString& text) {
    return decode(encode(text));
}

} // namespace cp1254
