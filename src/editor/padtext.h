#pragma once
// The editor's files on disk: plain text in code page 1254 and the checks a
// document file passes before it is loaded; every write goes through a
// temporary file in the same folder that is renamed over the old one.
#include "platform/core/rtfmodel.h"
#include "platform/core/rtfreader.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace pad {

// Largest document file the editor opens.
constexpr qint64 kMaxDocumentBytes = 8 * 1024 * 1024;

// What the editor lays out. The toolkit's line breaking slows with the square
// of a paragraph's length and with the format changes in it, so a document
// is opened only when no paragraph holds more than kMaxParagraphChars
// characters or kMaxParagraphRuns runs, and the squares of all its paragraph
// lengths add up to no more than kMaxLayoutWeight (one paragraph of the
// largest length), which keeps opening a file to a few seconds at worst.
// A document also holds at most kMaxParagraphs paragraphs: every paragraph
// costs the toolkit some hundred bytes, whatever its length. Ordinary reports
// and letters are far inside these limits.
constexpr qsizetype kMaxParagraphs = qsizetype(1) << 20;
constexpr qsizetype kMaxParagraphChars = 131072;
constexpr qsizetype kMaxParagraphRuns = 2048;
constexpr qint64 kMaxLayoutWeight = qint64(kMaxParagraphChars) * kMaxParagraphChars;
bool fitsEditor(const QStringList& lines);
// The same limits for the RTF reader, which stops reading once they are passed.
inline rtf::Limits editorLimits() {
    return {kMaxParagraphs, kMaxParagraphChars, kMaxParagraphRuns, kMaxLayoutWeight};
}
bool fitsEditor(const rtf::Document& document);

// The lines of a plain-text file: CR LF, CR and LF each end a line; every
// other byte is one character of code page 1254. An empty file is one empty line.
QStringList decodeText(const QByteArray& bytes);
// Lines joined with CR LF; a line break inside a paragraph (U+2028) is a line
// end too; characters outside the code page become "?". No byte-order mark.
QByteArray encodeText(const QStringList& paragraphs);

// Reads a whole document file; false with a reason when it is not a regular
// file, is larger than kMaxDocumentBytes or cannot be read.
bool readDocumentFile(const QString& path, QByteArray* bytes, QString* reason = nullptr);
// Writes the bytes through a temporary file and a rename; the old file stays
// as it was when anything fails.
bool writeDocumentFile(const QString& path, const QByteArray& bytes, QString* reason = nullptr);

} // namespace pad
