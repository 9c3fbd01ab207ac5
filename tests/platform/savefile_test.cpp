#include "platform/core/dbftable.h"
#include "platform/core/savefile.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Limits the size of files this process may write, as a full disk would, for
// the life of the object.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

  private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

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
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(t.append());
        ASSERT_TRUE(t.fieldPut(1, QString(200, QLatin1Char('x'))));
    }
    const QByteArray before = readAll(p);
    bool saved = true;
    {
        FileSizeLimit limit(1000);
        saved = t.commit();
    }
    EXPECT_FALSE(saved);
    EXPECT_TRUE(t.errorString().startsWith("dosya yazılamıyor: ")) << t.errorString().toStdString();
    EXPECT_TRUE(t.isModified());
    EXPECT_EQ(readAll(p), before);
    EXPECT_TRUE(t.commit());
    EXPECT_EQ(readAll(p).size(), before.size() + 20 * 201);
}
