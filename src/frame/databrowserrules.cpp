/*
 * Decides what becomes of a cell edit without touching the grid: endEdit returns an action, and
 * the caller carries it out. The checks run in a fixed order: discarded edits, choice editors,
 * emptied cells, then typed text. Only the last group is formatted by column and can be refused.
 */
#include "databrowserrules.h"

#include "frame/fonksgenel.h"

namespace talvor::databrowser {

ColumnFormat columnFormat(BrowserKind kind, int column) {
    const auto sd = [](unsigned w, unsigned d) { return ColumnFormat{true, w, d}; };
    if (kind == BrowserKind::TimeSeries) {
        switch (column) {
        case 1:
            return sd(2, 0);
        case 2:
            return sd(8, 0);
        case 3:
            return sd(11, 2);
        default:
            return {};
        }
    }
    switch (column) {
    case 1:
        return sd(2, 0);
    case 3:
        return sd(11, 2);
    case 4:
        return sd(18, 2);
    case 5:
        return sd(20, 2);
    case 6:
        if (kind == BrowserKind::InvestmentCosts) return sd(5, 2);
        return {};
    default:
        return {}; // column 2 (the item) and the rest: as typed
    }
}

bool recomputesAmounts(BrowserKind kind) {
    return kind != BrowserKind::TimeSeries;
}

bool renumbersAfterRowDelete(BrowserKind kind) {
    return kind == BrowserKind::TimeSeries;
}

// Whatever stands before the dot counts, a sign included. With width 11, twelve such characters
// are too many, while eleven pass whatever the decimals add.
bool losesIntegerDigits(const QString& text, unsigned width, unsigned decimals) {
    // SDAYA cuts from the right; see how long the text is before the cut.
    const QString whole = SDAYA(text, 4096, decimals).trimmed();
    if (whole.isEmpty()) return false;
    const qsizetype dot = whole.indexOf(QLatin1Char('.'));
    const qsizetype integerDigits = dot < 0 ? whole.size() : dot;
    return integerDigits > qsizetype(width);
}

EndEditOutcome endEdit(const EndEditInput& in) {
    EndEditOutcome out;
    if (in.endChar == kEndEsc || in.editor == EditorKind::Object || !in.sameRecord || !in.changed)
        return out; // discarded

    // This comes before the test for empty text, so an empty choice is stored and never deletes
    // the row.
    if (in.editor == EditorKind::Choice) {
        // Combo and check-box values count as column 0: stored as they are.
        out.action = EndEditAction::Store;
        out.value = in.text;
        return out;
    }

    if (in.text.isEmpty()) {
        // Without a counter the row is taken to be in use, so it is not deleted.
        const int others = in.otherFilled ? in.otherFilled() : 1;
        if (others == 0) {
            out.action = EndEditAction::DeleteRow;
            out.renumber = renumbersAfterRowDelete(in.kind);
            return out;
        }
        out.action = EndEditAction::Store; // an empty cell of a row still in use
        out.recompute = recomputesAmounts(in.kind) && (in.column == 3 || in.column == 4);
        return out;
    }

    const ColumnFormat fmt = columnFormat(in.kind, in.column);
    if (fmt.normalise) {
        // Tested before formatting, so a refused edit returns no value and asks for no
        // recomputation.
        if (losesIntegerDigits(in.text, fmt.width, fmt.decimals)) {
            out.action = EndEditAction::Refuse;
            return out;
        }
        out.value = SDAYA(in.text, fmt.width, fmt.decimals);
    } else {
        out.value = in.text;
    }
    out.action = EndEditAction::Store;
    out.recompute = recomputesAmounts(in.kind) && (in.column == 3 || in.column == 4);
    return out;
}

} // namespace talvor::databrowser
