#pragma once
// SMARTSLE: an edit whose first typed character replaces the old text, and
// where Enter moves on to the next such edit of the owner window with its
// text selected.
#include <QLineEdit>

namespace edit {

class SMARTSLE : public QLineEdit {
    Q_OBJECT
  public:
    SMARTSLE(QWidget* owner = nullptr, int id = 0, const QPoint& point = {}, const QSize& size = {});

    bool LEMPTIED = false;

    // Focuses the SMARTSLE that follows the given edit among its owner's
    // controls (the first after the last); returns the edit.
    QWidget* NEXTSLE(QWidget* edit);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

} // namespace edit

using edit::SMARTSLE;
