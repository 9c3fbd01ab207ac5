/*
 * Runs a PulseAudio daemon as a child process, points this process's ALSA library at it through
 * two environment variables, and reads back what was played through a second child process that
 * records the sink's monitor. start() has to succeed before startRecording(), and recorded() and
 * waitForSound() work on the buffer that the recorder fills. The environment variables belong to
 * the whole process, so the destructor removes them again after the server has gone. The two free
 * functions also work without a server: one polls the tone player, the other estimates a frequency
 * from raw samples.
 */
#include "soundserver.h"

#include "serviceprocess.h"

#include "frame/toneplayer.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>
#include <csignal>
#include <cstdlib>
#include <dlfcn.h>

namespace {

constexpr int loud = 1000; // a sample above this is sound, not the sink's silence

// The sound library reads its configuration once per process, and whether its
// default device is the PulseAudio server is decided then: drop what it has
// read so that the next open reads it again with the environment of now.
void reloadSoundConfiguration() {
    // RTLD_NOLOAD gives a handle only if the library is already in the process. If it is not,
    // nothing has been cached and its first load will see the current environment anyway.
    if (void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD)) {
        using FreeGlobal = int (*)();
        if (auto freeGlobal = reinterpret_cast<FreeGlobal>(dlsym(lib, "snd_config_update_free_global")))
            freeGlobal();
        // The successful dlopen() took a reference even with RTLD_NOLOAD; this returns it, and the
        // library stays loaded for its other users.
        dlclose(lib);
    }
}

// The index counts samples, not bytes: sample 3 starts at byte 6. Nothing is checked here, so
// callers keep i below size / 2.
qint16 sampleAt(const QByteArray& data, qsizetype i) {
    return qFromLittleEndian<qint16>(data.constData() + 2 * i);
}

} // namespace

// The device is looked at before the clock, so an idle one gives true at once, even with ms = 0.
bool waitForIdleDevice(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (SoundTonePlayer::deviceBusy()) {
        if (clock.elapsed() > ms) return false;
        QThread::msleep(10);
    }
    return true;
}

// Two sign changes make one period: 880 changes in 22050 samples at rate 22050 give 880 / 2 / 1 s
// = 440. Quiet stretches count towards the duration, so they lower the result.
double pitchOf(const QByteArray& samples, int rate) {
    const qsizetype count = samples.size() / 2;
    if (count < 2) return 0;
    int changes = 0;
    int sign = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const int v = sampleAt(samples, i);
        // Samples from -1000 to 1000 have no sign and leave the last one standing, so noise around
        // zero adds no changes: 2000, 300, -400, 1500 counts none.
        const int s = v > loud ? 1 : v < -loud ? -1 : 0;
        if (s != 0 && sign != 0 && s != sign) ++changes;
        if (s != 0) sign = s;
    }
    return changes / 2.0 / (double(count) / rate);
}

SoundServer::SoundServer() = default;

SoundServer::~SoundServer() {
    if (m_recorder.state() != QProcess::NotRunning) {
        m_recorder.kill();
        m_recorder.waitForFinished(5000);
    }
    if (m_server.state() != QProcess::NotRunning) {
        // A process halted by SIGSTOP does not handle a termination request until it continues, so
        // a suspended server is woken first.
        resume();
        servicetest::stopProcess(m_server);
    }
    // A playback that hung on the server ends with it.
    waitForIdleDevice(60000);
    // The variables go before the reload, or the library would read the old server's address
    // again.
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_CLIENTCONFIG");
    reloadSoundConfiguration();
}

QString SoundServer::socketPath() const {
    return m_dir.filePath(QStringLiteral("native"));
}

// Built from an empty set, not from the test's own environment, so the child processes see just
// these variables and no sound settings of the user.
QProcessEnvironment SoundServer::environment() const {
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("PULSE_RUNTIME_PATH"), m_dir.filePath(QStringLiteral("runtime")));
    env.insert(QStringLiteral("PULSE_STATE_PATH"), m_dir.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("PULSE_CLIENTCONFIG"), m_dir.filePath(QStringLiteral("client.conf")));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socketPath());
    // No session bus: the server would only try to reach one and complain.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    return env;
}

