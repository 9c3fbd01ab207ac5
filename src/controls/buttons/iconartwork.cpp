/*
 * Paints icon pictures with QPainter and turns each one into the images its icon resources need.
 * On its first call iconResources walks the kSets table: renderPicture runs a set's draw function
 * on a transparent square, composeUp and composeDown lay the picture over a flat shadow, and
 * composeDisabled greys the finished up image. Each result passes through reduceToIconColours, so
 * the steps hand on pixels that are either clear or opaque. The draw functions share nothing but
 * the painter they are given and set the pens and brushes they paint with. lightBulb stands apart:
 * it paints one larger image directly and skips the colour reduction.
 */
#include "iconartwork.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <functional>

namespace buttons::artwork {

namespace {

using Draw = std::function<void(QPainter&)>;

// A pen of that colour and width with round ends.
QPen roundPen(const QColor& colour, qreal width) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A polyline drawn twice: a darker outline, then the colour on top.
void outlinedLine(QPainter& p, const QPolygonF& line, const QColor& colour, qreal width) {
    p.setBrush(Qt::NoBrush);
    // The outline pen is 2 wider than the colour pen, so one unit of it shows on either side: at
    // width 5 the dark line is 7 wide. It has to go first, or it would hide the colour.
    p.setPen(roundPen(colour.darker(170), width + 2));
    p.drawPolyline(line);
    p.setPen(roundPen(colour, width));
    p.drawPolyline(line);
}

// A text shape in the given box, filled and outlined.
void letter(QPainter& p, const QString& text, const QRectF& box, qreal pixelSize, const QColor& fill,
            const QColor& outline, qreal outlineWidth) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(pixelSize));
    font.setBold(true);
    QPainterPath path;
    // The text becomes a path with its baseline at y 0. Moving the centre of the path's own bounds
    // to the centre of the box then centres the visible shape, not the font's line height.
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    path.translate(box.center() - bounds.center());
    // A QPen of width 0 still draws a thin line in Qt, so a zero width has to become NoPen to mean
    // no outline. forumLib relies on this.
    p.setPen(outlineWidth > 0 ? QPen(outline, outlineWidth) : Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

// Coordinates are those of a 32-pixel icon. The lowest point is at y 24 and half of the 7-wide
// outline adds 3.5, so the mark ends at 27.5 and a drop shadow moved by 2 still fits.
void checkMark(QPainter& p) {
    outlinedLine(p, QPolygonF({{5, 17}, {12, 24}, {26, 7}}), QColor(0, 170, 0), 5);
}

void redCross(QPainter& p) {
    const QColor red(220, 0, 0);
    // With just two points, bare braces could also be read as the two corners of a QRectF, which
    // QPolygonF accepts as well; naming the list type settles it.
    outlinedLine(p, QPolygonF(QList<QPointF>{{7, 7}, {24, 24}}), red, 5);
    outlinedLine(p, QPolygonF(QList<QPointF>{{24, 7}, {7, 24}}), red, 5);
}

void prohibition(QPainter& p) {
    const QColor red(220, 0, 0);
    p.setPen(QPen(red.darker(160), 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(15, 15), 13, 13);
    p.setBrush(Qt::NoBrush);
    // The ring has radius 11 and width 4, so it covers radii 9 to 13 and ends flush with the white
    // disc beneath it.
    p.setPen(QPen(red, 4));
    p.drawEllipse(QPointF(15, 15), 11, 11);
    p.setPen(QPen(red, 4, Qt::SolidLine, Qt::FlatCap));
    // The bar runs 7.8 each way from the centre, and 7.8 times the root of 2 is about 11, so its
    // flat ends stop on the middle line of the ring and do not stick out.
    p.drawLine(QPointF(7.2, 7.2), QPointF(22.8, 22.8));
}

void questionMark(QPainter& p) {
    letter(p, QStringLiteral("?"), QRectF(2, 1, 27, 28), 30, QColor(0, 210, 230), QColor(0, 90, 110), 1.2);
}

// The three squares step down to the right, 10 across and 6 down each time. The last one ends at
// (30, 26), which leaves two pixels on the right for the shadow.
void forumLib(QPainter& p) {
    const QColor magenta(220, 0, 200);
    const struct {
        QRectF box;
        QColor back;
        QString text;
    } squares[] = {{QRectF(0, 4, 10, 10), Qt::black, QStringLiteral("L")},
                   {QRectF(10, 10, 10, 10), magenta, QStringLiteral("i")},
                   {QRectF(20, 16, 10, 10), Qt::black, QStringLiteral("b")}};
    for (const auto& s : squares) {
        p.setPen(Qt::NoPen);
        p.setBrush(s.back);
        p.drawRect(s.box);
        letter(p, s.text, s.box, 10, Qt::white, Qt::white, 0);
    }
}

void archedWindow(QPainter& p) {
    QPainterPath window;
    window.moveTo(5, 29);
    window.lineTo(5, 13);
    // Qt counts angles anticlockwise from three o'clock. Starting at 180 and sweeping by -180
    // therefore goes from the left side at (5, 13) over the top to (27, 13), where the right wall
    // begins.
    window.arcTo(QRectF(5, 2, 22, 22), 180, -180);
    window.lineTo(27, 29);
    window.closeSubpath();
    // The clip cuts the four coloured squares to the window shape. It must be gone before the
    // frame is drawn, because half of the frame's pen lies outside the path and would be cut off.
    p.save();
    p.setClipPath(window);
    p.fillRect(QRectF(0, 0, 16, 16), QColor(230, 0, 0));
    p.fillRect(QRectF(16, 0, 16, 16), QColor(0, 190, 0));
    p.fillRect(QRectF(0, 16, 16, 16), QColor(0, 60, 230));
    p.fillRect(QRectF(16, 16, 16, 16), QColor(255, 220, 0));
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 60, 30), 2));
    p.drawPath(window);
    p.drawLine(QPointF(16, 2.5), QPointF(16, 29));
    p.drawLine(QPointF(5, 16), QPointF(27, 16));
}

