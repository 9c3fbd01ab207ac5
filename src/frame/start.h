#pragma once
// The program's start-up: fixed settings, the single-instance guard, the
// splash, the shell with the data file named on the command line, the loop.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/uiservices.h"
#include "splashscreen.h"
#include "standardshellwindow.h"

// True when another copy already runs (or the guard cannot be made). The guard
// is a lock file of that name in the runtime folder, held until the process
// ends; a lock left by a copy that died does not count. Asking twice in one
// process answers true the second time.
bool ISAPPRUNNING(const QString& name);
// The folder of the guard: $TALVOR_RUNTIME_DIR, else the user's runtime folder;
// either one only when it is a folder of this user that no one else may write
// to, else the user's own data folder. Tests may set another (empty: back to
// that rule); it is checked the same way.
QString instanceGuardFolder();
// A folder (not a link) owned by this user, not writable by group or others.
bool isPrivateFolder(const QString& folder);
void setInstanceGuardFolder(const QString& folder);
// Lets go of a guard this process holds (for tests).
void releaseInstanceGuard(const QString& name);

// The text of the box a second copy shows.
QString alreadyRunningText();

// Qt's own Turkish texts for its standard dialogs (file, font, colour,
// printer): loaded once from Qt's translation folder; false when they are
// not installed (the dialogs then stay in English).
bool installQtTranslations();

// The UI services of a run with nobody to press a button
// (TALVOR_MESSAGES=stderr): every message box is written to standard error
// and answered with its safe button (OK, else No, else Cancel); the program's
// own dialogs, file, font and printer dialogs are shown as usual.
class StderrMessages : public ui::QtUiServices {
  public:
    ui::Reply message(QWidget* owner, const QString& caption, const QString& text, ui::Icon icon,
                      ui::Buttons buttons) override;
};

class APP : public QObject {
    Q_OBJECT
  public:
    explicit APP(QObject* parent = nullptr);
    ~APP() override;

    // Runs after the shell is created and before the command-line file is
    // opened: the place where the libraries register their command providers.
    void setShellSetup(std::function<void(STANDARDSHELLWINDOW*)> setup) { m_setup = std::move(setup); }

    // The whole start-up and the message loop; returns the loop's exit code.
    int START(const QStringList& arguments);
    // Start-up without the loop: false when another copy runs (nothing was
    // created then).
    bool STARTUP(const QStringList& arguments);
    // Decimal separator, search path, splash.
    void INITIALIZE();

    STANDARDSHELLWINDOW* shell() const { return m_shell; }
    SPLASHSCREEN* splash() const { return m_splash; }
    QString commandLineFile() const { return m_file; }

    // The first argument after the program's path with enclosing double
    // quotes removed; "" when there is none.
    static QString dataFileArgument(const QStringList& arguments);

    // How long start-up holds after showing the splash (tests set 0).
    int splashPauseMs = 2000;

  private:
    std::function<void(STANDARDSHELLWINDOW*)> m_setup;
    QPointer<STANDARDSHELLWINDOW> m_shell;
    QPointer<SPLASHSCREEN> m_splash;
    QString m_file;
};
