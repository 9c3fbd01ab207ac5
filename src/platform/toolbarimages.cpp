/*
 * Draws the toolbar pictures and the application icon in code. On first use strip() paints one
 * wide transparent pixmap by calling drawCell() for each index, and keeps it; image() cuts a cell
 * out of it and icon() wraps that cell. appIconPixmap() works apart from the strip and draws at
 * the size asked for, and appIcon() collects several sizes. QPixmap needs a QGuiApplication, so
 * one must exist before the first picture is asked for.
 */
#include "toolbarimages.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace toolbarimages {

namespace {

const QColor ink(40, 40, 40);
const QColor paper(255, 255, 255);
const QColor blue(30, 80, 180);
const QColor yellow(240, 200, 60);
const QColor green(40, 140, 60);
const QColor red(190, 40, 40);

// Corners at half coordinates put the one-pixel pen in the middle of a pixel, which keeps straight
// edges sharp under antialiasing. The top right corner is cut and two lines draw the fold. The ink
// pen and the fill stay set for the caller.
void page(QPainter& p, QColor fill = paper) {
    QPolygonF sheet({{3.5, 1.5}, {10.5, 1.5}, {13.5, 4.5}, {13.5, 14.5}, {3.5, 14.5}});
    p.setPen(ink);
    p.setBrush(fill);
    p.drawPolygon(sheet);
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
    p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
}

// Lines go at top, top + step and so on: top 6 with four lines gives 6, 8, 10 and 12. A count of 0
// draws nothing but still changes the pen.
void textLines(QPainter& p, int left, int right, int top, int count, int step = 2) {
    p.setPen(QColor(110, 110, 110));
    for (int i = 0; i < count; ++i)
        p.drawLine(left, top + i * step, right, top + i * step);
}

void star(QPainter& p, QPointF c) {
    p.setPen(QPen(yellow.darker(130), 1));
    p.drawLine(c + QPointF(-2.5, 0), c + QPointF(2.5, 0));
    p.drawLine(c + QPointF(0, -2.5), c + QPointF(0, 2.5));
    p.drawLine(c + QPointF(-2, -2), c + QPointF(2, 2));
    p.drawLine(c + QPointF(-2, 2), c + QPointF(2, -2));
}

// Draws in the coordinates of a 16 by 16 cell and may leave pen, brush, font and render hint
// changed, so the caller must save and restore the painter around it. An index without a case
// leaves the cell transparent.
void drawCell(QPainter& p, int index) {
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (index) {
    case 1:   // new data file
    case 100: // new document
        page(p);
        // Only index 100 gets text lines; index 1 stays a blank sheet.
        textLines(p, 5, 11, 7, index == 100 ? 4 : 0);
        star(p, {4, 4});
        break;
    case 2: { // open
        p.setPen(ink);
        p.setBrush(yellow.darker(115));
        p.drawRect(QRectF(1.5, 4.5, 11, 9));
        p.setBrush(yellow);
        p.drawPolygon(QPolygonF({{1.5, 13.5}, {4.5, 7.5}, {15.5, 7.5}, {12.5, 13.5}}));
        p.setPen(QPen(blue, 1.5));
        // Arc angles count in sixteenths of a degree: 180 * 16 from 0 is the upper half circle.
        p.drawArc(QRectF(8, 1, 6, 6), 0, 180 * 16);
        break;
    }
    case 3: // close
        page(p);
        p.setPen(QPen(red, 2));
        p.drawLine(6, 7, 11, 12);
        p.drawLine(11, 7, 6, 12);
        break;
    case 4: // save
        p.setPen(ink);
        p.setBrush(blue);
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case 5: // print
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(paper);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        p.setPen(green);
        p.drawPoint(12, 8);
        break;
    case 7: { // year total
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(15);
        f.setBold(true);
        p.setFont(f);
        p.setPen(blue);
        // U+03A3 is the Greek capital sigma, used as the sum sign.
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(0x03A3)));
        break;
    }
    case 12: { // font
        QFont f(QStringLiteral("DejaVu Serif"));
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.setPen(blue);
        p.drawText(QRect(0, 0, 11, 16), Qt::AlignCenter, QStringLiteral("A"));
        p.setPen(red);
        // The two boxes overlap between x 6 and 11, so the small letter, drawn later, lies over
        // the capital.
        p.drawText(QRect(6, 3, 10, 13), Qt::AlignCenter, QStringLiteral("a"));
        break;
    }
    case 21:
    case 22:
    case 23: { // align left, centre, right
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(ink);
        const int widths[] = {12, 8, 12, 6, 10};
        for (int i = 0; i < 5; ++i) {
            const int w = widths[i];
            // For a width of 8, x is 2 for left, 4 for centre and 6 for right; the rows are three
            // pixels apart, from 3 to 15.
            const int x = index == 21 ? 2 : index == 22 ? 8 - w / 2 : 14 - w;
            p.drawLine(x, 3 + i * 2 + i, x + w - 1, 3 + i * 2 + i);
        }
        break;
    }
    case 31: // copy
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(QRectF(1.5, 1.5, 8, 10));
        p.drawRect(QRectF(6.5, 4.5, 8, 10));
        // Comes after both sheets because textLines() replaces the ink pen.
        textLines(p, 8, 13, 7, 3, 2);
        break;
    case 48: { // calculator
        p.setPen(ink);
        p.setBrush(QColor(120, 120, 130));
        p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 1.5, 1.5);
        p.setBrush(QColor(200, 230, 200));
        p.drawRect(QRectF(4.5, 2.5, 7, 3));
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(paper);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                p.drawRect(5 + c * 2 + c / 2 * 0, 8 + r * 2, 0, 0);
        break;
    }
    case 69: // new record
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(QRectF(1.5, 5.5, 13, 5));
        p.setPen(QPen(green, 2));
        p.drawLine(11, 1, 11, 7);
        p.drawLine(8, 4, 14, 4);
        break;
    case 89: { // compute the amount
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(blue);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("x="));
        break;
    }
    case 90: { // economic calculations: coins and a rising bar chart
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(ink);
        p.setBrush(green);
        // The three bars end at y 14, on the base line: 9 + 5, 6 + 8 and 2 + 12.
        p.drawRect(2, 9, 3, 5);
        p.setBrush(blue);
        p.drawRect(6, 6, 3, 8);
        p.setBrush(yellow);
        p.drawRect(10, 2, 3, 12);
        p.drawLine(1, 14, 15, 14);
        break;
    }
    case 91: { // forecast: a curve going on as dashes
        p.setPen(ink);
        p.drawLine(1, 14, 15, 14);
        p.drawLine(1, 1, 1, 14);
        p.setPen(QPen(blue, 1.5));
        QPainterPath path(QPointF(2, 12));
        path.cubicTo(4, 11, 6, 9, 8, 8);
        // The brush is still the default empty one, as strip() restores the painter after each
        // cell, so the curve is not filled. It ends at (8, 8), where the dotted line starts.
        p.drawPath(path);
        p.setPen(QPen(red, 1.5, Qt::DotLine));
        p.drawLine(QPointF(8, 8), QPointF(14, 3));
        break;
    }
    case 101: // cut
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 10, 4, 4));
        p.drawEllipse(QRectF(10, 10, 4, 4));
        p.drawLine(QPointF(5, 10.5), QPointF(11, 1));
        p.drawLine(QPointF(11, 10.5), QPointF(5, 1));
        break;
    case 102: // paste
        p.setPen(ink);
        p.setBrush(QColor(170, 120, 60));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 1.5, 4, 2));
        p.setBrush(paper);
        p.drawRect(QRectF(7.5, 6.5, 7, 8));
        textLines(p, 9, 13, 9, 3, 2);
        break;
    case 112: // report editor: a page and a pen
        page(p);
        textLines(p, 5, 11, 6, 4);
        p.setPen(QPen(red, 2));
        p.drawLine(QPointF(8, 13), QPointF(14, 7));
        break;
    case 120: { // help index
        p.setPen(ink);
        p.setBrush(QColor(255, 255, 200));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(12);
        f.setBold(true);
        p.setFont(f);
        p.setPen(blue);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case 121: // delete record
        p.setPen(ink);
        p.setBrush(paper);
        p.drawRect(QRectF(1.5, 5.5, 13, 5));
        // The same bar as for a new record, but with only the horizontal stroke of the plus,
        // making a minus.
        p.setPen(QPen(red, 2));
        p.drawLine(8, 4, 14, 4);
        break;
    default:
        break;
    }
}

} // namespace

