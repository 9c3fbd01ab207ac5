// The right-aligned edit: the keystroke table typed into the widget, date
// stepping, the commands, the calendar pop-up and the read-only switch.
#include "controls/edit/gqcalendar.h"
#include "controls/edit/rightsle.h"
#include "edittesthelpers.h"
#include "numcases.h"
#include "platform/uiservices.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using edit::FieldSpec;
using edit::RIGHTSLE;

namespace {

class RightSleKeys : public ::testing::TestWithParam<numcases::NumCase> {};

// Sends the keys to a real widget, so it also covers what the edit does around the engine. The
// row's start state is rebuilt from text, selection or caret, and the replace-all flag.
TEST_P(RightSleKeys, TheWidgetFollowsTheKeystrokeTable) {
    const numcases::NumCase& c = GetParam();
    edittest::Recorder recorder;
    QWidget window;
    auto* sle = new RIGHTSLE(&window, 1, {10, 10}, {120, 24});
    sle->setFIELDSPEC(c.spec);
    sle->setText(c.start.text);
    // setSelection takes a start and a length, so the row's end offset is turned into one.
    if (c.start.start != c.start.finish)
        sle->setSelection(c.start.start, c.start.finish - c.start.start);
    else
        sle->setCursorPosition(c.start.start);
    // Set last, so the row's flag holds whatever the calls above have left.
    sle->LREPLACEALL = c.start.replaceAll;
    window.show();
    int index = 0;
    for (const numcases::Step& step : c.steps) {
        // The recorder counts over the whole row, so one key's beep is the difference.
        const int beepsBefore = recorder.beeps;
        edittest::typeKey(sle, step.key);
        SCOPED_TRACE(QStringLiteral("step %1 key %2").arg(index++).arg(step.key).toStdString());
        EXPECT_EQ(sle->text().toStdString(), step.text.toStdString());
        EXPECT_EQ(sle->cursorPosition(), std::min<int>(step.caret, sle->text().size()));
        EXPECT_EQ(recorder.beeps - beepsBefore, step.beep ? 1 : 0);
    }
}

// The same rows as the engine's own suite, so a row that fails only here points at the widget.
INSTANTIATE_TEST_SUITE_P(Table, RightSleKeys, ::testing::ValuesIn(numcases::cases()),
                         [](const ::testing::TestParamInfo<numcases::NumCase>& info) {
                             return info.param.name;
                         });

// Member order matters: on destruction the window goes first and takes the edit, its child, with
// it, while the recorder still exists. Tests must not delete sle.
struct Fixture {
    edittest::Recorder recorder;
    QWidget window;
    RIGHTSLE* sle;
    explicit Fixture(const FieldSpec& spec) {
        window.resize(400, 200);
        sle = new RIGHTSLE(&window, 1, {40, 30}, {120, 24});
        sle->setFIELDSPEC(spec);
        window.show();
    }
};

TEST(RightSleNumber, DoubleClickSelectsAllAndTheNextKeyReplaces) {
    Fixture f(FieldSpec::number(9, 2));
    f.sle->setVALUE(123.45);
    // The flag is cleared and the caret put inside the number, so the flag found below must come
    // from the double click.
    f.sle->LREPLACEALL = false;
    f.sle->setCursorPosition(3);
    QTest::mouseDClick(f.sle, Qt::LeftButton);
    EXPECT_TRUE(f.sle->LREPLACEALL);
    EXPECT_EQ(f.sle->selectedText(), QStringLiteral("   123.45"));
    QTest::keyClick(f.sle, '7');
    EXPECT_EQ(f.sle->text(), QStringLiteral("     7.00"));
    EXPECT_DOUBLE_EQ(f.sle->VALUE().toDouble(), 7.0);
    EXPECT_TRUE(f.sle->isModified());
}

TEST(RightSleNumber, ReadOnlySwallowsCharactersAndChangesNothing) {
    Fixture f(FieldSpec::number(9, 2));
    f.sle->setVALUE(5);
    // DISABLE and ENABLE act on the same switch as setREADONLY.
    f.sle->DISABLE();
    EXPECT_TRUE(f.sle->READONLY());
    f.sle->ENABLE();
    EXPECT_FALSE(f.sle->READONLY());
    f.sle->setREADONLY(true);
    for (const char key : {'1', '-', '.'})
        QTest::keyClick(f.sle, key);
    QTest::keyClick(f.sle, Qt::Key_Backspace);
    QTest::keyClick(f.sle, Qt::Key_Delete);
    EXPECT_EQ(f.sle->text(), QStringLiteral("     5.00"));
}

// Pasted text is typed character by character. The 4 replaces the 5 that setVALUE left, the x adds
// nothing and the 5 makes 45; the second paste carries on at the caret and gives 457.
TEST(RightSleNumber, PasteKeysTypeTheClipboardThroughTheEngine) {
    Fixture f(FieldSpec::number(9, 2));
    f.sle->setVALUE(5);
    f.sle->setCursorPosition(6);
    QApplication::clipboard()->setText(QStringLiteral("4x5"));
    QTest::keyClick(f.sle, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.sle->text(), QStringLiteral("    45.00"));
    QApplication::clipboard()->setText(QStringLiteral("7"));
    QTest::keyClick(f.sle, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f.sle->text(), QStringLiteral("   457.00"));
    EXPECT_DOUBLE_EQ(f.sle->VALUE().toDouble(), 457.0);
}

// Every way text can come in besides typing: each character goes through
// the engine as a keystroke would, or the way is closed.
TEST(RightSleNumber, TextFromTheMenuAnInputMethodOrADropGoesThroughTheEngine) {
    struct Route {
        const char* name;
        std::function<void(RIGHTSLE*, const QString&)> bring;
        QString text;
        QString expected;
        int beeps;
    };
    // With replace-all on, the letters before 123 leave nothing but a zero, so 123.00 remains. In
    // the second text the double minus negates once, 12 and three nines fill the five places left
    // beside the sign, and the ten further nines beep once each. Of the nine nines from the input
    // method, six fit and three beep. A drop is not accepted at all.
    const Route routes[] = {
        {"menu paste",
         [](RIGHTSLE* sle, const QString& text) {
             QApplication::clipboard()->setText(text);
             edittest::chooseFromContextMenu(sle, QStringLiteral("&Paste"));
         },
         QStringLiteral("dropped text 123"), QStringLiteral("   123.00"), 0},
        {"menu paste past the width",
         [](RIGHTSLE* sle, const QString& text) {
             QApplication::clipboard()->setText(text);
             edittest::chooseFromContextMenu(sle, QStringLiteral("&Paste"));
         },
         QStringLiteral("12abc,,,--9999999999999"), QStringLiteral("-12999.00"), 10},
        {"input method", [](RIGHTSLE* sle, const QString& text) { edittest::commitText(sle, text); },
         QStringLiteral("xyz999999999"), QStringLiteral("999999.00"), 3},
        {"drop", [](RIGHTSLE* sle, const QString& text) { EXPECT_FALSE(edittest::dropText(sle, text)); },
         QStringLiteral("dropped text 123"), QStringLiteral("     0.00"), 0},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        Fixture f(FieldSpec::number(9, 2));
        f.sle->setVALUE(0);
        f.sle->setCursorPosition(6);
        f.sle->LREPLACEALL = true;
        route.bring(f.sle, route.text);
        EXPECT_EQ(f.sle->text().toStdString(), route.expected.toStdString());
        EXPECT_EQ(f.recorder.beeps, route.beeps);
    }
}

TEST(RightSleNumber, TheMenuKeepsCopyAndClosesUndoRedoAndCut) {
    Fixture f(FieldSpec::number(9, 2));
    f.sle->setVALUE(123.45);
    f.sle->LREPLACEALL = false;
    f.sle->setSelection(3, 3);
    // A line edit enables Paste only while the clipboard has text, and the 9 also shows that Copy
    // really replaced it with 123.
    QApplication::clipboard()->setText(QStringLiteral("9"));
    QStringList shown;
    const QStringList enabled = edittest::chooseFromContextMenu(f.sle, QStringLiteral("&Copy"), &shown);
    EXPECT_EQ(shown, QStringList({"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
    EXPECT_EQ(enabled, QStringList({"&Copy", "&Paste", "Delete", "Select All"}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("123"));
    // Delete from the menu is the engine's Delete key on the selection.
    f.sle->setSelection(3, 3);
    edittest::chooseFromContextMenu(f.sle, QStringLiteral("Delete"));
    EXPECT_EQ(f.sle->text(), QStringLiteral("   .45")); // written back as typed
    // Read-only leaves two entries. Nothing is selected after the deletion, so Copy is shown but
    // disabled, and the Paste asked for is not there to choose.
    f.sle->setREADONLY(true);
    shown.clear();
    EXPECT_EQ(edittest::chooseFromContextMenu(f.sle, QStringLiteral("&Paste"), &shown),
              QStringList({"Select All"}));
    EXPECT_EQ(shown, QStringList({"&Copy", "Select All"}));
}

// Undo, redo and the deleting shortcuts are things a line edit can do by itself, past the engine,
// so the widget has to stop them.
TEST(RightSleNumber, KeysTheStandardEditWouldTurnIntoEditsChangeNothing) {
    Fixture f(FieldSpec::number(9, 2));
    f.sle->setVALUE(123.45);
    f.sle->setCursorPosition(6);
    const QString before = f.sle->text();
    QTest::keyClick(f.sle, '5', Qt::AltModifier);
    QTest::keyClick(f.sle, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(f.sle, Qt::Key_U, Qt::ControlModifier);
    QTest::keyClick(f.sle, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(f.sle, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(f.sle, Qt::Key_Y, Qt::ControlModifier);
    // Cut needs a selection to do anything; without one, the check of Ctrl+X would prove nothing.
    // Copy below uses the same selection.
    f.sle->selectAll();
    QTest::keyClick(f.sle, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(f.sle->text(), before);
    // Copy still works.
    QTest::keyClick(f.sle, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), before);
}

TEST(RightSleNumber, DeletingTheSelectedSeparatorThePictureCannotShowBeepsAndKeepsTheValue) {
    struct Case {
        FieldSpec spec;
        QString text;
        QString expected;
        double value;
        int beeps;
    };
    const Case cases[] = {
        {FieldSpec::number(4, 1), QStringLiteral("20.0"), QStringLiteral("20.0"), 20.0, 1},
        {FieldSpec::number(6, 2), QStringLiteral("123.45"), QStringLiteral("123.45"), 123.45, 1},
        {FieldSpec::number(9, 2), QStringLiteral("   123.45"), QStringLiteral(" 12345.00"), 12345.0, 0},
    };
    for (const Case& c : cases) {
        for (const Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
            SCOPED_TRACE(c.text.toStdString() + (key == Qt::Key_Delete ? " Delete" : " Backspace"));
            Fixture f(c.spec);
            f.sle->setText(c.text);
            // With replace-all on, the key would clear the whole number instead of acting on the
            // selected point.
            f.sle->LREPLACEALL = false;
            const int point = int(c.text.indexOf(QLatin1Char('.')));
            f.sle->setSelection(point, 1);
            QTest::keyClick(f.sle, key);
            EXPECT_EQ(f.sle->text(), c.expected);
            EXPECT_DOUBLE_EQ(f.sle->VALUE().toDouble(), c.value);
            EXPECT_EQ(f.recorder.beeps, c.beeps);
        }
    }
}

// The value is rounded to a whole number, 123.6 to 124, and filled with zeros to the nine
// characters of the text. A minus takes one of them.
TEST(RightSleNumber, ZeroPadGivesTheValueInTheTextsLength) {
    Fixture f(FieldSpec::number(9, 2));
    f.sle->setVALUE(123.6);
    EXPECT_EQ(f.sle->ZEROPAD(), QStringLiteral("000000124"));
    f.sle->setVALUE(-42);
    EXPECT_EQ(f.sle->ZEROPAD(), QStringLiteral("-00000042"));
}

// Twenty places with ten decimals leave nine for sign and integer digits, so 123456789 and
// -10000000 still fit. A number too large, an infinity or a NaN fills the width with stars. In the
// narrow picture 1234.565 is rounded up to 1234.57.
TEST(RightSleNumber, ThePictureShowsTheDigitsAsWrittenAndNoNumberAsTheOverflow) {
    Fixture f(FieldSpec::number(20, 10));
    const struct {
        double value;
        QString text;
    } cases[] = {
        {123456789.123, QStringLiteral("123456789.1230000000")},
        {-1e7, QStringLiteral("-10000000.0000000000")},
        {2.675, QStringLiteral("        2.6750000000")},
        {1e300, QString(20, QLatin1Char('*'))},
        {std::numeric_limits<double>::infinity(), QString(20, QLatin1Char('*'))},
        {-std::numeric_limits<double>::infinity(), QString(20, QLatin1Char('*'))},
        {std::numeric_limits<double>::quiet_NaN(), QString(20, QLatin1Char('*'))},
    };
    for (const auto& c : cases) {
        f.sle->setVALUE(c.value);
        EXPECT_EQ(f.sle->text(), c.text) << c.value;
    }
    Fixture narrow(FieldSpec::number(9, 2));
    narrow.sle->setVALUE(1234.565);
    EXPECT_EQ(narrow.sle->text(), QStringLiteral("  1234.57"));
}

// The result counts from Saturday as 0, with Sunday 1 and Monday 2, unlike Qt::DayOfWeek, where
// Monday is 1 and Sunday 7.
TEST(RightSleLocale, FirstDayOfTheWeekFromTheLocale) {
    EXPECT_EQ(edit::firstDayFromLocale(QLocale(QLocale::English, QLocale::UnitedStates)), 1u);
    EXPECT_EQ(edit::firstDayFromLocale(QLocale(QLocale::Turkish, QLocale::Turkey)), 2u);
    EXPECT_EQ(edit::firstDayFromLocale(QLocale(QLocale::Persian, QLocale::Iran)), 0u);
}

// The keypad modifier separates the stepping plus from the plain one, which is swallowed without a
// beep. Steps cross the year: 31/12/2024 goes to 01/01/2025, and two steps back give 30/12/2024.
TEST(RightSleDate, KeypadPlusAndMinusStepADay) {
    Fixture f(FieldSpec::date());
    f.sle->setText(QStringLiteral("31/12/2024"));
    QTest::keyClick(f.sle, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(f.sle->text(), QStringLiteral("01/01/2025"));
    QTest::keyClick(f.sle, Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(f.sle, Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_EQ(f.sle->text(), QStringLiteral("30/12/2024"));
    EXPECT_EQ(f.sle->VALUE().toDate(), QDate(2024, 12, 30));
    EXPECT_EQ(f.recorder.beeps, 0);
    // The main keyboard's plus never enters a date and does not step.
    QTest::keyClick(f.sle, '+');
    EXPECT_EQ(f.sle->text(), QStringLiteral("30/12/2024"));
    EXPECT_EQ(f.recorder.beeps, 0);
}

// With no date to step from, the text stays empty and the two keys give two beeps. The second is
// the main keyboard's minus, so it is not passed over in silence here.
TEST(RightSleDate, PlusOnATextThatIsNoDateBeeps) {
    Fixture f(FieldSpec::date());
    f.sle->setText(QString());
    QTest::keyClick(f.sle, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(f.sle->text(), QString());
    QTest::keyClick(f.sle, '-');
    EXPECT_EQ(f.sle->text(), QString());
    EXPECT_EQ(f.recorder.beeps, 2);
}

// sendCommand returns true even when read-only keeps the text empty, so its result does not say
// that the date changed.
TEST(RightSleDate, TodayCommandAndReadOnly) {
    Fixture f(FieldSpec::date());
    f.sle->setREADONLY(true);
    EXPECT_TRUE(edit::sendCommand(f.sle, edit::CmdToday));
    EXPECT_EQ(f.sle->text(), QString());
    f.sle->setREADONLY(false);
    EXPECT_TRUE(edit::sendCommand(f.sle, edit::CmdToday));
    EXPECT_EQ(f.sle->text(), QStringLiteral("17/12/2026"));
    QTest::keyClick(f.sle, Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(f.sle->text(), QStringLiteral("18/12/2026"));
}

TEST(RightSleDate, CalendarCommandTakesTheChosenDate) {
    Fixture f(FieldSpec::date());
    f.sle->setText(QStringLiteral("15/03/2024"));
    ui::ScriptedUiGuard ui;
    // The script is queued before the command, because the dialog opens inside sendCommand. The
    // calendar starts on the edit's date, Down moves a week, from 15 to 22, and Return takes that
    // day.
    ui->pushDialog([](QDialog* dialog) {
        auto* calendar = dialog->findChild<GQCALENDAR*>();
        EXPECT_EQ(calendar->CURRENTDATE(), QDate(2024, 3, 15));
        QTest::keyClick(calendar, Qt::Key_Down);
        QTest::keyClick(calendar, Qt::Key_Return);
        return 0;
    });
    EXPECT_TRUE(edit::sendCommand(f.sle, edit::CmdCalendar));
    EXPECT_EQ(f.sle->text(), QStringLiteral("22/03/2024"));
    ASSERT_EQ(ui->requestsOf(ui::UiRequest::Kind::Dialog).size(), 1);
}

TEST(RightSleDate, EscLeavesTheValueAndDoubleClickOpensTheCalendar) {
    Fixture f(FieldSpec::date());
    f.sle->setText(QStringLiteral("15/03/2024"));
    ui::ScriptedUiGuard ui;
    // Right moves the calendar off its start date, but Esc leaves DSELECTED invalid, and with no
    // chosen date the edit keeps its text.
    ui->pushDialog([](QDialog* dialog) {
        auto* calendar = dialog->findChild<GQCALENDAR*>();
        QTest::keyClick(calendar, Qt::Key_Right);
        QTest::keyClick(calendar, Qt::Key_Escape);
        EXPECT_FALSE(dialog->property("DSELECTED").toDate().isValid());
        return 0;
    });
    QTest::mouseDClick(f.sle, Qt::LeftButton);
    EXPECT_EQ(f.sle->text(), QStringLiteral("15/03/2024"));
    EXPECT_EQ(ui->requestsOf(ui::UiRequest::Kind::Dialog).size(), 1);
    // Read-only: a double click opens nothing.
    f.sle->setREADONLY(true);
    QTest::mouseDClick(f.sle, Qt::LeftButton);
    EXPECT_EQ(ui->requestsOf(ui::UiRequest::Kind::Dialog).size(), 1);
}

TEST(RightSleDate, ContextMenuSendsItsCommands) {
    Fixture f(FieldSpec::date());
    edit::GQDATESLECONTEXTMENU menu;
    f.sle->setCONTEXTMENU(&menu);
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.title(), QStringLiteral("&File"));
    EXPECT_EQ(menu.property("id").toInt(), 7753);
    EXPECT_EQ(menu.menuAction()->data().toInt(), 7753);
    EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("&Today"));
    EXPECT_EQ(menu.actions().at(1)->text(), QStringLiteral("&Calendar..."));
    // The hook stands in for the user: it is given the menu to be shown and returns Today as the
    // chosen entry, so no pop-up waits for a click.
    edit::setMenuHook([](QMenu* shown, const QPoint&) { return shown->actions().at(0); });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), f.sle->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(f.sle, &event);
    EXPECT_EQ(f.sle->text(), QStringLiteral("17/12/2026"));
}

// The edit sits at 40, 30 and measures 120 by 24, so its lower edge is at 54, its left edge at 40
// and its right edge at 160. The two expected positions are these corners in screen coordinates. A
// text that is no date opens the calendar on today.
TEST(CalendarDialog, OpensBelowTheEditLeftOrRight) {
    edittest::Recorder recorder;
    QWidget window;
    window.setGeometry(100, 100, 400, 300);
    auto* sle = new RIGHTSLE(&window, 1, {40, 30}, {120, 24});
    sle->setFIELDSPEC(FieldSpec::date());
    sle->setText(QStringLiteral("nonsense"));
    sle->FIRSTDAYOFTHEWEEK = 2;
    window.show();
    {
        DLGGQCALENDAR dialog(&window, sle);
        EXPECT_EQ(dialog.pos(), window.mapToGlobal(QPoint(40, 54)));
        EXPECT_EQ(dialog.ODCCALENDAR->CURRENTDATE(), QDate(2026, 12, 17));
        EXPECT_EQ(dialog.ODCCALENDAR->FIRSTDAYOFWEEK(), 2);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Calendar"));
        EXPECT_FALSE(dialog.DSELECTED.isValid());
    }
    sle->LALIGNCALENDARLEFT = false;
    // Zero does not reach the calendar as it is; the calendar reports 1 instead.
    sle->FIRSTDAYOFTHEWEEK = 0;
    DLGGQCALENDAR dialog(&window, sle);
    EXPECT_EQ(dialog.pos(), window.mapToGlobal(QPoint(160, 54)));
    EXPECT_EQ(dialog.ODCCALENDAR->FIRSTDAYOFWEEK(), 1);
}

} // namespace
