#pragma once
// A file that is its own file specification: a path, an open descriptor and
// the error state of the last file operation. Each method wraps one low-level
// file function; after a call a caller asks ERROR, ERRORCODE and ERRSTRING.
//
// Error codes are the system's errno values, plus two of our own: 256, a write
// that stopped short without a system error, and 257, a read tried at the end
// of the file. Texts go through the code page at the file's edge: one
// character is one byte.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

class FileObject {
  public:
    // Open modes: read, write, read and write (share flags are accepted and
    // ignored: a descriptor is never locked).
    enum Mode { FO_READ = 0, FO_WRITE = 1, FO_READWRITE = 2 };
    // Create attributes: read-only leaves the owner without the write bit.
    enum Attribute { FC_NORMAL = 0, FC_READONLY = 1, FC_HIDDEN = 2, FC_SYSTEM = 4 };
    // The descriptor value the file functions give for a failure.
    static constexpr qint64 F_ERROR = -1;
    static constexpr int DiskFull = 256;
    static constexpr int ReadAtEof = 257;
    static constexpr int DefaultLineLength = 65535;

    explicit FileObject(const QString& path);
    ~FileObject();
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    // The file specification: this object.
    FileObject& FILESPEC() { return *this; }
    QString FULLPATH() const { return m_path; }

    QVariant OPEN(std::optional<int> mode = std::nullopt);
    QVariant CREATE(std::optional<int> attributes = std::nullopt);
    int CLOSE();
    int COMMIT();
    // EOF (the C library owns that name as a macro).
    bool EOF_() const;
    bool EXISTS() const;
    // Null until OPEN or CREATE; then what they gave (F_ERROR on failure). The
    // value stays after CLOSE: it is no test of openness.
    QVariant FILEHANDLE() const { return m_handle; }
    bool ERROR() const { return m_errorCode != 0; }
    int ERRORCODE() const { return m_errorCode; }
    QString ERRSTRING() const;

    // One line without its line end (LF or CR LF), at most `maxLength` bytes.
    QString GETS(std::optional<int> maxLength = std::nullopt);
    // The line and CR LF; the bytes written, at most 65535 reported.
    quint16 PUTS(const QString& line);
    qint64 WRITELINE(const QString& line, std::optional<qint64> count = std::nullopt);
    // Reads into the caller's text in place; `count` defaults to its length.
    qint64 READ(QString& buffer, std::optional<qint64> count = std::nullopt);
    // The same; without a count it reads nothing.
    qint64 READTEXT(QString& buffer, std::optional<qint64> count = std::nullopt);
    QString READSTR(qint64 count);
    qint64 WRITE(const QString& text, std::optional<qint64> count = std::nullopt);
    qint64 WRITETEXT(const QString& text, std::optional<qint64> count = std::nullopt);
    // Origin 0 from the start, 1 from the current position, 2 from the end.
    qint32 SEEK(std::optional<qint64> offset = std::nullopt, std::optional<int> origin = std::nullopt);
    qint32 GOTOP();
    qint32 GOBOTTOM();
    FileObject& REWIND();
    qint32 TELL() const;
    qint32 POSITION() const { return TELL(); }
    int LINECOUNT();
    int UPDATEERR();

  private:
    void setRuntimeError(int code) { m_rtError = code; }
    qint64 writeBytes(const QByteArray& bytes);
    qint64 readBytes(char* into, qint64 count);

    QString m_path;
    int m_fd = -1;       // the open descriptor; -1 when not open
    QVariant m_handle;   // what OPEN or CREATE gave
    int m_rtError = 0;   // the last file function's error
    int m_errorCode = 0; // taken by UPDATEERR
};
