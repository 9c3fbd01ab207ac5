#include "start.h"

#include "fonksmesaj.h"
#include "platform/core/rt.h"
#include "splashscreen.h"
#include "standardshellwindow.h"
#include "talvorstate.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTranslator>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString gGuardFolder;

// Guards held by this process, by name; never released before the end.
QHash<QString, QLockFile*>& heldGuards() {
    static QHash<QString, QLockFile*> guards;
    return guards;
}

} // namespace

bool isPrivateFolder(const QString& folder) {
    struct stat st {};
    // lstat: a link in its place could lead anywhere.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

QString privateDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty()) folder = QDir::homePath() + QStringLiteral("/.local/share/talvor");
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
}

ui::Reply StderrMessages::message(QWidget*, const QString& caption, const QString& text, ui::Icon,
                                  ui::Buttons buttons) {
    std::fprintf(stderr, "%s\n%s\n", caption.toUtf8().constData(), text.toUtf8().constData());
    std::fflush(stderr);
    switch (buttons) {
    case ui::Buttons::Ok:
        return ui::Reply::Ok;
    case ui::Buttons::YesNo:
        return ui::Reply::No;
    case ui::Buttons::OkCancel:
    case ui::Buttons::YesNoCancel:
        break;
    }
    return ui::Reply::Cancel;
}

QString instanceGuardFolder() {
    QString wanted = gGuardFolder;
    if (wanted.isEmpty()) wanted = qEnvironmentVariable("TALVOR_RUNTIME_DIR");
    if (wanted.isEmpty()) wanted = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!wanted.isEmpty()) {
        if (!QFileInfo::exists(wanted) && QDir().mkpath(wanted))
            QFile::setPermissions(wanted, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (isPrivateFolder(wanted)) return wanted;
    }
    // Never a folder others can write to: there anyone could take the name first
    // and keep the program from starting.
    return privateDataFolder();
}

void setInstanceGuardFolder(const QString& folder) {
    gGuardFolder = folder;
}

bool ISAPPRUNNING(const QString& name) {
    if (heldGuards().contains(name)) return true; // it exists already: ours
    const QString folder = instanceGuardFolder();
    if (!isPrivateFolder(folder)) return true;
    auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(name + QStringLiteral(".lock")));
    // Never call a live copy's guard stale because of its age; a guard whose
    // process is gone is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return true;
    heldGuards().insert(name, lock.release());
    return false;
}

void releaseInstanceGuard(const QString& name) {
    if (QLockFile* lock = heldGuards().take(name)) {
        lock->unlock();
        delete lock;
    }
}

QString alreadyRunningText() {
    return QStringLiteral("TALVOR 2.0 hazır yüklü...\r\nGörev çubuğunda olabilir!");
}

namespace {

// Texts of Qt's dialogs that its Turkish catalogue leaves in English. Some it
// has, but under the name of the class that used them before: the file
// dialog's words for a folder, a drive or an unknown file.
class MissingQtTexts : public QTranslator {
  public:
    MissingQtTexts(const QTranslator* catalogue, QObject* parent)
        : QTranslator(parent), m_catalogue(catalogue) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override {
        if (qstrcmp(context, "QFontDialog") == 0 && qstrcmp(sourceText, "Stri&keout") == 0)
            return QStringLiteral("Üs&tü çizili");
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0)
            return m_catalogue->translate("QFileDialog", sourceText, disambiguation, n);
        return {};
    }

  private:
    const QTranslator* m_catalogue;
};

} // namespace

bool installQtTranslations() {
    static QTranslator* translator = nullptr;
    if (translator) return true;
    auto* loaded = new QTranslator(qApp);
    if (!loaded->load(QStringLiteral("qtbase_tr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete loaded;
        return false;
    }
    QCoreApplication::installTranslator(loaded);
    // Asked first: fills the gaps of Qt's own catalogue.
    QCoreApplication::installTranslator(new MissingQtTexts(loaded, qApp));
    translator = loaded;
    return true;
}

APP::APP(QObject* parent) : QObject(parent) {}

APP::~APP() {
    delete m_splash;
    delete m_shell;
}

QString APP::dataFileArgument(const QStringList& arguments) {
    if (arguments.size() < 2) return {};
    QString name = arguments.at(1);
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    return name;
}

void APP::INITIALIZE() {
    rt::settings().decimalSeparator = QLatin1Char('.');
    rt::settings().searchPath =
        rt::startupSearchPath(qEnvironmentVariable("PATH"), talvor::state().cProgKlasoru);
    m_splash = new SPLASHSCREEN(nullptr);
    m_splash->SHOW(splashPauseMs);
}

bool APP::STARTUP(const QStringList& arguments) {
    // Fixed settings, whatever the user's locale says.
    rt::fixStartupSettings();
    QLocale::setDefault(QLocale::c());
    installQtTranslations();

    if (ISAPPRUNNING(QStringLiteral("TALVOR"))) {
        ERRMESS(nullptr, QString(), alreadyRunningText());
        return false;
    }

    talvor::TalvorState& s = talvor::state();
    s.cProgKlasoru = QDir::cleanPath(QCoreApplication::applicationDirPath());
    s.cProgSurucu.clear(); // no drive letters here

    INITIALIZE();

    m_file = dataFileArgument(arguments);

    m_shell = new STANDARDSHELLWINDOW(nullptr);
    if (m_setup) m_setup(m_shell);
    if (!m_file.isEmpty()) m_shell->DOOPENFILE(m_file);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Three quarters of the screen, never smaller than the shell's own size.
        const QSize size = m_shell->size().expandedTo(area.size() * 3 / 4).boundedTo(area.size());
        m_shell->resize(size);
        m_shell->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    }
    m_shell->show();
    if (m_splash) m_splash->raise();
    return true;
}

int APP::START(const QStringList& arguments) {
    static StderrMessages log;
    if (qEnvironmentVariable("TALVOR_MESSAGES") == QLatin1String("stderr")) ui::setServices(&log);
    if (!STARTUP(arguments)) return 0;
    m_shell->setAttribute(Qt::WA_DeleteOnClose);
    QApplication::setQuitOnLastWindowClosed(false);
    connect(m_shell, &QObject::destroyed, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}
