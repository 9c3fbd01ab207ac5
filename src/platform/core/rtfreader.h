#pragma once
#include "rtfmodel.h"

#include <QByteArray>

namespace rtf {

// Largest file the reader accepts, and the deepest nesting of groups it
// follows; a file nested deeper keeps what was read up to that point.
constexpr qsizetype kMaxInputBytes = 8 * 1024 * 1024;
constexpr int kMaxGroupDepth = 256;

enum class ReadStatus {
    Ok,       // the whole file was read
    Partial,  // the file ended inside a group or went too deep: what was read is kept
    NotRtf,   // the file does not begin with "{\rtf"
    TooLarge, // larger than kMaxInputBytes
};

struct ReadResult {
    ReadStatus status = ReadStatus::NotRtf;
    Document document; // at least one paragraph unless the status is NotRtf or TooLarge
    bool usable() const { return status == ReadStatus::Ok || status == ReadStatus::Partial; }
};

// Reads RTF as the editor writes it and as other word processors write it:
// groups, control words and symbols, \uN with its fallback, \'hh in the
// font's code page (its \fcharset), else the document's (\ansicpgN, else
// 1254), font and colour tables, \par, \line, \tab; ignorable and non-text
// destinations are skipped, field results kept. Never throws; its work is
// bounded by the size of the input.
ReadResult read(const QByteArray& bytes);

} // namespace rtf
