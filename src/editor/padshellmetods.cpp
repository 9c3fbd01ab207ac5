/*
 * Opens, lists and drops editor windows for the shell, and switches its menu bar between the
 * editor's menu and the empty one. The ways to open a document, whether by command, dialog, new
 * file or drop, end in RE_NEWEDITWINDOW, which registers the window, loads it and then adds it to
 * the shell. When the last listed window is removed, RETURNTOMAIN restores the empty menu and
 * restarts the untitled counter. The list holds guarded pointers, so entries can turn null and are
 * pruned or skipped.
 */
#include "padshellmetods.h"

#include "frame/emptyshellmenu.h"
#include "frame/fonksmesaj.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "padwin.h"
#include "platform/uiservices.h"
#include "standardpadmenu.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrinter>
#include <QUrl>

// A null shell leaves the object unregistered and without filters. The MDI area's viewport gets
// its own filter because it lies over the area and receives the drops made there.
PADSHELLMETODS::PADSHELLMETODS(STANDARDSHELLWINDOW* shell) : QObject(shell), m_shell(shell) {
    setObjectName(QStringLiteral("PADSHELLMETODS"));
    if (!shell) return;
    shell->addCommandProvider(this);
    shell->setAcceptDrops(true);
    shell->installEventFilter(this);
    if (shell->mdiArea()) {
        shell->mdiArea()->setAcceptDrops(true);
        shell->mdiArea()->viewport()->setAcceptDrops(true);
        shell->mdiArea()->viewport()->installEventFilter(this);
    }
}

PADSHELLMETODS::~PADSHELLMETODS() = default;

QList<PADWIN*> PADSHELLMETODS::aPadWindows() const {
    QList<PADWIN*> out;
    for (const QPointer<PADWIN>& w : m_windows)
        if (w) out.append(w);
    return out;
}

// Counter 3 gives "Adsız3" and 12 gives "Adsız12"; the padding is trimmed off again before the
// parts are joined.
QString PADSHELLMETODS::untitledName(int number) {
    // The counter in two positions, blanks removed.
    return QStringLiteral("Adsız") + QString::number(number).rightJustified(2, u' ').trimmed();
}

void PADSHELLMETODS::pruneList() {
    m_windows.removeIf([](const QPointer<PADWIN>& w) { return w.isNull(); });
}

// ---- The report-editor command ------------------------------------------------

void PADSHELLMETODS::WNOTEPAD() {
    if (!m_shell) return;
    m_shell->setShellMenu(new STANDARDPADMENU(m_shell));
    const QString report = talvor::state().cRaporDosya;
    if (report.isEmpty() || !QFileInfo::exists(report))
        RE_FILENEW();
    else
        RE_NEWEDITWINDOW(report);
    TLRDEFAULTS();
}

// ---- Opening ------------------------------------------------------------------------

PADWIN* PADSHELLMETODS::RE_NEWEDITWINDOW(const QString& name, const QVariant& extra) {
    // The window is listed before its file is loaded, so a failed load can leave through
    // RE_REMOVECHILD; if no other window is open, that also brings back the empty menu. Returns
    // null when there is no shell or the file could not be read.
    if (!m_shell) return nullptr;
    auto* window = new PADWIN(m_shell, true, true, name, extra);
    window->CFNAME = name;
    window->setWindowTitle(name);
    RE_ADDCHILD(window);

    if (!pad::isUntitled(name) && !window->loadFile(name)) {
        // No empty window stands in for a file that could not be read.
        ERRMESS(m_shell, QStringLiteral("Hata..."), name + QStringLiteral(" dosyası açılamıyor..."));
        // Taken off the list while the pointer is still valid, then deleted directly, since the
        // shell has not been given this window yet.
        RE_REMOVECHILD(window);
        delete window;
        return nullptr;
    }
    connect(window, &PADWIN::closeAccepted, this, &PADSHELLMETODS::RE_REMOVECHILD);
    m_shell->addChild(window);
    // A document opens at its first line (laid out in its real size now).
    window->showFirstLine();
    // Comes after loading and scrolling, so whatever those steps did to the flag, the window
    // starts with LCHANGE false and the save item disabled.
    window->setLCHANGE(false);
    if (CommandMenuBar* menu = m_shell->shellMenu()) menu->disableItem(STANDARDPADMENU::FileSave);
    window->setFocus();
    return window;
}

