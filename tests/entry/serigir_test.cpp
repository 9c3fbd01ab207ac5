/*
 * Drives the time-series entry window inside a real shell: a fixture test puts rows in
 * state().aSeri, runs the SERIGIR command, works on the window through its commands, keys or
 * menus, and checks the grid, status line, tones or series. The window edits its own copy, and
 * only closing it carries that copy back, so tests of the stored result close the window first.
 * state() is shared by all tests, so the fixture resets what it uses before and after each one.
 * Message boxes take their answers from a queue, so a reply is pushed before the command that
 * asks.
 */
#include "editorroutes.h"
#include "entry/serigir_win.h"
#include "entry/sgir_menu.h"
#include "entry/talvorbrowsers.h"
#include "frame/emptyshellmenu.h"
#include "frame/fonksmesaj.h"
#include "frame/helpwindow.h"
#include "frame/readiness.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "frame/toneplayer.h"
#include "platform/core/dbftable.h"
#include "platform/uiservices.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

using talvor::ItemTable;
using talvor::state;

// Fields have the fixed widths of the columns, with the figures right-justified: row 1 is " 1", "
// 2001", "      100.00". Year and amount both follow from the row number, so a check can tell
// which original row a value came from. Zero rows give an empty table.
ItemTable series(int rows) {
    ItemTable t;
    for (int i = 1; i <= rows; ++i)
        t.append({SERIGIR_WIN::rowNumberText(i), QStringLiteral("%1").arg(2000 + i, 8),
                  QStringLiteral("%1").arg(QStringLiteral("%1.00").arg(i * 100), 12)});
    return t;
}

// A shell with a data file open (as far as the menus can tell) and the
// series given; the time-series command opens windows in it.
class SeriGir : public ::testing::Test {
  protected:
    void SetUp() override {
        state().resetDataModel();
        state().uPano = QVariant();
        // A default-made table is enough here: the tests need a data file object to be present,
        // not any records in it. It is set before MI_ENADISABLE so that the menus are worked out
        // with the file in place.
        state().oVeriDosyasi = std::make_shared<DbfTable>();
        shell = std::make_unique<STANDARDSHELLWINDOW>();
        new SeriGirCommands(shell.get());
        shell->resize(800, 600);
        shell->show();
        // A fatal failure in SetUp keeps the test body from running, so no test sends keys to a
        // shell that never appeared on the screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
        shell->MI_ENADISABLE();
    }
    void TearDown() override {
        // The windows go before the shell does.
        shell->closeAllChildren();
        // No event loop runs between the tests, so the deferred deletes are carried out here,
        // while the shell still exists. The state is reset only after this, because a closing
        // window writes its rows into aSeri and would fill it again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell.reset();
        state().oVeriDosyasi.reset();
        state().resetDataModel();
        state().uPano = QVariant();
    }

