#pragma once
// For the tests that build dBASE files byte by byte: little-endian numbers,
// and a fixture with a temporary folder and a fixed date for the headers.
#include "platform/core/dbftable.h"
#include "testmain.h"

#include <QByteArray>
#include <QDate>
#include <gtest/gtest.h>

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

class DbfFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = talvortest::tempDir();
        DbfTable::setClock([] { return QDate(2026, 12, 17); });
    }
    void TearDown() override { DbfTable::setClock({}); }
    QString path(const QString& name) const { return dir + "/" + name; }
    QString dir;
};

} // namespace dbfbytes
