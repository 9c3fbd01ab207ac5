#pragma once
// What the edit and date controls share: the commands the date controls send
// each other, and the few outside services they use (the beep, pop-up menus,
// the desktop's URL opener, the clock), each replaceable so that tests
// record them and nothing waits on a person.
#include <QDate>
#include <QEvent>
#include <QList>
#include <QPoint>
#include <QUrl>
#include <QWidget>
#include <functional>

class QAction;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QMouseEvent;

namespace edit {

// Commands between date controls.
enum DateCommand { CmdToday = 7754, CmdCalendar = 7755 };

// A command sent to a control, in place of WM_COMMAND with its id.
class CommandEvent : public QEvent {
  public:
    explicit CommandEvent(int id) : QEvent(eventType()), m_id(id) {}
    int id() const { return m_id; }
    static QEvent::Type eventType();

  private:
    int m_id;
};

// Sends the command to the control at once; true when the control took it.
bool sendCommand(QObject* control, int id);

// The standard beep.
void beep();
using BeepHook = std::function<void()>;
// Replaces the beep (an empty hook puts the real one back).
void setBeepHook(BeepHook hook);

// Shows a pop-up menu at a global position and returns the chosen action
// (none when it is dismissed).
QAction* popUpMenu(QMenu* menu, const QPoint& globalPos);
using MenuHook = std::function<QAction*(QMenu*, const QPoint&)>;
void setMenuHook(MenuHook hook);

// For the edits whose every keystroke goes through an engine of their own:
// the standard edit menu with Copy and Select All as usual, Paste typing the
// clipboard's text through `type` and Delete pressing the engine's Delete key
// through `deleteKey`, and Undo, Redo and Cut, which would change the text
// past the engine, disabled. The caller owns the menu.
QMenu* keyedEditMenu(QLineEdit* edit, const std::function<void(const QString&)>& type,
                     const std::function<void()>& deleteKey);
// Takes, for the same edits, the events by which text would reach them past
// the engine: the editing shortcuts (paste, cut, undo, redo) stay the edit's
// own keys rather than the window's, and drags and drops are refused. True
// when the event was taken.
bool takeEventPastEngine(QEvent* event);
// True when the standard edit's own handling of the key can move the caret
// or the selection, copy, or pass the key on, but never change the text.
bool textSafeKey(const QKeyEvent* event);
// The characters of a text that typing could give, one keystroke each.
QList<QChar> typedCharacters(const QString& text);
// For the same edits, the other ways text reaches them. A middle button
// release types the selection clipboard's text through `type`, like a paste,
// when it falls inside the edit; true when the event was the middle button's
// (taken whether or not anything was typed).
bool typeSelectionOnMiddleClick(QLineEdit* edit, const QMouseEvent* event,
                                const std::function<void(const QString&)>& type);
// What an input method commits is typed through `type`; its composing text is
// not shown. The event is taken.
void typeCommittedText(QInputMethodEvent* event, const std::function<void(const QString&)>& type);

// Hands a URL to the desktop's opener; true when it was taken.
bool openUrl(const QUrl& url);
using UrlHook = std::function<bool(const QUrl&)>;
void setUrlHook(UrlHook hook);

// Today's date and a monotonic clock in milliseconds.
QDate today();
qint64 monotonicMs();
void setTodayHook(std::function<QDate()> hook);
void setClockHook(std::function<qint64()> hook);

// AXCONTROLS: the controls of a window, in the order they were made.
QList<QWidget*> AXCONTROLS(const QWidget* window);

} // namespace edit
