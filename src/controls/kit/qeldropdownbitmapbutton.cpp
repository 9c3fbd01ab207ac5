/*
 * Reserves a strip at the right of the button and paints a small downward triangle and a two-tone
 * separator there, over the frame the base class has drawn. The narrowed client rectangle feeds
 * the base layout, while the frame still spans the full width.
 */
#include "qeldropdownbitmapbutton.h"

#include <QPainter>

void QELDROPDOWNBITMAPBUTTON::_GETCLIENTRECT(QRect& rect) const {
    rect = this->rect();
    rect.setWidth(rect.width() - 14);
}

void QELDROPDOWNBITMAPBUTTON::_DRAWCONTROL(QPainter& painter) {
    QELBITMAPBUTTON::_DRAWCONTROL(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Edges are exclusive on the right and at the bottom; each line stops one
    // pixel before its end point.
    const int width = this->width(), height = this->height();
    int left = width - 11, right = width;
    if (m_focused) {
        left -= 1;
        right -= 1;
    }
    // At 100 x 30 without focus, left is 89 and top is 13: the rows cover 89 to 93, 90 to 92 and
    // 91 alone.
    int top = (height >> 1) - 2;
    if (m_pressed) top += 1;
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(left, top, right - 7, top);             // 5 pixels
    painter.drawLine(left + 1, top + 1, right - 8, top + 1); // 3 pixels
    painter.drawLine(left + 2, top + 2, right - 9, top + 2); // 1 pixel
    right = m_focused ? width - 1 : width;
    // The separator keeps 4 pixels free above and below, so a height of 8 or less gets none.
    if (height - 4 > 4) {
        painter.setPen(QPen(Qt::white, 0));
        painter.drawLine(right - 14, 4, right - 14, height - 5);
        painter.setPen(QPen(palette().color(QPalette::Dark), 0));
        painter.drawLine(right - 15, 4, right - 15, height - 5);
    }
    painter.restore();
}
