#include "smartsle.h"

#include "editsupport.h"

#include <QKeyEvent>

namespace edit {

SMARTSLE::SMARTSLE(QWidget* owner, int id, const QPoint& point, const QSize& size) : QLineEdit(owner) {
    setProperty("id", id);
    if (size.isValid())
        setGeometry(QRect(point, size));
    else
        move(point);
}

void SMARTSLE::keyPressEvent(QKeyEvent* event) {
    // The first printable character or Backspace clears the old text once in
    // the control's life; Enter, Esc, Tab and the navigation keys never do.
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!LEMPTIED && !isReadOnly() && (printable || event->key() == Qt::Key_Backspace)) {
        LEMPTIED = true;
        setText(QStringLiteral(" "));
        selectAll(); // the character that follows takes the blank's place
    }
    QLineEdit::keyPressEvent(event);
}

void SMARTSLE::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) NEXTSLE(this);
}

QWidget* SMARTSLE::NEXTSLE(QWidget* edit) {
    if (!edit) return edit;
    const QList<QWidget*> controls = AXCONTROLS(edit->parentWidget());
    const qsizetype at = controls.indexOf(edit); // by identity, never by name
    if (at < 0) return edit;
    QWidget* next = controls.at((at + 1) % controls.size());
    if (auto* smart = qobject_cast<SMARTSLE*>(next)) {
        smart->setSelection(0, int(smart->text().size()));
        smart->setFocus();
    }
    return edit;
}

} // namespace edit
