/*
 * Runs the shell's file commands on real files in a temporary folder, with the user's answers
 * scripted beforehand. A test builds a file with makeFile, queues replies and dialog results,
 * calls a command, and then compares the recorded boxes, the global state and the bytes on disk.
 * Replies are taken in the order they were queued, so they must be pushed before the command and
 * in the order of its questions. The tables, their change flags and the open file are global;
 * SetUp and TearDown put them in place and clear them around each test.
 */
#include "frame/fileattributes.h"
#include "frame/fonksdbf.h"
#include "frame/kvcontrols.h"
#include "frame/newfiledlg.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// For as long as it lives, this thread works without the powers that let the
// superuser write and re-permission other users' files, as an ordinary user
// would (tests run as root in CI).
class WithoutFileOverrides {
  public:
    // Takes the three powers out of the effective set only. They stay in the permitted set, which
    // is what lets the destructor put them back.
    WithoutFileOverrides() {
        // On failure m_active stays false, and the caller can skip its test.
        if (syscall(SYS_capget, &m_header, m_saved) != 0) return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        // A set is spread over 32-bit words: cap / 32 picks the word and cap % 32 the bit.
        // CAP_DAC_OVERRIDE is 1, so it clears bit 1 of word 0; the other two are 2 and 3 and clear
        // the bits beside it.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            reduced[cap / 32].effective &= ~(1u << (cap % 32));
        m_active = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutFileOverrides() {
        // Restores the saved sets only when they were really reduced.
        if (m_active) syscall(SYS_capset, &m_header, m_saved);
    }
    // A copy would restore the powers when it died, while the first object still counted on their
    // absence.
    WithoutFileOverrides(const WithoutFileOverrides&) = delete;
    WithoutFileOverrides& operator=(const WithoutFileOverrides&) = delete;
    // Has to be asked before relying on the reduced powers, since the kernel may refuse the
    // change.
    bool active() const { return m_active; }

  private:
    // Process id 0 means the calling thread. Version 3 of the interface uses two data words per
    // set, hence the arrays of two.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};

using talvor::ItemRow;
using ui::Reply;
using Kind = ui::UiRequest::Kind;

// A missing or unreadable file gives empty bytes, the same as an empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Holds the shell under test, the script that answers for the user, and helpers for building files
// and checking results.
class FileCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        prog = talvortest::tempDir();
        talvor::state().cProgKlasoru = prog;
        data = prog + "/Data";
        // A DBF header carries the date of the last change. A fixed day keeps comparisons of whole
        // files independent of when the tests run.
        DbfTable::setClock([] { return QDate(2026, 12, 17); });
        // Installed before the shell is made, so that its boxes and dialogs go to the script from
        // the start.
        ui::setServices(&script);
        shell = std::make_unique<STANDARDSHELLWINDOW>();
    }
    void TearDown() override {
        // The shell goes first, while the state and the services it may use are still there.
        shell.reset();
        auto& s = talvor::state();
        // A test may end with a file open, so it is closed here before the tables are emptied.
        if (s.oVeriDosyasi) s.oVeriDosyasi->close();
        s.oVeriDosyasi.reset();
        s.cVeriDosyasi.clear();
        s.resetDataModel();
        s.cProgKlasoru.clear();
        // The script is a member and dies with the fixture, so the global pointer to it has to be
        // dropped first.
        ui::setServices(nullptr);
        DbfTable::setClock({});
    }

    // A data file in the data folder with one investment row and `series`
    // time-series rows.
    QString makeFile(const QString& name, int series = 1) {
        QDir().mkpath(data);
        const QString path = data + "/" + name;
        // EXPECT is used here because ASSERT returns without a value, which a function returning a
        // QString cannot do.
        EXPECT_TRUE(talvor::createDataFile(path));
        DbfTable t;
        EXPECT_TRUE(t.open(path));
        // At least one record is written, to carry the investment row. With series = 3 there are
        // three records, the first holding both kinds of row; with 0 there is one record with no
        // series part.
        for (int i = 1; i <= std::max(series, 1); ++i) {
            t.append();
            if (i == 1) {
                t.fieldPut("YIL1", " 0");
                t.fieldPut("ITEM1", name);
            }
            if (i <= series) {
                // For i = 2 this stores " 2" as the number and 2002 as the year.
                t.fieldPut("NO", QString::number(i).rightJustified(2));
                t.fieldPut("UYIL", QString::number(2000 + i));
            }
        }
        EXPECT_TRUE(t.commit());
        t.close();
        return path;
    }
    // Message boxes only; file dialogs and other dialogs are recorded under their own kinds.
    QList<ui::UiRequest> boxes() const { return script.requestsOf(Kind::Message); }
    QString status() const { return shell->statusMessage(); }
    QString savePrompt(const QString& path) const {
        return QString::fromUtf8("Veri dosyası (") + path +
               QString::fromUtf8(") değişti...\n\nDeğişiklikler kaydedilecek mi?");
    }
    // Scripts the new-file dialog to take `name`.
    void typeNewName(const QString& name) {
        // The name is captured by value, because the function runs later, when the command opens
        // its dialog.
        script.pushDialog([name](QDialog* d) {
            auto* dlg = qobject_cast<NEWFILEDLG*>(d);
            // Any other dialog is answered with 0, as if cancelled.
            if (!dlg) return 0;
            dlg->FILESE->setText(name);
            dlg->OKBUTTON();
            // Still 0 when OKBUTTON refused the name, so the command sees a cancelled dialog.
            return dlg->result();
        });
    }
    // Looks at the open file, the four tables and the caption. The change flags are not covered,
    // so tests that care check them separately.
    void expectNoFile() {
        const auto& s = talvor::state();
        EXPECT_FALSE(s.isDataFileOpen());
        EXPECT_TRUE(s.aYatMas.isEmpty() && s.aIsMas.isEmpty() && s.aIsGel.isEmpty() && s.aSeri.isEmpty());
        EXPECT_EQ(shell->windowTitle(), STANDARDSHELLWINDOW::noFileCaption());
    }

