/*
 * Drives the main window through its menus, child windows, help window and status line, and checks
 * what a user would see. The fixture gives each test a new window and clears the process-wide data
 * state around it. Small widget and object classes record the commands they receive, which shows
 * who got a command when several could have. Tests that change the data state call MI_ENADISABLE()
 * before they look at the menu again. Tests that depend on the deletion of a window or menu flush
 * the deferred deletes themselves, because no event loop runs between their steps.
 */
#include "frame/emptyshellmenu.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "frame/windowbases.h"
#include "platform/core/dbftable.h"
#include "platform/uiservices.h"

#include "testmain.h"

#include <QCloseEvent>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using E = EMPTYSHELLMENU;

// The data state outlives each test, so it is cleared before the window is built and again after
// it is gone; otherwise an open file or filled table would change the next test's enabled items.
struct ShellFixture : ::testing::Test {
    // Declared before the shell, so it is destroyed after it. The member shares its name with the
    // namespace, but ui::Reply in a test still finds the namespace, as lookup before :: ignores
    // objects.
    ui::ScriptedUiGuard ui;
    std::unique_ptr<STANDARDSHELLWINDOW> shell;
    void SetUp() override {
        talvor::state().oVeriDosyasi.reset();
        talvor::state().resetDataModel();
        shell = std::make_unique<STANDARDSHELLWINDOW>();
    }
    void TearDown() override {
        shell.reset();
        talvor::state().oVeriDosyasi.reset();
        talvor::state().resetDataModel();
    }
    CommandMenuBar* menu() const { return shell->shellMenu(); }
    // Returns the ids in the order of commandIds(), so a comparison with a list checks that order
    // as well.
    QList<int> enabledItems() const {
        QList<int> out;
        for (int id : menu()->commandIds())
            if (menu()->isItemEnabled(id)) out.append(id);
        return out;
    }
    QList<int> enabledButtons() const {
        QList<int> out;
        QToolBar* tb = menu()->toolBar();
        for (QAction* a : tb->actions()) {
            if (a->isSeparator()) continue;
            // Asks the button itself and not the action, so the result is what the toolbar shows.
            // The id stored on the action links the button to its menu item.
            auto* button = qobject_cast<QToolButton*>(tb->widgetForAction(a));
            if (button && button->isEnabled()) out.append(a->property(menuprops::id).toInt());
        }
        return out;
    }
    // A table without content is enough: these tests need only the pointer to be set, which stands
    // for an open file.
    static void openFile() { talvor::state().oVeriDosyasi = std::make_shared<DbfTable>(); }
};

// A child window with a command of its own and a MENUCOMMAND.
class Child : public QWidget {
    Q_OBJECT
  public:
    // What reached this window, in order: commands by name and attempts to close it as "close".
    QStringList calls;
    // Tests that set this clear it again before they end, so that the window no longer resists
    // when the shell is taken down.
    bool refuseClose = false;
  public slots:
    // Being a slot, it is known by name to Qt's meta-object system, and the tests name their
    // commands as strings.
    void HELPINDEX() { calls << "HELPINDEX"; }
    void MENUCOMMAND(int id, const QString& handler) {
        calls << QString("MENUCOMMAND %1 %2").arg(id).arg(handler);
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        // Noted before the decision, so a refused attempt is counted too.
        calls << "close";
        if (refuseClose)
            e->ignore();
        else
            e->accept();
    }
};

// Has neither commands nor MENUCOMMAND, for the cases in which the active child cannot take a
// command.
class PlainChild : public QWidget {
    Q_OBJECT
};

class Provider : public QObject {
    Q_OBJECT
  public:
    QStringList calls;
  public slots:
    void EHESAPLAR() { calls << "EHESAPLAR"; }
    void ISMASGIR() { calls << "ISMASGIR"; }
    // A command that the shell and Child have as well. Its entry reads differently, so a call that
    // went to the provider by mistake would be recognised.
    void HELPINDEX() { calls << "provider HELPINDEX"; }
};

} // namespace

