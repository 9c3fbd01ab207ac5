// The tray object on a real notification area. The program starts its own X
// display (Xvfb, on a free display number it reports itself), a window manager
// (openbox) and a panel with a system tray (tint2), runs on Qt's xcb platform
// and stops all of them at the end. The tests show the icon, click it, take the
// panel away and bring it back.
#include "../trayreceiver.h"
#include "controls/kit/qeltrayobject.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// The private folder of this run: home and configuration of the programs started.
std::string gHome;

// The icon's colour, found nowhere else on the screen.
const QRgb kIconColour = qRgb(255, 0, 255);

// Processes events until the condition holds; false when it did not within the bound.
template <class Condition> bool processUntil(Condition condition, int milliseconds = 30000) {
    const QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// The windows named by a property of the root window (none when it is not set).
QList<xcb_window_t> rootWindows(const char* property) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    QList<xcb_window_t> windows;
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(strlen(property)), property), nullptr);
    if (!atom) return windows;
    if (atom->atom != XCB_ATOM_NONE) {
        xcb_get_property_reply_t* value = xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1024), nullptr);
        if (value) {
            const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(value));
            const int n = xcb_get_property_value_length(value) / int(sizeof(xcb_window_t));
            for (int i = 0; i < n; ++i)
                windows << ids[i];
            free(value);
        }
    }
    free(atom);
    return windows;
}

// A panel is up: it owns the notification area and the window manager placed
// it (the panel is the only window the manager has).
bool panelReady() {
    return QSystemTrayIcon::isSystemTrayAvailable() && !rootWindows("_NET_CLIENT_LIST").isEmpty();
}

// Where the icon's colour is on the screen, and how many pixels of it there are.
struct Spot {
    QRect box;
    int pixels = 0;
};

Spot findIconOnScreen() {
    const QImage screen =
        QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    Spot spot;
    for (int y = 0; y < screen.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); ++x)
            if ((line[x] & 0xffffff) == (kIconColour & 0xffffff)) {
                ++spot.pixels;
                spot.box |= QRect(x, y, 1, 1);
            }
    }
    return spot;
}

// A program of the X session, started with the private folder as its home; it
// is ended when this program ends, whatever way it ends.
class SessionProgram {
  public:
    SessionProgram(const QString& program, const QStringList& arguments)
        : m_program(program), m_arguments(arguments) {}
    ~SessionProgram() { stop(); }

    bool start() {
        m_process.setProgram(QStandardPaths::findExecutable(m_program));
        m_process.setArguments(m_arguments);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(QString::fromStdString(gHome) + "/" + m_program + ".log",
                                        QIODevice::Append);
        m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start();
        return m_process.waitForStarted(10000);
    }
    bool running() const { return m_process.state() == QProcess::Running; }
    // Takes the program away at once, as a crash would.
    void stop() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.kill();
        m_process.waitForFinished(10000);
    }

  private:
    QString m_program;
    QStringList m_arguments;
    QProcess m_process;
};

// A panel across the top of the screen that holds nothing but a system tray.
SessionProgram* newPanel() {
    const QString config = QString::fromStdString(gHome) + "/tint2rc";
    QFile file(config);
    if (!file.exists() && file.open(QIODevice::WriteOnly)) {
        file.write("rounded = 0\n"
                   "border_width = 1\n"
                   "background_color = #d4d0c8 100\n"
                   "border_color = #808080 100\n"
                   "panel_background_id = 1\n"
                   "panel_items = S\n"
                   "panel_size = 100% 32\n"
                   "panel_position = top center horizontal\n"
                   "panel_layer = top\n"
                   "wm_menu = 0\n"
                   "strut_policy = follow_size\n"
                   "systray_padding = 2 2 4\n"
                   "systray_icon_size = 24\n");
        file.close();
    }
    return new SessionProgram(QStringLiteral("tint2"), {"-c", config});
}

QIcon magentaIcon() {
    QPixmap p(32, 32);
    p.fill(QColor(kIconColour));
    return QIcon(p);
}

} // namespace

