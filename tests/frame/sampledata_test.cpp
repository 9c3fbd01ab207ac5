/*
 * Writes the sample data file, opens it through the shell and checks that both readiness tests
 * pass on it. A second test looks at the copy made by the build, by its structure and exact size.
 * Opening fills the global state, so the file is closed again at the end.
 */
#include "frame/fonksdbf.h"
#include "frame/readiness.h"
#include "frame/sampledata.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(SampleData, OpensReadyForEveryAnalysis) {
    ui::ScriptedUiGuard script;
    const QString path = talvortest::tempDir() + "/" + talvor::sampleDataFileName();
    QString error;
    ASSERT_TRUE(talvor::writeSampleDataFile(path, &error)) << error.toStdString();
    // Writing the sample must not open it as the current data file.
    EXPECT_FALSE(talvor::state().isDataFileOpen());

    STANDARDSHELLWINDOW shell;
    ASSERT_TRUE(shell.DOOPENFILE(path));
    const auto& s = talvor::state();
    EXPECT_EQ(s.aYatMas.size(), 7);
    EXPECT_EQ(s.aIsMas.size(), 60);
    EXPECT_EQ(s.aIsGel.size(), 30);
    EXPECT_EQ(s.aSeri.size(), 10);
    EXPECT_TRUE(ISALLOKAY());
    EXPECT_TRUE(SALLOKAY());
    // Rows look as the entry windows write them.
    EXPECT_EQ(s.aYatMas[3],
              (talvor::ItemRow{" 0", QString::fromUtf8("Damızlık düve").leftJustified(30), "      20.00",
                               "          42000.00", "           840000.00", "12.50"}));
    // The values are right-aligned to widths of 2, 8 and 12.
    EXPECT_EQ(s.aSeri[9], (talvor::ItemRow{"10", "    2025", "      511.80"}));
    EXPECT_EQ(script->messageCount(), 0);
    shell.FILECLOSE();
}

TEST(SampleData, BuildPutsItBesideTheProgram) {
    const QString built = QString::fromLatin1(TALVOR_BINARY_DIR) + "/Data/" + talvor::sampleDataFileName();
    if (!QFileInfo::exists(built)) GTEST_SKIP() << "the sample is made by the talvor_sample_data target";
    DbfTable t;
    ASSERT_TRUE(t.open(built)) << t.errorString().toStdString();
    EXPECT_EQ(t.fields(), talvor::dataFileStructure());
    // The tables lie side by side in the records, so the longest one, with 60 rows, sets the
    // count.
    EXPECT_EQ(t.recCount(), 60);
    // The header takes 32 + 19 * 32 + 1 = 641 bytes for 19 fields. Sixty records of 271 bytes and
    // one end mark bring the file to 16902.
    EXPECT_EQ(readAll(built).size(), 641 + 60 * 271 + 1);
}
