/*
 * Drives the data browser with real key and mouse events and checks what reaches the model.
 * BrowserOwner plays the entry window: it holds the model and answers the calls the browser makes
 * by name, logging each one. Fixture puts a browser and a second input field into that owner, so
 * an edit can end by a key, a click, a focus change or a command. Most tests set the focus cell,
 * type or open the editor, end the edit, then compare cells and the log. Rows and columns count
 * from 1 in the helpers and from 0 in the model.
 */
#include "frame/databrowser.h"
#include "frame/databrowsercolumn.h"
#include "frame/databrowserheader.h"
#include "frame/toneplayer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// A window that owns a data browser and answers its calls by name, as the
// entry windows do.
class BrowserOwner : public QWidget {
    Q_OBJECT
  public:
    QStandardItemModel model;
    DataBrowser* browser = nullptr;
    // Keeps the calls in the order they came, so a test can check the sequence as well as which
    // calls were made.
    QStringList calls;

    // Takes the column count from the first row, or 3 when there are no rows. It is set after
    // clear(), which drops the columns too.
    void setRows(const QList<QStringList>& rows) {
        model.clear();
        model.setColumnCount(rows.isEmpty() ? 3 : int(rows.first().size()));
        for (const QStringList& r : rows) {
            QList<QStandardItem*> items;
            for (const QString& v : r)
                items.append(new QStandardItem(v));
            model.appendRow(items);
        }
    }
    // Counts from 1, so cell(2, 3) reads model index (1, 2). A cell outside the model gives an
    // empty string.
    QString cell(int row, int col) const { return model.index(row - 1, col - 1).data().toString(); }

    // Counts the filled fields of the current row, leaving out field skip, the one just emptied.
    // Blanks count as empty: in row 2 of kSeries with skip 2 and count 3, only the number " 2" is
    // left and the result is 1, so the row stays. A result of 0 lets the browser delete it.
    Q_INVOKABLE int KAYITBOSMU(int skip, int count) {
        calls << QStringLiteral("KAYITBOSMU %1 %2").arg(skip).arg(count);
        const int row = browser->currentIndex().row();
        int filled = 0;
        for (int c = 1; c <= count; ++c)
            if (c != skip && !model.index(row, c - 1).data().toString().trimmed().isEmpty()) ++filled;
        return filled;
    }
    // Deletes the current row, so the browser must still be on the emptied row when it calls this.
    // It returns false when there is no current row.
    Q_INVOKABLE bool DODELETE() {
        calls << QStringLiteral("DODELETE");
        const int row = browser->currentIndex().row();
        if (row < 0) return false;
        model.removeRow(row);
        return true;
    }
    // Writes the numbers 1, 2, 3 and so on into the first column, right-aligned in two characters:
    // " 1", " 2".
    Q_INVOKABLE void YENIDENSIRALA() {
        calls << QStringLiteral("YENIDENSIRALA");
        for (int r = 0; r < model.rowCount(); ++r)
            model.setData(model.index(r, 0), QStringLiteral("%1").arg(r + 1, 2));
    }
    // Only notes the request; the amount column is not recomputed here, so the tests check the
    // call and not a result.
    Q_INVOKABLE void HESTUTAR() { calls << QStringLiteral("HESTUTAR"); }
};

