/*
 * Brings up an X server and a window manager for one test and reads screen pixels from the file
 * the server draws into. start() makes up to three attempts through startOnce(), which launches
 * the server, learns its display number, probes it, maps the screen file and launches the window
 * manager last. The display name must be known before environment() is used, because the probes
 * and the window manager find the server through it. A step that fails in startOnce() leaves its
 * reason in m_error, and start() undoes the attempt before the next one.
 */
#include "wmdisplay.h"

#include "serviceprocess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QtEndian>
#include <sys/mman.h>

using servicetest::stopProcess;

WmDisplay::WmDisplay() = default;

// The window manager is a client of the server, so it is stopped first. m_map is null unless a
// mapping is held, which lets a display that never started skip munmap.
WmDisplay::~WmDisplay() {
    stopProcess(m_manager);
    if (m_map) ::munmap(m_map, size_t(m_mapSize));
    stopProcess(m_server);
}

// The environment starts empty, so nothing of the caller's session reaches the programs except
// PATH and the sanitizer options copied below. DISPLAY is taken from m_name and is therefore only
// useful once startOnce() has read the display number.
QProcessEnvironment WmDisplay::environment() const {
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("DISPLAY"), m_name);
    env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_dir.filePath(QStringLiteral("home/.cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Not an address D-Bus can connect to, which keeps programs from finding or launching a
    // session bus.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    for (const char* keep : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (qEnvironmentVariableIsSet(keep))
            env.insert(QString::fromLatin1(keep), qEnvironmentVariable(keep));
    // The keyboard library of Qt's xcb platform hands strndup a name without
    // a terminating zero (which strndup allows); the sanitizer's strict string
    // check would take that read for an overflow.
    if (env.contains(QStringLiteral("ASAN_OPTIONS")))
        env.insert(QStringLiteral("ASAN_OPTIONS"),
                   env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
    return env;
}

bool WmDisplay::start() {
    if (!servicetest::prepareFolder(m_dir, {"home/.config", "home/.cache", "runtime"}, &m_error))
        return false;
    // Servers started at the same moment by other tests can get in each
    // other's way while they choose their display: then another try.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (startOnce()) return true;
        // Undoes a failed attempt in the destructor's order. The pointers are cleared so that the
        // mapping is not released twice and pixel() does not read through a stale address.
        stopProcess(m_manager);
        if (m_map) ::munmap(m_map, size_t(m_mapSize));
        m_map = nullptr;
        m_pixels = nullptr;
        stopProcess(m_server);
    }
    // m_error now holds the reason of the last attempt.
    return false;
}

// Runs xprop against the display and waits at most 10 seconds. True needs a normal exit, exit code
// 0 and the property's name in the output; after a timeout the QProcess going out of scope kills
// the probe.
bool WmDisplay::answers(const QString& property) const {
    QProcess ask;
    ask.setProcessEnvironment(environment());
    ask.start(QStandardPaths::findExecutable(QStringLiteral("xprop")), {QStringLiteral("-root"), property});
    return ask.waitForFinished(10000) && ask.exitStatus() == QProcess::NormalExit && ask.exitCode() == 0 &&
           ask.readAllStandardOutput().contains(property.toLatin1());
}

bool WmDisplay::startOnce() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    if (xvfb.isEmpty() || openbox.isEmpty() || xprop.isEmpty()) {
        m_error = QStringLiteral("Xvfb, openbox or xprop is not installed (scripts/install-deps)");
        return false;
    }
    // The server picks a free display itself and tells its number; its
    // screen is kept in a file of our folder.
    m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-fbdir"),
                          m_dir.path(), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    // One clock serves both waits: the server has 30 seconds from here and the window manager 60
    // seconds from the same moment, so a server that took 20 leaves it about 40.
    QElapsedTimer clock;
    clock.start();
    QByteArray number;
    // The newline marks the number as complete; without it the "1" of "12" could be taken for the
    // display. The loop also ends when the server exits, and the 100 ms wait keeps both checks
    // frequent.
    while (!number.endsWith('\n') && clock.elapsed() < 30000 && m_server.state() != QProcess::NotRunning) {
        m_server.waitForReadyRead(100);
        number += m_server.readAllStandardOutput();
    }
    if (!number.endsWith('\n')) {
        m_error =
            QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    // "12" and its newline become ":12". This must come before answers(), which reads m_name
    // through environment().
    m_name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    if (!answers(QStringLiteral("_XKB_RULES_NAMES"))) {
        m_error = QStringLiteral("the display ") + m_name + QStringLiteral(" does not answer: ") +
                  QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    if (!mapFrameBuffer()) return false;

    m_manager.setProcessEnvironment(environment());
    // Both output channels are merged so that readAll() below puts all of openbox's messages into
    // the error.
    m_manager.setProcessChannelMode(QProcess::MergedChannels);
    // Openbox announces itself on the root window before it has loaded its
    // theme and begun to manage windows; the command it runs once started
    // up tells when it is ready.
    const QString ready = m_dir.filePath(QStringLiteral("openbox-ready"));
    // A file left by an earlier attempt would report readiness at once.
    QFile::remove(ready);
    m_manager.start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                              QStringLiteral("touch ") + ready});
    if (!m_manager.waitForStarted(10000)) {
        m_error = QStringLiteral("openbox did not start: ") + m_manager.errorString();
        return false;
    }
    while (clock.elapsed() < 60000 && m_manager.state() == QProcess::Running) {
        if (QFile::exists(ready) && answers(QStringLiteral("_NET_SUPPORTING_WM_CHECK"))) return true;
        // Serves as the pause between two looks, and returns early if openbox exits.
        m_manager.waitForFinished(50);
    }
    m_error = QStringLiteral("openbox does not run on ") + m_name + QStringLiteral(": ") +
              QString::fromLocal8Bit(m_manager.readAll());
    return false;
}

