#pragma once
// Little-endian numbers for the tests that build dBASE files byte by byte.
#include <QByteArray>

namespace dbfbytes {

inline QByteArray le16(int v) {
    QByteArray b;
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return b;
}

inline QByteArray le32(quint32 v) {
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

} // namespace dbfbytes