    // Replaces the shared series and then opens a window on it. Windows opened earlier keep their
    // own copies, so a second call does not disturb them. The checks are not fatal, so the caller
    // can get a null pointer back when the active child is of another type.
    SERIGIR_WIN* open(const ItemTable& rows) {
        state().aSeri = rows;
        EXPECT_TRUE(shell->runCommand(QStringLiteral("SERIGIR")));
        auto* win = qobject_cast<SERIGIR_WIN*>(shell->activeChild());
        EXPECT_NE(win, nullptr);
        return win;
    }
    // Rows and columns count from 1 here, as in the server: column 1 is the row number, 2 the
    // year, 3 the production. state().aSeri counts both from 0, so cell(win, 1, 2) matches
    // aSeri.at(0).at(1) after a write-back.
    static QString cell(SERIGIR_WIN* win, int row, int col) { return win->server()->valueAt(row, col); }
    static QStringList numbers(SERIGIR_WIN* win) {
        QStringList out;
        for (int r = 1; r <= win->server()->recCount(); ++r)
            out << cell(win, r, 1);
        return out;
    }
    // The current cell is held in two places, the record in the server and the column in the
    // browser, and the clipboard commands depend on both. A row one past the last puts the server
    // at the end of data.
    static void goTo(SERIGIR_WIN* win, int row, int col) {
        win->server()->goTo(row);
        win->browser()->setCurrentColumn(col);
    }
    // The first row of the window's grid, as the checks of the routes into a
    // cell drive it.
    entrytest::WindowCells firstRow(SERIGIR_WIN* win, const ToneRecorderGuard& tones) {
        // The 1 and data()[0] mean the same row, counted from one by the server and from zero in
        // the table. The functions hold win and the fixture by pointer, so the result must be used
        // before the window closes.
        return {win->browser(),
                [win](int row, int column) { goTo(win, row, column); },
                [this] { return shell->statusMessage(); },
                tones.recorder.played,
                1,
                [win] { return win->server()->data()[0]; }};
    }
    // CLOSE goes to the active window, so the wanted one is activated first; with two windows open
    // the wrong one could close otherwise. The deferred delete is run at once, so win must not be
    // used after this call.
    void closeWindow(SERIGIR_WIN* win) {
        shell->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(win->parentWidget()));
        EXPECT_TRUE(shell->runCommand(QStringLiteral("CLOSE")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<STANDARDSHELLWINDOW> shell;
    // Being a member, the guard is in place before SetUp builds the shell and stays until after
    // TearDown, so it also covers requests made while windows close.
    ui::ScriptedUiGuard ui;
};

TEST_F(SeriGir, OpensANewWindowEveryTimeWithItsColumns) {
    SERIGIR_WIN* a = open(series(2));
    SERIGIR_WIN* b = open(series(2));
    EXPECT_NE(a, b);
    EXPECT_EQ(shell->mdiArea()->subWindowList().size(), 2);
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Seri Giriş Penceresi"));
    EXPECT_FALSE(b->windowIcon().isNull());
    EXPECT_TRUE(b->property("talvorDataWindow").toBool());
    PSG_BBROWSER* grid = b->browser();
    // Fatal, because the column pointers below are used without a null check.
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->column(1)->caption, QStringLiteral("No:"));
    EXPECT_FALSE(grid->column(1)->editable);
    EXPECT_EQ(grid->column(2)->caption, QStringLiteral("Yıllar"));
    EXPECT_TRUE(grid->column(2)->editable);
    EXPECT_EQ(grid->column(3)->caption, QStringLiteral("Üretim"));
    EXPECT_TRUE(grid->column(3)->editable);
    EXPECT_EQ(grid->currentColumn(), 1);
    EXPECT_EQ(shell->actualMenu(), b->menu());
    // The window edits a copy: the series itself is untouched until the close.
    b->server()->fieldPut(2, QStringLiteral("1999"));
    // Row 1, column 2 of the series, still with the padding that series() gave it, although the
    // window's copy now holds 1999.
    EXPECT_EQ(state().aSeri.at(0).at(1), QStringLiteral("    2001"));
}

TEST_F(SeriGir, ThreeAppendsNumberTheRows) {
    SERIGIR_WIN* win = open({});
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(win->APPEND());
    EXPECT_EQ(numbers(win), (QStringList{QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3")}));
    // A new row gets its number, and its year is filled with blanks to the column's full width of
    // 8 rather than left as an empty string.
    EXPECT_EQ(cell(win, 3, 2), QString(8, QLatin1Char(' ')));
    EXPECT_EQ(win->server()->recNo(), 3);
    EXPECT_FALSE(win->changed()); // appending alone does not mark the window
}

TEST_F(SeriGir, TheHundredthRowIsRefusedWithAStatusMessage) {
    // Starting from 98 rows tests both sides of the limit: the first append makes row 99, which is
    // still allowed, and the second is refused and leaves the count alone.
    SERIGIR_WIN* win = open(series(98));
    EXPECT_TRUE(win->APPEND());
    EXPECT_EQ(cell(win, 99, 1), QStringLiteral("99"));
    EXPECT_FALSE(win->APPEND());
    EXPECT_EQ(win->server()->recCount(), 99);
    EXPECT_EQ(shell->statusMessage(), QStringLiteral("Zaman serisi en çok 99 kayıt alabilir."));
}

// The years tell the rows apart: 2002 goes, the row with 2003 moves up from third to second place
// and takes the number " 2", and the cursor stays at record 2.
TEST_F(SeriGir, DeletingRowTwoOfFiveRenumbersAndKeepsRowTwoCurrent) {
    SERIGIR_WIN* win = open(series(5));
    goTo(win, 2, 2);
    ui->pushReply(ui::Reply::Yes);
    win->SGDELETE();
    ASSERT_EQ(ui->messageCount(), 1);
    const ui::UiRequest q = ui->requests.first();
    EXPECT_EQ(q.caption, QStringLiteral("Uyarı"));
    EXPECT_EQ(q.text, QStringLiteral("Seçili kayıt siliniyor!"));
    EXPECT_EQ(q.icon, ui::Icon::Warning);
    EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(numbers(win), (QStringList{QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3"),
                                         QStringLiteral(" 4")}));
    EXPECT_EQ(win->server()->recNo(), 2);
    EXPECT_EQ(cell(win, 2, 2), QStringLiteral("    2003"));
    // The view's index counts from 0, so 1 here is record 2. This checks that the grid follows the
    // server after the delete.
    EXPECT_EQ(win->browser()->currentIndex().row(), 1);
    EXPECT_TRUE(win->changed());
}

TEST_F(SeriGir, DeletingTheLastAndTheOnlyRow) {
    SERIGIR_WIN* win = open(series(5));
    // With the last row gone there is no record 5 to stay on, so the cursor steps back to the new
    // last row, 4.
    goTo(win, 5, 2);
    ui->pushReply(ui::Reply::Yes);
    win->SGDELETE();
    EXPECT_EQ(win->server()->recCount(), 4);
    EXPECT_EQ(win->server()->recNo(), 4);

    SERIGIR_WIN* one = open(series(1));
    // No goTo is needed: a freshly opened window stands on its first row, which here is also its
    // last.
    ui->pushReply(ui::Reply::Yes);
    one->SGDELETE();
    EXPECT_EQ(one->server()->recCount(), 0);
}

TEST_F(SeriGir, NoAndAnEmptySeriesChangeNothing) {
    SERIGIR_WIN* win = open(series(3));
    goTo(win, 2, 2);
    ui->pushReply(ui::Reply::No);
    win->SGDELETE();
    EXPECT_EQ(win->server()->recCount(), 3);
    EXPECT_FALSE(win->changed());

    SERIGIR_WIN* empty = open({});
    // No reply is queued for this call, since an empty series must return before the question is
    // asked.
    empty->SGDELETE();
    EXPECT_EQ(ui->messageCount(), 1); // only the first window asked
}

TEST_F(SeriGir, DeleteWithTheCursorPastTheLastRowDeletesNothingButRenumbers) {
    ItemTable rows = series(3);
    // A wrong number is planted in row 2, so that the renumbering shows even though no row is
    // removed.
    rows[1].set(0, QStringLiteral(" 7"));
    SERIGIR_WIN* win = open(rows);
    win->server()->goTo(4); // the end of data
    // The question is asked even at the end of data, so it still needs an answer; Yes then finds
    // no row to remove.
    ui->pushReply(ui::Reply::Yes);
    win->SGDELETE();
    EXPECT_EQ(ui->messageCount(), 1);
    EXPECT_EQ(win->server()->recCount(), 3);
    EXPECT_EQ(numbers(win), (QStringList{QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3")}));
}

TEST_F(SeriGir, CountsTheOtherFilledFieldsOfTheCurrentRow) {
    ItemTable rows = series(2);
    rows[1].set(2, QString(12, QLatin1Char(' ')));
    SERIGIR_WIN* win = open(rows);
    win->server()->goTo(1);
    // The first argument is the field left out of the count. Row 1 is full, so leaving out field 2
    // gives 2. Row 2 has a blank production: leaving out field 2 or field 1 gives 1, and 0 leaves
    // out none, so the number and the year give 2.
    EXPECT_EQ(win->KAYITBOSMU(2, 3), 2);
    win->server()->goTo(2);
    EXPECT_EQ(win->KAYITBOSMU(2, 3), 1);
    EXPECT_EQ(win->KAYITBOSMU(1, 3), 1);
    EXPECT_EQ(win->KAYITBOSMU(0, 3), 2);
}

TEST_F(SeriGir, ClipboardCommandsLeaveTheRowNumberAlone) {
    SERIGIR_WIN* win = open(series(3));
    goTo(win, 1, 1);
    win->COPY();
    EXPECT_FALSE(state().uPano.isValid());
    win->CUT();
    win->FDELETE();
    // The clipboard is filled first, so that the paste is refused because of the column and not
    // because there is nothing to paste.
    state().uPano = QStringLiteral("9");
    win->PASTE();
    EXPECT_EQ(cell(win, 1, 1), QStringLiteral(" 1"));
    EXPECT_FALSE(win->changed());
}

TEST_F(SeriGir, ClipboardCommandsOnTheOtherColumns) {
    SERIGIR_WIN* win = open(series(3));
    goTo(win, 1, 3);
    win->CUT();
    // The cut value keeps its padding, so pasting it into the same column of another row gives
    // exactly the same 12 characters.
    EXPECT_EQ(state().uPano.toString(), QStringLiteral("      100.00"));
    EXPECT_EQ(cell(win, 1, 3), QString(12, QLatin1Char(' ')));
    EXPECT_TRUE(win->changed());
    goTo(win, 2, 3);
    win->PASTE();
    EXPECT_EQ(cell(win, 2, 3), QStringLiteral("      100.00"));
    goTo(win, 2, 2);
    // The key goes to the grid with no cell editor open, so it blanks the whole cell instead of
    // one character.
    QTest::keyClick(win->browser(), Qt::Key_Delete);
    EXPECT_EQ(cell(win, 2, 2), QString(8, QLatin1Char(' ')));
    // The context menu's paste is the menu bar's paste.
    state().uPano = QStringLiteral("    1990");
    win->contextMenu()->action(SG_CONT_MENU::Paste)->trigger();
    EXPECT_EQ(cell(win, 2, 2), QStringLiteral("    1990"));
    goTo(win, 3, 2);
    QTest::keyClick(win->browser(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(win, 3, 2), QStringLiteral("    1990"));
}

TEST_F(SeriGir, PasteOfAWiderValueKeepsItsFigures) {
    SERIGIR_WIN* win = open(series(2));
    // An amount copied in an item window is 20 characters, right-justified.
    state().uPano = QStringLiteral("2501.00").rightJustified(20);
    // The value is 13 blanks followed by 7 figures. Cut to 12 characters as it stands it would be
    // all blanks, so the outer blanks are dropped first and the figures are then padded on the
    // right.
    goTo(win, 1, 3);
    win->PASTE();
    EXPECT_EQ(cell(win, 1, 3), QStringLiteral("2501.00     "));
    // Too long even without its blanks: cut to the column's width.
    state().uPano = QStringLiteral("Sulama pompası").leftJustified(30);
    // The year column is text, so a paste into the closed cell is shortened to 8 characters. The
    // production column refuses such a value instead, as the next test shows.
    goTo(win, 2, 2);
    win->PASTE();
    EXPECT_EQ(cell(win, 2, 2), QStringLiteral("Sulama p"));
}

TEST_F(SeriGir, APastedProductionWiderThanItsFieldIsRefusedNotCut) {
    ToneRecorderGuard tones;
    SERIGIR_WIN* win = open(series(2));
    const QString before = cell(win, 1, 3);
    // Thirteen digits, one more than the field holds. Cutting it would leave 123456789012, a
    // believable but different amount, so the cell has to keep its old value.
    state().uPano = QStringLiteral("1234567890123");
    goTo(win, 1, 3);
    win->PASTE();
    EXPECT_EQ(cell(win, 1, 3), before);
    EXPECT_EQ(shell->statusMessage(), numberTooWideText(QStringLiteral("1234567890123"), 12));
    EXPECT_EQ(tones.recorder.played.size(), 1);
    EXPECT_FALSE(win->changed());
}

// As in the item windows: text longer than the field is refused by every
// route into an open cell, with the paste command's message and tone.
TEST_F(SeriGir, TextLongerThanTheFieldIsRefusedByEveryRouteIntoAnOpenCell) {
    ToneRecorderGuard tones;
    SERIGIR_WIN* win = open(series(2));
    // Each text is one character too long for its column: 9 against 8 for the year, 13 against 12
    // for the production. An open year cell therefore refuses what a paste into the closed cell
    // would shorten.
    const QList<entrytest::TooLongCell> cells = {
        {2, 8, QStringLiteral("2001/2002")},
        {3, 12, QStringLiteral("1250000000,00")},
    };
    entrytest::expectEveryRouteRefuses(firstRow(win, tones), cells);
    EXPECT_FALSE(win->changed());
}

TEST_F(SeriGir, OneLineEndEndingAPasteIsDroppedAndSeveralLinesAreRefused) {
    ToneRecorderGuard tones;
    SERIGIR_WIN* win = open(series(2));
    entrytest::expectOneLineByEveryRoute(firstRow(win, tones), 3, 2, 12);
}

TEST_F(SeriGir, ACellHoldingALineEndRefusesSeveralLinesAndTakesOneQuietly) {
    ToneRecorderGuard tones;
    SERIGIR_WIN* win = open(series(2));
    // The text is 7 characters with its line end, so it fits the 8 of the year column and its
    // width cannot be the cause of a refusal.
    entrytest::expectACellsOwnLineEndKeptByEveryRoute(firstRow(win, tones), 2, QStringLiteral("2001\n02"));
}

TEST_F(SeriGir, SeveralCellsOfASpreadsheetRowAreRefused) {
    ToneRecorderGuard tones;
    SERIGIR_WIN* win = open(series(2));
    entrytest::expectSeveralCellsRefusedByEveryRoute(firstRow(win, tones), 3);
    EXPECT_FALSE(win->changed());
}

TEST_F(SeriGir, CloseWithoutEditWritesTheCopyBack) {
    // Set beforehand so that the check after the close shows the flag being cleared; uPano is
    // filled below for the same reason.
    state().lNbdHazir = true;
    SERIGIR_WIN* win = open(series(2));
    state().uPano = QStringLiteral("x");
    state().aSeri.clear(); // the copy, not the table, goes back
    closeWindow(win);
    EXPECT_EQ(state().aSeri, series(2));
    // Nothing was edited, yet the series is marked as changed: the write-back on close does not
    // depend on changed().
    EXPECT_TRUE(state().lSeriDeg);
    EXPECT_FALSE(state().lNbdHazir);
    EXPECT_FALSE(state().uPano.isValid());
    EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
}

TEST_F(SeriGir, WriteBackSetsTheFlagAndTheForecastItemFollowsTheSeries) {
    SERIGIR_WIN* win = open(series(3));
    EXPECT_FALSE(shell->shellMenu()->isItemEnabled(EMPTYSHELLMENU::Forecast));
    EXPECT_TRUE(win->APPEND());
    // APPEND has made row 4 the current one, so both values land in the new row. fieldPut pads on
    // the right, which is why "2004" comes back as "2004    ".
    win->server()->fieldPut(2, QStringLiteral("2004"));
    win->server()->fieldPut(3, QStringLiteral("400"));
    closeWindow(win);
    // Fatal, because at(3) below would be out of range in a shorter series.
    ASSERT_EQ(state().aSeri.size(), 4);
    EXPECT_EQ(state().aSeri.at(3), (QStringList{QStringLiteral(" 4"), QStringLiteral("2004    "),
                                                QStringLiteral("400         ")}));
    EXPECT_TRUE(state().lSeriDeg);
    EXPECT_TRUE(SALLOKAY());
    EXPECT_TRUE(shell->shellMenu()->isItemEnabled(EMPTYSHELLMENU::Forecast));

    // Blanking a production makes the series incomplete again.
    SERIGIR_WIN* again = open(state().aSeri);
    goTo(again, 2, 3);
    // One blank production, in row 2 of 4, is enough to make SALLOKAY false and turn the forecast
    // item off after the close.
    again->FDELETE();
    closeWindow(again);
    EXPECT_FALSE(SALLOKAY());
    EXPECT_FALSE(shell->shellMenu()->isItemEnabled(EMPTYSHELLMENU::Forecast));
}

TEST_F(SeriGir, TypedEditsReachTheSeriesAlsoWithTheEditorStillOpen) {
    SERIGIR_WIN* win = open(series(2));
    goTo(win, 1, 2);
    QTest::keyClick(win->browser(), Qt::Key_Return); // opens the cell editor
    auto* edit = qobject_cast<QLineEdit*>(win->browser()->cellEditor());
    ASSERT_NE(edit, nullptr);
    // Typing then replaces the old padded value instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1995"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(cell(win, 1, 2), QStringLiteral("1995    "));
    EXPECT_TRUE(win->changed());
    goTo(win, 2, 3);
    QTest::keyClick(win->browser(), Qt::Key_Return);
    edit = qobject_cast<QLineEdit*>(win->browser()->cellEditor());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("250.5"));
    // No Return is pressed here: the close itself has to take 250.5 out of the open editor before
    // the copy is written back, or the last entry would be lost.
    closeWindow(win); // still editing
    EXPECT_EQ(state().aSeri.at(0).at(1), QStringLiteral("1995    "));
    EXPECT_EQ(state().aSeri.at(1).at(2), QStringLiteral("250.5       "));
}

TEST_F(SeriGir, ProductionTakesADecimalCommaAndRefusesOtherText) {
    ToneRecorderGuard tones;
    SERIGIR_WIN* win = open(series(2));
    // Opens the production cell of the row, replaces its text and presses Return. A refused value
    // leaves the editor open, so the caller has to end that edit itself. The editor check cannot
    // be fatal inside this lambda's flow, hence the plain return on null.
    const auto typeInto = [&](int row, const QString& text) {
        goTo(win, row, 3);
        QTest::keyClick(win->browser(), Qt::Key_Return);
        auto* edit = qobject_cast<QLineEdit*>(win->browser()->cellEditor());
        EXPECT_NE(edit, nullptr);
        if (!edit) return;
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    typeInto(1, QStringLiteral("19,5"));
    // The comma is stored as a point and the result padded to 12 characters; an accepted value
    // makes no sound.
    EXPECT_EQ(cell(win, 1, 3), QStringLiteral("19.5        "));
    EXPECT_TRUE(tones.recorder.played.isEmpty());

    typeInto(2, QStringLiteral("abc"));
    EXPECT_NE(win->browser()->cellEditor(), nullptr); // still in edit
    EXPECT_EQ(cell(win, 2, 3), QStringLiteral("200.00").rightJustified(12));
    EXPECT_EQ(shell->statusMessage(), numberRefusedText(QStringLiteral("abc")));
    EXPECT_EQ(tones.recorder.played.size(), 1);
    // Leaves the refused edit, so that the paste below works on a closed cell and not on the
    // editor still holding "abc".
    QTest::keyClick(win->browser()->cellEditor(), Qt::Key_Escape);

    // Pasted: the same rule.
    state().uPano = QStringLiteral("7,25");
    goTo(win, 2, 3);
    win->PASTE();
    EXPECT_EQ(cell(win, 2, 3), QStringLiteral("7.25        "));
    state().uPano = QStringLiteral("Süt");
    win->PASTE();
    EXPECT_EQ(cell(win, 2, 3), QStringLiteral("7.25        "));
    // The recorder adds up over the whole test: one tone for the typed "abc" and one for the
    // pasted "Süt".
    EXPECT_EQ(tones.recorder.played.size(), 2);

    // The year label is text: taken as typed.
    goTo(win, 1, 2);
    QTest::keyClick(win->browser(), Qt::Key_Return);
    auto* edit = qobject_cast<QLineEdit*>(win->browser()->cellEditor());
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("2001/02"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Seven characters in a field of 8, so one blank is added; the slash is accepted because no
    // number rule applies to this column.
    EXPECT_EQ(cell(win, 1, 2), QStringLiteral("2001/02 "));
}

// Both windows start from the same two rows and end with three and four. Each close replaces the
// whole series, so the result is 3 and then 4; the appended rows are not merged into 5.
TEST_F(SeriGir, TheWindowClosedLastDecides) {
    SERIGIR_WIN* first = open(series(2));
    SERIGIR_WIN* second = open(series(2));
    first->APPEND();
    second->APPEND();
    second->APPEND();
    closeWindow(first);
    EXPECT_EQ(state().aSeri.size(), 3);
    closeWindow(second);
    EXPECT_EQ(state().aSeri.size(), 4);
}

TEST_F(SeriGir, MenuItemsReachTheWindowAndTheShell) {
    SERIGIR_WIN* win = open(series(2));
    SGIR_MENU* menu = win->menu();
    ASSERT_EQ(shell->actualMenu(), menu);
    // F3: the window's related help.
    QTest::keyClick(shell.get(), Qt::Key_F3);
    ASSERT_NE(shell->helpWindow(), nullptr);
    EXPECT_EQ(shell->helpWindow()->currentTopic(), QStringLiteral("Projeksiyon Verileri Girişi"));
    // F4: the About dialog, owned by the window.
    QTest::keyClick(shell.get(), Qt::Key_F4);
    // The dialog is recorded by the guard rather than answered by a user, so its name and owner
    // can be checked afterwards.
    const QList<ui::UiRequest> dialogs = ui->requestsOf(ui::UiRequest::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs.first().text, QStringLiteral("HELPABOUT"));
    EXPECT_EQ(dialogs.first().owner, win);
    // "&Yeni Kayıt Ekle" appends.
    menu->action(SGIR_MENU::Append)->trigger();
    EXPECT_EQ(win->server()->recCount(), 3);
    // "&Küçült" cascades the shell's windows; the window stays normal.
    menu->action(SGIR_MENU::WindowCascade)->trigger();
    EXPECT_FALSE(win->parentWidget()->isMinimized());
    // Ctrl+Home and Ctrl+End move nothing.
    goTo(win, 2, 2);
    QTest::keyClick(win->browser(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(win->browser(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(win->server()->recNo(), 2);
    EXPECT_EQ(win->browser()->currentColumn(), 2);
    // "&Kapat" closes it.
    menu->action(SGIR_MENU::Close)->trigger();
    // The window was closed through its own menu and not by closeWindow(), so the deferred delete
    // has to be run here before the list of subwindows is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
    // The two rows opened plus the one added through the menu, which shows that closing from the
    // menu writes back too.
    EXPECT_EQ(state().aSeri.size(), 3);
}

TEST(SgirMenu, TablesHoldTheItemsKeysAndButtons) {
    SGIR_MENU menu;
    const QList<int> ids = menu.commandIds();
    EXPECT_EQ(ids, (QList<int>{29186, 29187, 29189, 29191, 29192, 29193, 29195, 29196, 29198, 29200, 29201,
                               29202, 29204}));
    for (int id : ids)
        EXPECT_TRUE(menu.isItemEnabled(id)) << id;
    EXPECT_EQ(menu.spec(SGIR_MENU::Cut)->caption, QStringLiteral("&Kes...\tCtrl+X"));
    EXPECT_EQ(menu.spec(SGIR_MENU::About)->caption, QStringLiteral("&Hakkında....\tF4"));
    EXPECT_EQ(menu.spec(SGIR_MENU::Calculator)->description,
              QStringLiteral("Windows hesap makinesini çağır"));
    const QList<std::pair<int, QKeySequence>> keys = {{SGIR_MENU::Cut, QKeySequence(Qt::CTRL | Qt::Key_X)},
                                                      {SGIR_MENU::Copy, QKeySequence(Qt::CTRL | Qt::Key_C)},
                                                      {SGIR_MENU::Paste, QKeySequence(Qt::CTRL | Qt::Key_V)},
                                                      {SGIR_MENU::HelpIndex, QKeySequence(Qt::Key_F1)},
                                                      {SGIR_MENU::HelpContents, QKeySequence(Qt::Key_F2)},
                                                      {SGIR_MENU::HelpCommands, QKeySequence(Qt::Key_F3)},
                                                      {SGIR_MENU::About, QKeySequence(Qt::Key_F4)}};
    for (const auto& [id, key] : keys)
        EXPECT_EQ(menu.spec(id)->shortcut, key) << id;
    EXPECT_TRUE(menu.spec(SGIR_MENU::Append)->shortcut.isEmpty());
    EXPECT_EQ(menu.imageOf(SGIR_MENU::Close), 3);
    EXPECT_EQ(menu.imageOf(SGIR_MENU::Delete), 121);
    EXPECT_EQ(menu.imageOf(SGIR_MENU::HelpContents), 0);
    // The tooltip is compared exactly, including its trailing blank.
    EXPECT_EQ(menu.action(SGIR_MENU::Cut)->toolTip(), QStringLiteral("Kes "));

    SG_CONT_MENU context(nullptr);
    EXPECT_EQ(context.editMenu()->title(), QStringLiteral("&Yazım"));
    QStringList captions;
    for (QAction* a : context.editMenu()->actions())
        if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions,
              (QStringList{QStringLiteral("&Kes..."), QStringLiteral("Ko&pyala"), QStringLiteral("&Yapıştır"),
                           QStringLiteral("&Yeni Kayıt Ekle"), QStringLiteral("&Seçili Kaydı Sil")}));
    // In the window's menu Copy has Ctrl+C. Qt treats the same key on two active actions as
    // ambiguous and triggers neither, so the context menu's item carries no key.
    EXPECT_TRUE(context.action(SG_CONT_MENU::Copy)->shortcut().isEmpty());
}

} // namespace

// Commands chosen from the menu or the toolbar while a cell is still being
// typed in: the typed value goes into its own row first, then the command runs.
TEST_F(SeriGir, CommandsTakeTheValueStillBeingTypedIntoItsOwnRow) {
    // Leaves the editor open without pressing Return, so each command below meets a value that has
    // not yet reached the server.
    const auto typeInto = [](SERIGIR_WIN* win, int row, int col, const QString& text) {
        goTo(win, row, col);
        QTest::keyClick(win->browser(), Qt::Key_Return);
        auto* edit = qobject_cast<QLineEdit*>(win->browser()->cellEditor());
        EXPECT_NE(edit, nullptr);
        if (!edit) return;
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };

    // Delete the row being edited: the row after it keeps its own values.
    SERIGIR_WIN* win = open(series(3));
    typeInto(win, 2, 2, QStringLiteral("1999"));
    ui->pushReply(ui::Reply::Yes);
    win->SGDELETE();
    ASSERT_EQ(win->server()->recCount(), 2);
    EXPECT_EQ(cell(win, 2, 1), QStringLiteral(" 2"));
    // The row that held 2003 is now row 2. Had the typed 1999 been stored only after the delete,
    // it would have overwritten this row's year.
    EXPECT_EQ(cell(win, 2, 2), QStringLiteral("    2003"));
    EXPECT_EQ(win->server()->recNo(), 2);
    EXPECT_EQ(win->browser()->cellEditor(), nullptr);

    // Append: the typed value stays in its row and the new row is current.
    typeInto(win, 1, 3, QStringLiteral("77"));
    ASSERT_TRUE(win->APPEND());
    EXPECT_EQ(cell(win, 1, 3), QStringLiteral("77          "));
    // The typed 77 must be stored before the cursor moves to the new row 3, or it would land there
    // instead of in row 1.
    EXPECT_EQ(win->server()->recNo(), 3);
    EXPECT_EQ(cell(win, 3, 1), QStringLiteral(" 3"));

    // Cut and Delete blank the cell; the typed text does not come back.
    typeInto(win, 2, 3, QStringLiteral("55"));
    win->CUT();
    // The padding shows that the value went through the cell first: 55 was stored in its 12
    // characters, and the cut then took it from there and blanked the cell.
    EXPECT_EQ(state().uPano.toString(), QStringLiteral("55          "));
    EXPECT_TRUE(cell(win, 2, 3).trimmed().isEmpty());
    typeInto(win, 1, 2, QStringLiteral("1990"));
    win->FDELETE();
    EXPECT_TRUE(cell(win, 1, 2).trimmed().isEmpty());

    // Copy takes what is being typed.
    typeInto(win, 1, 3, QStringLiteral("12"));
    win->COPY();
    EXPECT_EQ(state().uPano.toString(), QStringLiteral("12          "));
}

TEST_F(SeriGir, NoWriteBackIntoTheSeriesOfAnotherFileOrOfNoFile) {
    auto& s = state();
    SERIGIR_WIN* first = open(series(2));
    SERIGIR_WIN* second = open(series(2));
    // Each copy now has three rows, so a wrong write-back would show in the size of the series as
    // well as in its contents.
    first->APPEND();
    second->APPEND();
    // The file closes: the tables are emptied.
    s.oVeriDosyasi.reset();
    // The windows are still open at this point and hold rows of the file that has just gone.
    s.resetDataModel();
    closeWindow(first);
    EXPECT_TRUE(s.aSeri.isEmpty());
    EXPECT_FALSE(s.lSeriDeg);
    EXPECT_TRUE(s.uPano.isNull());
    // Another file opens.
    s.oVeriDosyasi = std::make_shared<DbfTable>();
    // One row, unlike the three in the second window's copy. That window was opened under the
    // earlier file, so having some file open again is not enough for it to write back, and the new
    // series and its flag stay as they are.
    s.aSeri = series(1);
    closeWindow(second);
    EXPECT_EQ(s.aSeri, series(1));
    EXPECT_FALSE(s.lSeriDeg);
}
