/*
 * Runs in-cell editing over a table view: keys and double clicks open an editor on the focus cell,
 * and the editor's key and focus events end it. BEGINEDITFIELD asks the column object for a widget
 * and watches it through eventFilter; ENDEDITFIELD gathers its text and state, lets endEdit choose
 * an outcome and applies that to the model and the owner window. editor_ tells whether an edit is
 * open, and ending_ stops focus changes during the closing from ending it again. Moving the focus
 * cell also ends an edit; a refused one pulls it back.
 */
#include "databrowser.h"

#include "frame/databrowsercolumn.h"
#include "frame/databrowserheader.h"
#include "frame/fonksmesaj.h"
#include "platform/callbyname.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>

using talvor::databrowser::EditorKind;
using talvor::databrowser::EndEditAction;

// The owner is both the Qt parent and the receiver of calls by name; setOwner changes only the
// latter.
DataBrowser::DataBrowser(QWidget* owner) : QTableView(owner), owner_(owner) {
    header_ = new DataBrowserHeader(this);
    setHorizontalHeader(header_);
    // Qt's own edit triggers stay off, so that cell editors open only through BEGINEDITFIELD.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
}

DataBrowser::~DataBrowser() = default;

// An open edit is dropped here without being stored. The column objects are made before the first
// cell gets the focus, because setCurrentIndex runs currentChanged and with it COLUMNFOCUSCHANGE.
void DataBrowser::use(QAbstractItemModel* server) {
    if (editor_) destroyEditor();
    qDeleteAll(columns_);
    columns_.clear();
    setModel(server);
    if (!server) return;
    for (int section = 0; section < server->columnCount(); ++section)
        columns_.append(new KVDATACOLUMN(this, section));
    if (server->rowCount() > 0) setCurrentIndex(server->index(0, 0));
}

KVDATACOLUMN* DataBrowser::column(int number) const {
    return columnOfSection(number - 1);
}

KVDATACOLUMN* DataBrowser::columnOfSection(int section) const {
    return section >= 0 && section < columns_.size() ? columns_.at(section) : nullptr;
}

int DataBrowser::focusRecord() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int DataBrowser::focusField() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

bool DataBrowser::isFocusCellReadOnly() const {
    const QModelIndex i = currentIndex();
    if (!i.isValid()) return true;
    const KVDATACOLUMN* col = columnOfSection(i.column());
    if (col && col->isReadOnly()) return true;
    // A writable column is not enough: the model must also flag this very cell as editable.
    return !(model()->flags(i) & Qt::ItemIsEditable);
}

// Changes the selection only; the focus cell stays where it is. Record or field 0, meaning no
// focus cell, does nothing.
void DataBrowser::selectField(int record, int field) {
    if (!model() || record < 1 || field < 1) return;
    const QModelIndex i = model()->index(record - 1, field - 1);
    selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
}