// True only for a normal exit with code 0. A program that cannot be started, or that is still
// running after ms, gives false; the latter is killed.
bool SoundServer::run(const QString& program, const QStringList& arguments, int ms) {
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(5000);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool SoundServer::start() {
    if (!servicetest::prepareFolder(m_dir, {"home/.config", "runtime", "state"}, &m_error)) return false;
    QFile conf(m_dir.filePath(QStringLiteral("client.conf")));
    // Keeps the client library from launching a server of its own when the socket does not answer.
    if (!conf.open(QIODevice::WriteOnly) || conf.write("autospawn = no\n") < 0) {
        m_error = QStringLiteral("cannot write the client configuration");
        return false;
    }
    // QFile buffers its writes; closing puts the text on disk before the first client reads it.
    conf.close();

    const QString server = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (server.isEmpty()) {
        m_error = QStringLiteral("pulseaudio is not installed (scripts/install-deps)");
        return false;
    }
    // A user-mode server, also as root (it only warns then): no default script,
    // just a null sink and the native protocol on our own socket.
    m_server.setProcessEnvironment(environment());
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // The idle time of -1 keeps the server running while no client is connected. The sink's name
    // returns in startRecording() as talvor.monitor.
    m_server.start(server,
                   {QStringLiteral("--daemonize=no"), QStringLiteral("-n"),
                    QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                    QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
                    QStringLiteral("--disallow-exit=yes"), QStringLiteral("--log-target=stderr"),
                    QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=talvor"),
                    QStringLiteral("-L"),
                    QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socketPath()});
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
        return false;
    }
    const QString pactl = QStandardPaths::findExecutable(QStringLiteral("pactl"));
    if (pactl.isEmpty()) {
        m_error = QStringLiteral("pactl is not installed (pulseaudio-utils)");
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    bool answers = false;
    while (!answers && clock.elapsed() < 60000 && m_server.state() == QProcess::Running) {
        // The socket file can exist before the server handles requests, so a real request through
        // pactl decides.
        if (QFile::exists(socketPath())) answers = run(pactl, {QStringLiteral("info")}, 10000);
        // Serves as the pause between attempts and also notices a server that has ended, which
        // stops the loop before its 60 seconds are up.
        if (!answers) m_server.waitForFinished(100);
    }
    if (!answers) {
        m_error = QStringLiteral("pulseaudio does not answer: ") + QString::fromLocal8Bit(m_server.readAll());
        return false;
    }
    // This process's sound library talks to it from now on.
    if (!waitForIdleDevice(60000)) {
        m_error = QStringLiteral("an earlier playback still holds the sound library");
        return false;
    }
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socketPath()).toLocal8Bit());
    qputenv("PULSE_CLIENTCONFIG", m_dir.filePath(QStringLiteral("client.conf")).toLocal8Bit());
    reloadSoundConfiguration();
    return true;
}

void SoundServer::suspend() {
    // processId() is 0 when no server runs, and kill(0, ...) would signal the test's whole process
    // group, itself included.
    if (m_server.processId() > 0) ::kill(pid_t(m_server.processId()), SIGSTOP);
}

void SoundServer::resume() {
    if (m_server.processId() > 0) ::kill(pid_t(m_server.processId()), SIGCONT);
}

bool SoundServer::startRecording() {
    const QString parec = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (parec.isEmpty()) {
        m_error = QStringLiteral("parec is not installed (pulseaudio-utils)");
        return false;
    }
    m_recorder.setProcessEnvironment(environment());
    // The format matches what sampleAt() reads: 16-bit little-endian, one channel. The output
    // channels stay separate here, since error text mixed into the samples would be read as sound.
    m_recorder.start(parec, {QStringLiteral("--device=talvor.monitor"), QStringLiteral("--raw"),
                             QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(rate),
                             QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
    if (!m_recorder.waitForStarted(10000)) {
        m_error = QStringLiteral("parec did not start: ") + m_recorder.errorString();
        return false;
    }
    // Recording has begun once the first (silent) samples come in.
    QElapsedTimer clock;
    clock.start();
    // 2 * 22050 / 20 = 2205 bytes, about 50 ms of sound. If time runs out with less than that, the
    // recording still counts as started; only an empty one is an error.
    while (recorded().size() < 2 * rate / 20 && clock.elapsed() < 30000)
        m_recorder.waitForReadyRead(100);
    if (recorded().isEmpty()) {
        m_error = QStringLiteral("parec records nothing: ") +
                  QString::fromLocal8Bit(m_recorder.readAllStandardError());
        return false;
    }
    forgetRecording();
    return true;
}

void SoundServer::forgetRecording() {
    // Samples wait in two places, the process's read buffer and m_recording; both are emptied.
    m_recorder.readAllStandardOutput();
    m_recording.clear();
}

QByteArray SoundServer::recorded() {
    m_recording += m_recorder.readAllStandardOutput();
    // A read can end in the middle of a sample. Of 2205 bytes, 2204 are returned; the odd one
    // stays in m_recording until its other half arrives.
    if (m_recording.size() % 2) return m_recording.left(m_recording.size() - 1);
    return m_recording;
}

// Scans the whole recording on each pass and removes nothing from it, so a second call finds the
// same sound again unless forgetRecording() comes between. Sounds closer together than quietMs
// come back as one.
QByteArray SoundServer::waitForSound(int ms, int quietMs) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QByteArray data = recorded();
        const qsizetype count = data.size() / 2;
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i < count; ++i) {
            if (std::abs(sampleAt(data, i)) > loud) {
                if (first < 0) first = i;
                last = i;
            }
        }
        // With 150 ms, 22050 * 150 / 1000 = 3307 samples must follow the last loud one: 10000
        // samples with the last loud one at 6000 leave 3999, which is enough.
        if (first >= 0 && count - 1 - last >= qsizetype(rate) * quietMs / 1000)
            return data.mid(2 * first, 2 * (last - first + 1));
        if (clock.elapsed() > ms) return {};
        m_recorder.waitForReadyRead(50);
    }
}
