/*
 * Routes the input of a line edit by the field specification bound to it. For a number, typed,
 * pasted, middle-clicked and input-method text all ends in PROCESSNUM, which copies the text,
 * selection and two flags into a NumState, runs the engine and writes the result back. For a date,
 * the edit answers two command events, the plus and minus keys and a left double click; without a
 * specification it behaves as a QLineEdit. The mode is worked out from m_spec on each call, so a
 * new specification takes effect at once.
 */
#include "rightsle.h"

#include "editsupport.h"
#include "gqcalendar.h"
#include "numengine.h"
#include "platform/core/rt.h"
#include "platform/uiservices.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <cmath>
#include <memory>

namespace edit {

uint firstDayFromLocale(const QLocale& locale) {
    switch (locale.firstDayOfWeek()) {
    case Qt::Monday:
        return 2;
    case Qt::Sunday:
        return 1;
    default:
        return 0;
    }
}

RIGHTSLE::RIGHTSLE(QWidget* owner, int id, const QPoint& point, const QSize& size)
    : QLineEdit(owner), FIRSTDAYOFTHEWEEK(firstDayFromLocale(QLocale::system())), m_id(id) {
    setProperty("id", id);
    if (size.isValid())
        setGeometry(QRect(point, size));
    else
        move(point);
}

// The text already shown is not reformatted here; the new specification applies from the next
// value set or key processed.
void RIGHTSLE::setFIELDSPEC(const std::optional<FieldSpec>& spec) {
    m_spec = spec;
    if (m_spec && m_spec->isNumber()) setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

RIGHTSLE::Mode RIGHTSLE::mode() const {
    if (m_spec && m_spec->isDate()) return Mode::Date;
    if (m_spec && m_spec->isNumber()) return Mode::Number;
    return Mode::Plain;
}

QVariant RIGHTSLE::VALUE() const {
    return m_spec ? m_spec->value(text()) : QVariant(text());
}

void RIGHTSLE::setVALUE(const QVariant& value) {
    setText(m_spec ? m_spec->text(value) : value.toString());
}

QString RIGHTSLE::ZEROPAD() const {
    const QVariant value = VALUE();
    // A text value is parsed as a number, while a value the specification has already converted is
    // used directly.
    const double number =
        value.typeId() == QMetaType::QString ? numberOfText(value.toString()) : value.toDouble();
    // Rounds to the nearest whole number, halves away from zero: 12.6 in a seven-character text
    // becomes 0000013.
    const qint64 whole = qint64(std::llround(number));
    const int width = int(text().size());
    const QString digits = QString::number(whole < 0 ? -whole : whole);
    // The sign is set apart before padding so that the zeros stand behind it: -5 in a
    // five-character text becomes -0005. A number longer than the text is not cut.
    if (whole < 0) return QLatin1Char('-') + digits.rightJustified(std::max(0, width - 1), QLatin1Char('0'));
    return digits.rightJustified(width, QLatin1Char('0'));
}

void RIGHTSLE::ENABLE() {
    setReadOnly(false);
    setEnabled(true);
}

void RIGHTSLE::DISABLE() {
    setReadOnly(true);
    setEnabled(false);
}

void RIGHTSLE::INVALIDACTION() {
    beep();
}

// `keyDown` is needed because key and character codes overlap: 46 is the Delete key when true and
// a typed full stop when false. Without a specification nothing happens.
void RIGHTSLE::PROCESSNUM(int code, bool keyDown) {
    if (!m_spec) return;
    NumState state;
    state.text = text();
    // The caret may stand at either end of a selection, so the range is built from its start and
    // length.
    if (hasSelectedText()) {
        state.start = selectionStart();
        state.finish = state.start + int(selectedText().size());
    } else {
        state.start = state.finish = cursorPosition();
    }
    state.replaceAll = LREPLACEALL;
    state.pendingMinus = LPENDINGMINUS;
    const NumOutcome out = processNum(state, code, keyDown, *m_spec);
    // Both flags are kept between keystrokes on the edit itself, and are stored even when the
    // engine refuses the key.
    LREPLACEALL = state.replaceAll;
    LPENDINGMINUS = state.pendingMinus;
    if (out.beep) INVALIDACTION();
    // The order matters: setText moves the caret to the end and clears the modified flag, so both
    // are set after it. An unchanged text is not set again, which spares a needless change signal.
    if (state.text != text()) setText(state.text);
    setCursorPosition(state.start);
    setModified(true);
}

// Steps through QDate, so month and year ends carry over: 31 December plus one day gives 1
// January. A text that is no date stays untouched.
void RIGHTSLE::CALKEYDOWN(int code) {
    if (mode() != Mode::Date) return;
    const QDate date = rt::dateFromText(text());
    if (!date.isValid()) return;
    if (code == 107)
        setText(rt::dateText(date.addDays(1)));
    else if (code == 109)
        setText(rt::dateText(date.addDays(-1)));
    else
        return;
    setModified(true);
}

// Does not test for read-only itself; event and MOUSEBUTTONDOUBLECLICK do so before calling. An
// invalid DSELECTED leaves the text alone, and the focus returns to the edit either way.
RIGHTSLE* RIGHTSLE::SHOWCALENDAR() {
    if (mode() != Mode::Date) return this;
    DLGGQCALENDAR dialog(parentWidget(), this);
    ui::services().execDialog(&dialog);
    if (dialog.DSELECTED.isValid()) setVALUE(dialog.DSELECTED);
    setFocus();
    return this;
}

bool RIGHTSLE::event(QEvent* event) {
    if (event->type() == CommandEvent::eventType()) {
        if (mode() != Mode::Date) return QLineEdit::event(event);
        const int id = static_cast<CommandEvent*>(event)->id();
        if (id == CmdCalendar) {
            // In date mode both commands count as handled even when the edit is read-only, so they
            // do not travel on.
            if (!isReadOnly()) SHOWCALENDAR();
            return true;
        }
        if (id == CmdToday) {
            if (!isReadOnly()) {
                setVALUE(today());
                // Must follow setVALUE, whose setText clears the flag.
                setModified(true);
            }
            return true;
        }
        return QLineEdit::event(event);
    }
    if (mode() == Mode::Number && takeEventPastEngine(event)) return true;
    return QLineEdit::event(event);
}

// Returns true when the key is finished with and false when keyPressEvent should hand it to
// QLineEdit. A read-only edit still swallows the editing keys.
bool RIGHTSLE::numericKey(QKeyEvent* event) {
    const bool readOnly = isReadOnly();
    // Only the key is compared here, not its modifiers, so Shift+Delete is handled as Delete
    // before the test for Cut is reached.
    switch (event->key()) {
    case Qt::Key_Backspace:
        if (!readOnly) {
            PROCESSNUM(VkBack, true);
            PROCESSNUM(VkBack, false); // the Backspace character that follows the key
        }
        return true;
    case Qt::Key_Delete:
        if (!readOnly) PROCESSNUM(VkDelete, true);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (!readOnly) {
            const int code = event->key() == Qt::Key_Home   ? VkHome
                             : event->key() == Qt::Key_End  ? VkEnd
                             : event->key() == Qt::Key_Left ? VkLeft
                                                            : VkRight;
            // The engine runs first because PROCESSNUM leaves a bare caret, and the standard edit
            // then moves from there. In a read-only edit only the move takes place.
            PROCESSNUM(code, true);
        }
        QLineEdit::keyPressEvent(event); // the standard edit moves the caret
        return true;
    }
    default:
        break;
    }
    if (event->matches(QKeySequence::Paste)) {
        typeText(QGuiApplication::clipboard()->text());
        return true;
    }
    // Cut, undo and redo would change the text past the engine.
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
        event->matches(QKeySequence::Redo))
        return true;
    const QString typed = event->text();
    // Keypad, Shift and group-switch do not stop a key from being a character; Ctrl, Alt or Meta
    // does.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier | Qt::GroupSwitchModifier);
    if (mods == Qt::NoModifier && !typed.isEmpty() && typed.at(0).isPrint()) {
        if (!readOnly) PROCESSNUM(typed.at(0).unicode(), false);
        return true;
    }
    // Enter, Esc, Tab, copy and the caret keys go to the standard edit; any
    // other key it would turn into an edit of its own is passed on unused.
    if (textSafeKey(event)) return false;
    // Ignoring the event lets it reach the parent widget, while returning true keeps it from
    // QLineEdit.
    event->ignore();
    return true;
}

