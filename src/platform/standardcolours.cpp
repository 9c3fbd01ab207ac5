/*
 * Returns a fixed shade for a number; 7 and any other number not listed give white.
 */
#include "standardcolours.h"

QColor standardColour(int number) {
    switch (number) {
    case 0:
        return QColor(0, 0, 0);
    case 1:
        return QColor(0, 0, 128);
    case 2:
        return QColor(212, 208, 200);
    case 3:
        return QColor(128, 128, 128);
    default:
        return QColor(255, 255, 255);
    }
}