// The state of a window with no file open: seven items are enabled, and the toolbar has buttons
// for only four of those.
TEST_F(ShellFixture, StartsWithTheNoFileCaptionIconAndOnlyTheAlwaysEnabledItems) {
    EXPECT_EQ(shell->windowTitle(), "TALVOR 2.0 - " + talvor::descriptiveTitle());
    EXPECT_EQ(shell->windowTitle(), STANDARDSHELLWINDOW::noFileCaption());
    EXPECT_FALSE(shell->windowIcon().isNull());
    EXPECT_EQ(STANDARDSHELLWINDOW::instance(), shell.get());
    EXPECT_NE(shell->PRINTER(), nullptr);
    EXPECT_EQ(shell->actualMenu(), shell->shellMenu());
    EXPECT_EQ(enabledItems(), (QList<int>{E::FileNew, E::FileOpen, E::FileExit, E::ReportEditor, E::HelpIndex,
                                          E::HelpContents, E::About}));
    EXPECT_EQ(enabledButtons(), (QList<int>{E::FileNew, E::FileOpen, E::ReportEditor, E::HelpIndex}));
}

// The texts are compared exactly, including trailing spaces and the part after the tab. That part
// is only a label; the key that really works is the action's shortcut, which is checked
// separately.
TEST_F(ShellFixture, MainMenuLayoutCaptionsAndKeys) {
    const QList<QAction*> titles = menu()->actions();
    QStringList titleTexts;
    for (QAction* a : titles)
        titleTexts << a->text();
    EXPECT_EQ(titleTexts, (QStringList{"&Dosya", "&Veri Girişi", "&Rapor Hazırla", "&Sonuçlar ", "&Yardım"}));
    QStringList fileItems;
    for (QAction* a : menu()->popupMenu(E::FileMenu)->actions())
        fileItems << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(fileItems, (QStringList{"&Yeni...\tCtrl+Y", "-", "&Aç...\tCtrl+A", "&Kapat\tCtrl+K", "-",
                                      "Kay&det\tCtrl+D", "&Farklı Kaydet\tCtrl+F", "-", "&Çıkış\tAlt+F4"}));
    QStringList entry;
    for (QAction* a : menu()->popupMenu(E::EntryMenu)->actions())
        entry << (a->isSeparator() ? "-" : a->text());
    EXPECT_EQ(entry, (QStringList{"&Talvor Verileri ", "-", "Pro&jeksiyon Verileri"}));
    EXPECT_EQ(menu()->action(E::OperatingCosts)->text(), "&İşletme Masrafları Girişi\tCtrl+i");
    EXPECT_EQ(menu()->action(E::OperatingCosts)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_I));
    EXPECT_EQ(menu()->action(E::Forecast)->statusTip(), "A&T tahmin rapor diyağunu çağır ");
    EXPECT_EQ(menu()->action(E::FileExit)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
    // An empty key sequence means that the item has no shortcut.
    EXPECT_EQ(menu()->action(E::TimeSeries)->shortcut(), QKeySequence());
    EXPECT_EQ(menu()->action(E::HelpIndex)->property(menuprops::helpContext).toString(), "Help_Index");
    // Toolbar order, images and tips.
    QStringList buttons;
    // Each button becomes image:id:tip, so "1:28371:Yeni veri dosyası" is image 1 on command
    // 28371. One list thus checks order, grouping, images and tips together.
    for (QAction* a : menu()->toolBar()->actions())
        buttons << (a->isSeparator() ? QString("-")
                                     : QString("%1:%2:%3")
                                           .arg(a->property(menuprops::image).toInt())
                                           .arg(a->property(menuprops::id).toInt())
                                           .arg(a->toolTip()));
    EXPECT_EQ(buttons,
              (QStringList{"1:28371:Yeni veri dosyası", "-", "2:28373:Veri dosyası aç",
                           "3:28374:Açık dosyayı kapat", "4:28376:Değişiklikleri kaydet", "-",
                           "90:28391:Hesapları yürüt", "91:28393:Tahmin",
                           "112:28395:Hesap sonuçlarını gözle ve yazdır", "-", "120:28397:Yardım indeksi"}));
}

