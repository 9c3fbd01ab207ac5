/*
 * Checks printing in two stages: each PrintQuick object collects its output in a spool file of its
 * own, and PRINTIT copies that file to the device mapped to a port. A successful copy deletes the
 * spool file; a failed one puts the reason in ERRORDESC and deletes nothing. FIFOs play the
 * device, so a test decides who reads and how much. Spool folder, port map and timeout are static,
 * so they are set before the calls that use them and reset after each test of the fixture.
 */
#include "util/printquick.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// On a FIFO the open waits for a writer and readAll goes on until the writer closes, so this
// collects a whole print. A file that cannot be opened reads as empty.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool put(const QString& path, const QByteArray& bytes, QIODevice::OpenMode mode = QIODevice::WriteOnly) {
    QFile f(path);
    return f.open(mode) && f.write(bytes) == bytes.size();
}

// A spool folder of the test's own; the port map put back afterwards.
class PrintQuickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = talvortest::tempDir();
        PrintQuick::setSpoolFolder(folder);
    }
    // DefaultMap looks at the same static map without this fixture, so a FIFO path left under LPT1
    // would make it fail.
    void TearDown() override {
        PrintQuick::setSpoolFolder(QString());
        PrintQuick::setPortDevice("LPT1", "/dev/lp0");
        PrintQuick::setPortDevice("LPT2", "/dev/lp1");
        PrintQuick::setPortTimeout(0);
    }
    // Prints to a FIFO standing for the port and returns what the port received.
    QByteArray printThroughFifo(PrintQuick& p, const QString& port, bool eject) {
        const QString fifo = folder + "/port";
        EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        PrintQuick::setPortDevice(port, fifo);
        QByteArray received;
        // The reader needs its own thread: its open waits for a writer, and on this thread PRINTIT
        // would not be reached. received is used again only after join, when the reader has
        // finished with it.
        std::thread reader([&] { received = contents(fifo); });
        p.PRINTIT(port, eject);
        reader.join();
        return received;
    }
    QString folder;
};

} // namespace

TEST_F(PrintQuickTest, ExactBytesOfEachOperation) {
    // A new object has a margin of 5 blanks, and 12.5 is printed with two decimals. SKIPLINES(2)
    // writes the margin once and then two line ends. The reset sequence is split into two literals
    // because E is a hex digit and would be taken into the escape before it.
    struct {
        const char* what;
        std::function<void(PrintQuick&)> write;
        QByteArray bytes;
    } const cases[] = {
        {"QOUT", [](PrintQuick& p) { p.QOUT("abc"); }, "     abc\r\n"},
        {"QQOUT number", [](PrintQuick& p) { p.QQOUT(12.5); }, "     12.50"},
        {"QQOUT integer", [](PrintQuick& p) { p.QQOUT(42); }, "     42"},
        {"SKIPLINES", [](PrintQuick& p) { p.SKIPLINES(2); }, "     \r\n\r\n"},
        {"SKIPLINES no margin",
         [](PrintQuick& p) {
             p.MARGIN(0);
             p.SKIPLINES(2);
         },
         "\r\n\r\n"},
        {"EJECTPAGE", [](PrintQuick& p) { p.EJECTPAGE(); }, "\f\r"},
        {"EJECTPAGE without CR", [](PrintQuick& p) { p.EJECTPAGE(false); }, "\f"},
        {"RESETPRINTER", [](PrintQuick& p) { p.RESETPRINTER(); },
         "\x1b"
         "E"},
        {"margin before every piece",
         [](PrintQuick& p) {
             p.MARGIN(2);
             // Each call writes its own margin, so the three pieces carry 2 blanks each, and only
             // QOUT ends the line. ğ comes out as the single byte F0, its code in Windows-1254.
             p.QQOUT("a").QQOUT(QStringLiteral("ğ")).QOUT("b");
         },
         "  a  \xF0  b\r\n"},
    };
    for (const auto& c : cases) {
        PrintQuick p;
        c.write(p);
        EXPECT_EQ(contents(p.SPOOLFILE()), c.bytes) << c.what;
        QFile::remove(p.SPOOLFILE());
    }
}

