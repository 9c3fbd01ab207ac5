/*
 * Drives the two analysis dialogs directly, without the commands that open them: the tests set
 * texts, boxes and pages, send keys, clicks or focus events, then read the dialog's result and
 * output fields. Edits are rewritten to a fixed width when they lose the focus, and the output
 * fields are filled on OK and stay empty after a cancel. TERCIHLER_WIN refuses an incomplete OK
 * and stays open on a page that still lacks something. UTAHDIALOG closes even when incomplete, but
 * reports its boxes only together with a year.
 */
#include "analysis/tercihlerwin.h"
#include "analysis/utahdialog.h"
#include "analysisfixture.h"
#include "frame/kvcontrols.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Delivers the event straight to the widget and returns once it is handled, so the text can be
// read at once. No real focus moves, which lets it work on a dialog that was never shown or
// activated.
void loseFocus(QWidget* w) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(w, &out);
}

// Shows the dialog without running it modally, so a test can go on after OK or cancel and ask
// whether it is still visible.
struct Preferences {
    TERCIHLER_WIN dialog{nullptr};
    TABCONTROL1_PAGE1* page1() { return dialog.OTPTABCONTROL1_PAGE1; }
    TABCONTROL1_PAGE2* page2() { return dialog.OTPTABCONTROL1_PAGE2; }
    Preferences() { dialog.show(); }
};

} // namespace

TEST(PreferencesDialog, StartsBlank) {
    Preferences p;
    EXPECT_EQ(p.dialog.windowTitle(), QStringLiteral("Tercih Belirleme Diyalogu"));
    EXPECT_EQ(p.dialog.ODCTABCONTROL1->tabText(0), QStringLiteral("Genel Parametre"));
    EXPECT_EQ(p.dialog.ODCTABCONTROL1->tabText(1), QStringLiteral("Kriter Seçimi"));
    EXPECT_EQ(p.dialog.ODCTABCONTROL1->currentIndex(), 0);
    // Gaining the focus normalised the empty rate to blanks.
    EXPECT_TRUE(talvor::isBlank(p.page1()->ODCSLE_CFO->text()));
    EXPECT_TRUE(p.page1()->ODCSLE_IYS->text().isEmpty());
    EXPECT_EQ(p.page1()->ODCCBPBR->count(), 4);
    // The units are right-justified to five characters, and those blanks are part of the value the
    // dialog delivers.
    EXPECT_EQ(p.page1()->ODCCBPBR->itemText(0), QStringLiteral("   TL"));
    EXPECT_EQ(p.page1()->ODCCBPBR->itemText(2), QStringLiteral("    €"));
    EXPECT_EQ(p.page1()->ODCCBPBR->itemText(3), QStringLiteral("    £"));
    EXPECT_EQ(p.page1()->ODCCBPBR->currentText(), QStringLiteral("   TL"));
    for (auto* box : p.page2()->sectionBoxes())
        EXPECT_FALSE(box->isChecked());
    // focusWidget() gives the dialog's own focus child, so the check does not depend on the window
    // becoming active.
    EXPECT_EQ(p.dialog.focusWidget(), p.page1()->ODCSLE_CFO);
    EXPECT_TRUE(p.dialog.OCCPBTAMAM->isDefault());
    EXPECT_FALSE(p.dialog.ODCTABCONTROL1->tabIcon(0).isNull());
    EXPECT_FALSE(p.dialog.ODCTABCONTROL1->tabIcon(1).isNull());
    EXPECT_FALSE(p.dialog.windowIcon().isNull());
}

