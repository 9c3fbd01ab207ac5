#pragma once
#include "rtfmodel.h"

#include <QByteArray>

namespace rtf {

// Writes a document as RTF: a font table (every font with the Turkish
// character set), a colour table, per-run font, size, bold, italic,
// underline, strike-out and colour, per-paragraph alignment and indents.
// Text above 0x7F is written as \'hh in code page 1254; a character the code
// page lacks is written as \uN with "?" as its fallback. Paragraphs are
// separated by \par; the output is the same bytes for the same document.
QByteArray write(const Document& document);

} // namespace rtf
