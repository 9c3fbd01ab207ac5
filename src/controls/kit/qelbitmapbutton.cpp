/*
 * Draws a push button with a caption and a picture, and turns mouse and keyboard input into
 * clicks. The Qt event handlers change a few shared flags (pressed, hot, focused, captured) and
 * ask for a repaint through UPDATE. The later paint reaches EXPOSE, which runs DRAW on a buffer,
 * and the drawing steps read those flags to pick frame, image, offset and focus marks. Clicks from
 * the mouse, the keys and CLICK all go through reportClick, whose call-back may destroy the
 * button, so no member may be touched once it returns false.
 */
#include "qelbitmapbutton.h"

#include "controls/kit/qelxpthemes.h"
#include "controls/kit/qkaddon.h"
#include "platform/callbyname.h"

#include <QBitmap>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>

namespace {

// A rectangle as left, top and exclusive right and bottom edges.
struct Edges {
    int left, top, right, bottom;
};

// QRect::right() is x + width - 1, so the exclusive edges are built from width and height instead:
// x 0 with width 10 gives right 10, not 9.
Edges edgesOf(const QRect& r) {
    return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
}
QRect rectOf(const Edges& e) {
    return QRect(e.left, e.top, e.right - e.left, e.bottom - e.top);
}

// Places an item of size (cx, cy) by the caption position; `nearSide` puts it
// 8 pixels from the edge the position names, otherwise from the opposite edge.
void place(Edges& r, QELBITMAPBUTTON::CaptionPos pos, int cx, int cy, bool image) {
    using P = QELBITMAPBUTTON::CaptionPos;
    // The image goes opposite the caption.
    P side = pos;
    // With an image the side is mirrored, so picture and caption share one CaptionPos and end up
    // at opposite edges. Center has no opposite: both are centred and the caption is drawn over
    // the picture.
    if (image) {
        switch (pos) {
        case P::Bottom:
            side = P::Top;
            break;
        case P::Top:
            side = P::Bottom;
            break;
        case P::Right:
            side = P::Left;
            break;
        case P::Left:
            side = P::Right;
            break;
        case P::Center:
            break;
        }
    }
    // The centred axis is worked out from the extent alone, so the rectangle must start at 0, 0,
    // as the client rectangle does. In a client of 100 x 80 with the caption at Bottom, a 32 x 32
    // picture gets top 8 and left (100 - 32) >> 1 = 34, while a 40 x 16 caption gets bottom 72,
    // top 56 and left 30.
    switch (side) {
    case P::Top:
        r.top = r.top + 8;
        r.left = (r.right - r.left - cx) >> 1;
        r.right = r.left + cx;
        r.bottom = r.top + cy;
        break;
    case P::Bottom:
        r.bottom = r.bottom - 8;
        r.left = (r.right - r.left - cx) >> 1;
        r.right = r.left + cx;
        r.top = r.bottom - cy;
        break;
    case P::Left:
        r.left = r.left + 8;
        r.top = (r.bottom - r.top - cy) >> 1;
        r.bottom = r.top + cy;
        r.right = r.left + cx;
        break;
    case P::Right:
        r.right = r.right - 8;
        r.top = (r.bottom - r.top - cy) >> 1;
        r.bottom = r.top + cy;
        r.left = r.right - cx;
        break;
    case P::Center:
        r.top = (r.bottom - r.top - cy) >> 1;
        r.bottom = r.top + cy;
        r.left = (r.right - r.left - cx) >> 1;
        r.right = r.left + cx;
        break;
    }
}

QPoint mousePos(const QMouseEvent* event) {
    return event->position().toPoint();
}

} // namespace