// The page in view is checked first. On page 1 a missing rate or period keeps the page, and only
// when both are there does a missing section turn to page 2. On page 2 a missing section keeps the
// page even if page 1 is empty too, and a missing period turns back to page 1. The focus goes to
// the rate even when only the period is missing.
TEST(PreferencesDialog, OkDecisionTable) {
    struct Case {
        const char* what;
        bool sections;
        bool rate;
        bool period;
        // Tab index from 0: "page 1" in the case names is index 0.
        int page;
        // expected
        bool closes;
        int pageAfter;
        bool rateFocused;
    };
    const Case cases[] = {
        {"all given on page 1", true, true, true, 0, true, 0, false},
        {"all given on page 2", true, true, true, 1, true, 1, false},
        {"no rate on page 1", true, false, true, 0, false, 0, true},
        {"no period on page 2", true, true, false, 1, false, 0, true},
        {"no section on page 1", false, true, true, 0, false, 1, false},
        {"nothing on page 1", false, false, false, 0, false, 0, true},
        {"no section, no period on page 1", false, true, false, 0, false, 0, true},
        {"no section on page 2", false, true, true, 1, false, 1, false},
        {"nothing on page 2", false, false, false, 1, false, 1, false},
    };
    for (const Case& c : cases) {
        Preferences p;
        if (c.sections) p.page2()->ODCCB_NBD->setChecked(true);
        if (c.rate) p.page1()->ODCSLE_CFO->setText("10");
        if (c.period) p.page1()->ODCSLE_IYS->setText("1");
        p.dialog.ODCTABCONTROL1->setCurrentIndex(c.page);
        // The rate has the focus from the start, so without this step the focus check would hold
        // even if OK moved nothing.
        p.page1()->ODCCBPBR->setFocus(); // somewhere else than the rate
        p.dialog.PBTAMAM();
        EXPECT_EQ(p.dialog.isVisible(), !c.closes) << c.what;
        EXPECT_EQ(p.dialog.result(), c.closes ? 1 : 0) << c.what;
        // A closed dialog has no page or focus to check; the last two columns of those cases are
        // not used.
        if (c.closes) continue;
        EXPECT_EQ(p.dialog.ODCTABCONTROL1->currentIndex(), c.pageAfter) << c.what;
        EXPECT_EQ(p.dialog.focusWidget() == p.page1()->ODCSLE_CFO, c.rateFocused) << c.what;
        // The focus on this box is checked only when OK itself turned from page 1 to page 2.
        if (c.pageAfter == 1 && c.page == 0) {
            EXPECT_EQ(p.dialog.focusWidget(), p.page2()->ODCCB_VGL) << c.what;
        }
    }
}

TEST(PreferencesDialog, FieldsAfterOk) {
    Preferences p;
    p.page1()->ODCSLE_CFO->setText("12,5");
    p.page1()->ODCSLE_IYS->setText("3");
    for (auto* box : {p.page2()->ODCCB_BBN, p.page2()->ODCCB_NAT, p.page2()->ODCCB_AS})
        box->setChecked(true);
    p.page1()->ODCCBPBR->setCurrentIndex(1);
    // The test moves no focus, so the normalised "12.50" and " 3" below have to come from OK
    // itself.
    p.dialog.PBTAMAM();
    EXPECT_EQ(p.dialog.result(), 1);
    // Section numbers count from 1 and come in ascending order.
    EXPECT_EQ(p.dialog.ACRITER, (QList<int>{2, 7, 9}));
    EXPECT_EQ(p.dialog.SCFORAN, QStringLiteral("12.50"));
    EXPECT_EQ(p.dialog.SIYSURE, QStringLiteral(" 3"));
    EXPECT_EQ(p.dialog.SPBIRIM, QStringLiteral("    $"));
}

TEST(PreferencesDialog, TypedCurrencyIsDeliveredAsTyped) {
    Preferences p;
    p.page1()->ODCCBPBR->setEditText("CHF");
    p.page1()->ODCSLE_CFO->setText("5");
    p.page1()->ODCSLE_IYS->setText("1");
    p.page2()->ODCCB_VGL->setChecked(true);
    p.dialog.PBTAMAM();
    // Typed text is not padded: it stays three characters, where the list's own entries have five.
    EXPECT_EQ(p.dialog.SPBIRIM, QStringLiteral("CHF"));
}

TEST(PreferencesDialog, EnterInTheRateReadsTheWholeRate) {
    Preferences p;
    // The section and the period come first, because OK would refuse the Return below without
    // them.
    p.page2()->ODCCB_NBD->setChecked(true);
    p.page1()->ODCSLE_IYS->setText("2");
    QTest::keyClicks(p.page1()->ODCSLE_CFO, "12,5");
    // The rate still has the focus, so "12,5" has not been normalised when Return arrives; the
    // delivered rate must be complete all the same.
    QTest::keyClick(p.page1()->ODCSLE_CFO, Qt::Key_Return);
    EXPECT_EQ(p.dialog.result(), 1);
    EXPECT_FALSE(p.dialog.isVisible());
    EXPECT_EQ(p.dialog.SCFORAN, QStringLiteral("12.50"));
}