    QString prog, data;
    // Declared before the shell, so that it is destroyed after it.
    ui::ScriptedUiServices script;
    std::unique_ptr<STANDARDSHELLWINDOW> shell;
};

} // namespace

// ---- Open -----------------------------------------------------------------

TEST_F(FileCommands, OpenLoadsTheTablesAndSetsTheCaption) {
    const QString path = makeFile("CIFTLIK.TVD", 3);
    EXPECT_TRUE(shell->DOOPENFILE(path));
    const auto& s = talvor::state();
    EXPECT_TRUE(s.isDataFileOpen());
    EXPECT_EQ(s.cVeriDosyasi, path);
    // Three records were written, but only the first has an investment part; the blank parts of
    // the others make no rows.
    EXPECT_EQ(s.aYatMas.size(), 1);
    EXPECT_EQ(s.aSeri.size(), 3);
    EXPECT_EQ(shell->windowTitle(), "TALVOR 2.0 - " + path);
    EXPECT_EQ(script.messageCount(), 0);
}

TEST_F(FileCommands, OpenDialogStartsInTheDataFolderAndMatchesAnyCase) {
    const QString path = makeFile("kucuk.tvd");
    script.pushFile(path);
    shell->FILEOPEN();
    const auto dialogs = script.requestsOf(Kind::FileDialog);
    ASSERT_EQ(dialogs.size(), 1);
    EXPECT_FALSE(dialogs[0].file.save);
    EXPECT_EQ(dialogs[0].caption, QString::fromUtf8("Aç..."));
    EXPECT_EQ(dialogs[0].file.folder, data);
    // The bracket pairs match either case of each letter, which a plain *.TVD would not do where
    // file names are case-sensitive.
    EXPECT_EQ(dialogs[0].file.filters,
              QStringList{QString::fromUtf8("Talvor Veri Dosyası(*.TVD) (*.[Tt][Vv][Dd])")});
    // A name ending in .tvd in lower case is accepted.
    EXPECT_TRUE(talvor::state().isDataFileOpen());
    EXPECT_EQ(shell->windowTitle(), "TALVOR 2.0 - " + path);
}

TEST_F(FileCommands, OpenDialogCancelledOpensNothing) {
    script.pushFileCancel();
    shell->FILEOPEN();
    EXPECT_FALSE(talvor::state().isDataFileOpen());
    EXPECT_EQ(script.messageCount(), 0);
}

TEST_F(FileCommands, NamesThatAreNotDataFilesAreRefusedAndTheOpenFileStays) {
    const QString open = makeFile("A.TVD");
    ASSERT_TRUE(shell->DOOPENFILE(open));
    const QString dbf = data + "/x.dbf";
    // A true copy of a good data file, so it is refused for its name alone.
    QFile::copy(open, dbf);
    struct Case {
        QString name;
        QString text;
    };
    // The name goes into the text unchanged. An empty name leaves the message starting with a
    // blank, and the text for a missing file follows the path with no blank between.
    const QList<Case> cases = {
        {dbf, dbf + QString::fromUtf8(" bir TALVOR 2.0 veri dosyası değil...")},
        {"TVD", QString::fromUtf8("TVD bir TALVOR 2.0 veri dosyası değil...")},
        {"", QString::fromUtf8(" bir TALVOR 2.0 veri dosyası değil...")},
        {data + "/YOK.TVD", data + QString::fromUtf8("/YOK.TVDdosyası mevcut değil!")},
        {data, data + QString::fromUtf8(" bir TALVOR 2.0 veri dosyası değil...")},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that exactly one box is counted.
        script.requests.clear();
        EXPECT_FALSE(shell->DOOPENFILE(c.name));
        const auto b = boxes();
        ASSERT_EQ(b.size(), 1) << c.name.toStdString();
        EXPECT_EQ(b[0].text, c.text);
        EXPECT_EQ(b[0].caption, "Hata...");
        EXPECT_EQ(b[0].icon, ui::Icon::Stop);
        EXPECT_EQ(b[0].buttons, ui::Buttons::Ok);
        EXPECT_EQ(b[0].owner, shell.get());
        // A refused name is turned down before the current file is touched.
        EXPECT_EQ(talvor::state().cVeriDosyasi, open);
        EXPECT_EQ(shell->windowTitle(), "TALVOR 2.0 - " + open);
    }
}

TEST_F(FileCommands, OpeningTheOpenFileAgainDoesNothing) {
    const QString path = makeFile("A.TVD");
    ASSERT_TRUE(shell->DOOPENFILE(path));
    auto& s = talvor::state();
    // An unsaved row, which a reload from disk would lose.
    s.aYatMas.append(ItemRow{" 1", "Yeni", "", "", "", ""});
    s.lYatMasDeg = true;
    // False here means that nothing was opened, not that something went wrong; no box is shown.
    // The table keeps its row from the file and the added one.
    EXPECT_FALSE(shell->DOOPENFILE(path));
    EXPECT_EQ(script.requests.size(), 0);
    EXPECT_TRUE(s.lYatMasDeg);
    EXPECT_EQ(s.aYatMas.size(), 2);
}

