/*
 * Sends key events to the edit and check box controls inside dialogs and checks when Esc reaches
 * the dialog's cancel handler, then checks the font description, the menu tick lookup and the
 * toolbar's settings. The dialog class counts its cancels and its finished signals, so a key
 * handled twice would show. Because that class carries Q_OBJECT in a source file, the generated
 * moc file has to be included at the end.
 */
#include "frame/kvcontrols.h"
#include "platform/menutable.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A dialog with a cancel handler, as the preferences dialog has.
class CancellingDialog : public QDialog {
    Q_OBJECT
  public:
    int cancels = 0;
    int finishes = 0;
    CancellingDialog() {
        connect(this, &QDialog::finished, this, [this] { ++finishes; });
    }
    // Q_INVOKABLE enters the method in the meta-object, so it can be called by name by a control
    // that knows its dialog only as a QDialog. The reject call then raises the finished signal
    // counted above.
    Q_INVOKABLE void PBIPTAL() {
        ++cancels;
        reject();
    }
};

} // namespace

TEST(KvControls, EscInAnEditCallsTheDialogsCancelHandlerOnce) {
    CancellingDialog dlg;
    auto* edit = new KVSLE(&dlg);
    dlg.show();
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(dlg.cancels, 0);
    EXPECT_EQ(edit->text(), "a");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(dlg.cancels, 1);
    EXPECT_EQ(dlg.finishes, 1);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

TEST(KvControls, EscOnADialogWithoutCancelHandlerGoesOnLikeAnyKey) {
    QDialog dlg;
    int finishes = 0;
    QObject::connect(&dlg, &QDialog::finished, [&] { ++finishes; });
    auto* edit = new KVSLE(&dlg);
    dlg.show();
    QTest::keyClick(edit, Qt::Key_Escape);
    // Nothing of ours was called; the dialog's own Esc handling closed it.
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
}

// Only pressing Esc may cancel. The ticked box at the end shows that Space did reach its control,
// so the zero count is not due to lost keys.
TEST(KvControls, KeyReleaseAndOtherKeysCallNothing) {
    CancellingDialog dlg;
    auto* edit = new KVSLETAB(&dlg);
    auto* box = new KVCHECKBOX("x", &dlg);
    dlg.show();
    QTest::keyRelease(edit, Qt::Key_Escape);
    QTest::keyRelease(box, Qt::Key_Escape);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_EQ(dlg.cancels, 0);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(dlg.isVisible());
}

TEST(KvControls, EscOnATabPageCancelsTheDialogHoldingTheTabs) {
    for (int which = 0; which < 2; ++which) {
        CancellingDialog dlg;
        auto* layout = new QVBoxLayout(&dlg);
        auto* tabs = new QTabWidget;
        layout->addWidget(tabs);
        // The tab widget puts the page under a container of its own, so the dialog is several
        // parents above the control and looking at the direct parent would not find it.
        auto* page = new QWidget;
        tabs->addTab(page, "1");
        QWidget* control = which == 0 ? static_cast<QWidget*>(new KVSLETAB(page))
                                      : static_cast<QWidget*>(new KVCHECKBOX("a", page));
        dlg.show();
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_EQ(dlg.cancels, 1) << which;
        EXPECT_EQ(dlg.finishes, 1) << which;
    }
}

TEST(KvControls, CreateFontDescribesTheEditorsFixedPitchFont) {
    // The width comes first and the height second; the call with 6 and 12 below tells them apart
    // by measuring 6 pixels. The height is stored negated, -12, while the Qt font made from it has
    // a pixel size of 12.
    const MYFONT f = CREATEFONT(12, 12);
    EXPECT_TRUE(f.isValid());
    EXPECT_EQ(f.faceName, "Courier New");
    EXPECT_EQ(f.height, -12);
    EXPECT_EQ(f.width, 12);
    EXPECT_EQ(f.weight, 400);
    EXPECT_EQ(f.charSet, 162);
    EXPECT_EQ(f.pitchAndFamily, 49);
    EXPECT_EQ(f.escapement, 0);
    EXPECT_EQ(f.orientation, 0);
    EXPECT_EQ(f.outPrecision, 2);
    EXPECT_EQ(f.clipPrecision, 1);
    EXPECT_EQ(f.quality, 0);
    // The font made is as wide as asked, not the face's natural width.
    const QFontMetricsF metrics(f.font());
    EXPECT_NEAR(metrics.horizontalAdvance(QLatin1Char('x')), 12.0, 0.75);
    // Six characters, the blank included, must take 72 pixels within 4.5, so Turkish letters are
    // as wide as the plain ones.
    EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral("Çağ ış")), 6 * 12.0, 6 * 0.75);
    EXPECT_NEAR(QFontMetricsF(CREATEFONT(6, 12).font()).horizontalAdvance(QLatin1Char('m')), 6.0, 0.75);
    EXPECT_EQ(f.italic + f.underline + f.strikeOut, 0);
    EXPECT_EQ(f.font().family(), "Courier New");
    EXPECT_EQ(f.font().pixelSize(), 12);
    EXPECT_TRUE(f.font().fixedPitch());
    EXPECT_FALSE(f.font().bold());
}

TEST(KvControls, MenuIsCheckedFindsItemsByCommandId) {
    QMenu menu;
    auto add = [](QMenu* m, int id, bool checkable, bool checked) {
        QAction* a = m->addAction(QString::number(id));
        // The command id is kept as a property of the action, which is what the lookup goes by;
        // the caption plays no part.
        a->setProperty(menuprops::id, id);
        a->setCheckable(checkable);
        a->setChecked(checked);
    };
    add(&menu, 10, true, true);
    add(&menu, 11, true, false);
    add(&menu, 12, false, false);
    QMenu* sub = menu.addMenu("sub");
    add(sub, 20, true, true);
    EXPECT_TRUE(MENU_ISCHECKED(&menu, 10));
    EXPECT_FALSE(MENU_ISCHECKED(&menu, 11));
    EXPECT_FALSE(MENU_ISCHECKED(&menu, 12));
    // Item 20 sits in the submenu, so the search has to go below the top level. An unknown id and
    // a null menu both count as not ticked.
    EXPECT_TRUE(MENU_ISCHECKED(&menu, 20));
    EXPECT_FALSE(MENU_ISCHECKED(&menu, 99));
    EXPECT_FALSE(MENU_ISCHECKED(nullptr, 10));
}

TEST(KvControls, ToolbarHasNoOwnerAndNoBands) {
    KVTOOLBAR bar;
    EXPECT_EQ(bar.parent(), nullptr);
    EXPECT_FALSE(bar.isMovable());
    EXPECT_FALSE(bar.isFloatable());
}

#include "kvcontrols_test.moc"
