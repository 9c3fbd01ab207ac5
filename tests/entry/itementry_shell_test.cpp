/*
 * Runs the item entry windows inside a real shell window and checks what depends on both:
 * commands, menus, shortcuts, the status line and closing. A test usually fills a table of
 * talvor::state() first, because an entry window works on a copy, then opens the window by command
 * through EntryCommands. Keys, mouse events or direct calls follow, and the results are read from
 * the window's server, the shell or, after a close, the state tables. A recorder of tones and
 * scripted dialogs stand in for sound and for user replies. The shared route checks reach a grid
 * through the functions that firstRow bundles.
 */
#include "editorroutes.h"
#include "entry/entrycommands.h"
#include "entry/talvormenus.h"
#include "frame/fonksmesaj.h"
#include "frame/standardshellwindow.h"
#include "itementry_fixture.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

using namespace entrytest;

namespace {

// Stands for the analysis library: counts the appraisal command.
class AnalysisStandIn : public QObject {
    Q_OBJECT
  public:
    // Has to stay 0 in the Ctrl+H tests: a count above that would mean the key went past the item
    // window to the appraisal command.
    int appraisals = 0;
  public slots:
    // Being a slot, it can be called by name through Qt's meta-object; that needs Q_OBJECT above
    // and the .moc include at the end of the file.
    void EHESAPLAR() { ++appraisals; }
};

// Puts a shell with two command providers around the base fixture. The shell and its commands sit
// in unique_ptrs so that TearDown can destroy them in a chosen order instead of the order of the
// members.
class ShellEntryTest : public ItemWindowTest {
  protected:
    void SetUp() override {
        // Must come first, so that the shell is built on a reset model with a data file already in
        // place.
        ItemWindowTest::SetUp();
        shell = std::make_unique<STANDARDSHELLWINDOW>();
        commands = std::make_unique<EntryCommands>(shell.get());
        shell->addCommandProvider(commands.get());
        shell->addCommandProvider(&analysis);
        shell->MI_ENADISABLE();
        shell->resize(900, 600);
        shell->show();
        // Qt matches a window's shortcuts only while that window is active, so tests that send
        // Ctrl+H or Ctrl+C depend on this; the first Ctrl+H test asserts it.
        shell->activateWindow();
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // Children first, as the shell's own close does.
        shell->closeAllChildren();
        // Deletions put off with deleteLater wait for an event loop that the test does not run.
        // Delivering them by hand destroys the children while the shell and the commands still
        // exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The shell was given a plain pointer to the commands, so it goes before them.
        shell.reset();
        commands.reset();
        // The base deletes only windows made with open(). Windows opened by command are not in its
        // list, so the shell has to have closed them by now.
        ItemWindowTest::TearDown();
    }
    // Runs a shell command and hands back the newest entry window. It uses EXPECT_TRUE because
    // gtest's ASSERT macros return without a value and cannot stand in a function that returns
    // one.
    ItemEntryWindow* openByCommand(const QString& command) {
        EXPECT_TRUE(shell->runCommand(command));
        QCoreApplication::processEvents();
        return commands->lastWindow();
    }
    // The first row of a window's grid, as the checks of the routes into a
    // cell drive it.
    WindowCells firstRow(ItemEntryWindow* w, const ToneRecorderGuard& tones) {
        // The functions hold plain pointers to the window and this fixture, so the result may be
        // used only while both live. The last one reads the server's row 0, which is the grid's
        // row 1, anew at each call.
        return {w->browser(),
                [w](int row, int column) { goTo(w, row, column); },
                [this] { return shell->statusMessage(); },
                tones.recorder.played,
                1,
                [w] { return w->server()->data()[0]; }};
    }

