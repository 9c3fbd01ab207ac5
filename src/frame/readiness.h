#pragma once
// Whether the item tables are complete enough for the appraisal and for the
// forecast. Both only read talvor::state().

// True when each of the three cost and income tables has at least one row with
// a non-blank year and a non-blank amount.
bool ISALLOKAY();
// True when the time series has at least 4 rows and every row's number, year
// label and production are non-blank.
bool SALLOKAY();
