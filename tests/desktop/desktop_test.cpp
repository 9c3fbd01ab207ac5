// The program as a user sees it: every dialog and window gives its captions
// room, Qt's standard dialogs speak Turkish, and a picture of each is written
// into the build folder (screenshots/) to be looked at.
#include "analysis/analysiscommands.h"
#include "analysis/tercihlerwin.h"
#include "analysis/utahdialog.h"
#include "editor/margindialog.h"
#include "editor/padshellmetods.h"
#include "editor/padwin.h"
#include "entry/entrycommands.h"
#include "entry/itementrywindow.h"
#include "entry/serigir_win.h"
#include "entry/talvorbrowsers.h"
#include "entry/tuttopwin.h"
#include "frame/about.h"
#include "frame/actalert.h"
#include "frame/newfiledlg.h"
#include "frame/sampledata.h"
#include "frame/standardshellwindow.h"
#include "frame/start.h"
#include "frame/talvorstate.h"
#include "frame/toneplayer.h"
#include "platform/captionroom.h"
#include "platform/grid.h"
#include "platform/menutable.h"
#include "platform/uiservices.h"
#include "testmain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// mkpath also succeeds when the folder is already there, so each picture can ask for it anew.
QString shotFolder() {
    const QString folder = QStringLiteral(TALVOR_BINARY_DIR) + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

// A failed ASSERT leaves only this helper: the test is marked as failed but goes on to its next
// checks.
void saveShot(const QPixmap& picture, const QString& name) {
    ASSERT_FALSE(picture.isNull()) << name.toStdString();
    ASSERT_TRUE(picture.save(shotFolder() + QLatin1Char('/') + name + QStringLiteral(".png")))
        << name.toStdString();
}

// An empty list from clippedCaptions means that all is well; otherwise the clipped captions are
// joined into one message, so a single run names them together.
void expectRoom(const QWidget* window, const char* what) {
    const QStringList clipped = ui::clippedCaptions(window);
    EXPECT_TRUE(clipped.isEmpty()) << what << ": " << clipped.join(QStringLiteral("; ")).toStdString();
}

// Every text a dialog shows in its labels, buttons and group boxes.
QStringList shownTexts(const QWidget* dialog) {
    // isVisibleTo asks whether a widget would show if the dialog did, so controls on a hidden tab
    // page are left out. Empty texts are dropped at the end.
    QStringList texts{dialog->windowTitle()};
    for (const QLabel* l : dialog->findChildren<QLabel*>())
        if (l->isVisibleTo(dialog)) texts << l->text();
    for (const QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
        if (b->isVisibleTo(dialog)) texts << b->text();
    for (const QGroupBox* g : dialog->findChildren<QGroupBox*>())
        if (g->isVisibleTo(dialog)) texts << g->title();
    texts.removeAll(QString());
    return texts;
}

// Words that only an untranslated Qt dialog shows.
void expectNoEnglish(const QWidget* dialog, const char* what) {
    // Texts are compared whole, after the mnemonic mark is taken out: "&Open" becomes "Open" and
    // is caught, while a longer sentence containing "Open" is not. The loop variable is a copy, so
    // removing the mark leaves the dialog's caption alone.
    static const QStringList english = {
        "Font",         "Font style", "Size",     "Effects",    "Sample",         "Writing System",
        "Strikeout",    "Underline",  "OK",       "Cancel",     "Print",          "Printer",
        "Properties",   "Options",    "Look in:", "File name:", "Files of type:", "Open",
        "Save",         "Name",       "Close",    "Copies",     "Pages",          "Print range",
        "Output file:", "Location:",  "Type:"};
    for (QString t : shownTexts(dialog))
        EXPECT_FALSE(english.contains(t.remove(QLatin1Char('&'))))
            << what << " shows \"" << t.toStdString() << "\"";
}

// Runs a modal call of the real dialogs; the dialog it opens is handed to
// `look` as soon as it is up and then cancelled.
void withRealDialog(const std::function<void()>& open, const std::function<void(QDialog*)>& look) {
    // Takes away the scripted services of the fixture so that `open` reaches the real dialogs.
    // They are not put back here, so later calls in the same test also get the real ones.
    ui::setServices(nullptr);
    bool seen = false;
    // Must be queued before open(), which blocks in the dialog's own event loop. The zero timer
    // fires inside that loop, when the dialog is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        // A failed ASSERT inside `look` leaves only that callback, so reject() still runs and lets
        // open() return.
        look(dialog);
        dialog->reject();
    });
    open();
    // Without this, a call that returned without showing a dialog would pass, as `look` would
    // never have run.
    EXPECT_TRUE(seen);
}