    std::unique_ptr<STANDARDSHELLWINDOW> shell;
    std::unique_ptr<EntryCommands> commands;
    // A plain member, so it outlives the shell that TearDown destroys.
    AnalysisStandIn analysis;
};

TEST_F(ShellEntryTest, EveryCommandOpensANewWindowWithItsOwnMenuBar) {
    ItemEntryWindow* a = openByCommand("YAMASGIR");
    ItemEntryWindow* b = openByCommand("YAMASGIR");
    ItemEntryWindow* c = openByCommand("ISMASGIR");
    ItemEntryWindow* d = openByCommand("ISGELGIR");
    ASSERT_TRUE(a && b && c && d);
    // The same command run twice gives two windows on one table, hence four sub-windows for four
    // commands.
    EXPECT_NE(a, b);
    EXPECT_EQ(shell->mdiArea()->subWindowList().size(), 4);
    EXPECT_EQ(qobject_cast<ISLE_GEL_WIN*>(d), d);
    // Sized to the shell's client area at its top-left.
    QMdiSubWindow* sub = shell->mdiArea()->activeSubWindow();
    EXPECT_EQ(sub->widget(), d);
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_EQ(sub->size(), shell->mdiArea()->viewport()->size());
    // The shell shows the menu bar of its active child, here the window opened last.
    EXPECT_EQ(shell->actualMenu(), d->menuBar());
    EXPECT_EQ(d->menuBar()->action(girmenu::Amount)->text(), "Tutar &Hesapla\tCtrl+H");
}

TEST_F(ShellEntryTest, CtrlHComputesTheAmountAndDoesNotStartTheAppraisal) {
    talvor::state().aYatMas = {ymRow("1", "gübre", "3", "2.5")};
    ItemEntryWindow* w = openByCommand("YAMASGIR");
    ASSERT_TRUE(w);
    ASSERT_TRUE(shell->isActiveWindow());
    w->browser()->setFocus();
    QTest::keyClick(w->browser(), Qt::Key_H, Qt::ControlModifier);
    // 3 x 2.5 gives 7.50, always with two decimals and right-justified to the 20 characters of the
    // amount field.
    EXPECT_EQ(w->server()->data()[0][4], QString("7.50").rightJustified(20));
    EXPECT_EQ(shell->mdiArea()->activeSubWindow()->widget(), w);
    EXPECT_EQ(analysis.appraisals, 0);
}

TEST_F(ShellEntryTest, CtrlHWhileTypingCommitsTheCellFirst) {
    talvor::state().aYatMas = {ymRow("1", "gübre", "3")};
    ItemEntryWindow* w = openByCommand("YAMASGIR");
    goTo(w, 1, 4);
    type(w, "4");
    ASSERT_TRUE(w->browser()->isEditing());
    // The key goes to the open editor, not the grid, so the shortcut has to work from there too.
    // The row has no stored price, so the 12.00 below can come only from the 4 being typed (3 x
    // 4).
    QTest::keyClick(w->browser()->cellEditor(), Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(w->server()->data()[0][3], QString("4").leftJustified(18));
    EXPECT_EQ(w->server()->data()[0][4], QString("12.00").rightJustified(20));
    EXPECT_EQ(analysis.appraisals, 0);
}

TEST_F(ShellEntryTest, KeysAndToolbarOfTheItemWindowAreLive) {
    talvor::state().aIsMas = {imRow("1", "mazot")};
    ItemEntryWindow* w = openByCommand("ISMASGIR");
    goTo(w, 1, 2);
    QTest::keyClick(w->browser(), Qt::Key_C, Qt::ControlModifier);
    // With no editor open, copy takes the whole field with its padding, not just the five letters.
    EXPECT_EQ(talvor::state().uPano.toString(), QString("mazot").leftJustified(30));
    // The toolbar's append button runs the window's APPEND.
    QToolBar* bar = w->menuBar()->toolBar();
    ASSERT_TRUE(bar);
    QAction* append = w->menuBar()->action(girmenu::Append);
    // The toolbar holds the very QAction of the menu, so triggering that action is the same as
    // pressing the button.
    ASSERT_TRUE(bar->actions().contains(append));
    append->trigger();
    EXPECT_EQ(w->server()->recCount(), 2);
}

TEST_F(ShellEntryTest, RightClickOpensTheContextMenuAndDoubleClickEdits) {
    talvor::state().aIsMas = {imRow("1", "mazot")};
    ItemEntryWindow* w = openByCommand("ISMASGIR");
    QWidget* viewport = w->browser()->viewport();
    const QPoint inItem = w->browser()->visualRect(cell(w, 1, 2)).center();
    // The event is built by hand because a simulated right click in QTest does not produce a
    // context menu event; the platform normally sends that one.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inItem, viewport->mapToGlobal(inItem));
    QCoreApplication::sendEvent(viewport, &rightClick);
    EXPECT_TRUE(w->contextMenu()->isVisible());
    // An open popup takes the mouse input, so it is hidden before the clicks on the grid.
    w->contextMenu()->hide();

    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, inItem);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, inItem);
    auto* edit = qobject_cast<QLineEdit*>(w->browser()->cellEditor());
    ASSERT_TRUE(edit);
    // The editor shows the text without the padding of the 30-character field; the commit below
    // pads it again.
    EXPECT_EQ(edit->text(), "mazot");
    edit->selectAll();
    QTest::keyClicks(edit, "benzin");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(w->server()->data()[0][1], QString("benzin").leftJustified(30));
}

