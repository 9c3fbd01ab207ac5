#include "printquick.h"

#include "platform/core/codepage.h"
#include "platform/core/rt.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

QString systemText(int code) {
    char buffer[256];
    return QString::fromLocal8Bit(::strerror_r(code, buffer, sizeof buffer));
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
    if (!writeAll(m_fd, bytes.constData(), bytes.size(), &error))
        fail(QStringLiteral("The spool file %1 could not be written: %2.")
                 .arg(m_spoolPath, systemText(error)));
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
    ::close(m_fd);
    m_fd = -1;
    if (!m_error.isEmpty()) return *this; // the spool is incomplete: keep it, print nothing

    const QString device = portDevice(port);
    if (device.isEmpty()) {
        fail(QStringLiteral("The port %1 is not mapped to a device; the spool file %2 is kept.")
                 .arg(port, m_spoolPath));
        return *this;
    }
    const QByteArray spool = [&] {
        QFile f(m_spoolPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Never create or truncate a file: the device must exist and be one.
    const int out = ::open(QFile::encodeName(device).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    int error = out < 0 ? errno : 0;
    if (out >= 0) {
        struct stat st {};
        if (::fstat(out, &st) < 0)
            error = errno;
        else if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode))
            error = ENODEV;
        else
            writeAll(out, spool.constData(), spool.size(), &error);
        if (::close(out) < 0 && error == 0) error = errno;
    }
    if (error != 0) {
        fail(QStringLiteral("The port %1 (%2) could not be written: %3; the spool file %4 is kept.")
                 .arg(port, device, systemText(error), m_spoolPath));
        return *this;
    }
    QFile::remove(m_spoolPath);
    return *this;
}
