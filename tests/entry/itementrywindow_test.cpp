/*
 * Tests the three item entry windows without a shell, together with the year dialog, the number
 * rule of the grid and the two menus. A window copies its table from talvor::state() when it
 * opens, edits that copy through its grid and server, and writes the whole copy back when it
 * closes, provided the file it was opened for is still the open one. The tests therefore fill the
 * state first, act on the window, and look at the server before closing or at the state after it.
 * Replies to message boxes and dialogs are queued before the call that asks for them. The cell
 * clipboard is shared through the state and is emptied when an entry window closes.
 */
#include "entry/talvormenus.h"
#include "entry/tuttopwin.h"
#include "frame/fonksgenel.h"
#include "frame/toneplayer.h"
#include "itementry_fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>

using namespace entrytest;

namespace {

using Kind = ItemEntryWindow::Kind;

// ---- Set-up -------------------------------------------------------------------

TEST_F(ItemWindowTest, InvestmentWindowHasSixColumnsWithTheirCaptions) {
    auto* w = open<YAT_MAS_WIN>();
    EXPECT_EQ(w->windowTitle(), "Yatırım Masrafları Girişi");
    EXPECT_EQ(w->objectName(), "YAT_MAS_WIN");
    EXPECT_EQ(w->property("talvorDataWindow").toBool(), true);
    Grid* g = w->browser();
    ASSERT_EQ(g->columnCount(), 6);
    // Headers are two lines high; a leading line break puts a short caption on the lower line.
    const QStringList captions = {"Yatırım\nYılı", "\nKalem/İsim", "\nAdet",
                                  "\nFiyat",       "\nTutar",      "A. Oranı,\n%"};
    const QStringList fields = {"YM_YIL", "YM_KALEM", "YM_ADET", "YM_FIYAT", "YM_TUTAR", "YM_AORAN"};
    // The same widths as ymRow pads to. They have to agree, since the fields are stored at fixed
    // width.
    const int widths[] = {2, 30, 11, 18, 20, 5};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g->model()->headerData(i, Qt::Horizontal).toString(), captions[i]);
        // Grid columns count from 1 while the model's sections count from 0, hence i + 1 here and
        // i above.
        EXPECT_EQ(g->column(i + 1)->fieldName, fields[i]);
        EXPECT_EQ(g->column(i + 1)->maxLength, widths[i]);
        EXPECT_TRUE(g->column(i + 1)->editable);
    }
    EXPECT_TRUE(g->column(1)->digitsOnly);
    EXPECT_EQ(g->column(1)->alignment, Qt::AlignHCenter);
    EXPECT_EQ(g->column(2)->alignment, Qt::AlignLeft);
    EXPECT_EQ(g->dataAlignment(), Qt::AlignRight);
    // An invalid colour means that the column sets none of its own, as the year does and the item
    // does not.
    EXPECT_FALSE(g->column(1)->textColour.isValid());
    EXPECT_TRUE(g->column(2)->textColour.isValid());
    EXPECT_EQ(g->currentColumn(), 1);
}

