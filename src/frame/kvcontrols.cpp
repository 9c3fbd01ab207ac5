#include "kvcontrols.h"

#include "platform/callbyname.h"
#include "platform/menutable.h"

#include <QAction>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <functional>

namespace talvor {

bool cancelThroughOwner(QObject* owner) {
    if (!owner || !hasMethod(owner, QStringLiteral("PBIPTAL"))) return false;
    return callByName(owner, QStringLiteral("PBIPTAL"));
}

} // namespace talvor

namespace {

// Calls the owner's PBIPTAL on Esc key-down, then lets the control's own
// handling run; when the owner cancelled, the key stops there so that the
// dialog does not see it a second time.
void escKeyPress(QWidget* control, QObject* owner, QKeyEvent* event, const std::function<void()>& base) {
    QPointer<QWidget> guard(control);
    const bool esc = event->type() == QEvent::KeyPress && event->key() == Qt::Key_Escape;
    const bool called = esc && talvor::cancelThroughOwner(owner);
    if (!guard) return;
    base();
    if (called) event->accept();
}

} // namespace

KVSLE::KVSLE(QWidget* parent) : QLineEdit(parent) {}

QObject* KVSLE::escOwner() const {
    return m_owner ? m_owner.data() : static_cast<QObject*>(window());
}

void KVSLE::keyPressEvent(QKeyEvent* event) {
    escKeyPress(this, escOwner(), event, [&] { QLineEdit::keyPressEvent(event); });
}

KVSLETAB::KVSLETAB(QWidget* parent) : QLineEdit(parent) {}

// A tab page is not a window of its own here: its owner is the window that
// holds the tab control.
QObject* KVSLETAB::escOwner() const {
    return m_owner ? m_owner.data() : static_cast<QObject*>(window());
}

void KVSLETAB::keyPressEvent(QKeyEvent* event) {
    escKeyPress(this, escOwner(), event, [&] { QLineEdit::keyPressEvent(event); });
}

KVCHECKBOX::KVCHECKBOX(QWidget* parent) : QCheckBox(parent) {}

KVCHECKBOX::KVCHECKBOX(const QString& text, QWidget* parent) : QCheckBox(text, parent) {}

QObject* KVCHECKBOX::escOwner() const {
    return m_owner ? m_owner.data() : static_cast<QObject*>(window());
}

void KVCHECKBOX::keyPressEvent(QKeyEvent* event) {
    escKeyPress(this, escOwner(), event, [&] { QCheckBox::keyPressEvent(event); });
}

MYFONT::MYFONT(int w, int h, int pitchFamily, int set, int esc, int wgt)
    : height(-h), width(w), escapement(esc), orientation(esc), weight(wgt), charSet(set),
      pitchAndFamily(pitchFamily) {
    if (h <= 0) return;
    QFont f(faceName);
    f.setPixelSize(h);
    f.setFixedPitch((pitchAndFamily & 0x3) == 1);
    f.setStyleHint(QFont::TypeWriter);
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight <= 0 ? 400 : weight, 1, 1000)));
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    // The asked average width is met by stretching the face: its own width at
    // this height is measured and scaled to the asked one.
    if (w > 0) {
        const qreal natural = QFontMetricsF(f).horizontalAdvance(QLatin1Char('x'));
        if (natural > 0) f.setStretch(std::clamp(qRound(100.0 * w / natural), 1, 4000));
    }
    m_font = f;
    m_valid = true;
}

MYFONT CREATEFONT(int width, int height) {
    return MYFONT(width, height, 49, 162, 0, 400);
}

namespace {
const QAction* findAction(const QWidget* menu, int id) {
    if (!menu) return nullptr;
    for (const QAction* a : menu->actions()) {
        if (a->property(menuprops::id).toInt() == id && !a->isSeparator()) return a;
        if (const QAction* inner = findAction(a->menu(), id)) return inner;
    }
    return nullptr;
}
} // namespace

bool MENU_ISCHECKED(const QWidget* menu, int id) {
    if (id == 0) return false;
    const QAction* a = findAction(menu, id);
    return a && a->isCheckable() && a->isChecked();
}

KVTOOLBAR::KVTOOLBAR() : QToolBar(nullptr) {
    setMovable(false);
    setFloatable(false);
}
