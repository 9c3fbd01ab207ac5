#pragma once
// A data window with the mouse tracking of NEWDIALOGWINDOW. No window of the
// program derives from it; it is here for windows that want MOUSEENTER and
// MOUSEEXIT on their controls.
#include "newdialogwindow.h"

#include <QWidget>

namespace talvor {

class NEWDATAWINDOW : public QWidget {
    Q_OBJECT
  public:
    explicit NEWDATAWINDOW(QWidget* owner = nullptr, Qt::WindowFlags flags = {});
    MouseTracker* mouseTracker() const { return tracker_; }

  private:
    MouseTracker* tracker_;
};

} // namespace talvor

using talvor::NEWDATAWINDOW;