// Two levels of enabling: the file and entry items need only an open file, while the two reports
// also need data in the tables.
TEST_F(ShellFixture, OpenFileEnablesDataItemsAndReportItemsFollowTheirTests) {
    openFile();
    shell->MI_ENADISABLE();
    for (int id : {E::FileClose, E::FileSave, E::FileSaveAs, E::InvestmentCosts, E::OperatingCosts,
                   E::OperatingIncome, E::TimeSeries})
        EXPECT_TRUE(menu()->isItemEnabled(id)) << id;
    EXPECT_FALSE(menu()->isItemEnabled(E::Economics));
    EXPECT_FALSE(menu()->isItemEnabled(E::Forecast));

    auto& s = talvor::state();
    const talvor::ItemRow row{"1", "Kalem", "1", "10", "10.00"};
    // One row in each of the three item tables and four in the series are enough for both reports.
    s.aYatMas = s.aIsMas = s.aIsGel = {row};
    const talvor::ItemRow seri{"1", "2001", "100"};
    s.aSeri = {seri, seri, seri, seri};
    shell->MI_ENADISABLE();
    EXPECT_TRUE(menu()->isItemEnabled(E::Economics));
    EXPECT_TRUE(menu()->isItemEnabled(E::Forecast));
    EXPECT_TRUE(enabledButtons().contains(E::Economics));

    // An entry window empties one table and writes back: disabled again, file still open.
    s.aIsGel.clear();
    // Goes from four rows to three, which is too few for the forecast. The emptied aIsGel does the
    // same to the other report, so each is switched off by its own data.
    s.aSeri.removeLast();
    shell->MI_ENADISABLE();
    EXPECT_FALSE(menu()->isItemEnabled(E::Economics));
    EXPECT_FALSE(menu()->isItemEnabled(E::Forecast));
    EXPECT_FALSE(enabledButtons().contains(E::Economics));
    EXPECT_TRUE(menu()->isItemEnabled(E::FileClose));
}

