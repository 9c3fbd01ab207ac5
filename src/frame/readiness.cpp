/*
 * Checks the tables in talvor::state() for blank fields. ISALLOKAY tolerates incomplete rows
 * beside a complete one, whereas a single blank field fails SALLOKAY.
 */
#include "readiness.h"

#include "talvorstate.h"

namespace {

bool isBlank(const talvor::ItemRow& row, int field) {
    // A row too short to hold the field counts as blank, which also keeps at() within range.
    return field >= row.size() || row.at(field).trimmed().isEmpty();
}

// Rows whose year (field 0) and amount (field 4) are both filled in.
int completeRows(const talvor::ItemTable& table) {
    int count = 0;
    for (const talvor::ItemRow& row : table)
        if (!isBlank(row, 0) && !isBlank(row, 4)) ++count;
    return count;
}

} // namespace

bool ISALLOKAY() {
    const talvor::TalvorState& s = talvor::state();
    return completeRows(s.aYatMas) >= 1 && completeRows(s.aIsMas) >= 1 && completeRows(s.aIsGel) >= 1;
}

bool SALLOKAY() {
    const talvor::TalvorState& s = talvor::state();
    // Without this an empty series would pass the loop.
    if (s.aSeri.size() < 4) return false;
    for (const talvor::ItemRow& row : s.aSeri)
        if (isBlank(row, 0) || isBlank(row, 1) || isBlank(row, 2)) return false;
    return true;
}