TEST_F(ItemWindowTest, SiblingWindowsHaveFiveColumnsAndAnEditableYear) {
    struct Case {
        ItemEntryWindow* w;
        QString title, name, year;
    };
    // The sibling windows share one layout, without the rate column; title, object name and year
    // field are what tells them apart here.
    const Case cases[] = {
        {open<ISLE_MAS_WIN>(), "İşletme Masrafları Girişi", "ISLE_MAS_WIN", "IM_YIL"},
        {open<ISLE_GEL_WIN>(), "Gelir Yılı", "ISLE_GEL_WIN", "IG_YIL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.w->windowTitle(), c.title);
        EXPECT_EQ(c.w->objectName(), c.name);
        ASSERT_EQ(c.w->browser()->columnCount(), 5);
        EXPECT_EQ(c.w->browser()->column(1)->fieldName, c.year);
        EXPECT_EQ(c.w->browser()->model()->headerData(0, Qt::Horizontal).toString(), "\nYıl");
        EXPECT_TRUE(c.w->browser()->column(1)->editable);
        EXPECT_TRUE(c.w->browser()->column(1)->digitsOnly);
    }
}

TEST_F(ItemWindowTest, OddRowsAreShadedLightGrey) {
    talvor::state().aYatMas = {ymRow("1", "a"), ymRow("1", "b"), ymRow("2", "c")};
    auto* w = open<YAT_MAS_WIN>();
    const QColor grey(190, 190, 190);
    EXPECT_EQ(cell(w, 1, 2).data(Qt::BackgroundRole).value<QColor>(), grey);
    // Even rows return no background at all, which leaves them to the view's own colour.
    EXPECT_FALSE(cell(w, 2, 2).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(cell(w, 3, 2).data(Qt::BackgroundRole).value<QColor>(), grey);
}

// ---- Copy and write-back ----------------------------------------------------

TEST_F(ItemWindowTest, EditsStayInTheCopyUntilTheWindowCloses) {
    auto& s = talvor::state();
    s.aYatMas = {ymRow("1", "tohum")};
    auto* w = open<YAT_MAS_WIN>();
    goTo(w, 1, 2);
    type(w, "saman");
    enter(w);
    // Return has committed the text to the window's copy, yet the table still holds the old item.
    EXPECT_EQ(s.aYatMas[0][1], QString("tohum").leftJustified(30));
    EXPECT_TRUE(w->changed());
    closeWindow(w);
    EXPECT_EQ(s.aYatMas[0][1], QString("saman").leftJustified(30));
    EXPECT_TRUE(s.lYatMasDeg);
    // SetUp made this true, so false can come only from the write-back.
    EXPECT_FALSE(s.lNbdHazir);
}

TEST_F(ItemWindowTest, CloseWithoutEditsStillWritesBackAndSetsTheFlag) {
    auto& s = talvor::state();
    const talvor::ItemTable before = {imRow("1", "gübre", "2", "3", "6.00")};
    s.aIsMas = before;
    s.uPano = QString("x");
    s.lNbdHazir = true;
    // A QPointer turns null when its object is destroyed, which makes the destruction visible
    // after the close.
    QPointer<ItemEntryWindow> w = open<ISLE_MAS_WIN>();
    s.aIsMas.clear(); // the copy, not the table, goes back
    closeWindow(w);
    EXPECT_TRUE(w.isNull()); // destroyed
    EXPECT_EQ(s.aIsMas, before);
    EXPECT_TRUE(s.lIsMasDeg);
    // Each window raises the change flag of its own table only.
    EXPECT_FALSE(s.lYatMasDeg);
    EXPECT_FALSE(s.lNbdHazir);
    EXPECT_TRUE(s.uPano.isNull());
}

TEST_F(ItemWindowTest, ACellStillBeingEditedAtCloseIsKept) {
    auto& s = talvor::state();
    s.aIsGel = {imRow("1", "süt")};
    auto* w = open<ISLE_GEL_WIN>();
    goTo(w, 1, 3);
    type(w, "12");
    ASSERT_TRUE(w->browser()->isEditing());
    closeWindow(w);
    // Typed numbers are stored left-justified, unlike the right-justified figures the fixture's
    // rows start with.
    EXPECT_EQ(s.aIsGel[0][2], QString("12").leftJustified(11));
    EXPECT_TRUE(s.lIsGelDeg);
}

TEST_F(ItemWindowTest, NoWriteBackIntoATableOfAnotherFileOrOfNoFile) {
    auto& s = talvor::state();
    s.aYatMas = {ymRow("1", "eski")};
    // Both windows belong to the first file; one is closed with no file open, the other after a
    // different file has opened.
    auto* first = open<YAT_MAS_WIN>();
    auto* second = open<YAT_MAS_WIN>();
    // The file closes: the tables are emptied.
    s.oVeriDosyasi.reset();
    s.resetDataModel();
    closeWindow(first);
    EXPECT_TRUE(s.aYatMas.isEmpty());
    EXPECT_FALSE(s.lYatMasDeg);
    // Another file opens.
    s.oVeriDosyasi = std::make_shared<DbfTable>();
    // A table with contents, so that a wrong write-back would show as "eski" replacing "yeni".
    s.aYatMas = {ymRow("5", "yeni")};
    closeWindow(second);
    EXPECT_EQ(s.aYatMas, (talvor::ItemTable{ymRow("5", "yeni")}));
    EXPECT_FALSE(s.lYatMasDeg);
}

TEST_F(ItemWindowTest, TheWindowClosedLastDecidesTheTable) {
    auto& s = talvor::state();
    // Both copies are taken from the empty table, so neither window ever sees the other's row.
    auto* first = open<YAT_MAS_WIN>();
    auto* second = open<YAT_MAS_WIN>();
    first->APPEND();
    first->browser()->setColumnValue(2, "birinci");
    second->APPEND();
    second->browser()->setColumnValue(2, "ikinci");
    closeWindow(first);
    closeWindow(second);
    // One row, not two: a write-back replaces the whole table and does not merge.
    ASSERT_EQ(s.aYatMas.size(), 1);
    EXPECT_EQ(s.aYatMas[0][1].trimmed(), "ikinci");
}

// ---- Append and delete --------------------------------------------------------

TEST_F(ItemWindowTest, AppendAddsABlankRowOfTheFieldWidths) {
    auto& s = talvor::state();
    auto* w = open<YAT_MAS_WIN>();
    EXPECT_TRUE(w->APPEND());
    EXPECT_EQ(w->browser()->model()->rowCount(), 1);
    EXPECT_EQ(w->browser()->currentIndex().row(), 0);
    // No goTo is needed, since the new row is current and the cursor starts in column 1.
    type(w, "3");
    enter(w);
    closeWindow(w);
    ASSERT_EQ(s.aYatMas.size(), 1);
    // Unfilled fields hold blanks at full width, not empty strings, so that the row keeps the
    // file's field widths.
    EXPECT_EQ(s.aYatMas[0], (QStringList{"3 ", QString(30, ' '), QString(11, ' '), QString(18, ' '),
                                         QString(20, ' '), QString(5, ' ')}));
}

TEST_F(ItemWindowTest, DeleteOnAnEmptyGridAsksNothing) {
    auto* w = open<YAT_MAS_WIN>();
    w->IDELETE();
    EXPECT_EQ(ui->messageCount(), 0);
}

TEST_F(ItemWindowTest, DeleteAsksAndNoKeepsTheRow) {
    talvor::state().aYatMas = {ymRow("1", "a"), ymRow("1", "b")};
    auto* w = open<YAT_MAS_WIN>();
    // Queued beforehand, because the question is answered while IDELETE is still running.
    ui->pushReply(ui::Reply::No);
    w->IDELETE();
    ASSERT_EQ(ui->messageCount(), 1);
    const ui::UiRequest q = ui->requestsOf(ui::UiRequest::Kind::Message).first();
    EXPECT_EQ(q.caption, "Uyarı");
    EXPECT_EQ(q.text, "Seçili Kalem Siliniyor!");
    EXPECT_EQ(q.icon, ui::Icon::Question);
    EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(w->server()->recCount(), 2);
    EXPECT_FALSE(w->changed());
}

TEST_F(ItemWindowTest, IncomeWindowAsksWithItsOwnCaption) {
    talvor::state().aIsGel = {imRow("1", "a")};
    auto* w = open<ISLE_GEL_WIN>();
    w->IDELETE();
    EXPECT_EQ(ui->requestsOf(ui::UiRequest::Kind::Message).first().caption, "Uyarı...");
}

TEST_F(ItemWindowTest, DeleteRemovesTheRowAndTheNextBecomesCurrent) {
    auto& s = talvor::state();
    s.aYatMas = {ymRow("1", "a"), ymRow("1", "b"), ymRow("1", "c")};
    auto* w = open<YAT_MAS_WIN>();
    goTo(w, 2, 2);
    ui->pushReply(ui::Reply::Yes);
    w->IDELETE();
    EXPECT_EQ(w->server()->recCount(), 2);
    // The number stays 2 while the rows move up, so "c" takes the place of the deleted "b".
    // Records count from 1 and model rows from 0, hence the 1 below for the same row.
    EXPECT_EQ(w->server()->recNo(), 2);
    EXPECT_EQ(shown(w, 2, 2), "c");
    EXPECT_EQ(w->browser()->currentIndex().row(), 1);
    // Deleting the last row makes the new last row current.
    ui->pushReply(ui::Reply::Yes);
    w->IDELETE();
    // Row 2 was the last, so the cursor has to step back to row 1.
    EXPECT_EQ(w->server()->recCount(), 1);
    EXPECT_EQ(w->server()->recNo(), 1);
    closeWindow(w);
    EXPECT_EQ(s.aYatMas, (talvor::ItemTable{ymRow("1", "a")}));
}

// ---- Amount -------------------------------------------------------------------

TEST_F(ItemWindowTest, AmountFromQuantityAndUnitPrice) {
    struct Case {
        QString qty, price, before, after;
    };
    // An empty or blank quantity or price leaves the amount alone, so the 9 stays. 1.005 has to
    // become 1.01, which plain binary arithmetic would miss, since the nearest double lies just
    // below 1.005.
    const Case cases[] = {
        {"3", "2.5", "", QString("7.50").rightJustified(20)},
        // A text that is no number gives no amount (and says so), a decimal comma is a point.
        {"abc", "5", "", QString().rightJustified(20)},
        {"19,5", "2", "", QString("39.00").rightJustified(20)},
        {"", "5", "9", QString("9").rightJustified(20)},
        {"2", " ", "9", QString("9").rightJustified(20)},
        {"1.005", "1", "", QString("1.01").rightJustified(20)},
        // Too wide for the field: refused, the row stays as it was.
        {"99999999999", "999999999999", "9", QString("9").rightJustified(20)},
    };
    for (const Case& c : cases) {
        talvor::state().aYatMas = {ymRow("1", "x", c.qty, c.price, c.before)};
        auto* w = open<YAT_MAS_WIN>();
        w->HESTUTAR();
        EXPECT_EQ(w->server()->data()[0][4], c.after) << c.qty.toStdString();
        // Deleted without closing, so the next case starts from its own row. The fixture's
        // QPointer turns null, which keeps TearDown from deleting the window again.
        delete w;
    }
}

TEST_F(ItemWindowTest, NumberCellsTakeADecimalCommaAndRefuseOtherText) {
    ToneRecorderGuard tones;
    talvor::state().aYatMas = {ymRow("1", "x", "3", "")};
    auto* w = open<YAT_MAS_WIN>();
    // "19,5" is stored as 19.5 and computes with it.
    goTo(w, 1, 4);
    type(w, "19,5");
    enter(w);
    EXPECT_EQ(w->server()->data()[0][3], QString("19.5").leftJustified(18));
    w->HESTUTAR();
    // 3 x 19.5 with the comma stored as a point.
    EXPECT_EQ(shown(w, 1, 5), "58.50");
    EXPECT_TRUE(tones.recorder.played.isEmpty());

    // "abc" is refused: status line, error tone, the cell stays in edit and unchanged.
    for (const int col : {3, 4, 5, 6}) {
        goTo(w, 1, col);
        // Taken anew for each column, since the cells hold different texts: a right-justified 3,
        // the 19.5, the 58.50 and a blank rate.
        const QString before = w->server()->data()[0][col - 1];
        type(w, "abc");
        enter(w);
        EXPECT_NE(w->browser()->cellEditor(), nullptr) << col;
        EXPECT_EQ(w->lastStatus(), numberRefusedText("abc")) << col;
        EXPECT_EQ(w->server()->data()[0][col - 1], before) << col;
        // Tab tries to commit as Return does and is refused in the same way, which gives each
        // column its second tone.
        QTest::keyClick(w->browser()->cellEditor(), Qt::Key_Tab);
        EXPECT_NE(w->browser()->cellEditor(), nullptr) << col;
        // Escape gives up the text, so the editor can close without a valid number.
        QTest::keyClick(w->browser()->cellEditor(), Qt::Key_Escape);
        EXPECT_EQ(w->browser()->cellEditor(), nullptr) << col;
    }
    // Four columns with two refusals each, one for Return and one for Tab.
    EXPECT_EQ(tones.recorder.played.size(), 8);
    // Ctrl+H on a refused text computes nothing.
    goTo(w, 1, 3);
    type(w, "1,2,3");
    // The amount command commits the open cell first; when that is refused it stops, so the
    // earlier 58.50 stays.
    w->HESTUTAR();
    EXPECT_EQ(w->lastStatus(), numberRefusedText("1,2,3"));
    EXPECT_EQ(shown(w, 1, 5), "58.50");
    EXPECT_EQ(w->server()->data()[0][2], QString("3").rightJustified(11));
    // Text columns are unchanged: the item takes anything.
    goTo(w, 1, 2);
    type(w, "abc, 1");
    enter(w);
    EXPECT_EQ(shown(w, 1, 2), "abc, 1");
}

TEST_F(ItemWindowTest, PastedNumbersFollowTheSameRule) {
    ToneRecorderGuard tones;
    auto& s = talvor::state();
    s.aYatMas = {ymRow("1", "x", "3", "2")};
    auto* w = open<YAT_MAS_WIN>();
    // Set directly, as if another cell had been copied; PASTE reads the clipboard from the state.
    s.uPano = QStringLiteral("12,5");
    goTo(w, 1, 4);
    w->PASTE();
    EXPECT_EQ(w->server()->data()[0][3], QString("12.5").leftJustified(18));
    s.uPano = QStringLiteral("abc");
    goTo(w, 1, 3);
    w->PASTE();
    // Still right-justified as the fixture wrote it, which shows that a refused paste does not
    // rewrite the cell.
    EXPECT_EQ(w->server()->data()[0][2], QString("3").rightJustified(11));
    EXPECT_EQ(w->lastStatus(), numberRefusedText("abc"));
    EXPECT_EQ(tones.recorder.played.size(), 1);
}

TEST(GridNumbers, WhatANumberCellStores) {
    // A number may have one leading sign and one comma or point, and needs at least one digit.
    // Empty and blank texts pass, so a cell can be cleared. Outer blanks are kept as they are, and
    // a comma is stored as a point.
    const struct {
        const char* typed;
        bool accepted;
        const char* stored;
    } cases[] = {
        {"19,5", true, "19.5"}, {"19.5", true, "19.5"}, {" 12 ", true, " 12 "}, {"-3,25", true, "-3.25"},
        {"+7", true, "+7"},     {"", true, ""},         {"   ", true, "   "},   {".5", true, ".5"},
        {"abc", false, ""},     {"1,2,3", false, ""},   {"1.2,3", false, ""},   {"-", false, ""},
        {"12a", false, ""},     {"1 2", false, ""},     {",", false, ""},       {"5-", false, ""},
    };
    for (const auto& c : cases) {
        QString stored;
        EXPECT_EQ(Grid::numberText(QString::fromLatin1(c.typed), &stored), c.accepted) << c.typed;
        // The stored text is compared only for accepted input; for a refusal nothing is required
        // of it.
        if (c.accepted) {
            EXPECT_EQ(stored, QString::fromLatin1(c.stored)) << c.typed;
        }
    }
}

TEST_F(ItemWindowTest, AnAmountTooWideSaysWhyOnTheStatusLine) {
    talvor::state().aYatMas = {ymRow("1", "x", "99999999999", "999999999999")};
    auto* w = open<YAT_MAS_WIN>();
    w->HESTUTAR();
    // There is no shell here, so the message is read from the window itself.
    EXPECT_EQ(w->lastStatus(), "Tutar 20 karakterlik alana sığmıyor; satır değiştirilmedi.");
}

TEST_F(ItemWindowTest, AmountTakesTheValueStillBeingTyped) {
    talvor::state().aYatMas = {ymRow("1", "x", "3", "")};
    auto* w = open<YAT_MAS_WIN>();
    goTo(w, 1, 4);
    type(w, "2.5");
    w->HESTUTAR();
    EXPECT_EQ(shown(w, 1, 5), "7.50");
}

// ---- Year total -----------------------------------------------------------------

// Answers the year dialog: types the year and presses a button.
ui::ScriptedUiServices::DialogScript answerYear(const QString& year, bool ok = true) {
    // The script runs later, inside the call that opens the dialog, so it keeps its own copies of
    // the year and the choice.
    return [year, ok](QDialog* d) {
        auto* dlg = qobject_cast<TUTTOP_WIN*>(d);
        // If some other dialog comes up, it is answered with 0 instead of being used as a year
        // dialog.
        if (!dlg) return 0;
        // A null year leaves the preselected entry alone, while an empty or blank one is really
        // typed in.
        if (!year.isNull()) dlg->comboBox()->setEditText(year);
        (ok ? dlg->okButton() : dlg->cancelButton())->click();
        return dlg->result();
    };
}

TEST_F(ItemWindowTest, YearTotalAppendsATotalRow) {
    auto& s = talvor::state();
    s.aYatMas = {ymRow("3", "a", "", "", "10.005"), ymRow("4", "b", "", "", "5"),
                 ymRow("3", "c", "", "", "0.004")};
    auto* w = open<YAT_MAS_WIN>();
    // The cursor is placed on a row that is neither the first nor the new last one, so that its
    // return can be seen.
    goTo(w, 2, 1);
    // The blanks around the year are trimmed, so the rows of year 3 are still found.
    ui->pushDialog(answerYear(" 3 "));
    w->BTUTARTOPLA();
    ASSERT_EQ(w->server()->recCount(), 4);
    // 10.005 + 0.004 = 10.009, rounded to 10.01; the 5 of year 4 is left out. The quantity is 1.00
    // and the price equals the amount, so that quantity times price still gives the total.
    EXPECT_EQ(w->server()->data()[3],
              (QStringList{"  ", QString("Toplam Yıl-3").leftJustified(30),
                           QString("1.00").rightJustified(11), QString("10.01").rightJustified(18),
                           QString("10.01").rightJustified(20), QString(5, ' ')}));
    EXPECT_EQ(w->server()->recNo(), 2); // back on the remembered row
    // The total row has no year: a second total leaves it out.
    ui->pushDialog(answerYear("3"));
    w->BTUTARTOPLA();
    // Had the first total row been counted, this would be 20.02.
    EXPECT_EQ(w->server()->data()[4][4], QString("10.01").rightJustified(20));
}

TEST_F(ItemWindowTest, YearTotalOffersTheYearsSortedAsText) {
    talvor::state().aYatMas = {ymRow("2", "a"), ymRow("10", "b")};
    auto* w = open<YAT_MAS_WIN>();
    QStringList offered;
    QString preselected;
    // Capturing by reference is fine here, because the script runs inside BTUTARTOPLA while these
    // locals exist.
    ui->pushDialog([&](QDialog* d) {
        auto* dlg = qobject_cast<TUTTOP_WIN*>(d);
        for (int i = 0; i < dlg->comboBox()->count(); ++i)
            offered.append(dlg->comboBox()->itemText(i));
        preselected = dlg->comboBox()->currentText();
        dlg->cancelButton()->click();
        return dlg->result();
    });
    w->BTUTARTOPLA();
    // Compared as text, "10" comes before "2"; the first entry is the one preselected.
    EXPECT_EQ(offered, (QStringList{"10", "2"}));
    EXPECT_EQ(preselected, "10");
    EXPECT_EQ(w->server()->recCount(), 2);
}

TEST_F(ItemWindowTest, AYearInNoRowGivesAZeroTotal) {
    talvor::state().aIsMas = {imRow("1", "a", "", "", "4")};
    auto* w = open<ISLE_MAS_WIN>();
    // The year may be typed freely and need not be in the list; a total row is added even though
    // nothing matches.
    ui->pushDialog(answerYear("7"));
    w->BTUTARTOPLA();
    ASSERT_EQ(w->server()->recCount(), 2);
    EXPECT_EQ(w->server()->data()[1][1], QString("Toplam Yıl-7").leftJustified(30));
    EXPECT_EQ(w->server()->data()[1][4], QString("0.00").rightJustified(20));
}

TEST_F(ItemWindowTest, CancelOrABlankYearAddsNothing) {
    talvor::state().aIsGel = {imRow("1", "a", "", "", "4")};
    auto* w = open<ISLE_GEL_WIN>();
    // Cancelled although a year with an amount is typed in, so the button alone decides.
    ui->pushDialog(answerYear("1", false));
    w->BTUTARTOPLA();
    // Accepted with OK but blank, so the window itself has to turn the year away.
    ui->pushDialog(answerYear("  "));
    w->BTUTARTOPLA();
    EXPECT_EQ(w->server()->recCount(), 1);
    EXPECT_FALSE(w->changed());
}

TEST_F(ItemWindowTest, ATotalTooWideIsRefused) {
    // The sum 19999999999999998.00 has 20 characters. It would fit the amount field, but the total
    // row also carries it as the price, which holds 18.
    talvor::state().aYatMas = {ymRow("1", "a", "", "", "9999999999999999"),
                               ymRow("1", "b", "", "", "9999999999999999")};
    auto* w = open<YAT_MAS_WIN>();
    ui->pushDialog(answerYear("1"));
    w->BTUTARTOPLA();
    EXPECT_EQ(w->server()->recCount(), 2);
    EXPECT_EQ(w->lastStatus(), "Yıl toplamı 18 karakterlik alana sığmıyor; toplam satırı eklenmedi.");
}

TEST_F(ItemWindowTest, YearListDropsOnlyARepeatOfTheYearJustAdded) {
    talvor::state().aYatMas = {ymRow("1", "a"), ymRow("1", "b"), ymRow("2", "c"), ymRow("", "d"),
                               ymRow("1", "e")};
    auto* w = open<YAT_MAS_WIN>();
    // Each year is compared with the one added last, not with the whole list: the second 1 is
    // dropped, the blank year is skipped, and the 1 after the 2 is added again.
    EXPECT_EQ(w->GETDIZIYIL(), (QStringList{"1", "2", "1"}));
    // The sibling windows list the year texts as stored.
    talvor::state().aIsMas = {imRow(" 1", "a"), imRow("1", "b")};
    auto* m = open<ISLE_MAS_WIN>();
    // " 1" and "1 " are different texts of the same year, so neither counts as a repeat of the
    // other.
    EXPECT_EQ(m->GETDIZIYIL(), (QStringList{" 1", "1 "}));
}

TEST_F(ItemWindowTest, CountOfFilledFields) {
    talvor::state().aYatMas = {ymRow("1", "a", "", "3")};
    auto* w = open<YAT_MAS_WIN>();
    // Year, item and price are filled, columns 1, 2 and 4 counted from 1. The range 2 to 6
    // therefore finds item and price, and the range that ends at 1 finds the year alone.
    EXPECT_EQ(w->KAYITBOSMU(0, 6), 3);
    EXPECT_EQ(w->KAYITBOSMU(2, 6), 2);
    EXPECT_EQ(w->KAYITBOSMU(0, 1), 1);
}

// ---- One-cell clipboard -------------------------------------------------------

TEST_F(ItemWindowTest, APastedNumberWiderThanItsFieldIsRefusedNotCut) {
    ToneRecorderGuard tones;
    auto& s = talvor::state();
    s.aYatMas = {ymRow("1", "x", "3", "2")};
    auto* w = open<YAT_MAS_WIN>();
    const QString adet = QString("3").rightJustified(11);
    struct Case {
        QVariant pasted;
        QString stored;  // what the quantity cell holds afterwards
        QString message; // the status line; none when the paste is taken
    };
    // The comma becomes a point and the padding goes before the width is measured, as the messages
    // show. A text that is no number is refused for that, even if it is also too long. The one
    // accepted paste stands last, because it replaces the 3 that the other cases expect to find.
    const Case cases[] = {
        {QString("123456789012"), adet, numberTooWideText("123456789012", 11)},
        {QString("-1234567890,5"), adet, numberTooWideText("-1234567890.5", 11)},
        {QString("123456789012").rightJustified(20), adet, numberTooWideText("123456789012", 11)},
        {QString("abcdefghijklm"), adet, numberRefusedText("abcdefghijklm")},
        // Wider only by its padding: it fits once the blanks are gone.
        {QString("12345678901").rightJustified(20), QString("12345678901"), QString()},
    };
    int refusals = 0;
    for (const Case& c : cases) {
        s.uPano = c.pasted;
        goTo(w, 1, 3);
        w->PASTE();
        EXPECT_EQ(w->server()->data()[0][2], c.stored) << c.pasted.toString().toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(w->lastStatus(), c.message) << c.pasted.toString().toStdString();
            // Each refusal sounds one tone and an accepted paste none, so the two counts stay
            // equal.
            ++refusals;
        }
        EXPECT_EQ(tones.recorder.played.size(), refusals) << c.pasted.toString().toStdString();
    }
    // The cases above build their messages with this same function, so its wording is checked here
    // once against the written-out text.
    EXPECT_EQ(numberTooWideText("123456789012", 11),
              "\"123456789012\" bu sütuna sığmıyor: en çok 11 karakter yazılabilir.");
}

TEST_F(ItemWindowTest, CopyInOneWindowPasteInAnother) {
    auto& s = talvor::state();
    s.aYatMas = {ymRow("1", "traktör")};
    s.aIsMas = {imRow("2", "mazot")};
    auto* a = open<YAT_MAS_WIN>();
    auto* b = open<ISLE_MAS_WIN>();
    goTo(a, 1, 2);
    a->COPY();
    // The clipboard gets the field at its full 30 characters.
    EXPECT_EQ(s.uPano.toString(), QString("traktör").leftJustified(30));
    goTo(b, 1, 2);
    b->PASTE();
    EXPECT_EQ(b->server()->data()[0][1], QString("traktör").leftJustified(30));
    EXPECT_TRUE(b->changed());
    EXPECT_FALSE(s.uPano.isNull()); // paste keeps the clipboard
}

TEST_F(ItemWindowTest, ClosingAnyEntryWindowEmptiesTheClipboard) {
    auto& s = talvor::state();
    s.aYatMas = {ymRow("1", "traktör")};
    s.aIsMas = {imRow("2", "mazot")};
    auto* a = open<YAT_MAS_WIN>();
    auto* b = open<ISLE_MAS_WIN>();
    auto* c = open<ISLE_GEL_WIN>();
    goTo(a, 1, 2);
    a->COPY();
    // This window neither copied nor pasted; its close alone empties the shared clipboard.
    closeWindow(c);
    goTo(b, 1, 2);
    b->PASTE();
    // With nothing to paste, the cell keeps its own item.
    EXPECT_EQ(b->server()->data()[0][1], QString("mazot").leftJustified(30));
}

TEST_F(ItemWindowTest, CutAndDeleteKeyBlankTheCell) {
    auto& s = talvor::state();
    s.aIsGel = {imRow("1", "buğday", "4")};
    auto* w = open<ISLE_GEL_WIN>();
    goTo(w, 1, 2);
    w->CUT();
    // Cut copies the cell before blanking it; the other order would leave blanks on the clipboard.
    EXPECT_EQ(s.uPano.toString(), QString("buğday").leftJustified(30));
    EXPECT_TRUE(talvor::isBlank(w->server()->data()[0][1]));
    // A blanked cell is 30 blanks, not an empty string, so the row keeps its fixed widths.
    EXPECT_EQ(w->server()->data()[0][1].size(), 30);
    goTo(w, 1, 3);
    QTest::keyClick(w->browser(), Qt::Key_Delete);
    EXPECT_EQ(w->server()->data()[0][2], QString(11, ' '));
    EXPECT_TRUE(w->changed());
}

TEST_F(ItemWindowTest, PasteFitsTheColumn) {
    auto& s = talvor::state();
    s.aYatMas = {ymRow("1", "x", "3", "", "7.50")};
    auto* w = open<YAT_MAS_WIN>();
    // A right-justified amount into the narrower quantity column keeps its figures.
    goTo(w, 1, 5);
    w->COPY();
    goTo(w, 1, 3);
    w->PASTE();
    // The copied text is 16 blanks followed by "7.50". Cut to 11 characters it would be all
    // blanks, so the padding is dropped before the text is fitted.
    EXPECT_EQ(w->server()->data()[0][2], QString("7.50").leftJustified(11));
    // An item text is no year.
    goTo(w, 1, 2);
    w->COPY();
    goTo(w, 1, 1);
    w->PASTE();
    // The refused paste leaves the stored year as it was, padded to two characters.
    EXPECT_EQ(w->server()->data()[0][0], "1 ");
    EXPECT_EQ(w->lastStatus(), "Yıl sütununa yalnız rakam yapıştırılabilir.");
    // A year wider than its field is refused, not cut to another year.
    s.uPano = QString("123");
    // The cursor is still on the year cell from the paste before.
    w->PASTE();
    EXPECT_EQ(w->server()->data()[0][0], "1 ");
    // "123" passes the digits rule, so here the width of 2 is what refuses it.
    EXPECT_EQ(w->lastStatus(), numberTooWideText("123", 2));
    // An empty clipboard pastes nothing.
    s.uPano = QVariant();
    goTo(w, 1, 2);
    w->PASTE();
    EXPECT_EQ(w->server()->data()[0][1], QString("x").leftJustified(30));
}

TEST_F(ItemWindowTest, ContextMenuItemsReachTheWindow) {
    auto* w = open<ISLE_MAS_WIN>();
    DW_CON_MENU* menu = w->contextMenu();
    ASSERT_NE(menu->action(DW_CON_MENU::Append), nullptr);
    EXPECT_EQ(menu->action(DW_CON_MENU::Append)->text(), "Kalem &Gir");
    menu->action(DW_CON_MENU::Append)->trigger();
    EXPECT_EQ(w->server()->recCount(), 1);
    // Watches the window, since the menu's close destroys it and the plain pointer must not be
    // used afterwards.
    QPointer<ItemEntryWindow> guard(w);
    menu->action(DW_CON_MENU::Close)->trigger();
    // The close only schedules the deletion; sending the event by hand carries it out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    // The appended row is written back even though none of its fields was filled.
    EXPECT_EQ(talvor::state().aIsMas.size(), 1);
}

// ---- Year dialog ------------------------------------------------------------------

TEST(TUTTOP_WIN, SortsKeepsRepeatsAndHandsBackTheTrimmedYear) {
    // The years come unsorted and with a repeat, as GETDIZIYIL can deliver them. The dialog sorts
    // them but does not remove repeats.
    TUTTOP_WIN dlg(nullptr, {"1", "2", "1"});
    EXPECT_EQ(dlg.windowTitle(), "Tutar Toplamı - Yıl Seçimi");
    QStringList items;
    for (int i = 0; i < dlg.comboBox()->count(); ++i)
        items.append(dlg.comboBox()->itemText(i));
    EXPECT_EQ(items, (QStringList{"1", "1", "2"}));
    // Stays null until OK is pressed, which keeps an untouched dialog apart from a chosen year.
    EXPECT_TRUE(dlg.CTTYIL.isNull());
    dlg.comboBox()->setEditText(" 7 ");
    dlg.okButton()->click();
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(dlg.CTTYIL, "7");
}

TEST(TUTTOP_WIN, EnterInTheTypedYearPressesOk) {
    TUTTOP_WIN dlg(nullptr, {"3", "4"});
    dlg.show();
    QLineEdit* edit = dlg.comboBox()->lineEdit();
    // A QComboBox has a line edit only when it is editable, so this also checks that a year can be
    // typed.
    ASSERT_TRUE(edit);
    edit->clear();
    QTest::keyClicks(edit, "12");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(dlg.CTTYIL, "12");
    // By default an editable QComboBox inserts the typed text into its list on Return, so this
    // count depends on that being switched off.
    EXPECT_EQ(dlg.comboBox()->count(), 2); // a typed year is not added to the list
}

TEST(TUTTOP_WIN, EmptyListAndCancel) {
    TUTTOP_WIN empty(nullptr, {});
    // With no years there is no current entry, so OK below hands over an empty year, and the
    // caller has to deal with it.
    EXPECT_EQ(empty.comboBox()->currentIndex(), -1);
    empty.okButton()->click();
    EXPECT_EQ(empty.result(), 1);
    EXPECT_EQ(empty.CTTYIL, "");
    TUTTOP_WIN cancelled(nullptr, {"3"});
    cancelled.comboBox()->setEditText("4");
    cancelled.cancelButton()->click();
    EXPECT_EQ(cancelled.result(), 0);
    // The typed 4 is not handed over after Cancel.
    EXPECT_TRUE(cancelled.CTTYIL.isNull());
}

} // namespace

