/*
 * Tests what happens between the program's launch and its first visible window: choosing the data
 * file argument, taking the single-instance guard, fixing settings, showing the splash, then
 * opening the file and showing the shell. Guards, settings and the data state belong to the
 * process, so a test that touches them declares GuardFolder first, and DataFileReset too where a
 * data file is given for opening. Message boxes raised during STARTUP land in the
 * ScriptedUiGuard's list and are checked there. One test runs the built program as a second
 * process against a guard held here.
 */
#include "frame/start.h"

#include "frame/talvorstate.h"
#include "platform/core/dbftable.h"
#include "platform/core/rt.h"
#include "platform/uiservices.h"

#include "testmain.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QScreen>
#include <QSysInfo>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A guard folder of the test's own; the process-wide settings that start-up
// fixes are put back afterwards.
struct GuardFolder {
    QString folder = talvortest::tempDir();
    // Copied by the member initialisers, so before the test body can call STARTUP and overwrite
    // it.
    QString progFolder = talvor::state().cProgKlasoru;
    rt::Settings settings = rt::settings();
    GuardFolder() { setInstanceGuardFolder(folder); }
    ~GuardFolder() {
        talvor::state().cProgKlasoru = progFolder;
        rt::settings() = settings;
        // Both names are released whether or not the test took them; a name still held would make
        // a later test in this process see a running copy.
        releaseInstanceGuard("TALVOR");
        releaseInstanceGuard("OTHER");
        setInstanceGuardFolder(QString());
    }
};

} // namespace

