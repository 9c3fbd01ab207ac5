#pragma once
#include <QVariant>

// Sum and average over a range of a list. Positions count from 1; a null
// start or end takes its default (1 and the list's length). A number adds its
// value, a text its length, anything else nothing.
double FT_ASUM(const QVariant& list, const QVariant& start = QVariant(), const QVariant& end = QVariant());
double FT_AAVG(const QVariant& list, const QVariant& start = QVariant(), const QVariant& end = QVariant());