void qelDrawClassicPushFrame(QPainter& painter, const QRect& rect, const QPalette& palette, bool pushed) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, palette.color(QPalette::Button));
    const Edges e = edgesOf(rect);
    auto frame = [&](int inset, const QColor& topLeft, const QColor& bottomRight) {
        // The exclusive edges become the last pixels inside, because drawLine paints its end point
        // too. A 10 x 10 rectangle at 0, 0 gives lines at 0 and 9 for inset 0, and at 1 and 8 for
        // inset 1.
        const int l = e.left + inset, t = e.top + inset, r = e.right - 1 - inset, b = e.bottom - 1 - inset;
        if (r < l || b < t) return;
        painter.setPen(bottomRight);
        painter.drawLine(l, b, r, b);
        painter.drawLine(r, t, r, b);
        painter.setPen(topLeft);
        // The top and left lines stop one pixel short, which leaves the top right and bottom left
        // corners in the bottom-right colour.
        painter.drawLine(l, t, r - 1, t);
        painter.drawLine(l, t, l, b - 1);
    };
    const QColor highlight = palette.color(QPalette::Light);
    const QColor light = palette.color(QPalette::Midlight);
    const QColor shadow = palette.color(QPalette::Dark);
    const QColor darkShadow = palette.color(QPalette::Shadow);
    // Sunken puts the dark colours at the top left and the light ones at the bottom right; raised
    // is the reverse. The outer ring is inset 0, the inner one inset 1.
    if (pushed) {
        frame(0, shadow, highlight);
        frame(1, darkShadow, light);
    } else {
        frame(0, highlight, darkShadow);
        frame(1, light, shadow);
    }
    painter.restore();
}

void qelDrawEmbossed(QPainter& painter, int x, int y, const QPixmap& picture, const QPalette& palette) {
    if (picture.isNull()) return;
    // The dark parts of the picture make the embossed shape.
    const QImage source = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage mask(source.size(), QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    for (int row = 0; row < source.height(); ++row) {
        for (int col = 0; col < source.width(); ++col) {
            const QRgb p = source.pixel(col, row);
            // A pixel joins the shape when it is at least half opaque and darker than grey 192: an
            // opaque grey of 191 is kept, 192 is dropped as background.
            if (qAlpha(p) >= 128 && qGray(p) < 192) mask.setPixel(col, row, qRgb(0, 0, 0));
        }
    }
    auto tinted = [&](const QColor& colour) {
        QImage image = mask;
        QPainter p(&image);
        // SourceIn keeps the fill colour just where the mask is opaque, so the shape takes the
        // tint and the rest stays transparent. Each call works on its own copy of the mask.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), colour);
        return image;
    };
    // The light copy goes first, one pixel down and right. The dark copy then covers most of it
    // and leaves a light rim, which gives the engraved look.
    painter.drawImage(x + 1, y + 1, tinted(palette.color(QPalette::Light)));
    painter.drawImage(x, y, tinted(palette.color(QPalette::Dark)));
}

QELBITMAPBUTTON::QELBITMAPBUTTON(QWidget* owner, int id, const QPoint& position, const QSize& size,
                                 const QString& name)
    : QELCUSTOMTEXTCNTRL(owner, id, position, size, name) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // The themes have to be initialised before QELXPTHEMESLOADED is asked, as its answer becomes
    // the starting value of m_useXPTheme.
    if (__QELISWINDOWSXP()) {
        QELINITXPTHEMES();
        m_useXPTheme = QELXPTHEMESLOADED();
    }
    m_captionPos = CaptionPos::Center;
    show();
    // The null variant drops any own font; the setFONT call that follows then fills m_font, which
    // buttonFont prefers over the widget's font.
    FONT(QVariant());
    // The button draws with a font of its own, a copy of the stock one, so that
    // an owner's font is never touched.
    setFONT(fontFromHandle(stockFont(StockFont::AnsiVar)));
    UPDATE();
}

QELBITMAPBUTTON::CaptionPos QELBITMAPBUTTON::setCAPTIONPOS(CaptionPos position) {
    m_captionPos = position;
    return m_captionPos;
}

