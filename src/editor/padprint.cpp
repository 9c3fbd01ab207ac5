#include "padprint.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

namespace pad {
namespace {

// The document is laid out at 96 dots to the inch, whatever the screen, and
// drawn scaled to the printer's resolution.
constexpr double kLayoutDpi = 96.0;

struct Layout {
    std::unique_ptr<QTextDocument> doc;
    QImage device{1, 1, QImage::Format_RGB32};
    QSizeF page;
};

std::unique_ptr<Layout> layOut(const QTextDocument* source, const QPrinter* printer) {
    auto l = std::make_unique<Layout>();
    l->device.setDotsPerMeterX(3780); // 96 dpi
    l->device.setDotsPerMeterY(3780);
    l->doc.reset(source->clone());
    l->doc->documentLayout()->setPaintDevice(&l->device);
    l->doc->setDocumentMargin(0);
    const QRectF inches = printer->pageLayout().paintRect(QPageLayout::Inch);
    l->page = QSizeF(inches.width() * kLayoutDpi, inches.height() * kLayoutDpi);
    l->doc->setPageSize(l->page);
    return l;
}

} // namespace

int pageCount(const QTextDocument* document, const QPrinter* printer) {
    return layOut(document, printer)->doc->pageCount();
}

int printDocument(const QTextDocument* document, QPrinter* printer) {
    const std::unique_ptr<Layout> l = layOut(document, printer);
    QPainter painter;
    if (!painter.begin(printer)) return -1;
    const double sx = printer->logicalDpiX() / kLayoutDpi;
    const double sy = printer->logicalDpiY() / kLayoutDpi;
    const int pages = l->doc->pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0) printer->newPage();
        painter.save();
        painter.scale(sx, sy);
        const QRectF band(0, i * l->page.height(), l->page.width(), l->page.height());
        painter.translate(0, -band.top());
        painter.setClipRect(band);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = band;
        context.palette.setColor(QPalette::Text, Qt::black);
        l->doc->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return pages;
}

} // namespace pad
