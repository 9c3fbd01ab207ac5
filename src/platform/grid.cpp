/*
 * Shows a server's records as an editable table whose current cell and the server's current record
 * follow each other. Server moves reach notify and syncToServer, which place the cell; a cell
 * chosen by the user reaches currentChanged, which calls goTo, and syncing_ keeps one direction
 * from setting off the other. A typed text passes the validator, then the delegate's checks, then
 * the model's setData, which calls fieldPut. notify, suspendUpdate and refresh commit an open
 * editor first, so its value lands in its own row. Qt's rows and columns count from 0, the
 * server's records and fields from 1.
 */
#include "grid.h"

#include "core/codepage.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <algorithm>

// ---------------------------------------------------------------------------

bool GridCellValidator::acceptable(QChar ch, bool digitsOnly) {
    // ASCII digits alone pass here; digits of other scripts, signs and points are refused.
    if (digitsOnly) return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    const char16_t u = ch.unicode();
    // Control characters are out, tab, CR and LF among them, so validate has to deal with those
    // three before it calls this.
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return false;
    return cp1254::contains(ch);
}

// from and to may come in either order and are clamped to the text: "ABCDE" with 4 and 1 gives
// heldFrom_ 1 and heldTo_ 4. Each text told here is also added to heldBefore_, which is how
// validate recognises it when undo brings it back.
void GridCellValidator::hold(const QString& text, int from, int to) {
    heldText_ = text;
    heldFrom_ = std::clamp<int>(std::min(from, to), 0, int(text.size()));
    heldTo_ = std::clamp<int>(std::max(from, to), heldFrom_, int(text.size()));
    heldBefore_.insert(text);
}

QValidator::State GridCellValidator::validate(QString& input, int& pos) const {
    // Each call starts with no reason given. A refusal below sets at most one of the three; a
    // refused character sets none, so no signal follows from it.
    tooLong_ = QString();
    lines_ = QString();
    tabs_ = QString();
    // A text the editor held is its own, whatever it holds: unchanged, or
    // brought back by undo or redo.
    const bool held = !heldBefore_.isEmpty();
    if (held && heldBefore_.contains(input)) return Acceptable;
    // What was put in: [begin, end) of the input. Only that is checked; an
    // editor that told nothing had every character put in, ending at the
    // cursor.
    qsizetype begin = 0, end = input.size();
    qsizetype at = std::clamp<qsizetype>(pos, 0, input.size());
    if (held) {
        const qsizetype kept = heldText_.size() - heldTo_;
        // The usual case: the text around the old selection is untouched and the new part lies
        // between. Held "ABCDE" with 1 to 3 selected and the input "AXYZDE" keep 2 characters at
        // the end, which gives begin 1 and end 4, the part "XYZ".
        if (input.size() >= heldFrom_ + kept && input.startsWith(QStringView(heldText_).first(heldFrom_)) &&
            input.endsWith(QStringView(heldText_).sliced(heldTo_))) {
            begin = heldFrom_;
            end = input.size() - kept;
        } else {
            // Changed elsewhere than in place of the selection: what differs
            // between the text held and the new one.
            const qsizetype most = std::min(heldText_.size(), input.size());
            // The common start is measured first, then the common end. Backspace at the end of
            // "ABCD" gives begin 3 and end 3, an empty part, so nothing is left to check. The end
            // scan stops at most - begin: for "AAA" cut to "AA" it would otherwise count the same
            // letters twice and put end before begin.
            while (begin < most && heldText_.at(begin) == input.at(begin))
                ++begin;
            qsizetype same = 0;
            while (same < most - begin &&
                   heldText_.at(heldText_.size() - 1 - same) == input.at(input.size() - 1 - same))
                ++same;
            end = input.size() - same;
        }
        at = end;
    }
    const auto lineEnd = [](QChar ch) { return ch == QLatin1Char('\n') || ch == QLatin1Char('\r'); };
    const QStringView put = QStringView(input).sliced(begin, end - begin);
    qsizetype last = 0;
    // Line ends pass only as a single break that closes the inserted part. "12\r\n" has 2 line-end
    // characters and last is 2, so it is accepted; "1\n2\n" also has 2 but last is 1, so it is
    // refused as several lines.
    if (const qsizetype ends = std::count_if(put.begin(), put.end(), lineEnd)) {
        if (at - begin >= 2 && QStringView(input).sliced(at - 2, 2) == QLatin1String("\r\n"))
            last = 2;
        else if (at - begin >= 1 && lineEnd(input.at(at - 1)))
            last = 1;
        if (last != ends) {
            lines_ = input;
            return Invalid;
        }
    }
    if (put.contains(QLatin1Char('\t'))) {
        tabs_ = input;
        return Invalid;
    }
    // The closing break is cut out and the cursor follows: "12\r\n" with pos 4 has at 4 and last
    // 2, which leaves "12" and pos 2. The line edit takes over input and pos as they are changed
    // here.
    if (last > 0) {
        input.remove(at - last, last);
        end -= last;
        pos = int(pos >= at ? pos - last : std::min<qsizetype>(pos, at - last));
    }
    // The inserted part alone is tested, so a cell that already holds a character outside the
    // rules can still be edited around it.
    for (QChar ch : QStringView(input).sliced(begin, end - begin))
        if (!acceptable(ch, digitsOnly_)) return Invalid;
    // Outer spaces give way only when the text would not fit. With a limit of 5, "  12345 " and
    // pos 8 become "12345": lead is 2, and the resulting pos 6 is bounded to 5. A maxLength_ of 0
    // or less means no limit.
    if (maxLength_ > 0 && input.size() > maxLength_) {
        const QString trimmed = input.trimmed();
        if (trimmed.size() > maxLength_) {
            tooLong_ = input;
            return Invalid;
        }
        const qsizetype lead = input.indexOf(trimmed);
        pos = static_cast<int>(qBound<qsizetype>(0, pos - lead, trimmed.size()));
        input = trimmed;
    }
    return Acceptable;
}