QELBITMAPBUTTON::CaptionPos QELBITMAPBUTTON::setCAPTIONPOS(const QString& symbol) {
    const QString s = symbol.toUpper();
    if (s == QLatin1String("LEFT"))
        m_captionPos = CaptionPos::Left;
    else if (s == QLatin1String("RIGHT"))
        m_captionPos = CaptionPos::Right;
    else if (s == QLatin1String("TOP"))
        m_captionPos = CaptionPos::Top;
    else if (s == QLatin1String("BOTTOM"))
        m_captionPos = CaptionPos::Bottom;
    else if (s == QLatin1String("CENTER"))
        m_captionPos = CaptionPos::Center;
    return m_captionPos;
}

std::optional<::IMAGELIST> QELBITMAPBUTTON::setIMAGELIST(const std::optional<::IMAGELIST>& list) {
    m_imageList = list;
    UPDATE();
    return m_imageList;
}

bool QELBITMAPBUTTON::setUSEXPTHEME(bool use) {
    m_useXPTheme = use;
    UPDATE();
    return m_useXPTheme;
}

// The owner's method runs first, then the signal. Either may delete the button, so a QPointer,
// which turns null on deletion, is checked after each of them.
bool QELBITMAPBUTTON::reportClick() {
    QPointer<QELBITMAPBUTTON> self(this);
    if (hasHyperLabel()) {
        QWidget* owner = OWNER();
        if (hasHandler(owner, NAMESYM())) callByName(owner, NAMESYM());
    }
    if (!self) return false;
    emit clicked();
    return !self.isNull();
}

void QELBITMAPBUTTON::CLICK() {
    reportClick();
}

void QELBITMAPBUTTON::SETSTATE(bool pressed) {
    // Setting the state it already has changes nothing, so hot is kept in that case and no repaint
    // is requested.
    if (pressed != m_pressed) {
        m_pressed = pressed;
        m_hot = false;
        UPDATE();
    }
}

void QELBITMAPBUTTON::CAPTUREMOUSE() {
    // Just a flag for isCaptured(); no mouse grab is made here. Qt itself keeps sending moves to
    // the widget while a mouse button is held.
    m_captured = true;
}

void QELBITMAPBUTTON::RELEASEMOUSE() {
    m_captured = false;
}

void QELBITMAPBUTTON::MOUSEBUTTONDOWN(QMouseEvent*) {
    CAPTUREMOUSE();
    m_pressed = true;
    setFocus(Qt::MouseFocusReason);
    UPDATE();
}

void QELBITMAPBUTTON::MOUSEBUTTONUP(QMouseEvent*) {
    RELEASEMOUSE();
    m_pressed = false;
    UPDATE();
}

void QELBITMAPBUTTON::MOUSEDRAG(QMouseEvent* event) {
    // While a mouse button is held, pressed follows the pointer: dragging off the button raises it
    // and dragging back sinks it again. mouseReleaseEvent relies on this to tell whether the
    // release is a click.
    m_pressed = CANVASAREA(this).contains(mousePos(event));
    UPDATE();
}

void QELBITMAPBUTTON::MOUSEMOVE(QMouseEvent* event) {
    // Runs while no mouse button is held. Hot and the captured flag change together here, and
    // leaveEvent clears both.
    m_hot = CANVASAREA(this).contains(mousePos(event));
    if (m_hot)
        CAPTUREMOUSE();
    else
        RELEASEMOUSE();
    UPDATE();
}

void QELBITMAPBUTTON::mousePressEvent(QMouseEvent* event) {
    event->accept();
    MOUSEBUTTONDOWN(event);
}

void QELBITMAPBUTTON::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release after dragging off finds m_pressed false and reports nothing. The click is
    // reported before MOUSEBUTTONUP, so the button still counts as pressed during the call-back.
    if (event->button() == Qt::LeftButton && m_pressed) {
        // Released over the button: a click. The call-back may close the window.
        if (!reportClick()) return;
        // The call-back may have moved the focus elsewhere; the button takes it back.
        setFocus(Qt::MouseFocusReason);
    }
    MOUSEBUTTONUP(event);
}