void DataBrowser::selectRecord(int record) {
    if (!model() || record < 1) return;
    const QModelIndex i = model()->index(record - 1, 0);
    selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DataBrowser::setColor(int number, const QColor& color) {
    colors_.insert(number, color);
}

QSize DataBrowser::focusExtent() const {
    return visualRect(currentIndex()).size();
}

QPoint DataBrowser::focusOrigin() const {
    // visualRect counts from the viewport, but the editor is a child of the grid itself, so the
    // headers' offset has to be added.
    return viewport()->mapTo(this, visualRect(currentIndex()).topLeft());
}

void DataBrowser::CELLDOUBLECLICK() {
    if (isFocusCellReadOnly()) return;
    BEGINEDITFIELD(0, 0);
}

DataBrowser* DataBrowser::COLUMNFOCUSCHANGE(int column, bool hasFocus) {
    if (hasFocus && model() && column >= 1 && column <= model()->columnCount()) {
        // Moves within the current row, and only when the column differs. setCurrentIndex comes
        // back here through currentChanged, and that comparison ends the recursion.
        const QModelIndex cur = currentIndex();
        if (cur.isValid() && cur.column() != column - 1)
            setCurrentIndex(model()->index(cur.row(), column - 1));
    }
    return this;
}

void DataBrowser::BEGINEDITFIELD(int, int) {}

void DataBrowser::ENDEDITFIELD(int) {}

bool DataBrowser::callOwner(const char* method) {
    return owner_ && callByName(owner_, QString::fromLatin1(method));
}

void DataBrowser::destroyEditor() {
    // editor_ is cleared and the filter removed before hiding, since hiding can send a FocusOut
    // that would otherwise start another end-edit. Deletion is deferred because this may run
    // inside the editor's own event handling.
    QWidget* editor = editor_;
    editor_ = nullptr;
    editorChanged_ = false;
    if (!editor) return;
    editor->removeEventFilter(this);
    editor->hide();
    editor->deleteLater();
}

void DataBrowser::keyPressEvent(QKeyEvent* event) {
    if (!editor_) {
        const QString text = event->text();
        const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // A single printable character opens the editor and becomes its first input: "a" passes
        // 97. Shift is allowed, while Ctrl, Alt and Meta combinations go on to the table view.
        if (plain && text.size() == 1 && text.at(0).isPrint() && !isFocusCellReadOnly()) {
            BEGINEDITFIELD(0, text.at(0).unicode());
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier) {
            CELLDOUBLECLICK();
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DataBrowser::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    if (currentIndex().isValid() && !editor_) CELLDOUBLECLICK();
}

void DataBrowser::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (restoring_) return;
    if (editor_ && !ending_) {
        // The focus cell moved under an open edit: end it (an edit of a row
        // that is no longer current is discarded).
        ENDEDITFIELD(0);
        // An editor still open means that the edit was refused, so the focus returns to its cell.
        // Without restoring_ that move would end the same edit again, be refused again and bounce
        // between the two cells.
        if (editor_ && previous.isValid()) {
            restoring_ = true;
            setCurrentIndex(previous);
            restoring_ = false;
            return;
        }
    }
    // After a stored edit COLUMNFOCUSCHANGE has put the focus back on the edited column, so this
    // call brings it to the column the user chose: an edit in column 2 left for column 4 ends on
    // 4.
    if (current.isValid() && current.column() != previous.column())
        COLUMNFOCUSCHANGE(current.column() + 1, true);
}

QModelIndex DataBrowser::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Holds back keyboard moves only; a click still changes the current cell and is dealt with in
    // currentChanged.
    if (fieldLocked_) return currentIndex();
    return QTableView::moveCursor(action, modifiers);
}

bool DataBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (editor_ && watched == editor_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            int end = -1;
            switch (key->key()) {
            case Qt::Key_Escape:
                end = talvor::databrowser::kEndEsc;
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                end = talvor::databrowser::kEndEnter;
                break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                end = talvor::databrowser::kEndTab;
                break;
            default:
                break;
            }
            if (end >= 0) {
                ENDEDITFIELD(end);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && !ending_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Opening a popup, such as a combo box's list, or switching to another window takes
            // the focus but leaves the edit open.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                ENDEDITFIELD(talvor::databrowser::kEndNone);
                // After a refusal the focus is asked for again through the event queue, once the
                // focus change now in progress is over.
                if (editor_) QMetaObject::invokeMethod(editor_, "setFocus", Qt::QueuedConnection);
            }
        } else if (event->type() == QEvent::ShortcutOverride) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Claiming these keys here makes them arrive as key presses for the branch above
                // instead of triggering a shortcut of the window.
                event->accept();
                return true;
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

PABS_BROWSER::PABS_BROWSER(QWidget* owner, int id, QPoint position, QSize size) : DataBrowser(owner) {
    setProperty("controlId", id);
    if (!position.isNull()) move(position);
    if (size.isValid()) resize(size);
    setColor(3, QApplication::palette().color(QPalette::Disabled, QPalette::Text));
}

void PABS_BROWSER::ENABLECELLCURSOR(bool cellCursor) {
    // Changing the selection behaviour does not reselect anything, so the focus cell or row is
    // selected anew; painting is held off until both are done.
    setUpdatesEnabled(false);
    if (cellCursor) {
        setSelectionBehavior(QAbstractItemView::SelectItems);
        selectField(focusRecord(), focusField());
    } else {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        selectRecord(focusRecord());
    }
    setFocus();
    setUpdatesEnabled(true);
}

void PABS_BROWSER::BEGINEDITFIELD(int, int character) {
    // An open edit is ended before the new focus cell is taken, so that its
    // text is written into its own cell.
    if (editor_) ENDEDITFIELD(talvor::databrowser::kEndNone);
    if (editor_) return; // refused: the open edit stays
    editField_ = focusField();
    editRecord_ = focusRecord();
    if (editField_ == 0 || editRecord_ == 0) {
        editField_ = editRecord_ = 0;
        return;
    }
    const QSize size = focusExtent();
    const QPoint position = focusOrigin();
    KVDATACOLUMN* col = columnOfSection(editField_ - 1);
    if (!col || col->valueType() == QLatin1Char('O')) return; // object fields are not edited in the cell
    QWidget* editor = col->GETEDITOBJECT(this, 101, position, size);
    if (!editor) return;
    editor_ = editor;
    // A persistent index follows its cell when rows are inserted or removed, and turns invalid
    // when its row goes.
    editIndex_ = QPersistentModelIndex(currentIndex());
    editorChanged_ = false;
    editor->installEventFilter(this);
    // Connected after the editor is built, so that filling it does not count as a change, but
    // before the typed character is applied below, so that a toggle by the space bar does.
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { editorChanged_ = true; });
    if (auto* check = qobject_cast<QCheckBox*>(editor))
        connect(check, &QCheckBox::toggled, this, [this] { editorChanged_ = true; });
    lockFocusField();
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    if (character != 0) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->setText(QString(QChar(char16_t(character))));
            // setText clears the modified flag, and ENDEDITFIELD reads it to see whether the text
            // changed. With the cursor at 1 and nothing selected, typing "a" then "b" gives "ab".
            edit->setModified(true);
            edit->setSelection(1, 0);
            edit->setCursorPosition(1);
        } else if (auto* check = qobject_cast<QCheckBox*>(editor); check && character == ' ') {
            check->toggle();
        }
    }
}

