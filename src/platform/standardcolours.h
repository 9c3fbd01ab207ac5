#pragma once
#include <QColor>

// The numbered standard colours that windows name: 0 black, 1 blue, 2 the
// background of caption rows, 3 grid lines, 7 white. One set of shades for the
// whole program.
QColor standardColour(int number);