// Every field gets a value other than its empty one, so that both a reset and the lack of one can
// be seen. The file is closed in two steps: the pointer is dropped, then MI_ENADISABLE() runs.
TEST_F(ShellFixture, ClosingResetsTheDataModelButKeepsCurrencyAndTotals) {
    openFile();
    auto& s = talvor::state();
    const talvor::ItemRow row{"1", "Kalem", "1", "10", "10.00"};
    s.aYatMas = s.aIsMas = s.aIsGel = {row};
    s.aSeri = {{"1", "2001", "5"}};
    s.lYatMasDeg = s.lIsMasDeg = s.lIsGelDeg = s.lSeriDeg = s.lNbdHazir = true;
    s.nFaiz = 12;
    s.nIlkYatSure = 2;
    s.aSecim = {1, 2};
    s.aYilYat = s.aYilMas = s.aYilGel = s.aYilAmort = {{0, 5.0}};
    s.cRapor = "rapor";
    s.cRaporDosya = "/tmp/a.TXT";
    s.cParaBirimi = "TL";
    s.nTbdYat = 1;
    s.nTbdMas = 2;
    s.nTbdGel = 3;
    s.nTbdAmort = 4;
    s.nMaxGelYil = 7;
    s.uPano = QString("pano");
    // Run once with the file open, so that the later call sees a change from open to closed.
    shell->MI_ENADISABLE();
    // A caption as it would be with a file, so that the return to the no-file caption is visible.
    shell->setWindowTitle("TALVOR 2.0 - /tmp/A.TVD");

    s.oVeriDosyasi.reset();
    shell->MI_ENADISABLE();
    EXPECT_EQ(shell->windowTitle(), STANDARDSHELLWINDOW::noFileCaption());
    EXPECT_TRUE(s.aYatMas.isEmpty() && s.aIsMas.isEmpty() && s.aIsGel.isEmpty() && s.aSeri.isEmpty());
    EXPECT_TRUE(s.aYilYat.isEmpty() && s.aYilMas.isEmpty() && s.aYilGel.isEmpty() && s.aYilAmort.isEmpty());
    EXPECT_TRUE(s.aSecim.isEmpty());
    EXPECT_FALSE(s.lYatMasDeg || s.lIsMasDeg || s.lIsGelDeg || s.lSeriDeg || s.lNbdHazir);
    EXPECT_EQ(s.nFaiz, 0.0);
    EXPECT_EQ(s.nIlkYatSure, 0.0);
    EXPECT_TRUE(s.cRapor.isEmpty());
    EXPECT_TRUE(s.cRaporDosya.isEmpty());
    // From here to uPano: the values that have to survive the closing.
    EXPECT_EQ(s.cParaBirimi, "TL");
    EXPECT_EQ(s.nTbdYat, 1.0);
    EXPECT_EQ(s.nTbdMas, 2.0);
    EXPECT_EQ(s.nTbdGel, 3.0);
    EXPECT_EQ(s.nTbdAmort, 4.0);
    EXPECT_EQ(s.nMaxGelYil, 7);
    EXPECT_EQ(s.uPano, QVariant(QString("pano")));
    for (int id : {E::FileClose, E::FileSave, E::FileSaveAs, E::InvestmentCosts, E::OperatingCosts,
                   E::OperatingIncome, E::TimeSeries, E::Economics, E::Forecast})
        EXPECT_FALSE(menu()->isItemEnabled(id)) << id;
    // Closing keeps these values in the shared state, so the test empties them itself before the
    // next one runs.
    s.cParaBirimi.clear();
    s.nTbdYat = s.nTbdMas = s.nTbdGel = s.nTbdAmort = 0;
    s.nMaxGelYil = 0;
    s.uPano = QVariant();
}

// Walks down the order of receivers one step at a time, each time with a command that the earlier
// ones lack. The return value tells whether anybody took it.
TEST_F(ShellFixture, CommandGoesToTheActiveChildElseShellElseProviderElseMenuCommand) {
    Provider provider;
    shell->addCommandProvider(&provider);
    // No child: the shell's own method.
    EXPECT_TRUE(shell->runCommand("HELPINDEX"));
    ASSERT_NE(shell->helpWindow(), nullptr);
    EXPECT_EQ(shell->helpWindow()->currentTopic(), "HelpIndex");
    shell->helpWindow()->close();

    auto* child = new Child;
    shell->addChild(child);
    // A newly added child becomes the active one; the following steps depend on that.
    ASSERT_EQ(shell->activeChild(), child);
    EXPECT_TRUE(shell->runCommand("HELPINDEX"));
    EXPECT_EQ(child->calls, QStringList{"HELPINDEX"});
    // The provider has HELPINDEX too, so its empty list shows that the command stopped at the
    // child.
    EXPECT_TRUE(provider.calls.isEmpty());
    // Neither the child nor the shell has it: the provider.
    EXPECT_TRUE(shell->runCommand("EHESAPLAR", E::Economics));
    EXPECT_EQ(provider.calls, QStringList{"EHESAPLAR"});
    // Nobody has it: the child's MENUCOMMAND gets the id and the name.
    EXPECT_TRUE(shell->runCommand("BILINMEYEN", 4711));
    EXPECT_EQ(child->calls.last(), "MENUCOMMAND 4711 BILINMEYEN");

    // A child without MENUCOMMAND: the command is not handled.
    auto* plain = new PlainChild;
    // The first child stays open but is no longer active, so its MENUCOMMAND is not asked for the
    // next command.
    shell->addChild(plain);
    EXPECT_FALSE(shell->runCommand("BILINMEYEN", 1));
    // The plain child has no HELPINDEX: the shell's runs.
    EXPECT_TRUE(shell->runCommand("HELPINDEX"));
    // Still the one call from before: an inactive child gets nothing, even though it has the
    // command.
    EXPECT_EQ(child->calls.count("HELPINDEX"), 1);
}

