/*
 * Translates between attribute bit masks and letters through one table, and maps a file's type and
 * permissions onto them. Construction takes a first reading; a successful change takes another, so
 * the mask and letters describe the file as last read, not as it is now.
 */
#include "fileattributes.h"

#include <QFile>
#include <QFileInfo>

namespace {

struct Letter {
    QChar letter;
    quint32 bit;
    // False for E, which is accepted as input but left out of the output.
    bool written; // appears when bits are turned into letters
};

// In the order letters are written.
const Letter kLetters[] = {
    {QLatin1Char('T'), FILEATTRIBUTES::kTemporary, true},
    {QLatin1Char('C'), FILEATTRIBUTES::kCompressed, true},
    {QLatin1Char('A'), FILEATTRIBUTES::kArchive, true},
    {QLatin1Char('O'), FILEATTRIBUTES::kReparsePoint, true},
    {QLatin1Char('S'), FILEATTRIBUTES::kSystem, true},
    {QLatin1Char('H'), FILEATTRIBUTES::kHidden, true},
    {QLatin1Char('D'), FILEATTRIBUTES::kDirectory, true},
    {QLatin1Char('R'), FILEATTRIBUTES::kReadOnly, true},
    {QLatin1Char('r'), FILEATTRIBUTES::kReparsePoint, true},
    {QLatin1Char('s'), FILEATTRIBUTES::kSparse, true},
    {QLatin1Char('E'), FILEATTRIBUTES::kBit40, false},
};

constexpr QFile::Permissions kWriteBits =
    QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;

} // namespace

QString FILEATTRIBUTES::bitsToLetters(quint32 bits) {
    QString out;
    for (const Letter& l : kLetters)
        if (l.written && (bits & l.bit)) out.append(l.letter);
    return out;
}

quint32 FILEATTRIBUTES::lettersToBits(const QString& letters) {
    // Only the exact text N counts; inside a longer text it is ignored, so "RN" gives 0x1.
    if (letters == QLatin1String("N")) return kNormal;
    quint32 bits = 0;
    for (const Letter& l : kLetters)
        if (letters.contains(l.letter)) bits |= l.bit;
    return bits;
}

FILEATTRIBUTES::FILEATTRIBUTES(const QString& name) : fileName(name) {
    read();
}

void FILEATTRIBUTES::read() {
    const QFileInfo info(fileName);
    // exists() follows links, so the second test keeps a dangling link readable.
    if (!info.exists() && !info.isSymLink()) {
        DWATTRIBUTES = kInvalid;
        CATTRIBUTES.clear();
        return;
    }
    quint32 bits = 0;
    if (info.isSymLink()) bits |= kReparsePoint;
    if (info.isDir()) bits |= kDirectory;
    if (!(info.permissions() & QFile::WriteOwner)) bits |= kReadOnly;
    if (bits == 0) bits = kNormal;
    DWATTRIBUTES = bits;
    CATTRIBUTES = bitsToLetters(bits);
}

bool FILEATTRIBUTES::FASET(const QString& letters) {
    const quint32 bits = STRING2DW(letters);
    QFileInfo info(fileName);
    if (!info.exists()) return false;
    QFile::Permissions perms = info.permissions();
    // Only the read-only bit matters here; other letters change nothing. Setting it strips every
    // write bit, while clearing restores just the owner's: 0664 becomes 0444, then 0644.
    if (bits & kReadOnly)
        perms &= ~kWriteBits;
    else
        perms |= QFile::WriteOwner | QFile::WriteUser;
    if (perms != info.permissions() && !QFile::setPermissions(fileName, perms)) return false;
    read();
    return true;
}

bool FACLEARRO(const QString& fileName) {
    return FILEATTRIBUTES(fileName).CLEARRO();
}
