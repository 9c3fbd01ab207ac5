#include "printquick.h"

#include "platform/core/codepage.h"
#include "platform/core/rt.h"
#include "platform/core/syserror.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QHash<QString, QString>& portMap() {
    static QHash<QString, QString> map = {
        {QStringLiteral("LPT1"), QStringLiteral("/dev/lp0")},
        {QStringLiteral("LPT2"), QStringLiteral("/dev/lp1")},
        {QStringLiteral("LPT3"), QStringLiteral("/dev/lp2")},
        {QStringLiteral("PRN"), QStringLiteral("/dev/lp0")},
    };
    return map;
}

QString& spoolFolderSetting() {
    static QString folder;
    return folder;
}

int& portTimeoutSetting() {
    static int ms = PrintQuick::DEFAULT_PORT_TIMEOUT_MS;
    return ms;
}

QString valueText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QStringLiteral("NIL");
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case QMetaType::Double:
    case QMetaType::Float:
        // Not-a-number prints as the overflow asterisks, as infinity does.
        return std::isnan(value.toDouble()) ? QStringLiteral("***") : rt::numberText(value.toDouble());
    case QMetaType::QDate:
        return rt::dateText(value.toDate());
    default:
        return value.toString();
    }
}

// Opens the device for writing without waiting on it: a FIFO with no reader
// yet is tried again until the deadline. -1 with errno when it cannot be.
int openDevice(const QByteArray& device, const QDeadlineTimer& deadline) {
    for (;;) {
        const int fd = ::open(device.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0 || errno != ENXIO) return fd;
        if (deadline.hasExpired()) {
            errno = ETIMEDOUT;
            return -1;
        }
        const qint64 wait = qMin<qint64>(20, deadline.remainingTime());
        ::usleep(useconds_t(qMax<qint64>(1, wait) * 1000));
    }
}

