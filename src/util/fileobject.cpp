/*
 * Reads, writes and positions one file through a POSIX descriptor, with text converted between
 * QString and code page 1254 bytes on the way. OPEN or CREATE must succeed first; without a
 * descriptor, reads and writes move no bytes and record EBADF. The public calls that read, write
 * or seek leave an outcome in m_rtError, and UPDATEERR then copies it to m_errorCode, which
 * ERRSTRING turns into text. The file position is the kernel's own, shared by reads, writes and
 * seeks, so each continues where the last one stopped.
 */
#include "fileobject.h"

#include "platform/core/codepage.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FileObject::FileObject(const QString& path) : m_path(path) {}

FileObject::~FileObject() {
    // A failure of this close goes unreported; call CLOSE first when the result matters.
    if (m_fd >= 0) ::close(m_fd);
}

QVariant FileObject::OPEN(std::optional<int> mode) {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    int flags = O_RDONLY;
    // Only the two lowest bits choose the access; other mode bits are ignored, and a value that is
    // neither write nor read-write opens for reading.
    switch (mode.value_or(FO_READ) & 3) {
    case FO_WRITE:
        flags = O_WRONLY;
        break;
    case FO_READWRITE:
        flags = O_RDWR;
        break;
    default:
        break;
    }
    const QByteArray path = QFile::encodeName(m_path);
    m_fd = ::open(path.constData(), flags | O_CLOEXEC | O_NOCTTY);
    setRuntimeError(m_fd < 0 ? errno : 0);
    m_handle = m_fd < 0 ? QVariant(F_ERROR) : QVariant(qint64(m_fd));
    UPDATEERR();
    return m_handle;
}

QVariant FileObject::CREATE(std::optional<int> attributes) {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // The permissions count only when the file is new, and the umask narrows them further. Even
    // with 0444 the descriptor returned here can write, so a read-only file can still be filled by
    // its creator.
    const mode_t mode = (attributes.value_or(FC_NORMAL) & FC_READONLY) ? 0444 : 0666;
    const QByteArray path = QFile::encodeName(m_path);
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, mode);
    setRuntimeError(m_fd < 0 ? errno : 0);
    m_handle = m_fd < 0 ? QVariant(F_ERROR) : QVariant(qint64(m_fd));
    UPDATEERR();
    return m_handle;
}

int FileObject::CLOSE() {
    if (m_fd < 0) {
        setRuntimeError(EBADF);
    } else {
        const int rc = ::close(m_fd);
        // The descriptor is gone either way: never close or use it again.
        m_fd = -1;
        setRuntimeError(rc < 0 ? errno : 0);
    }
    return UPDATEERR();
}

// Nothing is buffered in this class, so fsync only has to push the kernel's data to disk.
int FileObject::COMMIT() {
    setRuntimeError(m_fd < 0 ? EBADF : (::fsync(m_fd) < 0 ? errno : 0));
    return UPDATEERR();
}

// Answers true without a descriptor and when the position or size cannot be read, so a loop that
// runs until the end stops instead of spinning.
bool FileObject::EOF_() const {
    if (m_fd < 0) return true;
    struct stat st {};
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    if (at < 0 || ::fstat(m_fd, &st) < 0) return true;
    return at >= st.st_size;
}

bool FileObject::EXISTS() const {
    const QFileInfo info(m_path);
    return info.exists() && !info.isDir();
}

QString FileObject::ERRSTRING() const {
    // DiskFull and ReadAtEof are this class's own codes and must be caught before strerror_r,
    // which knows only errno values.
    if (m_errorCode == DiskFull) return QStringLiteral("Disk Full");
    if (m_errorCode == ReadAtEof) return QStringLiteral("EOF was already reached when a read was tried");
    char buffer[256];
    // The GNU strerror_r: returns the text, in the buffer or static.
    const char* text = ::strerror_r(m_errorCode, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

int FileObject::UPDATEERR() {
    m_errorCode = m_rtError;
    return m_errorCode;
}

// Repeats after partial writes and interrupted calls. A result smaller than the input comes with
// an error code, and the bytes counted are already in the file.
qint64 FileObject::writeBytes(const QByteArray& bytes) {
    if (m_fd < 0) {
        setRuntimeError(EBADF);
        return 0;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            setRuntimeError(errno);
            return done;
        }
        if (n == 0) {
            setRuntimeError(DiskFull);
            return done;
        }
        done += n;
    }
    setRuntimeError(0);
    return done;
}

qint64 FileObject::readBytes(char* into, qint64 count) {
    if (m_fd < 0) {
        setRuntimeError(EBADF);
        return 0;
    }
    qint64 done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, into + done, size_t(count - done));
        if (n < 0) {
            if (errno == EINTR) continue;
            setRuntimeError(errno);
            return done;
        }
        if (n == 0) break;
        done += n;
    }
    // A short read is a success: with 10 bytes left and 20 asked for, this gives 10 and code 0,
    // and the next call gives 0 and ReadAtEof.
    setRuntimeError(done == 0 && count > 0 ? ReadAtEof : 0);
    return done;
}

