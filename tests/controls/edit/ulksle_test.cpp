// The masked edit as a widget: real key events run the engines, read-only
// fields never change, and the type routes the keys.
#include "controls/edit/ulksle.h"
#include "edittesthelpers.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Typed {
    const char* type;
    int total, decimals;
    QString start;
    int caret;
    std::vector<QString> keys;
    QString expected;
    int expectedCaret;
};

TEST(UlkSleWidget, KeyEventsRunTheEngines) {
    const Typed cases[] = {
        {"N", 10, 2, "", 0, {"1", "2", "3", "4", "5", ",", "6", "-"}, "-12,345.6", 9},
        {"N", 5, 0, "12,345", 3, {"DEL"}, "1,245", 3},
        {"N", 5, 0, "12,345", 2, {"DEL"}, "12,345", 3},
        {"N", 5, 0, "12,345", 6, {"BS", "BS"}, "123", 3},
        {"D", 10, 0, "  .  .    ", 0, {"1", "5", "0", "3", "2", "0", "2", "4"}, "15.03.2024", 10},
        {"D", 10, 0, "31.01.2024", 0, {"M"}, "29.02.2024", 0},
        {"D", 10, 0, "15.03.2024", 3, {"BS"}, "1 .03.2024", 1},
        {"C", 10, 0, "abc", 3, {"d", "."}, "abcd.", 5},
    };
    for (const Typed& c : cases) {
        edittest::Recorder recorder;
        QWidget window;
        auto* sle = new ULK_SLE(&window, 1, {10, 10}, {140, 24}, QString::fromLatin1(c.type));
        sle->SETLEN(c.total, c.decimals);
        sle->setText(c.start);
        sle->setCursorPosition(c.caret);
        window.show();
        for (const QString& key : c.keys)
            edittest::typeKey(sle, key);
        SCOPED_TRACE(c.type + (" " + c.start).toStdString());
        EXPECT_EQ(sle->text().toStdString(), c.expected.toStdString());
        EXPECT_EQ(sle->cursorPosition(), c.expectedCaret);
        EXPECT_EQ(recorder.beeps, 0);
    }
}

TEST(UlkSleWidget, SetLenBufferAndType) {
    edittest::Recorder recorder;
    ULK_SLE sle(nullptr, 1, {}, {100, 20});
    EXPECT_EQ(sle.CSLETYPE, QStringLiteral("N"));
    EXPECT_TRUE(sle.SETLEN(10, 2));
    EXPECT_EQ(sle.NINTDIGITS, 7);
    EXPECT_EQ(sle.NDECIMALS, 2);
    EXPECT_EQ(sle.NTOTALLEN, 10);
    sle.SETLEN();
    EXPECT_EQ(sle.NINTDIGITS, 10);
    for (const char key : {'1', '2', '3', '4'})
        QTest::keyClick(&sle, key);
    EXPECT_EQ(sle.text(), QStringLiteral("1,234"));
    EXPECT_EQ(sle.CBUFFER, QStringLiteral("1234"));
    EXPECT_EQ(sle.SETPOS(5, 5, true), 4);
    sle.SLE_TYPE(QStringLiteral("D"));
    QTest::keyClick(&sle, 'x');
    EXPECT_EQ(sle.text(), QStringLiteral("1,234"));
}

TEST(UlkSleWidget, BeforeSetLenEveryDigitIsCut) {
    edittest::Recorder recorder;
    ULK_SLE sle(nullptr, 1, {}, {100, 20});
    QTest::keyClick(&sle, '5');
    QTest::keyClick(&sle, '.');
    EXPECT_EQ(sle.text(), QString());
}

TEST(UlkSleWidget, ReadOnlyIgnoresKeystrokes) {
    edittest::Recorder recorder;
    ULK_SLE number(nullptr, 1, {}, {100, 20});
    number.SETLEN(10, 0);
    number.setText(QStringLiteral("1,234"));
    number.setREADONLY(true);
    QTest::keyClick(&number, '9');
    QTest::keyClick(&number, Qt::Key_Backspace);
    QTest::keyClick(&number, ' ');
    EXPECT_EQ(number.text(), QStringLiteral("1,234"));
    ULK_SLE date(nullptr, 2, {}, {100, 20}, QStringLiteral("D"));
    date.setText(QStringLiteral("15.03.2024"));
    date.setREADONLY(true);
    QTest::keyClick(&date, '*');
    QTest::keyClick(&date, Qt::Key_Delete);
    EXPECT_EQ(date.text(), QStringLiteral("15.03.2024"));
}

TEST(UlkSleWidget, PasteCannotBreakTheMask) {
    edittest::Recorder recorder;
    ULK_SLE date(nullptr, 2, {}, {100, 20}, QStringLiteral("D"));
    EXPECT_EQ(date.text(), QStringLiteral("  .  .    "));
    QTest::keyClick(&date, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(date.text(), QStringLiteral("  .  .    "));
}

} // namespace