// Writes everything to a device opened without blocking, waiting for it to
// take more bytes at most `timeoutMs` each time. A reader that went away
// gives EPIPE, without the signal that would end the program.
bool writeToDevice(int fd, const char* data, qint64 size, int timeoutMs, int* error) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    QDeadlineTimer deadline(timeoutMs);
    qint64 done = 0;
    *error = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n > 0) {
            done += n;
            deadline.setRemainingTime(timeoutMs);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, int(qMin<qint64>(deadline.remainingTime(), INT_MAX)));
            if (ready > 0 || (ready < 0 && errno == EINTR)) continue;
            *error = ready == 0 ? ETIMEDOUT : errno;
            break;
        }
        *error = n < 0 ? errno : EIO;
        break;
    }
    if (*error == EPIPE) {
        // Take the signal the write raised, while it is still blocked.
        const timespec now{0, 0};
        while (::sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return *error == 0;
}

bool writeAll(int fd, const char* data, qint64 size, int* error) {
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

QString PrintQuick::portDevice(const QString& port) {
    return portMap().value(port.trimmed().toUpper());
}

void PrintQuick::setPortDevice(const QString& port, const QString& device) {
    if (device.isEmpty())
        portMap().remove(port.trimmed().toUpper());
    else
        portMap().insert(port.trimmed().toUpper(), device);
}

void PrintQuick::setSpoolFolder(const QString& folder) {
    spoolFolderSetting() = folder;
}

void PrintQuick::setPortTimeout(int ms) {
    portTimeoutSetting() = ms > 0 ? ms : DEFAULT_PORT_TIMEOUT_MS;
}

int PrintQuick::portTimeout() {
    return portTimeoutSetting();
}

PrintQuick::PrintQuick() {
    QString folder = spoolFolderSetting();
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::tempPath();
    // A new file of our own: a unique name, created exclusively (never
    // through a link someone left there) and readable by the owner alone.
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/Printer-XXXXXX.Buf"));
    m_fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (m_fd < 0) {
        fail(QStringLiteral("The spool file could not be created in %1: %2.").arg(folder, systemText(errno)));
        return;
    }
    m_spoolPath = QFile::decodeName(name);
    struct stat st {};
    if (::fstat(m_fd, &st) == 0) {
        m_spoolDevice = st.st_dev;
        m_spoolInode = st.st_ino;
    }
}

PrintQuick::~PrintQuick() {
    // An object dropped before PRINTIT leaves its spool file with what was written.
    if (m_fd >= 0) ::close(m_fd);
}

void PrintQuick::fail(const QString& why) {
    if (m_error.isEmpty()) m_error = why;
}

void PrintQuick::write(const QByteArray& bytes) {
    if (m_fd < 0) return;
    int error = 0;
    if (writeAll(m_fd, bytes.constData(), bytes.size(), &error))
        m_written += bytes.size();
    else
        fail(QStringLiteral("The spool file %1 could not be written: %2.")
                 .arg(m_spoolPath, systemText(error)));
}

bool PrintQuick::nameIsSpool() const {
    struct stat st {};
    return ::lstat(QFile::encodeName(m_spoolPath).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           st.st_dev == m_spoolDevice && st.st_ino == m_spoolInode;
}

QByteArray PrintQuick::readBack() {
    // The spool's name must still be the file written: what stands there
    // now (nothing, a folder, someone else's file) is neither printed nor
    // deleted.
    if (!nameIsSpool()) {
        fail(QStringLiteral("The spool file %1 is gone or was replaced; nothing was printed.")
                 .arg(m_spoolPath));
        return {};
    }
    // Through the handle written to, every byte written.
    QByteArray bytes(m_written, Qt::Uninitialized);
    qint64 done = 0;
    while (done < m_written) {
        const ssize_t n = ::pread(m_fd, bytes.data() + done, size_t(m_written - done), off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail(QStringLiteral("The spool file %1 could not be read back: %2; nothing was printed and the "
                                "spool file is kept.")
                     .arg(m_spoolPath, systemText(errno)));
            return {};
        }
        if (n == 0) {
            fail(QStringLiteral("The spool file %1 could not be read back: it holds %2 of the %3 bytes "
                                "written; nothing was printed and the spool file is kept.")
                     .arg(m_spoolPath, QString::number(done), QString::number(m_written)));
            return {};
        }
        done += n;
    }
    return bytes;
}

PrintQuick& PrintQuick::QQOUT(const QVariant& value, bool lineEnd) {
    QByteArray bytes(m_margin, ' ');
    bytes += cp1254::encode(valueText(value));
    if (lineEnd) bytes += "\r\n";
    write(bytes);
    return *this;
}

PrintQuick& PrintQuick::SKIPLINES(int count) {
    return QQOUT(QString(QStringLiteral("\r\n")).repeated(qMax(0, count)), false);
}

PrintQuick& PrintQuick::EJECTPAGE(bool carriageReturn) {
    write(carriageReturn ? QByteArray("\f\r") : QByteArray("\f"));
    return *this;
}

PrintQuick& PrintQuick::RESETPRINTER() {
    write(QByteArray("\x1b"
                     "E"));
    return *this;
}

PrintQuick& PrintQuick::PRINTIT(const QString& port, bool eject) {
    if (m_fd < 0) {
        fail(QStringLiteral("There is no spool file to print."));
        return *this;
    }
    if (eject) EJECTPAGE();
    // An incomplete spool, or one that cannot be read back, is kept and
    // nothing is printed.
    const QByteArray spool = m_error.isEmpty() ? readBack() : QByteArray();
    ::close(m_fd);
    m_fd = -1;
    if (!m_error.isEmpty()) return *this;

    const QString device = portDevice(port);
    if (device.isEmpty()) {
        fail(QStringLiteral("The port %1 is not mapped to a device; the spool file %2 is kept.")
                 .arg(port, m_spoolPath));
        return *this;
    }
    // Never create or truncate a file: the device must exist and be one. A
    // device that takes nothing (a FIFO nobody reads, a printer that is off)
    // is given the port timeout, not waited on for ever.
    const int timeout = portTimeout();
    const int out = openDevice(QFile::encodeName(device), QDeadlineTimer(timeout));
    int error = out < 0 ? errno : 0;
    if (out >= 0) {
        struct stat st {};
        if (::fstat(out, &st) < 0)
            error = errno;
        else if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
            error = ENODEV;
        else
            writeToDevice(out, spool.constData(), spool.size(), timeout, &error);
        if (::close(out) < 0 && error == 0) error = errno;
    }
    if (error == ETIMEDOUT) {
        fail(QStringLiteral("The port %1 (%2) took no data for %3 seconds; the spool file %4 is kept.")
                 .arg(port, device, QString::number(timeout / 1000.0), m_spoolPath));
        return *this;
    }
    if (error != 0) {
        fail(QStringLiteral("The port %1 (%2) could not be written: %3; the spool file %4 is kept.")
                 .arg(port, device, systemText(error), m_spoolPath));
        return *this;
    }
    if (nameIsSpool()) QFile::remove(m_spoolPath);
    return *this;
}