void QELBITMAPBUTTON::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Mouse tracking, set in the constructor, also delivers moves with no button held; those
    // decide hot, the others decide pressed.
    if (event->buttons() != Qt::NoButton)
        MOUSEDRAG(event);
    else
        MOUSEMOVE(event);
}

void QELBITMAPBUTTON::leaveEvent(QEvent* event) {
    // The pointer left the button: no longer hot.
    if (m_hot) {
        m_hot = false;
        RELEASEMOUSE();
        UPDATE();
    }
    QELCUSTOMTEXTCNTRL::leaveEvent(event);
}

void QELBITMAPBUTTON::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        // Enter clicks on the press. Auto-repeat is skipped, so holding the key down gives one
        // click; nothing follows the call, as the button may be gone.
        if (!event->isAutoRepeat()) reportClick();
        return;
    }
    // Space is consumed here but clicks in keyReleaseEvent, so the base class does not see the
    // press.
    if (key == Qt::Key_Space) {
        event->accept();
        return;
    }
    QELCUSTOMTEXTCNTRL::keyPressEvent(event);
}

void QELBITMAPBUTTON::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space) {
        event->accept();
        // Holding a key also produces repeated release events; just the real release clicks.
        if (!event->isAutoRepeat()) reportClick();
        return;
    }
    QELCUSTOMTEXTCNTRL::keyReleaseEvent(event);
}

void QELBITMAPBUTTON::focusInEvent(QFocusEvent* event) {
    m_focused = true;
    UPDATE();
    QELCUSTOMTEXTCNTRL::focusInEvent(event);
}

void QELBITMAPBUTTON::focusOutEvent(QFocusEvent* event) {
    m_focused = false;
    UPDATE();
    QELCUSTOMTEXTCNTRL::focusOutEvent(event);
}

void QELBITMAPBUTTON::changeEvent(QEvent* event) {
    // Each of these changes alters what DRAW produces: the disabled look, the caption, its font or
    // the colours.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::WindowTitleChange ||
        event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        UPDATE();
    QELCUSTOMTEXTCNTRL::changeEvent(event);
}

bool QELBITMAPBUTTON::themed() const {
    return QELXPTHEMESLOADED() && m_useXPTheme;
}

int QELBITMAPBUTTON::themeState() const {
    // The first match wins, so a button that is both pressed and hot shows as pressed, and one
    // both hot and focused shows as hot.
    if (m_pressed) return PBS_PRESSED;
    if (m_hot) return PBS_HOT;
    if (m_focused) return PBS_DEFAULTED;
    if (isEnabled()) return PBS_NORMAL;
    return PBS_DISABLED;
}

int QELBITMAPBUTTON::imageIndex() const {
    const int n = m_imageList ? m_imageList->count() : 0;
    if (n == 0) return -1;
    if (!isEnabled()) return n > 3 ? 3 : 0;
    // Pressed comes before hot, and a short list is clamped to its last image: with two images a
    // hot button wants 2 and gets min(2, 1) = 1.
    const int k = m_pressed ? 1 : (m_hot ? 2 : 0);
    return std::min(k, n - 1);
}

QFont QELBITMAPBUTTON::buttonFont() const {
    return m_font ? *m_font : font();
}

void QELBITMAPBUTTON::EXPOSE(QPaintEvent*) {
    // Composed off-screen and copied in one piece: no flicker.
    const qreal ratio = devicePixelRatioF();
    // The buffer is sized in device pixels: a 100 x 30 button at ratio 1.5 gets 150 x 45. With the
    // ratio set on the pixmap, DRAW goes on working in widget coordinates.
    QPixmap buffer(size() * ratio);
    buffer.setDevicePixelRatio(ratio);
    buffer.fill(Qt::transparent);
    {
        // The inner block ends this painter before the buffer is drawn, since a pixmap should not
        // be read while a painter is still active on it.
        QPainter memory(&buffer);
        DRAW(memory);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, buffer);
}

