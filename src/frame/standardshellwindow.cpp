/*
 * Builds the main window around an MDI area and decides which menu bar it shows and who carries
 * out a chosen command. A bar's signals lead through connectMenu to runCommand, which calls a
 * handler by name in the active child, the shell or a registered provider. The visible bar follows
 * the active child: code that changes children or bars ends in updateActualMenu, which falls back
 * to the shell's own bar. Closing goes through closeEvent, where QUERYCLOSE must agree first.
 * MI_ENADISABLE ties the shell menu to the data file and, with no file open, also resets the data
 * model.
 */
#include "standardshellwindow.h"

#include "emptyshellmenu.h"
#include "helpwindow.h"
#include "platform/callbyname.h"
#include "platform/toolbarimages.h"
#include "readiness.h"
#include "talvorstate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrinter>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The shell constructed last; null before the first one exists and after that one is destroyed.
STANDARDSHELLWINDOW* gShell = nullptr;
}

namespace talvor {
QString productTitle() {
    return QStringLiteral("TALVOR 2.0");
}
QString descriptiveTitle() {
    return QStringLiteral("Yatırım Projeleri Ekonomik Değerlendirme Programı");
}
} // namespace talvor

STANDARDSHELLWINDOW* shellWindow() {
    return gShell;
}

STANDARDSHELLWINDOW* STANDARDSHELLWINDOW::instance() {
    return gShell;
}

QString STANDARDSHELLWINDOW::noFileCaption() {
    return talvor::productTitle() + QStringLiteral(" - ") + talvor::descriptiveTitle();
}

STANDARDSHELLWINDOW::STANDARDSHELLWINDOW(QWidget* parent) : QMainWindow(parent) {
    // Set before anything else is built, so that code run further down the constructor already
    // finds this window through shellWindow().
    gShell = this;
    setObjectName(QStringLiteral("STANDARDSHELLWINDOW"));

    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setObjectName(QStringLiteral("ShellMdiArea"));
    m_mdiArea->setBackground(QColor(128, 128, 128));
    setCentralWidget(m_mdiArea);
    connect(m_mdiArea, &QMdiArea::subWindowActivated, this, [this] { updateActualMenu(); });

    // The menu bar place: one host holds whichever bar is visible, so that
    // bars can be swapped without the main window deleting them.
    m_menuHost = new QWidget(this);
    m_menuHost->setObjectName(QStringLiteral("ShellMenuHost"));
    m_menuLayout = new QVBoxLayout(m_menuHost);
    m_menuLayout->setContentsMargins(0, 0, 0, 0);
    m_menuLayout->setSpacing(0);
    setMenuWidget(m_menuHost);

    // Status line with the clock.
    statusBar()->setSizeGripEnabled(true);
    m_clock = new QLabel(this);
    m_clock->setObjectName(QStringLiteral("ShellClock"));
    m_clock->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    statusBar()->addPermanentWidget(m_clock);
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this, &STANDARDSHELLWINDOW::updateClock);
    m_clockTimer->start();
    // Fills the label now; the timer's first tick comes a second later.
    updateClock();

    // Needs the menu host and its layout from above, and must come before POSTINIT, which enables
    // and disables the items of this bar.
    setShellMenu(new EMPTYSHELLMENU(this));

    setWindowIcon(toolbarimages::appIcon());
    setWindowTitle(noFileCaption());
    m_printer = std::make_unique<QPrinter>();
    resize(800, 600);
    POSTINIT();
}

STANDARDSHELLWINDOW::~STANDARDSHELLWINDOW() {
    // The children go after this object's own members: they must not call back.
    m_mdiArea->disconnect(this);
    // These handlers use m_childMenus, which no longer exists when the base class deletes the
    // children and they emit destroyed.
    for (const QMetaObject::Connection& c : std::as_const(m_childConnections))
        disconnect(c);
    // A shell constructed later may have taken the place; its pointer must survive this one's end.
    if (gShell == this) gShell = nullptr;
    // The help window is created without a parent, so Qt's ownership tree does not delete it.
    delete m_help;
}

QPrinter* STANDARDSHELLWINDOW::PRINTER() const {
    return m_printer.get();
}

