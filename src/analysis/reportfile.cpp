#include "reportfile.h"

#include "frame/talvorstate.h"
#include "platform/core/codepage.h"
#include "platform/core/savefile.h"

#include <QFileInfo>

namespace talvor::analysis {

bool writeReportFile(const QString& path, const QString& text) {
    const QFileInfo target(path);
    // Never the open data file, under whatever name: the same path, or links
    // (of the report's name or of the data file's) that lead to the same file.
    const QString data = state().dataFilePath();
    if (!data.isEmpty()) {
        const QFileInfo dataInfo(data);
        if (dataInfo.absoluteFilePath() == target.absoluteFilePath()) return false;
        const QString canonicalData = dataInfo.canonicalFilePath();
        if (!canonicalData.isEmpty() && canonicalData == target.canonicalFilePath()) return false;
    }
    // A link under the report's name is replaced by the report itself, never
    // written through: whatever it points to stays as it is.
    if (target.isSymLink()) return saveWholeFile(path, cp1254::encode(text), nullptr, SaveLinks::Replace);
    if (target.exists()) {
        if (!target.isFile()) return false;
        // Read-only is the owner's missing write bit, whoever runs the program.
        if (!(target.permissions() & QFileDevice::WriteOwner)) return false;
    }
    return saveWholeFile(path, cp1254::encode(text), nullptr, SaveLinks::Replace);
}

} // namespace talvor::analysis