TEST_F(ShellEntryTest, ARefusedAmountIsExplainedOnTheShellsStatusLine) {
    // The product has 23 digits, 26 characters with its two decimals, which is too wide for the 20
    // of the amount field.
    talvor::state().aYatMas = {ymRow("1", "x", "99999999999", "999999999999")};
    ItemEntryWindow* w = openByCommand("YAMASGIR");
    w->HESTUTAR();
    EXPECT_EQ(shell->statusMessage(), "Tutar 20 karakterlik alana sığmıyor; satır değiştirilmedi.");
}

// Text longer than a cell's field never goes into the open editor, whatever
// way it comes: the editor keeps what it held, the status line says why and
// the error tone sounds, as for the window's own paste command.
TEST_F(ShellEntryTest, TextLongerThanTheFieldIsRefusedByEveryRouteIntoAnOpenCell) {
    ToneRecorderGuard tones;
    auto& s = talvor::state();
    // Row 1 serves the refusals and row 2 the texts that fit, so neither part disturbs the other's
    // cells.
    s.aYatMas = {ymRow("1", "traktör", "3", "2500", "7500.00", "8"), ymRow("2", "gübre", "4")};
    ItemEntryWindow* w = openByCommand("YAMASGIR");
    ASSERT_TRUE(w);
    // Each text is exactly one character too long, for example 12 digits for a quantity of 11 or
    // 19 characters for a price of 18, so the limit itself is tested.
    const QList<TooLongCell> cells = {
        {ItemEntryWindow::Quantity, 11, "125000000000"},
        {ItemEntryWindow::UnitPrice, 18, "1250000000000000,50"},
        {ItemEntryWindow::Amount, 20, "-125000000000000000.5"},
        {ItemEntryWindow::Item, 30, "Damla sulama borusu ve bağlantı"},
        {ItemEntryWindow::Year, 2, "125"},
        {ItemEntryWindow::Rate, 5, "12.505"},
    };
    expectEveryRouteRefuses(firstRow(w, tones), cells);
    // Tones counted so far. Text that fits must leave this number as it is, and the long paste at
    // the end must raise it by one.
    const qsizetype refusals = tones.recorder.played.size();
    // What fits still goes in by every route.
    for (const EditorRoute& route : editorRoutes()) {
        SCOPED_TRACE(route.name);
        goTo(w, 2, ItemEntryWindow::Quantity);
        QTest::keyClick(w->browser(), Qt::Key_Return);
        auto* edit = qobject_cast<QLineEdit*>(w->browser()->cellEditor());
        ASSERT_TRUE(edit);
        edit->selectAll();
        // Worked out before the text is put in, since the outcome of a route may depend on what
        // the editor holds at that moment.
        const QString holds = route.holds(edit->text(), "125");
        route.put(edit, "125");
        EXPECT_EQ(edit->text(), holds);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(w->server()->data()[1][2], holds.leftJustified(11));
        EXPECT_EQ(tones.recorder.played.size(), refusals);
    }
    // A long text is quoted by its start, so that the reason stays in view.
    goTo(w, 1, ItemEntryWindow::Item);
    QTest::keyClick(w->browser(), Qt::Key_Return);
    auto* edit = qobject_cast<QLineEdit*>(w->browser()->cellEditor());
    ASSERT_TRUE(edit);
    QGuiApplication::clipboard()->setText(QString("Sulama pompası ").repeated(10));
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "traktör");
    // The quote stops after 40 characters: two whole repeats of 15 make 30, then "Sulama pom" adds
    // 10, and the ellipsis follows.
    EXPECT_EQ(shell->statusMessage(), "\"Sulama pompası Sulama pompası Sulama pom…\" bu sütuna sığmıyor: en "
                                      "çok 30 karakter yazılabilir.");
    EXPECT_EQ(tones.recorder.played.size(), refusals + 1);
}

