#include "reportfile.h"

#include "frame/talvorstate.h"
#include "platform/core/codepage.h"

#include <QFileInfo>
#include <QSaveFile>

namespace talvor::analysis {

bool writeReportFile(const QString& path, const QString& text) {
    const QFileInfo target(path);
    if (target.exists()) {
        if (!target.isFile()) return false;
        // Read-only is the owner's missing write bit, whoever runs the program.
        if (!(target.permissions() & QFileDevice::WriteOwner)) return false;
    }
    const QString data = state().dataFilePath();
    if (!data.isEmpty() && QFileInfo(data).absoluteFilePath() == target.absoluteFilePath()) return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = cp1254::encode(text);
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace talvor::analysis
