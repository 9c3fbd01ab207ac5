/*
 * Checks IniFile, which reads and edits the entries of an INI file by section and name, and
 * QELGETFOLDERPATH, which turns folder numbers into paths. Several tests of writing start from a
 * file holding kFixture, make their calls and then compare the whole file byte by byte, so an edit
 * that disturbs anything outside its own lines is noticed. Refused names and values must leave the
 * file exactly as it was. The file on disk is the shared state: in one test two processes write it
 * at once, and the reads afterwards must see the entries of both.
 */
#include "util/folderpath.h"
#include "util/inifile.h"

#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Holds the awkward forms the tests rely on: blanks around names and values, a comment that
// contains Count=, a blank value, a quoted one, and a last section with neither entries nor an
// empty line after it.
const QByteArray kFixture = "; Talvor settings\r\n"
                            "[General]\r\n"
                            "Name = Talvor \r\n"
                            "; Count=99 is a comment\r\n"
                            "Count=5\r\n"
                            "Blank=   \r\n"
                            "\r\n"
                            "[Colours]\r\n"
                            "Back=White\r\n"
                            "Fore = \"Black\"\r\n"
                            "Flag= yes \r\n"
                            "\r\n"
                            "[Empty]\r\n";

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString writeFixture(const QByteArray& bytes = kFixture) {
    static int n = 0;
    const QString path = talvortest::tempDir() + QStringLiteral("/s%1.ini").arg(++n);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

} // namespace

TEST(IniFile, Reads) {
    IniFile ini(writeFixture());
    // Section and entry names match in any letter case and without the blanks around them.
    EXPECT_EQ(ini.GETSTRING("general", " NAME "), "Talvor");
    EXPECT_EQ(ini.GETSTRINGUPPER("General", "Name"), "TALVOR");
    EXPECT_EQ(ini.GETSTRING("General", "Blank"), "");
    EXPECT_EQ(ini.GETSTRING("Colours", "Fore"), "Black");
    EXPECT_EQ(ini.GETSTRING("General", "Missing"), "");
    EXPECT_EQ(ini.GETSTRING("Missing", "Name"), "");
    EXPECT_EQ(ini.GETINT("General", "Count"), 5);
    EXPECT_EQ(ini.GETINT("General", "Name"), 0);
    EXPECT_TRUE(ini.GETLOGIC("Colours", "Flag"));
    // The comment line is left out, and the blank entry is listed with an empty value.
    EXPECT_EQ(ini.GETSECTION("General"),
              (QList<QStringList>{{"Name", "Talvor"}, {"Count", "5"}, {"Blank", ""}}));
    EXPECT_EQ(ini.GETSECTION("Empty"), QList<QStringList>());
    EXPECT_EQ(ini.GETSECTION("Missing"), QList<QStringList>());
    IniFile missing(talvortest::tempDir() + "/none.ini");
    EXPECT_EQ(missing.GETSTRING("A", "B"), "");
    EXPECT_EQ(missing.GETINT("A", "B"), 0);
    EXPECT_FALSE(missing.GETLOGIC("A", "B"));
    EXPECT_EQ(missing.GETSECTION("A"), QList<QStringList>());
}

// Each listed entry carries the value GETSTRING gives for its name: that of
// the first entry of the name, in any letter case.
TEST(IniFile, SectionListsEveryEntryWithTheValueItsNameReads) {
    // The line A = 2 is listed under its own spelling but with the value 1, because a lookup of A
    // finds a=1 first. The line without = is no entry.
    IniFile ini(writeFixture("[S]\r\na=1\r\n; c=3\r\nA = 2\r\n b = 'q' \r\nnot an entry\r\n[T]\r\nx=9\r\n"));
    EXPECT_EQ(ini.GETSECTION("s"), (QList<QStringList>{{"a", "1"}, {"A", "1"}, {"b", "q"}}));
    for (const QStringList& pair : ini.GETSECTION("S"))
        EXPECT_EQ(pair.at(1), ini.GETSTRING("S", pair.at(0))) << pair.at(0).toStdString();
}

