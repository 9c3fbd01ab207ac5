/*
 * Sums or averages part of a list held in a QVariant. Both functions correct the bounds with
 * range() and turn elements into numbers with valueOf(); the average takes its numerator from
 * FT_ASUM. A value that is no list, or an empty list, gives 0.0.
 */
#include "ftarray.h"

#include "platform/core/rt.h"

#include <QVariantList>

namespace {

bool isList(const QVariant& v) {
    return v.typeId() == QMetaType::QVariantList;
}

// The range of positions after the defaults and corrections.
void range(qsizetype length, const QVariant& start, const QVariant& end, qsizetype& s, qsizetype& e) {
    // The end is settled first because the start is checked against it: of 5 elements, 4 to 9
    // becomes 4 to 5, but 4 to 2 becomes 1 to 2.
    e = end.isNull() ? length : end.toLongLong();
    if (e < 1 || e > length) e = length;
    s = start.isNull() ? 1 : start.toLongLong();
    if (s < 1 || s > e) s = 1;
}

double valueOf(const QVariant& v) {
    if (rt::isNumber(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QString) return static_cast<double>(v.toString().size());
    return 0.0;
}

} // namespace

double FT_ASUM(const QVariant& list, const QVariant& start, const QVariant& end) {
    if (!isList(list)) return 0.0;
    const QVariantList l = list.toList();
    if (l.isEmpty()) return 0.0;
    qsizetype s = 1, e = 1;
    range(l.size(), start, end, s, e);
    double sum = 0.0;
    for (qsizetype i = s; i <= e; ++i)
        sum += valueOf(l.at(i - 1));
    return sum;
}

double FT_AAVG(const QVariant& list, const QVariant& start, const QVariant& end) {
    if (!isList(list)) return 0.0;
    const QVariantList l = list.toList();
    if (l.isEmpty()) return 0.0;
    qsizetype s = 1, e = 1;
    range(l.size(), start, end, s, e);
    // Elements that add nothing still count in the divisor.
    return FT_ASUM(list, start, end) / static_cast<double>(e - s + 1);
}