TEST_F(ShellFixture, QtsOwnSlotsAreNoCommandHandlers) {
    // "CLOSE" names a child window's own close command; where no window of
    // ours has it, it must not reach the shell's Qt close() and end the program.
    shell->show();
    auto* plain = new PlainChild;
    shell->addChild(plain);
    EXPECT_FALSE(shell->runCommand("CLOSE", 1));
    // Spelled exactly like Qt's own slot, while "CLOSE" above differs from it in case; neither may
    // be found.
    EXPECT_FALSE(shell->runCommand("hide", 1));
    EXPECT_TRUE(shell->isVisible());
    EXPECT_TRUE(plain->isVisible());
}

// A disabled QAction ignores trigger(), so a file is opened first to enable the item. The
// provider's entry then shows which command name the item carries.
TEST_F(ShellFixture, MenuItemTriggersAreRouted) {
    Provider provider;
    shell->addCommandProvider(&provider);
    openFile();
    shell->MI_ENADISABLE();
    menu()->action(E::OperatingCosts)->trigger();
    EXPECT_EQ(provider.calls, QStringList{"ISMASGIR"});
}

TEST_F(ShellFixture, CtrlIRunsOperatingCostsEntry) {
    Provider provider;
    shell->addCommandProvider(&provider);
    openFile();
    shell->MI_ENADISABLE();
    shell->show();
    shell->activateWindow();
    // Lets the activation take effect. Shortcuts work only in the active window, and the assertion
    // that follows keeps a failed activation from looking like a wrong shortcut.
    QCoreApplication::processEvents();
    ASSERT_TRUE(shell->isActiveWindow());
    QTest::keyClick(shell.get(), Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(provider.calls, QStringList{"ISMASGIR"});
}

// Both bars use F1. Two live shortcuts with the same key in one window are ambiguous to Qt and
// would trigger neither action, so the hidden bar has to give up its keys.
TEST_F(ShellFixture, ChildMenuReplacesTheShellsWhileActiveAndOnlyItsKeysLive) {
    auto* child = new Child;
    QMdiSubWindow* sw = shell->addChild(child);
    // The ids 1 and 2 are local to this bar; commands are told apart by their names.
    auto* childMenu = new XJMENU({MenuItemSpec::popup(
        1, "&Pencere",
        {MenuItemSpec::command(2, "&İndeks\tF1", "HELPINDEX", "Yardım", {}, QKeySequence(Qt::Key_F1))})});
    shell->setChildMenu(child, childMenu);
    EXPECT_EQ(shell->actualMenu(), childMenu);
    // The shell has not been shown yet, so isVisible() would be false for both bars; isVisibleTo()
    // tells what would be visible once it is.
    EXPECT_TRUE(childMenu->isVisibleTo(shell.get()));
    EXPECT_FALSE(shell->shellMenu()->isVisibleTo(shell.get()));
    EXPECT_TRUE(shell->shellMenu()->action(E::HelpIndex)->shortcut().isEmpty());
    EXPECT_EQ(childMenu->action(2)->shortcut(), QKeySequence(Qt::Key_F1));

    shell->show();
    shell->activateWindow();
    QCoreApplication::processEvents();
    QTest::keyClick(shell.get(), Qt::Key_F1);
    EXPECT_EQ(child->calls, QStringList{"HELPINDEX"});

    // The child closes: the shell's menu is back with its keys.
    sw->close();
    // The closed window goes away by deferred deletion, which has to happen before the menu is
    // looked at again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(shell->actualMenu(), shell->shellMenu());
    EXPECT_EQ(shell->shellMenu()->action(E::HelpIndex)->shortcut(), QKeySequence(Qt::Key_F1));
}

// A QPointer becomes null when its object is destroyed, which makes the deletion of the replaced
// bar visible. It is deferred, so it is checked only after the flush.
TEST_F(ShellFixture, SwappingTheShellMenuDeletesTheOldOne) {
    QPointer<CommandMenuBar> old = shell->shellMenu();
    auto* other =
        new XJMENU({MenuItemSpec::popup(1, "&Dosya", {MenuItemSpec::command(2, "&Yeni", "FILENEW", "")})});
    shell->setShellMenu(other);
    EXPECT_EQ(shell->actualMenu(), other);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    // MI_ENADISABLE on a menu without the main menu's ids changes nothing there.
    shell->MI_ENADISABLE();
    EXPECT_TRUE(other->isItemEnabled(2));
    // Back to a main menu: MI_ENADISABLE() has to act on the new bar, which shows the state
    // without a file.
    shell->setShellMenu(new EMPTYSHELLMENU(shell.get()));
    shell->MI_ENADISABLE();
    EXPECT_FALSE(shell->shellMenu()->isItemEnabled(E::FileClose));
    EXPECT_TRUE(shell->shellMenu()->isItemEnabled(E::FileNew));
}

// The child has the full size of the client area but stays a normal window, not a maximized one.
TEST_F(ShellFixture, AddChildFillsTheClientAreaAtItsTopLeft) {
    shell->resize(700, 500);
    shell->show();
    auto* child = new PlainChild;
    QMdiSubWindow* sw = shell->addChild(child);
    EXPECT_EQ(sw->pos(), QPoint(0, 0));
    EXPECT_EQ(sw->size(), shell->mdiArea()->viewport()->size());
    EXPECT_FALSE(sw->isMaximized());
    EXPECT_FALSE(sw->isMinimized());
}

TEST_F(ShellFixture, CloseDataWindowsClosesOnlyDataWindowsAndReportsRefusal) {
    auto* data = new Child;
    // This dynamic property is what marks a child as a data window; its class plays no part, since
    // both children here are of the same one.
    data->setProperty("talvorDataWindow", true);
    auto* other = new Child;
    // Guarded pointers, because closing may delete these windows and the checks below ask exactly
    // that.
    QPointer<QMdiSubWindow> dataSw = shell->addChild(data);
    QPointer<QMdiSubWindow> otherSw = shell->addChild(other);
    EXPECT_TRUE(shell->closeDataWindows());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dataSw.isNull());
    ASSERT_FALSE(otherSw.isNull());
    // The shell is never shown in this test, so isVisible() would be false in any case; isHidden()
    // asks whether the window itself was hidden.
    EXPECT_FALSE(otherSw->isHidden());

    // One refusing data window is enough to make the result false.
    auto* stubborn = new Child;
    stubborn->setProperty("talvorDataWindow", true);
    stubborn->refuseClose = true;
    shell->addChild(stubborn);
    EXPECT_FALSE(shell->closeDataWindows());
    stubborn->refuseClose = false;
}

