#pragma once
// The ways text gets into an open cell editor other than typing it key by
// key: the system clipboard by keys, by the editor's context menu and by a
// middle click, a drop, and an input method's commit.
#include "entry/talvorbrowsers.h"
#include "frame/fonksmesaj.h"
#include "platform/grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace entrytest {

struct EditorRoute {
    const char* name;
    // Puts the text into the editor by this route.
    std::function<void(QLineEdit* edit, const QString& text)> put;
    // What the editor would hold afterwards, when it held `shown` with all of
    // it selected: a drop and a middle click insert where the pointer is (here
    // the left edge), the others replace the selection.
    std::function<QString(const QString& shown, const QString& text)> holds;
    // The same when the editor held `shown` with the cursor at its end and
    // nothing selected.
    std::function<QString(const QString& shown, const QString& text)> holdsAfterEnd;
};

inline QString replacesSelection(const QString&, const QString& text) {
    return text;
}
inline QString insertsAtTheLeftEdge(const QString& shown, const QString& text) {
    return text + shown;
}
inline QString insertsAtTheCursor(const QString& shown, const QString& text) {
    return shown + text;
}

// The routes this platform can drive: a middle click pastes the selection
// clipboard only where there is one (not offscreen).
inline QList<EditorRoute> editorRoutes() {
    QList<EditorRoute> routes = {
        {"Ctrl+V",
         [](QLineEdit* edit, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
         },
         replacesSelection, insertsAtTheCursor},
        {"Shift+Insert",
         [](QLineEdit* edit, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
         },
         replacesSelection, insertsAtTheCursor},
        {"context menu paste",
         [](QLineEdit* edit, const QString& text) {
             QGuiApplication::clipboard()->setText(text);
             // The menu the editor shows on a right click; its paste item is
             // found by its caption in the language in force (the key beside
             // it is left out where a window's menu has the same key).
             const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
             QAction* paste = nullptr;
             for (QAction* a : menu->actions())
                 if (a->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) paste = a;
             ASSERT_NE(paste, nullptr);
             ASSERT_TRUE(paste->isEnabled());
             paste->trigger();
         },
         replacesSelection, insertsAtTheCursor},
        {"drop",
         [](QLineEdit* edit, const QString& text) {
             QMimeData data;
             data.setText(text);
             const QPointF at(1, edit->height() / 2);
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(edit, &enter);
             ASSERT_TRUE(enter.isAccepted());
             QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(edit, &move);
             QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(edit, &drop);
         },
         insertsAtTheLeftEdge, insertsAtTheLeftEdge},
        {"input method commit",
         [](QLineEdit* edit, const QString& text) {
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QCoreApplication::sendEvent(edit, &commit);
         },
         replacesSelection, insertsAtTheCursor},
    };
    if (QGuiApplication::clipboard()->supportsSelection())
        routes.append({"middle click",
                       [](QLineEdit* edit, const QString& text) {
                           QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
                           QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier,
                                             QPoint(1, edit->height() / 2));
                       },
                       insertsAtTheLeftEdge, insertsAtTheLeftEdge});
    return routes;
}

// A cell's column, its field's width and a text one character longer.
struct TooLongCell {
    int column;
    int width;
    QString tooLong;
};

// The editor of cell (`row`, `column`), opened with Enter once `goTo` put
// the grid's cursor there, all it shows selected; nullptr when none opened.
inline QLineEdit* openAllSelected(Grid* grid, int row, int column,
                                  const std::function<void(int row, int column)>& goTo) {
    goTo(row, column);
    QTest::keyClick(grid, Qt::Key_Return);
    auto* edit = qobject_cast<QLineEdit*>(grid->cellEditor());
    if (edit) edit->selectAll();
    return edit;
}

// What was just put into `edit`, which showed `shown`, was refused: the
// editor keeps what it showed, `status` gives `message`, `played` holds one
// error tone more than `tones`, and Enter then leaves the row (`rowData`) as
// it was (`before`).
inline void expectRefused(QLineEdit* edit, const QString& shown, const QString& message,
                          const std::function<QString()>& status, const QList<QList<Tone>>& played,
                          qsizetype tones, const std::function<QStringList()>& rowData,
                          const QStringList& before) {
    EXPECT_EQ(edit->text(), shown);
    EXPECT_EQ(status(), message);
    ASSERT_EQ(played.size(), tones + 1);
    EXPECT_EQ(played.last(), errorBeepTones());
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(rowData(), before);
}

// Puts each cell's text into the open editor of its cell in `row` (the grid's
// cursor put there by `goTo`) by every route, all the editor showed selected
// first, and checks the refusal with the paste command's message.
inline void expectEveryRouteRefuses(Grid* grid, int row, const QList<TooLongCell>& cells,
                                    const std::function<void(int row, int column)>& goTo,
                                    const std::function<QString()>& status, const QList<QList<Tone>>& played,
                                    const std::function<QStringList()>& rowData) {
    const QStringList before = rowData();
    for (const EditorRoute& route : editorRoutes()) {
        for (const TooLongCell& c : cells) {
            SCOPED_TRACE(std::string(route.name) + ", column " + std::to_string(c.column));
            ASSERT_EQ(c.tooLong.size(), c.width + 1);
            QLineEdit* edit = openAllSelected(grid, row, c.column, goTo);
            ASSERT_NE(edit, nullptr);
            const QString shown = edit->text();
            const qsizetype tones = played.size();
            route.put(edit, c.tooLong);
            expectRefused(edit, shown, numberTooWideText(route.holds(shown, c.tooLong), c.width), status,
                          played, tones, rowData, before);
        }
    }
}

