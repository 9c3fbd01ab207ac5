#include "savefile.h"

#include "syserror.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const SaveFileCalls kRealCalls{::write, ::fdatasync, ::close, ::rename};

SaveOutcome fail(QString* why, const QString& text, SaveOutcome outcome = SaveOutcome::NotCreated) {
    if (why) *why = text;
    return outcome;
}

// The name the data goes to: for Follow, the end of the chain of links (even
// when it points nowhere yet, so a dangling link gets its file), else the name
// itself.
QString targetOf(const QString& path, SaveLinks links) {
    return links == SaveLinks::Replace ? path : linkTarget(path);
}

// A new file beside the target, under a name no one else has; -1 with errno.
int createTemporary(const QString& target, QByteArray& tempName) {
    const QFileInfo info(target);
    const QString stem = info.absolutePath() + QLatin1String("/.") + info.fileName() + QLatin1Char('.');
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString name = stem;
        for (int i = 0; i < 8; ++i)
            name += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
        tempName = QFile::encodeName(name);
        // 0666 less the user's umask, as any new file; a replaced file's own
        // permissions are put on it below.
        const int fd =
            ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

QString linkTarget(const QString& path) {
    QString target = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink()) break;
        const QString next = info.symLinkTarget();
        if (next.isEmpty()) break;
        target = next;
    }
    return target;
}

void ignoreFileSizeSignal() {
    // Only the default action (ending the process) is replaced; a handler
    // someone put there stays.
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) &&
        current.sa_handler == SIG_DFL)
        std::signal(SIGXFSZ, SIG_IGN);
}

qint64 readFileAt(int fd, qint64 offset, char* into, qint64 size) {
    qint64 got = 0;
    while (got < size) {
        const ssize_t n = ::pread(fd, into + got, size_t(size - got), off_t(offset + got));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

SaveFileCalls& saveFileCalls() {
    static SaveFileCalls calls = kRealCalls;
    return calls;
}

const SaveFileCalls& realSaveFileCalls() {
    return kRealCalls;
}

bool saveWholeFile(const QString& path, const QByteArray& bytes, QString* why, SaveLinks links) {
    return saveFileParts(path, {QByteArrayView(bytes)}, why, links) == SaveOutcome::Saved;
}

SaveOutcome saveFileParts(const QString& path, const QList<QByteArrayView>& parts, QString* why,
                          SaveLinks links) {
    QList<SavePart> pieces;
    pieces.reserve(parts.size());
    for (const QByteArrayView part : parts)
        pieces.append(SavePart(part));
    PreparedSave save;
    const SaveOutcome prepared = save.prepare(path, pieces, why, links);
    if (prepared != SaveOutcome::Saved) return prepared;
    return save.rename(why) ? SaveOutcome::Saved : SaveOutcome::NotWritten;
}

PreparedSave::~PreparedSave() {
    if (!m_temp.isEmpty()) ::unlink(m_temp.constData());
}

SaveOutcome PreparedSave::prepare(const QString& path, const QList<SavePart>& parts, QString* why,
                                  SaveLinks links) {
    ignoreFileSizeSignal();
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
    const SaveFileCalls& calls = saveFileCalls();
    if (path.isEmpty()) return fail(why, systemText(ENOENT));
    const QString target = targetOf(path, links);
    const QByteArray targetName = QFile::encodeName(target);

    struct stat old {};
    const bool exists = ::lstat(targetName.constData(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) return fail(why, systemText(EISDIR));
    if (exists && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode))
        return fail(why, QStringLiteral("dosya değil: ") + target);
    // A file made read-only stays as it is.
    if (exists && S_ISREG(old.st_mode) && ::access(targetName.constData(), W_OK) != 0)
        return fail(why, systemText(errno));

    QByteArray tempName;
    int fd = createTemporary(target, tempName);
    if (fd < 0) return fail(why, systemText(errno));
    auto giveUp = [&](int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(tempName.constData());
        return fail(why, systemText(code), SaveOutcome::NotWritten);
    };
    if (exists && S_ISREG(old.st_mode) && ::fchmod(fd, old.st_mode & 07777) != 0) return giveUp(errno);

    // A large file goes out in pieces, and the disk is asked to start on each
    // piece as soon as it is written, so that the flush below waits for the
    // last piece rather than the whole file.
    constexpr size_t kPiece = size_t(4) << 20;
    off_t written = 0, started = 0;
    auto put = [&](const char* data, size_t left) {
        while (left > 0) {
            const ssize_t n = calls.write(fd, data, std::min(left, kPiece));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return n < 0 ? errno : ENOSPC;
            data += n;
            left -= size_t(n);
            written += n;
            if (written - started >= off_t(kPiece)) {
                ::sync_file_range(fd, started, written - started, SYNC_FILE_RANGE_WRITE);
                started = written;
            }
        }
        return 0;
    };
    std::unique_ptr<char[]> buffer; // for the parts copied from another file
    for (const SavePart& part : parts) {
        if (part.fd < 0) {
            if (const int code = put(part.bytes.data(), size_t(part.bytes.size()))) return giveUp(code);
            continue;
        }
        if (!buffer) buffer = std::make_unique<char[]>(kPiece);
        for (qint64 done = 0; done < part.size;) {
            const ssize_t n =
                ::pread(part.fd, buffer.get(), size_t(std::min<qint64>(part.size - done, kPiece)),
                        off_t(part.offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return giveUp(errno);
            if (n == 0 || (part.check && !part.check(part.offset + done, buffer.get(), qint64(n)))) {
                if (part.changed.isEmpty()) return giveUp(EIO);
                giveUp(0);
                return fail(why, part.changed, SaveOutcome::NotWritten);
            }
            if (const int code = put(buffer.get(), size_t(n))) return giveUp(code);
            done += n;
        }
    }
    // The data must be on the disk before the old file goes: a failed flush or
    // close (an I/O error, a full network share) stops the save here.
    if (calls.fdatasync(fd) != 0 && errno != EINVAL) return giveUp(errno);
    const int closed = calls.close(fd);
    fd = -1;
    if (closed != 0) return giveUp(errno);
    m_temp = tempName;
    m_target = targetName;
    return SaveOutcome::Saved;
}

bool PreparedSave::rename(QString* why) {
    if (m_temp.isEmpty()) {
        fail(why, systemText(ENOENT));
        return false;
    }
    const QByteArray temp = std::exchange(m_temp, QByteArray());
    if (saveFileCalls().rename(temp.constData(), m_target.constData()) != 0) {
        const int code = errno;
        ::unlink(temp.constData());
        fail(why, systemText(code));
        return false;
    }
    // Make the rename itself last; the new file is in place whatever this says.
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(m_target)).absolutePath());
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}
