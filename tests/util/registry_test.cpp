/*
 * Checks the registry classes, which keep keys and typed values in one file for each root key and
 * answer with Windows error codes. Writes and deletions return the code and also leave it in
 * LASTERROR; GETSTRING and GETINT return the value, so their code is found only in LASTERROR, to
 * be read before the next call. A subkey is joined to the object's WORKING_SUBKEY. registrystore
 * lies beneath the classes and is also called directly, to plant values and to find the files. Its
 * folder is static, so the fixture sets one for each test and resets it.
 */
#include "util/registry.h"

#include "filesizelimit.h"
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using talvortest::FileSizeLimit;

// Each test has a store folder of its own.
class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { registrystore::setFolder(talvortest::tempDir() + "/registry"); }
    void TearDown() override { registrystore::setFolder(QString()); }
};

} // namespace

TEST(RegistryPaths, WorkingSubkeyAndFullSubkey) {
    // Blanks and backslashes are cut from both ends of a part, and one backslash joins the two. If
    // nothing is left of the subkey, none is added: Software with a lone backslash stays Software.
    // A working subkey that is only a backslash is kept, so joining Talvor to it gives two
    // backslashes in front.
    struct {
        QString working;
        QString stored;
        QString subkey;
        QString full;
    } const cases[] = {
        {"  \\Software\\Talvor\\\\ ", "Software\\Talvor", "Settings", "Software\\Talvor\\Settings"},
        {"Software", "Software", "", "Software"},
        {"Software", "Software", "\\", "Software"},
        {"Software", "Software", " \\\\Talvor\\Sub\\ ", "Software\\Talvor\\Sub"},
        {"\\", "\\", "Talvor", "\\\\Talvor"},
        {"\\", "\\", "", "\\"},
        {"", "", " \\Talvor\\Sub\\ ", "Talvor\\Sub"},
        {"", "", "\\", ""},
    };
    for (const auto& c : cases) {
        CLASS_REGISTRY r;
        EXPECT_EQ(r.WORKING_SUBKEY(c.working), c.stored) << c.working.toStdString();
        EXPECT_EQ(r.BUILD_FULL_SUBKEY(c.subkey), c.full)
            << c.working.toStdString() << " + " << c.subkey.toStdString();
    }
}