TEST_F(FileCommands, OpeningAnotherFileAsksToSaveAndNoDropsTheChanges) {
    const QString a = makeFile("A.TVD");
    const QString b = makeFile("B.TVD", 4);
    const QByteArray before = readAll(a);
    ASSERT_TRUE(shell->DOOPENFILE(a));
    auto& s = talvor::state();
    // Emptied and flagged, so saving would change A on disk, and the unchanged bytes below show
    // that No wrote nothing.
    s.aSeri.clear();
    s.lSeriDeg = true;
    script.pushReply(Reply::No);
    EXPECT_TRUE(shell->DOOPENFILE(b));
    const auto q = boxes();
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(q[0].caption, QString::fromUtf8("Uyarı"));
    EXPECT_EQ(q[0].text, savePrompt(a));
    EXPECT_EQ(q[0].icon, ui::Icon::Question);
    EXPECT_EQ(q[0].buttons, ui::Buttons::YesNo);
    EXPECT_EQ(readAll(a), before);
    EXPECT_EQ(s.cVeriDosyasi, b);
    // These are B's four rows; the emptied table was replaced on opening.
    EXPECT_EQ(s.aSeri.size(), 4);
    EXPECT_FALSE(s.lSeriDeg);
}

TEST_F(FileCommands, OpeningAnotherFileAndSavingWritesTheOldOne) {
    const QString a = makeFile("A.TVD", 2);
    const QString b = makeFile("B.TVD");
    ASSERT_TRUE(shell->DOOPENFILE(a));
    auto& s = talvor::state();
    // Two rows become one, and that one is what A has to hold when it is opened again.
    s.aSeri.removeLast();
    s.lSeriDeg = true;
    script.pushReply(Reply::Yes);
    EXPECT_TRUE(shell->DOOPENFILE(b));
    // No reply is queued for this opening: B was just loaded and has no changes to ask about.
    ASSERT_TRUE(shell->DOOPENFILE(a));
    EXPECT_EQ(s.aSeri.size(), 1);
}

TEST_F(FileCommands, ADamagedFileGivesTheOpenErrorAndLeavesNoFileOpen) {
    const QString good = makeFile("A.TVD");
    ASSERT_TRUE(shell->DOOPENFILE(good));
    QByteArray valid = readAll(good);
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // TRUNC loses its last 20 bytes, which cuts into the only record. FIELDS changes byte 43:
    // after the 32-byte file header, a field's entry starts with an 11-byte name, and the byte
    // behind it is the field type.
    const QList<Case> cases = {
        {"EMPTY.TVD", QByteArray()},
        {"TRUNC.TVD", valid.left(valid.size() - 20)},
        {"HEADER.TVD", QByteArray(1, 'Z') + valid.mid(1)},
        {"FIELDS.TVD", valid.left(32 + 11) + "M" + valid.mid(32 + 12)},
        {"RANDOM.TVD", QByteArray("\x03\x7f\x01\x01 not a table at all")},
    };
    for (const Case& c : cases) {
        const QString path = data + "/" + c.name;
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        // Opened on its own to learn the reason, which the box must repeat word for word.
        DbfTable probe;
        ASSERT_FALSE(probe.open(path));
        script.requests.clear();
        EXPECT_FALSE(shell->DOOPENFILE(path)) << c.name;
        const auto b = boxes();
        ASSERT_EQ(b.size(), 1) << c.name;
        EXPECT_EQ(b[0].caption, "Hata...");
        EXPECT_EQ(b[0].text,
                  path + QString::fromUtf8(" veri dosyasını açmada hata! : ") + probe.errorString());
        // The good file was open before this, so a failed opening leaves no file open instead of
        // going back to the old one.
        expectNoFile();
        // A damaged file must not be altered by the attempt to open it.
        EXPECT_EQ(readAll(path), c.bytes) << c.name;
        // The next case again starts with a good file open.
        ASSERT_TRUE(shell->DOOPENFILE(good));
    }
}

TEST_F(FileCommands, ATableOfOtherFieldsIsNotADataFile) {
    QDir().mkpath(data);
    struct Case {
        const char* name;
        QList<DbfField> fields;
        const char* why;
    };
    QList<DbfField> wide = talvor::dataFileStructure();
    // Index 1 is ITEM1, the field named in the expected message. Only its length differs from the
    // structure.
    wide[1].length = 40;
    QList<DbfField> extra = talvor::dataFileStructure();
    extra.append({"NOT", 'C', 10, 0});
    // OTHER lacks every field of ours, and the message names the first one missing.
    const QList<Case> cases = {
        {"OTHER.TVD", {{"AD", 'C', 10, 0}}, "TALVOR veri dosyası alanı eksik: YIL1"},
        {"WIDE.TVD", wide, "TALVOR veri dosyası alanı farklı: ITEM1"},
    };
    for (const Case& c : cases) {
        const QString path = data + "/" + c.name;
        ASSERT_TRUE(DbfTable::create(path, c.fields));
        const QByteArray before = readAll(path);
        script.requests.clear();
        EXPECT_FALSE(shell->DOOPENFILE(path));
        ASSERT_EQ(script.messageCount(), 1);
        EXPECT_EQ(boxes()[0].text,
                  path + QString::fromUtf8(" veri dosyasını açmada hata! : ") + QString::fromUtf8(c.why));
        expectNoFile();
        EXPECT_EQ(readAll(path), before);
    }
    // Fields of other software beside ours do no harm, and are kept.
    const QString path = data + "/EXTRA.TVD";
    ASSERT_TRUE(DbfTable::create(path, extra));
    ASSERT_TRUE(shell->DOOPENFILE(path));
    talvor::state().aSeri = {ItemRow{" 1", "2001", "5"}};
    talvor::state().lSeriDeg = true;
    script.requests.clear();
    shell->FILESAVE();
    EXPECT_EQ(script.messageCount(), 0);
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    // The 19 fields of a data file and the added one: saving did not rebuild the file with ours
    // alone.
    EXPECT_EQ(t.fieldCount(), 20);
    t.goTop();
    // The field is 8 wide, so the 4 digits come back with 4 blanks behind them.
    EXPECT_EQ(t.fieldGet("UYIL"), "2001    ");
}