void bentArrow(QPainter& p) {
    const QColor blue(0, 60, 220);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(blue, 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // The square cap carries the shaft on past x 9, under the head that starts at 8.5, so no gap
    // shows between the two.
    p.drawPolyline(QPolygonF({{3.5, 1.5}, {3.5, 9.5}, {9, 9.5}}));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({{8.5, 5}, {14.5, 9.5}, {8.5, 14}}));
}

void framedBox(QPainter& p) {
    p.setPen(QPen(QColor(0, 50, 200), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    p.drawRect(QRectF(4, 4, 7, 2));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(QColor(0, 160, 0), 1.6));
    p.drawPolyline(QPolygonF({{4.5, 9.5}, {6.5, 11}, {10.5, 7.5}}));
}

// A dustbin in a box of size n (16 or 32) and the body colour.
void dustbin(QPainter& p, qreal n, const QColor& body) {
    // The shape is laid out on a 16-unit grid and scaled to n: 30 gives a factor of 1.875 and 15
    // gives 0.9375. Pen widths scale along with it. The scale is left on the painter, so anything
    // drawn after this call would be scaled too.
    const qreal k = n / 16.0;
    p.scale(k, k);
    const QColor edge = body.darker(190);
    QPolygonF bin({{3, 4.5}, {12, 4.5}, {11, 14.5}, {4, 14.5}});
    QLinearGradient shade(3, 0, 12, 0);
    shade.setColorAt(0, body.lighter(130));
    shade.setColorAt(1, body.darker(130));
    p.setPen(QPen(edge, 0.8));
    p.setBrush(shade);
    p.drawPolygon(bin);
    p.setPen(QPen(edge, 0.7));
    // The ribs lean inwards like the sides of the bin. The middle one at 7.5 stays upright, while
    // the one at 5.8 ends at about 6.06 and the one at 9.2 at about 8.95.
    for (qreal x : {5.8, 7.5, 9.2})
        p.drawLine(QPointF(x, 6), QPointF(x - (x - 7.5) * 0.15, 13.3));
    p.setPen(QPen(edge, 0.8));
    p.setBrush(body.lighter(115));
    p.drawRect(QRectF(2, 3, 11, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(6, 1.4, 3, 1.6));
}

void cowHead(QPainter& p) {
    const QColor green(0, 150, 40);
    const QColor dark = green.darker(180);
    p.setPen(roundPen(QColor(235, 225, 190), 1.4));
    // drawArc takes sixteenths of a degree, hence the factor 16. The horns and ears are drawn
    // before the head, so that the head covers their inner ends.
    p.drawArc(QRectF(1.5, 0.5, 4, 5), 90 * 16, 110 * 16);
    p.drawArc(QRectF(9.5, 0.5, 4, 5), -20 * 16, 110 * 16);
    p.setPen(QPen(dark, 0.6));
    p.setBrush(green);
    p.drawEllipse(QRectF(0.2, 3.2, 4, 2.6));
    p.drawEllipse(QRectF(10.8, 3.2, 4, 2.6));
    p.drawEllipse(QRectF(3, 2, 9, 10));
    p.setBrush(QColor(150, 225, 150));
    p.drawEllipse(QRectF(3.8, 8.8, 7.4, 5.4));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(5.6, 6), 0.9, 0.9);
    p.drawEllipse(QPointF(9.4, 6), 0.9, 0.9);
    p.setBrush(dark);
    p.drawEllipse(QPointF(6.2, 11.6), 0.7, 0.8);
    p.drawEllipse(QPointF(8.8, 11.6), 0.7, 0.8);
}

void blueGrid(QPainter& p) {
    p.setPen(QPen(QColor(0, 50, 210), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    // Lines at 5.5 and 9.5 split the 12-wide box, which starts at 1.5, into three cells of 4 each
    // way.
    for (qreal v : {5.5, 9.5}) {
        p.drawLine(QPointF(v, 1.5), QPointF(v, 13.5));
        p.drawLine(QPointF(1.5, v), QPointF(13.5, v));
    }
}

void page(QPainter& p, QRectF r) {
    // The top right corner is cut off by 3 units, and the polyline below draws the folded flap in
    // that place. A rectangle narrower or lower than 3 would turn the outline inside out.
    QPolygonF sheet(
        {r.topLeft(), {r.right() - 3, r.top()}, {r.right(), r.top() + 3}, r.bottomRight(), r.bottomLeft()});
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.drawPolyline(
        QPolygonF({{r.right() - 3, r.top()}, {r.right() - 3, r.top() + 3}, {r.right(), r.top() + 3}}));
}

void colouredBars(QPainter& p) {
    page(p, QRectF(2.5, 0.5, 10, 14));
    const QColor colours[] = {QColor(220, 0, 0), QColor(0, 80, 230), QColor(0, 170, 0), QColor(255, 150, 0)};
    for (int i = 0; i < 4; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        // Odd bars are 5 wide and even ones 7. The last bar starts at 4 + 3 * 2.6 = 11.8 and ends
        // at 13.4, inside the sheet that ends at 14.5.
        p.drawRect(QRectF(4, 4 + i * 2.6, i % 2 ? 5 : 7, 1.6));
    }
}

void blueForm(QPainter& p) {
    p.setPen(QPen(QColor(0, 30, 140), 1));
    p.setBrush(QColor(30, 80, 220));
    p.drawRect(QRectF(1.5, 1.5, 12, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 0));
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(6, 3.5 + i * 3.5, 6, 2));
    p.setBrush(Qt::white);
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(3, 3.5 + i * 3.5, 2, 2));
}

void arithmetic(QPainter& p) {
    p.setPen(QPen(QColor(220, 0, 0), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(4.5, 1), QPointF(4.5, 8));
    p.drawLine(QPointF(1, 4.5), QPointF(8, 4.5));
    p.setPen(QPen(QColor(0, 60, 220), 2.2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(8, 7.5), QPointF(14, 13.5));
    p.drawLine(QPointF(14, 7.5), QPointF(8, 13.5));
}

void crossingCurves(QPainter& p) {
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.drawLine(QPointF(1, 0.5), QPointF(1, 14.5));
    p.drawLine(QPointF(1, 14.5), QPointF(14.5, 14.5));
    QPainterPath red;
    red.moveTo(2, 13);
    // The first two pairs are control points and the last is the end point. As y grows downwards,
    // going from 13 to 2 makes the red curve rise while the blue one falls across it.
    red.cubicTo(6, 12, 9, 3, 14, 2);
    QPainterPath blue;
    blue.moveTo(2, 3);
    blue.cubicTo(7, 4, 9, 12, 14, 12.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(QColor(220, 0, 0), 1.8));
    p.drawPath(red);
    p.setPen(roundPen(QColor(0, 60, 230), 1.8));
    p.drawPath(blue);
}

void formWithPlus(QPainter& p) {
    page(p, QRectF(1.5, 0.5, 10, 13));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(3.5, 4 + i * 2.5), QPointF(9.5, 4 + i * 2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    // Both bars of the plus are centred on (11.2, 11). It hangs over the right edge of the sheet,
    // so it has to be drawn after the page and its lines.
    p.drawRect(QRectF(10, 7.5, 2.4, 7));
    p.drawRect(QRectF(7.7, 9.8, 7, 2.4));
}

void redDoor(QPainter& p) {
    p.setPen(QPen(QColor(90, 50, 20), 1));
    p.setBrush(QColor(150, 110, 70));
    p.drawRect(QRectF(2.5, 0.5, 10, 14));
    p.setPen(QPen(QColor(120, 0, 0), 0.8));
    p.setBrush(QColor(215, 20, 20));
    p.drawRect(QRectF(4, 1.8, 7, 12.7));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(5.2, 3, 4.6, 4));
    p.drawRect(QRectF(5.2, 8.3, 4.6, 4.8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 220, 0));
    p.drawEllipse(QPointF(9.8, 8), 0.9, 0.9);
}

void greenNotepad(QPainter& p) {
    const QColor green(0, 160, 60);
    p.setPen(QPen(green.darker(170), 1));
    p.setBrush(green);
    p.drawRect(QRectF(4.5, 5.5, 22, 23));
    p.setBrush(QColor(220, 250, 220));
    p.drawRect(QRectF(7.5, 9.5, 16, 16.5));
    p.setPen(QPen(QColor(0, 110, 40), 1));
    for (int i = 0; i < 4; ++i)
        p.drawLine(QPointF(9, 13.5 + i * 3.2), QPointF(22, 13.5 + i * 3.2));
    p.setBrush(Qt::NoBrush);
    p.setPen(roundPen(QColor(70, 70, 70), 1.6));
    // Each ring is the upper half of a small ellipse plus a straight piece from its right end at y
    // 5 down to 7.5, which reaches over the top edge of the cover at 5.5. The six rings stand at x
    // 7 to 24.5, within the width of the cover.
    for (int i = 0; i < 6; ++i) {
        const qreal x = 7 + i * 3.5;
        p.drawArc(QRectF(x - 1.2, 2, 2.4, 6), 0, 180 * 16);
        p.drawLine(QPointF(x + 1.2, 5), QPointF(x + 1.2, 7.5));
    }
}

void bluePrinter(QPainter& p) {
    p.setPen(QPen(QColor(80, 80, 80), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 0.8, 7, 5));
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(0, 0, 255));
    // The order gives the depth: the body hides the lower end of the paper behind it, and the
    // printed sheet is then drawn over the body.
    p.drawRoundedRect(QRectF(0.8, 5, 13.4, 6.5), 1.2, 1.2);
    p.setPen(QPen(QColor(80, 80, 80), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 9.5, 8, 5));
    p.drawLine(QPointF(5, 11.5), QPointF(10, 11.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 230, 0));
    p.drawRect(QRectF(11.5, 6.5, 1.6, 1.2));
}

void twoBoxes(QPainter& p, bool ticked) {
    // Both boxes are drawn with the same offsets from their top edge. Pen and brush are set again
    // in each round, because the tick of the first box changes them.
    for (qreal top : {3.5, 17.5}) {
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8.5, top, 12, 10));
        if (ticked) {
            p.setBrush(Qt::NoBrush);
            p.setPen(roundPen(QColor(0, 0, 0), 2.2));
            p.drawPolyline(QPolygonF({{11, top + 5}, {13.8, top + 7.8}, {18.5, top + 2.2}}));
        }
    }
}