// Three attempts: answer No, answer Yes with a child that refuses, and answer Yes with a child
// that agrees. Each question uses up one queued reply.
TEST_F(ShellFixture, ShellCloseAsksFirstAndIsCancelledWhileAChildStaysOpen) {
    shell->show();
    auto* stubborn = new Child;
    stubborn->refuseClose = true;
    shell->addChild(stubborn);
    // The exit question comes first: No leaves the children alone.
    ui->pushReply(ui::Reply::No);
    EXPECT_FALSE(shell->close());
    EXPECT_EQ(ui->messageCount(), 1);
    // An empty list shows that the children were not even asked to close before the question was
    // answered.
    EXPECT_TRUE(stubborn->calls.isEmpty());
    // Yes, and a child that stays open stops the exit.
    ui->pushReply(ui::Reply::Yes);
    EXPECT_FALSE(shell->close());
    EXPECT_TRUE(shell->isVisible());
    // The child was asked exactly once, and its refusal left the shell open.
    EXPECT_EQ(stubborn->calls, QStringList{"close"});
    stubborn->refuseClose = false;
    ui->pushReply(ui::Reply::Yes);
    EXPECT_TRUE(shell->close());
    // The refused attempt and the accepted one make two.
    EXPECT_EQ(stubborn->calls.size(), 2);
}

