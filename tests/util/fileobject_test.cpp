/*
 * Exercises FileObject, which opens, reads, writes and positions a file and keeps its latest error
 * as a code with a text. Input comes from fixture, which puts bytes into a new temporary file, and
 * written output is read back past the object with contents. The order of calls inside a test
 * matters: the file position and the error state carry over from one call to the next.
 */
#include "util/fileobject.h"

#include "testmain.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>

namespace {

// The static counter gives a new name per call, so two fixtures in one test do not overwrite each
// other. The QFile goes out of scope on return, which flushes and closes the file before the
// caller opens it.
QString fixture(const QByteArray& bytes) {
    static int n = 0;
    const QString path = talvortest::tempDir() + QStringLiteral("/f%1.txt").arg(++n);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

TEST(FileObject, NewObjectHasNoHandleAndNoError) {
    FileObject f(QStringLiteral("/nonexistent/x"));
    EXPECT_FALSE(f.ERROR());
    EXPECT_EQ(f.ERRORCODE(), 0);
    EXPECT_TRUE(f.FILEHANDLE().isNull());
    EXPECT_EQ(f.LINECOUNT(), 0);
    EXPECT_EQ(&f.FILESPEC(), &f);
}

TEST(FileObject, MissingFileGivesTheSystemCodeAndASuccessClearsIt) {
    const QString dir = talvortest::tempDir();
    FileObject f(dir + "/missing.txt");
    EXPECT_FALSE(f.EXISTS());
    EXPECT_EQ(f.OPEN(), QVariant(FileObject::F_ERROR));
    EXPECT_TRUE(f.ERROR());
    EXPECT_EQ(f.ERRORCODE(), ENOENT);
    EXPECT_EQ(f.ERRSTRING(), "No such file or directory");
    f.CREATE();
    EXPECT_FALSE(f.ERROR());
    EXPECT_TRUE(f.EXISTS());
    EXPECT_GE(f.FILEHANDLE().toLongLong(), 0);
}

TEST(FileObject, LinesAndPositions) {
    FileObject f(fixture("one\r\ntwo\r\nthree\r\n"));
    f.OPEN();
    EXPECT_EQ(f.LINECOUNT(), 3);
    EXPECT_TRUE(f.EOF_());
    // EOF_ holds after the count, so the position must go back to the top before the first line is
    // read.
    EXPECT_EQ(f.GOTOP(), 0);
    EXPECT_EQ(f.GETS(), "one");
    // Three characters plus CR LF put the next read at 5. GETS(2) then stops inside the second
    // line, and the following GETS returns the rest of it.
    EXPECT_EQ(f.POSITION(), 5);
    EXPECT_EQ(f.GETS(2), "tw");
    EXPECT_EQ(f.GETS(), "o");
    EXPECT_EQ(f.GOBOTTOM(), 17);
    EXPECT_EQ(f.GETS(), "");
    EXPECT_EQ(f.ERRORCODE(), FileObject::ReadAtEof);
    EXPECT_EQ(f.ERRSTRING(), "EOF was already reached when a read was tried");
    // The lines take 5 + 5 + 7 = 17 bytes, so 7 back from the end is 10, where "three" begins.
    EXPECT_EQ(f.SEEK(-7, 2), 10);
    EXPECT_EQ(f.READSTR(5), "three");
    f.REWIND();
    EXPECT_EQ(f.TELL(), 0);
    // The last line may lack its line end; LF alone ends a line too.
    FileObject g(fixture("a\nb\r\nc"));
    g.OPEN();
    EXPECT_EQ(g.LINECOUNT(), 3);
    FileObject hundred(fixture(QByteArray(100, 'x')));
    hundred.OPEN();
    EXPECT_EQ(hundred.GOBOTTOM(), 100);
    EXPECT_EQ(hundred.GOTOP(), 0);
}

TEST(FileObject, ReadingAndWriting) {
    const QString path = talvortest::tempDir() + "/w.txt";
    FileObject f(path);
    f.CREATE();
    EXPECT_EQ(f.WRITE("abcdef"), 6);
    EXPECT_EQ(f.WRITE("ghijkl", 3), 3);
    // Two letters at one byte each plus CR LF make 4.
    EXPECT_EQ(f.PUTS(QStringLiteral("şö")), 4);
    EXPECT_EQ(f.WRITELINE("12345", 2), 4);
    EXPECT_EQ(f.COMMIT(), 0);
    EXPECT_EQ(contents(path), QByteArray("abcdefghi\xFE\xF6\r\n12\r\n"));
    f.GOTOP();
    QString buffer(4, QLatin1Char('.'));
    EXPECT_EQ(f.READ(buffer, 2), 2);
    EXPECT_EQ(buffer, "ab..");
    EXPECT_EQ(f.READ(buffer), 4);
    EXPECT_EQ(buffer, "cdef");
    // Without a count READTEXT reads nothing, while READ above filled the buffer's length of 4.
    // With 3 it overwrites three characters and keeps the old f.
    EXPECT_EQ(f.READTEXT(buffer), 0);
    EXPECT_EQ(f.READTEXT(buffer, 3), 3);
    EXPECT_EQ(buffer, "ghif");
}

// A closed object fails with a bad descriptor: it never reaches a descriptor
// that the system has since given to another file.
TEST(FileObject, ClosedObjectFailsInsteadOfUsingAReusedDescriptor) {
    const QString a = fixture("first");
    const QString b = fixture("second");
    FileObject f(a);
    f.OPEN(FileObject::FO_READWRITE);
    const QVariant handle = f.FILEHANDLE();
    EXPECT_EQ(f.CLOSE(), 0);
    EXPECT_EQ(f.FILEHANDLE(), handle);
    FileObject other(b);
    other.OPEN(FileObject::FO_READWRITE);
    EXPECT_EQ(other.FILEHANDLE(), handle); // the system hands the number out again
    EXPECT_EQ(f.WRITE("XX"), 0);
    EXPECT_EQ(f.ERRORCODE(), EBADF);
    EXPECT_EQ(f.READSTR(3), "");
    EXPECT_EQ(f.ERRORCODE(), EBADF);
    EXPECT_EQ(f.CLOSE(), EBADF);
    EXPECT_EQ(f.LINECOUNT(), 0);
    EXPECT_EQ(contents(b), "second");
}

TEST(FileObject, WriteToAFullDiskReportsTheError) {
    FileObject f(QStringLiteral("/dev/full"));
    f.OPEN(FileObject::FO_WRITE);
    // /dev/full opens normally and refuses only the write, so the error below comes from WRITE.
    ASSERT_FALSE(f.ERROR());
    EXPECT_EQ(f.WRITE("data"), 0);
    EXPECT_TRUE(f.ERROR());
    EXPECT_EQ(f.ERRORCODE(), ENOSPC);
    EXPECT_EQ(f.ERRSTRING(), "No space left on device");
    EXPECT_EQ(f.PUTS("line"), 0);
    EXPECT_EQ(f.ERRORCODE(), ENOSPC);
}

TEST(FileObject, OwnErrorTexts) {
    // Reading past the end sets 257; its text is our own.
    FileObject f(fixture(""));
    f.OPEN();
    EXPECT_EQ(f.READSTR(1), "");
    EXPECT_EQ(f.ERRORCODE(), 257);
    EXPECT_EQ(f.ERRSTRING(), "EOF was already reached when a read was tried");
}

TEST(FileObject, DestructorClosesAndReadOnlyCreate) {
    const QString path = talvortest::tempDir() + "/ro.txt";
    int fd = -1;
    {
        FileObject f(path);
        fd = int(f.CREATE(FileObject::FC_READONLY).toLongLong());
        ASSERT_GE(fd, 0);
    }
    // Cleared so that EBADF can only come from the fcntl call, which fails once the destructor has
    // closed the descriptor.
    errno = 0;
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(QFileInfo(path).permissions() & QFileDevice::WriteOwner);
}