void stripes(QPainter& p) {
    const QColor colours[] = {QColor(220, 0, 0), QColor(0, 60, 230), QColor(0, 170, 0)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawRect(QRectF(1, 1.5 + i * 4.4, 13.5, 3.4));
    }
}

void magnifier(QPainter& p) {
    p.setPen(roundPen(QColor(120, 70, 20), 2.6));
    // The handle starts about 4.95 from the centre of the lens, just inside its radius of 5, so
    // the lens drawn afterwards covers the round end of the line.
    p.drawLine(QPointF(9.5, 9.5), QPointF(13.8, 13.8));
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(200, 235, 255));
    p.drawEllipse(QPointF(6, 6), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    p.drawRect(QRectF(5, 3, 2, 6));
    p.drawRect(QRectF(3, 5, 6, 2));
}

void calculator(QPainter& p) {
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(0, 0, 255));
    p.drawRoundedRect(QRectF(2, 0.5, 11, 14), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 240, 190));
    p.drawRect(QRectF(3.5, 2, 8, 3));
    p.setBrush(Qt::white);
    // Keys are 2 wide and 3 apart, so the last column ends at 3.5 + 6 + 2 = 11.5, in line with the
    // right edge of the display.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(3.5 + col * 3, 6.5 + row * 2.6, 2, 1.7));
}