namespace {

// Sets up one browser class with its owner and model. The browser and the second field are
// children of owner and are deleted with it.
template <typename Browser> struct Fixture {
    BrowserOwner owner;
    Browser* browser;
    QLineEdit* other;

    explicit Fixture(const QList<QStringList>& rows) {
        owner.setRows(rows);
        browser = new Browser(&owner);
        // KAYITBOSMU and DODELETE read the current row through this pointer, so it must be set
        // before the first edit.
        owner.browser = browser;
        other = new QLineEdit(&owner);
        auto* layout = new QVBoxLayout(&owner);
        layout->addWidget(browser);
        layout->addWidget(other);
        browser->use(&owner.model);
        owner.resize(600, 400);
        owner.show();
        // Waits until the window is on screen, because the tests below send clicks to cell
        // positions and depend on keyboard focus.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&owner));
        browser->setFocus();
    }
    void focus(int row, int col) { browser->setCurrentIndex(owner.model.index(row - 1, col - 1)); }
    // Null when no editor is open or when the open one is a combo or check box.
    QLineEdit* lineEditor() const { return qobject_cast<QLineEdit*>(browser->cellEditor()); }
    // Sends one character at a time. The first goes to the browser and opens the editor, the next
    // ones go to that editor, so the target has to be looked up again for each character.
    void type(const QString& text) {
        for (QChar ch : text)
            QTest::keyClicks(browser->isEditing() ? browser->cellEditor() : browser, ch);
    }
};

// The number fields of row 2 hold blanks rather than empty strings, as a row does before its
// values are entered.
const QList<QStringList> kItems = {
    {" 1", "Arsa", "       1.00", "          1000.00", "             1000.00", " 0.00"},
    {" 2", "Bina", "           ", "                  ", "                    ", "     "},
};

// The rows carry a number in column 1, so emptying another field does not leave them empty.
const QList<QStringList> kSeries = {
    {" 1", "    2020", "     100.00"},
    {" 2", "    2021", "           "},
    {" 3", "    2022", "     300.00"},
};

// Typing replaces the old content, Return ends the edit, and the stored text is padded to 11
// characters. HESTUTAR is the only call, since column 3 feeds the amount.
TEST(DataBrowser, TypedQuantityIsNormalisedThenAmountRecomputed) {
    Fixture<PYM_BROWSER> f(kItems);
    f.focus(2, 3);
    f.type(QStringLiteral("1,5"));
    ASSERT_NE(f.lineEditor(), nullptr);
    EXPECT_EQ(f.lineEditor()->text(), QStringLiteral("1,5"));
    // The lock must last as long as the editor is open and be released when it closes.
    EXPECT_TRUE(f.browser->isFocusFieldLocked());
    QTest::keyClick(f.lineEditor(), Qt::Key_Return);
    EXPECT_FALSE(f.browser->isEditing());
    EXPECT_FALSE(f.browser->isFocusFieldLocked());
    EXPECT_EQ(f.owner.cell(2, 3), QStringLiteral("       1.50"));
    EXPECT_EQ(f.owner.calls, QStringList{QStringLiteral("HESTUTAR")});
}

TEST(DataBrowser, ItemColumnIsStoredAsTypedWithoutRecomputation) {
    Fixture<PYM_BROWSER> f(kItems);
    f.focus(2, 2);
    // Opens the editor with the present text, unlike typing into the cell, so the keys below
    // extend "Bina" instead of replacing it.
    f.browser->CELLDOUBLECLICK();
    ASSERT_NE(f.lineEditor(), nullptr);
    EXPECT_EQ(f.lineEditor()->text(), QStringLiteral("Bina"));
    QTest::keyClicks(f.lineEditor(), QStringLiteral(" 2. kat"));
    QTest::keyClick(f.lineEditor(), Qt::Key_Tab);
    EXPECT_EQ(f.owner.cell(2, 2), QStringLiteral("Bina 2. kat"));
    EXPECT_TRUE(f.owner.calls.isEmpty());
}

TEST(DataBrowser, EscDiscardsTheEdit) {
    Fixture<PYM_BROWSER> f(kItems);
    f.focus(1, 3);
    f.type(QStringLiteral("9"));
    QTest::keyClick(f.lineEditor(), Qt::Key_Escape);
    EXPECT_FALSE(f.browser->isEditing());
    EXPECT_EQ(f.owner.cell(1, 3), QStringLiteral("       1.00"));
    EXPECT_TRUE(f.owner.calls.isEmpty());
}

TEST(DataBrowser, UnchangedEditWritesNothing) {
    Fixture<PYM_BROWSER> f(kItems);
    // Watches the model because a write of the same text would leave the cell looking untouched.
    QSignalSpy changed(&f.owner.model, &QAbstractItemModel::dataChanged);
    f.focus(1, 3);
    f.browser->CELLDOUBLECLICK();
    QTest::keyClick(f.lineEditor(), Qt::Key_Return);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(f.owner.cell(1, 3), QStringLiteral("       1.00"));
}

TEST(DataBrowser, LosingFocusCommitsTheEdit) {
    Fixture<PSG_BROWSER> f(kSeries);
    f.focus(2, 3);
    f.type(QStringLiteral("250"));
    // No key ends this edit; moving the focus to the second field is enough to store it,
    // normalised like any other.
    f.other->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(f.browser->isEditing());
    EXPECT_EQ(f.owner.cell(2, 3), QStringLiteral("     250.00"));
}

TEST(DataBrowser, EmptiedCellOfARowStillInUseIsStoredEmpty) {
    Fixture<PSG_BROWSER> f(kSeries);
    f.focus(2, 2); // row 2 keeps its number when its year label is emptied
    f.browser->CELLDOUBLECLICK();
    f.lineEditor()->selectAll();
    QTest::keyClick(f.lineEditor(), Qt::Key_Backspace);
    QTest::keyClick(f.lineEditor(), Qt::Key_Return);
    EXPECT_EQ(f.owner.model.rowCount(), 3);
    EXPECT_EQ(f.owner.cell(2, 2), QString());
    // The owner was asked to leave out field 2 of 3 and found the row number, so neither DODELETE
    // nor YENIDENSIRALA follows.
    EXPECT_EQ(f.owner.calls, QStringList{QStringLiteral("KAYITBOSMU 2 3")});
}

TEST(DataBrowser, EmptiedRowOfTheSeriesIsDeletedAndRenumbered) {
    // Rows whose number is blank: emptying the one filled cell deletes the row.
    Fixture<PSG_BROWSER> f({{" 1", "    2020", "     100.00"},
                            {"  ", "    2021", "           "},
                            {" 3", "    2022", "     300.00"}});
    // Field 1 is blank and field 3 holds only blanks, so the year label is all that keeps this
    // row.
    f.focus(2, 2);
    f.browser->CELLDOUBLECLICK();
    f.lineEditor()->selectAll();
    QTest::keyClick(f.lineEditor(), Qt::Key_Delete);
    QTest::keyClick(f.lineEditor(), Qt::Key_Return);
    EXPECT_FALSE(f.browser->isEditing());
    EXPECT_FALSE(f.browser->isFocusFieldLocked());
    ASSERT_EQ(f.owner.model.rowCount(), 2);
    // The old third row has moved up, and its number changed from " 3" to " 2".
    EXPECT_EQ(f.owner.cell(2, 1), QStringLiteral(" 2"));
    EXPECT_EQ(f.owner.cell(2, 2), QStringLiteral("    2022"));
    // The order matters: the count decides on the deletion, and renumbering before it would leave
    // a gap at the deleted row.
    EXPECT_EQ(f.owner.calls, (QStringList{QStringLiteral("KAYITBOSMU 2 3"), QStringLiteral("DODELETE"),
                                          QStringLiteral("YENIDENSIRALA")}));
}

TEST(DataBrowser, EmptiedRowOfAnItemGridIsDeletedWithoutRenumbering) {
    Fixture<PIM_BROWSER> f({{" 1", "Kira", "", "", ""}, {"", "Su", "", "", ""}});
    f.focus(2, 2);
    f.browser->CELLDOUBLECLICK();
    f.lineEditor()->clear();
    // The text was emptied by a call and not by keys, so the flag is set by hand to make the edit
    // count as changed.
    f.lineEditor()->setModified(true);
    QTest::keyClick(f.lineEditor(), Qt::Key_Return);
    EXPECT_EQ(f.owner.model.rowCount(), 1);
    // The owner is asked about 5 fields here, against 3 in the series grid, and no renumbering
    // follows in an item grid.
    EXPECT_EQ(f.owner.calls, (QStringList{QStringLiteral("KAYITBOSMU 2 5"), QStringLiteral("DODELETE")}));
}

TEST(DataBrowser, TooWideNumberIsRefusedAndTheEditorStaysReadable) {
    // Must exist before the edit ends, so that the tone of the refusal lands in recorder.played.
    ToneRecorderGuard tones;
    Fixture<PSG_BROWSER> f(kSeries);
    QSignalSpy refused(f.browser, &DataBrowser::editRefused);
    f.focus(1, 2);
    // Nine digits for a column of 8 characters: storing them would drop a digit of the number.
    f.type(QStringLiteral("123456789"));
    QTest::keyClick(f.lineEditor(), Qt::Key_Return);
    ASSERT_TRUE(f.browser->isEditing());
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(tones.recorder.played.size(), 1);
    EXPECT_EQ(f.lineEditor()->text(), QStringLiteral("123456789"));
    EXPECT_TRUE(f.browser->isFocusFieldLocked());
    EXPECT_EQ(f.owner.cell(1, 2), QStringLiteral("    2020"));
    // A refusal may recolour the editor, but text and background must still differ so the user can
    // read and correct the entry.
    const QPalette pal = f.lineEditor()->palette();
    EXPECT_NE(pal.color(QPalette::Text), pal.color(QPalette::Base));
    // Leaving the cell does not store it shortened either.
    f.other->setFocus(Qt::MouseFocusReason);
    // Lets queued events run first, since the focus may be handed back to the editor through the
    // event loop.
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.browser->isEditing());
    // Leaving the cell is a second attempt to end the edit, so it is refused and reported again.
    EXPECT_EQ(refused.count(), 2);
    EXPECT_EQ(f.owner.cell(1, 2), QStringLiteral("    2020"));
    EXPECT_TRUE(f.lineEditor()->hasFocus());
    // Shortened by hand, the same edit goes through.
    QTest::keyClick(f.lineEditor(), Qt::Key_Backspace);
    QTest::keyClick(f.lineEditor(), Qt::Key_Return);
    EXPECT_FALSE(f.browser->isEditing());
    // Eight digits fill the column exactly, so no padding is added.
    EXPECT_EQ(f.owner.cell(1, 2), QStringLiteral("12345678"));
}