TEST_F(PrintQuickTest, SpoolFileIsFreshAndPrivate) {
    PrintQuick a, b;
    EXPECT_NE(a.SPOOLFILE(), b.SPOOLFILE());
    EXPECT_EQ(QFileInfo(a.SPOOLFILE()).absolutePath(), QFileInfo(folder).absoluteFilePath());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(a.SPOOLFILE()).constData(), &st), 0);
    // The mask removes the file type bits; 0600 lets only the owner read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(PrintQuickTest, PrintItSendsTheWholeSpoolToThePortAndDeletesIt) {
    PrintQuick p;
    p.RESETPRINTER().QOUT("Line 1").SKIPLINES(1).QOUT("Line 2");
    const QString spool = p.SPOOLFILE();
    EXPECT_EQ(printThroughFifo(p, "LPT1", true), QByteArray("\x1b"
                                                            "E     Line 1\r\n     \r\n     Line 2\r\n\f\r"));
    EXPECT_EQ(p.ERRORDESC(), "");
    EXPECT_FALSE(QFile::exists(spool));
    EXPECT_TRUE(QDir(folder).entryList({"Printer-*"}, QDir::Files).isEmpty());
}

// Without the eject no form feed follows the text. The port name in small letters works too.
TEST_F(PrintQuickTest, PrintItWithoutEject) {
    PrintQuick p;
    p.QQOUT("x");
    EXPECT_EQ(printThroughFifo(p, "lpt2", false), "     x");
}

TEST_F(PrintQuickTest, FailedCopyKeepsTheSpoolAndSaysWhy) {
    // A regular file in the map is refused and left as it was.
    const QString regular = folder + "/not-a-port";
    QFile f(regular);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    PrintQuick::setPortDevice("LPT1", regular);
    PrintQuick p;
    p.QOUT("abc");
    p.PRINTIT();
    EXPECT_EQ(contents(regular), "keep me");
    EXPECT_EQ(p.ERRORDESC(), QStringLiteral("The port LPT1 (%1) could not be written: No such device; the "
                                            "spool file %2 is kept.")
                                 .arg(regular, p.SPOOLFILE()));
    // PRINTIT without arguments means LPT1 with eject. The form feed is in the kept spool, so it
    // is added before the copy has succeeded.
    EXPECT_EQ(contents(p.SPOOLFILE()), "     abc\r\n\f\r");

    // A missing device is never created.
    PrintQuick::setPortDevice("LPT2", folder + "/missing");
    PrintQuick q;
    q.PRINTIT("LPT2");
    EXPECT_FALSE(QFile::exists(folder + "/missing"));
    EXPECT_TRUE(q.ERRORDESC().contains("No such file or directory"));
    EXPECT_TRUE(QFile::exists(q.SPOOLFILE()));

    // A name with no device in the map.
    PrintQuick r;
    r.PRINTIT("COM7");
    EXPECT_EQ(r.ERRORDESC(),
              QStringLiteral("The port COM7 is not mapped to a device; the spool file %1 is kept.")
                  .arg(r.SPOOLFILE()));
}

// A device that takes nothing is given the port timeout, not waited on for
// ever: a FIFO nobody opens, and one whose reader reads nothing.
TEST_F(PrintQuickTest, APortThatTakesNoDataFailsAfterTheTimeoutAndKeepsTheSpool) {
    // In milliseconds: the messages below give it as 0.05 seconds.
    PrintQuick::setPortTimeout(50);
    const QString fifo = folder + "/port";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    PrintQuick::setPortDevice("LPT1", fifo);

    PrintQuick p;
    p.QOUT("abc");
    p.PRINTIT();
    EXPECT_EQ(p.ERRORDESC(),
              QStringLiteral("The port LPT1 (%1) took no data for 0.05 seconds; the spool file %2 is kept.")
                  .arg(fifo, p.SPOOLFILE()));
    EXPECT_EQ(contents(p.SPOOLFILE()), "     abc\r\n\f\r");

    // A reader that never reads: the pipe fills and nothing more goes.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    PrintQuick q;
    q.MARGIN(0);
    // More than the 65536 bytes a Linux pipe holds by default, so the first part goes and the rest
    // finds no room.
    q.QQOUT(QString(300000, QLatin1Char('x')));
    q.PRINTIT("LPT1", false);
    ::close(reader);
    EXPECT_EQ(q.ERRORDESC(),
              QStringLiteral("The port LPT1 (%1) took no data for 0.05 seconds; the spool file %2 is kept.")
                  .arg(fifo, q.SPOOLFILE()));
    // The spool keeps all its bytes, even those the pipe had already taken.
    EXPECT_EQ(contents(q.SPOOLFILE()), QByteArray(300000, 'x'));
}

