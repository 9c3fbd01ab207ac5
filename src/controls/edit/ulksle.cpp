/*
 * Passes the input of a line edit through a number or date mask chosen by CSLETYPE. Keys, pasted
 * text, menu actions, middle clicks and input-method text meet in press, which builds a MaskState,
 * runs the mask function and writes the text and caret back unless the key was refused. SETLEN
 * supplies the digit counts for the number mask, and CBUFFER follows each accepted number key. Any
 * other type leaves the standard edit's behaviour.
 */
#include "ulksle.h"

#include "editsupport.h"
#include "maskengine.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <memory>

namespace edit {

ULK_SLE::ULK_SLE(QWidget* owner, int id, const QPoint& point, const QSize& size, const QString& type)
    : QLineEdit(owner), CSLETYPE(type), m_id(id) {
    setFocusPolicy(Qt::StrongFocus);
    if (size.isValid())
        setGeometry(QRect(point, size));
    else
        move(point);
    if (CSLETYPE == QLatin1String("D")) setText(emptyDateMask());
}

bool ULK_SLE::SETLEN(int total, int decimals) {
    NINTDIGITS = total;
    NDECIMALS = decimals;
    NTOTALLEN = total;
    // One place goes to the decimal separator: a total of 10 with 2 decimals leaves 7 integer
    // digits. Without decimals all 10 are integer digits.
    if (decimals != 0) NINTDIGITS = total - (decimals + 1);
    return true;
}

// Drops the thousands separators, so 1,234.50 is kept as 1234.50.
bool ULK_SLE::SETBUFFER(const QString& text) {
    CBUFFER = text;
    CBUFFER.remove(QLatin1Char(','));
    return true;
}

int ULK_SLE::SETPOS(int position, int reference, bool toValue) const {
    return maskSetPos(text(), position, reference, toValue);
}

// The type is compared exactly and read anew on each call, so SLE_TYPE can switch the behaviour at
// any time.
bool ULK_SLE::masked() const {
    return CSLETYPE == QLatin1String("N") || CSLETYPE == QLatin1String("D");
}

// The keys the handlers take: characters, Backspace and Delete. Shortcuts,
// navigation and the dialog keys go to the standard edit.
bool ULK_SLE::takesKey(QKeyEvent* event) const {
    if (!masked()) return false;
    // These two are taken with any modifiers held, unlike characters, which Ctrl, Alt or Meta
    // turns into shortcuts.
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier | Qt::GroupSwitchModifier);
    const QString typed = event->text();
    return mods == Qt::NoModifier && !typed.isEmpty() && typed.at(0).isPrint();
}

bool ULK_SLE::event(QEvent* event) {
    if (masked() && takeEventPastEngine(event)) return true;
    return QLineEdit::event(event);
}

void ULK_SLE::keyPressEvent(QKeyEvent* event) {
    if (!masked()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The shortcuts are tested before takesKey, which would otherwise claim combinations such as
    // Shift+Delete, a Cut shortcut on some platforms, as a plain Delete.
    if (event->matches(QKeySequence::Paste)) {
        typeText(QGuiApplication::clipboard()->text());
        return;
    }
    // Cut, undo and redo would write past the mask.
    if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
        event->matches(QKeySequence::Redo))
        return;
    if (!takesKey(event)) {
        // The caret keys, copy and the dialog keys go to the standard edit;
        // any other key it would turn into an edit of its own is passed on.
        if (textSafeKey(event))
            QLineEdit::keyPressEvent(event);
        else
            event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Backspace)
        press(QChar(8), false);
    else if (event->key() == Qt::Key_Delete)
        press(QChar(46), true);
    else
        press(event->text().at(0), false);
}

void ULK_SLE::press(QChar character, bool deleteKey) {
    // A read-only field never changes; its keys are swallowed all the same.
    if (isReadOnly() || !masked()) return;
    const MaskEvent mask = deleteKey               ? MaskEvent::del()
                           : character == QChar(8) ? MaskEvent::backspace()
                                                   : MaskEvent::typed(character);
    MaskState state;
    state.text = text();
    if (hasSelectedText()) {
        state.start = selectionStart();
        state.finish = state.start + int(selectedText().size());
    } else {
        state.start = state.finish = cursorPosition();
    }
    bool refused = false;
    if (CSLETYPE == QLatin1String("N")) {
        // Filled by the mask function and stored only if the key is accepted, so CBUFFER keeps its
        // former content after a refusal.
        QString buffer;
        refused = maskNumberKey(state, mask, NINTDIGITS, NDECIMALS, &buffer);
        if (!refused) SETBUFFER(buffer);
    } else {
        refused = maskDateKey(state, mask, today());
    }
    // Leaves before anything is written back, so text, caret and selection stay as they were.
    if (refused) {
        beep();
        return;
    }
    // setText puts the caret at the end and clears the modified flag, so both are set afterwards.
    if (state.text != text()) setText(state.text);
    setCursorPosition(state.start);
    setModified(true);
}

void ULK_SLE::typeText(const QString& text) {
    if (isReadOnly() || !masked()) return;
    // Each character is judged by itself: a refused one beeps and is skipped, and those after it
    // are still tried.
    for (const QChar ch : typedCharacters(text))
        press(ch, false);
}

void ULK_SLE::contextMenuEvent(QContextMenuEvent* event) {
    if (!masked()) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    const std::unique_ptr<QMenu> menu(keyedEditMenu(
        this, [this](const QString& text) { typeText(text); }, [this] { press(QChar(46), true); }));
    popUpMenu(menu.get(), event->globalPos());
}

void ULK_SLE::mouseReleaseEvent(QMouseEvent* event) {
    // When the helper does not take the click, the release goes on to QLineEdit, which needs it to
    // end a mouse selection.
    if (masked() && typeSelectionOnMiddleClick(this, event, [this](const QString& text) { typeText(text); }))
        return;
    QLineEdit::mouseReleaseEvent(event);
}

void ULK_SLE::inputMethodEvent(QInputMethodEvent* event) {
    if (!masked()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Committed text is typed character by character, since QLineEdit would insert it without
    // consulting the mask.
    typeCommittedText(event, [this](const QString& text) { typeText(text); });
}

} // namespace edit
