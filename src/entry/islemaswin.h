#pragma once
// The operating costs of the open data file, edited in a grid.
#include "itementrywindow.h"

class ISLE_MAS_WIN : public ItemEntryWindow {
    Q_OBJECT
  public:
    explicit ISLE_MAS_WIN(QWidget* owner = nullptr) : ItemEntryWindow(Kind::IsMas, owner) {}
};
