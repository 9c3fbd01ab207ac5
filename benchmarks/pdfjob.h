#pragma once
// The PDF job the benchmark and the comparison probe share: per page a
// centred title cell, 30 rows of three bordered cells (the middle one
// right-aligned) and a justified paragraph; and the photograph they place.
#include "pdf/nppdf.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace bench {

// A 120 x 80 colour picture.
inline QImage photo() {
    QImage image(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) % 256));
    return image;
}

// The photograph as JPEG.
inline bool makePhoto(const QString& path) {
    return photo().save(path, "JPG", 85);
}

// A new page with the job's text; the caller adds its pictures.
inline void textPage(NPPDF& pdf, int page) {
    static const QByteArray text =
        "Harvest of the year, item by item: cost, quantity, unit price and amount.";
    pdf.ADDPAGE();
    pdf.SETFONT("helvetica", "B", 12);
    pdf.CELL(0, 8, "Page " + QByteArray::number(page + 1), 1, 1, "C");
    pdf.SETFONT("times", "", 10);
    for (int row = 0; row < 30; ++row) {
        pdf.CELL(60, 6, text.left(30), 1, 0);
        pdf.CELL(40, 6, QByteArray::number(row * 1234.5, 'f', 2), 1, 0, "R");
        pdf.CELL(0, 6, text.mid(30), 1, 1);
    }
    pdf.MULTICELL(0, 5, text + " " + text + " " + text, 0, "J");
}

} // namespace bench
