/*
 * Builds a dialog with its own MouseTracker, a child deleted along with it.
 */
#include "newdatadialog.h"

namespace talvor {

NEWDATADIALOG::NEWDATADIALOG(QWidget* owner, Qt::WindowFlags flags)
    : QDialog(owner, flags), tracker_(new MouseTracker(this)) {}

} // namespace talvor