// ---------------------------------------------------------------------------

namespace {

// The cell editor. Its validator refuses a text longer than the field, of
// several lines or with a tab, by whatever way it comes (a key, the
// clipboard, a drop, an input method); it knows whether the text came from a
// typed key, which is refused quietly as the key of a full field always was,
// or from the cell itself, which may hold what the editor would not take.
// The validator is kept told what the editor holds: Qt signals a change
// after validating it, so while a change is validated the validator knows
// the text before it, and checks only what was put in.
class GridCellEdit : public QLineEdit {
  public:
    explicit GridCellEdit(QWidget* parent) : QLineEdit(parent) {
        const auto tell = [this] { hold(); };
        connect(this, &QLineEdit::textChanged, this, tell);
        connect(this, &QLineEdit::selectionChanged, this, tell);
        connect(this, &QLineEdit::cursorPositionChanged, this, tell);
    }
    // Tells nothing once its own members are gone (the line editor's parts
    // go after them).
    ~GridCellEdit() override { disconnect(this, nullptr, this, nullptr); }
    void useValidator(GridCellValidator* validator) {
        validator_ = validator;
        setValidator(validator);
    }
    bool quiet() const { return typing_ || loading_; }
    void load(const QString& text) {
        // hold comes before setText, which validates: the text is then among those held and is
        // accepted unchanged. loading_ makes quiet() true meanwhile.
        loading_ = true;
        // The cell's text is the editor's own, whatever it holds.
        if (validator_) validator_->hold(text, int(text.size()), int(text.size()));
        setText(text);
        loading_ = false;
    }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The paste key does not count as typing, so a refused paste from the keyboard is
        // signalled. The flag has to span the base call, during which inputRejected is emitted.
        typing_ = !event->matches(QKeySequence::Paste);
        QLineEdit::keyPressEvent(event);
        typing_ = false;
    }
    void inputMethodEvent(QInputMethodEvent* event) override {
        // The line editor moves its cursor past a committed text before it
        // validates it: the validator keeps the state before the event.
        composing_ = true;
        QLineEdit::inputMethodEvent(event);
        composing_ = false;
        hold();
    }

  private:
    void hold() {
        if (!validator_ || composing_) return;
        // The next input replaces the selection; without one both ends are the cursor, and the
        // input is a plain insertion there.
        if (hasSelectedText())
            validator_->hold(text(), selectionStart(), selectionEnd());
        else
            validator_->hold(text(), cursorPosition(), cursorPosition());
    }

    // Turns null when the validator is deleted, and hold then does nothing.
    QPointer<GridCellValidator> validator_;
    bool typing_ = false;
    bool loading_ = false;
    bool composing_ = false;
};

} // namespace