void PADSHELLMETODS::RE_DOOPENFILE(const QString& file, const QVariant& extra) {
    // Comparing in upper case lets "report.txt" and "REPORT.TXT" both pass, while "report.doc"
    // gets the error box.
    const QString ext = file.right(4).toUpper();
    if (file.size() > 3 && (ext == QStringLiteral(".RTF") || ext == QStringLiteral(".TXT")))
        RE_NEWEDITWINDOW(file, extra);
    else
        ERRMESS(m_shell, QString(), file + QStringLiteral(" bir TALVOR rapor dosyası değil..."));
}

void PADSHELLMETODS::RE_FILEOPEN() {
    ui::FileDialogRequest request;
    request.save = false;
    request.caption = QStringLiteral("Aç...");
    request.folder = pad::dataFolder();
    request.fileName = QStringLiteral("*.TXT");
    request.filters = {QStringLiteral("Metin Dosyası(*.TXT) (*.[Tt][Xx][Tt])"),
                       QStringLiteral("Zengin Metin Dosyası(*.RTF) (*.[Rr][Tt][Ff])"),
                       QStringLiteral("Tüm Dosyalar(*.*) (*)")};
    request.filterIndex = 0;
    const ui::FileDialogResult chosen = ui::services().fileDialog(m_shell, request);
    TLRDEFAULTS();
    // A window's title is set to the name it was opened with, so the chosen path is compared with
    // it as plain text, case included.
    for (PADWIN* w : aPadWindows()) {
        if (w->windowTitle() == chosen.path && chosen.accepted) {
            ui::services().message(m_shell, QStringLiteral("Uyarı..."),
                                   QStringLiteral("Bu dosya şu anda açık..."), ui::Icon::Information,
                                   ui::Buttons::Ok);
            return;
        }
    }
    if (chosen.accepted && !chosen.path.isEmpty()) RE_DOOPENFILE(chosen.path, false);
}

void PADSHELLMETODS::RE_FILENEW() {
    // Raised before use, so the first untitled document after a reset is number 1.
    ++nUntitledNo;
    RE_NEWEDITWINDOW(untitledName(nUntitledNo));
}

// ---- The list of editor windows and the menu bar -----------------------------------

void PADSHELLMETODS::RE_ADDCHILD(PADWIN* window) {
    if (!window) return;
    m_listCreated = true;
    m_windows.append(window);
}

void PADSHELLMETODS::RE_REMOVECHILD(PADWIN* window) {
    const qsizetype at = m_windows.indexOf(window);
    if (at >= 0) m_windows.removeAt(at);
    // Null entries must go before the emptiness test; one left behind would keep the editor's menu
    // up with no window open.
    pruneList();
    if (m_windows.isEmpty()) RETURNTOMAIN();
}

QObject* PADSHELLMETODS::RETURNTOMAIN() {
    if (!m_shell) return nullptr;
    m_shell->setShellMenu(new EMPTYSHELLMENU(m_shell));
    m_shell->MI_ENADISABLE();
    nUntitledNo = 0;
    return m_shell;
}

QObject* PADSHELLMETODS::RE_FILEEXIT() {
    return RETURNTOMAIN();
}

// ---- Dropped files, help and printer ---------------------------------------------------

void PADSHELLMETODS::DROP(const QStringList& files) {
    for (const QString& file : files)
        if (QFileInfo::exists(file)) RE_DOOPENFILE(file);
}

// Serves both the shell and the MDI viewport. Events carrying URLs are consumed here; others go on
// to normal handling. The cast also holds for drag enter and move, whose event classes derive from
// QDropEvent.
bool PADSHELLMETODS::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData() && drag->mimeData()->hasUrls()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->mimeData() && drop->mimeData()->hasUrls()) {
            QStringList files;
            // URLs that are not local files are left out, so a dropped web link alone gives an
            // empty list and opens nothing.
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile()) files << url.toLocalFile();
            drop->acceptProposedAction();
            DROP(files);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QObject* PADSHELLMETODS::RE_HELPCONTEXT() {
    if (m_shell) m_shell->showHelp(QStringLiteral("Sonuçlar"));
    return m_shell;
}

void PADSHELLMETODS::FILEPRINTERSETUP() {
    // The set-up is kept in the shell's printer, where printing takes it from.
    if (!m_shell) return;
    m_shell->renewPrinter(); // one left busy by a failed print takes no new settings
    QPrinter* printer = m_shell->PRINTER();
    // Cancelling the dialog returns here, before the chosen printer's name is touched.
    if (!printer || !ui::services().printerDialog(m_shell, printer)) return;
    // A printer of the print service is chosen by its name; printing to a
    // file leaves the choice of printer as it was.
    if (printer->outputFormat() == QPrinter::NativeFormat) m_shell->setChosenPrinter(printer->printerName());
}
