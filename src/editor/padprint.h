#pragma once
// Printing an editor document: laid out for the printer's page (inside its
// margins, with the document's own indents), without margins or page numbers
// of the toolkit's own, the pages the set-up asks for, and handed to the
// system's print service, whose answer decides whether the print is done.
#include "platform/print/printsystem.h"

#include <QList>
#include <QString>

class QPagedPaintDevice;
class QPrinter;
class QTextDocument;

namespace pad {

// Draws the given pages (numbered from 1, in that order; all pages when the
// list is empty) on the device. The number of pages drawn, or -1 when the
// device could not be started.
int printDocument(const QTextDocument* document, QPagedPaintDevice* device, const QList<int>& pages = {});

// The number of pages the document takes on the device's page.
int pageCount(const QTextDocument* document, const QPagedPaintDevice* device);

// The pages of a document of `count` pages that the printer's set-up asks
// for, in order: the chosen page range's pages that exist, or every page.
QList<int> chosenPages(const QPrinter* printer, int count);

// The document's name for the print service: the file name of its path, or
// the untitled name as it is.
QString jobName(const QString& documentName);

// The job options that carry the printer's set-up to the print service.
printsys::Options jobOptions(const QPrinter* printer);

// The message for a print that the print service did not take.
QString printRefused(const QString& jobName, const QString& chosenPrinter, const printsys::Outcome& outcome);

struct PrintResult {
    bool done = false;
    QString message; // why not, for the error box
    QString status;  // what was done, for the status line
};

// Prints the document with the printer's set-up: to the file it names when it
// prints to a file, otherwise to `chosenPrinter` (empty: the system's default
// printer) through the print service. Done only when the file was written or
// the print service took the job.
PrintResult print(const QTextDocument* document, QPrinter* printer, const QString& chosenPrinter,
                  const QString& documentName);

} // namespace pad