// ---------------------------------------------------------------------------

bool Grid::numberText(const QString& text, QString* stored) {
    // A blank text counts as a number and is stored as it is, so a number cell can be emptied. A
    // false answer leaves stored untouched.
    if (text.trimmed().isEmpty()) {
        if (stored) *stored = text;
        return true;
    }
    // The work is done in a copy, so stored may point to text itself, as it does in setModelData.
    // Outer spaces stay in what is stored: " -12,5 " becomes " -12.5 ".
    QString out = text;
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    const QString t = out.trimmed();
    qsizetype i = 0;
    if (t.at(0) == QLatin1Char('-') || t.at(0) == QLatin1Char('+')) ++i;
    int digits = 0, points = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.'))
            ++points;
        else
            return false;
    }
    // "5." and ".5" pass, "-" fails for want of a digit, and "1.234,5" fails because its comma has
    // become a second point.
    if (digits == 0 || points > 1) return false;
    if (stored) *stored = out;
    return true;
}

// ---------------------------------------------------------------------------

class GridModel : public QAbstractTableModel {
  public:
    explicit GridModel(Grid* grid) : QAbstractTableModel(grid), grid_(grid) {}

    // A table has no rows beneath a cell, hence 0 for a valid parent. Without a server there are
    // no rows either, though columnCount still counts the columns.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() || !grid_->server_ ? 0 : grid_->server_->recCount();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(grid_->columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || !grid_->server_ || index.column() >= grid_->columns_.size()) return {};
        const GridColumn& col = grid_->columns_[index.column()];
        // Row 0 shows record 1; setData, syncToServer and currentChanged convert the same way.
        const int recNo = index.row() + 1;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return grid_->server_->valueAt(recNo, col.fieldPos).trimmed();
        case Qt::TextAlignmentRole: {
            const Qt::Alignment h = col.alignment ? col.alignment : grid_->dataAlignment_;
            return QVariant::fromValue(h | Qt::AlignVCenter);
        }
        case Qt::ForegroundRole:
            // The first condition added that has a valid text colour and holds for the record
            // wins. One with only a background is passed over, so a later one can still colour the
            // text; the column's own colour comes last. The condition gets the number of the
            // painted record, which need not be the server's current one.
            for (const auto& c : grid_->conditions_)
                if (c.foreground.isValid() && c.condition(recNo)) return c.foreground;
            if (col.textColour.isValid()) return col.textColour;
            return {};
        case Qt::BackgroundRole:
            for (const auto& c : grid_->conditions_)
                if (c.background.isValid() && c.condition(recNo)) return c.background;
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < grid_->columns_.size()) {
            QString caption = grid_->columns_[section].caption;
            // CR LF becomes one LF, as in applyWidths, so the lines drawn are the lines measured.
            caption.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            return caption;
        }
        if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (grid_->server_ && grid_->server_->used() && index.column() < grid_->columns_.size() &&
            grid_->columns_[index.column()].editable)
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        ArrayServer* server = grid_->server_;
        if (role != Qt::EditRole || !index.isValid() || !server || index.column() >= grid_->columns_.size())
            return false;
        const GridColumn& col = grid_->columns_[index.column()];
        const int recNo = index.row() + 1;
        const QString text = value.toString();
        // The editor showed the trimmed value: giving it back is no edit.
        if (text == server->valueAt(recNo, col.fieldPos).trimmed()) return false;
        // fieldPut takes no record number and writes to the current record, so the server must
        // stand on the edited row first. syncing_ keeps the IntentToMove of this goTo from
        // committing the open editor again. A refused move leaves the cell as it was.
        if (server->recNo() != recNo) {
            grid_->syncing_ = true;
            const bool moved = server->goTo(recNo);
            grid_->syncing_ = false;
            if (!moved) return false;
        }
        if (!server->fieldPut(col.fieldPos, text)) return false;
        // While notifications are suspended the grid hears nothing: repaint the row here.
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        // Both numbers count from 1: model row 4, column 2 is told as record 5, column 3.
        emit grid_->cellEdited(recNo, index.column() + 1);
        return true;
    }

    // A reset makes the view lose its current cell, so callers that have a server follow it with
    // syncToServer.
    void reset() {
        beginResetModel();
        endResetModel();
    }

    void rowChanged(int row) {
        // Callers pass recNo() - 1 unchecked; a row outside the table is dropped here. The whole
        // row is announced, since a condition may read one field and colour all the cells.
        if (row >= 0 && row < rowCount() && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

  private:
    Grid* grid_;
};

// ---------------------------------------------------------------------------

class GridDelegate : public QStyledItemDelegate {
  public:
    explicit GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        Q_UNUSED(option);
        auto* edit = new GridCellEdit(parent);
        edit->setFrame(false);
        if (index.column() < grid_->columns_.size()) {
            const GridColumn& col = grid_->columns_[index.column()];
            // The validator holds the editor to the field's length: a length
            // limit of the line editor would cut a longer pasted text.
            auto* validator = new GridCellValidator(col.digitsOnly, col.maxLength, edit);
            edit->useValidator(validator);
            // The reasons are tried in the order lines, tabs, length, and at most one signal goes
            // out. width is the limit as it was when the editor opened; the column is not looked
            // up again.
            connect(edit, &QLineEdit::inputRejected, grid_,
                    [grid = grid_, edit, validator, width = col.maxLength] {
                        const QString tooLong = validator->takeTooLong();
                        const QString lines = validator->takeLines();
                        const QString tabs = validator->takeTabs();
                        if (edit->quiet()) return;
                        if (!lines.isNull())
                            emit grid->textHasLines(lines);
                        else if (!tabs.isNull())
                            emit grid->textHasTabs(tabs);
                        else if (!tooLong.isNull())
                            emit grid->textTooLong(tooLong, width);
                    });
            const Qt::Alignment h = col.alignment ? col.alignment : grid_->dataAlignment_;
            edit->setAlignment(h | Qt::AlignVCenter);
        }
        // Remembered for refuses and for the grid's commitEdit and cellEditor. createEditor is
        // const in Qt, hence the mutable members.
        editor_ = edit;
        editorColumn_ = index.column();
        return edit;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The editor is always one of createEditor's.
        if (auto* edit = dynamic_cast<GridCellEdit*>(editor)) {
            // Keep the editor within its own rules even if the cell holds more.
            QString text = index.data(Qt::EditRole).toString();
            const int max =
                index.column() < grid_->columns_.size() ? grid_->columns_[index.column()].maxLength : 0;
            if (max > 0) text = text.left(max);
            edit->load(text);
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (!edit) return;
        QString text = edit->text();
        // The text is checked as typed, before its comma is replaced. refused_ is how settleEdit
        // learns that nothing was stored.
        if (refuse(text, index.column())) {
            grid_->refused_ = true;
            return; // the cell keeps its value
        }
        // "12,5" typed in a number column goes to setData as "12.5".
        if (isNumberColumn(index.column())) Grid::numberText(text, &text);
        model->setData(index, text, Qt::EditRole);
    }

    bool isNumberColumn(int column) const {
        return column >= 0 && column < grid_->columns_.size() && grid_->columns_[column].number;
    }
    // A text that cannot go into a cell of the column: longer than the field
    // (the editor lets in no such text while what it shows is valid), or no
    // number in a number column. The grid signals why.
    bool refuse(const QString& text, int column) const {
        if (column < 0 || column >= grid_->columns_.size()) return false;
        const GridColumn& col = grid_->columns_[column];
        // Length is tested first, so a text that is both too long and no number gives one signal,
        // textTooLong. Each call that answers true emits a signal, so asking twice about one text
        // tells the user twice.
        if (col.maxLength > 0 && text.size() > col.maxLength) {
            emit grid_->textTooLong(text, col.maxLength);
            return true;
        }
        if (col.number && !Grid::numberText(text, nullptr)) {
            emit grid_->numberRefused(text);
            return true;
        }
        return false;
    }
    // The open editor's text cannot go into its cell; the grid has said why.
    bool refuses(QWidget* editor) const {
        // editorColumn_ belongs to the editor created last, so the question is put for that one
        // alone; another editor counts as not refused.
        auto* edit = qobject_cast<QLineEdit*>(editor);
        return edit && editor == editor_ && refuse(edit->text(), editorColumn_);
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        // A newer editor may already be remembered, so the member is cleared only when it is the
        // one being destroyed.
        if (editor_ == editor) editor_ = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    QWidget* editor() const { return editor_; }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // The window's own shortcuts (for example computing the amount) win
        // over the line editor's key bindings.
        if (event->type() == QEvent::KeyPress) {
            // Enter commits at once (not through a queued call), so a command
            // that follows the key finds the value in place.
            auto* key = static_cast<QKeyEvent*>(event);
            auto* editor = qobject_cast<QWidget*>(object);
            const bool ends = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                              key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
            // Asked before commitData: returning here keeps setModelData from running, which would
            // signal the same refusal a second time.
            if (ends && editor && refuses(editor)) {
                // The editor stays open for a correction.
                return true;
            }
            // SubmitModelCache is the hint on which Grid::closeEditor moves down. Tab and Backtab
            // with a fitting text go on to the base class, which commits and moves to the next or
            // previous cell.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && editor) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                return true;
            }
        }
        if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence seq(key->keyCombination());
            for (const QKeySequence& k : grid_->keysOverEditor_) {
                // A line edit accepts ShortcutOverride for keys it uses itself, which would keep
                // the shortcut from firing. Ignoring the event and filtering it out lets Qt go on
                // to the shortcut.
                if (k.matches(seq) == QKeySequence::ExactMatch) {
                    event->ignore();
                    return true;
                }
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

  private:
    Grid* grid_;
    mutable QPointer<QWidget> editor_;
    mutable int editorColumn_ = -1;
};

// ---------------------------------------------------------------------------

Grid::Grid(QWidget* parent)
    : QTableView(parent), model_(new GridModel(this)), delegate_(new GridDelegate(this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // applyWidths measures captions in this font, so it needs a value before setCaptionStyle is
    // called.
    captionFont_ = font();
}

Grid::~Grid() = default;

void Grid::use(ArrayServer* server) {
    // The same server again changes nothing, so column settings stay. Another one, or null,
    // rebuilds columns_ from its fields, and captions, widths and other settings made before are
    // gone.
    if (server_ == server) return;
    if (server_) server_->unregisterClient(this);
    server_ = server;
    columns_.clear();
    if (server_) {
        server_->registerClient(this);
        for (int pos = 1; pos <= server_->fieldCount(); ++pos) {
            GridColumn col;
            col.fieldPos = pos;
            col.fieldName = server_->fieldName(pos);
            col.caption = col.fieldName;
            col.maxLength = server_->fieldLength(pos);
            columns_.append(col);
        }
    }
    currentCol_ = 1;
    // columns_ has to be complete by now, because the view asks for the column count anew after
    // the reset.
    model_->reset();
    applyWidths();
    syncToServer();
}

void Grid::serverDestroyed(DataServer* server) {
    // This runs from the server's base destructor, when its derived part is already gone, so none
    // of that part's methods may be called. server_ is cleared before the reset because rowCount
    // would ask it. The columns stay, and the grid shows its header without rows.
    if (server != server_) return;
    server_ = nullptr;
    model_->reset();
}

GridColumn* Grid::column(int no) {
    // Numbers count from 1, and one outside the range gives null. The pointer leads into columns_
    // and is void once use builds new columns. After a change made through it, columnsChanged
    // tells the view.
    return no >= 1 && no <= columnCount() ? &columns_[no - 1] : nullptr;
}

GridColumn* Grid::column(const QString& fieldName) {
    return column(columnNo(fieldName));
}

int Grid::columnNo(const QString& fieldName) const {
    // Case matters and the first match counts. 0 for an unknown name lies outside the range of
    // column(int), which turns it into null.
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].fieldName == fieldName) return i + 1;
    return 0;
}

void Grid::columnsChanged() {
    emit model_->headerDataChanged(Qt::Horizontal, 0, qMax(0, columnCount() - 1));
    if (model_->rowCount() > 0 && columnCount() > 0)
        emit model_->dataChanged(model_->index(0, 0),
                                 model_->index(model_->rowCount() - 1, columnCount() - 1));
    applyWidths();
}

void Grid::applyWidths() {
    // Sets the width of every column anew, including one the user has dragged.
    const QFontMetrics data(font());
    const QFontMetrics caption(captionFont_);
    for (int i = 0; i < columns_.size(); ++i) {
        const GridColumn& col = columns_[i];
        // A set width wins, in characters; otherwise the field's length is held within 3 to 40, so
        // 0 gives 3 and 60 gives 40. With 8 pixels as the wider measure, 10 characters need 8 * 10
        // + 12 = 92 pixels.
        int chars = col.width > 0 ? col.width : qBound(3, col.maxLength, 40);
        // Room for a full field of figures: in a proportional font they are
        // wider than the average character.
        int px = qMax(data.averageCharWidth(), data.horizontalAdvance(QLatin1Char('0'))) * chars + 12;
        // Each line of the caption must fit as well: over a column of 92 pixels, a line of 90
        // gives 90 + 16 = 106, which wins.
        QString text = col.caption;
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        for (const QString& line : text.split(QLatin1Char('\n')))
            px = qMax(px, caption.horizontalAdvance(line) + 16);
        setColumnWidth(i, px);
    }
}

void Grid::addColorCondition(RowCondition condition, const QColor& foreground, const QColor& background) {
    // Added at the end, so earlier conditions take precedence in data().
    conditions_.append({std::move(condition), foreground, background});
    viewport()->update();
}

void Grid::clearColorConditions() {
    conditions_.clear();
    viewport()->update();
}

void Grid::setDataAlignment(Qt::Alignment alignment) {
    // The horizontal part alone is kept; data() and createEditor add the vertical centring
    // themselves.
    dataAlignment_ = alignment & Qt::AlignHorizontal_Mask;
    viewport()->update();
}

void Grid::setGridLineColour(const QColor& colour) {
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    // Replaces any style sheet set on the grid before. name() gives the colour without its
    // transparency.
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(colour.name()));
}

