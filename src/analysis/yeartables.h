#pragma once
#include "frame/talvorstate.h"

#include <QString>

// The year tables of an appraisal run: totals per year of the three item
// tables and the straight-line depreciation charges, made contiguous from
// year 0 by gap filling. They read the item tables of the process state.

// Investment totals per year, from aYatMas.
talvor::YearTable DYATMAS();
// Operating-cost totals per year, from aIsMas.
talvor::YearTable DISMAS();
// Operating-income totals per year, from aIsGel; sets nMaxGelYil to the last
// income year (0 when there is no income item).
talvor::YearTable DISGEL();
// Depreciation charges per year, from the aYatMas items with a rate.
talvor::YearTable DISAMORT();
// Fills the gaps of aYilYat, aYilMas, aYilGel and aYilAmort in place.
void ACOMPANSATE();

namespace talvor::analysis {

// Totals of one item table: rows with a year and an amount, summed per year.
YearTable yearTotals(const ItemTable& items);
// Depreciation charges of investment items.
YearTable depreciation(const ItemTable& investments);
// Gap filling of one table. With carryAmount the filler after the initial
// investment period repeats the previous year's amount; otherwise it is 0.
void fillGaps(YearTable& table, bool carryAmount, double initialPeriod);

// Steps of a run before the report: marks the present-value totals as not
// computed, rebuilds the four year tables and, unless investment, operating
// cost and income tables are all empty (then false), fills their gaps.
bool prepareYearTables();

// The year tables index their rows by year, so every year they would use must
// be a whole number from 0 to 99. Returns the error text naming the table and
// the offending text, or an empty text when all years are sound.
QString invalidYearMessage();

} // namespace talvor::analysis