// Gives each test a shown shell with a sample data file open and the command objects attached. The
// program's state is global, so SetUp fills it and TearDown empties it again for the next test.
class Desktop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(installQtTranslations()) << "Qt's Turkish translations are not installed";
        folder = talvortest::tempDir();
        talvor::state().cProgKlasoru = folder;
        dataPath = folder + QLatin1Char('/') + talvor::sampleDataFileName();
        QString error;
        ASSERT_TRUE(talvor::writeSampleDataFile(dataPath, &error)) << error.toStdString();
        // The scripted services are in place before the shell is built, and TearDown drops them
        // only after the shell is gone, so the shell never outlives them.
        script = std::make_unique<ui::ScriptedUiGuard>();
        shell = std::make_unique<STANDARDSHELLWINDOW>();
        seriGir = new SeriGirCommands(shell.get());
        entry = new EntryCommands(shell.get(), shell.get());
        shell->addCommandProvider(entry);
        analysis = new AnalysisCommands(shell.get(), shell.get());
        shell->addCommandProvider(analysis);
        pad = new PADSHELLMETODS(shell.get());
        shell->resize(1024, 768);
        shell->show();
        // The file is opened after the command providers are added and the shell is shown; the
        // tests then run their commands on this data. Processing events lets the windows settle
        // before anything is measured or grabbed.
        ASSERT_TRUE(shell->DOOPENFILE(dataPath));
        QCoreApplication::processEvents();
    }
    void TearDown() override {
        // Has to come before closeAllChildren, while the editor windows still exist.
        for (PADWIN* w : pad->aPadWindows())
            w->setLCHANGE(false);
        shell->closeAllChildren();
        // Windows closed with a deferred delete would otherwise wait for an event loop that no
        // longer runs here. Sending those events now destroys them while the shell and the data
        // they may use are still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell.reset();
        script.reset();
        // The data file and model are let go only after the windows are destroyed, so no window is
        // left looking at them.
        talvor::state().oVeriDosyasi.reset();
        talvor::state().resetDataModel();
        talvor::state().cRaporDosya.clear();
    }

    QString folder;
    QString dataPath;
    std::unique_ptr<ui::ScriptedUiGuard> script;
    // Built with the fixture, before SetUp, and destroyed after TearDown, so it covers the whole
    // life of the shell.
    ToneRecorderGuard tones;
    std::unique_ptr<STANDARDSHELLWINDOW> shell;
    // Plain pointers, filled in by SetUp; TearDown does not delete them itself.
    SeriGirCommands* seriGir = nullptr;
    EntryCommands* entry = nullptr;
    AnalysisCommands* analysis = nullptr;
    PADSHELLMETODS* pad = nullptr;
};

