/*
 * Puts the outside services behind replaceable functions and gathers the helpers that route text
 * through an edit's own engine. Each hook is a static inside an accessor function; an empty one
 * means the real service, and a setter changes it for all later calls. The engine helpers do not
 * insert text themselves: they call the `type` or `deleteKey` function passed in. Commands between
 * controls travel as a CommandEvent, delivered before sendCommand returns.
 */
#include "editsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleHints>

namespace edit {

namespace {

BeepHook& beepHook() {
    static BeepHook hook;
    return hook;
}
MenuHook& menuHook() {
    static MenuHook hook;
    return hook;
}
UrlHook& urlHook() {
    static UrlHook hook;
    return hook;
}
std::function<QDate()>& todayHook() {
    static std::function<QDate()> hook;
    return hook;
}
std::function<qint64()>& clockHook() {
    static std::function<qint64()> hook;
    return hook;
}

} // namespace

QEvent::Type CommandEvent::eventType() {
    // registerEventType hands out a new number at each call, so the static keeps one type for
    // sender and receiver alike.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool sendCommand(QObject* control, int id) {
    if (!control) return false;
    CommandEvent event(id);
    // sendEvent delivers synchronously, so an event on the stack is enough; the result is what the
    // receiver's event handling returned.
    return QCoreApplication::sendEvent(control, &event);
}

void beep() {
    if (beepHook())
        beepHook()();
    else
        QApplication::beep();
}
void setBeepHook(BeepHook hook) {
    beepHook() = std::move(hook);
}

QAction* popUpMenu(QMenu* menu, const QPoint& globalPos) {
    if (menuHook()) return menuHook()(menu, globalPos);
    return menu->exec(globalPos);
}
void setMenuHook(MenuHook hook) {
    menuHook() = std::move(hook);
}

namespace {

QString menuText(const char* text, QKeySequence::StandardKey key = QKeySequence::UnknownKey) {
    // Looked up in QLineEdit's translation context, where Qt's own translations of these entries
    // are found.
    QString shown = QLineEdit::tr(text);
    if (key != QKeySequence::UnknownKey &&
        !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) &&
        QGuiApplication::styleHints()->showShortcutsInContextMenus())
        shown += QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    return shown;
}

QAction* menuEntry(QMenu* menu, const char* name, const char* text, QKeySequence::StandardKey key,
                   bool enabled) {
    QAction* action = menu->addAction(QIcon::fromTheme(QString::fromLatin1(name)), menuText(text, key));
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(enabled);
    return action;
}

} // namespace

QMenu* keyedEditMenu(QLineEdit* edit, const std::function<void(const QString&)>& type,
                     const std::function<void()>& deleteKey) {
    auto* menu = new QMenu(edit);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    const bool writable = !edit->isReadOnly();
    // Text under a password echo mode must not reach the clipboard, so Copy needs the normal mode;
    // Delete below reveals nothing and asks only for a selection.
    const bool selection = edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal;
    if (writable) {
        menuEntry(menu, "edit-undo", "&Undo", QKeySequence::Undo, false);
        menuEntry(menu, "edit-redo", "&Redo", QKeySequence::Redo, false);
        menu->addSeparator();
        menuEntry(menu, "edit-cut", "Cu&t", QKeySequence::Cut, false);
    }
    QAction* copy = menuEntry(menu, "edit-copy", "&Copy", QKeySequence::Copy, selection);
    QObject::connect(copy, &QAction::triggered, edit, &QLineEdit::copy);
    if (writable) {
        const QString clipboard = QGuiApplication::clipboard()->text();
        QAction* paste = menuEntry(menu, "edit-paste", "&Paste", QKeySequence::Paste, !clipboard.isEmpty());
        // The clipboard and the read-only state are read again when the entry is chosen, as both
        // may have changed since the menu was built. With the edit as context the connection ends
        // when the edit is destroyed.
        QObject::connect(paste, &QAction::triggered, edit, [edit, type] {
            if (!edit->isReadOnly()) type(QGuiApplication::clipboard()->text());
        });
        QAction* remove =
            menuEntry(menu, "edit-delete", "Delete", QKeySequence::UnknownKey, edit->hasSelectedText());
        QObject::connect(remove, &QAction::triggered, edit, [edit, deleteKey] {
            if (!edit->isReadOnly()) deleteKey();
        });
    }
    menu->addSeparator();
    QAction* all = menuEntry(menu, "select-all", "Select All", QKeySequence::SelectAll,
                             !edit->text().isEmpty() && edit->selectedText() != edit->text());
    QObject::connect(all, &QAction::triggered, edit, &QLineEdit::selectAll);
    return menu;
}

bool takeEventPastEngine(QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->matches(QKeySequence::Paste) && !key->matches(QKeySequence::Cut) &&
            !key->matches(QKeySequence::Undo) && !key->matches(QKeySequence::Redo))
            return false;
        // An accepted override makes Qt deliver the key to the edit as an ordinary key press
        // instead of firing a window shortcut.
        event->accept();
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        // Ignoring refuses the drag, while the true result tells the caller that the event is
        // dealt with.
        event->ignore();
        return true;
    default:
        return false;
    }
}

bool textSafeKey(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        // These combinations differ by platform, hence the matching; Backspace, Delete and plain
        // letters end here with false.
        return event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll);
    }
}

QList<QChar> typedCharacters(const QString& text) {
    QList<QChar> typed;
    // Control characters such as tabs and line breaks are dropped: 1, 2, tab, 3 gives three
    // keystrokes.
    for (const QChar ch : text)
        if (ch.isPrint()) typed << ch;
    return typed;
}

bool typeSelectionOnMiddleClick(QLineEdit* edit, const QMouseEvent* event,
                                const std::function<void(const QString&)>& type) {
    if (event->button() != Qt::MiddleButton) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && edit->rect().contains(event->position().toPoint())) {
        // Done before typing, so that the typed text meets no selection it could replace.
        edit->deselect();
        type(clipboard->text(QClipboard::Selection));
    }
    return true;
}

void typeCommittedText(QInputMethodEvent* event, const std::function<void(const QString&)>& type) {
    type(event->commitString());
    event->accept();
}

bool openUrl(const QUrl& url) {
    if (urlHook()) return urlHook()(url);
    return QDesktopServices::openUrl(url);
}
void setUrlHook(UrlHook hook) {
    urlHook() = std::move(hook);
}

QDate today() {
    return todayHook() ? todayHook()() : QDate::currentDate();
}
qint64 monotonicMs() {
    if (clockHook()) return clockHook()();
    static QElapsedTimer timer;
    // Starts at the first call made without a hook, so only the difference between two readings
    // has a meaning.
    if (!timer.isValid()) timer.start();
    return timer.elapsed();
}
void setTodayHook(std::function<QDate()> hook) {
    todayHook() = std::move(hook);
}
void setClockHook(std::function<qint64()> hook) {
    clockHook() = std::move(hook);
}

QList<QWidget*> AXCONTROLS(const QWidget* window) {
    QList<QWidget*> controls;
    if (!window) return controls;
    // Direct children only. A dialog owned by the window is also a child, but a window itself, so
    // it is left out.
    for (QObject* child : window->children())
        if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
            controls << static_cast<QWidget*>(child);
    return controls;
}

} // namespace edit