void QELBITMAPBUTTON::DRAW(QPainter& painter) {
    // Must come first: _DRAWBACKGROUND fills with the background colour set here, and _DRAWTEXT
    // writes an enabled caption with the pen set here. Later steps that change the pen must save
    // and restore the painter.
    __SETCOLORS(painter);
    _DRAWBACKGROUND(painter);
    _DRAWCONTROL(painter);
    _DRAWIMAGE(painter);
    _DRAWTEXT(painter);
    if (m_focused) _DRAWFOCUS(painter);
}

void QELBITMAPBUTTON::_DRAWBACKGROUND(QPainter& painter) {
    painter.fillRect(rect(), painter.background().color());
}

void QELBITMAPBUTTON::_DRAWCONTROL(QPainter& painter) {
    QRect r = rect();
    if (themed()) {
        // Without a style to draw with, the classic frame below stands in.
        if (QStyle* theme = OPENTHEMEDATA(this, QStringLiteral("BUTTON"))) {
            DRAWTHEMEBACKGROUND(theme, painter, this, BP_PUSHBUTTON, themeState(), r);
            CLOSETHEMEDATA(theme);
            return;
        }
    }
    // Leaves a one-pixel margin for the black outline that _DRAWFOCUS draws when visual styles are
    // not loaded.
    if (m_focused) r.adjust(1, 1, -1, -1);
    qelDrawClassicPushFrame(painter, r, palette(), m_pressed);
}

void QELBITMAPBUTTON::_GETCLIENTRECT(QRect& rect) const {
    rect = this->rect();
}

void QELBITMAPBUTTON::_CALCIMAGERECT(QRect& rect) const {
    const QSize icon = m_imageList ? m_imageList->iconSize() : QSize(0, 0);
    // The virtual call lets a subclass narrow the area, and the layout of picture, caption and
    // focus moves with it.
    _GETCLIENTRECT(rect);
    Edges r = edgesOf(rect);
    place(r, m_captionPos, icon.width(), icon.height(), true);
    rect = rectOf(r);
    // Pressed and disabled buttons show the picture two pixels lower; _CALCTEXTRECT shifts the
    // caption by the same amount, so both move together.
    if (m_pressed || !isEnabled()) rect.translate(0, 2);
}

void QELBITMAPBUTTON::_CALCTEXTRECT(QRect& rect) const {
    _GETCLIENTRECT(rect);
    // CAPTION is not const because it may fill the stored caption from the window text on first
    // use.
    const QString caption = const_cast<QELBITMAPBUTTON*>(this)->CAPTION();
    if (caption.isEmpty()) {
        // With no caption there is nothing to measure. The inset of 6 less the 2 that _DRAWFOCUS
        // adds gives a focus rectangle 4 pixels inside the client, the same as for a button
        // without an image list.
        rect.adjust(6, 6, -6, -6);
        return;
    }
    const QSize text = QFontMetrics(buttonFont(), this).size(Qt::TextShowMnemonic, caption);
    Edges r = edgesOf(rect);
    place(r, m_captionPos, text.width(), text.height(), false);
    rect = rectOf(r);
    if (m_pressed || !isEnabled()) rect.translate(0, 2);
}

void QELBITMAPBUTTON::_DRAWIMAGE(QPainter& painter) {
    const int n = m_imageList ? m_imageList->count() : 0;
    if (n == 0) return;
    QRect r;
    _CALCIMAGERECT(r);
    if (isEnabled()) {
        m_imageList->draw(imageIndex(), painter, r.left(), r.top());
    } else if (n > 3) {
        m_imageList->draw(3, painter, r.left(), r.top());
    } else {
        // Lists of one to three images have no disabled picture, so the normal one is embossed.
        qelDrawEmbossed(painter, r.left(), r.top(), m_imageList->image(0), palette());
    }
}

