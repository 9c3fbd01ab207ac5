#pragma once
// The operating income of the open data file, edited in a grid.
#include "itementrywindow.h"

class ISLE_GEL_WIN : public ItemEntryWindow {
    Q_OBJECT
  public:
    explicit ISLE_GEL_WIN(QWidget* owner = nullptr) : ItemEntryWindow(Kind::IsGel, owner) {}
};
