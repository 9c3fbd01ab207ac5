#pragma once
// A file's attributes, held both as the bit mask of the original platform and
// as one letter per attribute. Here they stand on the file's type and POSIX
// permissions: read-only is the owner's missing write bit, a folder is D, a
// symbolic link r (and O); a file with none of these is N (normal). Hidden,
// system, archive and the rest have no counterpart and never read as set.
#include <QString>
#include <QtGlobal>

class FILEATTRIBUTES {
  public:
    static constexpr quint32 kReadOnly = 0x1;
    static constexpr quint32 kHidden = 0x2;
    static constexpr quint32 kSystem = 0x4;
    static constexpr quint32 kDirectory = 0x10;
    static constexpr quint32 kArchive = 0x20;
    static constexpr quint32 kBit40 = 0x40;
    static constexpr quint32 kNormal = 0x80;
    static constexpr quint32 kTemporary = 0x100;
    static constexpr quint32 kSparse = 0x200;
    static constexpr quint32 kReparsePoint = 0x400;
    static constexpr quint32 kCompressed = 0x800;
    // What an unreadable file (for example one that does not exist) reports.
    static constexpr quint32 kInvalid = 0xFFFFFFFF;

    explicit FILEATTRIBUTES(const QString& fileName);
    virtual ~FILEATTRIBUTES() = default;

    QString fileName;
    quint32 DWATTRIBUTES = kInvalid;
    QString CATTRIBUTES;

    // Sets the attributes given as letters on the file; true when the file
    // took them (both fields then read anew), false otherwise (fields kept).
    virtual bool FASET(const QString& letters);
    virtual QString DW2STRING(quint32 bits) const { return bitsToLetters(bits); }
    virtual quint32 STRING2DW(const QString& letters) const { return lettersToBits(letters); }
    // Sets the normal attribute alone, which clears read-only.
    bool CLEARRO() { return FASET(QStringLiteral("N")); }

    // Whether the attributes could be read.
    bool isValid() const { return DWATTRIBUTES != kInvalid; }
    bool isReadOnly() const { return isValid() && (DWATTRIBUTES & kReadOnly); }

    static QString bitsToLetters(quint32 bits);
    static quint32 lettersToBits(const QString& letters);

  private:
    void read();
};

// Clears the read-only attribute of a file; false when that was refused or
// the file cannot be read.
bool FACLEARRO(const QString& fileName);
