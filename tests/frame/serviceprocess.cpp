/*
 * Creates the folders a test service needs and ends its process, first by request and then by
 * force.
 */
#include "serviceprocess.h"

#include <QDir>
#include <QFile>

namespace servicetest {

bool prepareFolder(const QTemporaryDir& dir, std::initializer_list<const char*> subfolders, QString* error) {
    if (!dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    for (const char* sub : subfolders)
        QDir(dir.path()).mkpath(QString::fromLatin1(sub));
    // Only the owner may enter or list it, whatever the umask gave.
    QFile::setPermissions(dir.filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return true;
}

void stopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        // Waits again, so that the killed process is collected before the caller goes on.
        process.waitForFinished(5000);
    }
}

} // namespace servicetest