// Swaps a printer that is not idle, such as one left in an error or aborted state, for a new one
// with the same settings. A pointer taken from PRINTER() earlier dangles after the swap, so
// callers must fetch it again.
void STANDARDSHELLWINDOW::renewPrinter() {
    if (!m_printer || m_printer->printerState() == QPrinter::Idle) return;
    const QPrinter& old = *m_printer;
    auto fresh = std::make_unique<QPrinter>();
    if (old.outputFormat() == QPrinter::NativeFormat && !old.printerName().isEmpty())
        fresh->setPrinterName(old.printerName());
    fresh->setOutputFormat(old.outputFormat());
    // An empty file name would switch the output format set above back to native, so it is not
    // passed on.
    if (!old.outputFileName().isEmpty()) fresh->setOutputFileName(old.outputFileName());
    fresh->setPageLayout(old.pageLayout());
    fresh->setCopyCount(old.copyCount());
    fresh->setCollateCopies(old.collateCopies());
    fresh->setColorMode(old.colorMode());
    fresh->setDuplex(old.duplex());
    fresh->setPageOrder(old.pageOrder());
    fresh->setDocName(old.docName());
    // Must stay last: it destroys the printer that `old` refers to.
    m_printer = std::move(fresh);
}

void STANDARDSHELLWINDOW::POSTINIT() {
    MI_ENADISABLE();
}

void STANDARDSHELLWINDOW::updateClock() {
    m_clock->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// ---- Menus --------------------------------------------------------------

void STANDARDSHELLWINDOW::connectMenu(CommandMenuBar* menu) {
    connect(menu, &CommandMenuBar::commandTriggered, this,
            [this](int id, const QString& handler) { runCommand(handler, id); });
    // The text is remembered so that popupClosed can tell the menu's own description from a
    // message put there by a command.
    connect(menu, &CommandMenuBar::itemHighlighted, this, [this](const QString& text) {
        m_menuDescription = text;
        statusBar()->showMessage(text);
    });
    // A closed menu takes its description with it, but never a message that
    // a command has put on the status line since.
    connect(menu, &CommandMenuBar::popupClosed, this, [this] {
        if (!m_menuDescription.isEmpty() && statusBar()->currentMessage() == m_menuDescription)
            statusBar()->clearMessage();
        m_menuDescription.clear();
    });
    // An open popup holds the mouse and keyboard, so it is closed before the help window appears.
    connect(menu, &CommandMenuBar::helpRequested, this, [this](const QString& context) {
        if (QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget())) open->close();
        showHelp(context);
    });
}

// The new bar is put in place before the old one is retired, so showMenu can still detach the old
// one properly. Setting the same bar again returns early, as it would otherwise be deleted while
// in use.
void STANDARDSHELLWINDOW::setShellMenu(CommandMenuBar* menu) {
    CommandMenuBar* old = m_shellMenu;
    if (old == menu) return;
    m_shellMenu = menu;
    adoptMenu(menu);
    updateActualMenu();
    retireMenu(old);
}

// A menu bar the shell keeps hidden until it is the one to show.
void STANDARDSHELLWINDOW::adoptMenu(CommandMenuBar* menu) {
    if (!menu) return;
    // The host becomes the parent, and so the owner, of the bar.
    menu->setParent(m_menuHost);
    menu->hide();
    // A hidden bar must not answer keys, or its shortcuts would compete with those of the visible
    // one.
    menu->setShortcutsActive(false);
    connectMenu(menu);
}

// A menu bar no longer used: its toolbar goes and it is deleted.
void STANDARDSHELLWINDOW::retireMenu(CommandMenuBar* menu) {
    if (!menu) return;
    if (menu->toolBar()) removeToolBar(menu->toolBar());
    menu->hide();
    // Deletion waits for the event loop, because the call may come from a command of this same bar
    // and showMenu may still have to take it out of the layout.
    menu->deleteLater();
}

// Gives a child its own bar, replacing and deleting an earlier one. A null `menu` leaves the child
// registered without a bar, so the shell's is shown for it.
void STANDARDSHELLWINDOW::setChildMenu(QWidget* child, CommandMenuBar* menu) {
    if (!child) return;
    if (CommandMenuBar* old = m_childMenus.value(child)) {
        if (old == menu) return;
        retireMenu(old);
    }
    // Tests for the key and not for a bar: a child registered with a null bar is already connected
    // and must not be connected twice.
    if (!m_childMenus.contains(child))
        m_childConnections << connect(child, &QObject::destroyed, this, [this, child] {
            // The child is already being destroyed here, so its pointer serves as a map key and is
            // not dereferenced.
            retireMenu(m_childMenus.take(child));
            // Put off until the event loop runs, when the child's destruction is over and the MDI
            // area can be asked for its current window.
            QTimer::singleShot(0, this, [this] { updateActualMenu(); });
        });
    m_childMenus.insert(child, menu);
    adoptMenu(menu);
    updateActualMenu();
}