TEST(DataBrowser, SeriesRowNumberColumnPassesTheFocusOn) {
    Fixture<PSG_BROWSER> f(kSeries);
    f.focus(2, 3);
    // The number cell of the first row. The focus starts in row 2, so the test shows that the
    // click changes the row although the clicked column cannot hold the focus.
    const QRect numberCell = f.browser->visualRect(f.owner.model.index(0, 0));
    QTest::mouseClick(f.browser->viewport(), Qt::LeftButton, {}, numberCell.center());
    EXPECT_EQ(f.browser->focusRecord(), 1);
    // The focus is passed on to the year label, in the row that was clicked.
    EXPECT_EQ(f.browser->focusField(), 2);
}

// The counterpart of the series grid: here column 1 may keep the focus.
TEST(DataBrowser, ItemGridKeepsTheFocusOnColumnOne) {
    Fixture<PYM_BROWSER> f(kItems);
    f.focus(2, 1);
    EXPECT_EQ(f.browser->focusField(), 1);
}

TEST(DataBrowser, ReadOnlyColumnOpensNoEditor) {
    Fixture<PSG_BROWSER> f(kSeries);
    f.browser->column(3)->setReadOnly(true);
    f.focus(1, 3);
    EXPECT_TRUE(f.browser->isFocusCellReadOnly());
    // Both ways of starting an edit are tried, the double click and then typing, because each
    // could open an editor on its own.
    f.browser->CELLDOUBLECLICK();
    f.type(QStringLiteral("5"));
    EXPECT_FALSE(f.browser->isEditing());
    EXPECT_EQ(f.owner.cell(1, 3), QStringLiteral("     100.00"));
}