// Positions depend on the style, so the checks describe the arrangement and not fixed coordinates.
TEST_F(ShellFixture, WindowArrangementCommands) {
    shell->resize(800, 600);
    shell->show();
    QList<QMdiSubWindow*> subs;
    for (int i = 0; i < 3; ++i)
        subs << shell->addChild(new PlainChild);
    EXPECT_TRUE(shell->runCommand("WINDOWTILE"));
    const QRect area(QPoint(0, 0), shell->mdiArea()->viewport()->size());
    for (QMdiSubWindow* sw : subs) {
        EXPECT_TRUE(area.contains(sw->geometry())) << sw->geometry().x() << "," << sw->geometry().y();
        // Each tile covers less than the whole area, so a window that still fills it, as after
        // addChild(), would fail here.
        EXPECT_LT(sw->width() * sw->height(), area.width() * area.height());
    }
    EXPECT_TRUE(shell->runCommand("WINDOWCASCADE"));
    EXPECT_NE(subs.at(0)->pos(), subs.at(1)->pos());
    subs.at(0)->showMinimized();
    subs.at(1)->showMinimized();
    EXPECT_TRUE(shell->runCommand("WINDOWICON"));
    // The minimized windows stand on the lower edge. bottom() is top + height - 1 for both
    // rectangles, so in an area 500 high both give 499.
    EXPECT_EQ(subs.at(0)->geometry().bottom(), area.bottom());
    EXPECT_EQ(subs.at(1)->geometry().bottom(), area.bottom());
    EXPECT_EQ(subs.at(0)->x(), 0);
    // They stand side by side from the left without a gap: if the first is 200 wide, the second
    // starts at x = 200.
    EXPECT_EQ(subs.at(1)->x(), subs.at(0)->width());
}

// The name of the topic alone does not show that there is a page for it, so topicFound() and the
// visible text are checked as well.
TEST_F(ShellFixture, HelpCommandsShowTheirTopics) {
    for (const auto& [command, topic] :
         {std::pair{"HELPINDEX", "HelpIndex"}, std::pair{"HELPCONTENTS", "HelpContents"},
          std::pair{"HELPUSINGHELP", "HelpOnHelp"}}) {
        EXPECT_TRUE(shell->runCommand(command));
        ASSERT_NE(shell->helpWindow(), nullptr);
        EXPECT_EQ(shell->helpWindow()->currentTopic(), topic);
        EXPECT_TRUE(shell->helpWindow()->topicFound()) << topic;
        EXPECT_FALSE(shell->helpWindow()->browser()->toPlainText().trimmed().isEmpty());
    }
    // F1 on a highlighted item shows the item's help context.
    emit menu()->helpRequested("File_Saveas");
    EXPECT_EQ(shell->helpWindow()->currentTopic(), "File_Saveas");
    EXPECT_TRUE(shell->helpWindow()->topicFound());
}

TEST_F(ShellFixture, HighlightedItemDescriptionGoesToTheStatusLine) {
    // Emitting hovered() replaces moving the mouse over the item; what is tested is the path from
    // the popup's signal to the status line.
    emit shell->shellMenu()->popupMenu(E::FileMenu)->hovered(shell->shellMenu()->action(E::FileNew));
    EXPECT_EQ(shell->statusBar()->currentMessage(), "Yeni veri dosyası oluştur");
    shell->setStatusMessage("Hazır");
    EXPECT_EQ(shell->statusMessage(), "Hazır");
}