// A small tree of red boxes on the left of a 32 x 32 icon.
void redBoxTree(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    // The connecting lines run a little way into the boxes or up to their edges. The boxes come
    // afterwards and cover those ends.
    p.drawLine(QPointF(5.5, 8), QPointF(5.5, 25.5));
    p.drawLine(QPointF(5.5, 15.5), QPointF(9, 15.5));
    p.drawLine(QPointF(5.5, 25.5), QPointF(9, 25.5));
    p.setPen(QPen(QColor(110, 0, 0), 1));
    p.setBrush(QColor(225, 20, 20));
    p.drawRect(QRectF(1.5, 2.5, 9, 6));
    p.drawRect(QRectF(9.5, 12.5, 8, 6));
    p.drawRect(QRectF(9.5, 22.5, 8, 6));
}

// The shaft is two fifths of the height thick and the head is half the height long. For the
// rectangle (17.5, 2.5, 12.5, 12) the middle is y 8.5, the shaft runs from 6.1 to 10.9 and the
// head starts at x 24. The rectangle must be wider than half its height, or no shaft is left.
QPolygonF rightArrow(QRectF r) {
    const qreal midY = r.center().y();
    const qreal shaftHalf = r.height() / 5;
    const qreal headX = r.right() - r.height() / 2;
    return QPolygonF({{r.left(), midY - shaftHalf},
                      {headX, midY - shaftHalf},
                      {headX, r.top()},
                      {r.right(), midY},
                      {headX, r.bottom()},
                      {headX, midY + shaftHalf},
                      {r.left(), midY + shaftHalf}});
}

void treeWithArrow(QPainter& p, const QColor& colour) {
    redBoxTree(p);
    p.setPen(QPen(colour.darker(170), 1));
    p.setBrush(colour);
    p.drawPolygon(rightArrow(QRectF(17.5, 2.5, 12.5, 12)));
}

