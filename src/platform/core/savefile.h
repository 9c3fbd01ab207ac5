#pragma once
#include <QByteArray>
#include <QString>

// Writes the whole file through a temporary file in the same folder, flushed to
// disk and renamed over the old one. The write is unbuffered so that a short
// write (disk full, file size limit) is seen before the rename: on any failure
// the old file stays as it was, no temporary file is left and `why` (when
// given) says what went wrong.
bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* why = nullptr);