// A number copied from a spreadsheet cell ("125\n") pastes into an open
// cell; a text of several lines is refused with a message and a tone.
TEST_F(ShellEntryTest, OneLineEndEndingAPasteIsDroppedAndSeveralLinesAreRefused) {
    ToneRecorderGuard tones;
    talvor::state().aYatMas = {ymRow("1", "traktör", "3", "2500", "7500.00", "8")};
    ItemEntryWindow* w = openByCommand("YAMASGIR");
    ASSERT_TRUE(w);
    expectOneLineByEveryRoute(firstRow(w, tones), ItemEntryWindow::Quantity, 2, 11);
}

// A cell that already holds a line end (from a file of other software) keeps
// it: only what is put in is refused for its lines.
TEST_F(ShellEntryTest, ACellHoldingALineEndRefusesSeveralLinesAndTakesOneQuietly) {
    ToneRecorderGuard tones;
    talvor::state().aYatMas = {ymRow("1", "traktör", "3", "2500", "7500.00", "8")};
    ItemEntryWindow* w = openByCommand("YAMASGIR");
    ASSERT_TRUE(w);
    expectACellsOwnLineEndKeptByEveryRoute(firstRow(w, tones), ItemEntryWindow::Item, "traktör\nçift");
}

// The cells of a spreadsheet row (tab between them) are refused with a
// message and a tone, in a number cell as in a text cell.
TEST_F(ShellEntryTest, SeveralCellsOfASpreadsheetRowAreRefused) {
    ToneRecorderGuard tones;
    talvor::state().aYatMas = {ymRow("1", "traktör", "3", "2500", "7500.00", "8")};
    ItemEntryWindow* w = openByCommand("YAMASGIR");
    ASSERT_TRUE(w);
    // Both kinds of column are needed: a number cell would refuse such text as no number anyway,
    // while the item cell takes any text on one line.
    for (int column : {ItemEntryWindow::Quantity, ItemEntryWindow::Item}) {
        SCOPED_TRACE(column);
        expectSeveralCellsRefusedByEveryRoute(firstRow(w, tones), column);
    }
}

// Typing stops at the field's width as before: the key that would not fit
// does nothing, without a message or a tone.
TEST_F(ShellEntryTest, TypingStopsQuietlyAtTheFieldsWidth) {
    ToneRecorderGuard tones;
    talvor::state().aYatMas = {ymRow("1", "x", "3")};
    ItemEntryWindow* w = openByCommand("YAMASGIR");
    // Cleared first, so that the empty status line checked at the end speaks for the typing alone.
    shell->setStatusMessage(QString());
    goTo(w, 1, ItemEntryWindow::Quantity);
    // Of 13 digits typed, the first 11 stay; they fill the field, so no padding is added.
    type(w, "1234567890123");
    enter(w);
    EXPECT_EQ(w->server()->data()[0][2], "12345678901");
    goTo(w, 1, ItemEntryWindow::Item);
    type(w, QString("çok uzun bir kalem adı, otuz karakterden uzun"));
    enter(w);
    // Exactly 30 characters, Turkish letters counting as one each.
    EXPECT_EQ(w->server()->data()[0][1], "çok uzun bir kalem adı, otuz k");
    EXPECT_TRUE(tones.recorder.played.isEmpty());
    EXPECT_EQ(shell->statusMessage(), QString());
}

TEST_F(ShellEntryTest, TheCalculatorCommandSaysWhenThereIsNoCalculator) {
    ItemEntryWindow* w = openByCommand("YAMASGIR");
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(talvortest::tempDir())); // no calculator anywhere
    // This variable can name a calculator program directly, so an empty search path alone would
    // not be enough.
    qunsetenv("TALVOR_CALCULATOR");
    w->WIN_HESMAK();
    // Put back at once, so that later tests run with the real search path.
    qputenv("PATH", path);
    EXPECT_EQ(shell->statusMessage(),
              "Hesap makinesi bulunamadı (TALVOR_CALCULATOR ile bir program belirtilebilir).");
}