CommandMenuBar* STANDARDSHELLWINDOW::childMenu(QWidget* child) const {
    return m_childMenus.value(child);
}

void STANDARDSHELLWINDOW::updateActualMenu() {
    CommandMenuBar* wanted = nullptr;
    if (QWidget* child = activeChild()) wanted = m_childMenus.value(child);
    if (!wanted) wanted = m_shellMenu;
    showMenu(wanted);
}

void STANDARDSHELLWINDOW::showMenu(CommandMenuBar* menu) {
    // Without a change there is no signal and the toolbar is not taken out and put back.
    if (m_actualMenu == menu) return;
    if (CommandMenuBar* old = m_actualMenu) {
        old->setShortcutsActive(false);
        old->hide();
        // This does not delete the bar; it stays a hidden child of the host and can be shown
        // again.
        m_menuLayout->removeWidget(old);
        if (old->toolBar()) removeToolBar(old->toolBar());
    }
    m_actualMenu = menu;
    if (menu) {
        m_menuLayout->addWidget(menu);
        menu->show();
        menu->setShortcutsActive(true);
        if (QToolBar* bar = menu->toolBar()) {
            addToolBar(Qt::TopToolBarArea, bar);
            // removeToolBar hides a toolbar, so one that comes back has to be shown explicitly.
            bar->show();
        }
    }
    emit actualMenuChanged(menu);
}

// ---- Command routing ----------------------------------------------------

void STANDARDSHELLWINDOW::addCommandProvider(QObject* provider) {
    // Null and repeated providers are ignored. The order of adding is the order in which
    // runCommand asks them.
    if (provider && !m_providers.contains(provider)) m_providers.append(provider);
}

// Leaves out providers destroyed since they were added; their empty entries stay in m_providers.
QList<QObject*> STANDARDSHELLWINDOW::commandProviders() const {
    QList<QObject*> out;
    for (const QPointer<QObject>& p : m_providers)
        if (p) out.append(p);
    return out;
}

QWidget* STANDARDSHELLWINDOW::activeChild() const {
    // currentSubWindow, unlike activeSubWindow, still names the child while the application is in
    // the background, so the menu does not change with the focus.
    QMdiSubWindow* sw = m_mdiArea->currentSubWindow();
    if (!sw || sw->isHidden()) return nullptr;
    return sw->widget();
}

// The first object with the handler gets the command. With FILESAVE, for example, an active child
// that has such a handler takes it, and otherwise the shell's own FILESAVE runs.
bool STANDARDSHELLWINDOW::runCommand(const QString& handler, int id) {
    QPointer<QWidget> child = activeChild();
    if (!handler.isEmpty()) {
        if (child && hasHandler(child, handler)) return callByName(child, handler);
        if (hasHandler(this, handler)) return callByName(this, handler);
        for (QObject* provider : commandProviders())
            if (hasHandler(provider, handler)) return callByName(provider, handler);
    }
    // The last resort, for items without a handler name or whose handler nobody has: the active
    // child gets the id and the name and decides for itself. Without such a child the result is
    // false.
    if (child && hasMethod(child, QStringLiteral("MENUCOMMAND")))
        return callByName(child, QStringLiteral("MENUCOMMAND"), {id, handler});
    return false;
}

// ---- Status line and help -----------------------------------------------

void STANDARDSHELLWINDOW::setStatusMessage(const QString& text) {
    statusBar()->showMessage(text);
}

QString STANDARDSHELLWINDOW::statusMessage() const {
    return statusBar()->currentMessage();
}

void STANDARDSHELLWINDOW::showHelp(const QString& topic) {
    // Created at the first request and then reused for later topics.
    if (!m_help) m_help = new HelpWindow(nullptr);
    m_help->showTopic(topic);
}

void STANDARDSHELLWINDOW::HELPINDEX() {
    showHelp(QStringLiteral("HelpIndex"));
}

void STANDARDSHELLWINDOW::HELPCONTENTS() {
    showHelp(QStringLiteral("HelpContents"));
}

void STANDARDSHELLWINDOW::HELPUSINGHELP() {
    showHelp(QStringLiteral("HelpOnHelp"));
}

// ---- Children -------------------------------------------------------------

QMdiSubWindow* STANDARDSHELLWINDOW::addChild(QWidget* widget) {
    if (!widget) return nullptr;
    QMdiSubWindow* sw = m_mdiArea->addSubWindow(widget);
    // Closing the sub-window also destroys the child, and its destroyed signal then retires the
    // bar set by setChildMenu.
    sw->setAttribute(Qt::WA_DeleteOnClose);
    sw->setWindowIcon(widget->windowIcon().isNull() ? windowIcon() : widget->windowIcon());
    sw->move(0, 0);
    // Fills the MDI area without maximising the child.
    sw->resize(m_mdiArea->viewport()->size());
    sw->showNormal();
    m_mdiArea->setActiveSubWindow(sw);
    updateActualMenu();
    return sw;
}

