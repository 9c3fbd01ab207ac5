/*
 * Saves files and makes the save fail at chosen points, to check that a path holds either its old
 * contents or the complete new ones. Failures come from a file size limit or from replacing
 * entries in the table of system calls that saveFileCalls() gives out. That table is shared by the
 * whole process, so the helpers that change it put the real calls back when they go out of scope.
 * The last tests use PreparedSave, where prepare() writes a temporary file and rename() puts it in
 * place. Nearly every test also lists the folder, since a leftover temporary file counts as a
 * failure.
 */
#include "filesizelimit.h"
#include "platform/core/dbftable.h"
#include "platform/core/savefile.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives an empty array for a file that can't be opened as well as for an empty one, so the tests
// compare with contents that are not empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using talvortest::FileSizeLimit;

} // namespace

TEST(SaveWholeFile, WritesAndReplacesTheWholeFile) {
    const QString path = talvortest::tempDir() + "/a.txt";
    ASSERT_TRUE(saveWholeFile(path, "old contents"));
    ASSERT_TRUE(saveWholeFile(path, "new"));
    EXPECT_EQ(readAll(path), QByteArray("new"));
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"a.txt"});
}

TEST(SaveWholeFile, AShortWriteFailsAndKeepsTheOldFile) {
    // A write cut short by the disk must not be committed as the new file.
    const QString dir = talvortest::tempDir();
    const QString path = dir + "/a.txt";
    ASSERT_TRUE(saveWholeFile(path, "old contents"));
    QString why;
    bool saved = true;
    {
        // The limit lasts just for the save. The checks come after the block, so that reading
        // files and reporting failures run without it.
        FileSizeLimit limit(1000);
        saved = saveWholeFile(path, QByteArray(5000, 'x'), &why);
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"a.txt"});
}

