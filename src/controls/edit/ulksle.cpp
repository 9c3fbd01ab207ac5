#include "ulksle.h"

#include "editsupport.h"
#include "maskengine.h"

#include <QKeyEvent>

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
    if (decimals != 0) NINTDIGITS = total - (decimals + 1);
    return true;
}

bool ULK_SLE::SETBUFFER(const QString& text) {
    CBUFFER = text;
    CBUFFER.remove(QLatin1Char(','));
    return true;
}

int ULK_SLE::SETPOS(int position, int reference, bool toValue) const {
    return maskSetPos(text(), position, reference, toValue);
}

// The keys the handlers take: characters, Backspace and Delete. Shortcuts,
// navigation and the dialog keys go to the standard edit.
bool ULK_SLE::takesKey(QKeyEvent* event) const {
    if (CSLETYPE != QLatin1String("N") && CSLETYPE != QLatin1String("D")) return false;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) return true;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const QString typed = event->text();
    return mods == Qt::NoModifier && !typed.isEmpty() && typed.at(0).isPrint();
}

bool ULK_SLE::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        (CSLETYPE == QLatin1String("N") || CSLETYPE == QLatin1String("D"))) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Paste, cut and undo would write past the mask.
        if (key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut) ||
            key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void ULK_SLE::keyPressEvent(QKeyEvent* event) {
    const bool number = CSLETYPE == QLatin1String("N");
    if ((number || CSLETYPE == QLatin1String("D")) &&
        (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut) ||
         event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)))
        return;
    if (!takesKey(event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A read-only field never changes; its keys are swallowed all the same.
    if (isReadOnly()) return;
    MaskEvent mask;
    if (event->key() == Qt::Key_Backspace)
        mask = MaskEvent::backspace();
    else if (event->key() == Qt::Key_Delete)
        mask = MaskEvent::del();
    else
        mask = MaskEvent::typed(event->text().at(0));
    MaskState state;
    state.text = text();
    if (hasSelectedText()) {
        state.start = selectionStart();
        state.finish = state.start + int(selectedText().size());
    } else {
        state.start = state.finish = cursorPosition();
    }
    if (number) {
        QString buffer;
        maskNumberKey(state, mask, NINTDIGITS, NDECIMALS, &buffer);
        SETBUFFER(buffer);
    } else {
        maskDateKey(state, mask, today());
    }
    if (state.text != text()) setText(state.text);
    setCursorPosition(state.start);
    setModified(true);
}

} // namespace edit
