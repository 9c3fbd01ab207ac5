/*
 * Paints the button faces at run time, so no image resources are needed. loadEditBitmap matches
 * the name and calls calendar or magnifier with the up or down state; each makes a pixmap, has
 * drawFrame fill it and draw the border, then draws its picture shifted by the offset drawFrame
 * returned. Nothing is cached: every successful call paints again.
 */
#include "editbitmaps.h"

#include <QPainter>

namespace edit {

namespace {

const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kLight(255, 255, 255);
const QColor kDark(0, 0, 0);
const QColor kRed(128, 0, 0);
const QColor kNavy(0, 0, 128);
const QColor kTeal(0, 128, 128);

// The button frame: raised when up, sunken when down; returns the offset of
// the face's contents.
int drawFrame(QPainter& p, const QSize& size, bool down) {
    const int w = size.width();
    const int h = size.height();
    p.fillRect(0, 0, w, h, kFace);
    if (down) {
        p.setPen(kDark);
        p.drawRect(0, 0, w - 1, h - 1);
        p.setPen(kShadow);
        p.drawLine(1, 1, w - 2, 1);
        p.drawLine(1, 1, 1, h - 2);
        return 1;
    }
    p.setPen(kLight);
    // The light lines stop one pixel short because the dark lines own the far corners: at width 26
    // the light covers x 0 to 24 and the dark edge is x 25.
    p.drawLine(0, 0, w - 2, 0);
    p.drawLine(0, 0, 0, h - 2);
    p.setPen(kDark);
    p.drawLine(w - 1, 0, w - 1, h - 1);
    p.drawLine(0, h - 1, w - 1, h - 1);
    p.setPen(kShadow);
    p.drawLine(w - 2, 1, w - 2, h - 2);
    p.drawLine(1, h - 2, w - 2, h - 2);
    return 0;
}

QPixmap calendar(bool down) {
    QPixmap pix(26, 21);
    QPainter p(&pix);
    const int o = drawFrame(p, pix.size(), down);
    // A small calendar sheet: a red top strip and a grid of days.
    const QRect sheet(6 + o, 3 + o, 14, 14);
    p.fillRect(sheet, kLight);
    p.fillRect(sheet.left(), sheet.top(), sheet.width(), 4, kRed);
    p.setPen(kDark);
    // With a one pixel pen drawRect covers one pixel more than the rectangle's size, so 13 by 13
    // outlines the 14 by 14 sheet.
    p.drawRect(sheet.adjusted(0, 0, -1, -1));
    p.setPen(kNavy);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawPoint(sheet.left() + 2 + col * 3, sheet.top() + 6 + row * 3);
    // Covers the dot of row 1, column 2 (2 + 2 * 3 = 8, 6 + 3 = 9), so it has to come after the
    // grid.
    p.fillRect(sheet.left() + 8, sheet.top() + 9, 2, 2, kRed);
    return pix;
}

QPixmap magnifier(bool down) {
    QPixmap pix(22, 21);
    QPainter p(&pix);
    const int o = drawFrame(p, pix.size(), down);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A lens with a handle to the lower right.
    p.setPen(QPen(kDark, 1));
    p.setBrush(kTeal.lighter(170));
    p.drawEllipse(QRect(4 + o, 3 + o, 9, 9));
    p.setPen(QPen(kDark, 2));
    p.drawLine(12 + o, 12 + o, 16 + o, 16 + o);
    p.setPen(kLight);
    p.drawPoint(7 + o, 6 + o);
    return pix;
}

} // namespace

QPixmap loadEditBitmap(const QString& name) {
    if (name == QLatin1String("IBM_CALUP")) return calendar(false);
    if (name == QLatin1String("IBM_CALDN")) return calendar(true);
    if (name == QLatin1String("IBM_MAGNIFUP")) return magnifier(false);
    if (name == QLatin1String("IBM_MAGNIFDN")) return magnifier(true);
    return {};
}

} // namespace edit