TEST(RegistryPaths, RootKeys) {
    CLASS_REGISTRY r;
    EXPECT_EQ(r.HKEY(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(r.LASTERROR(), 0);
    EXPECT_EQ(r.WORKING_SUBKEY(), "");
    for (quint32 root :
         {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_USERS, HKEY_CURRENT_CONFIG, HKEY_DYN_DATA})
        EXPECT_EQ(r.HKEY(root), root);
    // The loop left another root in r, so this shows that a root which is not accepted sets
    // HKEY_LOCAL_MACHINE and does not keep the former one. HKEY_USERS is set before 0x1234 for the
    // same reason.
    EXPECT_EQ(r.HKEY(HKEY_PERFORMANCE_DATA), HKEY_LOCAL_MACHINE);
    r.HKEY(HKEY_USERS);
    EXPECT_EQ(r.HKEY(0x1234), HKEY_LOCAL_MACHINE);
    CLASS_HKCU cu;
    EXPECT_EQ(cu.HKEY(), HKEY_CURRENT_USER);
    EXPECT_EQ(cu.HKEY(HKEY_CLASSES_ROOT), HKEY_CURRENT_USER);
    // The fixed root must hold through a base class reference too, where the caller does not see
    // which class it has.
    CLASS_REGISTRY& base = cu;
    EXPECT_EQ(base.HKEY(HKEY_USERS), HKEY_CURRENT_USER);
    EXPECT_EQ(CLASS_HKLM().HKEY(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(CLASS_HKCR().HKEY(), HKEY_CLASSES_ROOT);
}

TEST_F(RegistryTest, ValuesRoundTripWithTheirCodes) {
    CLASS_HKCU r;
    r.WORKING_SUBKEY("Software\\Talvor");
    EXPECT_EQ(r.GETSTRING("Settings", "Name"), "");
    EXPECT_EQ(r.LASTERROR(), ERROR_FILE_NOT_FOUND);
    // Blanks at the end are lost and those in front stay. Key and value names are found whatever
    // their case.
    EXPECT_EQ(r.WRITESTRING("Settings", "Name", QStringLiteral("  Çiftlik  ")), 0);
    EXPECT_EQ(r.GETSTRING("settings", "NAME"), QStringLiteral("  Çiftlik"));
    EXPECT_EQ(r.LASTERROR(), 0);
    EXPECT_EQ(r.GETSTRING("Settings", "Other"), "");
    EXPECT_EQ(r.LASTERROR(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(r.WRITEINT("Settings", "Count", -5), 0);
    EXPECT_EQ(r.GETINT("Settings", "Count"), -5);
    EXPECT_EQ(r.WRITESTRING("Settings", "", "default"), 0);
    EXPECT_EQ(r.GETSTRING("Settings", ""), "default");
    // Other types read as empty or 0 with success, or 234 when longer than 4 bytes.
    EXPECT_EQ(r.GETSTRING("Settings", "Count"), "");
    EXPECT_EQ(r.LASTERROR(), 0);
    // This text is longer than the 4 bytes of a number and gives 234, while ab fits even with a
    // closing zero byte and gives 0 with success. A 0 alone therefore says nothing about the
    // value; LASTERROR has to be read.
    EXPECT_EQ(r.GETINT("Settings", "Name"), 0);
    EXPECT_EQ(r.LASTERROR(), ERROR_MORE_DATA);
    r.WRITESTRING("Settings", "Short", "ab");
    EXPECT_EQ(r.GETINT("Settings", "Short"), 0);
    EXPECT_EQ(r.LASTERROR(), 0);
    ASSERT_EQ(registrystore::writeValue(HKEY_CURRENT_USER, "Software\\Talvor\\Settings", "Path",
                                        REG_EXPAND_SZ, "%HOME%/x"),
              0);
    EXPECT_EQ(r.GETSTRING("Settings", "Path"), "");
    EXPECT_EQ(r.LASTERROR(), 0);
    // The other root keys are other stores.
    CLASS_HKLM lm;
    EXPECT_EQ(lm.GETINT("Software\\Talvor\\Settings", "Count"), 0);
    EXPECT_EQ(lm.LASTERROR(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(QFile::exists(registrystore::fileOf(HKEY_CURRENT_USER)));
    // Reading from a root that has no values creates no store for it.
    EXPECT_FALSE(QFile::exists(registrystore::fileOf(HKEY_LOCAL_MACHINE)));
}

TEST_F(RegistryTest, LongTextsAreCutToFitTheReadBuffer) {
    CLASS_HKCU r;
    // The length is 2040 + 2 + 4 + 954 = 3000. The cut falls after the z and before the first w,
    // and blanks at the end are dropped, so 2042 characters come back.
    const QString text =
        QString(2040, QLatin1Char('x')) + QStringLiteral("yz    ") + QString(954, QLatin1Char('w'));
    EXPECT_EQ(r.WRITESTRING("K", "Long", text), 0);
    EXPECT_EQ(r.GETSTRING("K", "Long"), text.left(2042));
    // A value stored longer by other means does not fit: 234 and empty.
    registrystore::writeValue(HKEY_CURRENT_USER, "K", "Huge", REG_SZ, QByteArray(2048, 'a'));
    EXPECT_EQ(r.GETSTRING("K", "Huge"), "");
    EXPECT_EQ(r.LASTERROR(), ERROR_MORE_DATA);
}

TEST_F(RegistryTest, KeysSubkeysAndDeletion) {
    CLASS_HKCU r;
    r.WORKING_SUBKEY("Software");
    EXPECT_EQ(r.CREATEKEY("Talvor\\Beta"), 0);
    // Finds the Talvor made above although it is spelled differently. alpha keeps the spelling
    // used here, even when Alpha\Deep is made under it.
    EXPECT_EQ(r.CREATESUBKEY("talvor\\alpha"), 0);
    EXPECT_EQ(r.CREATEKEY("Talvor\\Alpha\\Deep"), 0);
    r.WRITEINT("Talvor", "NotAKey", 1);
    // Despite its name this lists subkeys, not values, so NotAKey is absent. The order ignores
    // case: by character code Beta would come before alpha.
    EXPECT_EQ(r.GET_SUBKEY_VALUENAMES("Talvor"), (QStringList{"alpha", "Beta"}));
    EXPECT_EQ(r.LASTERROR(), 0);
    EXPECT_EQ(r.GET_SUBKEY_VALUENAMES("Talvor\\Beta"), QStringList());
    EXPECT_EQ(r.LASTERROR(), 0);
    EXPECT_EQ(r.GET_SUBKEY_VALUENAMES("Missing"), QStringList());
    EXPECT_EQ(r.LASTERROR(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(r.DELETEVALUE("Talvor", "NotAKey"), 0);
    EXPECT_EQ(r.DELETEVALUENAME("Talvor", "NotAKey"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(r.DELETEVALUE("Missing", "x"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(r.DELETESUBKEY("Talvor\\Alpha"), ERROR_ACCESS_DENIED); // it still has a subkey
    EXPECT_EQ(r.DELETESUBKEY("Talvor\\Alpha\\Deep"), 0);
    EXPECT_EQ(r.DELETESUBKEY("Talvor\\Alpha"), 0);
    EXPECT_EQ(r.DELETESUBKEY("Talvor\\Alpha"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(r.LASTERROR(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(r.GET_SUBKEY_VALUENAMES("Talvor"), QStringList{"Beta"});
    EXPECT_EQ(r.FLUSH(), 0);
}

TEST_F(RegistryTest, LineBreaksAreRefusedAndADamagedStoreIsLeftAlone) {
    CLASS_HKCU r;
    r.WRITESTRING("K", "Name", "value");
    const QString file = registrystore::fileOf(HKEY_CURRENT_USER);
    const QByteArray before = contents(file);
    // A line break is refused in a text, a value name and a key alike, and the file keeps its
    // bytes.
    EXPECT_EQ(r.WRITESTRING("K", "Name", "a\r\nInjected=1"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(r.LASTERROR(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(r.WRITEINT("K", "Bad\nName", 1), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(r.CREATEKEY("K\rX"), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(contents(file), before);

    QFile damaged(file);
    // WriteOnly empties the file, so nothing valid remains. Writes and reads then both give
    // ERROR_BADDB and the bytes stay; a write that started afresh would wipe out what might still
    // be recovered by hand.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a registry\n");
    damaged.close();
    EXPECT_EQ(r.WRITEINT("K", "N", 1), ERROR_BADDB);
    EXPECT_EQ(r.GETSTRING("K", "Name"), "");
    EXPECT_EQ(r.LASTERROR(), ERROR_BADDB);
    EXPECT_EQ(contents(file), "not a registry\n");
}

// A write is taken only when what it names and stores reads back as itself:
// a key or value name holding an unpaired UTF-16 surrogate, or a text with a
// character the code page lacks, is refused with 87 and nothing is written.
TEST_F(RegistryTest, WhatWouldNotReadBackIsRefused) {
    // A valid pair is a high surrogate followed by a low one; either alone, or the low before the
    // high, is no character.
    const QString high(QChar(0xD800)), low(QChar(0xDC00));
    struct {
        const char* what;
        std::function<qint32(CLASS_REGISTRY&)> write;
    } const refused[] = {
        {"key, lone high surrogate", [&](CLASS_REGISTRY& r) { return r.CREATEKEY("K\\a" + high); }},
        {"key, lone low surrogate", [&](CLASS_REGISTRY& r) { return r.CREATESUBKEY(low + "b"); }},
        {"key, surrogates the wrong way round",
         [&](CLASS_REGISTRY& r) { return r.WRITEINT("K\\" + low + high, "N", 1); }},
        {"key of a string value", [&](CLASS_REGISTRY& r) { return r.WRITESTRING("K\\x" + high, "N", "v"); }},
        {"working subkey",
         [&](CLASS_REGISTRY& r) {
             r.WORKING_SUBKEY("Software\\" + high);
             return r.WRITEINT("K", "N", 1);
         }},
        {"value name of a number", [&](CLASS_REGISTRY& r) { return r.WRITEINT("K", "N" + high, 1); }},
        {"value name of a string", [&](CLASS_REGISTRY& r) { return r.WRITESTRING("K", low, "v"); }},
        {"text, lone surrogate",
         [&](CLASS_REGISTRY& r) { return r.WRITESTRING("K", "Name", "a" + low + "b"); }},
        {"text, not in the code page",
         [&](CLASS_REGISTRY& r) { return r.WRITESTRING("K", "Name", QStringLiteral("a中b")); }},
        {"text, a pair outside the code page",
         [&](CLASS_REGISTRY& r) { return r.WRITESTRING("K", "Name", QStringLiteral("a😀")); }},
    };
    const QString file = registrystore::fileOf(HKEY_CURRENT_USER);
    CLASS_HKCU setup;
    // Gives the store some bytes, so that an unwanted change can be seen.
    ASSERT_EQ(setup.WRITESTRING("K", "Name", "value"), 0);
    const QByteArray before = contents(file);
    for (const auto& c : refused) {
        // A new object for each case: one case sets a working subkey, and an old code in LASTERROR
        // could hide that a call set none.
        CLASS_HKCU r;
        EXPECT_EQ(c.write(r), ERROR_INVALID_PARAMETER) << c.what;
        EXPECT_EQ(r.LASTERROR(), ERROR_INVALID_PARAMETER) << c.what;
        EXPECT_EQ(contents(file), before) << c.what;
    }
    // The store function refuses the name by itself, not only through the classes.
    EXPECT_EQ(registrystore::writeValue(HKEY_CURRENT_USER, "K", high, REG_DWORD, QByteArray(4, '\0')),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(contents(file), before);

    // Names outside the code page, surrogate pairs included, are whole
    // characters: taken, and found again.
    CLASS_HKCU r;
    // Names follow a wider rule than texts: 中 and 😀 are taken in keys and value names, but were
    // refused above as text, which has to fit the code page.
    r.WORKING_SUBKEY(QStringLiteral("Yazılım\\中"));
    const QString key = QStringLiteral("😀\\Alt"), name = QStringLiteral("İsim 中 😀");
    EXPECT_EQ(r.WRITESTRING(key, name, QStringLiteral("Çiftlik ğüşöçı")), 0);
    EXPECT_EQ(r.GETSTRING(key, name), QStringLiteral("Çiftlik ğüşöçı"));
    EXPECT_EQ(r.LASTERROR(), 0);
    EXPECT_EQ(r.WRITEINT(key, name + "2", 7), 0);
    EXPECT_EQ(r.GETINT(key, name + "2"), 7);
    EXPECT_EQ(r.GET_SUBKEY_VALUENAMES(QStringLiteral("😀")), QStringList{"Alt"});
}

// A store that cannot be written (a full disk) says so with 1013, whether the
// write fails at the lock or at the store itself, and keeps what it held.
TEST_F(RegistryTest, AFullDiskIsReportedAsCannotWrite) {
    CLASS_HKCU r;
    ASSERT_EQ(r.WRITESTRING("K", "Name", "value"), 0);
    // Makes the store larger than 1000 bytes, so that it cannot be written under the first limit.
    // That goes for the deletion below too, since Long would stay in it.
    ASSERT_EQ(r.WRITESTRING("K", "Long", QString(2000, QLatin1Char('x'))), 0);
    const QString file = registrystore::fileOf(HKEY_CURRENT_USER);
    const QByteArray before = contents(file);
    // Room for the lock file but not for the store; then room for nothing.
    for (rlim_t room : {rlim_t(1000), rlim_t(0)}) {
        {
            // The limit lasts as long as this object, so the inner block ends it before the last
            // write. Reading needs no room and goes on working meanwhile.
            FileSizeLimit full(room);
            EXPECT_EQ(r.WRITEINT("K", "N", 1), ERROR_CANTWRITE) << room;
            EXPECT_EQ(r.LASTERROR(), ERROR_CANTWRITE) << room;
            EXPECT_EQ(r.CREATEKEY("K\\Sub"), ERROR_CANTWRITE) << room;
            EXPECT_EQ(r.DELETEVALUE("K", "Name"), ERROR_CANTWRITE) << room;
            EXPECT_EQ(r.GETSTRING("K", "Name"), "value") << room;
            EXPECT_EQ(r.LASTERROR(), 0) << room;
        }
        EXPECT_EQ(contents(file), before) << room;
        // No lock or other file is left behind.
        EXPECT_EQ(QDir(registrystore::folder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"HKEY_CURRENT_USER.reg"})
            << room;
    }
    // Succeeds once there is room, so the failures left no lock that blocks later writes.
    EXPECT_EQ(r.WRITEINT("K", "N", 1), 0);
    EXPECT_EQ(r.GETINT("K", "N"), 1);
}

// Two processes writing the same store at once lose nothing and leave a
// valid file.
TEST_F(RegistryTest, TwoProcessesKeepAValidStore) {
    const int perProcess = 40;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Failed checks in the child would be lost with its memory, so it counts them and returns the
    // count as its exit status, which holds up to 255; there are at most 40. _exit leaves at once,
    // so the child does not go on into the remaining tests.
    if (child == 0) {
        CLASS_HKCU r;
        int failures = 0;
        for (int i = 0; i < perProcess; ++i)
            failures += r.WRITEINT("Shared", QStringLiteral("child%1").arg(i), i) != 0;
        ::_exit(failures);
    }
    CLASS_HKCU r;
    // Both processes write under one key but with their own names, so an update lost when one
    // overwrites the other shows as a missing value.
    for (int i = 0; i < perProcess; ++i)
        EXPECT_EQ(r.WRITEINT("Shared", QStringLiteral("parent%1").arg(i), i), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int i = 0; i < perProcess; ++i) {
        EXPECT_EQ(r.GETINT("Shared", QStringLiteral("child%1").arg(i)), i);
        // child0 holds 0, which GETINT also returns for a missing value; only the code tells them
        // apart.
        EXPECT_EQ(r.LASTERROR(), 0);
        EXPECT_EQ(r.GETINT("Shared", QStringLiteral("parent%1").arg(i)), i);
    }
    EXPECT_TRUE(QDir(registrystore::folder()).entryList({"*.lock"}).isEmpty());
}