// A reader that goes away in the middle is a failure to write, reported as
// such; it does not end the program.
TEST_F(PrintQuickTest, AReaderThatGoesAwayIsReported) {
    const QString fifo = folder + "/port";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    PrintQuick::setPortDevice("LPT1", fifo);
    PrintQuick p;
    p.MARGIN(0);
    p.QQOUT(QString(300000, QLatin1Char('x')));
    QByteArray first;
    // The file closes when the lambda ends, with most of the 300000 bytes still unsent. A later
    // write then meets a pipe without a reader, which by default raises SIGPIPE and ends the
    // process.
    std::thread reader([&] {
        QFile f(fifo);
        if (f.open(QIODevice::ReadOnly)) first = f.read(1000);
    });
    p.PRINTIT("LPT1", false);
    reader.join();
    EXPECT_EQ(first, QByteArray(1000, 'x'));
    EXPECT_EQ(p.ERRORDESC(), QStringLiteral("The port LPT1 (%1) could not be written: Broken pipe; the spool "
                                            "file %2 is kept.")
                                 .arg(fifo, p.SPOOLFILE()));
    EXPECT_TRUE(QFile::exists(p.SPOOLFILE()));
}

// The spool is sent as this object wrote it, or not at all: a spool file
// removed, put in place of by something else, or cut short from outside
// before PRINTIT is a failure that says so, sends nothing to the port and
// deletes nothing that stands at the spool's name.
TEST_F(PrintQuickTest, ASpoolThatCannotBeReadBackIsNotPrinted) {
    const QString other = folder + "/other.txt";
    const auto gone = [](const QString& spool) {
        return QStringLiteral("The spool file %1 is gone or was replaced; nothing was printed.").arg(spool);
    };
    // meddle changes what stands at the spool's name, error builds the expected message, and
    // leftAsItWas checks that PRINTIT did not touch the result. For the link, its target is
    // checked too.
    struct {
        const char* what;
        std::function<void(const QString& spool)> meddle;
        std::function<QString(const QString& spool)> error;
        std::function<bool(const QString& spool)> leftAsItWas;
    } const cases[] = {
        {"removed", [](const QString& spool) { QFile::remove(spool); }, gone,
         [](const QString& spool) { return !QFileInfo::exists(spool); }},
        {"a folder in its place",
         [](const QString& spool) {
             QFile::remove(spool);
             QDir().mkdir(spool);
         },
         gone, [](const QString& spool) { return QFileInfo(spool).isDir(); }},
        {"another file in its place",
         [](const QString& spool) {
             QFile::remove(spool);
             put(spool, "not yours");
         },
         gone, [](const QString& spool) { return contents(spool) == "not yours"; }},
        {"a link in its place",
         [&](const QString& spool) {
             QFile::remove(spool);
             put(other, "not yours");
             QFile::link(other, spool);
         },
         gone,
         [&](const QString& spool) {
             return QFileInfo(spool).isSymLink() && contents(other) == "not yours";
         }},
        {"cut short", [](const QString& spool) { QFile(spool).resize(3); },
         [](const QString& spool) {
             // QOUT wrote 5 blanks, abc and a line end, 10 bytes; cut to 3, only blanks remain.
             return QStringLiteral("The spool file %1 could not be read back: it holds 3 of the 10 bytes "
                                   "written; nothing was printed and the spool file is kept.")
                 .arg(spool);
         },
         [](const QString& spool) { return contents(spool) == "   "; }},
    };
    const QString fifo = folder + "/port";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    PrintQuick::setPortDevice("LPT1", fifo);
    for (const auto& c : cases) {
        // A reader that is there from the start takes whatever comes.
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        PrintQuick p;
        p.QOUT("abc");
        const QString spool = p.SPOOLFILE();
        c.meddle(spool);
        p.PRINTIT("LPT1", false);
        char received[64];
        // On this FIFO read gives 0 when no writer has it open and -1 when one has but sent
        // nothing; both mean that no byte arrived.
        const ssize_t n = ::read(reader, received, sizeof received);
        ::close(reader);
        EXPECT_LE(n, 0) << c.what << ": " << QByteArray(received, int(qMax<ssize_t>(n, 0))).toStdString();
        EXPECT_EQ(p.ERRORDESC(), c.error(spool)) << c.what;
        EXPECT_EQ(p.SPOOLFILE(), spool) << c.what;
        EXPECT_TRUE(c.leftAsItWas(spool)) << c.what;
        // The cases leave a file, a link, a folder or nothing. remove does not take the folder
        // away and rmdir does, so both are called.
        QFile::remove(spool);
        QDir().rmdir(spool);
        QFile::remove(other);
    }
}

TEST(PrintQuickPorts, DefaultMap) {
    EXPECT_EQ(PrintQuick::portDevice("LPT1"), "/dev/lp0");
    // The lookup ignores the case of the port name.
    EXPECT_EQ(PrintQuick::portDevice("lpt3"), "/dev/lp2");
    EXPECT_EQ(PrintQuick::portDevice("C:\\x.txt"), "");
}