void Grid::setCaptionStyle(const QColor& text, const QColor& background, const QFont& font,
                           const QColor& lines) {
    // Kept for applyWidths, which measures captions with it; the call at the end fits the columns
    // to the new font.
    captionFont_ = font;
    QHeaderView* header = horizontalHeader();
    header->setFont(font);
    header->setStyleSheet(QStringLiteral("QHeaderView::section { color: %1; background-color: %2; "
                                         "border: 0px; border-right: 1px solid %3; "
                                         "border-bottom: 1px solid %3; padding: 2px 4px; }")
                              .arg(text.name(), background.name(), lines.name()));
    applyWidths();
}

void Grid::addKeyCommand(int key, Qt::KeyboardModifiers modifiers, std::function<void()> command) {
    keyCommands_.append({key, modifiers, std::move(command)});
}

int Grid::currentColumn() const {
    return columns_.isEmpty() ? 0 : qBound(1, currentCol_, columnCount());
}

void Grid::setCurrentColumn(int no) {
    if (columns_.isEmpty()) return;
    currentCol_ = qBound(1, no, columnCount());
    const QModelIndex cur = currentIndex();
    // The row stays the same, so syncing_ keeps currentChanged from touching the server. Without a
    // current cell just currentCol_ is set, and syncToServer uses it when it next places one.
    if (cur.isValid() && cur.column() != currentCol_ - 1) {
        syncing_ = true;
        setCurrentIndex(model_->index(cur.row(), currentCol_ - 1));
        syncing_ = false;
    }
}