// A spreadsheet copies a cell as its text and a line end. Into the open
// editor of cell (`row`, `column`), whose field is `width` wide and is field
// `field` of `rowData`, by every route: such a text goes in without its line
// end, quietly, and Enter stores it; a text of several lines is refused whole
// with its message (`status`) and the error tone (`played`), the editor and
// the row keeping what they held.
inline void expectOneLineByEveryRoute(Grid* grid, int row, int column, int field, int width,
                                      const std::function<void(int row, int column)>& goTo,
                                      const std::function<QString()>& status,
                                      const QList<QList<Tone>>& played,
                                      const std::function<QStringList()>& rowData) {
    for (const EditorRoute& route : editorRoutes()) {
        const std::pair<const char*, bool> texts[] = {
            {"125\n", true}, {"125\r\n", true}, {"1\n2", false}, {"125\n\n", false}, {"\n125", false}};
        for (const auto& [text, oneLine] : texts) {
            SCOPED_TRACE(std::string(route.name) + ", " + QByteArray(text).toPercentEncoding().toStdString());
            QLineEdit* edit = openAllSelected(grid, row, column, goTo);
            ASSERT_NE(edit, nullptr);
            const QString shown = edit->text();
            const QStringList before = rowData();
            const QString statusBefore = status();
            const qsizetype tones = played.size();
            route.put(edit, QString::fromLatin1(text));
            if (!oneLine) {
                expectRefused(edit, shown, severalLinesText(route.holds(shown, QString::fromLatin1(text))),
                              status, played, tones, rowData, before);
                continue;
            }
            const QString holds = route.holds(shown, QStringLiteral("125"));
            EXPECT_EQ(edit->text(), holds);
            EXPECT_EQ(played.size(), tones);
            EXPECT_EQ(status(), statusBefore);
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(rowData().at(field), holds.leftJustified(width));
        }
    }
}

// Into the open editor of cell (`row`, `column`), by every route, all it
// showed selected first: a text with a tab (cells of a spreadsheet row, with
// or without the line end that ends the row) is refused whole with its
// message (`status`) and the error tone (`played`), the editor and the row
// keeping what they held.
inline void expectSeveralCellsRefusedByEveryRoute(Grid* grid, int row, int column,
                                                  const std::function<void(int row, int column)>& goTo,
                                                  const std::function<QString()>& status,
                                                  const QList<QList<Tone>>& played,
                                                  const std::function<QStringList()>& rowData) {
    const QStringList before = rowData();
    for (const EditorRoute& route : editorRoutes()) {
        for (const QString& text : {QStringLiteral("125\t"), QStringLiteral("125\t250\n")}) {
            SCOPED_TRACE(std::string(route.name) + ", " + text.toUtf8().toPercentEncoding().toStdString());
            QLineEdit* edit = openAllSelected(grid, row, column, goTo);
            ASSERT_NE(edit, nullptr);
            const QString shown = edit->text();
            const qsizetype tones = played.size();
            route.put(edit, text);
            expectRefused(edit, shown, severalCellsText(route.holds(shown, text)), status, played, tones,
                          rowData, before);
        }
    }
}

// A cell that holds a line end (from a file of other software): `own` is
// written into cell (`row`, `column`) of the grid's server before its editor
// opens. By every route, that editor refuses a text of several lines put in
// place of all it shows, with the message and the tone, the editor and the
// row keeping what they held; and takes a one-line text put in at its end
// quietly, Enter storing it after the cell's own text.
inline void expectACellsOwnLineEndKeptByEveryRoute(Grid* grid, int row, int column, const QString& own,
                                                   const std::function<void(int row, int column)>& goTo,
                                                   const std::function<QString()>& status,
                                                   const QList<QList<Tone>>& played,
                                                   const std::function<QStringList()>& rowData) {
    const GridColumn* col = grid->column(column);
    ASSERT_NE(col, nullptr);
    const int field = col->fieldPos - 1;
    const auto holdOwn = [&] {
        goTo(row, column);
        grid->server()->fieldPut(col->fieldPos, own);
        return rowData();
    };
    for (const EditorRoute& route : editorRoutes()) {
        SCOPED_TRACE(route.name);
        const QStringList before = holdOwn();
        QLineEdit* edit = openAllSelected(grid, row, column, goTo);
        ASSERT_NE(edit, nullptr);
        ASSERT_EQ(edit->text(), own);
        qsizetype tones = played.size();
        const QString lines = QStringLiteral("12\n5");
        route.put(edit, lines);
        expectRefused(edit, own, severalLinesText(route.holds(own, lines)), status, played, tones, rowData,
                      before);

        holdOwn();
        edit = openAllSelected(grid, row, column, goTo);
        ASSERT_NE(edit, nullptr);
        edit->end(false);
        const QString statusBefore = status();
        tones = played.size();
        const QString holds = route.holdsAfterEnd(own, QStringLiteral("7"));
        route.put(edit, QStringLiteral("7"));
        EXPECT_EQ(edit->text(), holds);
        EXPECT_EQ(status(), statusBefore);
        EXPECT_EQ(played.size(), tones);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(rowData().at(field), holds.leftJustified(col->maxLength));
    }
}

} // namespace entrytest
