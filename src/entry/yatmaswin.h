#pragma once
// The investment costs of the open data file, edited in a grid.
#include "itementrywindow.h"

class YAT_MAS_WIN : public ItemEntryWindow {
    Q_OBJECT
  public:
    explicit YAT_MAS_WIN(QWidget* owner = nullptr) : ItemEntryWindow(Kind::YatMas, owner) {}
};
