#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows code page 1254 (Turkish) at the edge of every file the program
// reads or writes. Our own table, so the mapping is the same on every build.
// Every byte round-trips: the five bytes the code page leaves undefined map to
// the C1 control characters of the same value.
namespace cp1254 {

// One byte to its character.
QChar toUnicode(unsigned char byte);
// The byte of a character, or -1 when the code page has no such character.
int fromUnicode(QChar ch);
// Whether the character has a byte in the code page.
inline bool contains(QChar ch) {
    return fromUnicode(ch) >= 0;
}

QString decode(const QByteArray& bytes);
QString decode(const char* data, qsizetype size);
// The text of a character field of a dBASE table: as decode(), but that a
// NUL byte, which some dBASE programs pad fields with, reads as a blank.
QString decodeField(const char* data, qsizetype size);
// Encodes into `out` (room for `room` bytes) and returns the number of bytes
// written; text beyond the room is left out.
qsizetype encodeInto(const QString& text, char* out, qsizetype room);
// Encodes all of `text` into `out` (room for text.size() bytes) when every
// character has a byte, so that the bytes decode to the very same text;
// false, with `out` partly written, when one has none.
bool encodeExactly(QStringView text, char* out);
// Characters outside the code page become "?" (one per code point).
QByteArray encode(const QString& text);
// The text as it will read after a trip through the code page.
QString sanitize(const QString& text);

} // namespace cp1254
