#pragma once
#include "frame/talvorstate.h"

// Discounting and the economic measures of the appraisal: report sections 3
// to 9, appended to the report text from the gap-filled year tables.

// Present value of an amount n years ahead at p percent.
double PVAL(double amount, double ratePercent, int years);
// Present value of an annuity of 1 for n years at p percent.
double FAKESGEL(double ratePercent, int years);
// Compound factor for n years at p percent.
double FVALTEK(double ratePercent, int years);

// Present-value totals; section 3 when it is chosen.
void NEBUDEG();
// Section 4, profitability ratio.
void RANORAN();
// Section 5, internal rate of return.
void ICKAROR();
// Section 6, benefit-cost ratio.
void FAYMASOR();
// Section 7, break-even point.
void BASBASNOK();
// Section 8, annual values.
void YILIKDEG();
// Section 9, discounted payback period; may lower nIlkYatSure.
void AMORTSUR();

namespace talvor::analysis {

// The highest rate the internal-rate search tries, in percent.
inline constexpr int kHighestRate = 996;

// Sum of the discounted amounts of a year table; row i is year i - 1.
double presentValue(const YearTable& table, double ratePercent);

} // namespace talvor::analysis
