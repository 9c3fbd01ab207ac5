/*
 * Lays out a copy of an editor document for the printable area and draws chosen pages of it,
 * either straight onto a printer that writes a file or into a temporary PDF for the print service.
 * The function print drives the path: count the pages, pick the requested ones, draw them, then
 * submit the PDF with the job options. Counting and drawing each build a layout through the same
 * helper, so page numbers agree as long as both devices have the same page layout.
 */
#include "padprint.h"

#include "padwin.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QImage>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <memory>

namespace pad {
namespace {

// The document is laid out at 96 dots to the inch, whatever the screen, and
// drawn scaled to the printer's resolution.
constexpr double kLayoutDpi = 96.0;

// The engine property under which Qt's printer set-up keeps the options it
// hands to CUPS, as a list of names and values.
constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Keeps the document copy together with the image its layout measures against. The layout holds a
// plain pointer to that image, so the struct lives on the heap and has to outlast the drawing.
struct Layout {
    std::unique_ptr<QTextDocument> doc;
    QImage device{1, 1, QImage::Format_RGB32};
    QSizeF page;
};

std::unique_ptr<Layout> layOut(const QTextDocument* source, const QPagedPaintDevice* printer) {
    auto l = std::make_unique<Layout>();
    l->device.setDotsPerMeterX(3780); // 96 dpi
    l->device.setDotsPerMeterY(3780);
    // Page size, margin and paint device are changed on a clone, so the document on screen keeps
    // its own layout.
    l->doc.reset(source->clone());
    l->doc->documentLayout()->setPaintDevice(&l->device);
    // The printable rectangle already leaves out the page margins; a document margin would indent
    // the text a second time.
    l->doc->setDocumentMargin(0);
    // A printable area of 7 by 10 inches gives a layout page of 672 by 960.
    const QRectF inches = printer->pageLayout().paintRect(QPageLayout::Inch);
    l->page = QSizeF(inches.width() * kLayoutDpi, inches.height() * kLayoutDpi);
    l->doc->setPageSize(l->page);
    return l;
}

// The options for the print service that the printer's set-up chose, as
// names and values one after the other.
QStringList cupsOptions(const QPrinter* printer) {
    return printer->printEngine()->property(kCupsOptions).toStringList();
}

// PDF format alone is not enough: without a file name the job takes the print service path.
bool printsToFile(const QPrinter* printer) {
    return printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty();
}

QString quoted(const QString& name) {
    return QStringLiteral("\"") + name + QStringLiteral("\"");
}

} // namespace

int pageCount(const QTextDocument* document, const QPagedPaintDevice* device) {
    return layOut(document, device)->doc->pageCount();
}

int printDocument(const QTextDocument* document, QPagedPaintDevice* device, const QList<int>& pages) {
    const std::unique_ptr<Layout> l = layOut(document, device);
    QList<int> order = pages;
    if (order.isEmpty())
        for (int i = 1; i <= l->doc->pageCount(); ++i)
            order << i;
    QPainter painter;
    if (!painter.begin(device)) return -1;
    // A device of 1200 dots to the inch gives a factor of 12.5, so layout units keep their
    // physical size at any resolution.
    const double sx = device->logicalDpiX() / kLayoutDpi;
    const double sy = device->logicalDpiY() / kLayoutDpi;
    bool first = true;
    for (int page : std::as_const(order)) {
        // Starting the painter already opens the first page; a new page before it would put a
        // blank sheet in front.
        if (!first) device->newPage();
        first = false;
        painter.save();
        painter.scale(sx, sy);
        // The layout is one tall strip of pages. With a height of 960, page 3 covers 1920 to 2880,
        // and the translation moves its top up to 0.
        const QRectF band(0, (page - 1) * l->page.height(), l->page.width(), l->page.height());
        painter.translate(0, -band.top());
        painter.setClipRect(band);
        QAbstractTextDocumentLayout::PaintContext context;
        // A line that starts or ends on the page's edge belongs to the page it
        // lies on: the half pixel keeps it off the other one, where it would be
        // clipped away yet still be in the document's text.
        context.clip = band.adjusted(0, 0.5, 0, -0.5);
        // Text without a colour of its own takes the palette's, which could be light under a dark
        // desktop theme.
        context.palette.setColor(QPalette::Text, Qt::black);
        l->doc->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    painter.end();
    return int(order.size());
}

// Starts from the printer's own range and lets a usable page list among the print service options
// replace it. With neither, the result is every page. Pages past the end drop out, so "2-3,9" in a
// document of 5 pages gives 2 and 3, and a list wholly past the end gives an empty result.
QList<int> chosenPages(const QPrinter* printer, int count) {
    QPageRanges ranges;
    if (printer->printRange() == QPrinter::PageRange) ranges = printer->pageRanges();
    // The set-up's list of pages ("1-3,5") for the print service, when it gave one.
    const QStringList chosen = cupsOptions(printer);
    // Names and values alternate, so the step is two; a last name without a value is passed over.
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2) {
        if (chosen.at(i) != QStringLiteral("page-ranges")) continue;
        QPageRanges listed;
        for (const QString& item : chosen.at(i + 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool okFrom = false, okTo = true;
            const int from = item.section(QLatin1Char('-'), 0, 0).trimmed().toInt(&okFrom);
            const int to = item.contains(QLatin1Char('-'))
                               ? item.section(QLatin1Char('-'), 1).trimmed().toInt(&okTo)
                               : from;
            // A single number is a range of one page. Items such as "x", "0", "3-" or "5-3" are
            // skipped without spoiling the rest of the list.
            if (okFrom && okTo && from >= 1 && to >= from) listed.addRange(from, to);
        }
        if (!listed.isEmpty()) ranges = listed;
    }
    QList<int> pages;
    // Walking the page numbers upwards gives ascending order without duplicates: "5,1-2,2" becomes
    // 1, 2, 5.
    for (int i = 1; i <= count; ++i)
        if (ranges.isEmpty() || ranges.contains(i)) pages << i;
    return pages;
}

QString jobName(const QString& documentName) {
    if (isUntitled(documentName)) return documentName;
    return QFileInfo(documentName).fileName();
}

printsys::Options jobOptions(const QPrinter* printer) {
    printsys::Options options;
    // What the set-up chose beyond the page (pages per sheet, banners, a
    // later start, ...), as it was chosen; the page range is printed here.
    const QStringList chosen = cupsOptions(printer);
    // The PDF already holds just the chosen pages, numbered afresh. Passing "3-4" on with a PDF of
    // two pages would ask for pages it does not have.
    for (qsizetype i = 0; i + 1 < chosen.size(); i += 2)
        if (chosen.at(i) != QStringLiteral("page-ranges")) options.append({chosen.at(i), chosen.at(i + 1)});
    const QString media = printer->pageLayout().pageSize().key();
    if (!media.isEmpty()) options.append({QStringLiteral("media"), media});
    if (printer->copyCount() > 1) {
        options.append({QStringLiteral("copies"), QString::number(printer->copyCount())});
        options.append({QStringLiteral("collate"),
                        printer->collateCopies() ? QStringLiteral("true") : QStringLiteral("false")});
    }
    switch (printer->duplex()) {
    case QPrinter::DuplexLongSide:
        options.append({QStringLiteral("sides"), QStringLiteral("two-sided-long-edge")});
        break;
    case QPrinter::DuplexShortSide:
        options.append({QStringLiteral("sides"), QStringLiteral("two-sided-short-edge")});
        break;
    // Automatic duplex is settled here from the orientation: landscape turns on the short edge,
    // portrait on the long one.
    case QPrinter::DuplexAuto:
        options.append({QStringLiteral("sides"), printer->pageLayout().orientation() == QPageLayout::Landscape
                                                     ? QStringLiteral("two-sided-short-edge")
                                                     : QStringLiteral("two-sided-long-edge")});
        break;
    case QPrinter::DuplexNone:
        break;
    }
    return options;
}

// Names the printer reported in the outcome, or the chosen one when the outcome has none. Failures
// without a text of their own leave the switch and get the closing message with the service's
// detail.
QString printRefused(const QString& jobName, const QString& chosenPrinter, const printsys::Outcome& outcome) {
    const QString head = jobName + QStringLiteral(" yazdırılamıyor...\n\n");
    const QString printer = outcome.printer.isEmpty() ? chosenPrinter : outcome.printer;
    switch (outcome.failure) {
    case printsys::Failure::NotAccepting:
        return head + quoted(printer) + QStringLiteral(" yazıcısı şu anda iş kabul etmiyor.");
    case printsys::Failure::NoService:
        if (printer.isEmpty())
            return head +
                   QStringLiteral("Yazdırma hizmetine ulaşılamıyor: iş varsayılan yazıcıya gönderilemedi.");
        return head + QStringLiteral("Yazdırma hizmetine ulaşılamıyor: iş ") + quoted(printer) +
               QStringLiteral(" yazıcısına gönderilemedi.");
    case printsys::Failure::NoSuchPrinter:
        return head + quoted(printer) +
               QStringLiteral(" adlı bir yazıcı yok.\n\n\"Yazıcı Ayarı\" ile başka bir yazıcı seçiniz.");
    case printsys::Failure::NoDefaultPrinter:
        return head + QStringLiteral("Bir yazıcı seçilmedi ve sistemin varsayılan yazıcısı yok.\n\n"
                                     "\"Yazıcı Ayarı\" ile bir yazıcı seçiniz.");
    case printsys::Failure::Refused:
    case printsys::Failure::None:
        break;
    }
    return head + quoted(printer) + QStringLiteral(" yazıcısı işi kabul etmedi: ") + outcome.detail;
}

PrintResult print(const QTextDocument* document, QPrinter* printer, const QString& chosenPrinter,
                  const QString& documentName) {
    PrintResult result;
    const QString name = jobName(documentName);
    const QString cannot = name + QStringLiteral(" yazdırılamıyor...");
    const int total = pageCount(document, printer);
    const QList<int> pages = chosenPages(printer, total);
    // An empty list has to stop here, because printDocument takes it to mean all pages and would
    // print the whole document.
    if (pages.isEmpty()) {
        result.message = cannot + QStringLiteral("\n\nSeçilen sayfalar belgede yok: belge ") +
                         QString::number(total) + QStringLiteral(" sayfa.");
        return result;
    }
    printer->setDocName(name);
    if (printsToFile(printer)) {
        if (printDocument(document, printer, pages) < 0) {
            result.message = cannot;
            return result;
        }
        result.done = true;
        result.status =
            name + QStringLiteral(" ") + printer->outputFileName() + QStringLiteral(" dosyasına yazdırıldı.");
        return result;
    }

    // Drawn into a PDF of the printer's page, then handed to the print service.
    QTemporaryDir folder;
    // The folder and the PDF in it are deleted when this function returns, so the job is submitted
    // while the folder object is still alive.
    const QString pdf = folder.filePath(QStringLiteral("belge.pdf"));
    {
        // The inner block ends the writer's life before the job is submitted, so the PDF is closed
        // by the time the service is given its path.
        QPdfWriter writer(pdf);
        // The page layout must match the printer's, since the page numbers were chosen from a
        // count made on that layout.
        writer.setPageLayout(printer->pageLayout());
        writer.setTitle(name);
        writer.setCreator(QStringLiteral("TALVOR 2.0"));
        if (!folder.isValid() || printDocument(document, &writer, pages) < 0) {
            result.message = cannot;
            return result;
        }
    }
    const printsys::Outcome outcome = printsys::submit({chosenPrinter, pdf, name, jobOptions(printer)});
    if (!outcome.accepted) {
        result.message = printRefused(name, chosenPrinter, outcome);
        return result;
    }
    result.done = true;
    result.status =
        name + QStringLiteral(" ") + quoted(outcome.printer) + QStringLiteral(" yazıcısına gönderildi.");
    return result;
}

} // namespace pad