void treeWithFramedArrow(QPainter& p) {
    redBoxTree(p);
    p.setPen(QPen(QColor(30, 30, 30), 1.2));
    p.setBrush(Qt::white);
    // The white panel goes over the tree, so it hides what the tree has in that corner before the
    // arrow is drawn on it.
    p.drawRect(QRectF(17.5, 1.5, 12.5, 13));
    const QColor green(0, 175, 0);
    p.setPen(QPen(green.darker(170), 0.8));
    p.setBrush(green);
    p.drawPolygon(rightArrow(QRectF(19, 3.5, 9.5, 9)));
}

void treeWithTriangle(QPainter& p) {
    redBoxTree(p);
    const QColor green(0, 175, 0);
    p.setPen(QPen(green.darker(170), 1));
    p.setBrush(green);
    p.drawPolygon(QPolygonF({{19.5, 2.5}, {29.5, 8.5}, {19.5, 14.5}}));
}

void bigLeftArrow(QPainter& p) {
    // The dark blue, the blue and the cyan of the light edge are all in standardColours, so the
    // colour reduction leaves them exactly as they are.
    p.setPen(QPen(QColor(0, 0, 128), 1.2));
    p.setBrush(QColor(0, 0, 255));
    p.drawPolygon(
        QPolygonF({{1.5, 15}, {14, 2.5}, {14, 9.5}, {29.5, 9.5}, {29.5, 20.5}, {14, 20.5}, {14, 27.5}}));
    // A light edge along the top of the shaft and head.
    p.setPen(QPen(QColor(0, 255, 255), 1));
    p.drawLine(QPointF(4, 15), QPointF(12.5, 6.5));
    p.drawLine(QPointF(15.5, 11), QPointF(28, 11));
}

void columnChart(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, 14.5));
    p.drawLine(QPointF(0.5, 14.5), QPointF(14.5, 14.5));
    const struct {
        qreal x, h;
        QColor c;
    } columns[] = {{2, 6, QColor(220, 0, 0)},
                   {5.3, 10, QColor(0, 170, 0)},
                   {8.6, 13, QColor(0, 60, 230)},
                   {11.9, 8, QColor(255, 190, 0)}};
    for (const auto& c : columns) {
        p.setPen(QPen(c.c.darker(160), 0.6));
        p.setBrush(c.c);
        // Columns stand on y 14 and grow upwards, so the top is 14 minus the height: the tallest,
        // with 13, starts at y 1.
        p.drawRect(QRectF(c.x, 14 - c.h, 2.4, c.h));
    }
}

// One icon set: its resource names (up, down, disabled; empty where the set
// has none), image size, colour count and picture.
struct IconSet {
    // This name is added without a test, so it must not be empty. The first character of the other
    // two is read to see whether they exist, so they must point to a string, even an empty one,
    // and never be null.
    const char* up;
    const char* down;
    const char* disabled;
    int size;
    // Up to 16 means no smoothing and the fixed standard colours; a higher value turns smoothing
    // on and is the most colours the image may keep.
    int colours;
    // Called once per set, with a painter on a transparent square of that size. It may leave the
    // painter changed, as dustbin does with its scale, because renderPicture ends the painter
    // straight afterwards.
    Draw draw;
};

