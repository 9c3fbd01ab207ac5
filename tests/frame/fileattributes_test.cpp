/*
 * Checks FILEATTRIBUTES first as a pure conversion between letters and bits, then against real
 * files in the test's temporary folder, where the bits must follow the file permissions and
 * setting them must change those permissions.
 */
#include "frame/fileattributes.h"
#include "testmain.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(FileAttributes, LettersToBits) {
    struct Case {
        const char* letters;
        quint32 bits;
    };
    // Order and repetition don't matter: "SHR" equals "RHS", and "RR" is still 0x1. Case does: "R"
    // is 0x1 but "r" is 0x400, the same bit as "O". N counts only alone, so "NR" gives 0x1, not
    // 0x81. Unknown letters add nothing.
    const Case cases[] = {
        {"RHS", 0x7}, {"SHR", 0x7},  {"N", 0x80}, {"NR", 0x1}, {"RN", 0x1},       {"", 0x0},    {"O", 0x400},
        {"r", 0x400}, {"Or", 0x400}, {"RR", 0x1}, {"E", 0x40}, {"TCAODs", 0xF30}, {"xyz", 0x0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FILEATTRIBUTES::lettersToBits(c.letters), c.bits) << c.letters;
}

TEST(FileAttributes, BitsToLetters) {
    struct Case {
        quint32 bits;
        const char* letters;
    };
    // The way back isn't an exact inverse: 0x400 gives both of its letters, while 0x80 and 0x40
    // give none although "N" and "E" produce them. The letters come in a fixed order, so 0x21 is
    // "AR".
    const Case cases[] = {
        {0x400, "Or"}, {0x21, "AR"}, {0x80, ""}, {0x0, ""}, {0x40, ""}, {0x1000, ""}, {0xF37, "TCAOSHDRrs"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FILEATTRIBUTES::bitsToLetters(c.bits), QString(c.letters)) << c.bits;
}

TEST(FileAttributes, ReadOnlyFileIsClearedToNormal) {
    const QString path = talvortest::tempDir() + "/RO.TVD";
    {
        // The inner block closes the file, so its byte is written before the permissions change.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    FILEATTRIBUTES before(path);
    EXPECT_TRUE(before.isReadOnly());
    EXPECT_EQ(before.DWATTRIBUTES, 0x1u);
    EXPECT_EQ(before.CATTRIBUTES, "R");
    EXPECT_EQ(before.fileName, path);

    EXPECT_TRUE(FACLEARRO(path));
    // FACLEARRO takes only the path, so a new object is needed to read the changed state.
    FILEATTRIBUTES after(path);
    EXPECT_EQ(after.DWATTRIBUTES, 0x80u);
    EXPECT_EQ(after.CATTRIBUTES, "");
    EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
    // Other permissions are kept.
    EXPECT_TRUE(QFile::permissions(path) & QFile::ReadOther);

    // And back: R takes every write bit away.
    EXPECT_TRUE(after.FASET("R"));
    // FASET also refreshes the object it is called on: 0x80 gives way to 0x1 without a new read.
    EXPECT_EQ(after.DWATTRIBUTES, 0x1u);
    EXPECT_FALSE(QFile::permissions(path) & QFile::WriteOwner);
}

TEST(FileAttributes, FolderAndMissingFile) {
    const QString dir = talvortest::tempDir();
    FILEATTRIBUTES folder(dir);
    EXPECT_EQ(folder.CATTRIBUTES, "D");

    FILEATTRIBUTES missing(dir + "/none.TVD");
    EXPECT_FALSE(missing.isValid());
    EXPECT_FALSE(missing.isReadOnly());
    EXPECT_EQ(missing.DWATTRIBUTES, FILEATTRIBUTES::kInvalid);
    EXPECT_EQ(missing.CATTRIBUTES, "");
    // Setting attributes on a missing file fails and leaves the invalid value in place.
    EXPECT_FALSE(missing.FASET("N"));
    EXPECT_EQ(missing.DWATTRIBUTES, FILEATTRIBUTES::kInvalid);
    EXPECT_FALSE(FACLEARRO(dir + "/none.TVD"));
}