void QELBITMAPBUTTON::_DRAWTEXT(QPainter& painter) {
    painter.save();
    painter.setFont(buttonFont());
    painter.setBackgroundMode(Qt::TransparentMode);
    QRect r;
    _CALCTEXTRECT(r);
    const QString caption = CAPTION();
    // The rectangle is already placed, so the text just starts at its top left. TextShowMnemonic
    // matches the measuring in _CALCTEXTRECT: "&OK" is measured and drawn as OK with an underlined
    // O.
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextDontClip;
    bool drawn = false;
    if (themed()) {
        if (QStyle* theme = OPENTHEMEDATA(this, QStringLiteral("BUTTON"))) {
            drawn = DRAWTHEMETEXT(theme, painter, this, BP_PUSHBUTTON, themeState(), caption, r);
            CLOSETHEMEDATA(theme);
        }
    }
    // Reached without themes, without a style, or when DRAWTHEMETEXT reports that it drew nothing.
    if (!drawn) {
        if (isEnabled()) {
            painter.drawText(r, flags, caption);
        } else {
            // The disabled caption is engraved like the picture: a light copy one pixel down and
            // right, then the dark text over it.
            painter.setPen(palette().color(QPalette::Light));
            painter.drawText(r.translated(1, 1), flags, caption);
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawText(r, flags, caption);
        }
    }
    painter.restore();
}

void QELBITMAPBUTTON::_DRAWFOCUS(QPainter& painter) {
    painter.save();
    QRect client;
    _GETCLIENTRECT(client);
    const Edges e = edgesOf(client);
    if (!QELXPTHEMESLOADED()) {
        painter.setPen(QPen(Qt::black, 0));
        // The path returns to its first point to close the outline; the - 1 keeps the right and
        // bottom lines inside the exclusive edges.
        const QPoint points[5] = {{e.left, e.top},
                                  {e.right - 1, e.top},
                                  {e.right - 1, e.bottom - 1},
                                  {e.left, e.bottom - 1},
                                  {e.left, e.top}};
        painter.drawPolyline(points, 5);
    }
    QRect focus;
    if (!m_imageList) {
        // Without an image list the dots follow the client area; with one they surround just the
        // caption, two pixels out.
        focus = client.adjusted(4, 4, -4, -4);
    } else {
        _CALCTEXTRECT(focus);
        focus.adjust(-2, -2, 2, 2);
    }
    if (focus.width() > 0 && focus.height() > 0) {
        // A dotted outline, every other pixel.
        const QColor colour = palette().color(QPalette::WindowText);
        const Edges f = edgesOf(focus);
        int i = 0;
        // One counter runs clockwise through all four sides, so the dots keep their spacing round
        // the corners. Each side skips pixels already visited: a 10 x 6 rectangle takes 10 + 5 + 9
        // + 4 = 28 steps, an even number, so the last step is blank and meets the first dot
        // cleanly.
        auto dot = [&](int x, int y) {
            if ((i++ & 1) == 0) painter.fillRect(x, y, 1, 1, colour);
        };
        for (int x = f.left; x < f.right; ++x)
            dot(x, f.top);
        for (int y = f.top + 1; y < f.bottom; ++y)
            dot(f.right - 1, y);
        for (int x = f.right - 2; x >= f.left; --x)
            dot(x, f.bottom - 1);
        for (int y = f.bottom - 2; y > f.top; --y)
            dot(f.left, y);
    }
    painter.restore();
}

QBrush QELBITMAPBUTTON::_GETHALFTONEBRUSH() const {
    QImage pattern(8, 8, QImage::Format_Mono);
    pattern.setColorCount(2);
    // White for 0 and black for 1 matches the order of a QBitmap, so the squares where row + col
    // is odd become the set pixels.
    pattern.setColor(0, qRgb(255, 255, 255));
    pattern.setColor(1, qRgb(0, 0, 0));
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
            pattern.setPixel(col, row, ((row + col) & 1) ? 1 : 0);
    return QBrush(QBitmap::fromImage(pattern));
}
