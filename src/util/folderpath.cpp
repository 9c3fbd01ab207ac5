/*
 * Turns Windows folder numbers into desktop paths and settles where the utility classes keep their
 * configuration. A lookup picks the standard location from the number's low byte; the flags in the
 * high byte then decide whether the folder is created or checked before its cleaned path is
 * returned. The configuration folder is worked out separately, from the environment or a setting
 * held for the whole process.
 */
#include "folderpath.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString& configFolderSetting() {
    // Built on first use, so it can be set even while other static objects are still being
    // constructed.
    static QString folder;
    return folder;
}
} // namespace

QString QELGETFOLDERPATH(int csidl) {
    QString path;
    const auto standard = [](QStandardPaths::StandardLocation where) {
        return QStandardPaths::writableLocation(where);
    };
    // The flags are stripped first: 0x801a selects the same case as 0x001a.
    switch (csidl & ~CSIDL_FLAG_MASK) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
        path = standard(QStandardPaths::DesktopLocation);
        break;
    case CSIDL_PERSONAL:
        path = standard(QStandardPaths::DocumentsLocation);
        break;
    case CSIDL_MYMUSIC:
        path = standard(QStandardPaths::MusicLocation);
        break;
    case CSIDL_MYVIDEO:
        path = standard(QStandardPaths::MoviesLocation);
        break;
    case CSIDL_MYPICTURES:
        path = standard(QStandardPaths::PicturesLocation);
        break;
    case CSIDL_FONTS:
        path = standard(QStandardPaths::FontsLocation);
        break;
    case CSIDL_TEMPLATES:
        path = standard(QStandardPaths::HomeLocation) + QStringLiteral("/Templates");
        break;
    case CSIDL_APPDATA:
        path = standard(QStandardPaths::GenericConfigLocation);
        break;
    case CSIDL_LOCAL_APPDATA:
        path = standard(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_INTERNET_CACHE:
        path = standard(QStandardPaths::GenericCacheLocation);
        break;
    case CSIDL_PROFILE:
        path = standard(QStandardPaths::HomeLocation);
        break;
    default:
        return {};
    }
    if (path.isEmpty()) return {};
    // Creation comes before the check below, so a folder just made passes it.
    if ((csidl & CSIDL_FLAG_CREATE) && !QDir().mkpath(path)) return {};
    if (!(csidl & CSIDL_FLAG_DONT_VERIFY) && !QFileInfo(path).isDir()) return {};
    return QDir::cleanPath(path);
}

QString utilConfigFolder() {
    const QString env = qEnvironmentVariable("TALVOR_CONFIG_DIR");
    if (!env.isEmpty()) return env;
    if (!configFolderSetting().isEmpty()) return configFolderSetting();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Talvor");
}

// An empty text drops the setting, and the default folder applies again.
void setUtilConfigFolder(const QString& folder) {
    configFolderSetting() = folder;
}