TEST_F(FileCommands, ReadOnlyFileIsMadeWritableAndOpened) {
    const QString path = makeFile("RO.TVD");
    // No write permission is left for anyone. The test owns the file, so the shell is able to give
    // it back.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    ASSERT_TRUE(FILEATTRIBUTES(path).isReadOnly());
    EXPECT_TRUE(shell->DOOPENFILE(path));
    EXPECT_FALSE(FILEATTRIBUTES(path).isReadOnly());
    // Read from the file system too, not only through FILEATTRIBUTES.
    EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
}

// ---- Close, save ----------------------------------------------------------

TEST_F(FileCommands, CloseAsksOnlyWhenChangedAndClosesEitherWay) {
    for (Reply reply : {Reply::Yes, Reply::No}) {
        // Rebuilt with three rows on each pass, so the second reply does not start from the result
        // of the first.
        const QString path = makeFile("C.TVD", 3);
        ASSERT_TRUE(shell->DOOPENFILE(path));
        auto& s = talvor::state();
        s.aSeri.removeFirst();
        s.lSeriDeg = true;
        script.requests.clear();
        script.pushReply(reply);
        shell->FILECLOSE();
        const auto q = boxes();
        ASSERT_EQ(q.size(), 1);
        EXPECT_EQ(q[0].caption, QString::fromUtf8("Uyarı"));
        EXPECT_EQ(q[0].buttons, ui::Buttons::YesNo);
        expectNoFile();
        EXPECT_FALSE(s.lSeriDeg);
        ASSERT_TRUE(shell->DOOPENFILE(path));
        // One of three rows was removed: Yes leaves 2 on disk, No leaves the old 3.
        EXPECT_EQ(s.aSeri.size(), reply == Reply::Yes ? 2 : 3);
        shell->FILECLOSE();
    }
    // Unchanged: no question at all.
    const QString path = makeFile("D.TVD");
    ASSERT_TRUE(shell->DOOPENFILE(path));
    script.requests.clear();
    shell->FILECLOSE();
    EXPECT_EQ(script.messageCount(), 0);
    expectNoFile();
}

TEST_F(FileCommands, SaveQuestionsRunOnlyWhileAFileIsOpen) {
    auto& s = talvor::state();
    // A change flag with no open file has nothing to be saved into, so closing and saving must
    // both stay silent.
    s.lYatMasDeg = true;
    shell->FILECLOSE();
    shell->FILESAVE();
    EXPECT_EQ(script.messageCount(), 0);
    script.pushReply(Reply::Yes);
    EXPECT_TRUE(shell->QUERYCLOSE());
    // Only the question about leaving is asked; the one about saving would make it two.
    ASSERT_EQ(script.messageCount(), 1);
    EXPECT_EQ(boxes()[0].caption, QString::fromUtf8("Çıkış"));
}

TEST_F(FileCommands, SaveWritesOnlyChangedTablesAndClearsTheFlags) {
    const QString path = makeFile("S.TVD", 2);
    ASSERT_TRUE(shell->DOOPENFILE(path));
    auto& s = talvor::state();
    // The first income row goes into the record that already holds the first series row, so the
    // save has to change one part and keep the other.
    s.aIsGel.append(ItemRow{" 1", QString::fromUtf8("Süt"), "", "", " 100.00"});
    s.lIsGelDeg = true;
    s.aSeri.clear(); // not flagged: stays on disk
    shell->FILESAVE();
    EXPECT_EQ(script.messageCount(), 0);
    EXPECT_FALSE(s.lIsGelDeg);
    DbfTable t;
    ASSERT_TRUE(t.open(path));
    t.goTop();
    EXPECT_EQ(t.fieldGet("ITEM3").trimmed(), QString::fromUtf8("Süt"));
    // The emptied series was not flagged, so its old number is still on disk.
    EXPECT_EQ(t.fieldGet("NO"), " 1");
}

TEST_F(FileCommands, AFailedSaveKeepsTheChangesAndTheFileOpen) {
    const QString path = makeFile("F.TVD", 2);
    ASSERT_TRUE(shell->DOOPENFILE(path));
    auto& s = talvor::state();
    s.aSeri.clear();
    s.lSeriDeg = true;
    // Taking the folder away makes writing fail even for root, whom file permissions would not
    // stop.
    ASSERT_TRUE(QDir(data).removeRecursively());

    shell->FILESAVE();
    EXPECT_EQ(script.messageCount(), 1);
    EXPECT_TRUE(s.lSeriDeg);

    // Close, answering Yes: the save fails, so nothing is closed or dropped.
    script.requests.clear();
    script.pushReply(Reply::Yes);
    shell->FILECLOSE();
    // The save question comes first and the error second.
    ASSERT_EQ(script.messageCount(), 2);
    EXPECT_EQ(boxes()[1].caption, "Hata...");
    EXPECT_TRUE(s.isDataFileOpen());
    EXPECT_TRUE(s.lSeriDeg);

    // Exit, answering Yes twice: the program stays.
    script.requests.clear();
    // One reply is for leaving the program and one for saving the changes.
    script.pushReply(Reply::Yes);
    script.pushReply(Reply::Yes);
    EXPECT_FALSE(shell->QUERYCLOSE());
    EXPECT_TRUE(s.isDataFileOpen());
    EXPECT_TRUE(s.lSeriDeg);

    // The folder is back: saving now works.
    QDir().mkpath(data);
    script.requests.clear();
    shell->FILESAVE();
    EXPECT_EQ(script.messageCount(), 0);
    EXPECT_FALSE(s.lSeriDeg);
}

// ---- New ------------------------------------------------------------------

