/*
 * Keeps the button's pressed, focused and disabled flags and paints the whole face from them. Qt
 * events arrive through event(), the focus handlers and changeEvent(), which update the flags and
 * ask for a repaint; paintEvent() then turns size and flags into a Layout and draws it in layers:
 * face, edge line, frame, icon, caption, focus rectangle. layoutFor() holds the geometry and needs
 * no widget. Icons sit in QPointers, which turn null when an icon is destroyed elsewhere.
 */
#include "iconpushbutton.h"

#include <QFocusEvent>
#include <QPaintEvent>
#include <algorithm>

namespace buttons {

bool MOVETO(LineContext& dc, int x, int y) {
    if (!dc.painter) return false;
    dc.position = QPoint(x, y);
    return true;
}

bool LINETO(LineContext& dc, int x, int y) {
    if (!dc.painter) return false;
    dc.painter->drawLine(dc.position, QPoint(x, y));
    dc.position = QPoint(x, y);
    return true;
}

ICONPUSHBUTTON::Layout ICONPUSHBUTTON::layoutFor(int width, int height, bool pressed, bool focused,
                                                 bool disabled, bool hasIcon, int iconBorder) {
    Layout l;
    // At 80 x 24 a plain frame becomes {0, 0, 81, 25}, whose last column 80 and last row 24 are
    // clipped away. Pressed or focused, it is {1, 1, 80, 24}, which leaves row 0 and column 0 for
    // the edge line.
    WinRect r{0, 0, width, height};
    if (pressed || focused) {
        l.edgeLine = true;
        l.pushed = pressed;
        r.left += 1;
        r.top += 1;
    } else {
        r.right = width + 1;
        r.bottom = height + 1;
    }
    l.frame = r;
    // A very low button gets no icon rather than a negative size.
    l.iconSize = hasIcon ? std::max(0, height - 4) : 0;
    if (hasIcon) l.icon = QRect(iconBorder, 2, l.iconSize, l.iconSize);
    // For 80 x 24 with an icon the icon size is 20, so a plain caption is {24, 2, 77, 22}.
    // Pressed, it starts as {25, 3, 76, 21} and its left and top then move on to 26 and 4.
    // Disabled is tested first, so an etched caption does not get that shift.
    WinRect c{r.left + l.iconSize + 4, r.top + 2, r.right - 4, r.bottom - 3};
    if (disabled) {
        l.etched = true;
    } else if (pressed) {
        c.left += 1;
        c.top += 1;
    }
    l.caption = c;
    l.focusRect = focused;
    return l;
}

ICONPUSHBUTTON::ICONPUSHBUTTON(QWidget* owner, int id, const QPoint& point, const QSize& dimension,
                               const QString& text)
    : QPushButton(text, owner), m_id(id) {
    setGeometry(QRect(point, dimension));
    setAutoDefault(false);
    // With this attribute Qt does not clear the background, so each paint has to cover every
    // pixel; the first fill in DRAWTHEBUTTON() does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Hides QWidget::repaint(). update() only schedules a paint and Qt merges requests, so the counter
// can run ahead of the paints.
void ICONPUSHBUTTON::repaint() {
    ++m_repaintRequests;
    update();
}

ICON* ICONPUSHBUTTON::ICONUP(ICON* icon) {
    m_iconUp = icon;
    // Only an empty slot is filled: a second ICONUP() replaces the up icon and leaves the down
    // icon at the first one.
    if (!m_iconDown) m_iconDown = icon;
    if (!m_notPainted && !m_pressed && !m_disabled) repaint();
    return icon;
}

ICON* ICONPUSHBUTTON::ICONDOWN(ICON* icon) {
    m_iconDown = icon;
    if (!m_iconUp) m_iconUp = icon;
    if (!m_notPainted && m_pressed && !m_disabled) repaint();
    return icon;
}

ICON* ICONPUSHBUTTON::ICONDISABLED(ICON* icon) {
    m_iconDisabled = icon;
    if (!m_notPainted && m_disabled) repaint();
    return icon;
}

namespace {
ICON* iconOf(const QVariant& value) {
    if (!value.canConvert<QObject*>()) return nullptr;
    // A null pointer and a QObject of another class both end as nullptr, so the QVariant setters
    // cannot clear an icon; the pointer overloads can.
    return qobject_cast<ICON*>(value.value<QObject*>());
}
} // namespace

bool ICONPUSHBUTTON::ICONUP(const QVariant& value) {
    ICON* icon = iconOf(value);
    if (!icon) return false;
    ICONUP(icon);
    return true;
}

bool ICONPUSHBUTTON::ICONDOWN(const QVariant& value) {
    ICON* icon = iconOf(value);
    if (!icon) return false;
    ICONDOWN(icon);
    return true;
}

bool ICONPUSHBUTTON::ICONDISABLED(const QVariant& value) {
    ICON* icon = iconOf(value);
    if (!icon) return false;
    ICONDISABLED(icon);
    return true;
}

void ICONPUSHBUTTON::DISABLE() {
    if (!m_disabled) {
        // Set before setEnabled(), so that its EnabledChange event finds the flag in step in
        // changeEvent() and adds no second repaint request.
        m_disabled = true;
        repaint();
    }
    QPushButton::setEnabled(false);
}

void ICONPUSHBUTTON::ENABLE() {
    if (m_disabled) {
        m_disabled = false;
        repaint();
    }
    QPushButton::setEnabled(true);
}

void ICONPUSHBUTTON::BM_SETSTATE(int wParam) {
    // The widget's own down state follows, so that input handling agrees.
    if (wParam == 0 || wParam == 1) setDown(wParam == 1);
    if (!m_pressed && wParam == 1) {
        m_pressed = true;
        repaint();
    } else if (m_pressed && wParam == 0) {
        m_pressed = false;
        repaint();
    }
}

void ICONPUSHBUTTON::FOCUSCHANGE(bool gotFocus) {
    m_focused = gotFocus;
    repaint();
}

bool ICONPUSHBUTTON::event(QEvent* e) {
    // The base class goes first, because isDown() shows the new state only once the event has been
    // handled.
    const bool result = QPushButton::event(e);
    // The button's own input handling sets and clears its down state (mouse
    // and space bar); that is what reaches BM_SETSTATE.
    if (isDown() != m_pressed) BM_SETSTATE(isDown() ? 1 : 0);
    return result;
}

void ICONPUSHBUTTON::focusInEvent(QFocusEvent* e) {
    QPushButton::focusInEvent(e);
    FOCUSCHANGE(true);
}

void ICONPUSHBUTTON::focusOutEvent(QFocusEvent* e) {
    QPushButton::focusOutEvent(e);
    FOCUSCHANGE(false);
}

void ICONPUSHBUTTON::changeEvent(QEvent* e) {
    QPushButton::changeEvent(e);
    // Enabling or disabling through the widget keeps the painted state in step.
    if (e->type() == QEvent::EnabledChange && isEnabled() == m_disabled) {
        m_disabled = !isEnabled();
        repaint();
    }
}

void ICONPUSHBUTTON::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    EXPOSE(painter);
}

// Without an up icon nothing is shown, matching currentLayout(), which then reserves no room.
// Pressed wins over disabled, and a disabled button without an icon for that state falls back to
// the up icon.
ICON* ICONPUSHBUTTON::shownIcon() const {
    if (!m_iconUp) return nullptr;
    if (m_pressed) return m_iconDown;
    if (m_disabled && m_iconDisabled) return m_iconDisabled;
    return m_iconUp;
}

ICONPUSHBUTTON::Layout ICONPUSHBUTTON::currentLayout() const {
    return layoutFor(width(), height(), m_pressed, m_focused, m_disabled, !m_iconUp.isNull(),
                     int(m_leftIconBorder));
}

QColor ICONPUSHBUTTON::colour(QPalette::ColorRole role) const {
    return palette().color(QPalette::Active, role);
}

// The classic 3-D push-button frame: raised, or a flat shadow line when pushed.
void ICONPUSHBUTTON::drawFrame(QPainter& painter, const WinRect& r, bool pushed) {
    const QRect rect = r.toQRect();
    painter.fillRect(rect, colour(QPalette::Button));
    painter.setBrush(Qt::NoBrush);
    // QRect::right() and bottom() are the last pixels inside. For a plain 80 x 24 button rr is 80
    // and b is 24, so the Shadow lines fall outside and the Dark lines at 79 and 23 form the
    // visible edge.
    const int l = rect.left(), t = rect.top(), rr = rect.right(), b = rect.bottom();
    if (pushed) {
        painter.setPen(QPen(colour(QPalette::Dark), 0));
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    painter.setPen(QPen(colour(QPalette::Light), 0));
    painter.drawLine(l, t, rr - 1, t);
    painter.drawLine(l, t, l, b - 1);
    painter.setPen(QPen(colour(QPalette::Shadow), 0));
    painter.drawLine(l, b, rr, b);
    painter.drawLine(rr, t, rr, b);
    painter.setPen(QPen(colour(QPalette::Midlight), 0));
    painter.drawLine(l + 1, t + 1, rr - 2, t + 1);
    painter.drawLine(l + 1, t + 1, l + 1, b - 2);
    painter.setPen(QPen(colour(QPalette::Dark), 0));
    painter.drawLine(l + 1, b - 1, rr - 1, b - 1);
    painter.drawLine(rr - 1, t + 1, rr - 1, b - 1);
}

void ICONPUSHBUTTON::DRAWTHEBUTTON(QPainter& painter) {
    // Until this is cleared the icon setters ask for no repaint, as the first paint picks the
    // icons up anyway. The flag is private, so a subclass that replaces this method without
    // calling it leaves it set.
    m_notPainted = false;
    const Layout l = currentLayout();
    const QColor text = colour(QPalette::ButtonText);

    // The area outside a plain frame (its right and bottom edge lines fall
    // outside the button) and the pixels the edge line leaves get the face.
    painter.fillRect(rect(), colour(QPalette::Button));
    if (l.edgeLine) {
        LineContext dc{&painter, {}};
        painter.setPen(QPen(text, 0));
        MOVETO(dc, 0, 0);
        LINETO(dc, width(), 0);
        LINETO(dc, width(), height());
        LINETO(dc, 0, height());
        LINETO(dc, 0, 0);
    }
    drawFrame(painter, l.frame, l.pushed);

    if (ICON* icon = shownIcon(); icon && !icon->isNull() && l.iconSize > 0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(l.icon, icon->image());
    }

    painter.setFont(font());
    const int flags = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
    const QRect caption = l.caption.toQRect();
    if (l.etched) {
        // The light copy goes first so that the dark text lies over it; the custom text colour
        // plays no part here.
        painter.setPen(colour(QPalette::Light));
        painter.drawText(caption.translated(1, 1), flags, QPushButton::text());
        painter.setPen(colour(QPalette::Dark));
        painter.drawText(caption, flags, QPushButton::text());
    } else {
        const quint32 c = m_textColour;
        painter.setPen(c ? QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)) : text);
        painter.drawText(caption, flags, QPushButton::text());
    }
    if (l.focusRect) {
        painter.setPen(QPen(text, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(caption.adjusted(0, 0, -1, -1));
    }
}

} // namespace buttons
