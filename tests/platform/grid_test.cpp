#include "platform/grid.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Recorder : DataServerClient {
    QList<int> kinds;
    QVariant notify(int kind, const QVariant&) override {
        kinds.append(kind);
        return {};
    }
};

class GridTest : public ::testing::Test {
  protected:
    void SetUp() override {
        server = std::make_unique<ArrayServer>(
            QList<FieldSpec>{{"YIL", "C", 2, 0}, {"KALEM", "C", 8, 0}, {"ADET", "C", 6, 0}},
            QList<QStringList>{
                {" 1", "tohum   ", "     3"}, {" 2", "gübre   ", "    10"}, {"  ", "        ", "      "}});
        grid = std::make_unique<Grid>();
        grid->use(server.get());
        grid->column("YIL")->digitsOnly = true;
        grid->column("KALEM")->caption = "\r\nKalem/İsim";
        grid->column("ADET")->editable = false;
        grid->columnsChanged();
        grid->resize(400, 200);
        grid->show();
        grid->setFocus();
        QApplication::processEvents();
        server->registerClient(&recorder);
    }
    QModelIndex index(int row, int col) const { return grid->model()->index(row, col); }
    // Types as a user does: the first key opens the cell editor, the rest go to it.
    void typeKeys(const QString& text) {
        for (QChar ch : text) {
            QWidget* target = grid->cellEditor() ? grid->cellEditor() : grid.get();
            QTest::keyClick(target, ch.toLatin1());
        }
    }
    // Writes a text into a field of a server row (from 1), past the editors,
    // as a file of other software may hold it.
    void putIntoCell(int row, int field, const QString& text) {
        server->goTo(row);
        server->fieldPut(field, text);
        grid->refresh();
    }
    // Opens the editor of a cell with Enter, as a user does; nullptr when none opened.
    QLineEdit* openEditor(int row, int col) {
        grid->setCurrentIndex(index(row, col));
        QTest::keyClick(grid.get(), Qt::Key_Return);
        return qobject_cast<QLineEdit*>(grid->cellEditor());
    }
    void typeInto(int row, int col, const QString& text) {
        grid->setCurrentIndex(index(row, col));
        typeKeys(text);
        QLineEdit* edit = qobject_cast<QLineEdit*>(grid->cellEditor());
        ASSERT_NE(edit, nullptr);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    std::unique_ptr<ArrayServer> server;
    std::unique_ptr<Grid> grid;
    Recorder recorder;
};

TEST_F(GridTest, ShowsTrimmedValuesAndTwoLineCaptions) {
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(index(0, 2).data().toString(), "3");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "\nKalem/İsim");
}

TEST_F(GridTest, ColumnWidthFollowsTheFieldOrTheSetWidth) {
    // By default from the field's length (at least the caption's).
    EXPECT_GT(grid->columnWidth(1), grid->columnWidth(0));
    grid->column("YIL")->width = 30;
    grid->columnsChanged();
    EXPECT_GT(grid->columnWidth(0), grid->columnWidth(1));
}

TEST_F(GridTest, OddRowsTakeTheConditionColour) {
    const QColor grey(190, 190, 190);
    grid->addColorCondition([](int recNo) { return recNo % 2 > 0; }, QColor(), grey);
    EXPECT_EQ(index(0, 0).data(Qt::BackgroundRole).value<QColor>(), grey);
    EXPECT_FALSE(index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(index(2, 1).data(Qt::BackgroundRole).value<QColor>(), grey);
}

TEST_F(GridTest, TypingReplacesTheCellAndReachesTheServer) {
    QSignalSpy edited(grid.get(), &Grid::cellEdited);
    typeInto(1, 1, "saman");
    EXPECT_EQ(server->data()[1][1], "saman   ");
    EXPECT_EQ(edited.count(), 1);
    EXPECT_TRUE(recorder.kinds.contains(dataserver::FieldChange));
    // Enter moved down a row, and the server with it.
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(server->recNo(), 3);
}

TEST_F(GridTest, AnUnchangedCommitIsNoEdit) {
    QSignalSpy edited(grid.get(), &Grid::cellEdited);
    grid->setCurrentIndex(index(0, 1));
    recorder.kinds.clear();
    QTest::keyClick(grid.get(), Qt::Key_Return); // opens the editor on "tohum"
    QLineEdit* edit = qobject_cast<QLineEdit*>(grid->cellEditor());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "tohum");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_FALSE(recorder.kinds.contains(dataserver::FieldChange));
    EXPECT_EQ(server->data()[0][1], "tohum   ");
}

