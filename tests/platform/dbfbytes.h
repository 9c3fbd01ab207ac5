#pragma once
// For the tests that build dBASE files byte by byte: little-endian numbers,
// a fixture with a temporary folder and a fixed date for the headers, and a
// child process for work that may hang or run out of memory.
#include "platform/core/dbftable.h"
#include "testmain.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define DBFBYTES_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DBFBYTES_ASAN 1
#endif
#endif

namespace dbfbytes {

inline QByteArray le16(int v) {
    QByteArray b;
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return b;
}

inline QByteArray le32(quint32 v) {
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
    return b;
}

// Whether the address space of a process can be limited: AddressSanitizer
// reserves terabytes of it for itself.
inline constexpr bool kAddressSpaceLimit =
#ifdef DBFBYTES_ASAN
    false;
#else
    true;
#endif

// Makes a file of `size` bytes that starts with `head` and holds nothing
// after it: the disk gives it no room.
inline bool sparseFile(const QString& path, const QByteArray& head, qint64 size) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(head) == head.size() &&
           f.resize(size);
}

// What a piece of work did in a child process: the text it gave back when it
// finished, else the signal that ended it (an abort, a crash, or SIGALRM when
// it hung) or its exit code.
struct ChildResult {
    bool finished = false;
    int signal = 0;
    int exitCode = 0; // 5: an exception, such as std::bad_alloc
    QString text;
};

// Runs `work` in a child process that gets SIGALRM after `seconds` and, where
// the address space can be limited, may take only `roomMb` MB of it beyond
// what it has at the start.
inline ChildResult inChild(const std::function<QString()>& work, int roomMb = 512, unsigned seconds = 60) {
    int out[2];
    if (::pipe(out) != 0) return {};
    const pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        ::close(out[0]);
        ::alarm(seconds);
        if (kAddressSpaceLimit) {
            QFile statm(QStringLiteral("/proc/self/statm"));
            const qint64 pages =
                statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toLongLong() : 0;
            const rlim_t limit = rlim_t(pages) * rlim_t(::sysconf(_SC_PAGESIZE)) + (rlim_t(roomMb) << 20);
            const rlimit as{limit, limit};
            if (pages <= 0 || ::setrlimit(RLIMIT_AS, &as) != 0) ::_exit(3);
        }
        // Nothing may leave the child but through _exit: an exception let out
        // would run the rest of the tests a second time.
        QByteArray text;
        try {
            text = work().toUtf8();
        } catch (...) {
            ::_exit(5);
        }
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n = ::write(out[1], text.constData() + done, size_t(text.size() - done));
            if (n <= 0) ::_exit(4);
            done += n;
        }
        ::_exit(0);
    }
    ::close(out[1]);
    QByteArray text;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0)
            text.append(buffer, n);
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ChildResult result;
    result.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    result.text = QString::fromUtf8(text);
    return result;
}

class DbfFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = talvortest::tempDir();
        DbfTable::setClock([] { return QDate(2026, 12, 17); });
    }
    void TearDown() override { DbfTable::setClock({}); }
    QString path(const QString& name) const { return dir + "/" + name; }
    QString dir;
};

} // namespace dbfbytes
