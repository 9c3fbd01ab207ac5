#pragma once
// Small additions to the drawing classes that the kit's controls use: taking over
// a brush or pen, copying a font's description, and a control's client area as a
// box at the origin. Qt's drawing objects are values, so "taking over" a handle is
// a copy that shares the same data.
#include <QBrush>
#include <QFont>
#include <QPen>
#include <QRect>

class QWidget;

QBrush brushFromHandle(const QBrush& handle);
QPen penFromHandle(const QPen& handle);
// A new font with the description of the given one (face, height, weight, italic,
// underline, strike-out, stretch...). Out-of-range values (a negative weight) are
// brought into range instead of failing.
QFont fontFromHandle(const QFont& handle);

// The control's client area as a box with its origin at (0, 0).
QRect CANVASAREA(const QWidget* control);

// The stock fonts the kit falls back to: the variable-pitch font of the desktop
// and its default GUI font.
enum class StockFont { AnsiVar, DefaultGui, System };
QFont stockFont(StockFont which);