// The order here is the order of iconResources. The names are all in upper case, while some icon
// classes pass theirs in mixed case, such as YMEkle for YMEKLE, so an exact comparison of the two
// would not match.
const IconSet kSets[] = {
    {"ICOOKUP", "ICOOKDOWN", "ICOOKDISABLED", 32, 16, checkMark},
    {"ICOCANCELUP", "ICOCANCELDOWN", "ICOCANCELDISABLED", 32, 16, redCross},
    {"ICONOUP", "ICONODOWN", "ICONODISABLED", 32, 16, prohibition},
    {"ICOHELPUP", "ICOHELPDOWN", "ICOHELPDISABLED", 32, 16, questionMark},
    {"A1_FORUMLIB", "", "", 32, 16, forumLib},
    {"UVRTOD", "", "", 32, 16, archedWindow},
    {"YMEKLE", "YMEKLEDOWN", "", 16, 16, bentArrow},
    {"URTDETAY", "URTDETAYDOWN", "", 16, 16, framedBox},
    {"COPKUTUX", "", "", 32, 16, [](QPainter& p) { dustbin(p, 30, QColor(0, 200, 220)); }},
    {"COWCOW", "COWCOWDOWN", "COWCOWDISABLE", 16, 16, cowHead},
    {"HTANIUP", "HTANIDOWN", "HTANIDISABLE", 16, 16, blueGrid},
    {"CKATILIM", "CKATILIMDOWN", "CKATILIMDISABLE", 16, 16, colouredBars},
    {"FORMUP", "FORMDOWN", "", 16, 16, blueForm},
    {"COARITMEUP", "COARITMEDOWN", "", 16, 256, arithmetic},
    {"INTERPOLUP", "INTERPOLDOWN", "", 16, 256, crossingCurves},
    {"ARGIRUP", "ARGIRDOWN", "", 16, 256, formWithPlus},
    {"KAPIUP", "KAPIDOWN", "", 16, 256, redDoor},
    {"COPKUTUBMP", "", "", 16, 16, [](QPainter& p) { dustbin(p, 15, QColor(165, 165, 165)); }},
    {"COPKUTUUP", "COPKUTUDOWN", "COPKUTUDISABLE", 16, 16,
     [](QPainter& p) { dustbin(p, 15, QColor(0, 200, 220)); }},
    {"GREENNOTEPAD", "GREENNOTEPADDOWN", "GREENNOTEPADDISABLE", 32, 16, greenNotepad},
    {"PRINTERUP", "PRINTERDOWN", "PRINTERDISABLE", 16, 16, bluePrinter},
    {"HEPKALUP", "HEPKALDOWN", "HEPKALDISABLE", 32, 256, [](QPainter& p) { twoBoxes(p, false); }},
    {"HEPSECUP", "HEPSECDOWN", "HEPSECDISABLE", 32, 256, [](QPainter& p) { twoBoxes(p, true); }},
    {"BMMUHT", "BMMUHTDOWN", "", 16, 16, stripes},
    {"SEARCH", "", "", 16, 16, magnifier},
    {"HESMAK", "HESMAKDOWN", "", 16, 16, calculator},
    {"RAPORALUP", "RAPORALDOWN", "", 32, 16, [](QPainter& p) { treeWithArrow(p, QColor(255, 215, 0)); }},
    {"RUNRUN", "RUNRUNDOWN", "RUNRUNDISABLE", 32, 16,
     [](QPainter& p) { treeWithArrow(p, QColor(0, 175, 0)); }},
    {"MEKOANAL", "MEKOANALDOWN", "", 32, 16, treeWithFramedArrow},
    {"BENZHMOUP", "BENZHMODOWN", "", 32, 16, treeWithTriangle},
    {"AMDONUP", "AMDONDOWN", "", 32, 16, bigLeftArrow},
    {"STKUP", "STKDOWN", "", 16, 16, columnChart},
};

QImage transparentImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    image.fill(Qt::transparent);
    return image;
}

// Pictures of 16-colour icons are drawn without smoothing, so that their edges
// stay in the colours they were drawn with; 256-colour ones are smoothed inside
// and get a hard outer edge from the mask.
QImage renderPicture(const IconSet& set) {
    QImage image = transparentImage(set.size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, set.colours > 16);
    set.draw(p);
    // Painting has to be finished before the pixels are read. The reduction then makes soft edges
    // hard, so the shadow made from this picture gets the same hard outline.
    p.end();
    return reduceToIconColours(image, set.colours);
}

// The picture's outline in one colour.
QImage shadowOf(const QImage& picture, const QColor& colour) {
    // The copy shares its pixels with the picture until the painter starts, and then gets its own,
    // so the picture is not changed. SourceIn keeps the fill only where the target already has
    // alpha: opaque pixels take the colour and clear ones stay clear.
    QImage shadow = picture;
    QPainter p(&shadow);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(shadow.rect(), colour);
    return shadow;
}

// The drop shadows: dark grey under the raised picture, light grey under the
// pressed one (both standard colours).
const QColor kUpShadow(128, 128, 128);
const QColor kDownShadow(192, 192, 192);

// Up: the picture with a drop shadow to the lower right. Down: the picture
// moved one pixel into a lighter shadow, so the shadow narrows as if pressed.
QImage composeUp(const QImage& picture, int shadowOffset) {
    QImage image = transparentImage(picture.width());
    QPainter p(&image);
    // The shadow goes first so that the picture covers all but its lower right rim. What moves
    // past the edge of the image is cut off, so a picture needs a free margin there.
    p.drawImage(shadowOffset, shadowOffset, shadowOf(picture, kUpShadow));
    p.drawImage(0, 0, picture);
    return image;
}

QImage composeDown(const QImage& picture, int shadowOffset) {
    QImage image = transparentImage(picture.width());
    QPainter p(&image);
    p.drawImage(shadowOffset, shadowOffset, shadowOf(picture, kDownShadow));
    // With an offset of 2 the picture, moved by 1, leaves one pixel of shadow in view. With an
    // offset of 1 it lies exactly on its shadow, so a pressed 16-pixel icon shows the move alone.
    p.drawImage(1, 1, picture);
    return image;
}

