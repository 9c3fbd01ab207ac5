#pragma once
// A file in a private temporary folder that a fuzz target fills with each input,
// for readers that take a path.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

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

} // namespace talvorfuzz