namespace {

TEST(TALV_GIRMENU, ItemsKeysAndToolbarOfTheItemWindows) {
    TALV_GIRMENU menu;
    struct Item {
        int id;
        QString caption, handler, description;
        QKeySequence key;
    };
    // The order of the rows matters, as the ids gathered from them are compared with commandIds()
    // as a list. A new menu item needs its row at the right place here.
    const Item items[] = {
        {28823, "Kü&çült", "WINDOWCASCADE", "Tali pencereyi küçült", {}},
        {28824, "&Diz...", "WINDOWTILE", "Tali pencereyi dizili olarak düzenle", {}},
        {28826, "&Kapat", "CLOSE", "Tali pencereyi kapat", {}},
        {28828, "&Kes...\tCtrl+X", "CUT", "Kes ve panoya kopyala", QKeySequence("Ctrl+X")},
        {28829, "Ko&pyala\tCtrl+C", "COPY", "Panoya kopyala", QKeySequence("Ctrl+C")},
        {28830, "&Yapıstır\tCtrl+V", "PASTE", "Panodan yapıştır", QKeySequence("Ctrl+V")},
        {28832, "Kalem &Gir", "APPEND", "Yeni kalem - satır ekle", {}},
        {28833, "Kalem &Sil", "IDELETE", "Seçili kalemi - satırı sil", {}},
        {28835, "Tutar &Hesapla\tCtrl+H", "HESTUTAR", "Adet ve fiyat girildiğinde tutarı hesaplat",
         QKeySequence("Ctrl+H")},
        {28836, "Bir Yıl İçin Tutar &Topla\tCtrl+T", "BTUTARTOPLA", "Girilen bir yıl için tutarlar toplanır",
         QKeySequence("Ctrl+T")},
        {28838, "&Hesap Makinesi", "WIN_HESMAK", "Windows hesap makinesini çağır", {}},
        {28840, "&İndeks\tF1", "HELPINDEX", "Yardım indeksini çağır", QKeySequence("F1")},
        {28841, "İçin&dekiler\tF2", "HELPCONTENTS", "İçindekiler listesi", QKeySequence("F2")},
        {28842, "İl&gili Yardım\tF3", "HELPCOMMANDS", "İlgili yardım", QKeySequence("F3")},
        {28844, "&Hakkında....\tF4", "PHAKKINDA", "Program hakkında kredi bilgileri", QKeySequence("F4")},
    };
    QList<int> ids;
    for (const Item& it : items) {
        ids.append(it.id);
        const MenuItemSpec* spec = menu.spec(it.id);
        // Has to be an ASSERT, since the next lines read through the pointer.
        ASSERT_TRUE(spec) << it.id;
        EXPECT_EQ(spec->caption, it.caption);
        EXPECT_EQ(spec->handler, it.handler);
        EXPECT_EQ(spec->description, it.description);
        EXPECT_EQ(spec->shortcut, it.key) << it.id;
        EXPECT_TRUE(menu.isItemEnabled(it.id));
    }
    EXPECT_EQ(menu.commandIds(), ids);
    for (const TALV_GIRMENU_ACCELERATOR::Entry& e : TALV_GIRMENU_ACCELERATOR::entries())
        EXPECT_EQ(menu.spec(e.id)->shortcut, e.key);

    const MenuBitmapList expected = {{28826, 3, {}},   {0, 0, {}},      {28828, 101, {}}, {28829, 31, {}},
                                     {28830, 102, {}}, {0, 0, {}},      {28832, 69, {}},  {28833, 121, {}},
                                     {0, 0, {}},       {28835, 89, {}}, {0, 0, {}},       {28836, 7, {}},
                                     {0, 0, {}},       {28838, 48, {}}, {0, 0, {}},       {28840, 120, {}}};
    ASSERT_TRUE(menu.xjToolBar());
    // Compares the whole list, so the order and the entries of zeros count as much as the buttons.
    EXPECT_EQ(*menu.xjToolBar()->BITMAPS(), expected);
    // The tool tip is the item's description, not its caption.
    EXPECT_EQ(menu.action(28833)->toolTip(), "Seçili kalemi - satırı sil");
}

TEST(DW_CON_MENU, ItemsOfTheContextMenu) {
    // A plain QObject is enough as the target, because the actions are read here and not
    // triggered.
    QObject target;
    DW_CON_MENU menu(&target);
    // Everything sits in one submenu, so the top level has a single action.
    ASSERT_EQ(menu.actions().size(), 1);
    QMenu* edit = menu.actions().first()->menu();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->title(), "&Yazım");
    QStringList captions, handlers;
    for (QAction* a : edit->actions()) {
        captions.append(a->isSeparator() ? "-" : a->text());
        // Separators have no handler, so seven captions go with five handler names.
        if (!a->isSeparator()) handlers.append(DW_CON_MENU::handlerOf(a));
    }
    EXPECT_EQ(captions, (QStringList{"Kalem &Gir", "Kalem &Sil", "-", "Tutar &Hesapla",
                                     "Bir Yıl İçin Tutar &Topla", "-", "&Kapat"}));
    EXPECT_EQ(handlers, (QStringList{"APPEND", "IDELETE", "HESTUTAR", "BTUTARTOPLA", "CLOSE"}));
    // The same description as the menu bar's amount item, though the caption here carries no key.
    EXPECT_EQ(menu.action(DW_CON_MENU::Amount)->statusTip(), "Adet ve fiyat girildiğinde tutarı hesaplat");
}

} // namespace