QString Grid::columnValue(int no) const {
    if (!server_ || no < 1 || no > columnCount()) return QString();
    // Reads the server's current record as fieldGet gives it, without the trimming done in data().
    return server_->fieldGet(columns_[no - 1].fieldPos);
}

bool Grid::setColumnValue(int no, const QString& value) {
    if (!server_ || no < 1 || no > columnCount()) return false;
    // Writes straight to the current record: refuse and numberText are not asked and cellEdited is
    // not emitted. The row is repainted here because no FieldChange arrives while notifications
    // are suspended.
    const bool ok = server_->fieldPut(columns_[no - 1].fieldPos, value);
    if (ok) model_->rowChanged(server_->recNo() - 1);
    return ok;
}

void Grid::suspendUpdate() {
    // Whatever follows may change rows without telling the grid: a value
    // being typed goes into its own row first.
    if (suspendPaint_ == 0) commitEdit();
    // Calls nest, and the first one alone turns painting off.
    if (suspendPaint_++ == 0) setUpdatesEnabled(false);
}

void Grid::restoreUpdate() {
    // Painting returns with the last matching call. A surplus call is ignored, since the count
    // does not go below 0.
    if (suspendPaint_ > 0 && --suspendPaint_ == 0) setUpdatesEnabled(true);
}