TEST(Start, DataFileArgumentDropsEnclosingQuotes) {
    struct Case {
        QStringList args;
        const char* expected;
    };
    // Quotes go only as a pair: a lone opening quote stays part of the name, and a bare pair
    // leaves an empty string. Index 0 is the program, so the file is the argument at index 1; a
    // second file is ignored and a missing one gives an empty string.
    const Case cases[] = {
        {{"talvor"}, ""},
        {{"talvor", "/d/A.TVD"}, "/d/A.TVD"},
        {{"talvor", "\"/d/Proje Verisi/A B.TVD\""}, "/d/Proje Verisi/A B.TVD"},
        {{"talvor", "\"/d/yarım.TVD"}, "\"/d/yarım.TVD"},
        {{"talvor", "\"\""}, ""},
        {{"talvor", "first.TVD", "second.TVD"}, "first.TVD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(APP::dataFileArgument(c.args), c.expected) << c.args.join('|').toStdString();
}

TEST(Start, GuardIsHeldOncePerName) {
    GuardFolder g;
    // The question also takes the guard: false means that the name was free and is now held, with
    // its lock file in the folder.
    EXPECT_FALSE(ISAPPRUNNING("TALVOR"));
    EXPECT_TRUE(QFileInfo::exists(g.folder + "/TALVOR.lock"));
    // The holder gets true as well when it asks again, which lets other tests play both copies in
    // one process.
    EXPECT_TRUE(ISAPPRUNNING("TALVOR"));
    EXPECT_FALSE(ISAPPRUNNING("OTHER"));
    releaseInstanceGuard("TALVOR");
    EXPECT_FALSE(ISAPPRUNNING("TALVOR"));
}

TEST(Start, GuardNeverGoesIntoAFolderOthersCanWrite) {
    GuardFolder g;
    // The user's own data folder, for this test only.
    const QString dataHome = talvortest::tempDir();
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    const QString shared = talvortest::tempDir() + "/shared";
    ASSERT_TRUE(QDir().mkpath(shared));
    // Set explicitly because the mode mkpath gives depends on the process's umask.
    ASSERT_TRUE(QFile::setPermissions(shared, QFileDevice::Permissions(0x7777))); // rwx for all
    const QString link = talvortest::tempDir() + "/link";
    // The link's target is the test's own private folder, checked as private at the end, so the
    // refusal must come from the path being a link.
    ASSERT_TRUE(QFile::link(g.folder, link));
    for (const QString& unsafe : {shared, link}) {
        SCOPED_TRACE(unsafe.toStdString());
        setInstanceGuardFolder(unsafe);
        EXPECT_FALSE(isPrivateFolder(unsafe));
        const QString used = instanceGuardFolder();
        // The refused folder is replaced by one below the user's data folder, not by running
        // without a guard.
        EXPECT_TRUE(used.startsWith(dataHome + "/")) << used.toStdString();
        EXPECT_TRUE(isPrivateFolder(used));
        EXPECT_FALSE(ISAPPRUNNING("TALVOR"));
        EXPECT_TRUE(QFileInfo::exists(used + "/TALVOR.lock"));
        EXPECT_FALSE(QFileInfo::exists(unsafe + "/TALVOR.lock"));
        // The next pass expects to take the same name again.
        releaseInstanceGuard("TALVOR");
    }
    EXPECT_TRUE(isPrivateFolder(g.folder));
    // A null array means the variable was not set, which differs from set but empty, so it is
    // removed instead of being set to an empty value.
    if (oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldDataHome);
}

TEST(Start, GuardLeftByADeadCopyDoesNotBlock) {
    GuardFolder g;
    // The pid of a process that has ended.
    QProcess gone;
    gone.start("/bin/true", {});
    ASSERT_TRUE(gone.waitForStarted());
    // Read while the process runs, since QProcess reports 0 once it has ended.
    const qint64 pid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile lock(g.folder + "/TALVOR.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // The host written is this machine, so the pid is one that can be looked up here and found
    // dead.
    lock.write(QByteArray::number(pid) + "\ntalvor\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    EXPECT_FALSE(ISAPPRUNNING("TALVOR"));
}

TEST(Start, SecondCopyShowsTheBoxAndCreatesNothing) {
    GuardFolder g;
    ui::ScriptedUiGuard ui;
    // The guard is now held by this process, so the STARTUP below takes the part of the second
    // copy.
    ASSERT_FALSE(ISAPPRUNNING("TALVOR")); // the first copy
    APP app;
    bool setupRan = false;
    app.setShellSetup([&](STANDARDSHELLWINDOW*) { setupRan = true; });
    app.splashPauseMs = 0;
    EXPECT_FALSE(app.STARTUP({"talvor", "/d/A.TVD"}));
    ASSERT_EQ(ui->requests.size(), 1);
    const ui::UiRequest& r = ui->requests.first();
    EXPECT_EQ(r.text, "TALVOR 2.0 hazır yüklü...\r\nGörev çubuğunda olabilir!");
    EXPECT_EQ(r.caption, "Hata...");
    EXPECT_EQ(r.icon, ui::Icon::Stop);
    EXPECT_EQ(r.buttons, ui::Buttons::Ok);
    EXPECT_FALSE(r.hadOwner);
    EXPECT_EQ(app.shell(), nullptr);
    EXPECT_EQ(app.splash(), nullptr);
    EXPECT_EQ(STANDARDSHELLWINDOW::instance(), nullptr);
    EXPECT_FALSE(setupRan);
}

TEST(Start, StartUpShowsSplashAndCentredShellInOrder) {
    GuardFolder g;
    ui::ScriptedUiGuard ui;
    // German writes a decimal comma, so the point expected below can only come from start-up.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    rt::setNeutral();
    APP app;
    app.splashPauseMs = 0;
    QStringList order;
    // Runs inside STARTUP, at the moment when the splash is up and the shell exists but is still
    // hidden.
    app.setShellSetup([&](STANDARDSHELLWINDOW* shell) {
        order << "setup";
        EXPECT_FALSE(shell->isVisible());
        EXPECT_NE(app.splash(), nullptr);
    });
    ASSERT_TRUE(app.STARTUP({"talvor"}));
    EXPECT_EQ(app.commandLineFile(), "");
    EXPECT_EQ(order, QStringList{"setup"});
    EXPECT_TRUE(ui->requests.isEmpty());
    // Settings fixed whatever the locale.
    EXPECT_EQ(rt::dateFormat(), "DD/MM/YYYY");
    EXPECT_EQ(QLocale().decimalPoint(), ".");
    EXPECT_EQ(talvor::state().cProgKlasoru, QDir::cleanPath(QCoreApplication::applicationDirPath()));
    EXPECT_FALSE(talvor::state().cProgKlasoru.endsWith('/'));
    EXPECT_TRUE(rt::settings().searchPath.endsWith(talvor::state().cProgKlasoru));

    STANDARDSHELLWINDOW* shell = app.shell();
    ASSERT_NE(shell, nullptr);
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(shell->windowTitle(), STANDARDSHELLWINDOW::noFileCaption());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Centres are whole pixels, so halving odd and even sizes can differ by one on each axis, two
    // in all.
    EXPECT_LE((shell->geometry().center() - area.center()).manhattanLength(), 2);

    // Becomes null when the splash is deleted, which is how its end is seen below.
    QPointer<SPLASHSCREEN> splash = app.splash();
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(splash->closeTimer()->isActive());
    EXPECT_EQ(splash->closeTimer()->interval(), 3000);
    EXPECT_TRUE(splash->closeTimer()->isSingleShot());
    // The timer fires: the splash is gone.
    splash->TIMER();
    // A deferred delete waits for the event loop, which this test does not run, so it is delivered
    // by hand. Calling TIMER directly likewise saves the three seconds.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(splash.isNull());
    // GuardFolder does not restore the default locale.
    QLocale::setDefault(QLocale::c());
}

TEST(Start, CommandLineFileIsHandedToTheShellQuotesRemoved) {
    GuardFolder g;
    ui::ScriptedUiGuard ui;
    APP app;
    app.splashPauseMs = 0;
    ASSERT_TRUE(app.STARTUP({"talvor", "\"/tmp/Proje Verisi/A B.TVD\""}));
    EXPECT_EQ(app.commandLineFile(), "/tmp/Proje Verisi/A B.TVD");
    ASSERT_NE(app.shell(), nullptr);
    EXPECT_TRUE(app.shell()->isVisible());
}

TEST(Splash, TextPictureAndSize) {
    SPLASHSCREEN splash;
    EXPECT_EQ(splash.windowTitle(), "Dialog Caption");
    EXPECT_EQ(splash.SPLASHTEXT()->text(),
              "     TALVOR 2.0     \nYATIRIM PROJELERİ EKONOMİK DEĞERLENDİRME PROGRAMI");
    EXPECT_EQ(SPLASHSCREEN::picture().size(), QSize(341, 296));
    EXPECT_TRUE(splash.SPLASHTEXT()->font().bold());
    EXPECT_EQ(splash.SPLASHTEXT()->font().pointSize(), 12);
    EXPECT_EQ(splash.size(), QSize(366, 401));
}

TEST(Start, SecondProcessShowsTheGuardsTextAndEndsWithoutAWindow) {
    const QString program = QStringLiteral(TALVOR_BINARY_DIR) + "/talvor";
    if (!QFileInfo(program).isExecutable())
        GTEST_SKIP() << "the program is not built: " << program.toStdString();
    GuardFolder g;
    ASSERT_FALSE(ISAPPRUNNING("TALVOR")); // this test is the first copy
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the child at the folder where this test holds the guard; otherwise it would look
    // elsewhere and start as a first copy.
    env.insert("TALVOR_RUNTIME_DIR", g.folder);
    // The box's caption and text go to the error stream, so nobody has to click it away.
    env.insert("TALVOR_MESSAGES", "stderr");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(program, {});
    ASSERT_TRUE(second.waitForStarted());
    // A child that failed to notice the guard would go on running as the program, and the limit
    // turns that into a failure.
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    // Being the second copy is not reported as an error to the caller.
    EXPECT_EQ(second.exitCode(), 0);
    const QString err = QString::fromUtf8(second.readAllStandardError());
    EXPECT_TRUE(err.contains("Hata...\nTALVOR 2.0 hazır yüklü...\r\nGörev çubuğunda olabilir!\n"))
        << err.toStdString();
}

TEST(Start, StderrMessagesAnswerMessageBoxesOnlyAndLeaveDialogsWorking) {
    StderrMessages services;
    // The answer depends on the buttons offered: Ok where it is the only one, No for yes/no,
    // Cancel where it exists, so an unattended question is never agreed to.
    EXPECT_EQ(services.message(nullptr, "Hata...", "metin", ui::Icon::Stop, ui::Buttons::Ok), ui::Reply::Ok);
    EXPECT_EQ(services.message(nullptr, "Uyarı...", "soru", ui::Icon::Question, ui::Buttons::YesNo),
              ui::Reply::No);
    EXPECT_EQ(services.message(nullptr, "Seçiniz...", "soru", ui::Icon::Stop, ui::Buttons::YesNoCancel),
              ui::Reply::Cancel);
    // The program's own dialogs are shown and their answer counts.
    QDialog dialog;
    bool shown = false;
    // Queued beforehand because execDialog blocks; it fires once the dialog's own loop runs, and
    // the 1 returned is QDialog's Accepted.
    QTimer::singleShot(0, &dialog, [&] {
        shown = dialog.isVisible();
        dialog.accept();
    });
    EXPECT_EQ(services.execDialog(&dialog), 1);
    EXPECT_TRUE(shown);
}

namespace {
// Declared before the APP in a test, so it is destroyed after it, and the file is closed only when
// the APP is gone. The pointer may be null when no file was opened.
struct DataFileReset {
    ~DataFileReset() {
        auto& s = talvor::state();
        if (s.oVeriDosyasi) s.oVeriDosyasi->close();
        s.oVeriDosyasi.reset();
        s.cVeriDosyasi.clear();
        s.resetDataModel();
    }
};
} // namespace

TEST(Start, QuotedDataFileWithBlanksIsOpenedBeforeTheShellShows) {
    GuardFolder g;
    DataFileReset reset;
    ui::ScriptedUiGuard ui;
    const QString folder = talvortest::tempDir() + "/Proje Verisi";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + "/Çiftlik Projesi.TVD";
    // Works on a copy, so the shared test data stays as it is whatever the program writes.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALVOR_TEST_DATA) + "/analysis/CIFTLIK.TVD", path));
    // QFile::copy carries the permissions over, so a copy of read-only test data would be
    // read-only too.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    APP app;
    app.splashPauseMs = 0;
    ASSERT_TRUE(app.STARTUP({"talvor", "\"" + path + "\""}));
    EXPECT_TRUE(ui->messageTexts().isEmpty()) << ui->messageTexts().join('|').toStdString();
    EXPECT_TRUE(talvor::state().isDataFileOpen());
    EXPECT_EQ(app.shell()->windowTitle(), "TALVOR 2.0 - " + path);
    EXPECT_TRUE(app.shell()->shellMenu()->isItemEnabled(28374)); // close
    EXPECT_TRUE(app.shell()->isVisible());
}

TEST(Start, AFileThatIsNoDataFileIsRefusedAndTheEmptyShellShows) {
    GuardFolder g;
    DataFileReset reset;
    ui::ScriptedUiGuard ui;
    APP app;
    app.splashPauseMs = 0;
    // A refused file does not stop start-up: STARTUP still returns true after one message, and the
    // shell shows as it does without an argument.
    ASSERT_TRUE(app.STARTUP({"talvor", "/tmp/rapor.txt"}));
    ASSERT_EQ(ui->messageCount(), 1);
    EXPECT_EQ(ui->requests.first().caption, "Hata...");
    EXPECT_FALSE(talvor::state().isDataFileOpen());
    ASSERT_NE(app.shell(), nullptr);
    EXPECT_TRUE(app.shell()->isVisible());
    EXPECT_EQ(app.shell()->windowTitle(), STANDARDSHELLWINDOW::noFileCaption());
    // The same item is enabled in the test above, where a file is open.
    EXPECT_FALSE(app.shell()->shellMenu()->isItemEnabled(28374));
}
