/*
 * Builds a plain widget whose child MouseTracker starts watching it at construction.
 */
#include "newdatawindow.h"

namespace talvor {

NEWDATAWINDOW::NEWDATAWINDOW(QWidget* owner, Qt::WindowFlags flags)
    : QWidget(owner, flags), tracker_(new MouseTracker(this)) {}

} // namespace talvor