TEST(SaveWholeFile, AMissingFolderFails) {
    QString why;
    EXPECT_FALSE(saveWholeFile(talvortest::tempDir() + "/gone/a.txt", "x", &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(SaveWholeFile, ADataFileSaveCutShortByTheDiskKeepsTheOldFileAndTheChanges) {
    const QString p = talvortest::tempDir() + "/t.dbf";
    ASSERT_TRUE(DbfTable::create(p, {{"A", 'C', 200, 0}}));
    DbfTable t;
    ASSERT_TRUE(t.open(p));
    // A record takes 201 bytes, one for the deletion mark and 200 for the field. Twenty of them
    // make 4020 bytes, well past the limit of 1000 set below.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.fieldPut(1, QString(200, QLatin1Char('x'))));
    }
    // The new records are still in memory at this point; the file has none of them, as the size
    // check at the end shows.
    const QByteArray before = readAll(p);
    bool saved = true;
    {
        FileSizeLimit limit(1000);
        saved = t.commit();
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(t.errorString().startsWith("dosya yazılamıyor: ")) << t.errorString().toStdString();
    // The table has to stay marked as modified after the failed commit. Otherwise the next commit
    // could take it for saved, and the records would be lost without a word.
    EXPECT_TRUE(t.isModified());
    EXPECT_EQ(readAll(p), before);
    // The same object can save again once the cause is gone, and the file then grows by exactly
    // the 20 records.
    EXPECT_TRUE(t.commit());
    EXPECT_EQ(readAll(p).size(), before.size() + 20 * 201);
}

namespace {

// Hidden entries are included so that a temporary file with a leading dot is seen, and system
// entries so that pipes are.
QStringList allEntries(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Replaces one system call of the save for the life of the object.
class FailingCall {
  public:
    enum Step { Write, Flush, Close, Rename };
    // The replacement functions capture nothing, so the error code reaches them through s_code,
    // which is set before the call is put in place. Each one sets errno and returns -1, as the
    // real call does on failure.
    FailingCall(Step step, int code) {
        s_code = code;
        SaveFileCalls& calls = saveFileCalls();
        switch (step) {
        case Write:
            calls.write = [](int, const void*, size_t) -> ssize_t {
                errno = s_code;
                return -1;
            };
            break;
        case Flush:
            calls.fdatasync = [](int) {
                errno = s_code;
                return -1;
            };
            break;
        case Close:
            // The descriptor is gone, as after a real failing close.
            calls.close = [](int fd) {
                // The descriptor is really closed, so the test leaks none. errno is set afterwards
                // because the real close may change it.
                realSaveFileCalls().close(fd);
                errno = s_code;
                return -1;
            };
            break;
        case Rename:
            calls.rename = [](const char*, const char*) {
                errno = s_code;
                return -1;
            };
            break;
        }
    }
    // Puts back all calls and not just the replaced one. Two of these objects at once would
    // therefore get in each other's way: the end of the first would undo the other too.
    ~FailingCall() { saveFileCalls() = realSaveFileCalls(); }

  private:
    // Shared by all objects of the class, which is enough as long as one is alive at a time.
    static inline int s_code = 0;
};

} // namespace

TEST(SaveWholeFile, AFailureAtAnyStepKeepsTheOldFileAndSaysWhy) {
    struct Case {
        FailingCall::Step step;
        int code;
    };
    // Close is tried with two codes because some file systems report a failed write or a full
    // quota as late as that. EXDEV is what a rename across file systems gives.
    const Case cases[] = {
        {FailingCall::Write, ENOSPC}, {FailingCall::Flush, EIO},    {FailingCall::Close, EIO},
        {FailingCall::Close, EDQUOT}, {FailingCall::Rename, EXDEV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.step));
        const QString dir = talvortest::tempDir();
        const QString path = dir + "/X.TVD";
        ASSERT_TRUE(saveWholeFile(path, "old contents"));
        QString why;
        bool saved = true;
        {
            // Ends before the checks, so the next round's first save has the real calls again.
            FailingCall failing(c.step, c.code);
            saved = saveWholeFile(path, "new contents", &why);
        }
        EXPECT_FALSE(saved);
        // The reason must be that of the failing step. Cleaning up the temporary file makes system
        // calls of its own, so the save has to keep the error code before it does so.
        EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(c.code)));
        EXPECT_EQ(readAll(path), QByteArray("old contents"));
        EXPECT_EQ(allEntries(dir), QStringList{"X.TVD"});
    }
}

// Writing past RLIMIT_FSIZE raises SIGXFSZ, and write() gives EFBIG just when the signal is
// ignored, caught or blocked. The save must see to that itself, since the child sets the default
// action right before calling it.
TEST(SaveWholeFile, AWritePastTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    const QString dir = talvortest::tempDir();
    const QString path = dir + "/a.txt";
    ASSERT_TRUE(saveWholeFile(path, "old contents"));
    // In a child process with the signal's default action, which ends a process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The signal action and the limit are changed in the child alone, so the process running the
    // tests keeps its own.
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The soft limit is the one that is enforced; the hard limit is passed on as it was read.
        limit.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &limit);
        // The child reports through its exit code: 0 for a refused save with the text of EFBIG, 1
        // for a save that claims success, 2 for a failure with another reason. It leaves by _exit,
        // so that no exit handlers or buffered output of the parent run twice.
        QString why;
        const bool saved = saveWholeFile(path, QByteArray(5000, 'x'), &why);
        ::_exit(saved ? 1 : why == QString::fromLocal8Bit(std::strerror(EFBIG)) ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Tells the two outcomes apart: a child ended by the signal has no exit code to look at.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(readAll(path), QByteArray("old contents"));
    EXPECT_EQ(allEntries(dir), QStringList{"a.txt"});
}

// Following links is what a save does when nothing is said; replacing one has to be asked for with
// the fourth argument. A plain rename onto the path would replace the link in both cases, so
// following needs the target to be found first.
TEST(SaveWholeFile, LinksAreFollowedOrReplacedAsAsked) {
    const QString dir = talvortest::tempDir();
    const QString target = dir + "/X.TVD";
    const QString link = dir + "/X.TXT";
    ASSERT_TRUE(saveWholeFile(target, "data file"));
    ASSERT_TRUE(QFile::link(target, link));

    // Follow: the file behind the link gets the data, the link stays.
    ASSERT_TRUE(saveWholeFile(link, "through the link"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(target), QByteArray("through the link"));

    // Replace: a file of its own in place of the link, the target untouched.
    ASSERT_TRUE(saveWholeFile(link, "report", nullptr, SaveLinks::Replace));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(link), QByteArray("report"));
    EXPECT_EQ(readAll(target), QByteArray("through the link"));

    // Follow on a link that points nowhere yet makes its file.
    const QString dangling = dir + "/D.TXT";
    ASSERT_TRUE(QFile::link(dir + "/new.txt", dangling));
    ASSERT_TRUE(saveWholeFile(dangling, "made"));
    EXPECT_TRUE(QFileInfo(dangling).isSymLink());
    EXPECT_EQ(readAll(dir + "/new.txt"), QByteArray("made"));
    EXPECT_EQ(allEntries(dir), QStringList({"D.TXT", "X.TVD", "X.TXT", "new.txt"}));
}

TEST(SaveWholeFile, KeepsPermissionsAndRefusesWhatIsNoFile) {
    const QString dir = talvortest::tempDir();
    const QString path = dir + "/a.txt";
    ASSERT_TRUE(saveWholeFile(path, "one"));
    // The save puts a new file in place of the old one, so the permissions don't carry over by
    // themselves. 0640 differs from both 0600 and 0644, two common modes for new files, so a
    // forgotten copy is likely to show.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(saveWholeFile(path, "two"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask drops the file type from st_mode and leaves the permission bits with the set-id and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    QString why;
    EXPECT_FALSE(saveWholeFile(dir, "x", &why));
    EXPECT_FALSE(why.isEmpty());
    // A pipe could be renamed over like a file and would then be gone, and opening it for writing
    // would wait for a reader. The save must refuse it and leave it in place.
    const QString fifo = dir + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(saveWholeFile(fifo, "x", &why));
    EXPECT_TRUE(QFileInfo(fifo).exists());
    EXPECT_EQ(allEntries(dir), QStringList({"a.txt", "pipe"}));
}

namespace {
// Counts the writes of a save and makes the one numbered s_failAt fail (0: none).
struct CountedWrites {
    // Static, so the count can be read from inside the replacement function and by the test. The
    // constructor resets it for each save.
    static inline int s_count = 0;
    static inline int s_failAt = 0;
    explicit CountedWrites(int failAt) {
        s_count = 0;
        s_failAt = failAt;
        saveFileCalls().write = [](int fd, const void* data, size_t size) -> ssize_t {
            // The count goes up before the comparison, so writes are numbered from 1 and a limit
            // of 0 matches none.
            if (++s_count == s_failAt) {
                errno = EIO;
                return -1;
            }
            return realSaveFileCalls().write(fd, data, size);
        };
    }
    ~CountedWrites() { saveFileCalls() = realSaveFileCalls(); }
};
} // namespace

TEST(SaveWholeFile, ALargeFileGoesOutInPiecesWholeOrNotAtAll) {
    const QString dir = talvortest::tempDir();
    const QString path = dir + "/BUYUK.TVD";
    QByteArray head(641, 'h'), records(11 * 1024 * 1024 + 7, '\0');
    // The pattern repeats every 23 bytes, which doesn't divide any power of two. A piece of such a
    // size that was lost, doubled or swapped would shift the letters and show in the comparison.
    for (qsizetype i = 0; i < records.size(); ++i)
        records[i] = char('a' + i % 23);
    const QByteArray end("\x1A");
    {
        CountedWrites counted(0);
        ASSERT_EQ(saveFileParts(path, {QByteArrayView(head), QByteArrayView(records), QByteArrayView(end)}),
                  SaveOutcome::Saved);
        // Three parts could go out in three writes, so a higher count means that at least one part
        // was split.
        EXPECT_GT(CountedWrites::s_count, 3); // the records in more than one piece
    }
    EXPECT_EQ(readAll(path), head + records + end);
    // A piece failing after others went out leaves the saved file as it was.
    QString why;
    {
        // Two writes succeed and the third fails, so the temporary file already holds data when
        // the save gives up.
        CountedWrites counted(3);
        EXPECT_EQ(saveFileParts(path, {QByteArrayView(records), QByteArrayView(head)}, &why),
                  SaveOutcome::NotWritten);
    }
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_EQ(readAll(path), head + records + end);
    EXPECT_EQ(allEntries(dir), QStringList{"BUYUK.TVD"});
}

// A part taken from another open file is copied as it stands there; a file
// shorter than said fails the save. Saves prepared together change nothing
// until renamed, and one not renamed leaves no temporary file.
TEST(SaveWholeFile, PartsCopiedFromAFileAndSavesPreparedTogether) {
    const QString dir = talvortest::tempDir();
    const QString source = dir + "/source", a = dir + "/a.txt", b = dir + "/b.txt";
    QByteArray big(5 * 1024 * 1024 + 3, '\0');
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char('a' + i % 19);
    ASSERT_TRUE(saveWholeFile(source, big));
    // The descriptor stays the test's own: it serves for two saves and is closed by the test
    // afterwards.
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const QByteArray head("head"), tail("tail");
    ASSERT_TRUE(saveWholeFile(a, "old a"));
    {
        PreparedSave save;
        // The middle part starts 7 bytes into the source and takes the rest, which is why
        // big.mid(7) is expected between head and tail.
        ASSERT_EQ(
            save.prepare(a, {SavePart(head), SavePart::fromFile(fd, 7, big.size() - 7), SavePart(tail)}),
            SaveOutcome::Saved);
        EXPECT_EQ(readAll(a), QByteArray("old a"));
        ASSERT_TRUE(save.rename());
    }
    EXPECT_EQ(readAll(a), head + big.mid(7) + tail);

    QString why;
    {
        PreparedSave save;
        // Starts at byte 10 but asks for the full size of the file, so the last 10 bytes are not
        // there. No system call fails in that case, and with no reason given for the part the save
        // reports EIO.
        EXPECT_EQ(save.prepare(a, {SavePart::fromFile(fd, 10, big.size())}, &why), SaveOutcome::NotWritten);
    }
    EXPECT_EQ(why, QString::fromLocal8Bit(std::strerror(EIO)));
    EXPECT_EQ(readAll(a), head + big.mid(7) + tail);
    ::close(fd);

    {
        // Neither save is renamed, so both temporary files have to go when the objects leave the
        // block. b.txt did not exist before and must not exist afterwards.
        PreparedSave first, second;
        ASSERT_EQ(first.prepare(b, {SavePart(head)}), SaveOutcome::Saved);
        ASSERT_EQ(second.prepare(a, {SavePart(tail)}), SaveOutcome::Saved);
        EXPECT_EQ(allEntries(dir).size(), 4); // two temporary files beside a.txt and source
    }
    EXPECT_EQ(allEntries(dir), QStringList({"a.txt", "source"}));
    EXPECT_EQ(readAll(a), head + big.mid(7) + tail);
}

// A part copied from a file may be checked piece by piece as it is read: a
// piece the check refuses, or the file found shorter, fails the save with
// the part's own reason, and nothing is left behind.
TEST(SaveWholeFile, ACopiedPartThatIsNotAsExpectedFailsWithItsReason) {
    const QString dir = talvortest::tempDir();
    const QString source = dir + "/source", a = dir + "/a.txt";
    QByteArray big(5 * 1024 * 1024 + 3, 'x');
    // Lies 10 bytes into the second piece, as pieces are 4 MiB long. The first piece passes the
    // check and is accepted before the save fails.
    big[4 * 1024 * 1024 + 10] = 'y';
    ASSERT_TRUE(saveWholeFile(source, big));
    ASSERT_TRUE(saveWholeFile(a, "old a"));
    const int fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    // The size is what the part claims, which in the last case is one byte more than the source
    // has.
    struct Case {
        const char* label;
        qint64 size;
        bool refuseY;
        SaveOutcome outcome;
    };
    const Case cases[] = {
        {"as expected", big.size(), false, SaveOutcome::Saved},
        {"a piece refused", big.size(), true, SaveOutcome::NotWritten},
        {"the file shorter", big.size() + 1, false, SaveOutcome::NotWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SavePart part = SavePart::fromFile(fd, 0, c.size);
        QList<qint64> seen; // where each piece lay
        // Called for each piece with its offset, and refuses the piece by returning false. The
        // part starts at byte 0 of the source, so the offset can be used directly to find the same
        // bytes in big.
        part.check = [&](qint64 offset, const char* data, qint64 size) {
            seen.append(offset);
            EXPECT_EQ(QByteArray(data, size), big.mid(offset, size));
            return !(c.refuseY && QByteArrayView(data, size).contains('y'));
        };
        // Serves as the reason for a refused piece and for a short file alike, in place of the EIO
        // a part without it would give.
        part.changed = QStringLiteral("source değişti");
        QString why;
        PreparedSave save;
        EXPECT_EQ(save.prepare(a, {SavePart(QByteArray("head")), part}, &why), c.outcome);
        EXPECT_EQ(seen.first(), 0);
        if (c.outcome == SaveOutcome::Saved) {
            // The source is 5 MiB and 3 bytes long, so it comes as one full piece and a rest
            // starting at 4 MiB.
            EXPECT_EQ(seen, (QList<qint64>{0, 4 * 1024 * 1024}));
            // The folder is not checked here, because the prepared temporary file is still in it.
            // Since it isn't renamed, a.txt keeps "old a" for the cases that follow.
            continue;
        }
        EXPECT_EQ(why, "source değişti");
        // The PreparedSave is still alive here, so the temporary file has to be removed by the
        // failing prepare() itself and not just when the object ends.
        EXPECT_EQ(allEntries(dir), QStringList({"a.txt", "source"}));
        EXPECT_EQ(readAll(a), QByteArray("old a"));
    }
    ::close(fd);
}