void PABS_BROWSER::ENDEDITFIELD(int character) {
    using namespace talvor::databrowser;
    if (!editor_ || ending_) return;
    ending_ = true;
    QWidget* editor = editor_;
    // The edit's own column: the focus cell may have moved under the editor.
    const int columnNumber = (editIndex_.isValid() ? editIndex_.column() : currentIndex().column()) + 1;

    EndEditInput in;
    in.kind = browserKind();
    in.endChar = character;
    // False once the focus has moved to another row or the edited row is gone.
    in.sameRecord = editIndex_.isValid() && currentIndex().row() == editIndex_.row();
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        in.editor = EditorKind::Text;
        in.text = edit->text();
        in.changed = edit->isModified();
        in.column = columnNumber;
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        in.editor = EditorKind::Choice;
        // A combo box without a choice gives an empty text; otherwise the item's data counts, not
        // the label shown.
        in.text = combo->currentIndex() < 0 ? QString() : combo->currentData().toString();
        in.changed = editorChanged_;
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        in.editor = EditorKind::Choice;
        in.text = QVariant(check->isChecked()).toString();
        in.changed = editorChanged_;
    } else if (auto* list = qobject_cast<QListWidget*>(editor)) {
        in.editor = EditorKind::Choice;
        in.text = list->currentItem() ? list->currentItem()->text() : QString();
        in.changed = editorChanged_;
    } else {
        in.editor = EditorKind::Object;
    }
    in.otherFilled = [this, columnNumber] {
        // An owner that cannot count keeps the row.
        QVariant count;
        if (!owner() ||
            !callByName(owner(), QStringLiteral("KAYITBOSMU"), {columnNumber, columnCount()}, &count) ||
            !count.isValid())
            return 1;
        return count.toInt();
    };

    const EndEditOutcome out = endEdit(in);
    switch (out.action) {
    case EndEditAction::Refuse:
        // The editor, the lock and editIndex_ all stay as they are, and clearing ending_ lets the
        // next attempt run.
        ending_ = false;
        ERRORBEEP();
        emit editRefused(in.text);
        editor->setFocus(Qt::OtherFocusReason);
        return;
    case EndEditAction::Discard:
        destroyEditor();
        break;
    case EndEditAction::DeleteRow:
        destroyEditor();
        COLUMNFOCUSCHANGE(columnNumber, true);
        // Unlocked before the owner deletes the row; renumbering follows the deletion. ending_ is
        // still set, so an end-edit started by these calls returns at once.
        unlockFocusField();
        callOwner("DODELETE");
        if (out.renumber) callOwner("YENIDENSIRALA");
        break;
    case EndEditAction::Store: {
        setUpdatesEnabled(false);
        // The index is copied and the editor closed before the value is written. If the row has
        // vanished nothing is stored. HESTUTAR runs last, when the model already holds the new
        // value.
        const QPersistentModelIndex target = editIndex_;
        destroyEditor();
        if (target.isValid()) model()->setData(target, out.value, Qt::EditRole);
        COLUMNFOCUSCHANGE(target.isValid() ? target.column() + 1 : columnNumber, true);
        setUpdatesEnabled(true);
        if (out.recompute) callOwner("HESTUTAR");
        break;
    }
    }
    unlockFocusField();
    editIndex_ = QPersistentModelIndex();
    ending_ = false;
    // An edit ended by losing the focus must not pull it back from the widget that took it.
    if (character != kEndNone) setFocus(Qt::OtherFocusReason);
}

DataBrowser* PSG_BROWSER::COLUMNFOCUSCHANGE(int column, bool hasFocus) {
    PABS_BROWSER::COLUMNFOCUSCHANGE(column, hasFocus);
    // Field 1 passes the focus on to field 2, which is model column 1. The move comes back here
    // with column 2 and stops; a model with a single column keeps its focus.
    if (hasFocus && column == 1 && model() && model()->columnCount() >= 2) {
        const QModelIndex cur = currentIndex();
        if (cur.isValid()) setCurrentIndex(model()->index(cur.row(), 1));
    }
    return this;
}
