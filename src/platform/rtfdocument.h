#pragma once
// The editor's rich text between our RTF document model and QTextDocument.
#include "platform/core/rtfmodel.h"

#include <QByteArray>

class QTextDocument;

namespace rtf {

// Indents: the model counts twips, QTextDocument pixels at 96 to the inch.
constexpr double kTwipsPerPixel = 15.0;

// Replaces the document's content with the model's paragraphs and runs.
void toTextDocument(const Document& model, QTextDocument* document);
// The paragraphs and runs of a document; pictures and other objects are left out.
Document fromTextDocument(const QTextDocument* document);

// RTF bytes of a QTextDocument, and a QTextDocument filled from RTF bytes
// (false, the document untouched, when the bytes are not usable RTF).
QByteArray writeTextDocument(const QTextDocument* document);
bool readTextDocument(const QByteArray& bytes, QTextDocument* document);

} // namespace rtf