TEST_F(FileCommands, NewFileIsCreatedTrimmedInTheDataFolderAndOpened) {
    typeNewName("   Bag Evi  ");
    shell->FILENEW();
    // The outer blanks are gone, the one inside the name stays, and the extension is added.
    const QString path = data + "/Bag Evi.TVD";
    EXPECT_TRUE(QFileInfo::exists(path));
    // An empty file is its header of 32 + 19 * 32 + 1 = 641 bytes and one end mark.
    EXPECT_EQ(readAll(path).size(), 642);
    EXPECT_EQ(talvor::state().cVeriDosyasi, path);
    EXPECT_EQ(shell->windowTitle(), "TALVOR 2.0 - " + path);
    EXPECT_EQ(status(), QString::fromUtf8("Dosya oluşturuldu!"));
    const auto d = script.requestsOf(Kind::Dialog);
    ASSERT_EQ(d.size(), 1);
    EXPECT_EQ(d[0].text, "NEWFILEDLG");
    EXPECT_EQ(d[0].owner, shell.get());
}

TEST_F(FileCommands, NewFileCancelledCreatesNothing) {
    shell->FILENEW(); // the script leaves the dialog cancelled
    // The data folder may be absent or present, as long as nothing is in it.
    EXPECT_FALSE(QFileInfo::exists(data) && !QDir(data).isEmpty());
    EXPECT_FALSE(talvor::state().isDataFileOpen());
}

TEST_F(FileCommands, NewFileOverwriteQuestionStopsOnNoAndGoesOnOnYes) {
    const QString path = makeFile("VAR.TVD", 5);
    const QByteArray before = readAll(path);
    // The dialog is answered first, and then the overwrite question takes the reply.
    typeNewName("VAR");
    script.pushReply(Reply::No);
    shell->FILENEW();
    const auto q = boxes();
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(q[0].caption, QString::fromUtf8("Uyarı..."));
    EXPECT_EQ(q[0].text, QString::fromUtf8("Dosya mevcut. Üzerine yazılsın mı?"));
    EXPECT_EQ(q[0].icon, ui::Icon::Stop);
    EXPECT_EQ(q[0].buttons, ui::Buttons::YesNo);
    // No must leave the old file as it was, byte for byte, and open nothing.
    EXPECT_EQ(readAll(path), before);
    EXPECT_FALSE(talvor::state().isDataFileOpen());

    typeNewName("VAR");
    script.pushReply(Reply::Yes);
    shell->FILENEW();
    // Back to the size of a file without records, so the five old rows are gone.
    EXPECT_EQ(readAll(path).size(), 642);
    EXPECT_TRUE(talvor::state().isDataFileOpen());
    EXPECT_TRUE(talvor::state().aSeri.isEmpty());
}

TEST_F(FileCommands, NewFileOverTheOpenFileClosesItFirstWithItsSaveQuestion) {
    const QString path = makeFile("ACIK.TVD", 3);
    ASSERT_TRUE(shell->DOOPENFILE(path));
    auto& s = talvor::state();
    s.lSeriDeg = true;
    typeNewName("ACIK");
    script.pushReply(Reply::Yes); // overwrite
    script.pushReply(Reply::No);  // do not save the changes
    shell->FILENEW();
    const QStringList texts = script.messageTexts();
    // The overwrite question comes before the save question. With the two the other way round, the
    // replies queued above would go to the wrong ones.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[1], savePrompt(path));
    EXPECT_EQ(readAll(path).size(), 642);
    EXPECT_TRUE(s.isDataFileOpen());
    EXPECT_EQ(s.cVeriDosyasi, path);
    // The rows of the old file are gone from memory as well, though it had the same path.
    EXPECT_TRUE(s.aSeri.isEmpty());
    EXPECT_FALSE(s.lSeriDeg);
    EXPECT_EQ(status(), QString::fromUtf8("Dosya oluşturuldu!"));
}

TEST_F(FileCommands, NewFileThatCannotBeCreatedIsReportedOnTheStatusLine) {
    // Common Linux file systems allow 255 bytes in a name, so 300 letters make the creation fail,
    // for root too.
    typeNewName(QString(300, 'u'));
    shell->FILENEW();
    EXPECT_EQ(status(), QString::fromUtf8("Dosya Oluşturmada hata..."));
    EXPECT_FALSE(talvor::state().isDataFileOpen());
}

TEST_F(FileCommands, NewFileNameOutsideTheDataFolderIsRefused) {
    script.pushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<NEWFILEDLG*>(d);
        dlg->FILESE->setText("../kacak");
        dlg->OKBUTTON();
        // The refused name leaves the dialog open with result 0, which the command takes as
        // cancelled.
        return dlg->result();
    });
    shell->FILENEW();
    ASSERT_EQ(script.messageCount(), 1);
    EXPECT_EQ(boxes()[0].caption, "Hata...");
    // This is where "../kacak" would lead, one level above the data folder.
    EXPECT_FALSE(QFileInfo::exists(prog + "/kacak.TVD"));
    EXPECT_FALSE(talvor::state().isDataFileOpen());
}

TEST_F(FileCommands, EscInTheNewFileNameFieldCancels) {
    script.pushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<NEWFILEDLG*>(d);
        QTest::keyClicks(dlg->FILESE, "Vazgec");
        QTest::keyClick(dlg->FILESE, Qt::Key_Escape);
        return 1; // ignored: the dialog already ended
    });
    shell->FILENEW();
    EXPECT_FALSE(QFileInfo::exists(data + "/Vazgec.TVD"));
}

// ---- A file that cannot be written -----------------------------------------

