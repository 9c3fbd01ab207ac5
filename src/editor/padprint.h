#pragma once
// Printing an editor document on a printer: laid out for the printer's page
// (inside its margins, with the document's own indents), without margins or
// page numbers of the toolkit's own.
class QPrinter;
class QTextDocument;

namespace pad {

// The number of pages printed, or -1 when the printer could not be started.
int printDocument(const QTextDocument* document, QPrinter* printer);

// The number of pages the document takes on the printer's page.
int pageCount(const QTextDocument* document, const QPrinter* printer);

} // namespace pad
