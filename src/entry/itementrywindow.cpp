/*
 * Edits one of three item tables of the open data file in a grid, working on a copy. The
 * constructor picks the browser, title and icon by kind, and POSTINIT loads the table into an
 * ArrayServer that the grid shows. Row and cell commands first settle the cell being typed in,
 * then change the server directly or through the grid. Closing runs SONKONT once, which writes the
 * copy back to the shared state if lGirDeg is set and the same file is still open. The one-cell
 * clipboard lies in that shared state too, so the entry windows have it in common.
 */
#include "itementrywindow.h"

#include "frame/about.h"
#include "frame/calculator.h"
#include "frame/fonksgenel.h"
#include "frame/fonksmesaj.h"
#include "frame/standardshellwindow.h"
#include "platform/callbyname.h"
#include "platform/standardcolours.h"
#include "platform/uiservices.h"
#include "talvorbrowsers.h"
#include "talvormenus.h"
#include "tuttopwin.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <cmath>

namespace {

// These two repeat the widths of the amount and price fields in POSTINIT and must change together
// with them.
constexpr int kAmountWidth = 20;
constexpr int kPriceWidth = 18;

// Accepts the ASCII digits only, not the digits of other scripts, and refuses an empty text.
bool allDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

ItemEntryWindow::ItemEntryWindow(Kind kind, QWidget* owner) : QWidget(nullptr), kind_(kind), owner_(owner) {
    setProperty("talvorDataWindow", true);
    // Held weakly, so this window does not keep a closed file alive. SONKONT compares it with the
    // file open at that time.
    file_ = talvor::state().oVeriDosyasi;

    switch (kind_) {
    case Kind::YatMas:
        oDCBrowser = new PYM_BBROWSER(this);
        setObjectName(QStringLiteral("YAT_MAS_WIN"));
        setWindowTitle(QStringLiteral("Yatırım Masrafları Girişi"));
        setWindowIcon(YMASRAF());
        resize(632, 390);
        break;
    case Kind::IsMas:
        oDCBrowser = new PIM_BBROWSER(this);
        setObjectName(QStringLiteral("ISLE_MAS_WIN"));
        setWindowTitle(QStringLiteral("İşletme Masrafları Girişi"));
        setWindowIcon(IMASRAF());
        resize(554, 392);
        break;
    case Kind::IsGel:
        oDCBrowser = new PIG_BBROWSER(this);
        setObjectName(QStringLiteral("ISLE_GEL_WIN"));
        setWindowTitle(QStringLiteral("Gelir Yılı"));
        setWindowIcon(IGELIRLER());
        resize(549, 332);
        break;
    }
    oDCBrowser->setObjectName(QStringLiteral("BROWSER"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 5, 6, 5);
    layout->addWidget(oDCBrowser);

    menu_ = new TALV_GIRMENU(this);
    // Until a shell takes the bar over, its commands come here by name.
    connect(menu_, &CommandMenuBar::commandTriggered, this, [this](int, const QString& handler) {
        // After showIn has handed the bar to a shell this does nothing, so a command is not also
        // run from here.
        if (!menuAdopted_) callByNameOnSelf(handler);
    });
    conMenu_ = new DW_CON_MENU(this, this);

    // Comes last because it needs the kind and the browser set up above.
    POSTINIT();
}

ItemEntryWindow::~ItemEntryWindow() {
    // A bar that a shell has taken over is left alone here.
    if (!menuAdopted_ && menu_) delete menu_.data();
}

void ItemEntryWindow::callByNameOnSelf(const QString& handler) {
    callByName(this, handler);
}

QString ItemEntryWindow::prefix() const {
    switch (kind_) {
    case Kind::YatMas:
        return QStringLiteral("YM");
    case Kind::IsMas:
        return QStringLiteral("IM");
    case Kind::IsGel:
        return QStringLiteral("IG");
    }
    return {};
}

// The order counts: POSTINIT matches widths and captions to these names by position, and the sums
// index them by column number less one. The income window gets IG_YIL to IG_TUTAR, five names; the
// YatMas window has YM_AORAN as a sixth.
QStringList ItemEntryWindow::fieldNames() const {
    QStringList names;
    const QString p = prefix();
    for (const char* f : {"_YIL", "_KALEM", "_ADET", "_FIYAT", "_TUTAR"})
        names.append(p + QLatin1String(f));
    if (kind_ == Kind::YatMas) names.append(QStringLiteral("YM_AORAN"));
    return names;
}

// Returns a reference into the shared state, so assigning to the result, as SONKONT does, replaces
// the table itself. tableFlag() must follow the same choice of kind.
talvor::ItemTable& ItemEntryWindow::table() const {
    auto& s = talvor::state();
    switch (kind_) {
    case Kind::IsMas:
        return s.aIsMas;
    case Kind::IsGel:
        return s.aIsGel;
    default:
        return s.aYatMas;
    }
}

bool& ItemEntryWindow::tableFlag() const {
    auto& s = talvor::state();
    switch (kind_) {
    case Kind::IsMas:
        return s.lIsMasDeg;
    case Kind::IsGel:
        return s.lIsGelDeg;
    default:
        return s.lYatMasDeg;
    }
}

void ItemEntryWindow::POSTINIT() {
    const QStringList names = fieldNames();
    // One width for each name in fieldNames(); the sixth is reached only by the YatMas window.
    const int widths[] = {2, 30, 11, 18, 20, 5};
    QList<FieldSpec> structure;
    for (int i = 0; i < names.size(); ++i)
        structure.append({names[i], QStringLiteral("C"), widths[i], 0});

    // The server gets the table converted to string lists, so edits stay in the copy until SONKONT
    // writes it back.
    server_ = std::make_unique<ArrayServer>(structure, talvor::toStringLists(table()));
    if (!server_->used()) return;

    USE(server_.get());
    Grid* g = oDCBrowser;
    // Records 1, 3, 5 and so on meet the condition and the even ones do not, which stripes the
    // grid.
    g->addColorCondition([](int recNo) { return recNo % 2 > 0; }, QColor(), QColor(190, 190, 190));
    g->setGridLineColour(standardColour(3));
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPointSize(8);
    captionFont.setBold(true);
    g->setDataAlignment(Qt::AlignRight);
    g->setCaptionStyle(standardColour(0), standardColour(2), captionFont, standardColour(0));

    struct ColumnSetup {
        QString caption;
        Qt::Alignment alignment;
        bool blue;
    };
    const QString yearCaption =
        kind_ == Kind::YatMas ? QStringLiteral("Yatırım\r\nYılı") : QStringLiteral("\r\nYıl");
    // Rows stand in the order of fieldNames(). Each caption has a line break, a leading one where
    // a single line of text would do, so that all headings are two lines high.
    const ColumnSetup setup[] = {
        {yearCaption, Qt::AlignHCenter, false},  {QStringLiteral("\r\nKalem/İsim"), Qt::AlignLeft, true},
        {QStringLiteral("\r\nAdet"), {}, true},  {QStringLiteral("\r\nFiyat"), {}, true},
        {QStringLiteral("\r\nTutar"), {}, true}, {QStringLiteral("A. Oranı,\r\n%"), {}, true},
    };
    for (int i = 0; i < names.size(); ++i) {
        GridColumn* col = g->column(names[i]);
        if (!col) continue;
        col->caption = setup[i].caption;
        col->alignment = setup[i].alignment;
        if (setup[i].blue) col->textColour = standardColour(1);
        col->editable = true;
        // A year is typed as digits, in every window (so a new file can be filled in).
        col->digitsOnly = i == 0;
        // Quantity, price, amount and rate are numbers.
        col->number = i >= 2;
    }
    // Called once, after all the columns have been given their settings.
    g->columnsChanged();
    connect(g, &Grid::numberRefused, this, [this](const QString& text) { refuse(numberRefusedText(text)); });
    connect(g, &Grid::textTooLong, this,
            [this](const QString& text, int width) { refuse(numberTooWideText(text, width)); });
    connect(g, &Grid::textHasLines, this, [this](const QString& text) { refuse(severalLinesText(text)); });
    connect(g, &Grid::textHasTabs, this, [this](const QString& text) { refuse(severalCellsText(text)); });
    g->addKeyCommand(Qt::Key_Delete, Qt::NoModifier, [this] { FDELETE(); });
    // The window's own keys win over the cell editor's line-editing keys.
    g->setKeysOverEditor({QKeySequence(Qt::CTRL | Qt::Key_H), QKeySequence(Qt::CTRL | Qt::Key_T)});
    // Columns count from 1, so this is the year.
    g->setCurrentColumn(1);
    g->refresh();
    g->setFocus();
}

void ItemEntryWindow::USE(ArrayServer* server) {
    oDCBrowser->use(server);
}

// Without a shell nothing happens: the window is not shown and the bar keeps sending its commands
// here.
void ItemEntryWindow::showIn(STANDARDSHELLWINDOW* shell) {
    if (!shell) return;
    owner_ = shell;
    shell->addChild(this);
    // The bar is handed over once only; a second call still adds the window and sets the focus,
    // but leaves the menu alone.
    if (menu_ && !menuAdopted_) {
        menuAdopted_ = true;
        shell->setChildMenu(this, menu_);
    }
    oDCBrowser->setFocus();
}

// Null when the owner is gone or is some other widget, so callers must test the result.
STANDARDSHELLWINDOW* ItemEntryWindow::shell() const {
    return qobject_cast<STANDARDSHELLWINDOW*>(owner_.data());
}

void ItemEntryWindow::status(const QString& text) {
    // Kept even when there is no shell to show it.
    lastStatus_ = text;
    if (STANDARDSHELLWINDOW* s = shell()) s->setStatusMessage(text);
}

void ItemEntryWindow::refuse(const QString& message) {
    status(message);
    ERRORBEEP();
}

// False means the typed text could not be settled. HESTUTAR stops then; the other callers carry
// on.
bool ItemEntryWindow::settleEditor() {
    return oDCBrowser->settleEdit();
}

// Must be paired with resume() on every way out, or the grid stays frozen. resume() undoes the two
// steps in reverse order, so the server notifies again before the grid updates.
void ItemEntryWindow::suspend() {
    oDCBrowser->suspendUpdate();
    if (server_) server_->suspendNotification();
}

void ItemEntryWindow::resume() {
    if (server_) server_->resetNotification();
    oDCBrowser->restoreUpdate();
}

// ---- Change tracking, close and write-back ---------------------------------

QVariant ItemEntryWindow::NOTIFY(int kind, const QVariant& description) {
    Q_UNUSED(description);
    switch (kind) {
    case dataserver::FieldChange:
    case dataserver::Delete:
    case dataserver::Append:
    case dataserver::FileChange:
        if (kind_ == Kind::YatMas)
            lGirDeg = true;
        else
            tableFlag() = true;
        break;
    default:
        break;
    }
    return {};
}

// The value plays no part: GIRDEG(false) marks the copy as changed too. SONKONT takes the mark off
// once the copy is written back.
void ItemEntryWindow::GIRDEG(const QVariant& value) {
    Q_UNUSED(value);
    lGirDeg = true;
}

void ItemEntryWindow::CLOSE() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void ItemEntryWindow::closeEvent(QCloseEvent* event) {
    // A second close event must not run SONKONT again, since the first run closes the server.
    if (!closed_) {
        closed_ = true;
        // A value still being typed belongs to the copy.
        settleEditor();
        // Has to follow the settling above, because it takes the server's data and then closes the
        // server.
        SONKONT();
    }
    event->accept();
    // Inside the shell the child window deletes itself and this widget with it.
    if (!qobject_cast<QMdiSubWindow*>(parentWidget())) deleteLater();
}

void ItemEntryWindow::TRICKSERVER() {
    if (!server_ || !server_->used()) return;
    server_->skip(0);
    server_->notify(dataserver::FileChange);
}

bool ItemEntryWindow::SONKONT() {
    // Remembered before the work starts; without a usable server there is no copy to write back,
    // and the tables stay as they are.
    const bool hasServer = server_ && server_->used();
    if (hasServer) TRICKSERVER();
    if (lGirDeg) {
        // The copy goes back only into the tables of the file it was taken
        // from, and only while that file is open.
        auto& st = talvor::state();
        // The shared pointer keeps the open file alive while it is compared.
        const std::shared_ptr<DbfTable> now = st.oVeriDosyasi;
        // If the window was opened on one file and another has been opened since, the pointers
        // differ and the copy is dropped instead of overwriting the new file's table.
        const bool sameFile = now && !file_.expired() && file_.lock() == now;
        if (sameFile && hasServer) {
            st.lNbdHazir = false;
            table() = talvor::toItemTable(server_->data());
            if (owner_) callByName(owner_, QStringLiteral("MI_ENADISABLE"));
            lGirDeg = false;
            // From here on the change belongs to the shared table, so its flag takes over from
            // lGirDeg.
            tableFlag() = true;
        }
    }
    if (hasServer) server_->close();
    // The clipboard is shared, so a cell copied in one entry window can be pasted in another only
    // until one of them closes.
    talvor::state().uPano = QVariant();
    return true;
}

// ---- Row commands -----------------------------------------------------------

bool ItemEntryWindow::APPEND() {
    if (!server_ || !server_->used()) return false;
    // The typed value is settled while its own row is still current.
    settleEditor();
    suspend();
    const bool ok = server_->append();
    resume();
    oDCBrowser->refresh();
    oDCBrowser->setFocus();
    return ok;
}

// Asks before deleting; DODELETE itself deletes without a question.
void ItemEntryWindow::IDELETE() {
    if (!server_ || !server_->used() || server_->recCount() == 0) return;
    settleEditor();
    const QString caption = kind_ == Kind::IsGel ? QStringLiteral("Uyarı...") : QStringLiteral("Uyarı");
    const ui::Reply reply = ui::services().message(this, caption, QStringLiteral("Seçili Kalem Siliniyor!"),
                                                   ui::Icon::Question, ui::Buttons::YesNo);
    if (reply == ui::Reply::Yes) DODELETE();
}

bool ItemEntryWindow::DODELETE() {
    if (!server_ || !server_->used()) return false;
    settleEditor();
    const int n = server_->recNo();
    if (server_->recCount() == 0) return false;
    // Past the last record there is no row to delete. The IsGel window goes on all the same: it
    // skips the deletion, moves to the last record and returns false.
    if (n > server_->lastRec() && kind_ != Kind::IsGel) return false;
    bool result = false;
    suspend();
    if (n <= server_->lastRec()) {
        server_->deleteRecord();
        // The row is first marked and only pack() takes it out, so the mark is checked before
        // packing.
        if (server_->deleted()) {
            server_->pack();
            // Set by hand because the server's notifications are suspended here.
            lGirDeg = true;
            result = true;
        }
    }
    // Stays at the same position, now held by the row that moved up, unless the last row went:
    // deleting row 5 of 5 leaves 4, so the position becomes 4. With no rows left it is 0.
    server_->goTo(n > server_->lastRec() ? server_->lastRec() : n);
    resume();
    oDCBrowser->refresh();
    oDCBrowser->setFocus();
    return result;
}

void ItemEntryWindow::HESTUTAR() {
    if (!server_ || !server_->used()) return;
    if (!settleEditor()) return; // a typed text that is no number: nothing to compute with
    suspend();
    QString quantity = oDCBrowser->columnValue(Quantity);
    QString price = oDCBrowser->columnValue(UnitPrice);
    // A text that is no number (from a file of other software) gives no amount.
    QString refused;
    if (!Grid::numberText(quantity, &quantity))
        refused = quantity;
    else if (!Grid::numberText(price, &price))
        refused = price;
    // At the end of the file there is no row, so neither a message nor an amount is given.
    if (!refused.isEmpty() && !server_->eof()) {
        status(numberRefusedText(refused));
        ERRORBEEP();
    } else if (!server_->eof() && !talvor::isBlank(quantity) && !talvor::isBlank(price)) {
        // A quantity of 4 at a price of 2.50 gives 10.00, five characters, which are padded on the
        // left with 15 blanks to fill the field.
        const double amount = RROUND(talvor::numberOf(quantity) * talvor::numberOf(price), 2);
        const QString text = talvor::fixed(amount, 2);
        // An amount too long for the field is refused whole, so that no cut-off number is stored.
        if (text.isEmpty() || text.size() > kAmountWidth) {
            status(QStringLiteral("Tutar %1 karakterlik alana sığmıyor; satır değiştirilmedi.")
                       .arg(kAmountWidth));
        } else {
            oDCBrowser->setColumnValue(Amount, text.rightJustified(kAmountWidth));
            server_->commit();
        }
    }
    resume();
    oDCBrowser->refresh();
}

// Lists the years in row order for the choice in the totals dialog. It reads by row number and
// does not move the current record.
QStringList ItemEntryWindow::GETDIZIYIL() {
    QStringList years;
    if (!server_ || !server_->used()) return years;
    QString last = QLatin1String("");
    const int yearPos = server_->fieldPos(fieldNames().first());
    for (int row = 1; row <= server_->recCount(); ++row) {
        QString text = server_->valueAt(row, yearPos);
        if (kind_ == Kind::YatMas) text = text.trimmed();
        // Only the year listed last is compared, so a year is repeated when its rows are not
        // together: 1, 1, 2, 1 gives 1, 2, 1. A blank year is skipped and does not break a run.
        if (!talvor::isBlank(text) && text != last) {
            years.append(text);
            last = text;
        }
    }
    oDCBrowser->setFocus();
    return years;
}

// Adds up the amounts of one chosen year and appends the sum as a row of its own.
void ItemEntryWindow::BTUTARTOPLA() {
    if (!server_ || !server_->used()) return;
    settleEditor();
    TUTTOP_WIN dialog(this, GETDIZIYIL());
    const int result = ui::services().execDialog(&dialog);
    if (result != 1 || talvor::isBlank(dialog.CTTYIL)) return;

    // Years are compared as whole numbers, so blanks around the text make no difference to the
    // match.
    const double year = std::trunc(talvor::numberOf(dialog.CTTYIL));
    const int remembered = server_->recNo();
    // Suspended only after the dialog has closed, so the grid still repaints behind it.
    suspend();
    const QStringList names = fieldNames();
    const int yearPos = server_->fieldPos(names[Year - 1]);
    const int amountPos = server_->fieldPos(names[Amount - 1]);
    double total = 0.0;
    for (int row = 1; row <= server_->recCount(); ++row) {
        const QString y = server_->valueAt(row, yearPos);
        const QString a = server_->valueAt(row, amountPos);
        // No year is written into the total row below, and only rows whose year matches are added
        // here.
        if (!talvor::isBlank(y) && !talvor::isBlank(a) && talvor::numberOf(y) == year)
            total += talvor::numberOf(a);
    }
    total = MROUND(total, 2);
    const QString text = talvor::fixed(total, 2);
    // The same text goes into the price and the amount, so the narrower price field sets the
    // limit.
    if (text.isEmpty() || text.size() > kPriceWidth) {
        status(QStringLiteral("Yıl toplamı %1 karakterlik alana sığmıyor; toplam satırı eklenmedi.")
                   .arg(kPriceWidth));
    } else if (server_->append()) {
        oDCBrowser->setColumnValue(Item, QStringLiteral("Toplam Yıl-") + dialog.CTTYIL.trimmed());
        // With a quantity of 1.00 and the total as price, computing the row again with HESTUTAR
        // gives the same amount.
        oDCBrowser->setColumnValue(Quantity, SDAYA(QStringLiteral("1.00"), 11, 2));
        oDCBrowser->setColumnValue(UnitPrice, text.rightJustified(kPriceWidth));
        oDCBrowser->setColumnValue(Amount, text.rightJustified(kAmountWidth));
        server_->commit();
    }
    // The other windows return to the row the user was on; the IsGel window is not moved back.
    if (kind_ != Kind::IsGel) server_->goTo(remembered);
    resume();
    oDCBrowser->refresh();
    oDCBrowser->setFocus();
}

// Counts the filled fields from 1 to last, leaving out skip, so 0 means an empty row. With year
// and item filled, skip 1 and last 5 give 1. It also gives 0 when there is no server.
int ItemEntryWindow::KAYITBOSMU(int skip, int last) {
    if (!server_) return 0;
    int count = 0;
    for (int pos = 1; pos <= last; ++pos)
        if (pos != skip && !server_->fieldGet(pos).trimmed().isEmpty()) ++count;
    return count;
}

// ---- The one-cell clipboard ------------------------------------------------

bool ItemEntryWindow::clipboardAllowed() const {
    // Also guards the current column, which can be missing or not editable; the cell commands
    // below do nothing then.
    if (!oDCBrowser->usable()) return false;
    const GridColumn* col = oDCBrowser->column(oDCBrowser->currentColumn());
    return col && col->editable;
}

void ItemEntryWindow::COPY() {
    settleEditor();
    if (!clipboardAllowed()) return;
    talvor::state().uPano = oDCBrowser->columnValue(oDCBrowser->currentColumn());
}

void ItemEntryWindow::CUT() {
    settleEditor();
    if (!clipboardAllowed()) return;
    const int col = oDCBrowser->currentColumn();
    talvor::state().uPano = oDCBrowser->columnValue(col);
    oDCBrowser->setColumnValue(col, QString(11, QLatin1Char(' ')));
    GIRDEG(true);
    oDCBrowser->refresh();
}

void ItemEntryWindow::PASTE() {
    settleEditor();
    if (!clipboardAllowed()) return;
    const QVariant& pano = talvor::state().uPano;
    // A blank clipboard is not pasted, so pasting cannot empty a cell.
    if (pano.isNull() || talvor::isBlank(pano.toString())) return;
    const int colNo = oDCBrowser->currentColumn();
    const GridColumn* col = oDCBrowser->column(colNo);
    QString value = pano.toString();
    const QString refusal = preparePaste(*col, &value);
    // Tested before the general refusal, so the year column gives its own message for a text that
    // is not all digits.
    if (col->digitsOnly && !allDigits(value.trimmed())) {
        status(QStringLiteral("Yıl sütununa yalnız rakam yapıştırılabilir."));
        return;
    }
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    oDCBrowser->setColumnValue(colNo, value);
    // Reached only when a value was really written.
    GIRDEG(true);
}

// Empties the cell without touching the clipboard, unlike CUT. The Delete key comes here; whole
// rows go through IDELETE.
void ItemEntryWindow::FDELETE() {
    settleEditor();
    if (!clipboardAllowed()) return;
    oDCBrowser->setColumnValue(oDCBrowser->currentColumn(), QString(11, QLatin1Char(' ')));
    GIRDEG(true);
    oDCBrowser->refresh();
}

// ---- Tools and help ---------------------------------------------------------

void ItemEntryWindow::WIN_HESMAK() {
    // An empty result means there is nothing to report.
    const QString problem = talvor::runCalculator();
    if (!problem.isEmpty()) status(problem);
}

void ItemEntryWindow::HELPCOMMANDS() {
    if (STANDARDSHELLWINDOW* s = shell()) s->showHelp(QStringLiteral("Talvor Verileri Girişi"));
}

void ItemEntryWindow::PHAKKINDA() {
    showAbout(this);
}

void ItemEntryWindow::contextMenuEvent(QContextMenuEvent* event) {
    conMenu_->popup(event->globalPos());
    // Accepting the event keeps it from going on to the parent widget.
    event->accept();
}
