#pragma once
// QELDROPDOWNBITMAPBUTTON: the bitmap button with a 14-pixel drop-down arrow area
// at its right edge; picture, caption and focus are laid out left of it.
#include "controls/kit/qelbitmapbutton.h"

class QELDROPDOWNBITMAPBUTTON : public QELBITMAPBUTTON {
    Q_OBJECT
  public:
    using QELBITMAPBUTTON::QELBITMAPBUTTON;

    void _GETCLIENTRECT(QRect& rect) const override;
    void _DRAWCONTROL(QPainter& painter) override;
};