TEST(PreferencesDialog, NormalisesOnFocusChange) {
    struct Case {
        bool rate;
        const char* typed;
        const char* shown;
    };
    // The rate is five characters wide and the period two. A comma becomes the decimal point in
    // the rate, so "12,5" gives "12.50", but is dropped from the period, so "2,5" gives "25". The
    // rate also loses its minus sign, and a text without digits turns into blanks.
    for (const Case& c : {Case{true, "12,5", "12.50"}, Case{true, "abc", "     "}, Case{true, "-7", " 7.00"},
                          Case{false, "3", " 3"}, Case{false, "2,5", "25"}}) {
        Preferences p;
        QLineEdit* edit = c.rate ? static_cast<QLineEdit*>(p.page1()->ODCSLE_CFO) : p.page1()->ODCSLE_IYS;
        edit->setText(c.typed);
        loseFocus(edit);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
}

TEST(PreferencesDialog, SelectAll) {
    Preferences p;
    TABCONTROL1_PAGE2* page = p.page2();
    page->OCCPBTSEC->click();
    for (auto* box : page->sectionBoxes())
        EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(page->OCCPBTSEC->text(), QStringLiteral("Tümünü kaldır"));
    page->OCCPBTSEC->click();
    for (auto* box : page->sectionBoxes())
        EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(page->OCCPBTSEC->text(), QStringLiteral("Tümünü seç"));
    // Ticked by hand: the caption follows only the button.
    for (auto* box : page->sectionBoxes())
        box->setChecked(true);
    EXPECT_EQ(page->OCCPBTSEC->text(), QStringLiteral("Tümünü seç"));
    // The click goes by the button's own state and not by the boxes: with all of them ticked it
    // still selects all, and only the caption changes.
    page->OCCPBTSEC->click();
    for (auto* box : page->sectionBoxes())
        EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(page->OCCPBTSEC->text(), QStringLiteral("Tümünü kaldır"));
}

TEST(PreferencesDialog, EscAndCancelEndWithZero) {
    // Three ways out: Esc in an edit on page 1, Esc in a box on page 2, and the cancel button. The
    // key goes straight to the widget, so page 2 need not be in view.
    for (int where = 0; where < 3; ++where) {
        Preferences p;
        p.page1()->ODCSLE_CFO->setText("10");
        p.page2()->ODCCB_RO->setChecked(true);
        if (where == 0) QTest::keyClick(p.page1()->ODCSLE_IYS, Qt::Key_Escape);
        if (where == 1) QTest::keyClick(p.page2()->ODCCB_AS, Qt::Key_Escape);
        if (where == 2) p.dialog.OCCPBIPTAL->click();
        EXPECT_FALSE(p.dialog.isVisible()) << where;
        EXPECT_EQ(p.dialog.result(), 0) << where;
        EXPECT_TRUE(p.dialog.ACRITER.isEmpty()) << where;
        EXPECT_TRUE(p.dialog.SCFORAN.isEmpty()) << where;
    }
}

TEST(ForecastDialog, StartsBlank) {
    UTAHDIALOG d(nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Tahmin Yılı & Hesap Tercihi"));
    EXPECT_TRUE(d.OCCSLETAHYIL->text().isEmpty());
    EXPECT_FALSE(d.OCCCBVERILER->isChecked() || d.OCCCBYORT->isChecked() || d.OCCCBEKKARE->isChecked());
    EXPECT_EQ(d.OCCPBTSEC->text(), QStringLiteral("Tümünü seç"));
    // The dialog has not been shown, so this focus was set while it was being built.
    EXPECT_EQ(d.focusWidget(), d.OCCSLETAHYIL);
    EXPECT_FALSE(d.OCCPBTAMAM->isDefault());
    EXPECT_FALSE(d.OCCPBTAMAM->autoDefault());
}

TEST(ForecastDialog, OkCases) {
    struct Case {
        const char* what;
        const char* year;
        bool listing, semi, least;
        const char* expectedYear;
    };
    // The year is right-justified to eight characters and loses its letters: "20a1" gives five
    // blanks and "201". An empty year is delivered empty, not as blanks.
    const Case cases[] = {
        {"year, no box", "2010", false, false, false, "    2010"},
        {"boxes, no year", "", true, true, true, ""},
        {"year and two boxes", "2010", true, false, true, "    2010"},
        {"year with a letter", "20a1", false, true, false, "     201"},
    };
    for (const Case& c : cases) {
        UTAHDIALOG d(nullptr);
        d.show();
        d.OCCSLETAHYIL->setText(c.year);
        d.OCCCBVERILER->setChecked(c.listing);
        d.OCCCBYORT->setChecked(c.semi);
        d.OCCCBEKKARE->setChecked(c.least);
        // click() does not move the focus, so the loss that a real mouse click would cause is sent
        // by hand.
        loseFocus(d.OCCSLETAHYIL);
        d.OCCPBTAMAM->click();
        EXPECT_EQ(d.result(), 1) << c.what;
        EXPECT_FALSE(d.isVisible()) << c.what;
        EXPECT_EQ(d.SRYILVAL, QString::fromLatin1(c.expectedYear)) << c.what;
        // Ticked boxes count only with a year: the second case ticks all three and must still
        // deliver three false values.
        const bool filled = !QString::fromLatin1(c.expectedYear).isEmpty();
        EXPECT_EQ(d.LCMVERI, filled && c.listing) << c.what;
        EXPECT_EQ(d.LCBYORT, filled && c.semi) << c.what;
        EXPECT_EQ(d.LCBEKKA, filled && c.least) << c.what;
    }
}

TEST(ForecastDialog, YearNormalisedWhenItsEditLosesTheFocus) {
    UTAHDIALOG d(nullptr);
    d.OCCSLETAHYIL->setText("20a1");
    loseFocus(d.OCCSLETAHYIL);
    EXPECT_EQ(d.OCCSLETAHYIL->text(), QStringLiteral("     201"));
    // No digits are left here, so the edit shows eight blanks and not an empty text.
    d.OCCSLETAHYIL->setText("yıl");
    loseFocus(d.OCCSLETAHYIL);
    EXPECT_EQ(d.OCCSLETAHYIL->text(), QString(8, ' '));
}

TEST(ForecastDialog, SelectAllAndCancel) {
    UTAHDIALOG d(nullptr);
    d.show();
    d.OCCSLETAHYIL->setText("2010");
    d.OCCPBTSEC->click();
    EXPECT_TRUE(d.OCCCBVERILER->isChecked() && d.OCCCBYORT->isChecked() && d.OCCCBEKKARE->isChecked());
    EXPECT_EQ(d.OCCPBTSEC->text(), QStringLiteral("Tümünü kaldır"));
    d.OCCPBTSEC->click();
    EXPECT_FALSE(d.OCCCBVERILER->isChecked() || d.OCCCBYORT->isChecked() || d.OCCCBEKKARE->isChecked());
    EXPECT_EQ(d.OCCPBTSEC->text(), QStringLiteral("Tümünü seç"));
    // Everything is ticked again and the year is there, so the empty fields below can only come
    // from the cancel.
    d.OCCPBTSEC->click();
    d.OCCPBIPTAL->click();
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(d.SRYILVAL.isEmpty());
    EXPECT_FALSE(d.LCMVERI || d.LCBYORT || d.LCBEKKA);
}

TEST(ForecastDialog, EnterInTheYearDoesNotConfirm) {
    UTAHDIALOG d(nullptr);
    d.show();
    QTest::keyClicks(d.OCCSLETAHYIL, "2010");
    // OK is neither default nor autoDefault in this dialog, so Return does not press it; a
    // confirmed year would have filled SRYILVAL.
    QTest::keyClick(d.OCCSLETAHYIL, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.SRYILVAL.isEmpty());
    QTest::keyClick(d.OCCSLETAHYIL, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), 0);
    EXPECT_TRUE(d.SRYILVAL.isEmpty());
}

// Check-box captions must be readable whatever font the desktop gives the dialogs.
TEST(AnalysisDialogs, CaptionsAreNotCut) {
    // Both dialogs are shown before measuring, because a widget's width is settled only once its
    // layout has run.
    Preferences p;
    UTAHDIALOG forecast(nullptr);
    forecast.show();
    for (QWidget* dialog : {static_cast<QWidget*>(&p.dialog), static_cast<QWidget*>(&forecast)}) {
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>()) {
            // The search also returns push buttons and tab controls; only check boxes with a
            // caption are measured.
            if (b->text().isEmpty() || !qobject_cast<QCheckBox*>(b)) continue;
            // The size hint covers the tick box and the whole caption in the current font, so a
            // narrower widget would cut the text.
            EXPECT_LE(b->sizeHint().width(), b->width()) << b->text().toStdString();
        }
    }
}