TEST_F(Desktop, TheShellWithEachMenuOpen) {
    expectRoom(shell.get(), "shell");
    int n = 0;
    CommandMenuBar* bar = shell->shellMenu();
    ASSERT_NE(bar, nullptr);
    for (QAction* title : bar->actions()) {
        QMenu* menu = title->menu();
        if (!menu) continue;
        const QRect at = bar->actionGeometry(title);
        // popup() returns at once, where exec() would block. It wants screen coordinates, so the
        // lower left corner of the title is mapped from the bar first.
        menu->popup(bar->mapToGlobal(at.bottomLeft()));
        QCoreApplication::processEvents();
        // A menu is a window of its own and is missing from the shell's grab. Its picture is
        // therefore painted on top, at its screen position mapped back into the shell.
        QPixmap shot = shell->grab();
        {
            // The inner block ends the painter before the pixmap is saved.
            QPainter painter(&shot);
            painter.drawPixmap(shell->mapFromGlobal(menu->pos()), menu->grab());
        }
        menu->hide();
        saveShot(shot, QStringLiteral("shell-menu-%1").arg(++n));
    }
    // n counts only titles that own a menu, so this also fails if the loop found too few to
    // picture.
    EXPECT_GE(n, 5);
}

TEST_F(Desktop, EntryWindowsShowEveryFigureOfTheirFields) {
    int n = 0;
    for (const char* command : {"YAMASGIR", "ISMASGIR", "ISGELGIR"}) {
        ASSERT_TRUE(shell->runCommand(QString::fromLatin1(command)));
        QCoreApplication::processEvents();
        ItemEntryWindow* w = entry->lastWindow();
        ASSERT_NE(w, nullptr) << command;
        Grid* grid = w->browser();
        const QFontMetrics fm(grid->font());
        for (int i = 1; i <= grid->columnCount(); ++i) {
            // column() counts from 1 and columnWidth() from 0, hence the i - 1 below. With a
            // maxLength of 12, the column must hold twelve zeros in the grid's font.
            const GridColumn* col = grid->column(i);
            ASSERT_NE(col, nullptr);
            // A full field of figures (the widest characters of an amount) fits.
            EXPECT_GE(grid->columnWidth(i - 1),
                      fm.horizontalAdvance(QString(col->maxLength, QLatin1Char('0'))))
                << command << " column " << col->fieldName.toStdString();
        }
        expectRoom(w, command);
        saveShot(shell->grab(), QStringLiteral("entry-%1").arg(++n));
        // Clears the shell so that the next picture shows only the next command's window.
        shell->closeAllChildren();
    }
    ASSERT_TRUE(shell->runCommand(QStringLiteral("SERIGIR")));
    QCoreApplication::processEvents();
    saveShot(shell->grab(), QStringLiteral("entry-series"));
}

TEST_F(Desktop, PreferencesDialogBothPages) {
    TERCIHLER_WIN dialog(shell.get());
    dialog.show();
    QCoreApplication::processEvents();
    expectRoom(&dialog, "preferences");
    saveShot(dialog.grab(), QStringLiteral("preferences-page1"));
    // The second page is laid out only when it becomes current, so events are processed before its
    // captions are measured.
    dialog.ODCTABCONTROL1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    expectRoom(&dialog, "preferences, second page");
    saveShot(dialog.grab(), QStringLiteral("preferences-page2"));
    // The click changes the button's caption, so the room has to be measured again with the new
    // text.
    dialog.OTPTABCONTROL1_PAGE2->OCCPBTSEC->click();
    EXPECT_EQ(dialog.OTPTABCONTROL1_PAGE2->OCCPBTSEC->text(), QStringLiteral("Tümünü kaldır"));
    expectRoom(&dialog, "preferences, all chosen");
    saveShot(dialog.grab(), QStringLiteral("preferences-page2-all"));
    // Every control still lies inside the dialog.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // findChildren also returns nested widgets, but geometry() is relative to the direct
        // parent. Only direct children can be compared with the dialog's own rectangle.
        if (w->parentWidget() != &dialog) continue;
        EXPECT_TRUE(dialog.rect().contains(w->geometry())) << w->objectName().toStdString();
    }
}

