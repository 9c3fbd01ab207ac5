/*
 * Builds the one shared state on first use and clears its data model in place, so references to it
 * stay valid.
 */
#include "talvorstate.h"

namespace talvor {

void TalvorState::resetDataModel() {
    aSecim.clear();
    aYilYat.clear();
    aYilMas.clear();
    aYilGel.clear();
    aYilAmort.clear();
    aYatMas.clear();
    aIsMas.clear();
    aIsGel.clear();
    aSeri.clear();
    lYatMasDeg = lIsMasDeg = lIsGelDeg = lSeriDeg = false;
    // The present-value totals keep their old numbers; this flag alone marks them as not ready.
    lNbdHazir = false;
    nFaiz = 0.0;
    nFaizOndalik = 2;
    nIlkYatSure = 0.0;
    cRapor.clear();
    cRaporDosya.clear();
}

TalvorState& state() {
    static TalvorState s;
    return s;
}

} // namespace talvor
