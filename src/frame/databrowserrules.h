#pragma once
#include <QString>
#include <functional>

// The in-cell editing rules of the alternative data-browser grids: what ends
// an edit, how the typed text is normalised per column and what happens to a
// row whose last filled cell is emptied. Pure functions, no widgets.
namespace talvor::databrowser {

// The four grids, one per entry window.
enum class BrowserKind {
    InvestmentCosts, // PYM_BROWSER
    OperatingCosts,  // PIM_BROWSER
    OperatingIncome, // PIG_BROWSER
    TimeSeries,      // PSG_BROWSER
};

// How a typed text is stored in one column: through SDAYA with a width and a
// number of decimals, or as typed.
struct ColumnFormat {
    bool normalise = false;
    unsigned width = 0;
    unsigned decimals = 0;
    bool operator==(const ColumnFormat&) const = default;
};

// The format of column `column` (counted from 1; 0 means "no column", the
// combo and check-box editors) of a grid.
ColumnFormat columnFormat(BrowserKind kind, int column);
// Whether the grid asks its owner to recompute the amount (HESTUTAR) after an
// edit of column 3 or 4.
bool recomputesAmounts(BrowserKind kind);
// Whether the grid asks its owner to renumber the rows (YENIDENSIRALA) after
// an emptied row was deleted.
bool renumbersAfterRowDelete(BrowserKind kind);

// True when SDAYA(text, width, decimals) would cut off integer digits.
bool losesIntegerDigits(const QString& text, unsigned width, unsigned decimals);

// The kind of cell editor that was open.
enum class EditorKind {
    Text,   // single-line edit (and any other text control)
    Choice, // combo box, list box or check box: value taken as it is
    Object, // the object control of an object column: never taken over
};

// Characters that end an edit. 0 is an end without a key (focus lost, a new
// edit starting, a command).
constexpr int kEndNone = 0;
constexpr int kEndTab = 9;
constexpr int kEndEnter = 13;
constexpr int kEndEsc = 27;

struct EndEditInput {
    BrowserKind kind = BrowserKind::InvestmentCosts;
    EditorKind editor = EditorKind::Text;
    int column = 0;         // the grid's current column, from 1 (text editors)
    QString text;           // the editor's text or value as text
    int endChar = 0;        // the character that ended the edit
    bool changed = true;    // the editor reports a change
    bool sameRecord = true; // the edit's row is still the current row
    // Counts the other non-blank fields of the row (the owner's KAYITBOSMU);
    // asked only for an emptied text cell.
    std::function<int()> otherFilled;
};

enum class EndEditAction {
    Discard,   // nothing is written
    Store,     // `value` is written into the cell and committed
    DeleteRow, // the row is removed (DODELETE), renumbered when `renumber`
    Refuse,    // the value would be stored shortened: the editor stays open
};

struct EndEditOutcome {
    EndEditAction action = EndEditAction::Discard;
    QString value;          // for Store
    bool recompute = false; // Store: HESTUTAR afterwards
    bool renumber = false;  // DeleteRow: YENIDENSIRALA afterwards
};

EndEditOutcome endEdit(const EndEditInput& input);

} // namespace talvor::databrowser