TEST_F(Desktop, ForecastDialog) {
    UTAHDIALOG dialog(shell.get());
    dialog.show();
    QCoreApplication::processEvents();
    expectRoom(&dialog, "forecast");
    saveShot(dialog.grab(), QStringLiteral("forecast"));
    // The picture above shows the dialog before the click; the new caption gets its own check for
    // room here.
    dialog.OCCPBTSEC->click();
    EXPECT_EQ(dialog.OCCPBTSEC->text(), QStringLiteral("Tümünü kaldır"));
    expectRoom(&dialog, "forecast, all chosen");
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Skips nested widgets, whose geometry is not in the dialog's coordinates.
        if (w->parentWidget() != &dialog) continue;
        EXPECT_TRUE(dialog.rect().contains(w->geometry())) << w->objectName().toStdString();
    }
}

TEST_F(Desktop, SmallDialogs) {
    // The dialogs here are locals, so they are destroyed at the end of the test, before TearDown
    // takes down the shell they were given.
    NEWFILEDLG newFile(shell.get());
    newFile.show();
    expectRoom(&newFile, "new file");
    saveShot(newFile.grab(), QStringLiteral("new-file"));

    TUTTOP_WIN total(shell.get(), {QStringLiteral("1"), QStringLiteral("2")});
    total.show();
    expectRoom(&total, "year total");
    saveShot(total.grab(), QStringLiteral("year-total"));

    ACTALERT wait(shell.get());
    wait.show();
    expectRoom(&wait, "please wait");
    saveShot(wait.grab(), QStringLiteral("please-wait"));
}

TEST_F(Desktop, TheEditorAndItsMarginDialog) {
    PADWIN* editor = pad->RE_NEWEDITWINDOW(QStringLiteral("YENİ"));
    ASSERT_NE(editor, nullptr);
    QCoreApplication::processEvents();
    expectRoom(editor, "editor");
    // The whole shell is grabbed, to show the editor in its surroundings; the margin dialog below
    // is pictured by itself.
    saveShot(shell->grab(), QStringLiteral("editor"));
    MARGINDIALOG margins(editor);
    margins.show();
    expectRoom(&margins, "margins");
    saveShot(margins.grab(), QStringLiteral("editor-margins"));
}

TEST_F(Desktop, AboutCentresItsTitlesAndShowsTheTermsReadably) {
    HELPABOUT about(shell.get());
    about.show();
    QCoreApplication::processEvents();
    expectRoom(&about, "About");
    saveShot(about.grab(), QStringLiteral("about"));
    // Halving whole pixels can lose one here and again for each text, which the tolerance of 3
    // below absorbs.
    const int middle = about.width() / 2;
    for (int id : {100, 101, 108, 102, 107, 110, 111, 103, 104, 105}) {
        QLabel* l = about.control(id);
        ASSERT_NE(l, nullptr);
        // Measures the text and not the label, since a label in the middle can still hold text
        // that sits to one side. Take a label at x 20, 200 wide, with a text of 100: centred, the
        // text starts at 70 and its middle is 120; left aligned, it starts at 20 and its middle is
        // 70. In a dialog 240 wide only the first passes.
        const QFontMetrics fm(l->font());
        const int textWidth = fm.horizontalAdvance(l->text());
        // Where the text is drawn inside its label.
        int left = l->x();
        if (l->alignment() & Qt::AlignHCenter)
            left += (l->width() - textWidth) / 2;
        else if (l->alignment() & Qt::AlignRight)
            left += l->width() - textWidth;
        EXPECT_NEAR(left + textWidth / 2, middle, 3) << id;
    }
    // The terms of use: inside their box, and dark enough on their ground.
    QLabel* terms = about.FT_DISCLAIMER;
    // sizeHint is the space the text needs, so a hint larger than the label means that the terms
    // are cut.
    EXPECT_LE(terms->sizeHint().width(), terms->width());
    EXPECT_LE(terms->sizeHint().height(), terms->height());
    EXPECT_TRUE(about.rect().contains(terms->geometry()));
    // Relative luminance as WCAG defines it: each sRGB channel is made linear, then weighted by
    // how bright the eye finds it. The weights add up to 1, so black gives 0 and white gives 1.
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double a = luminance(terms->palette().color(QPalette::WindowText));
    const double b = luminance(terms->palette().color(QPalette::Window));
    // The WCAG contrast ratio, with 4.5 as its minimum for normal text. Black on white gives 1.05
    // / 0.05 = 21, while the grey #777777 on white gives about 4.48 and would fail. Taking max and
    // min makes the order of text and ground irrelevant.
    EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5);
}

