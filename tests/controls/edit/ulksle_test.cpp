// The masked edit as a widget: real key events run the engines, read-only
// fields never change, and the type routes the keys.
#include "controls/edit/ulksle.h"
#include "edittesthelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One typing run: type goes to the constructor, total and decimals to SETLEN, start is put in with
// setText, and only keys pass through the engine. Names such as DEL and BS in keys stand for
// single keys.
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
    // In the first row the comma typed after 12345 becomes the decimal point and the final minus
    // goes to the front. Deleting the 3 of "12,345" regroups to "1,245", whereas DEL in front of
    // the comma only steps over it, from 2 to 3. M takes 31.01.2024 to 29.02.2024, the last day
    // that month has. BS behind a date's dot blanks the figure before the dot.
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
        // A numeric field has no room for digits until SETLEN has run, so this must come before
        // the typing.
        sle->SETLEN(c.total, c.decimals);
        sle->setText(c.start);
        // Setting the text moves the caret of a line edit, so the caret is placed afterwards.
        sle->setCursorPosition(c.caret);
        window.show();
        for (const QString& key : c.keys)
            edittest::typeKey(sle, key);
        SCOPED_TRACE(c.type + (" " + c.start).toStdString());
        EXPECT_EQ(sle->text().toStdString(), c.expected.toStdString());
        EXPECT_EQ(sle->cursorPosition(), c.expectedCaret);
        // Stepping over a separator or shortening a date is ordinary editing and must not beep.
        EXPECT_EQ(recorder.beeps, 0);
    }
}

TEST(UlkSleWidget, SetLenBufferAndType) {
    edittest::Recorder recorder;
    ULK_SLE sle(nullptr, 1, {}, {100, 20});
    EXPECT_EQ(sle.CSLETYPE, QStringLiteral("N"));
    EXPECT_TRUE(sle.SETLEN(10, 2));
    // Ten places less two decimals and one for the point leave seven integer digits.
    EXPECT_EQ(sle.NINTDIGITS, 7);
    EXPECT_EQ(sle.NDECIMALS, 2);
    EXPECT_EQ(sle.NTOTALLEN, 10);
    // Called without arguments, it makes room for ten integer digits.
    sle.SETLEN();
    EXPECT_EQ(sle.NINTDIGITS, 10);
    for (const char key : {'1', '2', '3', '4'})
        QTest::keyClick(&sle, key);
    EXPECT_EQ(sle.text(), QStringLiteral("1,234"));
    // CBUFFER holds the number without its group commas.
    EXPECT_EQ(sle.CBUFFER, QStringLiteral("1234"));
    // 5 is the end of "1,234"; the returned 4 is the end of the same number without its comma.
    EXPECT_EQ(sle.SETPOS(5, 5, true), 4);
    // Changing the type keeps the text that is already there, even though "1,234" is no date. The
    // x then reaches the date engine, which drops it.
    sle.SLE_TYPE(QStringLiteral("D"));
    QTest::keyClick(&sle, 'x');
    EXPECT_EQ(sle.text(), QStringLiteral("1,234"));
}

// Until SETLEN is called there are no integer or decimal places, so both the digit and the point
// are dropped and the field stays empty.
TEST(UlkSleWidget, BeforeSetLenEveryDigitIsCut) {
    edittest::Recorder recorder;
    ULK_SLE sle(nullptr, 1, {}, {100, 20});
    QTest::keyClick(&sle, '5');
    QTest::keyClick(&sle, '.');
    EXPECT_EQ(sle.text(), QString());
}

// Each type gets a character key and a deleting key. Each of them would have to pass the read-only
// check before an engine could change the text.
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
    // The x and the slash leave no trace. 15, 03 and 2024 fill the eight figure places, and the
    // dots of the mask are passed over.
    QApplication::clipboard()->setText(QStringLiteral("x/1503-2024"));
    date.setCursorPosition(0);
    QTest::keyClick(&date, Qt::Key_V, Qt::ControlModifier);
    // Each character is typed: "-" steps a date there is not yet, the
    // figures fill the mask.
    EXPECT_EQ(date.text(), QStringLiteral("15.03.2024"));
}

