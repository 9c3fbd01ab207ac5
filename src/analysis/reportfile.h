#pragma once
#include <QString>

namespace talvor::analysis {

// Writes the report text to the file in code page 1254, replacing the whole
// file through a temporary file in the same folder. A read-only report file,
// a folder that cannot be written or a failing write leaves the old file as
// it was and gives false. The data file itself is never overwritten, not even
// through a link; a link under the report's name is replaced by the report.
bool writeReportFile(const QString& path, const QString& text);

} // namespace talvor::analysis