TEST_F(ShellEntryTest, HelpKeysOfTheItemWindow) {
    ItemEntryWindow* w = openByCommand("ISGELGIR");
    w->browser()->setFocus();
    QTest::keyClick(w->browser(), Qt::Key_F3);
    ASSERT_TRUE(shell->helpWindow());
    EXPECT_EQ(shell->helpWindow()->currentTopic(), "Talvor Verileri Girişi");
    // The topic name alone could be set for a page that does not exist; this checks that the help
    // text has it.
    EXPECT_TRUE(shell->helpWindow()->topicFound());
    QTest::keyClick(w->browser(), Qt::Key_F1);
    EXPECT_EQ(shell->helpWindow()->currentTopic(), "HelpIndex");
    // F4: the About dialog, owned by the item window.
    QTest::keyClick(w->browser(), Qt::Key_F4);
    const QList<ui::UiRequest> dialogs = ui->requestsOf(ui::UiRequest::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_EQ(dialogs[0].owner.data(), w);
}

TEST_F(ShellEntryTest, CascadeOfTheItemMenuReachesTheShell) {
    openByCommand("YAMASGIR");
    ItemEntryWindow* w = openByCommand("ISMASGIR");
    w->menuBar()->action(girmenu::Cascade)->trigger();
    // Cascaded children no longer fill the client area.
    EXPECT_NE(shell->mdiArea()->activeSubWindow()->size(), shell->mdiArea()->viewport()->size());
}

TEST_F(ShellEntryTest, TheShellClosesEntryWindowsWithTheirWriteBack) {
    auto& s = talvor::state();
    ItemEntryWindow* w = openByCommand("ISGELGIR");
    w->APPEND();
    goTo(w, 1, 2);
    type(w, "süt");
    // The editor has to be open here, otherwise the test would not show that closing commits the
    // text being typed.
    ASSERT_TRUE(w->browser()->isEditing());
    EXPECT_TRUE(shell->closeDataWindows());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shell->mdiArea()->subWindowList().isEmpty());
    ASSERT_EQ(s.aIsGel.size(), 1);
    EXPECT_EQ(s.aIsGel[0][1], QString("süt").leftJustified(30));
    EXPECT_TRUE(s.lIsGelDeg);
    // With the last child gone the shell returns to its own menu.
    EXPECT_EQ(shell->actualMenu(), shell->shellMenu());
}

TEST_F(ShellEntryTest, ScreenshotOfAnInvestmentWindowWithData) {
    talvor::state().aYatMas = {
        ymRow("0", "Arazi", "10", "15000", "150000.00", ""),
        ymRow("0", "Ahır binası", "1", "85000", "85000.00", "4"),
        ymRow("1", "Süt sağım makinesi", "2", "12500.50", "25001.00", "10"),
        ymRow("1", "Traktör", "1", "310000", "310000.00", "8"),
        ymRow("2", "Çit ve şöşe yol", "400", "12.75", "5100.00", "5"),
    };
    ItemEntryWindow* w = openByCommand("YAMASGIR");
    goTo(w, 3, 2);
    QCoreApplication::processEvents();
    const QImage image = shell->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString dir = QStringLiteral(TALVOR_BINARY_DIR) + "/screenshots";
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + "/yat_mas_win.png"));
    // The first data row is painted on the light grey of odd rows.
    const QRect first = w->browser()->visualRect(cell(w, 1, 3));
    // A point 3 pixels inside the corner misses the grid line and the right-aligned figure. The
    // cursor is on row 3, so no selection colour covers row 1.
    const QPoint inCell = w->browser()->viewport()->mapTo(shell.get(), first.topLeft() + QPoint(3, 3));
    // The grabbed image is in device pixels: at a ratio of 2 the point (100, 50) is pixel (200,
    // 100).
    EXPECT_EQ(image.pixelColor(inCell * image.devicePixelRatio()), QColor(190, 190, 190));
}

} // namespace

#include "itementry_shell_test.moc"