TEST_F(Desktop, TheStandardDialogsSpeakTurkish) {
    QFont font(QStringLiteral("Courier New"));
    QColor colour(Qt::black);
    withRealDialog([&] { ui::services().fontDialog(shell.get(), font, colour, true); },
                   [](QDialog* d) {
                       expectNoEnglish(d, "font dialog");
                       expectRoom(d, "font dialog");
                       saveShot(d->grab(), QStringLiteral("font-dialog"));
                   });
    QPrinter printer;
    withRealDialog([&] { ui::services().printerDialog(shell.get(), &printer); },
                   [](QDialog* d) {
                       EXPECT_EQ(d->windowTitle(), QStringLiteral("Yazıcı Ayarı"));
                       // This dialog sets up the printer, so no button may offer to print. The
                       // test looks for part of a text, which is stricter than the whole-text
                       // comparison in expectNoEnglish.
                       for (const QAbstractButton* b : d->findChildren<QAbstractButton*>())
                           EXPECT_FALSE(b->text().contains(QStringLiteral("Print")) ||
                                        b->text().contains(QStringLiteral("Yazdır")))
                               << b->text().toStdString();
                       expectNoEnglish(d, "printer set-up");
                       expectRoom(d, "printer set-up");
                       saveShot(d->grab(), QStringLiteral("printer-dialog"));
                   });
    ui::FileDialogRequest open;
    open.caption = QStringLiteral("Aç");
    open.folder = folder;
    // The bracket pairs match the extension in either case, so both .TVD and .tvd files are
    // listed.
    open.filters = {QStringLiteral("Talvor Veri Dosyası (*.[Tt][Vv][Dd])")};
    withRealDialog([&] { ui::services().fileDialog(shell.get(), open); },
                   [](QDialog* d) {
                       expectNoEnglish(d, "open dialog");
                       saveShot(d->grab(), QStringLiteral("open-dialog"));
                   });
    // A copy of the open request: folder, filters and caption stay the same, and only the save
    // mode and the proposed name differ.
    ui::FileDialogRequest save = open;
    save.save = true;
    save.fileName = QStringLiteral("KOPYA.TVD");
    withRealDialog([&] { ui::services().fileDialog(shell.get(), save); },
                   [](QDialog* d) {
                       expectNoEnglish(d, "save dialog");
                       saveShot(d->grab(), QStringLiteral("save-dialog"));
                   });
}