// Every way text can come in besides typing: each character goes through
// the engine as a keystroke would, or the way is closed.
TEST(UlkSleWidget, TextFromTheMenuTheKeysAnInputMethodOrADropGoesThroughTheEngine) {
    // With SETLEN(5, 0) the letters go, the commas find no decimals to start, and the two minus
    // signs give one sign. After 12 only three of the 9s fit, which makes "-12,999".
    const QString text = QStringLiteral("12abc,,,--9999999999999");
    // bring delivers the text to the field in one particular way; expected is what the field must
    // show afterwards.
    struct Route {
        const char* name;
        std::function<void(ULK_SLE*)> bring;
        QString expected;
    };
    // Four routes have to end in the same text. A drop is refused as a whole, so its field stays
    // empty.
    const Route routes[] = {
        {"menu paste",
         [&](ULK_SLE* sle) {
             QApplication::clipboard()->setText(text);
             edittest::chooseFromContextMenu(sle, QStringLiteral("&Paste"));
         },
         QStringLiteral("-12,999")},
        {"Ctrl+V",
         [&](ULK_SLE* sle) {
             QApplication::clipboard()->setText(text);
             QTest::keyClick(sle, Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("-12,999")},
        {"Shift+Insert",
         [&](ULK_SLE* sle) {
             QApplication::clipboard()->setText(text);
             QTest::keyClick(sle, Qt::Key_Insert, Qt::ShiftModifier);
         },
         QStringLiteral("-12,999")},
        {"input method", [&](ULK_SLE* sle) { edittest::commitText(sle, text); }, QStringLiteral("-12,999")},
        {"drop", [&](ULK_SLE* sle) { EXPECT_FALSE(edittest::dropText(sle, text)); }, QString()},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        edittest::Recorder recorder;
        QWidget window;
        auto* sle = new ULK_SLE(&window, 1, {10, 10}, {140, 24});
        sle->SETLEN(5, 0);
        window.show();
        route.bring(sle);
        EXPECT_EQ(sle->text().toStdString(), route.expected.toStdString());
        // remove() changes the string it is called on, so it works on a copy of the const expected
        // text.
        EXPECT_EQ(sle->CBUFFER, QString(route.expected).remove(QLatin1Char(',')));
    }
}

TEST(UlkSleWidget, TheMenuKeepsCopyAndClosesUndoRedoAndCut) {
    edittest::Recorder recorder;
    QWidget window;
    auto* sle = new ULK_SLE(&window, 1, {10, 10}, {140, 24});
    sle->SETLEN(10, 2);
    sle->setText(QStringLiteral("1,234.5"));
    window.show();
    // Start 2 and length 3 select the "234" of "1,234.5", which is what Copy has to deliver.
    sle->setSelection(2, 3);
    // The clipboard is filled before the menu opens, since Paste is expected among the enabled
    // entries. Copy then overwrites this 7.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    QStringList shown;
    const QStringList enabled = edittest::chooseFromContextMenu(sle, QStringLiteral("&Copy"), &shown);
    EXPECT_EQ(shown, QStringList({"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
    // Undo, Redo and Cut are still listed but disabled, Cut even though there is a selection.
    EXPECT_EQ(enabled, QStringList({"&Copy", "&Paste", "Delete", "Select All"}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("234"));
    // Delete and Paste from the menu are the engine's keys.
    sle->setSelection(2, 3);
    edittest::chooseFromContextMenu(sle, QStringLiteral("Delete"));
    EXPECT_EQ(sle->text(), QStringLiteral("1.5"));
    // From caret 1 in "1.5" the 9 gives "19.5", the comma acts as the decimal point and steps over
    // the one already there, and the 8 lands behind it: "19.85".
    QApplication::clipboard()->setText(QStringLiteral("9,8"));
    sle->setCursorPosition(1);
    edittest::chooseFromContextMenu(sle, QStringLiteral("&Paste"));
    EXPECT_EQ(sle->text(), QStringLiteral("19.85"));
    EXPECT_EQ(sle->CBUFFER, QStringLiteral("19.85"));
}

TEST(UlkSleWidget, KeysTheStandardEditWouldTurnIntoEditsChangeNothing) {
    for (const char* type : {"N", "D"}) {
        SCOPED_TRACE(type);
        edittest::Recorder recorder;
        QWidget window;
        auto* sle = new ULK_SLE(&window, 1, {10, 10}, {140, 24}, QString::fromLatin1(type));
        sle->SETLEN(10, 2);
        sle->setText(QString::fromLatin1(type) == QLatin1String("N") ? QStringLiteral("1,234.5")
                                                                     : QStringLiteral("15.03.2024"));
        window.show();
        // In the middle of the text there is something on both sides of the caret, so a deletion
        // in either direction would show.
        sle->setCursorPosition(3);
        const QString before = sle->text();
        QTest::keyClick(sle, '5', Qt::AltModifier);
        // In a standard line edit on some platforms Ctrl+K deletes to the end of the line and
        // Ctrl+U the whole line. Neither may get past the engine.
        QTest::keyClick(sle, Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(sle, Qt::Key_U, Qt::ControlModifier);
        QTest::keyClick(sle, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(sle, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        sle->selectAll();
        QTest::keyClick(sle, Qt::Key_X, Qt::ControlModifier);
        EXPECT_EQ(sle->text(), before);
        // Copying still works, and the full text on the clipboard shows that the selection
        // outlived Ctrl+X.
        QTest::keyClick(sle, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QApplication::clipboard()->text(), before);
    }
}

TEST(UlkSleWidget, NumbersStayWellFormed) {
    // The keys are typed into an empty field; beeps counts the keystrokes the engine refuses
    // aloud.
    struct Case {
        int total, decimals;
        std::vector<QString> keys;
        QString expected;
        int beeps;
    };
    // The 8 typed after HOME lands behind the sign. A point after the first digit of "9,999"
    // leaves three decimals, which fit; in "12,345" it would leave four where two are allowed, so
    // it is refused with a beep. In the last row BS would remove the point and make five integer
    // digits where 6 - 2 - 1 = 3 fit, so the point stays.
    const Case cases[] = {
        {10, 0, {"-", "6", "HOME", "8"}, "-86", 0},
        {16, 3, {"9", "9", "9", "9", "HOME", "RIGHT", "."}, "9.999", 0},
        {10, 2, {"1", "2", "3", "4", "5", "HOME", "RIGHT", "."}, "12,345", 1},
        {6, 2, {"1", "2", "3", ".", "4", "5", "LEFT", "LEFT", "BS"}, "123.45", 1},
    };
    for (const Case& c : cases) {
        edittest::Recorder recorder;
        QWidget window;
        auto* sle = new ULK_SLE(&window, 1, {10, 10}, {140, 24});
        sle->SETLEN(c.total, c.decimals);
        window.show();
        for (const QString& key : c.keys)
            edittest::typeKey(sle, key);
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(sle->text(), c.expected);
        EXPECT_EQ(sle->CBUFFER, QString(c.expected).remove(QLatin1Char(',')));
        EXPECT_EQ(recorder.beeps, c.beeps);
    }
}

TEST(UlkSleWidget, DateStepsStayWithinTheFourDigitYears) {
    edittest::Recorder recorder;
    QWidget window;
    auto* sle = new ULK_SLE(&window, 1, {10, 10}, {140, 24}, QStringLiteral("D"));
    window.show();
    sle->setCursorPosition(0);
    // The eight figures fill the mask, then + would step past 31.12.9999 and is refused with the
    // first beep.
    for (const char key : {'3', '1', '1', '2', '9', '9', '9', '9', '+'})
        QTest::keyClick(sle, key);
    EXPECT_EQ(sle->text(), QStringLiteral("31.12.9999"));
    EXPECT_EQ(recorder.beeps, 1);
    sle->setText(QStringLiteral("01.01.0001"));
    QTest::keyClick(sle, '-');
    QTest::keyClick(sle, 'y');
    EXPECT_EQ(sle->text(), QStringLiteral("01.01.0001"));
    // The count runs on from above: the minus and the y are each refused at the lowest date,
    // adding one beep apiece.
    EXPECT_EQ(recorder.beeps, 3);
}

} // namespace
