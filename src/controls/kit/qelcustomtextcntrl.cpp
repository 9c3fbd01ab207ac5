/*
 * Keeps caption, font and text colour for self-drawn controls and routes painting to DRAW. Each
 * value has two homes, a member and the widget's own window text or font, and the setters write
 * the member first and then bring the widget in line. Argument checks run before anything is
 * stored, so a wrong type leaves the control as it was. A paint event goes through EXPOSE to DRAW,
 * which does nothing until a subclass replaces it.
 */
#include "qelcustomtextcntrl.h"

#include "controls/kit/qkaddon.h"
#include "platform/guierror.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// The class the argument checks name, whichever subclass the control is.
QString errorClass() {
    return QStringLiteral("QELCUSTOMTEXTCNTRL");
}

} // namespace

QELCUSTOMTEXTCNTRL::QELCUSTOMTEXTCNTRL(QWidget* owner, int id, const QPoint& position, const QSize& size,
                                       const QString& name)
    : CUSTOMCONTROL(owner, id, position, size, name) {}

QELCUSTOMTEXTCNTRL::~QELCUSTOMTEXTCNTRL() = default;

QString QELCUSTOMTEXTCNTRL::CAPTION() {
    // Read from the window text once, on first use; later calls return the stored caption.
    if (!m_caption) m_caption = __GETTEXT();
    return *m_caption;
}

QVariant QELCUSTOMTEXTCNTRL::setCAPTION(const QVariant& text) {
    if (text.typeId() != QMetaType::QString) {
        raiseInvalidArgumentType(QStringLiteral("CAPTION"), errorClass(), text);
        return CAPTION();
    }
    // Stored before captionChanged runs, because overrides read the new text back through CAPTION.
    m_caption = text.toString();
    const QVariant result = __SETTEXT(text);
    captionChanged();
    return result;
}

QString QELCUSTOMTEXTCNTRL::__GETTEXT() const {
    return windowTitle();
}

QVariant QELCUSTOMTEXTCNTRL::__SETTEXT(const QVariant& text) {
    if (text.typeId() != QMetaType::QString) {
        raiseInvalidArgumentType(QStringLiteral("__SETTEXT"), errorClass(), text);
        return text;
    }
    // Changes the window text alone; setCAPTION looks after m_caption itself.
    if (VALIDATECONTROL()) setWindowTitle(text.toString());
    return text;
}

void QELCUSTOMTEXTCNTRL::applyFontToWindow(bool defaultGuiFallback) {
    if (m_font)
        setFont(*m_font);
    else
        setFont(stockFont(defaultGuiFallback ? StockFont::DefaultGui : StockFont::AnsiVar));
    update();
}

std::optional<QFont> QELCUSTOMTEXTCNTRL::FONT(const QVariant& newFont) {
    if (newFont.isValid() && newFont.typeId() != QMetaType::QFont) {
        raiseInvalidArgumentType(QStringLiteral("FONT"), errorClass(), newFont);
        return m_font;
    }
    // Copied before the change, since this method returns the font held earlier, whereas setFONT
    // returns the new one.
    std::optional<QFont> previous = m_font;
    if (newFont.isValid())
        m_font = newFont.value<QFont>();
    else
        m_font.reset();
    applyFontToWindow(false);
    return previous;
}

QFont QELCUSTOMTEXTCNTRL::FONT() {
    // The order is own font, then the owner's explicitly set font, then one made from this
    // widget's font. Just the last case stores its result in m_font.
    if (m_font) return *m_font;
    // The owner's own font is lent, never taken: the caller gets a copy and the
    // control keeps none.
    if (QWidget* owner = OWNER(); owner && owner->testAttribute(Qt::WA_SetFont)) return owner->font();
    m_font = fontFromHandle(font());
    return *m_font;
}

std::optional<QFont> QELCUSTOMTEXTCNTRL::setFONT(const std::optional<QFont>& newFont) {
    m_font = newFont;
    applyFontToWindow(true);
    return m_font;
}

QVariant QELCUSTOMTEXTCNTRL::TEXTCOLOR() const {
    if (!m_textColor) return {};
    return QVariant::fromValue(*m_textColor);
}

QVariant QELCUSTOMTEXTCNTRL::setTEXTCOLOR(const QVariant& colour) {
    if (colour.typeId() != QMetaType::QColor) {
        raiseInvalidArgumentType(QStringLiteral("TEXTCOLOR"), errorClass(), colour);
        return TEXTCOLOR();
    }
    m_textColor = colour.value<QColor>();
    // Paints before returning, unlike UPDATE, which waits for the event loop.
    repaint();
    return TEXTCOLOR();
}

void QELCUSTOMTEXTCNTRL::DESTROY() {
    m_font.reset();
    hide();
    // Deletion waits for the event loop, so a handler that is still running on this control can
    // finish.
    deleteLater();
}

void QELCUSTOMTEXTCNTRL::UPDATE() {
    update();
}

void QELCUSTOMTEXTCNTRL::DRAW(QPainter&) {}

QBrush QELCUSTOMTEXTCNTRL::__SETCOLORS(QPainter& painter) {
    painter.setPen(m_textColor ? *m_textColor : palette().color(QPalette::WindowText));
    if (const std::optional<QBrush> background = BACKGROUND()) {
        painter.setBackground(QBrush(background->color()));
        // Patterns line up with the window the control sits on.
        const QWidget* surface = window();
        // A control at 30, 40 in its window gets the origin -30, -40, so the pattern starts at the
        // window's corner.
        painter.setBrushOrigin(surface && surface != this ? -mapTo(surface, QPoint(0, 0)) : QPoint(0, 0));
        return *background;
    }
    const QBrush face = palette().brush(QPalette::Button);
    painter.setBackground(QBrush(face.color()));
    return face;
}

void QELCUSTOMTEXTCNTRL::EXPOSE(QPaintEvent*) {
    QPainter painter(this);
    DRAW(painter);
}

void QELCUSTOMTEXTCNTRL::paintEvent(QPaintEvent* event) {
    EXPOSE(event);
}