TEST(IniFile, LogicAndNumbers) {
    // The words yes, on and true count as true, while 1 and Y do not. 4294967295 is 2^32 - 1 and
    // wraps to -1 in 32 bits, 0x1A is 16 + 10 = 26, and 12abc is read up to its first letter.
    IniFile ini(writeFixture("[S]\nyes1= yes \nyes2=On\nyes3=TRUE\nno1=1\nno2=\nno3=Y\n"
                             "n1=-5\nn2=4294967295\nn3=0x1A\nn4=12abc\nn5=abc\n"));
    for (const char* e : {"yes1", "yes2", "yes3"})
        EXPECT_TRUE(ini.GETLOGIC("S", e)) << e;
    for (const char* e : {"no1", "no2", "no3", "missing"})
        EXPECT_FALSE(ini.GETLOGIC("S", e)) << e;
    EXPECT_EQ(ini.GETINT("S", "n1"), -5);
    EXPECT_EQ(ini.GETINT("S", "n2"), -1);
    EXPECT_EQ(ini.GETINT("S", "n3"), 26);
    EXPECT_EQ(ini.GETINT("S", "n4"), 12);
    EXPECT_EQ(ini.GETINT("S", "n5"), 0);
}

// Each kind of write changes only its own lines; everything else, comments
// and CR LF line ends included, stays byte for byte.
TEST(IniFile, WritesKeepTheRestOfTheFile) {
    // The expected bytes are edits of a copy of kFixture. A replaced line keeps the file's
    // spelling of the name but loses its old blanks, so "Flag= yes " becomes "Flag=FALSE". A new
    // entry goes behind the last entry of its section, before the empty line; a new section gets
    // an empty line before it; a deleted section takes its trailing empty line along. Ö is written
    // as the single byte D6. Deleting what does not exist succeeds and changes nothing.
    struct {
        const char* what;
        std::function<bool(IniFile&)> write;
        QByteArray expected;
    } const cases[] = {
        {"replace", [](IniFile& i) { return i.SETSTRING("general", "COUNT", QStringLiteral("7")); },
         QByteArray(kFixture).replace("Count=5", "Count=7")},
        {"empty value", [](IniFile& i) { return i.SETSTRING("General", "Count", QString("")); },
         QByteArray(kFixture).replace("Count=5", "Count=")},
        {"SETINT", [](IniFile& i) { return i.SETINT("General", "Count", -5); },
         QByteArray(kFixture).replace("Count=5", "Count=-5")},
        {"SETLOGIC", [](IniFile& i) { return i.SETLOGIC("Colours", "Flag", false); },
         QByteArray(kFixture).replace("Flag= yes ", "Flag=FALSE")},
        {"new entry", [](IniFile& i) { return i.SETLOGIC("General", "New", true); },
         QByteArray(kFixture).replace("Blank=   \r\n", "Blank=   \r\nNew=TRUE\r\n")},
        {"entry of an empty section",
         [](IniFile& i) { return i.SETSTRING("Empty", "a", QStringLiteral("b")); }, kFixture + "a=b\r\n"},
        {"new section",
         [](IniFile& i) { return i.SETSTRING("Yeni", QStringLiteral("Ad"), QStringLiteral("Öz")); },
         kFixture + "\r\n[Yeni]\r\nAd=\xD6z\r\n"},
        {"delete entry", [](IniFile& i) { return i.DELETEENTRY("General", "name"); },
         QByteArray(kFixture).replace("Name = Talvor \r\n", "")},
        {"delete missing entry", [](IniFile& i) { return i.DELETEENTRY("General", "nothing"); }, kFixture},
        {"delete section", [](IniFile& i) { return i.DELETESECTION("Colours"); },
         QByteArray(kFixture).replace("[Colours]\r\nBack=White\r\nFore = \"Black\"\r\nFlag= yes \r\n\r\n",
                                      "")},
        {"delete missing section", [](IniFile& i) { return i.DELETESECTION("None"); }, kFixture},
    };
    for (const auto& c : cases) {
        IniFile ini(writeFixture());
        EXPECT_TRUE(c.write(ini)) << c.what;
        EXPECT_EQ(contents(ini.FILENAME()), c.expected) << c.what;
    }
}

TEST(IniFile, NewLinesFollowTheFilesLineEnds) {
    // The last line has no line end, so it must get one before y=2 is added, or both would share a
    // line.
    IniFile lf(writeFixture("[A]\nx=1"));
    EXPECT_TRUE(lf.SETSTRING("A", QStringLiteral("y"), QStringLiteral("2")));
    EXPECT_TRUE(lf.SETSTRING("B", QStringLiteral("z"), QStringLiteral("3")));
    EXPECT_EQ(contents(lf.FILENAME()), "[A]\nx=1\ny=2\n\n[B]\nz=3\n");
    // With no file there is no line end to follow, so CR LF is used, and no empty line goes before
    // the first section.
    IniFile fresh(talvortest::tempDir() + "/fresh.ini");
    EXPECT_TRUE(fresh.SETINT("S", "n", 1));
    EXPECT_EQ(contents(fresh.FILENAME()), "[S]\r\nn=1\r\n");
}