void Grid::refresh() {
    // The commit has to come first: the reset closes an open editor without storing its text.
    commitEdit();
    model_->reset();
    syncToServer();
    viewport()->update();
}

bool Grid::usable() const {
    return server_ && server_->used() && !server_->eof();
}

bool Grid::isEditing() const {
    return state() == QAbstractItemView::EditingState && delegate_->editor();
}

QWidget* Grid::cellEditor() const {
    return delegate_->editor();
}

bool Grid::commitEdit() {
    QWidget* editor = delegate_->editor();
    // Storing the value can bring an IntentToMove back to notify; committing_ stops that from
    // starting a second commit of the same editor. True means that an editor was open, not that
    // its value was stored; settleEdit answers that.
    if (!editor || committing_) return false;
    committing_ = true;
    commitData(editor);
    // NoHint leaves the current cell where it is. A refused text is dropped together with the
    // editor.
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    committing_ = false;
    return true;
}

bool Grid::settleEdit() {
    // setModelData sets refused_ but does not clear it, so it is cleared before the commit. With
    // no editor open the answer is true.
    refused_ = false;
    commitEdit();
    return !refused_;
}

void Grid::syncToServer() {
    if (!server_ || columns_.isEmpty()) return;
    // Keeps currentChanged from sending a goTo back while the cell follows the server. Record 5
    // selects row 4, in the column last used; at the end of the file no cell is current.
    syncing_ = true;
    if (server_->eof()) {
        selectionModel()->clearCurrentIndex();
    } else {
        const QModelIndex idx = model_->index(server_->recNo() - 1, currentColumn() - 1);
        if (idx != currentIndex())
            selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
    }
    syncing_ = false;
}