// Each character works on the text, caret and flags the one before it left, just as if typed by
// hand.
void RIGHTSLE::typeText(const QString& text) {
    if (mode() != Mode::Number || isReadOnly()) return;
    for (const QChar ch : typedCharacters(text))
        PROCESSNUM(ch.unicode(), false);
}

// Takes plus and minus from any part of the keyboard, but only the keypad's step the date. Other
// keys return false and are edited as usual.
bool RIGHTSLE::dateKey(QKeyEvent* event) {
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const bool plus = event->key() == Qt::Key_Plus || event->text() == QLatin1String("+");
    const bool minus = event->key() == Qt::Key_Minus || event->text() == QLatin1String("-");
    if (!plus && !minus) return false;
    if (keypad && !isReadOnly()) CALKEYDOWN(plus ? 107 : 109);
    // The "+" or "-" character never enters a date; on a text that is no
    // date it beeps.
    if (!rt::dateFromText(text()).isValid()) INVALIDACTION();
    return true;
}

void RIGHTSLE::keyPressEvent(QKeyEvent* event) {
    const Mode m = mode();
    if (m == Mode::Number && numericKey(event)) return;
    if (m == Mode::Date && dateKey(event)) return;
    QLineEdit::keyPressEvent(event);
}

void RIGHTSLE::mouseDoubleClickEvent(QMouseEvent* event) {
    switch (mode()) {
    case Mode::Number:
        if (event->button() == Qt::LeftButton) {
            setFocus();
            selectAll();
            // Passed to the engine with the next keystroke, together with the full selection.
            LREPLACEALL = true;
            return;
        }
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    case Mode::Date:
        MOUSEBUTTONDOUBLECLICK(event);
        return;
    case Mode::Plain:
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
}

// Date-mode double clicks come through this virtual method, so a subclass can replace the
// calendar. A null event is accepted and does nothing.
void RIGHTSLE::MOUSEBUTTONDOUBLECLICK(QMouseEvent* event) {
    if (mode() == Mode::Date) {
        // A double click in date mode never reaches the standard edit.
        if (event && event->button() == Qt::LeftButton && !isReadOnly()) SHOWCALENDAR();
        return;
    }
    if (event) QLineEdit::mouseDoubleClickEvent(event);
}

void RIGHTSLE::contextMenuEvent(QContextMenuEvent* event) {
    // A menu set by the owner wins in every mode. The chosen action's data is sent back to this
    // edit as a command id; an action without data sends nothing. The QPointer turns null if the
    // menu is destroyed elsewhere, which brings back the menus below.
    if (m_contextMenu) {
        QAction* chosen = popUpMenu(m_contextMenu, event->globalPos());
        if (chosen && chosen->data().isValid()) sendCommand(this, chosen->data().toInt());
        return;
    }
    if (mode() != Mode::Number) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    // The menu's text and delete actions are given callbacks into the engine, so they edit by the
    // same rules as keys. The menu is destroyed on return.
    const std::unique_ptr<QMenu> menu(keyedEditMenu(
        this, [this](const QString& text) { typeText(text); }, [this] { PROCESSNUM(VkDelete, true); }));
    popUpMenu(menu.get(), event->globalPos());
}

void RIGHTSLE::mouseReleaseEvent(QMouseEvent* event) {
    if (mode() == Mode::Number &&
        typeSelectionOnMiddleClick(this, event, [this](const QString& text) { typeText(text); }))
        return;
    QLineEdit::mouseReleaseEvent(event);
}

void RIGHTSLE::inputMethodEvent(QInputMethodEvent* event) {
    if (mode() != Mode::Number) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // QLineEdit's own handler would insert the committed text directly, past the engine.
    typeCommittedText(event, [this](const QString& text) { typeText(text); });
}

} // namespace edit