TEST_F(GridTest, TheEditorTakesNoMoreThanTheFieldWidth) {
    typeInto(0, 1, "abcdefghijkl");
    EXPECT_EQ(server->data()[0][1], "abcdefgh");
}

// A pasted text longer than the field is refused whole, never cut; also when
// the editor started on a value it would not let anyone type (a year with a
// letter, from a file): the editor keeps that value, and Enter leaves it in
// the cell.
TEST_F(GridTest, APastedTextLongerThanTheFieldNeverReachesTheCell) {
    putIntoCell(1, 1, "x");
    const struct {
        int row, col;
        const char* pasted;
        const char* kept;
    } cases[] = {{1, 1, "abcdefghi", "gübre   "}, {0, 0, "2024", "x "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        QSignalSpy tooLong(grid.get(), &Grid::textTooLong);
        QLineEdit* edit = openEditor(c.row, c.col);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(tooLong.count(), 1);
        EXPECT_EQ(tooLong.first().at(0).toString(), c.pasted);
        EXPECT_EQ(tooLong.first().at(1).toInt(), grid->column(c.col + 1)->maxLength);
        EXPECT_EQ(edit->text(), QString(c.kept).trimmed());
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(server->data()[c.row][c.col], c.kept);
        EXPECT_FALSE(grid->isEditing());
        EXPECT_EQ(tooLong.count(), 1);
    }
}

// A cell that already holds a line end (from a file of other software) opens
// its editor without a word and is left as any other; only what is put into
// it is checked: a one-line text goes in quietly, several lines are refused
// and the editor keeps what it held.
TEST_F(GridTest, ACellHoldingALineEndOpensQuietly) {
    putIntoCell(2, 2, "a\nb");
    QSignalSpy lines(grid.get(), &Grid::textHasLines);
    QSignalSpy tooLong(grid.get(), &Grid::textTooLong);
    QLineEdit* edit = openEditor(1, 1);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(lines.count(), 0);
    EXPECT_EQ(tooLong.count(), 0);
    EXPECT_TRUE(edit->hasAcceptableInput());

    edit->selectAll();
    QGuiApplication::clipboard()->setText("12\n5");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "a\nb");
    ASSERT_EQ(lines.count(), 1);
    EXPECT_EQ(lines.first().at(0).toString(), "12\n5");

    edit->end(false);
    QGuiApplication::clipboard()->setText("c");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "a\nbc");
    EXPECT_EQ(lines.count(), 1);
    EXPECT_EQ(tooLong.count(), 0);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(server->data()[1][1], "a\nbc    ");
}

// Undo brings back the cell's own line end, whether the cursor moves or not;
// a paste after it is still refused, the editor keeping what it held.
TEST_F(GridTest, UndoInACellHoldingALineEndKeepsRefusingSeveralLines) {
    putIntoCell(2, 2, "a\nb");
    const struct {
        const char* name;
        std::function<void(QLineEdit*)> select;
        const char* deleted;
    } cases[] = {{"all", [](QLineEdit* edit) { edit->selectAll(); }, ""},
                 {"the line end", [](QLineEdit* edit) { edit->setCursorPosition(1); }, "ab"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy lines(grid.get(), &Grid::textHasLines);
        QLineEdit* edit = openEditor(1, 1);
        ASSERT_NE(edit, nullptr);
        c.select(edit);
        QTest::keyClick(edit, Qt::Key_Delete);
        ASSERT_EQ(edit->text(), c.deleted);
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "a\nb");
        edit->selectAll();
        QGuiApplication::clipboard()->setText("1\n2");
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "a\nb");
        EXPECT_EQ(lines.count(), 1);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(server->data()[1][1], "a\nb     ");
    }
}

// A text with a tab is cells of a spreadsheet row: refused whole, with its
// own signal; one with several lines as well is refused for its lines.
TEST_F(GridTest, APastedTextWithATabIsRefused) {
    const struct {
        const char* pasted;
        const char* tabs;
        const char* lines;
    } cases[] = {{"125\t", "125\t", nullptr},
                 {"125\t250\n", "125\t250\n", nullptr},
                 {"\t", "\t", nullptr},
                 {"1\t2\n3\t4\n", nullptr, "1\t2\n3\t4\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QByteArray(c.pasted).toPercentEncoding().toStdString());
        QSignalSpy tabs(grid.get(), &Grid::textHasTabs);
        QSignalSpy lines(grid.get(), &Grid::textHasLines);
        QLineEdit* edit = openEditor(1, 1);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        QGuiApplication::clipboard()->setText(c.pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), "gübre");
        ASSERT_EQ(tabs.count(), c.tabs ? 1 : 0);
        if (c.tabs) {
            EXPECT_EQ(tabs.first().at(0).toString(), c.tabs);
        }
        ASSERT_EQ(lines.count(), c.lines ? 1 : 0);
        if (c.lines) {
            EXPECT_EQ(lines.first().at(0).toString(), c.lines);
        }
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(server->data()[1][1], "gübre   ");
    }
}