// Closes the visible windows marked with the talvorDataWindow property. One that refuses makes the
// result false, but the loop goes on, so others may be closed even then.
bool STANDARDSHELLWINDOW::closeDataWindows() {
    bool allClosed = true;
    for (QMdiSubWindow* sw : m_mdiArea->subWindowList()) {
        // A closed sub-window can stay in the list, hidden, until the event loop deletes it; it
        // must not be closed again.
        if (sw->isHidden() || !sw->widget()) continue;
        if (!sw->widget()->property("talvorDataWindow").toBool()) continue;
        if (!sw->close()) allClosed = false;
    }
    updateActualMenu();
    return allClosed;
}

// Takes no account of the property, so the editor's documents are closed too. QUERYCLOSE calls it
// last, after its questions have been answered.
bool STANDARDSHELLWINDOW::closeAllChildren() {
    bool allClosed = true;
    for (QMdiSubWindow* sw : m_mdiArea->subWindowList()) {
        if (sw->isHidden()) continue;
        if (!sw->close()) allClosed = false;
    }
    updateActualMenu();
    return allClosed;
}

void STANDARDSHELLWINDOW::closeEvent(QCloseEvent* event) {
    // The exit question comes first; the children close only after Yes.
    if (!QUERYCLOSE()) {
        event->ignore();
        return;
    }
    // The help window is a top-level window of its own; left open, it would keep Qt from seeing
    // the last window closed.
    if (m_help) m_help->close();
    event->accept();
}

// ---- Window arrangement ---------------------------------------------------

void STANDARDSHELLWINDOW::WINDOWCASCADE() {
    m_mdiArea->cascadeSubWindows();
}

void STANDARDSHELLWINDOW::WINDOWTILE() {
    m_mdiArea->tileSubWindows();
}

// Fills rows from the left, starting with the bottom one. In an area of 500 by 400, children of
// 160 by 30 go to x 0, 160 and 320 at y 370; a fourth would end at 640, so it starts the next row
// at x 0, y 340.
void STANDARDSHELLWINDOW::WINDOWICON() {
    // Lines up the minimised children along the bottom of the MDI area.
    const QSize area = m_mdiArea->viewport()->size();
    int x = 0;
    int y = area.height();
    for (QMdiSubWindow* sw : m_mdiArea->subWindowList()) {
        if (!sw->isMinimized()) continue;
        const QSize s = sw->size();
        // With x at 0 there is no wrap, so a child wider than the area does not leave an empty row
        // below it.
        if (x > 0 && x + s.width() > area.width()) {
            x = 0;
            y -= s.height();
        }
        sw->move(x, y - s.height());
        x += s.width();
    }
}

// ---- Menu state -----------------------------------------------------------

void STANDARDSHELLWINDOW::MI_ENADISABLE() {
    // Works on the shell's own bar even while a child's bar is the visible one.
    CommandMenuBar* menu = m_shellMenu;
    talvor::TalvorState& s = talvor::state();
    const QList<int> dataItems = {EMPTYSHELLMENU::FileClose,      EMPTYSHELLMENU::FileSave,
                                  EMPTYSHELLMENU::FileSaveAs,     EMPTYSHELLMENU::InvestmentCosts,
                                  EMPTYSHELLMENU::OperatingCosts, EMPTYSHELLMENU::OperatingIncome,
                                  EMPTYSHELLMENU::TimeSeries};
    if (s.isDataFileOpen()) {
        if (menu) {
            for (int id : dataItems)
                menu->enableItem(id);
            // These two depend on the data as well as on an open file, and are evaluated at the
            // time of the call, so this method must run again after the data changes.
            menu->setItemEnabled(EMPTYSHELLMENU::Forecast, SALLOKAY());
            menu->setItemEnabled(EMPTYSHELLMENU::Economics, ISALLOKAY());
        }
        return;
    }
    if (menu) {
        for (int id : dataItems)
            menu->disableItem(id);
        menu->disableItem(EMPTYSHELLMENU::Economics);
        menu->disableItem(EMPTYSHELLMENU::Forecast);
    }
    setWindowTitle(noFileCaption());
    // Discards the data in memory, even when there is no menu. dropTable relies on this and clears
    // the table and its path before calling here.
    s.resetDataModel();
}