QString FileObject::GETS(std::optional<int> maxLength) {
    const qint64 max = qMax(0, maxLength.value_or(DefaultLineLength));
    QByteArray line;
    if (m_fd < 0) {
        setRuntimeError(EBADF);
        UPDATEERR();
        return {};
    }
    const off_t start = ::lseek(m_fd, 0, SEEK_CUR);
    // Read in blocks up to the line end, then put the position just after it.
    char block[512];
    qint64 consumed = 0;
    bool ended = false, any = false;
    while (!ended && line.size() < max) {
        // Asks for a little more than the line may hold, so a line end just after a full line can
        // be seen. With a maximum of 5, "abcde" and LF is taken whole, while "abcdefg" stops
        // before "f", where the next call goes on.
        const qint64 n = readBytes(block, qMin<qint64>(sizeof block, max - line.size() + 2));
        if (m_rtError != 0 && m_rtError != ReadAtEof) break;
        if (n == 0) break;
        any = true;
        for (qint64 i = 0; i < n; ++i) {
            if (block[i] == '\n') {
                consumed += i + 1;
                ended = true;
                break;
            }
            if (line.size() == max) {
                consumed += i;
                ended = true;
                break;
            }
            line.append(block[i]);
        }
        if (!ended) consumed += n;
    }
    if (m_rtError == 0 || m_rtError == ReadAtEof) {
        // The block usually reaches past the line. For "ab" CR LF "cd" CR LF read from 0, all 8
        // bytes arrive but consumed is 4, so the next line starts at "cd".
        if (start >= 0) ::lseek(m_fd, start + consumed, SEEK_SET);
        // A last line without an end makes the loop read once more and meet ReadAtEof; having got
        // bytes, the call still counts as a success.
        setRuntimeError(any ? 0 : ReadAtEof);
    }
    if (line.endsWith('\r')) line.chop(1);
    UPDATEERR();
    return cp1254::decode(line);
}

quint16 FileObject::PUTS(const QString& line) {
    const qint64 n = WRITELINE(line);
    // The count includes CR LF and is capped, since a plain cast would wrap: 65538 would come back
    // as 2.
    return quint16(qMin<qint64>(n, 65535));
}

qint64 FileObject::WRITELINE(const QString& line, std::optional<qint64> count) {
    QByteArray bytes = cp1254::encode(line);
    // The limit applies to encoded bytes before the line end is added: "hello" with 3 writes "hel"
    // and CR LF, and returns 5.
    if (count) bytes = bytes.left(qMax<qint64>(0, *count));
    bytes.append("\r\n");
    const qint64 n = writeBytes(bytes);
    UPDATEERR();
    return n;
}

qint64 FileObject::READ(QString& buffer, std::optional<qint64> count) {
    // The buffer's length is the upper limit, so an empty buffer reads nothing. With 10 characters
    // and 4 bytes read, the first 4 are replaced and the other 6 stay.
    const qint64 want = qBound<qint64>(0, count.value_or(buffer.size()), buffer.size());
    QByteArray bytes(want, '\0');
    const qint64 n = readBytes(bytes.data(), want);
    buffer.replace(0, int(n), cp1254::decode(bytes.left(n)));
    UPDATEERR();
    return n;
}

qint64 FileObject::READTEXT(QString& buffer, std::optional<qint64> count) {
    // Unlike READ, a missing count does not mean the buffer's length: nothing is read.
    if (!count) {
        setRuntimeError(m_fd < 0 ? EBADF : 0);
        UPDATEERR();
        return 0;
    }
    return READ(buffer, count);
}

QString FileObject::READSTR(qint64 count) {
    QByteArray bytes(qMax<qint64>(0, count), '\0');
    const qint64 n = readBytes(bytes.data(), bytes.size());
    UPDATEERR();
    return cp1254::decode(bytes.left(n));
}

qint64 FileObject::WRITE(const QString& text, std::optional<qint64> count) {
    QByteArray bytes = cp1254::encode(text);
    if (count) bytes = bytes.left(qMax<qint64>(0, *count));
    const qint64 n = writeBytes(bytes);
    UPDATEERR();
    return n;
}

qint64 FileObject::WRITETEXT(const QString& text, std::optional<qint64> count) {
    return WRITE(text, count);
}

qint32 FileObject::SEEK(std::optional<qint64> offset, std::optional<int> origin) {
    if (m_fd < 0) {
        setRuntimeError(EBADF);
        UPDATEERR();
        return -1;
    }
    // An origin other than 1 or 2 counts from the start of the file.
    const int whence = origin.value_or(0) == 2 ? SEEK_END : origin.value_or(0) == 1 ? SEEK_CUR : SEEK_SET;
    const off_t at = ::lseek(m_fd, off_t(offset.value_or(0)), whence);
    setRuntimeError(at < 0 ? errno : 0);
    UPDATEERR();
    return qint32(at);
}

qint32 FileObject::GOTOP() {
    const qint32 at = SEEK(0);
    UPDATEERR();
    return at;
}

qint32 FileObject::GOBOTTOM() {
    const qint32 at = SEEK(0, 2);
    UPDATEERR();
    return at;
}

FileObject& FileObject::REWIND() {
    SEEK(0);
    return *this;
}

qint32 FileObject::TELL() const {
    return m_fd < 0 ? -1 : qint32(::lseek(m_fd, 0, SEEK_CUR));
}

// Moves the position and does not restore it. A line longer than the default GETS length is
// counted once for each piece.
int FileObject::LINECOUNT() {
    if (m_handle.isNull()) return 0;
    int count = 0;
    GOTOP();
    while (!EOF_()) {
        const qint32 before = TELL();
        GETS();
        ++count;
        if (TELL() == before) break; // a read error: no progress
    }
    return count;
}