TEST(DataBrowser, NewEditWritesTheOpenOneIntoItsOwnCell) {
    Fixture<PYM_BROWSER> f(kItems);
    f.focus(1, 2);
    f.type(QStringLiteral("Tarla"));
    // A command moves the focus cell within the row and starts another edit.
    f.browser->BEGINEDITFIELD(0, 0);
    // The text belongs to the cell in which it was typed, even though another edit has begun in
    // the same row.
    EXPECT_EQ(f.owner.cell(1, 2), QStringLiteral("Tarla"));
    EXPECT_EQ(f.owner.cell(1, 3), QStringLiteral("       1.00"));
}

TEST(DataBrowser, EditIsNormalisedByItsOwnColumnWhenTheFocusMovesAlongTheRow) {
    Fixture<PYM_BROWSER> f(kItems);
    f.focus(2, 2);
    f.type(QStringLiteral("1,5"));
    f.focus(2, 3); // moved by a command while the item is being typed
    EXPECT_FALSE(f.browser->isEditing());
    // Normalised by the rules of column 3, where the focus now is, this would have become 1.50
    // with a call of HESTUTAR. The item column keeps "1,5" as typed.
    EXPECT_EQ(f.owner.cell(2, 2), QStringLiteral("1,5"));
    EXPECT_EQ(f.owner.cell(2, 3), QStringLiteral("           "));
    EXPECT_TRUE(f.owner.calls.isEmpty());
}