TEST(IniFile, LineBreaksAreRefused) {
    IniFile ini(writeFixture());
    // Written as it stands, this value would end its line and add a section with an entry of its
    // own.
    EXPECT_FALSE(ini.SETSTRING("General", QStringLiteral("Name"), QStringLiteral("x\r\n[Injected]\r\ny=1")));
    EXPECT_FALSE(ini.SETSTRING("General", QStringLiteral("Na\nme"), QStringLiteral("x")));
    EXPECT_FALSE(ini.SETSTRING("Gen\reral", QStringLiteral("Name"), QStringLiteral("x")));
    EXPECT_FALSE(ini.DELETESECTION("General\n"));
    EXPECT_EQ(contents(ini.FILENAME()), kFixture);
}

// A name that would not read back as itself is refused and nothing is
// written: it could otherwise plant other entries, sections or comments.
TEST(IniFile, NamesThatWouldReadAsOtherSyntaxAreRefused) {
    struct {
        QString section;
        std::optional<QString> entry;
    } const cases[] = {
        {"User", QStringLiteral("role=admin;x")}, // would read as the entry "role"
        {"User", QStringLiteral("[Admin]")},      // would read as a section header
        {"User", QStringLiteral(" [Admin")},
        {"User", QStringLiteral(";hidden")}, // would read as a comment
        {"User", QStringLiteral("  ;hidden")},
        {"User", QStringLiteral("a\u4e2db")}, // no such character in the code page
        {"User]x", QStringLiteral("name")},   // would read as the section "User"
        {"User]x", std::nullopt},
        {"Us\u4e2der", QStringLiteral("name")},
        {"User", QStringLiteral("a") + QChar(0xD800)}, // half of a surrogate pair
        {QString(QChar(0xDC00)), QStringLiteral("name")},
        {QString(QChar(0xDC00)), std::nullopt},
    };
    for (const auto& c : cases) {
        IniFile ini(writeFixture());
        const std::string what = c.section.toStdString() + " / " + c.entry.value_or("<none>").toStdString();
        EXPECT_FALSE(ini.SETSTRING(c.section, c.entry, QStringLiteral("1"))) << what;
        if (c.entry) {
            EXPECT_FALSE(ini.DELETEENTRY(c.section, *c.entry)) << what;
        } else {
            EXPECT_FALSE(ini.DELETESECTION(c.section)) << what;
        }
        EXPECT_EQ(contents(ini.FILENAME()), kFixture) << what;
    }

    // What the refusals protect: every name that is taken reads back as
    // itself, and a later section of another name does not land inside it.
    IniFile ini(writeFixture());
    // A semicolon or bracket may stand inside an entry name, since only a leading one gives the
    // line another meaning; a leading # is an ordinary character.
    const QString names[] = {"role", "a;b", "x]y", "Öz ğ", "x[y]", "#x"};
    for (const QString& name : names)
        EXPECT_TRUE(ini.SETSTRING("User", name, QStringLiteral("v ") + name)) << name.toStdString();
    // This adds the name role to another section. The reads below must still find the first role
    // in User, along with its other entries.
    EXPECT_TRUE(ini.SETSTRING("Admin", QStringLiteral("role"), QStringLiteral("admin")));
    for (const QString& name : names)
        EXPECT_EQ(ini.GETSTRING("User", name), QStringLiteral("v ") + name) << name.toStdString();
    EXPECT_EQ(ini.GETSECTION("User").size(), qsizetype(std::size(names)));
    EXPECT_EQ(ini.GETSECTION("Admin"), (QList<QStringList>{{"role", "admin"}}));
}