TEST(TrayOnAPanel, TheIconIsShownClickedLostWithThePanelAndShownAgain) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // Openbox runs its start-up command once it manages the screen; a panel
    // mapped before that may be missed.
    const QString ready = QString::fromStdString(gHome) + "/openbox-ready";
    SessionProgram windowManager(QStringLiteral("openbox"),
                                 {"--sm-disable", "--startup", "touch '" + ready + "'"});
    ASSERT_TRUE(windowManager.start()) << "openbox did not start";
    ASSERT_TRUE(processUntil([&] { return QFile::exists(ready); })) << "openbox did not take the screen";
    std::unique_ptr<SessionProgram> panel(newPanel());
    ASSERT_TRUE(panel->start()) << "tint2 did not start";
    ASSERT_TRUE(processUntil(panelReady)) << "the panel's notification area did not appear";

    kittest::TrayReceiver window;
    window.setWindowTitle(QStringLiteral("Talvor"));
    QELTRAYOBJECT tray(&window, QVariant::fromValue(magentaIcon()), QStringLiteral("Talvor hesap"));
    ASSERT_TRUE(tray.SHOW());
    EXPECT_TRUE(tray.ISVISIBLE());
    Spot spot;
    ASSERT_TRUE(processUntil([&] { return (spot = findIconOnScreen()).pixels >= 64; }))
        << "the icon did not appear in the panel";
    EXPECT_LT(spot.box.top(), 32) << "the icon is not in the panel at the top";
    // The screen with the panel, for people to look at.
    const QString pictures = QStringLiteral(TALVOR_BINARY_DIR) + "/kit-pictures";
    QDir().mkpath(pictures);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(pictures + "/tray-on-a-panel.png"));
    tray.setTOOLTIP(QStringLiteral("Talvor yeni"));
    EXPECT_TRUE(tray.ISVISIBLE());

    // A click on the icon reaches the window as the tray message.
    QProcess click;
    click.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                {"mousemove", "--sync", QString::number(spot.box.center().x()),
                 QString::number(spot.box.center().y()), "click", "1"});
    ASSERT_TRUE(click.waitForStarted(10000));
    ASSERT_TRUE(processUntil([&] { return click.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(processUntil([&] { return !window.received.isEmpty(); })) << "the click did not arrive";
    EXPECT_EQ(window.received.first(), (QList<quint32>{0x8002u, 0u, 0x202u}));

    // The panel goes away: the icon no longer counts as shown, and SHOW says so.
    panel->stop();
    EXPECT_TRUE(processUntil([&] { return !tray.ISVISIBLE(); })) << "ISVISIBLE stayed true";
    ASSERT_TRUE(processUntil([] { return rootWindows("_NET_CLIENT_LIST").isEmpty(); }));
    EXPECT_FALSE(tray.SHOW());
    EXPECT_FALSE(tray.ISVISIBLE());
    EXPECT_TRUE(processUntil([] { return findIconOnScreen().pixels == 0; }));

    // A new panel: the icon stays hidden until the next SHOW, which shows it.
    panel.reset(newPanel());
    ASSERT_TRUE(panel->start()) << "tint2 did not start again";
    ASSERT_TRUE(processUntil(panelReady)) << "the new panel's notification area did not appear";
    EXPECT_FALSE(tray.ISVISIBLE());
    EXPECT_TRUE(tray.SHOW());
    EXPECT_TRUE(tray.ISVISIBLE());
    EXPECT_TRUE(processUntil([] { return findIconOnScreen().pixels >= 64; }))
        << "the icon did not come back in the new panel";

    // HIDE takes it out of the panel.
    tray.HIDE();
    EXPECT_FALSE(tray.ISVISIBLE());
    EXPECT_TRUE(processUntil([] { return findIconOnScreen().pixels == 0; }));
    EXPECT_TRUE(windowManager.running()) << "openbox ended during the test";
}

namespace {

// The X server of this run, on the first free display number.
class XServer {
  public:
    ~XServer() { stop(); }

    bool start() {
        int fds[2];
        if (pipe(fds) != 0) return false;
        const std::string log = gHome + "/Xvfb.log";
        m_pid = fork();
        if (m_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (out >= 0) {
                dup2(out, 1);
                dup2(out, 2);
            }
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (m_pid < 0) {
            close(fds[0]);
            return false;
        }
        // Xvfb writes the display number once it takes connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 30000) <= 0) break;
            char buffer[32];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, size_t(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) return false;
        m_display = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    void stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    const std::string& display() const { return m_display; }

  private:
    pid_t m_pid = -1;
    std::string m_display;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    char folder[] = "/tmp/talvor-tray-panel-XXXXXX";
    if (!mkdtemp(folder)) {
        std::perror("mkdtemp");
        return 1;
    }
    gHome = folder;
    // The programs of the session keep their settings and logs in the private
    // folder; no session bus, so that Qt uses the panel's X11 tray.
    setenv("HOME", folder, 1);
    setenv("XDG_CONFIG_HOME", (gHome + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (gHome + "/cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (gHome + "/data").c_str(), 1);
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + gHome + "/no-bus").c_str(), 1);
    unsetenv("QT_QPA_PLATFORMTHEME");
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    int rc = 1;
    {
        XServer server;
        if (!server.start()) {
            std::fprintf(stderr, "Xvfb did not start (see %s/Xvfb.log)\n", folder);
        } else {
            setenv("DISPLAY", server.display().c_str(), 1);
            QApplication app(argc, argv);
            rc = RUN_ALL_TESTS();
        }
    }
    if (rc == 0)
        QDir(QString::fromLocal8Bit(folder)).removeRecursively();
    else
        std::fprintf(stderr, "logs of the session: %s\n", folder);
    return rc;
}