bool WmDisplay::mapFrameBuffer() {
    QFile file(m_dir.filePath(QStringLiteral("Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("no frame buffer file");
        return false;
    }
    // The mapping outlives the QFile, which closes its descriptor on return.
    m_mapSize = file.size();
    // MAP_SHARED makes what the server draws later visible here without mapping again.
    void* map = ::mmap(nullptr, size_t(m_mapSize), PROT_READ, MAP_SHARED, file.handle(), 0);
    if (map == MAP_FAILED) {
        m_error = QStringLiteral("cannot map the frame buffer");
        return false;
    }
    // Set only after the MAP_FAILED check, so cleanup never hands that value to munmap.
    m_map = static_cast<uchar*>(map);
    // An XWD file: a header of 32-bit big-endian fields, the colour map, the pixels.
    auto field = [&](int i) { return qFromBigEndian<quint32>(m_map + 4 * i); };
    const quint32 headerSize = field(0), depth = field(3), byteOrder = field(7), bitsPerPixel = field(11);
    const quint32 colours = field(19);
    m_width = int(field(4));
    m_height = int(field(5));
    m_stride = int(field(12));
    // A colour map entry takes 12 bytes: a header of 100 bytes and 256 colours would put the
    // pixels at 100 + 3072 = 3172.
    const qint64 offset = qint64(headerSize) + 12 * qint64(colours);
    // pixel() relies on four bytes per pixel, least significant byte first, and on all rows lying
    // inside the mapping.
    if (depth != 24 || bitsPerPixel != 32 || byteOrder != 0 ||
        offset + qint64(m_stride) * m_height > m_mapSize) {
        m_error = QStringLiteral("unexpected frame buffer layout");
        return false;
    }
    // Set last: while it is null, pixel() returns an invalid colour. A rejected layout leaves
    // m_map set for start() to unmap.
    m_pixels = m_map + offset;
    return true;
}

// A position outside the screen, or a display without an accepted mapping, gives an invalid
// QColor.
QColor WmDisplay::pixel(int x, int y) const {
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return {};
    // Rows are m_stride bytes apart: with a stride of 4096, pixel (10, 2) begins at 8192 + 40 =
    // 8232. The bytes there are blue, green, red and one unused.
    const uchar* p = m_pixels + qint64(y) * m_stride + 4 * x;
    return QColor(p[2], p[1], p[0]);
}
