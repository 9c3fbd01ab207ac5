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

// An entry window's grid as the checks below drive it: the grid, how its
// cursor is put on a cell, the status line, the tones played, and the row
// checked with its data.
struct WindowCells {
    Grid* grid;
    std::function<void(int row, int column)> goTo;
    std::function<QString()> status;
    const QList<QList<Tone>>& played;
    int row;
    std::function<QStringList()> rowData;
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

// Puts `text` by `route` into the open editor of cell (the checked row,
// `column`), all it showed selected first, and checks that it was refused
// with the message `message` gives for what the editor would then hold, the
// row staying as it was (`before`).
inline void expectRouteRefuses(const WindowCells& w, const EditorRoute& route, int column,
                               const QString& text,
                               const std::function<QString(const QString& held)>& message,
                               const QStringList& before) {
    QLineEdit* edit = openAllSelected(w.grid, w.row, column, w.goTo);
    ASSERT_NE(edit, nullptr);
    const QString shown = edit->text();
    const qsizetype tones = w.played.size();
    route.put(edit, text);
    expectRefused(edit, shown, message(route.holds(shown, text)), w.status, w.played, tones, w.rowData,
                  before);
}

// Puts each cell's text into the open editor of its cell in the checked row
// by every route, all the editor showed selected first, and checks the
// refusal with the paste command's message.
inline void expectEveryRouteRefuses(const WindowCells& w, const QList<TooLongCell>& cells) {
    const QStringList before = w.rowData();
    for (const EditorRoute& route : editorRoutes()) {
        for (const TooLongCell& c : cells) {
            SCOPED_TRACE(std::string(route.name) + ", column " + std::to_string(c.column));
            ASSERT_EQ(c.tooLong.size(), c.width + 1);
            expectRouteRefuses(
                w, route, c.column, c.tooLong,
                [&c](const QString& held) { return numberTooWideText(held, c.width); }, before);
        }
    }
}

// A spreadsheet copies a cell as its text and a line end. Into the open
// editor of cell (the checked row, `column`), whose field is `width` wide and
// is field `field` of the row's data, by every route: such a text goes in
// without its line end, quietly, and Enter stores it; a text of several
// lines is refused whole with its message and the error tone, the editor and
// the row keeping what they held.
inline void expectOneLineByEveryRoute(const WindowCells& w, int column, int field, int width) {
    for (const EditorRoute& route : editorRoutes()) {
        const std::pair<const char*, bool> texts[] = {
            {"125\n", true}, {"125\r\n", true}, {"1\n2", false}, {"125\n\n", false}, {"\n125", false}};
        for (const auto& [text, oneLine] : texts) {
            SCOPED_TRACE(std::string(route.name) + ", " + QByteArray(text).toPercentEncoding().toStdString());
            if (!oneLine) {
                expectRouteRefuses(w, route, column, QString::fromLatin1(text), severalLinesText,
                                   w.rowData());
                continue;
            }
            QLineEdit* edit = openAllSelected(w.grid, w.row, column, w.goTo);
            ASSERT_NE(edit, nullptr);
            const QString shown = edit->text();
            const QString statusBefore = w.status();
            const qsizetype tones = w.played.size();
            route.put(edit, QString::fromLatin1(text));
            const QString holds = route.holds(shown, QStringLiteral("125"));
            EXPECT_EQ(edit->text(), holds);
            EXPECT_EQ(w.played.size(), tones);
            EXPECT_EQ(w.status(), statusBefore);
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(w.rowData().at(field), holds.leftJustified(width));
        }
    }
}

// Into the open editor of cell (the checked row, `column`), by every route,
// all it showed selected first: a text with a tab (cells of a spreadsheet
// row, with or without the line end that ends the row) is refused whole with
// its message and the error tone, the editor and the row keeping what they
// held.
inline void expectSeveralCellsRefusedByEveryRoute(const WindowCells& w, int column) {
    const QStringList before = w.rowData();
    for (const EditorRoute& route : editorRoutes()) {
        for (const QString& text : {QStringLiteral("125\t"), QStringLiteral("125\t250\n")}) {
            SCOPED_TRACE(std::string(route.name) + ", " + text.toUtf8().toPercentEncoding().toStdString());
            expectRouteRefuses(w, route, column, text, severalCellsText, before);
        }
    }
}

// A cell that holds a line end (from a file of other software): `own` is
// written into cell (the checked row, `column`) of the grid's server before
// its editor opens. By every route, that editor refuses a text of several
// lines put in place of all it shows, with the message and the tone, the
// editor and the row keeping what they held; and takes a one-line text put in
// at its end quietly, Enter storing it after the cell's own text.
inline void expectACellsOwnLineEndKeptByEveryRoute(const WindowCells& w, int column, const QString& own) {
    const GridColumn* col = w.grid->column(column);
    ASSERT_NE(col, nullptr);
    const int field = col->fieldPos - 1;
    const auto holdOwn = [&] {
        w.goTo(w.row, column);
        w.grid->server()->fieldPut(col->fieldPos, own);
        return w.rowData();
    };
    for (const EditorRoute& route : editorRoutes()) {
        SCOPED_TRACE(route.name);
        const QStringList before = holdOwn();
        QLineEdit* edit = openAllSelected(w.grid, w.row, column, w.goTo);
        ASSERT_NE(edit, nullptr);
        ASSERT_EQ(edit->text(), own);
        qsizetype tones = w.played.size();
        const QString lines = QStringLiteral("12\n5");
        route.put(edit, lines);
        expectRefused(edit, own, severalLinesText(route.holds(own, lines)), w.status, w.played, tones,
                      w.rowData, before);

        holdOwn();
        edit = openAllSelected(w.grid, w.row, column, w.goTo);
        ASSERT_NE(edit, nullptr);
        edit->end(false);
        const QString statusBefore = w.status();
        tones = w.played.size();
        const QString holds = route.holdsAfterEnd(own, QStringLiteral("7"));
        route.put(edit, QStringLiteral("7"));
        EXPECT_EQ(edit->text(), holds);
        EXPECT_EQ(w.status(), statusBefore);
        EXPECT_EQ(w.played.size(), tones);
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(w.rowData().at(field), holds.leftJustified(col->maxLength));
    }
}

} // namespace entrytest
