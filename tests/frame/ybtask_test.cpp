/*
 * Starts real child programs through a YBTASK and checks what the object reports before, during
 * and after a run. The usual path is to set a program and its arguments, launch, look at the
 * process id or the error text, and wait for the end before reading the return code. The helper
 * program, whose path comes from the build, writes what it received to a marker file, so the
 * arguments are checked from the child's side. The last two tests are plain calls without any
 * process.
 */
#include "frame/ybtask.h"
#include "platform/uiservices.h"

#include "testmain.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kHelper = QStringLiteral(TALVOR_YBTASK_HELPER);

// A file that cannot be opened reads as empty, so a helper that wrote no marker shows up as a
// content mismatch.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(YbTask, StartsTheHelperWithArgumentsKeptApartAndAsGiven) {
    const QString marker = talvortest::tempDir() + "/marker.txt";
    YBTASK task;
    // Mixed case, blanks and shell characters reach the program untouched.
    task.setCOMMANDLINE(
        kHelper, {QStringLiteral("Mixed Case"), QStringLiteral("$HOME;`id`|x"), QStringLiteral("İşlem")});
    ASSERT_TRUE(task.arguments().size() == 3);
    // This call replaces the list set above instead of adding to it. The helper takes the first
    // argument as the file to write and puts each of the other three on its own line, so a split,
    // joined or shell-expanded argument would change the marker.
    task.setCOMMANDLINE(kHelper, {marker, QStringLiteral("Mixed Case"), QStringLiteral("$HOME;`id`|x"),
                                  QStringLiteral("İşlem")});
    task.LAUNCH();
    EXPECT_EQ(task.ERRORTEXT(), QString());
    EXPECT_NE(task.PROCESSID(), 0);
    EXPECT_EQ(task.TASKID(), task.PROCESSID());
    EXPECT_EQ(task.HANDLE(), task.PROCESSID());
    ASSERT_TRUE(task.waitForFinished(30000));
    EXPECT_EQ(readAll(marker), QByteArray("started\nMixed Case\n$HOME;`id`|x\nİşlem\n"));
    EXPECT_FALSE(task.ISTASK());
    EXPECT_FALSE(task.STILLRUNNING());
    EXPECT_EQ(task.RETURNCODE(), 0);
}

TEST(YbTask, CommandLineKeepsItsCaseAndIgnoresAnEmptyProgram) {
    YBTASK task;
    EXPECT_EQ(task.COMMANDLINE(), QString());
    task.setCOMMANDLINE(QStringLiteral("/usr/bin/Calc"),
                        {QStringLiteral("-Mode"), QStringLiteral("two words")});
    // Only the argument with a blank is quoted in the readable form; the list itself stays
    // unquoted.
    EXPECT_EQ(task.COMMANDLINE(), QStringLiteral("/usr/bin/Calc -Mode \"two words\""));
    EXPECT_EQ(task.TASKNAME(), QStringLiteral("/usr/bin/Calc"));
    // An empty program makes the whole call a no-op: the argument x is dropped too, and the
    // earlier program and arguments stay.
    task.setCOMMANDLINE(QString(), {QStringLiteral("x")});
    EXPECT_EQ(task.program(), QStringLiteral("/usr/bin/Calc"));
    EXPECT_EQ(task.arguments(), QStringList({QStringLiteral("-Mode"), QStringLiteral("two words")}));
    task.setTASKNAME(QString());
    EXPECT_EQ(task.TASKNAME(), QStringLiteral("/usr/bin/Calc"));
    // The task name equals the program until it is set on its own. After that the two differ, and
    // the program stays as it was.
    task.setTASKNAME(QStringLiteral("other"));
    EXPECT_EQ(task.TASKNAME(), QStringLiteral("other"));
    EXPECT_EQ(task.program(), QStringLiteral("/usr/bin/Calc"));
}

TEST(YbTask, LaunchWithoutCommandLineStartsNothing) {
    YBTASK task;
    task.LAUNCH();
    EXPECT_EQ(task.PROCESSID(), 0);
    EXPECT_EQ(task.ERRORTEXT(), QString());
    EXPECT_FALSE(task.ISTASK());
    EXPECT_EQ(task.RETURNCODE(), 0);
    EXPECT_EQ(task.HANDLE(), 0);
}

