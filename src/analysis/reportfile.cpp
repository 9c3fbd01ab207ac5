#include "reportfile.h"

#include "frame/talvorstate.h"
#include "platform/core/codepage.h"
#include "platform/core/savefile.h"

#include <QFileInfo>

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
    return saveWholeFile(path, cp1254::encode(text));
}

} // namespace talvor::analysis
