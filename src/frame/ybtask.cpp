#include "ybtask.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace talvor {

namespace {

QString quoted(const QString& part) {
    if (!part.isEmpty() && !part.contains(QLatin1Char(' ')) && !part.contains(QLatin1Char('"'))) return part;
    QString inner = part;
    inner.replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

} // namespace

QString LASTPROCERRORASTEXT(const QString& systemText) {
    if (systemText.endsWith(QLatin1String("\r\n"))) return systemText.chopped(2);
    if (systemText.endsWith(QLatin1Char('\n'))) return systemText.chopped(1);
    return systemText;
}

QString LASTPROCERRORASTEXT() {
    const int code = errno;
    return code == 0 ? QString() : LASTPROCERRORASTEXT(QString::fromLocal8Bit(std::strerror(code)));
}

YBTASK::YBTASK(QObject* parent) : QObject(parent) {}

YBTASK::~YBTASK() {
    releaseProcess();
}

void YBTASK::releaseProcess() {
    if (!running_) return;
    collect(false);
    if (!running_) return;
    running_ = false;
    // The program runs on by itself; a thread of its own waits for its end so
    // that it leaves nothing behind, and is gone with it.
    const pid_t pid = pid_t(processId_);
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

void YBTASK::collect(bool block) {
    if (!running_) return;
    int status = 0;
    pid_t done = 0;
    do {
        done = ::waitpid(pid_t(processId_), &status, block ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == 0) return; // still running
    running_ = false;
    if (done < 0) return; // collected elsewhere: nothing more to learn
    returnCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void YBTASK::setCOMMANDLINE(const QString& program, const QStringList& arguments) {
    if (program.isEmpty()) return;
    program_ = program;
    arguments_ = arguments;
    taskName_ = program;
}

QString YBTASK::COMMANDLINE() const {
    if (program_.isEmpty()) return QString();
    QStringList parts{quoted(program_)};
    for (const QString& argument : arguments_)
        parts << quoted(argument);
    return parts.join(QLatin1Char(' '));
}

void YBTASK::setTASKNAME(const QString& name) {
    if (!name.isEmpty()) taskName_ = name;
}

void YBTASK::start(const QString& program, const QStringList& arguments) {
    releaseProcess();
    processId_ = 0;
    returnCode_ = 0;
    errorText_.clear();

    std::vector<QByteArray> parts;
    parts.push_back(QFile::encodeName(program));
    for (const QString& argument : arguments)
        parts.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& part : parts)
        argv.push_back(part.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The new program gets none of our standard handles.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Signals this program ignores or blocks (a write past the file-size limit,
    // a closed pipe) act as usual in the new one.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    // Starts the program and returns; it does not wait for the program to end.
    const int failed = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        errorText_ = LASTPROCERRORASTEXT(QString::fromLocal8Bit(std::strerror(failed)));
        return;
    }
    processId_ = pid;
    running_ = true;
}

void YBTASK::LAUNCH() {
    if (program_.isEmpty()) return;
    start(program_, arguments_);
}

YBTASK* YBTASK::LAUNCH1() {
    if (!taskName_.isEmpty()) start(taskName_, {});
    return this;
}

YBTASK* YBTASK::CREATE() {
    LAUNCH();
    return this;
}

bool YBTASK::ISTASK() {
    // Looks at the program without waiting for it.
    collect(false);
    return running_;
}

int YBTASK::RETURNCODE() {
    ISTASK();
    return returnCode_;
}

bool YBTASK::waitForFinished(int msecs) {
    if (!running_) return true;
    QElapsedTimer clock;
    clock.start();
    // A descriptor that becomes readable when the program ends, where the
    // system has them; else a look every few milliseconds.
    const int fd = int(::syscall(SYS_pidfd_open, pid_t(processId_), 0));
    for (;;) {
        collect(false);
        if (!running_) break;
        const qint64 left = msecs < 0 ? 100 : msecs - clock.elapsed();
        if (left <= 0) break;
        if (fd >= 0) {
            pollfd p{fd, POLLIN, 0};
            ::poll(&p, 1, int(qMin<qint64>(left, 100)));
        } else {
            ::usleep(useconds_t(qMin<qint64>(left, 10)) * 1000);
        }
    }
    if (fd >= 0) ::close(fd);
    return !running_;
}

} // namespace talvor
