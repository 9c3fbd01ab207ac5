#pragma once
// A data dialog with the mouse tracking of NEWDIALOGWINDOW. No window of the
// program derives from it.
#include "newdialogwindow.h"

#include <QDialog>

namespace talvor {

class NEWDATADIALOG : public QDialog {
    Q_OBJECT
  public:
    explicit NEWDATADIALOG(QWidget* owner = nullptr, Qt::WindowFlags flags = {});
    MouseTracker* mouseTracker() const { return tracker_; }

  private:
    MouseTracker* tracker_;
};

} // namespace talvor

using talvor::NEWDATADIALOG;