TEST_F(FileCommands, AFileWhoseProtectionCannotBeClearedOpensReadOnlyWithTurkishMessages) {
    // Giving a file away takes root. Elsewhere the test is skipped, not failed.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    const QString a = makeFile("KORUMALI.TVD", 3);
    const QByteArray original = readAll(a);
    // Another user's file, protected against writing.
    ASSERT_EQ(::chown(QFile::encodeName(a).constData(), 65534, 65534), 0);
    // Done while the powers are still there, since changing the mode of another user's file needs
    // CAP_FOWNER. The read bit for others is what lets the shell read it afterwards.
    ASSERT_TRUE(QFile::setPermissions(a, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // From here on the user id is still root's, but the file's own permissions apply.
    WithoutFileOverrides asUser;
    if (!asUser.active()) GTEST_SKIP() << "capabilities cannot be changed here";

    ASSERT_TRUE(shell->DOOPENFILE(a));
    auto& s = talvor::state();
    EXPECT_TRUE(s.isDataFileOpen());
    EXPECT_EQ(s.aSeri.size(), 3);
    // The file does open, with a single warning, so its rows can be viewed and saved elsewhere.
    ASSERT_EQ(script.messageCount(), 1) << script.messageTexts().join('|').toStdString();
    EXPECT_EQ(boxes()[0].caption, QString::fromUtf8("Uyarı..."));
    EXPECT_EQ(
        boxes()[0].text,
        a + QString::fromUtf8(" dosyasının yazma koruması kaldırılamıyor.\n\nDosya yalnızca okumak için "
                              "açıldı: değişiklikler bu dosyaya kaydedilemez, Farklı Kaydet ile başka "
                              "bir dosyaya kaydedilebilir."));

    // Saving into it is refused in Turkish and keeps the changes.
    s.aSeri.removeLast();
    s.lSeriDeg = true;
    shell->FILESAVE();
    ASSERT_EQ(script.messageCount(), 2);
    EXPECT_EQ(boxes()[1].text,
              a + QString::fromUtf8(" veri dosyasına kaydetmede hata! : dosya yalnızca okumak "
                                    "için açık"));
    EXPECT_TRUE(s.lSeriDeg);
    EXPECT_EQ(readAll(a), original);

    // Save-as takes the changes elsewhere.
    const QString b = data + "/ACIK.TVD";
    // The target is a new name in a folder that the test's own user may write to.
    script.pushFile(b);
    shell->FILESAVEAS();
    // Still the two boxes from before: no save question is asked about the protected file, as the
    // changes go into the new one.
    EXPECT_EQ(script.messageCount(), 2);
    EXPECT_EQ(s.cVeriDosyasi, b);
    EXPECT_EQ(s.aSeri.size(), 2);
    EXPECT_FALSE(s.lSeriDeg);
}

TEST_F(FileCommands, ErrorBoxesCarrySystemErrorsInTurkish) {
    // A file that cannot even be read: the box has no English in it.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file to another user";
    const QString a = makeFile("GIZLI.TVD");
    ASSERT_EQ(::chown(QFile::encodeName(a).constData(), 65534, 65534), 0);
    // With no permission bits at all, even reading is denied once the powers are dropped.
    ASSERT_TRUE(QFile::setPermissions(a, QFile::Permissions()));
    WithoutFileOverrides asUser;
    if (!asUser.active()) GTEST_SKIP() << "capabilities cannot be changed here";
    EXPECT_FALSE(shell->DOOPENFILE(a));
    ASSERT_EQ(script.messageCount(), 1);
    EXPECT_EQ(boxes()[0].text, a + QString::fromUtf8(" veri dosyasını açmada hata! : dosya okumak için "
                                                     "açılamıyor: Erişim izni yok"));
}

// ---- Save as --------------------------------------------------------------

TEST_F(FileCommands, SaveAsWritesTheTablesIntoTheChosenFileAndOpensIt) {
    const QString a = makeFile("ESKI.TVD", 3);
    const QByteArray original = readAll(a);
    ASSERT_TRUE(shell->DOOPENFILE(a));
    auto& s = talvor::state();
    s.aSeri.removeLast();
    s.lSeriDeg = true;
    // The name does not exist yet, so no overwrite question comes and no reply is queued.
    script.pushFile(data + "/YENI.TVD");
    shell->FILESAVEAS();
    const auto d = script.requestsOf(Kind::FileDialog);
    ASSERT_EQ(d.size(), 1);
    EXPECT_TRUE(d[0].file.save);
    EXPECT_EQ(d[0].caption, QString::fromUtf8("Farklı Kaydet"));
    // The dialog starts with the open file's own name.
    EXPECT_EQ(d[0].file.fileName, a);
    EXPECT_EQ(d[0].file.folder, data);
    EXPECT_EQ(script.messageCount(), 0);
    const QString b = data + "/YENI.TVD";
    EXPECT_EQ(s.cVeriDosyasi, b);
    EXPECT_EQ(shell->windowTitle(), "TALVOR 2.0 - " + b);
    EXPECT_EQ(status(), QString::fromUtf8("Dosya başarıyla farklı kaydedildi..."));
    EXPECT_EQ(s.aSeri.size(), 2);
    EXPECT_FALSE(s.lSeriDeg);
    // Counts the records whose series number is filled in. A file that cannot be opened gives -1,
    // which no expected count can match.
    const auto seriesRows = [](const QString& path) {
        DbfTable t;
        if (!t.open(path)) return -1;
        int rows = 0;
        for (t.goTop(); !t.eof(); t.skip())
            if (!t.fieldGet("NO").trimmed().isEmpty()) ++rows;
        return rows;
    };
    EXPECT_EQ(seriesRows(b), 2);
    // The open file is left as it was on disk: the changes went to the new one.
    EXPECT_EQ(readAll(a), original);
}

TEST_F(FileCommands, SaveAsWorksWhateverBecameOfTheOpenFile) {
    // The open file's folder is gone (as good as unwritable): the edits are
    // still saved under the chosen name.
    const QString gone = prog + "/gecici";
    ASSERT_TRUE(QDir().mkpath(gone));
    const QString a = gone + "/A.TVD";
    // makeFile also creates the data folder, which the save further down needs as its target.
    ASSERT_TRUE(QFile::copy(makeFile("KAYNAK.TVD", 3), a));
    ASSERT_TRUE(shell->DOOPENFILE(a));
    auto& s = talvor::state();
    s.aSeri.removeLast();
    s.lSeriDeg = true;
    ASSERT_TRUE(QDir(gone).removeRecursively());
    const QString b = data + "/KURTARILAN.TVD";
    script.pushFile(b);
    shell->FILESAVEAS();
    EXPECT_EQ(script.messageCount(), 0) << script.messageTexts().join('|').toStdString();
    EXPECT_EQ(s.cVeriDosyasi, b);
    EXPECT_FALSE(s.lSeriDeg);
    EXPECT_EQ(s.aSeri.size(), 2);
    // Saving elsewhere must not bring the vanished file back.
    EXPECT_FALSE(QFileInfo::exists(a));
}

TEST_F(FileCommands, SaveAsOntoTheOpenFileOnlyShowsTheStatusMessage) {
    const QString a = makeFile("X.TVD");
    ASSERT_TRUE(shell->DOOPENFILE(a));
    talvor::state().lYatMasDeg = true;
    const QByteArray before = readAll(a);
    // Four ways to write the same file: its path, a lower-case extension, a "." step in the path,
    // and no extension. Each has to be recognised as X.TVD once the extension and the path are
    // brought into one form.
    for (const QString& chosen : {a, data + "/X.tvd", data + "/./X.TVD", data + "/X"}) {
        // Emptied on each pass, so that the message from the one before cannot satisfy the check.
        shell->setStatusMessage(QString());
        script.pushFile(chosen);
        shell->FILESAVEAS();
        EXPECT_EQ(status(), QString::fromUtf8("Açık dosyayı kendi üzerine kaydetme teşbbüsü..."))
            << chosen.toStdString();
        EXPECT_EQ(script.messageCount(), 0);
        // The flag stays set because nothing was saved, and no error box says otherwise.
        EXPECT_TRUE(talvor::state().lYatMasDeg);
        EXPECT_EQ(readAll(a), before);
    }
}

TEST_F(FileCommands, SaveAsNameWithoutExtensionGetsTvd) {
    const QString a = makeFile("A.TVD");
    ASSERT_TRUE(shell->DOOPENFILE(a));
    script.pushFile(data + "/ikinci.kopya");
    shell->FILESAVEAS();
    // ".kopya" is kept as part of the name and the extension is added behind it, while ".txt"
    // below is replaced.
    EXPECT_TRUE(QFileInfo::exists(data + "/ikinci.kopya.TVD"));
    script.pushFile(data + "/UCUNCU");
    shell->FILESAVEAS();
    EXPECT_TRUE(QFileInfo::exists(data + "/UCUNCU.TVD"));
    script.pushFile(data + "/dorduncu.txt");
    shell->FILESAVEAS();
    EXPECT_TRUE(QFileInfo::exists(data + "/dorduncu.TVD"));
    EXPECT_EQ(talvor::state().cVeriDosyasi, data + "/dorduncu.TVD");
    // The filter's any-case pattern in the name is the plain extension.
    script.pushFile(data + "/KOPYA.[Tt][Vv][Dd]");
    shell->FILESAVEAS();
    EXPECT_EQ(talvor::state().cVeriDosyasi, data + "/KOPYA.TVD");
    EXPECT_FALSE(QFileInfo::exists(data + "/KOPYA.[Tt][Vv][Dd].TVD"));
}

// A chosen name that is nothing but the extension: the copy still goes into
// the chosen folder, never beside it.
TEST_F(FileCommands, SaveAsExtensionAloneStaysInTheChosenFolder) {
    const QString a = makeFile("A.TVD");
    ASSERT_TRUE(shell->DOOPENFILE(a));
    const QString folder = data + "/kopyalar";
    ASSERT_TRUE(QDir().mkpath(folder));
    script.pushFile(folder + "/.tvd");
    shell->FILESAVEAS();
    // This file would appear if the extension were cut off together with the slash before it.
    EXPECT_FALSE(QFileInfo::exists(folder + ".TVD"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/.TVD"));
    EXPECT_EQ(talvor::state().cVeriDosyasi, folder + "/.TVD");
    EXPECT_EQ(status(), QString::fromUtf8("Dosya başarıyla farklı kaydedildi..."));
}

TEST_F(FileCommands, SaveAsOverwriteQuestionStopsOnNo) {
    const QString a = makeFile("A.TVD", 2);
    const QString b = makeFile("B.TVD", 5);
    const QByteArray before = readAll(b);
    ASSERT_TRUE(shell->DOOPENFILE(a));
    // Only the flag is set; the rows are still those on disk.
    talvor::state().lSeriDeg = true;
    script.pushFile(b);
    script.pushReply(Reply::No);
    shell->FILESAVEAS();
    const auto q = boxes();
    ASSERT_EQ(q.size(), 1);
    EXPECT_EQ(q[0].caption, QString::fromUtf8("Uyarı..."));
    EXPECT_EQ(q[0].text, data + QString::fromUtf8("/B.TVD Dosyası mevcut!\n\nÜzerine yazılsın mı?"));
    EXPECT_EQ(q[0].icon, ui::Icon::Stop);
    EXPECT_EQ(readAll(b), before);
    EXPECT_EQ(talvor::state().cVeriDosyasi, a);
    // Stopping at the question keeps A open with its changes pending, so the second try below
    // starts from the same point.
    EXPECT_TRUE(talvor::state().lSeriDeg);

    script.pushFile(b);
    script.pushReply(Reply::Yes);
    shell->FILESAVEAS();
    // B had five rows and now equals A byte for byte. The fixed clock keeps the dates in the two
    // headers alike.
    EXPECT_EQ(readAll(b), readAll(a));
    EXPECT_EQ(talvor::state().cVeriDosyasi, b);
}

TEST_F(FileCommands, AFailedSaveAsIsReportedAndTheOldFileStaysOpenWithItsChanges) {
    const QString a = makeFile("A.TVD", 3);
    const QByteArray original = readAll(a);
    ASSERT_TRUE(shell->DOOPENFILE(a));
    auto& s = talvor::state();
    s.aSeri.removeLast();
    s.lSeriDeg = true;
    // Its folders do not exist, and saving does not create them.
    const QString target = prog + "/yok/klasor/B.TVD";
    script.pushFile(target);
    shell->FILESAVEAS();
    const auto b = boxes();
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].caption, "Hata...");
    EXPECT_TRUE(b[0].text.startsWith(target + QString::fromUtf8(" veri dosyasına kaydetmede hata! : ")))
        << b[0].text.toStdString();
    // The new file takes over only after it has been written, so a failure leaves the old one
    // current.
    EXPECT_EQ(s.cVeriDosyasi, a);
    EXPECT_TRUE(s.lSeriDeg);
    EXPECT_EQ(s.aSeri.size(), 2);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(readAll(a), original);
    // The changes are still there to be saved.
    shell->FILESAVE();
    shell->FILECLOSE();
    ASSERT_TRUE(shell->DOOPENFILE(a));
    EXPECT_EQ(s.aSeri.size(), 2);
}

TEST_F(FileCommands, SaveAsCancelledDoesNothing) {
    const QString a = makeFile("A.TVD");
    ASSERT_TRUE(shell->DOOPENFILE(a));
    talvor::state().lSeriDeg = true;
    script.pushFileCancel();
    shell->FILESAVEAS();
    EXPECT_TRUE(talvor::state().lSeriDeg);
    // A cancelled dialog leaves no message on the status line either.
    EXPECT_EQ(status(), QString());
}

// ---- Exit -----------------------------------------------------------------

TEST_F(FileCommands, ExitWithPendingChangesAsksTwice) {
    const QString a = makeFile("A.TVD", 2);
    ASSERT_TRUE(shell->DOOPENFILE(a));
    auto& s = talvor::state();
    s.aSeri.clear();
    s.lSeriDeg = true;

    // No to the first question keeps everything.
    script.pushReply(Reply::No);
    EXPECT_FALSE(shell->QUERYCLOSE());
    ASSERT_EQ(script.messageCount(), 1);
    EXPECT_EQ(boxes()[0].caption, QString::fromUtf8("Çıkış"));
    EXPECT_EQ(boxes()[0].text,
              QString::fromUtf8("TALVOR 2.0 Programından çıkmak istediğinizden emin misiniz?"));
    EXPECT_EQ(boxes()[0].icon, ui::Icon::Question);
    EXPECT_TRUE(s.isDataFileOpen());
    EXPECT_TRUE(s.lSeriDeg);

    script.requests.clear();
    script.pushReply(Reply::Yes);
    // The first Yes is for leaving and this one for saving.
    script.pushReply(Reply::Yes);
    EXPECT_TRUE(shell->QUERYCLOSE());
    const auto q = boxes();
    ASSERT_EQ(q.size(), 2);
    EXPECT_EQ(q[1].caption, QString::fromUtf8("Uyarı..."));
    EXPECT_EQ(q[1].text, savePrompt(a));
    EXPECT_FALSE(s.isDataFileOpen());
    DbfTable t;
    ASSERT_TRUE(t.open(a));
    t.goTop();
    // The record is still there for its investment part, but its series part was written blank.
    EXPECT_TRUE(t.fieldGet("NO").trimmed().isEmpty());
}

TEST_F(FileCommands, ExitThroughTheMenuClosesTheShell) {
    shell->show();
    // No file is open, so the question about leaving is the only one.
    script.pushReply(Reply::Yes);
    shell->FILEEXIT();
    EXPECT_FALSE(shell->isVisible());
    script.pushReply(Reply::No);
    shell->show();
    shell->FILEEXIT();
    // Answered with No, the shell stays on screen.
    EXPECT_TRUE(shell->isVisible());
}

// ---- Entry windows write back first ----------------------------------------

namespace {
// Stands for an entry window that holds its own copy of a table and puts it into the state when it
// closes.
class WritingBackWindow : public QWidget {
  protected:
    void closeEvent(QCloseEvent* event) override {
        // Written before the base class handles the event, so the state is up to date once the
        // close is through.
        talvor::state().aSeri.clear();
        talvor::state().lSeriDeg = true;
        QWidget::closeEvent(event);
    }
};
} // namespace

TEST_F(FileCommands, DataWindowsAreClosedBeforeTheSaveQuestion) {
    const QString a = makeFile("A.TVD", 2);
    ASSERT_TRUE(shell->DOOPENFILE(a));
    // A stand-in entry window whose close writes its copy back.
    auto* w = new WritingBackWindow;
    // Marks the widget as one the shell has to close before it looks at the change flags.
    w->setProperty("talvorDataWindow", true);
    shell->addChild(w);
    script.pushReply(Reply::Yes);
    shell->FILECLOSE();
    // Nothing was flagged when FILECLOSE began, so the question can only come from the flag that
    // the window set while closing.
    ASSERT_EQ(script.messageCount(), 1);
    ASSERT_TRUE(shell->DOOPENFILE(a));
    // The Yes saved what the window wrote back, not the two rows loaded at first.
    EXPECT_TRUE(talvor::state().aSeri.isEmpty());
}