TEST_F(GridTest, YearCellsTakeDigitsOnly) {
    typeInto(2, 0, "2a7");
    EXPECT_EQ(server->data()[2][0], "27");
}

TEST_F(GridTest, ANonEditableColumnOpensNoEditor) {
    grid->setCurrentIndex(index(0, 2));
    QTest::keyClicks(grid.get(), "9");
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_EQ(server->data()[0][2], "     3");
}

TEST(GridCellValidator, AcceptsCodePageCharactersWithoutControls) {
    struct Case {
        QChar ch;
        bool digitsOnly;
        bool ok;
    };
    const Case cases[] = {
        {QChar('a'), false, true},     {QChar(0x015F), false, true}, // ş
        {QChar(0x0130), false, true},  {QChar(0x20AC), false, true}, // İ, €
        {QChar(' '), false, true},     {QChar('\t'), false, false},   {QChar('\r'), false, false},
        {QChar(0x7F), false, false},   {QChar(0x81), false, false},   // undefined byte of the code page
        {QChar(0x0436), false, false}, {QChar(0x2603), false, false}, // ж, snowman
        {QChar('5'), true, true},      {QChar('a'), true, false},     {QChar(' '), true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridCellValidator::acceptable(c.ch, c.digitsOnly), c.ok) << int(c.ch.unicode());
    GridCellValidator v(false);
    QString pasted = QString("ab") + QChar(0x0436);
    int pos = 0;
    EXPECT_EQ(v.validate(pasted, pos), QValidator::Invalid);
}

TEST(GridCellValidator, HoldsTheTextToTheFieldsLengthWithoutCuttingIt) {
    struct Case {
        const char* input;
        int pos;
        QValidator::State state;
        const char* after; // the text and cursor the editor keeps
        int posAfter;
        const char* tooLong;
    };
    const Case cases[] = {
        {"abcdefgh", 8, QValidator::Acceptable, "abcdefgh", 8, nullptr},
        {"abcdefghi", 9, QValidator::Invalid, "abcdefghi", 9, "abcdefghi"},
        // Too long only by the blanks at its ends: they go.
        {"  abcdefgh ", 6, QValidator::Acceptable, "abcdefgh", 4, nullptr},
        {"abcdefgh ", 9, QValidator::Acceptable, "abcdefgh", 8, nullptr},
        {"abcd efghi", 5, QValidator::Invalid, "abcd efghi", 5, "abcd efghi"},
    };
    GridCellValidator v(false, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        QString input = c.input;
        int pos = c.pos;
        EXPECT_EQ(v.validate(input, pos), c.state);
        EXPECT_EQ(input, c.after);
        EXPECT_EQ(pos, c.posAfter);
        EXPECT_EQ(v.takeTooLong(), c.tooLong ? QString(c.tooLong) : QString());
        EXPECT_TRUE(v.takeTooLong().isNull());
    }
}

// Validates `input` with the cursor at `pos`: the state, the text and cursor
// kept when it is acceptable, and the texts refused for their lines, their
// length and their tabs (none where null).
void expectValidation(const GridCellValidator& v, const char* input, int pos, QValidator::State state,
                      const char* after, int posAfter, const char* lines, const char* tooLong,
                      const char* tabs) {
    QString text = input;
    EXPECT_EQ(v.validate(text, pos), state);
    if (state == QValidator::Acceptable) {
        EXPECT_EQ(text, after);
        EXPECT_EQ(pos, posAfter);
    }
    EXPECT_EQ(v.takeLines(), lines ? QString(lines) : QString());
    EXPECT_EQ(v.takeTooLong(), tooLong ? QString(tooLong) : QString());
    EXPECT_EQ(v.takeTabs(), tabs ? QString(tabs) : QString());
}

// A cell holds one line: the line end that ends what was put in (before the
// cursor) goes, any other refuses the whole text for its lines, and a tab
// refuses it for its cells.
TEST(GridCellValidator, DropsTheLineEndThatEndsAPasteAndRefusesSeveralLines) {
    struct Case {
        const char* input;
        int pos;
        QValidator::State state;
        const char* after;
        int posAfter;
        const char* lines;
        const char* tooLong;
        const char* tabs = nullptr;
    };
    const Case cases[] = {
        {"125\n", 4, QValidator::Acceptable, "125", 3, nullptr, nullptr},
        {"125\r\n", 5, QValidator::Acceptable, "125", 3, nullptr, nullptr},
        {"125\r", 4, QValidator::Acceptable, "125", 3, nullptr, nullptr},
        // Put in before what the editor held.
        {"125\n77", 4, QValidator::Acceptable, "12577", 3, nullptr, nullptr},
        {"abcdefgh\n", 9, QValidator::Acceptable, "abcdefgh", 8, nullptr, nullptr},
        {"abcdefghi\r\n", 11, QValidator::Invalid, "abcdefghi", 9, nullptr, "abcdefghi"},
        {"1\n2", 3, QValidator::Invalid, "1\n2", 3, "1\n2", nullptr},
        {"125\n\n", 5, QValidator::Invalid, "125\n\n", 5, "125\n\n", nullptr},
        {"\n125", 4, QValidator::Invalid, "\n125", 4, "\n125", nullptr},
        {"125\n77", 6, QValidator::Invalid, "125\n77", 6, "125\n77", nullptr},
        {"125\t", 4, QValidator::Invalid, "125\t", 4, nullptr, nullptr, "125\t"},
        {"125\t250\n", 8, QValidator::Invalid, "125\t250\n", 8, nullptr, nullptr, "125\t250\n"},
        {"125\t250\r\n", 9, QValidator::Invalid, "125\t250\r\n", 9, nullptr, nullptr, "125\t250\r\n"},
        {"1\t2\n3", 5, QValidator::Invalid, "1\t2\n3", 5, "1\t2\n3", nullptr, nullptr},
        // Other control characters are refused without a reason.
        {"12\x01", 3, QValidator::Invalid, "12\x01", 3, nullptr, nullptr, nullptr},
    };
    GridCellValidator v(false, 8);
    for (const Case& c : cases) {
        SCOPED_TRACE(QByteArray(c.input).toPercentEncoding().toStdString());
        expectValidation(v, c.input, c.pos, c.state, c.after, c.posAfter, c.lines, c.tooLong, c.tabs);
    }
}

// Told what the editor holds, the validator checks only what was put in (in
// place of the selection, or where the texts differ): the rest is the cell's
// own, line ends, tabs and all.
TEST(GridCellValidator, ChecksOnlyWhatWasPutIntoTheTextHeld) {
    struct Case {
        const char* held;
        int from, to; // the selection held
        const char* input;
        int pos;
        QValidator::State state;
        const char* after;
        int posAfter;
        const char* lines;
        const char* tabs;
        const char* earlier = nullptr; // a text the editor held before
    };
    const Case cases[] = {
        // The text the editor opened with.
        {"a\nb", 3, 3, "a\nb", 3, QValidator::Acceptable, "a\nb", 3, nullptr, nullptr},
        {"a\nb", 3, 3, "a\nbc", 4, QValidator::Acceptable, "a\nbc", 4, nullptr, nullptr},
        {"a\nb", 3, 3, "a\nbc\n", 5, QValidator::Acceptable, "a\nbc", 4, nullptr, nullptr},
        {"a\nb", 0, 3, "12\n5", 4, QValidator::Invalid, nullptr, 0, "12\n5", nullptr},
        {"a\nb", 3, 3, "a\nb1\n2", 6, QValidator::Invalid, nullptr, 0, "a\nb1\n2", nullptr},
        {"a\nb", 0, 3, "125\n", 4, QValidator::Acceptable, "125", 3, nullptr, nullptr},
        {"a\tb", 3, 3, "a\tbc", 4, QValidator::Acceptable, "a\tbc", 4, nullptr, nullptr},
        {"a\nb", 3, 3, "a\nb1\t2", 6, QValidator::Invalid, nullptr, 0, nullptr, "a\nb1\t2"},
        // Put in elsewhere than at the selection held: found where the texts
        // differ.
        {"a\nb", 3, 3, "c\na\nb", 2, QValidator::Acceptable, "ca\nb", 1, nullptr, nullptr},
        {"a\nb", 3, 3, "1\n2a\nb", 3, QValidator::Invalid, nullptr, 0, "1\n2a\nb", nullptr},
        // Deleted: nothing put in.
        {"a\nbc", 4, 4, "a\nb", 3, QValidator::Acceptable, "a\nb", 3, nullptr, nullptr},
        // Brought back by undo: the cell's own again.
        {"ab", 1, 1, "a\nb", 1, QValidator::Acceptable, "a\nb", 1, nullptr, nullptr, "a\nb"},
        // An ordinary cell as without a text held.
        {"77", 2, 2, "77125\n", 6, QValidator::Acceptable, "77125", 5, nullptr, nullptr},
        {"77", 0, 2, "1\n2", 3, QValidator::Invalid, nullptr, 0, "1\n2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QByteArray(c.held).toPercentEncoding().toStdString() + " -> " +
                     QByteArray(c.input).toPercentEncoding().toStdString());
        GridCellValidator v(false, 8);
        if (c.earlier) v.hold(c.earlier, 0, 0);
        v.hold(c.held, c.from, c.to);
        expectValidation(v, c.input, c.pos, c.state, c.after, c.posAfter, c.lines, nullptr, c.tabs);
    }
}

TEST_F(GridTest, KeyCommandsRunWhileNoCellIsEdited) {
    int calls = 0;
    grid->addKeyCommand(Qt::Key_Delete, Qt::NoModifier, [&] { ++calls; });
    grid->setCurrentIndex(index(0, 1));
    QTest::keyClick(grid.get(), Qt::Key_Delete);
    EXPECT_EQ(calls, 1);
}

TEST_F(GridTest, GridAndServerFollowEachOther) {
    server->goTo(3);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    grid->setCurrentIndex(index(1, 1));
    EXPECT_EQ(server->recNo(), 2);
    EXPECT_EQ(grid->currentColumn(), 2);
    const QRect cell = grid->visualRect(index(0, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(server->recNo(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
}

TEST_F(GridTest, CommitEditKeepsWhatIsBeingTyped) {
    grid->setCurrentIndex(index(0, 1));
    typeKeys("arpa");
    ASSERT_TRUE(grid->isEditing());
    EXPECT_TRUE(grid->commitEdit());
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(server->data()[0][1], "arpa    ");
}

TEST_F(GridTest, AServerChangeCommitsTheValueBeingTypedIntoItsOwnRow) {
    grid->setCurrentIndex(index(1, 1));
    typeKeys("yulaf");
    ASSERT_TRUE(grid->isEditing());
    server->goTo(1);
    server->deleteRecord();
    server->pack();
    EXPECT_FALSE(grid->isEditing());
    ASSERT_EQ(server->recCount(), 2);
    EXPECT_EQ(server->data()[0][1], "yulaf   ");
}

TEST_F(GridTest, SuspendingCommitsTheValueBeingTypedIntoItsOwnRow) {
    grid->setCurrentIndex(index(0, 1));
    typeKeys("yulaf");
    ASSERT_TRUE(grid->isEditing());
    // A command that changes the rows while neither painting nor notifications run.
    grid->suspendUpdate();
    server->suspendNotification();
    server->deleteRecord();
    server->pack();
    server->resetNotification();
    grid->restoreUpdate();
    grid->refresh();
    EXPECT_FALSE(grid->isEditing());
    ASSERT_EQ(server->recCount(), 2);
    EXPECT_EQ(server->data()[0][1], "gübre   ");
    EXPECT_EQ(server->data()[1][1], "        ");
}

TEST_F(GridTest, SetColumnValueWritesTheCurrentRow) {
    server->goTo(2);
    grid->setCurrentColumn(3);
    EXPECT_EQ(grid->columnValue(3), "    10");
    EXPECT_TRUE(grid->setColumnValue(3, "11"));
    EXPECT_EQ(index(1, 2).data().toString(), "11");
}

TEST_F(GridTest, AppendAndPackShowInTheGrid) {
    server->append();
    EXPECT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(grid->currentIndex().row(), 3);
    server->goTo(1);
    server->deleteRecord();
    server->pack();
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(index(0, 1).data().toString(), "gübre");
}

TEST_F(GridTest, SuspendedServerIsShownAfterRefresh) {
    {
        NotificationSuspender quiet(server.get());
        grid->suspendUpdate();
        server->append();
        server->append();
        grid->restoreUpdate();
    }
    grid->refresh();
    EXPECT_EQ(grid->model()->rowCount(), 5);
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_TRUE(grid->updatesEnabled());
}

TEST_F(GridTest, PaintingSuspensionNests) {
    grid->suspendUpdate();
    grid->suspendUpdate();
    grid->restoreUpdate();
    EXPECT_FALSE(grid->updatesEnabled());
    grid->restoreUpdate();
    EXPECT_TRUE(grid->updatesEnabled());
}

TEST_F(GridTest, DestroyedServerLeavesAnEmptyGrid) {
    server->unregisterClient(&recorder);
    server.reset();
    EXPECT_EQ(grid->server(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

} // namespace