// When a menu hides, its item's description has to go, but a text that was set in the meantime
// must stay. The two halves differ only in the setStatusMessage() call before hide().
TEST_F(ShellFixture, AClosedMenuTakesItsDescriptionButNotACommandsMessage) {
    QMenu* file = shell->shellMenu()->popupMenu(E::FileMenu);
    file->popup(shell->mapToGlobal(QPoint(10, 10)));
    emit file->hovered(shell->shellMenu()->action(E::FileNew));
    EXPECT_EQ(shell->statusMessage(), "Yeni veri dosyası oluştur");
    file->hide();
    EXPECT_EQ(shell->statusMessage(), QString());

    // A command chosen in the menu says something before the menu is gone.
    file->popup(shell->mapToGlobal(QPoint(10, 10)));
    emit file->hovered(shell->shellMenu()->action(E::FileNew));
    shell->setStatusMessage("Dosya oluşturuldu!");
    file->hide();
    EXPECT_EQ(shell->statusMessage(), "Dosya oluşturuldu!");
}

TEST_F(ShellFixture, ScreenshotOfTheShell) {
    shell->resize(800, 600);
    shell->show();
    shell->shellMenu()->popupMenu(E::FileMenu); // built
    QCoreApplication::processEvents();
    const QPixmap shot = shell->grab();
    ASSERT_FALSE(shot.isNull());
    // Written to the build folder and left there, so the picture can be looked at after the run.
    const QString path = QStringLiteral(TALVOR_BINARY_DIR) + "/shell-screenshot.png";
    ASSERT_TRUE(shot.save(path));
    EXPECT_TRUE(QFileInfo::exists(path));
}

#include "standardshellwindow_test.moc"

// For the shell the answer is the bar now showing, which is the child's while that child is
// active. A child without a bar gives null and not the shell's bar, and a null window gives null.
TEST_F(ShellFixture, MenuOfWindowIsTheVisibleBarForTheShellAndTheOwnForAChild) {
    EXPECT_EQ(menuOfWindow(shell.get()), shell->shellMenu());
    auto* child = new Child;
    shell->addChild(child);
    EXPECT_EQ(menuOfWindow(child), nullptr);
    auto* childBar = new XJMENU({MenuItemSpec::popup(1, "&P", {MenuItemSpec::command(2, "&X", "X", "")})});
    shell->setChildMenu(child, childBar);
    EXPECT_EQ(menuOfWindow(shell.get()), childBar);
    EXPECT_EQ(menuOfWindow(child), childBar);
    EXPECT_EQ(menuOfWindow(nullptr), nullptr);
}

// Two children have bars with the same key, F1, and both stay open. Only the active child's bar
// may hold the key, so it has to move along with each change of the active window.
TEST_F(ShellFixture, SwitchingChildrenSwitchesTheirBarsAndKeys) {
    shell->show();
    shell->activateWindow();
    QCoreApplication::processEvents();
    auto makeBar = [] {
        return new XJMENU({MenuItemSpec::popup(
            1, "&Pencere",
            {MenuItemSpec::command(2, "&İndeks\tF1", "HELPINDEX", "", {}, QKeySequence(Qt::Key_F1))})});
    };
    auto* first = new Child;
    QMdiSubWindow* firstSw = shell->addChild(first);
    XJMENU* firstBar = makeBar();
    shell->setChildMenu(first, firstBar);
    auto* second = new Child;
    shell->addChild(second);
    XJMENU* secondBar = makeBar();
    shell->setChildMenu(second, secondBar);
    EXPECT_EQ(shell->actualMenu(), secondBar);
    // The first child lost its key when the second was added, although its window is still open.
    EXPECT_TRUE(firstBar->action(2)->shortcut().isEmpty());

    shell->mdiArea()->setActiveSubWindow(firstSw);
    QCoreApplication::processEvents();
    EXPECT_EQ(shell->actualMenu(), firstBar);
    EXPECT_TRUE(secondBar->action(2)->shortcut().isEmpty());
    // The same key press now reaches the first child, which shows that its shortcut was restored
    // and not merely its bar.
    QTest::keyClick(shell.get(), Qt::Key_F1);
    EXPECT_EQ(first->calls, QStringList{"HELPINDEX"});
    EXPECT_TRUE(second->calls.isEmpty());
}
