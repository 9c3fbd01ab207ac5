#pragma once
// A file in a private temporary folder that a fuzz target fills with each input,
// for readers that take a path.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>

namespace talvorfuzz {

inline QString writeInput(const QString& name, const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
    if (size && file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != qint64(size))
        abort();
    return path;
}

// For the targets of a table with its memo file: the input is two bytes
// giving the table's length, the table, then the memo file. Both are written
// ("F.DBF", "F.DBT"); the table's path, or empty for an input of less than
// two bytes.
inline QString writeTableAndMemo(const uint8_t* data, size_t size) {
    if (size < 2) return {};
    const size_t tableSize = std::min<size_t>(size - 2, size_t(data[0]) | size_t(data[1]) << 8);
    const QString path = writeInput(QStringLiteral("F.DBF"), data + 2, tableSize);
    writeInput(QStringLiteral("F.DBT"), data + 2 + tableSize, size - 2 - tableSize);
    return path;
}

} // namespace talvorfuzz
