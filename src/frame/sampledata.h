#pragma once
// The sample investment shipped in the data folder: a small dairy farm with
// its investment items, ten years of operating costs and income and a
// ten-year production series, so that a new user can open it and run every
// analysis at once.
#include <QString>

namespace talvor {

// The file name of the sample in the data folder.
QString sampleDataFileName();

// Writes the sample data file at `path` (an existing file is replaced) with
// the program's own writers. Needs no data file to be open and leaves none
// open, with the data model reset. False with the reason in `error`.
bool writeSampleDataFile(const QString& path, QString* error = nullptr);

} // namespace talvor
