#include "platform/core/codepage.h"

#include <QList>
#include <gtest/gtest.h>

TEST(CodePage1254, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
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

TEST(CodePage1254, EncodingIntoRoomCutsAtTheRoomAfterAsciiAndAfterOtherLetters) {
    char out[8];
    EXPECT_EQ(cp1254::encodeInto(QStringLiteral("abcdefghij"), out, 4), 4);
    EXPECT_EQ(QByteArray(out, 4), "abcd");
    EXPECT_EQ(cp1254::encodeInto(QStringLiteral("abŞ中😀cdefg"), out, 8), 8);
    EXPECT_EQ(QByteArray(out, 8), "ab\xDE??cde");
    EXPECT_EQ(cp1254::encodeInto(QString(), out, 8), 0);
}

TEST(CodePage1254, ExactEncodingOnlyForTextsTheCodePageHoldsWhole) {
    struct Case {
        QString text;
        bool whole;
    };
    const QList<Case> cases = {
        {QStringLiteral("Kalem 12"), true},
        {QStringLiteral("ĞÜŞİÖÇğüşıöç€‰ and ASCII after"), true},
        {QString(), true},
        {QStringLiteral("aЖb"), false},
        {QStringLiteral("ascii then 中"), false},
        {QStringLiteral("😀"), false},
        {QString(QChar(0xD800)), false}, // a lone surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QByteArray out(c.text.size(), '\0');
        ASSERT_EQ(cp1254::encodeExactly(c.text, out.data()), c.whole);
        if (c.whole) {
            EXPECT_EQ(out, cp1254::encode(c.text));
            EXPECT_EQ(cp1254::decode(out), c.text);
        }
    }
}

// A text decoded whole is its bytes decoded one by one, whatever its length
// and wherever its ASCII, high and NUL bytes lie; a field's text reads a NUL
// as a blank and is otherwise the same.
TEST(CodePage1254, TextsOfEveryLengthDecodeByteByByte) {
    const QByteArray kinds[] = {QByteArray("a"), QByteArray("\xDE"), QByteArray(1, '\0'), QByteArray(" ")};
    for (int length = 0; length <= 24; ++length) {
        for (int at = 0; at < std::max(length, 1); ++at) {
            for (const QByteArray& kind : kinds) {
                QByteArray bytes(length, 'x');
                if (length > 0) bytes.replace(at, 1, kind);
                QString one, field;
                for (char b : bytes) {
                    one += cp1254::toUnicode(static_cast<unsigned char>(b));
                    field += b == '\0' ? QChar(' ') : cp1254::toUnicode(static_cast<unsigned char>(b));
                }
                SCOPED_TRACE(bytes.toHex().toStdString());
                EXPECT_EQ(cp1254::decode(bytes.constData(), bytes.size()), one);
                EXPECT_EQ(cp1254::decodeField(bytes.constData(), bytes.size()), field);
            }
        }
    }
}