// A change of row by command drops the edit, whereas a move within the row stores it. Neither row
// may receive the typed text.
TEST(DataBrowser, EditOfARowThatIsNoLongerCurrentIsDiscarded) {
    Fixture<PYM_BROWSER> f(kItems);
    f.focus(1, 2);
    f.type(QStringLiteral("Tarla"));
    f.focus(2, 2); // moved by a command, not by the user's click
    EXPECT_FALSE(f.browser->isEditing());
    EXPECT_EQ(f.owner.cell(1, 2), QStringLiteral("Arsa"));
    EXPECT_EQ(f.owner.cell(2, 2), QStringLiteral("Bina"));
}

TEST(DataBrowser, ComboColumnStoresTheChosenItemAsItIs) {
    Fixture<PYM_BROWSER> f(kItems);
    KVDATACOLUMN* col = f.browser->column(3);
    // The list gives the choices of the combo box, and the return value is the editor class now in
    // force.
    EXPECT_EQ(
        col->CONTROLSYM(KVDATACOLUMN::COMBOBOX, QVariantList{QStringLiteral("1,5"), QStringLiteral("2")}),
        KVDATACOLUMN::COMBOBOX);
    f.focus(2, 3);
    f.browser->CELLDOUBLECLICK();
    auto* combo = qobject_cast<QComboBox*>(f.browser->cellEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    combo->setCurrentIndex(0);
    // The chosen "1,5" would have been rewritten in a text editor of this column; a combo value is
    // stored unchanged.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(f.owner.cell(2, 3), QStringLiteral("1,5")); // column 0: no normalisation
    EXPECT_TRUE(f.owner.calls.isEmpty());                 // and no recomputation
}

TEST(DataBrowser, ComboWithoutItemsIsEmpty) {
    Fixture<PYM_BROWSER> f(kItems);
    // Without a list the editor is still created, only with nothing to choose from.
    f.browser->column(2)->CONTROLSYM(KVDATACOLUMN::COMBOBOX);
    f.focus(1, 2);
    f.browser->CELLDOUBLECLICK();
    auto* combo = qobject_cast<QComboBox*>(f.browser->cellEditor());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 0);
    QTest::keyClick(combo, Qt::Key_Return); // nothing chosen: nothing changed
    EXPECT_EQ(f.owner.cell(1, 2), QStringLiteral("Arsa"));
}

TEST(DataBrowser, CheckBoxColumnCaptionAndValue) {
    Fixture<PSG_BROWSER> f(kSeries);
    // Set first, because a check box without a caption of its own takes the column title. Section
    // 2 is column 3.
    f.owner.model.setHeaderData(2, Qt::Horizontal, QStringLiteral("Üretim"));
    KVDATACOLUMN* col = f.browser->column(3);
    col->CONTROLSYM(KVDATACOLUMN::CHECKBOX);
    EXPECT_EQ(col->checkBoxCaption().toString(), QStringLiteral("Üretim"));
    col->CONTROLSYM(KVDATACOLUMN::CHECKBOX, QStringLiteral("Var"));
    EXPECT_EQ(col->checkBoxCaption().toString(), QStringLiteral("Var"));
    f.focus(2, 3);
    f.browser->CELLDOUBLECLICK();
    auto* check = qobject_cast<QCheckBox*>(f.browser->cellEditor());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->text(), QStringLiteral("Var"));
    // The cell holds only blanks, which count as not checked.
    EXPECT_FALSE(check->isChecked());
    check->setChecked(true);
    QTest::keyClick(check, Qt::Key_Return);
    // The state is stored as the text "true", not in the number format of the column.
    EXPECT_EQ(f.owner.cell(2, 3), QStringLiteral("true"));
}

