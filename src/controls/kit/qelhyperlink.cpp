/*
 * Shows a caption as an underlined blue link and opens a target when it is clicked. A new caption
 * or a paint resizes the control to its text while auto-size is on. A left release uses the action
 * if there is one, then the owner's method named after the control, then the caption itself as the
 * target. Opening goes through one process-wide opener that setUrlOpener can swap.
 */
#include "qelhyperlink.h"

#include "platform/callbyname.h"
#include "platform/linkopener.h"

#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

// The hand's outline: the pointing finger's tip is the hot spot.
bool inHand(int x, int y) {
    // Both corners are inclusive, so in(12, 1, 13, 1) covers two pixels. The hand is the union of
    // these rectangles.
    auto in = [&](int l, int t, int r, int b) { return x >= l && x <= r && y >= t && y <= b; };
    return in(12, 1, 13, 1) || in(11, 2, 14, 16)       // index finger
           || in(16, 8, 17, 8) || in(15, 9, 18, 16)    // middle finger
           || in(20, 9, 21, 9) || in(19, 10, 22, 16)   // ring finger
           || in(24, 11, 24, 11) || in(23, 12, 25, 17) // little finger
           || in(11, 14, 25, 26) || in(13, 27, 24, 29) // palm and wrist
           || in(8, 15, 9, 15) || in(7, 16, 10, 19) || in(8, 20, 10, 21) || in(9, 22, 10, 23); // thumb
}

UrlOpener& openerSlot() {
    static UrlOpener opener;
    return opener;
}

} // namespace

QPixmap CURSOR_HAND::picture() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (!inHand(x, y)) continue;
            // A hand pixel with a neighbour outside is outline: 12, 1 is black because 11, 1 is
            // outside, while 12, 5 has four inner neighbours and stays white. The fingers touch
            // each other, so the lines between them are not found this way and need the gap test.
            const bool edge =
                !inHand(x - 1, y) || !inHand(x + 1, y) || !inHand(x, y - 1) || !inHand(x, y + 1);
            // The gaps between the fingers above the palm.
            const bool gap = (x == 15 && y >= 9 && y <= 15) || (x == 19 && y >= 10 && y <= 15) ||
                             (x == 23 && y >= 12 && y <= 15);
            image.setPixel(x, y, (edge || gap) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        }
    }
    return QPixmap::fromImage(image);
}

CURSOR_HAND::CURSOR_HAND() : m_cursor(picture(), hotSpot().x(), hotSpot().y()) {}

QUrl hyperlinkUrl(const QString& target) {
    return links::allowedUrl(target);
}

UrlOpener setUrlOpener(UrlOpener opener) {
    // The old opener is moved out before the slot is overwritten, so a caller can put it back
    // later.
    UrlOpener previous = std::move(openerSlot());
    openerSlot() = std::move(opener);
    return previous;
}

bool openHyperlinkTarget(const QString& target) {
    return links::openLink(target, openerSlot());
}

QELHYPERLINK::QELHYPERLINK(QWidget* owner, int id, const QPoint& position, const QSize& size,
                           const QString& name)
    : QELCUSTOMTEXTCNTRL(owner, id, position, size, name) {
    show();
    FONT(QVariant());
    // The underline goes on a copy: an owner's font is never changed.
    QFont f = QELCUSTOMTEXTCNTRL::FONT();
    // FONT() returned a copy, and setFONT makes the underlined version the control's own font.
    f.setUnderline(true);
    setFONT(f);
    setTEXTCOLOR(QColor(0, 0, 255));
    m_autoSize = true;
    m_transparent = false;
    setCursor(m_handCursor.cursor());
    UPDATE();
}

void QELHYPERLINK::fitToCaption(const QString& text, const QFontMetrics& metrics) {
    // Keeps its top-left corner and takes exactly the size of its text.
    const QSize wanted(metrics.horizontalAdvance(text), metrics.height());
    // DRAW comes through here too; the size check stops a paint from asking for a resize again
    // once the text fits.
    if (size() != wanted) resize(wanted);
}

void QELHYPERLINK::captionChanged() {
    if (m_autoSize) fitToCaption(CAPTION(), QFontMetrics(drawFont(), this));
}

void QELHYPERLINK::DRAW(QPainter& painter) {
    const QFont previousFont = painter.font();
    const QFont captionFont = drawFont();
    painter.setFont(captionFont);
    const QString text = CAPTION();
    const QFontMetrics metrics(captionFont, this);
    // Has to run before rect() is read, so that the background fill covers the new size.
    if (m_autoSize) fitToCaption(text, metrics);
    const QRect r = rect();
    __SETCOLORS(painter);
    const QColor background = painter.background().color();
    if (!m_transparent) painter.fillRect(r, background);
    // Drawing at a point places the baseline there, so the ascent is added to put the top of the
    // text at the top of the control.
    painter.drawText(QPoint(r.left(), r.top() + metrics.ascent()), text);
    painter.setFont(previousFont);
}

bool QELHYPERLINK::setTRANSPARENT(bool transparent) {
    m_transparent = transparent;
    UPDATE();
    return m_transparent;
}

bool QELHYPERLINK::setAUTOSIZE(bool autoSize) {
    // Does not resize at once; the new setting counts from the next caption change or paint.
    m_autoSize = autoSize;
    return m_autoSize;
}

QString QELHYPERLINK::setACTION(const QString& action) {
    m_action = action;
    return m_action;
}

void QELHYPERLINK::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QELCUSTOMTEXTCNTRL::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (m_action.isEmpty()) {
        QWidget* owner = OWNER();
        // A handler in the owner replaces opening the caption; with an action set, this branch is
        // not reached.
        if (hasHyperLabel() && hasHandler(owner, NAMESYM())) {
            callByName(owner, NAMESYM());
            return; // the call-back may have closed the window and this control with it
        }
        openHyperlinkTarget(CAPTION());
    } else {
        openHyperlinkTarget(m_action);
    }
}