TEST(YbTask, MissingProgramGivesTheErrorTextAndShowsNothing) {
    ui::ScriptedUiGuard ui;
    const QWidgetList before = QApplication::topLevelWidgets();
    YBTASK task;
    task.setCOMMANDLINE(talvortest::tempDir() + "/no-such-program");
    task.LAUNCH();
    // The system's text for the error.
    EXPECT_EQ(task.ERRORTEXT(), QString::fromLocal8Bit(std::strerror(ENOENT)));
    EXPECT_EQ(task.PROCESSID(), 0);
    EXPECT_FALSE(task.ISTASK());
    EXPECT_EQ(QApplication::topLevelWidgets(), before);
    EXPECT_TRUE(ui->requests.isEmpty());
    // A good start afterwards clears the error text.
    task.setCOMMANDLINE(kHelper, {talvortest::tempDir() + "/m"});
    task.LAUNCH();
    EXPECT_EQ(task.ERRORTEXT(), QString());
    EXPECT_TRUE(task.waitForFinished(30000));
}

TEST(YbTask, ReturnCodeOfAnEndedProgram) {
    // A child gets its environment when it starts, so the variable must be set before LAUNCH. It
    // can go right afterwards, which keeps it away from helpers started by other tests.
    qputenv("YBTASK_HELPER_EXIT", "7");
    YBTASK task;
    task.setCOMMANDLINE(kHelper, {talvortest::tempDir() + "/m"});
    task.LAUNCH();
    qunsetenv("YBTASK_HELPER_EXIT");
    ASSERT_TRUE(task.waitForFinished(30000));
    // An ended program does not read as still running, whatever its code.
    EXPECT_FALSE(task.RUNNING());
    EXPECT_EQ(task.RETURNCODE(), 7);
}

TEST(YbTask, Launch1StartsTheTaskNameWithoutArguments) {
    YBTASK task;
    task.setTASKNAME(kHelper);
    EXPECT_EQ(task.LAUNCH1(), &task);
    ASSERT_NE(task.PROCESSID(), 0);
    ASSERT_TRUE(task.waitForFinished(30000));
    EXPECT_EQ(task.RETURNCODE(), 2); // the helper's answer to no arguments
}

TEST(YbTask, ProgramRunsOnAfterTheObjectIsGone) {
    // The program blocks reading a pipe until the test writes to it.
    const QString fifo = talvortest::tempDir() + "/fifo";
    // Opening a FIFO for reading blocks until somebody opens it for writing, so cat cannot end
    // before the test lets it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    qint64 pid = 0;
    {
        YBTASK task;
        // With sh -c the first word after the script becomes $0. The extra sh fills that place and
        // makes the FIFO path $1.
        task.setCOMMANDLINE(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("cat \"$1\" >/dev/null"), QStringLiteral("sh"), fifo});
        task.LAUNCH();
        pid = task.PROCESSID();
        ASSERT_NE(pid, 0);
        EXPECT_TRUE(task.ISTASK());
    }
    // Still there after the object is gone (a killed one would have been reaped).
    EXPECT_EQ(::kill(static_cast<pid_t>(pid), 0), 0);
    // Let it end: open the pipe's other end and close it.
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ::close(fd);
}

TEST(YbTask, ErrorTextLosesOnlyItsLineEnd) {
    struct Case {
        QString in, out;
    };
    // One line end goes, be it a carriage return with line feed or a line feed alone. Of two line
    // feeds the first stays.
    const Case cases[] = {
        {"", ""},
        {"Access is denied.\r\n", "Access is denied."},
        {"No such file or directory\n", "No such file or directory"},
        {"No such file or directory", "No such file or directory"},
        {"a\n\n", "a\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(talvor::LASTPROCERRORASTEXT(c.in), c.out) << c.in.toStdString();
}

TEST(YbTask, MakeLangId) {
    // The second number is shifted left by ten bits and the first fills the bits below: 1 * 1024 +
    // 0 = 1024, and 0x800 + 0x1f = 0x81f.
    EXPECT_EQ(talvor::MAKELANGID(0, 1), 1024);
    EXPECT_EQ(talvor::MAKELANGID(0x1f, 2), 0x81f);
}

} // namespace