TEST(DataBrowser, UnknownEditorClassLeavesTheCellWithoutEditor) {
    Fixture<PYM_BROWSER> f(kItems);
    EXPECT_EQ(f.browser->column(2)->CONTROLSYM(QString()), KVDATACOLUMN::SINGLELINEEDIT);
    f.browser->column(2)->CONTROLSYM(QStringLiteral("RADIOBUTTON"));
    f.focus(1, 2);
    f.browser->CELLDOUBLECLICK();
    EXPECT_FALSE(f.browser->isEditing());
    // An edit that could not open must not leave the lock set.
    EXPECT_FALSE(f.browser->isFocusFieldLocked());
    // Object fields are never edited in the cell.
    f.browser->column(3)->setValueType(QLatin1Char('O'));
    f.focus(1, 3);
    f.type(QStringLiteral("7"));
    EXPECT_FALSE(f.browser->isEditing());
    EXPECT_EQ(f.owner.cell(1, 3), QStringLiteral("       1.00"));
}

TEST(DataBrowser, TitleButtonAndBitmap) {
    Fixture<PYM_BROWSER> f(kItems);
    KVDATACOLUMN* col = f.browser->column(2);
    // Column 2 is section 1 of the header. The 7 is an id that comes back in the signal when the
    // button is clicked.
    col->SETFIELDBUTTON(2, 7, QStringLiteral("…"));
    col->SETFIELDBMP(QStringLiteral("NOSUCHBITMAP"));
    DataBrowserHeader* header = f.browser->titleRow();
    ASSERT_NE(header->titleButton(1), nullptr);
    EXPECT_EQ(header->titleButton(1)->text, QStringLiteral("…"));
    ASSERT_NE(header->titleBitmap(1), nullptr);
    // An unknown name still creates the bitmap entry, with a null picture in it, so code that
    // draws the title has to allow for that.
    EXPECT_TRUE(header->titleBitmap(1)->bitmap.isNull());
    QSignalSpy clicked(header, &DataBrowserHeader::titleButtonClicked);
    const QRect button = header->titleButtonRect(1);
    // The click needs a real area to land on; the centre of an empty rectangle would hit something
    // else or nothing.
    ASSERT_FALSE(button.isEmpty());
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, button.center());
    ASSERT_EQ(clicked.count(), 1);
    // The signal carries the section, counted from 0, and then the id given to SETFIELDBUTTON.
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 1);
    EXPECT_EQ(clicked.at(0).at(1).toInt(), 7);
    EXPECT_EQ(col->PXLWIDTH(), f.browser->columnWidth(1));
}

TEST(DataBrowser, CellCursorSelectsTheCellOrTheRow) {
    Fixture<PIG_BROWSER> f(kItems);
    EXPECT_EQ(f.browser->BUFFERGRANULARITY(), 128);
    EXPECT_EQ(f.browser->BUFFERMAXIMUM(), 1024);
    f.focus(2, 3);
    f.browser->ENABLECELLCURSOR(false);
    // Row 1 of the model is the second record, the one holding the focus. Without the cell cursor
    // the whole row is marked.
    EXPECT_TRUE(f.browser->selectionModel()->isRowSelected(1, {}));
    f.browser->ENABLECELLCURSOR(true);
    EXPECT_FALSE(f.browser->selectionModel()->isRowSelected(1, {}));
    // Turning the cell cursor on again narrows the selection to the focus cell, which has not
    // moved.
    EXPECT_TRUE(f.browser->selectionModel()->isSelected(f.owner.model.index(1, 2)));
}

// Unlike a row change by command, a click stores the open edit, and it must do so before the
// current row changes.
TEST(DataBrowser, ClickingAnotherRowKeepsTheEditInItsOwnRow) {
    Fixture<PSG_BROWSER> f(kSeries);
    f.focus(2, 3);
    f.type(QStringLiteral("250"));
    ASSERT_TRUE(f.browser->isEditing());
    // The same column one row higher, so text written into the wrong row would replace the 100.00
    // there.
    const QRect target = f.browser->visualRect(f.owner.model.index(0, 2));
    QTest::mouseClick(f.browser->viewport(), Qt::LeftButton, Qt::NoModifier, target.center());
    EXPECT_FALSE(f.browser->isEditing());
    EXPECT_EQ(f.owner.cell(2, 3), QStringLiteral("     250.00"));
    EXPECT_EQ(f.owner.cell(1, 3), QStringLiteral("     100.00"));
    // The click is not used up by ending the edit; the focus still moves to the clicked row.
    EXPECT_EQ(f.browser->focusRecord(), 1);
}

} // namespace

#include "databrowser_test.moc"