const QPixmap& strip() {
    // Kept for the life of the process (never destroyed after the application).
    static const QPixmap* pixmap = [] {
        // The initialiser runs once, on the first call; the painter is local to it and finishes
        // before the pixmap is used.
        auto* pm = new QPixmap(cellSize * cellCount, cellSize);
        pm->fill(Qt::transparent);
        QPainter p(pm);
        for (int i = 0; i < cellCount; ++i) {
            p.save();
            p.translate(i * cellSize, 0);
            // Set after the translation, so it is in cell coordinates and stops strokes from
            // running into the neighbours.
            p.setClipRect(0, 0, cellSize, cellSize);
            drawCell(p, i);
            p.restore();
        }
        return pm;
    }();
    return *pixmap;
}

QPixmap image(int index) {
    // Out of range gives a null pixmap, which icon() turns into an empty icon; an index in range
    // without a picture gives a transparent pixmap that is not null.
    if (index < 0 || index >= cellCount) return {};
    return strip().copy(index * cellSize, 0, cellSize, cellSize);
}

QIcon icon(int index) {
    const QPixmap pm = image(index);
    return pm.isNull() ? QIcon() : QIcon(pm);
}

QPixmap appIconPixmap(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Everything below is laid out on a 32 by 32 grid and scales with it, pens and font too: at
    // size 48 the factor is 1.5 and the 2.5 line becomes 3.75 pixels wide.
    p.scale(size / 32.0, size / 32.0);
    // A blue tile with a golden coin and a rising line: investment and return.
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, QColor(60, 110, 200));
    g.setColorAt(1, QColor(20, 50, 130));
    p.setPen(QPen(QColor(15, 30, 80), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 5, 5);
    p.setBrush(QColor(245, 200, 60));
    p.setPen(QPen(QColor(150, 110, 20), 1.2));
    p.drawEllipse(QRectF(4, 14, 14, 14));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(4, 14, 14, 14), Qt::AlignCenter, QStringLiteral("T"));
    p.setPen(QPen(QColor(120, 230, 120), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{14, 14}, {19, 10}, {22, 12}, {28, 5}}));
    // Two strokes back from the end of the line make the arrowhead.
    p.drawLine(QPointF(28, 5), QPointF(24, 5.5));
    p.drawLine(QPointF(28, 5), QPointF(27.5, 9));
    return pm;
}

QIcon appIcon() {
    QIcon icon;
    // Each size is drawn afresh instead of being scaled from one picture.
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(appIconPixmap(size));
    return icon;
}

} // namespace toolbarimages