// A value is written only when it reads back as itself: half of a surrogate
// pair, or a character the code page lacks, would come back as "?". Such a
// value is refused and nothing is written.
TEST(IniFile, ValuesThatWouldNotReadBackAreRefused) {
    struct {
        const char* what;
        QString value;
    } const refused[] = {
        {"lone low surrogate", QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b")},
        {"lone high surrogate", QString(QChar(0xD800))},
        {"surrogates the wrong way round", QString(QChar(0xDC00)) + QChar(0xD800)},
        {"not in the code page", QStringLiteral("a中b")},
        {"a pair outside the code page", QStringLiteral("😀")},
    };
    for (const auto& c : refused) {
        IniFile ini(writeFixture());
        // The three calls take different ways into the file: replacing an entry, adding one to a
        // section, and adding a section. The value must be refused on each of them.
        EXPECT_FALSE(ini.SETSTRING("General", QStringLiteral("Name"), c.value)) << c.what;
        EXPECT_FALSE(ini.SETSTRING("General", QStringLiteral("New"), c.value)) << c.what;
        EXPECT_FALSE(ini.SETSTRING("New", QStringLiteral("Name"), c.value)) << c.what;
        EXPECT_EQ(contents(ini.FILENAME()), kFixture) << c.what;
    }
    IniFile ini(writeFixture());
    EXPECT_TRUE(ini.SETSTRING("General", QStringLiteral("Name"), QStringLiteral("Öz ğüşİı €")));
    EXPECT_EQ(ini.GETSTRING("General", "Name"), QStringLiteral("Öz ğüşİı €"));
}

TEST(IniFile, Create) {
    const QString dir = talvortest::tempDir();
    // This setting outlives the test, so it is reset at the end; otherwise later tests in the
    // process would look for names without a folder in this one.
    setUtilConfigFolder(dir);
    // The bare name win is refused in these spellings and with blanks around it, while win.ini
    // below is accepted.
    for (const char* name : {"win", " WIN ", "Win"}) {
        IniFile ini(QString::fromLatin1(name));
        EXPECT_FALSE(ini.CREATE()) << name;
    }
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    // A name without a folder is in the configuration folder.
    IniFile winIni("win.ini");
    EXPECT_EQ(winIni.path(), dir + "/win.ini");
    EXPECT_TRUE(winIni.CREATE());
    EXPECT_TRUE(QFile::exists(dir + "/win.ini"));
    IniFile existing(writeFixture());
    EXPECT_TRUE(existing.CREATE());
    EXPECT_EQ(contents(existing.FILENAME()), "");
    IniFile nowhere("/nonexistent-folder/x.ini");
    EXPECT_FALSE(nowhere.SETSTRING("A", QStringLiteral("b"), QStringLiteral("c")));
    setUtilConfigFolder(QString());
}

TEST(IniFile, TwoProcessesKeepAValidFile) {
    IniFile ini(writeFixture());
    const int perProcess = 30;
    // Both processes edit the same file at the same time; an edit built on an outdated copy would
    // drop entries of the other process and show in the counts of 30 below.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Handed to the parent as the exit status, where a count of at most 30 fits. _exit ends
        // the child without running exit handlers or the remaining tests.
        int failures = 0;
        for (int i = 0; i < perProcess; ++i)
            failures += !ini.SETINT("Child", QStringLiteral("c%1").arg(i), i);
        ::_exit(failures);
    }
    for (int i = 0; i < perProcess; ++i)
        EXPECT_TRUE(ini.SETINT("Parent", QStringLiteral("p%1").arg(i), i));
    int status = 0;
    // Waiting first makes sure that the child's last write is done before the entries are counted.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ini.GETSECTION("Child").size(), perProcess);
    EXPECT_EQ(ini.GETSECTION("Parent").size(), perProcess);
    EXPECT_EQ(ini.GETINT("Child", "c29"), 29);
    EXPECT_TRUE(contents(ini.FILENAME()).startsWith(kFixture));
}

TEST(FolderPath, StandardFolders) {
    const QString dir = talvortest::tempDir();
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // The folder does not exist yet, and the order below depends on that: the plain call gives an
    // empty text, DONT_VERIFY gives the path unchecked, and CREATE makes the folder, after which
    // the plain call succeeds.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir + "/config"));
    EXPECT_EQ(QELGETFOLDERPATH(CSIDL_APPDATA), "");
    EXPECT_EQ(QELGETFOLDERPATH(CSIDL_APPDATA | CSIDL_FLAG_DONT_VERIFY), dir + "/config");
    EXPECT_EQ(QELGETFOLDERPATH(CSIDL_APPDATA | CSIDL_FLAG_CREATE), dir + "/config");
    EXPECT_TRUE(QFileInfo(dir + "/config").isDir());
    EXPECT_EQ(QELGETFOLDERPATH(CSIDL_APPDATA), dir + "/config");
    qputenv("XDG_CONFIG_HOME", saved);
    EXPECT_EQ(QELGETFOLDERPATH(CSIDL_PROFILE), QDir::cleanPath(QDir::homePath()));
    EXPECT_EQ(QELGETFOLDERPATH(0x0024), ""); // the Windows folder: none here
    // Numbers that stand for no folder here, a negative one included, give an empty text.
    EXPECT_EQ(QELGETFOLDERPATH(0x00FF), "");
    EXPECT_EQ(QELGETFOLDERPATH(-1), "");
}