// Disabled: the up picture in greys. A 16-colour icon has only dark grey,
// light grey and white for it: dark parts become dark grey, middle ones light
// grey and light ones white.
QImage composeDisabled(const QImage& up, int colours) {
    QImage image = up.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int g = qGray(c);
            // With more than 16 colours the greys are squeezed into 96 to 223. Otherwise there are
            // three steps: pure red has a grey value of 87 and becomes 128, pure green has 127 and
            // becomes 192. The up image's shadow, 128, turns into 192 or, with 256 colours, 160.
            const int grey = colours > 16 ? 96 + g / 2 : g < 100 ? 128 : g < 190 ? 192 : 255;
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
    return image;
}

// Squared distance of two colours, weighted for the eye (the "red mean" form).
int colourDistance(QRgb a, QRgb b) {
    // The redder the pair, the more red counts and the less blue. Products are formed before the
    // shift by 8 and stay below 50 million, so an int holds them. Callers only compare the
    // results, so no root is taken.
    const int meanRed = (qRed(a) + qRed(b)) / 2;
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return ((512 + meanRed) * dr * dr >> 8) + 4 * dg * dg + ((767 - meanRed) * db * db >> 8);
}

// Median cut: the colours (with their pixel counts) split into at most n boxes;
// each colour maps to the weighted mean of its box.
QHash<QRgb, QRgb> medianCut(const QHash<QRgb, int>& counts, int n) {
    using Entry = std::pair<QRgb, int>;
    // Starts with one box holding all the colours and splits it until there are n boxes or nothing
    // is left to split. counts must not be empty, because an empty box would make the weight w
    // below zero and divide by it.
    QList<QList<Entry>> boxes(1);
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        boxes[0].append({it.key(), it.value()});
    const auto channel = [](QRgb c, int k) { return k == 0 ? qRed(c) : k == 1 ? qGreen(c) : qBlue(c); };
    // Returns the channel with the largest spread in the box and writes that spread to range.
    // Starting from -1 lets red win even with no spread, and on a tie the earlier channel stays.
    const auto widest = [&](const QList<Entry>& box, int* range) {
        int best = 0;
        *range = -1;
        for (int k = 0; k < 3; ++k) {
            int lo = 255, hi = 0;
            for (const Entry& e : box) {
                lo = std::min(lo, channel(e.first, k));
                hi = std::max(hi, channel(e.first, k));
            }
            if (hi - lo > *range) {
                *range = hi - lo;
                best = k;
            }
        }
        return best;
    };
    while (boxes.size() < n) {
        // Split the box with the widest spread of colours.
        qsizetype pick = -1;
        int pickRange = 0, pickChannel = 0;
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            // A single colour cannot be split. The keys are distinct opaque colours, so a box with
            // two or more has some spread, and pick stays at -1 only when each box is down to one
            // colour.
            if (boxes[i].size() < 2) continue;
            int range = 0;
            const int k = widest(boxes[i], &range);
            if (range > pickRange) {
                pick = i;
                pickRange = range;
                pickChannel = k;
            }
        }
        if (pick < 0) break;
        QList<Entry> box = boxes[pick];
        std::sort(box.begin(), box.end(), [&](const Entry& a, const Entry& b) {
            return channel(a.first, pickChannel) < channel(b.first, pickChannel);
        });
        qint64 total = 0;
        for (const Entry& e : box)
            total += e.second;
        qint64 seen = 0;
        // Finds the place where half the pixels lie on the left. Counts 1, 1, 1, 1 are cut after
        // the second, and 5, 1, 1, 1 after the first. The bounds keep at least one colour on each
        // side, so no box becomes empty.
        qsizetype cut = 1;
        for (; cut < box.size() - 1; ++cut) {
            seen += box[cut - 1].second;
            if (2 * seen >= total) break;
        }
        boxes[pick] = box.mid(0, cut);
        boxes.append(box.mid(cut));
    }
    QHash<QRgb, QRgb> map;
    for (const QList<Entry>& box : boxes) {
        qint64 r = 0, g = 0, b = 0, w = 0;
        for (const Entry& e : box) {
            r += qint64(qRed(e.first)) * e.second;
            g += qint64(qGreen(e.first)) * e.second;
            b += qint64(qBlue(e.first)) * e.second;
            w += e.second;
        }
        // Adding half the weight rounds to the nearest value: three pixels with red 10 and one
        // with red 13 sum to 43, and (43 + 2) / 4 gives 11.
        const QRgb mean = qRgb(int((r + w / 2) / w), int((g + w / 2) / w), int((b + w / 2) / w));
        for (const Entry& e : box)
            map.insert(e.first, mean);
    }
    return map;
}

} // namespace