// The open dialog's list of a folder with a data file, a text file and a
// folder: sizes, types and dates written the Turkish way, every column whole
// at the size the dialog opens with; the program's fixed conventions back
// once it is closed.
TEST_F(Desktop, TheOpenDialogListsFilesTheTurkishWayWithItsColumnsWhole) {
    // A folder of its own keeps the fixture's data file out of the list, so exactly three entries
    // are expected.
    const QString listed = folder + QStringLiteral("/liste");
    ASSERT_TRUE(QDir().mkpath(listed + QStringLiteral("/Raporlar")));
    const QDateTime when(QDate(2026, 12, 17), QTime(23, 37, 15));
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(listed + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        // The bytes must be on disk before the time is set, or a later write would replace it with
        // the current time.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    };
    // 16600 bytes are 16600 / 1024 = 16.21 KiB, which shows the decimal comma in the size column.
    // The bytes run through all values from 0 to 255, so the content does not pass for plain text.
    QByteArray binary;
    for (int i = 0; i < 16600; ++i)
        binary.append(char(i % 256));
    write(QStringLiteral("ORNEK.TVD"), binary);
    write(QStringLiteral("rapor.txt"), "abc");
    // The program's fixed conventions, as start-up sets them.
    QLocale::setDefault(QLocale::c());

    ui::FileDialogRequest open;
    open.caption = QStringLiteral("Aç");
    open.folder = listed;
    // Filled while the dialog is up and read after it has closed, when its model can no longer be
    // asked.
    QMap<QString, QStringList> rows;
    withRealDialog([&] { ui::services().fileDialog(shell.get(), open); },
                   [&](QDialog* d) {
                       // "treeView" is the object name of the detail list in Qt's own file dialog;
                       // a native dialog would have no such child.
                       auto* tree = d->findChild<QTreeView*>(QStringLiteral("treeView"));
                       ASSERT_NE(tree, nullptr);
                       QAbstractItemModel* model = tree->model();
                       // The names come first, their types a little later.
                       auto complete = [&] {
                           // The root is asked for anew at each try, because the model is still
                           // filling while the test waits.
                           const QModelIndex root = tree->rootIndex();
                           if (model->rowCount(root) < 3) return false;
                           for (int r = 0; r < model->rowCount(root); ++r)
                               if (model->index(r, 2, root).data().toString().isEmpty()) return false;
                           return true;
                       };
                       // qWait runs the event loop, which the model needs to deliver its entries.
                       // The limit of 20 seconds turns a list that never completes into a failure
                       // instead of a hang.
                       QElapsedTimer clock;
                       clock.start();
                       while (!complete() && clock.elapsed() < 20000)
                           QTest::qWait(10);
                       ASSERT_TRUE(complete());
                       // The columns and the dialog have been fitted to them.
                       QTest::qWait(50);
                       const QModelIndex root = tree->rootIndex();
                       QHeaderView* header = tree->header();
                       const QFontMetrics fm(tree->font());
                       for (int r = 0; r < model->rowCount(root); ++r) {
                           QStringList cells;
                           for (int c = 0; c < 4; ++c) {
                               const QString text = model->index(r, c, root).data().toString();
                               cells << text;
                               // Column 0, the name, is left out of this check; size, type and
                               // date must fit with 6 pixels to spare.
                               if (c > 0) {
                                   EXPECT_GE(header->sectionSize(c), fm.horizontalAdvance(text) + 6)
                                       << "column " << c << " cuts " << text.toStdString();
                               }
                           }
                           // takeFirst() removes the name and insert takes its arguments by
                           // reference, so the name becomes the key and size, type and date stay
                           // as the value.
                           rows.insert(cells.takeFirst(), cells);
                       }
                       for (int c = 0; c < 4; ++c)
                           EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c))
                               << "caption of column " << c
                               << " cut: " << model->headerData(c, Qt::Horizontal).toString().toStdString();
                       // Looks up the section that stands last on screen, whatever its logical
                       // number. Its right edge must lie within the viewport, so the list needs no
                       // sideways scrolling: a section at 500 that is 140 wide needs a viewport of
                       // at least 640.
                       const int last = header->logicalIndex(header->count() - 1);
                       EXPECT_LE(header->sectionViewportPosition(last) + header->sectionSize(last),
                                 tree->viewport()->width());
                       saveShot(d->grab(), QStringLiteral("open-dialog-list"));
                   });
    // A name that was not listed gives an empty string, so the comparison fails with a readable
    // message.
    auto row = [&](const char* name) {
        return rows.value(QString::fromUtf8(name)).join(" | ").toStdString();
    };
    // The seconds of 23:37:15 are not shown. Both files carry the same set time, so the dates do
    // not depend on when the test runs.
    EXPECT_EQ(row("ORNEK.TVD"), "16,21 KiB | bilinmeyen | 17.12.2026 23:37");
    EXPECT_EQ(row("rapor.txt"), "3 bayt | düz metin belgesi | 17.12.2026 23:37");
    // With the name taken out, index 0 is the size and index 1 the type. The folder's date is not
    // compared, since the test never sets it.
    EXPECT_EQ(rows.value(QStringLiteral("Raporlar")).value(1).toStdString(), "Klasör");
    // The program's own conventions hold again.
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral("."));
}

} // namespace
