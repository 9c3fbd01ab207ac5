#include "platform/core/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage1254, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(static_cast<char>(b));
    EXPECT_EQ(cp1254::encode(cp1254::decode(all)), all);
}

TEST(CodePage1254, TurkishLettersAndSpecials) {
    const QString text = QStringLiteral("ĞÜŞİÖÇğüşıöç€‰");
    const QByteArray expected("\xD0\xDC\xDE\xDD\xD6\xC7\xF0\xFC\xFE\xFD\xF6\xE7\x80\x89", 14);
    EXPECT_EQ(cp1254::encode(text), expected);
    EXPECT_EQ(cp1254::decode(expected), text);
}

TEST(CodePage1254, CharactersOutsideBecomeQuestionMarks) {
    // Cyrillic, a CJK ideograph and an emoji (a surrogate pair counts once).
    EXPECT_EQ(cp1254::encode(QStringLiteral("aЖ中😀b")), QByteArray("a???b"));
    EXPECT_FALSE(cp1254::contains(QChar(0x0416)));
    EXPECT_TRUE(cp1254::contains(QChar(0x0131)));
    // Latin-1 letters replaced in this code page are not in it.
    EXPECT_FALSE(cp1254::contains(QChar(0x00D0)));
    EXPECT_FALSE(cp1254::contains(QChar(0x00FD)));
}
