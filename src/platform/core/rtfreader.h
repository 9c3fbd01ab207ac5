#pragma once
#include "rtfmodel.h"

#include <QByteArray>

namespace rtf {

// Largest file the reader accepts, and the deepest nesting of groups it
// follows; a file nested deeper keeps what was read up to that point.
constexpr qsizetype kMaxInputBytes = 8 * 1024 * 1024;
constexpr int kMaxGroupDepth = 256;

enum class ReadStatus {
    Ok,         // the whole file was read
    Partial,    // the file ended inside a group or went too deep: what was read is kept
    NotRtf,     // the file does not begin with "{\rtf"
    TooLarge,   // larger than kMaxInputBytes
    OverLimits, // the document passed the caller's limits: reading stopped there
};

// What a caller can take in; the reader stops as soon as the document passes
// one of them, so a file of countless paragraphs never fills memory first.
// A negative value is no limit.
struct Limits {
    qsizetype maxParagraphs = -1;
    qsizetype maxParagraphChars = -1; // characters of one paragraph
    qsizetype maxParagraphRuns = -1;  // runs (format changes) of one paragraph
    qint64 maxLayoutWeight = -1;      // the squares of all paragraph lengths, added up
};

struct ReadResult {
    ReadStatus status = ReadStatus::NotRtf;
    Document document; // at least one paragraph unless the status is NotRtf, TooLarge or OverLimits
    bool usable() const { return status == ReadStatus::Ok || status == ReadStatus::Partial; }
};

// Reads RTF as the editor writes it and as other word processors write it:
// groups, control words and symbols, \uN with its fallback, \'hh in the
// font's code page (its \fcharset), else the document's (\ansicpgN, else
// 1254), font and colour tables (\uN in font names too), \par, \line, \tab; ignorable and non-text
// destinations are skipped, field results kept. Never throws; its work is
// bounded by the size of the input.
ReadResult read(const QByteArray& bytes, const Limits& limits = {});

} // namespace rtf