const QList<IconResource>& iconResources() {
    // Built on the first call and kept until the program ends, so the reference stays valid. That
    // call needs a QGuiApplication, since some pictures use fonts.
    static const QList<IconResource> resources = [] {
        QList<IconResource> list;
        for (const IconSet& set : kSets) {
            const QImage picture = renderPicture(set);
            const int offset = set.size >= 32 ? 2 : 1;
            // The shadow can bring in one more colour than the picture had, so the composed image
            // is reduced again. This finished image, shadow included, is also the source of the
            // disabled form.
            const QImage up = reduceToIconColours(composeUp(picture, offset), set.colours);
            list.append({QString::fromLatin1(set.up), set.size, set.colours, up});
            if (*set.down)
                list.append({QString::fromLatin1(set.down), set.size, set.colours,
                             reduceToIconColours(composeDown(picture, offset), set.colours)});
            if (*set.disabled)
                list.append({QString::fromLatin1(set.disabled), set.size, set.colours,
                             reduceToIconColours(composeDisabled(up, set.colours), set.colours)});
        }
        return list;
    }();
    return resources;
}

const QList<QRgb>& standardColours() {
    static const QList<QRgb> colours = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return colours;
}

QImage reduceToIconColours(const QImage& image, int colours) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // An alpha of 127 clears the pixel and 128 makes it opaque. Cleared pixels become
            // plain 0, so no leftover colour stays under the transparent parts.
            if (qAlpha(line[x]) < 128) {
                line[x] = 0;
                continue;
            }
            QRgb c = qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
            if (colours <= 16) {
                const QList<QRgb>& palette = standardColours();
                // On equal distances min_element takes the first, so the order of standardColours
                // decides ties.
                c = *std::min_element(palette.begin(), palette.end(), [c](QRgb a, QRgb b) {
                    return colourDistance(a, c) < colourDistance(b, c);
                });
            } else {
                ++counts[c];
            }
            line[x] = c;
        }
    }
    if (colours > 16 && counts.size() > colours) {
        const QHash<QRgb, QRgb> map = medianCut(counts, colours);
        for (int y = 0; y < out.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
            // Each opaque pixel was counted above and so has an entry in the map. Cleared pixels
            // were not, and are skipped.
            for (int x = 0; x < out.width(); ++x)
                if (qAlpha(line[x])) line[x] = map.value(line[x]);
        }
    }
    return out;
}

QImage lightBulb() {
    // Painted from back to front on an opaque white ground: diamond, glow, rays, base, glass and
    // mark. Each part covers the joins of those before it, so the order matters.
    QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The cyan diamond and its grey shadow.
    const QPolygonF diamond({{24, 31}, {41, 38.5}, {24, 46}, {7, 38.5}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 150, 150));
    p.drawPolygon(diamond.translated(3, 1.5));
    p.setPen(QPen(QColor(0, 120, 140), 1));
    p.setBrush(QColor(0, 220, 235));
    p.drawPolygon(diamond);
    // The glow.
    QRadialGradient glow(QPointF(24, 16), 16);
    glow.setColorAt(0, QColor(255, 255, 150, 220));
    glow.setColorAt(1, QColor(255, 255, 150, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(24, 16), 16, 16);
    p.setPen(roundPen(QColor(255, 200, 0), 1.6));
    for (int i = 0; i < 8; ++i) {
        // Subtracting 90 degrees puts ray 0 straight up, as y grows downwards. Rays 3, 4 and 5
        // then point to 45, 90 and 135 degrees, down towards the base, and are left out.
        const double a = (i * 45 - 90) * M_PI / 180.0;
        if (i == 3 || i == 4 || i == 5) continue;
        p.drawLine(QPointF(24 + 13.5 * std::cos(a), 15 + 13.5 * std::sin(a)),
                   QPointF(24 + 17.5 * std::cos(a), 15 + 17.5 * std::sin(a)));
    }
    // The screw base standing on the diamond.
    p.setPen(QPen(QColor(70, 70, 70), 0.8));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(20, 26, 8, 8));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(20, 28 + i * 2), QPointF(28, 28 + i * 2));
    p.setBrush(QColor(90, 90, 90));
    p.drawEllipse(QRectF(21.5, 33, 5, 3));
    // The glass.
    QPainterPath bulb;
    // The outline mirrors itself about x 24: the control points at 19 and 14 on the left answer
    // those at 29 and 34 on the right. It ends at y 26.5, half a unit below the top of the base,
    // so the two join.
    bulb.moveTo(20, 26.5);
    bulb.cubicTo(19, 22, 14, 20, 14, 14.5);
    bulb.arcTo(QRectF(14, 4.5, 20, 20), 180, -180);
    bulb.cubicTo(34, 20, 29, 22, 28, 26.5);
    bulb.closeSubpath();
    QRadialGradient glass(QPointF(21, 11), 14);
    glass.setColorAt(0, QColor(255, 255, 210));
    glass.setColorAt(1, QColor(255, 215, 0));
    p.setPen(QPen(QColor(190, 130, 0), 1));
    p.setBrush(glass);
    p.drawPath(bulb);
    // The exclamation mark.
    p.setPen(roundPen(QColor(200, 0, 0), 2.6));
    p.drawLine(QPointF(24, 9), QPointF(24, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(QPointF(24, 21.3), 1.5, 1.5);
    return image;
}

} // namespace buttons::artwork