QVariant Grid::notify(int kind, const QVariant& description) {
    Q_UNUSED(description);
    if (!server_) return {};
    switch (kind) {
    case dataserver::IntentToMove:
        // A value being typed belongs to the row it was typed in: commit it
        // before the server moves or changes its rows.
        if (!syncing_ && !committing_) commitEdit();
        // The grid itself refuses no move.
        return true;
    case dataserver::FieldChange:
        if (!server_->eof()) model_->rowChanged(server_->recNo() - 1);
        break;
    case dataserver::RecordChange:
    case dataserver::GoTop:
    case dataserver::GoBottom:
        syncToServer();
        break;
    case dataserver::Append:
    case dataserver::Delete:
    case dataserver::FileChange:
        // Unlike a plain move, these can change the number of rows, so the model is reset before
        // the cell is placed.
        model_->reset();
        syncToServer();
        break;
    default:
        break;
    }
    return {};
}

void Grid::keyPressEvent(QKeyEvent* event) {
    if (state() != QAbstractItemView::EditingState) {
        // Keys of the numeric pad carry KeypadModifier; left in, it would keep a command added
        // without modifiers from matching them.
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        for (const KeyCommand& k : keyCommands_) {
            // The first command added for a key wins, and it goes before the table's own use of
            // that key.
            if (k.key == event->key() && k.modifiers == mods) {
                k.command();
                event->accept();
                return;
            }
        }
        // Enter opens the editor here; once it is open, the delegate's event filter handles the
        // key.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentIndex().isValid()) {
            edit(currentIndex());
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Noted even while syncing_ is set, so that syncToServer finds the column again after a reset.
    if (current.isValid()) currentCol_ = current.column() + 1;
    if (syncing_ || !server_ || !current.isValid()) return;
    // A step sideways within the row leaves the server alone. For a new row, syncing_ keeps the
    // IntentToMove of this goTo from committing an editor.
    if (server_->recNo() != current.row() + 1) {
        syncing_ = true;
        server_->goTo(current.row() + 1);
        syncing_ = false;
    }
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The base class releases the editor before the cell moves. The move down runs with syncing_
    // off, so currentChanged takes the server to the new row; on the last row the cell stays.
    QTableView::closeEditor(editor, hint);
    // Enter commits and moves down, as in a spreadsheet.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        const QModelIndex cur = currentIndex();
        if (cur.isValid() && cur.row() + 1 < model_->rowCount())
            setCurrentIndex(model_->index(cur.row() + 1, cur.column()));
    }
}
