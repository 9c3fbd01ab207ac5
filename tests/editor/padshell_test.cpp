/*
 * Drives the editor's windows, menus, file opening and clipboard through a shell, partly by
 * runCommand with a handler name and a menu id, partly by calling the command object directly.
 * Each test reads the outcome from the list of editor windows, the shell's current menu and the
 * requests that ui recorded. Answers for dialogs are queued before the command that needs them.
 * The running theme is that the editor menu and the untitled numbering follow the open windows,
 * and that a file which fails to load leaves no window behind.
 */
#include "editor/padtext.h"
#include "editor/standardpadmenu.h"
#include "editorfixture.h"
#include "frame/emptyshellmenu.h"
#include "frame/helpwindow.h"

#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>
#include <functional>

using ui::Reply;
using ui::UiRequest;

using PadShell = EditorFixture;

TEST_F(PadShell, ReportEditorOpensTheLastReportUnderTheEditorMenu) {
    const QString report = path("YATIRIM.TXT");
    // Byte 0xFD is ı in code page 1254. Each CR LF becomes one line end, and the last one leaves
    // an empty paragraph, hence the closing \n in the expected text.
    writeBytes(report, "RAPOR\r\nsat\xfdr 2\r\n");
    talvor::state().cRaporDosya = report;
    ASSERT_TRUE(shell->runCommand(QStringLiteral("WNOTEPAD"), EMPTYSHELLMENU::ReportEditor));
    EXPECT_TRUE(editorMenuShown());
    ASSERT_EQ(commands->aPadWindows().size(), 1);
    PADWIN* w = commands->aPadWindows().first();
    EXPECT_EQ(w->CFNAME, report);
    EXPECT_EQ(w->windowTitle(), report);
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("RAPOR\nsatır 2\n"));
    EXPECT_FALSE(w->LCHANGE());
    // Save stays disabled because loading a file does not count as a change.
    EXPECT_FALSE(shell->shellMenu()->isItemEnabled(STANDARDPADMENU::FileSave));
    EXPECT_EQ(shell->activeChild(), w);
    // The window covers the shell's canvas.
    EXPECT_EQ(w->subWindow()->pos(), QPoint(0, 0));
    EXPECT_EQ(w->subWindow()->size(), shell->mdiArea()->viewport()->size());
}

// A report name alone is not enough: when its file does not exist, WNOTEPAD falls back to a new
// untitled window, still under the editor menu.
TEST_F(PadShell, ReportEditorWithoutAReportOpensAnUntitledDocument) {
    talvor::state().cRaporDosya = path("DELETED.TXT"); // named, but gone
    commands->WNOTEPAD();
    ASSERT_EQ(commands->aPadWindows().size(), 1);
    EXPECT_EQ(commands->aPadWindows().first()->CFNAME, QStringLiteral("Adsız1"));
    EXPECT_TRUE(editorMenuShown());
}

// WNOTEPAD without a report takes number 1 and the two RE_FILENEW calls take 2 and 3. The counter
// goes back to 0 when the last window closes, so the next untitled window is number 1 again.
TEST_F(PadShell, UntitledNumbersCountUpAndStartAgainWithTheMainMenu) {
    commands->WNOTEPAD();
    commands->RE_FILENEW();
    commands->RE_FILENEW();
    QStringList names;
    for (PADWIN* w : commands->aPadWindows())
        names << w->CFNAME;
    EXPECT_EQ(names, (QStringList{"Adsız1", "Adsız2", "Adsız3"}));
    // Closing one by one keeps the editor menu until the last has gone.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(editorMenuShown());
        // The list is fetched afresh each time because every close shortens it; first() is
        // therefore the oldest window still open.
        commands->aPadWindows().first()->CLOSE();
    }
    EXPECT_FALSE(editorMenuShown());
    EXPECT_EQ(shell->shellMenu()->objectName().isEmpty() || shell->shellMenu()->inherits("EMPTYSHELLMENU"),
              true);
    EXPECT_EQ(commands->nUntitledNo, 0);
    commands->WNOTEPAD();
    EXPECT_EQ(commands->aPadWindows().first()->CFNAME, QStringLiteral("Adsız1"));
    EXPECT_EQ(PADSHELLMETODS::untitledName(99), QStringLiteral("Adsız99"));
}

TEST_F(PadShell, OpenDialogAndTheSameFileTwice) {
    const QString file = path("A.TXT");
    writeBytes(file, "a");
    commands->WNOTEPAD();
    // The second argument picks the filter by its place in the list checked below: 0 is "*.TXT", 1
    // is "*.RTF".
    ui->pushFile(file, 0);
    ASSERT_TRUE(shell->runCommand(QStringLiteral("RE_FILEOPEN"), STANDARDPADMENU::FileOpen));
    EXPECT_EQ(commands->aPadWindows().size(), 2);
    // value(0) gives a default request when none was recorded, so a dialog that never opened fails
    // the comparisons instead of reading past the list.
    const UiRequest open = ui->requestsOf(UiRequest::Kind::FileDialog).value(0);
    EXPECT_EQ(open.caption, QStringLiteral("Aç..."));
    EXPECT_FALSE(open.file.save);
    EXPECT_EQ(open.file.fileName, QStringLiteral("*.TXT"));
    EXPECT_EQ(open.file.folder, path("Data"));
    ASSERT_EQ(open.file.filters.size(), 3);
    EXPECT_TRUE(open.file.filters.at(0).startsWith(QStringLiteral("Metin Dosyası(*.TXT)")));
    EXPECT_TRUE(open.file.filters.at(1).startsWith(QStringLiteral("Zengin Metin Dosyası(*.RTF)")));
    EXPECT_TRUE(open.file.filters.at(2).startsWith(QStringLiteral("Tüm Dosyalar(*.*)")));

    // Opening the same path again only informs the user: the count stays at 2, the untitled window
    // and A.TXT.
    ui->pushFile(file, 0);
    commands->RE_FILEOPEN();
    EXPECT_EQ(commands->aPadWindows().size(), 2);
    const UiRequest info = ui->requestsOf(UiRequest::Kind::Message).value(0);
    EXPECT_EQ(info.caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(info.text, QStringLiteral("Bu dosya şu anda açık..."));
    EXPECT_EQ(info.icon, ui::Icon::Information);

    // Cancel opens nothing.
    ui->pushFileCancel();
    commands->RE_FILEOPEN();
    EXPECT_EQ(commands->aPadWindows().size(), 2);
    // The one message is still the notice about the file already open; cancelling adds none.
    EXPECT_EQ(ui->messageCount(), 1);
}

TEST_F(PadShell, FilesThatCannotBeOpened) {
    struct Case {
        const char* name;
        QByteArray bytes; // empty with write=false: not created
        bool write;
        const char* suffix;
    };
    // The first case is refused for its extension, the others for their content or absence. The
    // long ones go just past a limit where they can: kMaxParagraphs line feeds make one paragraph
    // more than that, and each "{\b a}a" adds a bold and a plain run, so the last file holds twice
    // kMaxParagraphRuns in one paragraph.
    const Case cases[] = {
        {"RAPOR.DOC", "x", true, " bir TALVOR rapor dosyası değil..."},
        {"BOS.TXT", "", true, " dosyası açılamıyor..."},
        {"BOS.RTF", "", true, " dosyası açılamıyor..."},
        {"YOK.TXT", "", false, " dosyası açılamıyor..."},
        // More than the editor can lay out in reasonable time.
        {"UZUN.TXT", QByteArray(pad::kMaxParagraphChars + 1, 'a'), true, " dosyası açılamıyor..."},
        {"SATIR.TXT", QByteArray(pad::kMaxParagraphs, '\n'), true, " dosyası açılamıyor..."},
        {"UZUN.RTF", "{\\rtf1 " + QByteArray("{\\b a}a").repeated(pad::kMaxParagraphRuns) + "}", true,
         " dosyası açılamıyor..."},
    };
    for (const Case& c : cases) {
        const QString file = path(c.name);
        if (c.write) writeBytes(file, c.bytes);
        // Messages pile up over the loop, so each case is measured against the count before it.
        const int before = ui->messageCount();
        commands->RE_DOOPENFILE(file);
        ASSERT_EQ(ui->messageCount(), before + 1) << c.name;
        const UiRequest e = ui->requestsOf(UiRequest::Kind::Message).last();
        EXPECT_EQ(e.caption, QStringLiteral("Hata...")) << c.name;
        EXPECT_EQ(e.text, file + QString::fromUtf8(c.suffix)) << c.name;
        EXPECT_TRUE(commands->aPadWindows().isEmpty()) << c.name;
        // The shell is checked as well as the command object's list, so a window dropped from the
        // list but left on screen would be caught.
        EXPECT_EQ(shownEditors(), 0) << c.name;
    }
    // A folder named like a text file is not a file.
    QDir().mkpath(path("KLASOR.TXT"));
    commands->RE_DOOPENFILE(path("KLASOR.TXT"));
    EXPECT_EQ(ui->requestsOf(UiRequest::Kind::Message).last().text,
              path("KLASOR.TXT") + QStringLiteral(" dosyası açılamıyor..."));
    EXPECT_EQ(shownEditors(), 0);
}

TEST_F(PadShell, PlainTextSavedUnderAnRtfNameOpensAgainByEveryRoute) {
    // Typed, then saved through "&Farklı Kaydet" as "x.rtf" with the "*.TXT" filter.
    commands->WNOTEPAD();
    PADWIN* w = commands->aPadWindows().value(0);
    ASSERT_NE(w, nullptr);
    // The second line looks like the start of rich text but is not at the start of the file, so it
    // must come back as ordinary words. The empty third line checks that blank paragraphs survive.
    const QStringList lines = {QStringLiteral("Gelir şİğ ıöç"), QStringLiteral("{\\rtf1 satır içinde}"),
                               QString(), QStringLiteral("  Son ÇÖÜ")};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Return goes between lines and not after the last one, so the saved bytes end without CR
        // LF.
        if (i > 0) QTest::keyClick(w->ODCRICHEDIT, Qt::Key_Return);
        type(w, lines.at(i));
    }
    const QString file = path("x.rtf");
    // Filter 0 decides the format here: the text is written plain although the name ends in .rtf.
    ui->pushFile(file, 0);
    ASSERT_TRUE(shell->runCommand(QStringLiteral("RTFSAVEAS"), STANDARDPADMENU::FileSaveAs));
    EXPECT_EQ(shell->statusMessage(), QStringLiteral("Dosya başarıyla kaydedildi!"));
    const QByteArray saved = readBytes(file);
    // Plain text in code page 1254, CR LF line ends.
    ASSERT_EQ(saved, QByteArray("Gelir \xfe\xdd\xf0 \xfd\xf6\xe7\r\n{\\rtf1 sat\xfdr i\xe7inde}\r\n\r\n  Son "
                                "\xc7\xd6\xdc"));
    w->CLOSE();
    ASSERT_TRUE(commands->aPadWindows().isEmpty());

    // Each route starts from the main menu with no editor open and must end with the same file in
    // the newest window. The functions capture by reference and run only inside this test.
    const struct {
        const char* route;
        std::function<void()> open;
    } routes[] = {
        {"open dialog",
         [&] {
             commands->WNOTEPAD(); // no report: an untitled window first
             // The rich text filter is chosen on purpose: it must not make the loader treat plain
             // content as rich text.
             ui->pushFile(file, 1);
             ASSERT_TRUE(shell->runCommand(QStringLiteral("RE_FILEOPEN"), STANDARDPADMENU::FileOpen));
         }},
        {"dropped on the main window",
         [&] {
             QMimeData data;
             data.setUrls({QUrl::fromLocalFile(file)});
             QWidget* canvas = shell->mdiArea()->viewport();
             // The enter event comes first, as in a real drag, where Qt delivers a drop only to a
             // widget that accepted it. The events keep only a pointer to data, so it has to
             // outlive both.
             QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(canvas, &enter);
             ASSERT_TRUE(enter.isAccepted());
             QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(canvas, &drop);
         }},
        {"report-editor command",
         [&] {
             talvor::state().cRaporDosya = file;
             ASSERT_TRUE(shell->runCommand(QStringLiteral("WNOTEPAD"), EMPTYSHELLMENU::ReportEditor));
         }},
    };
    for (const auto& r : routes) {
        const int messages = ui->messageCount();
        r.open();
        EXPECT_EQ(ui->messageCount(), messages) << r.route; // no error box
        const QList<PADWIN*> open = commands->aPadWindows();
        if (open.isEmpty()) {
            // A plain failure with continue lets the remaining routes still be tried, where an
            // ASSERT would end the test.
            ADD_FAILURE() << r.route << ": no editor window";
            continue;
        }
        // The dialog route has an untitled window too, so the file's window is the last in the
        // list.
        PADWIN* opened = open.last();
        EXPECT_EQ(opened->CFNAME, file) << r.route;
        // Encoding the loaded paragraphs again must give the saved bytes exactly, which checks
        // characters, blank lines and the missing final line end at once.
        EXPECT_EQ(pad::encodeText(pad::paragraphsOf(opened->ODCRICHEDIT->document())), saved) << r.route;
        EXPECT_FALSE(opened->LCHANGE()) << r.route;
        EXPECT_EQ(shownEditors(), open.size()) << r.route;
        for (PADWIN* each : open)
            each->CLOSE();
        // The next route's commands belong to the main menu, which returns only when no editor is
        // left.
        ASSERT_TRUE(commands->aPadWindows().isEmpty()) << r.route;
        talvor::state().cRaporDosya.clear();
    }
}

TEST_F(PadShell, AnRtfNamedFileIsRichTextOnlyWhenItBeginsAsRichText) {
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* shown; // UTF-8
    };
    // The content decides, not the name, and the match on "{\rtf" is case-sensitive. In GERCEK.RTF
    // the escape \'e7 is read through code page 1254 as ç; YARIM.RTF lacks its closing brace and
    // still shows "yarım".
    const Case cases[] = {
        {"DUZ.RTF", "plain words\r\nikinci sat\xfdr", "plain words\nikinci satır"},
        // Anything before "{\rtf", even a blank, makes the file plain text.
        {"BOSLUK.RTF", " {\\rtf1 x}", " {\\rtf1 x}"},
        {"SATIR.RTF", "\r\n{\\rtf1 x}", "\n{\\rtf1 x}"},
        {"BUYUK.RTF", "{\\RTF1 x}", "{\\RTF1 x}"},
        // Rich text, whole or cut short, shows its text, never its source.
        {"GERCEK.RTF", "{\\rtf1\\ansi\\ansicpg1254 Ger\\'e7ek {\\b kal\\'fdn}}", "Gerçek kalın"},
        {"YARIM.RTF", "{\\rtf1\\ansi\\ansicpg1254 yar\\'fdm", "yarım"},
    };
    for (const Case& c : cases) {
        const QString file = path(c.name);
        writeBytes(file, c.bytes);
        PADWIN* w = commands->RE_NEWEDITWINDOW(file);
        if (!w) {
            ADD_FAILURE() << c.name << ": not opened";
            continue;
        }
        EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QString::fromUtf8(c.shown)) << c.name;
        EXPECT_FALSE(w->LCHANGE()) << c.name;
        w->CLOSE();
    }
    EXPECT_EQ(ui->messageCount(), 0);
}

TEST_F(PadShell, AnUnreadableFileBringsTheMainMenuBackOnlyWhenNoOtherEditorIsOpen) {
    writeBytes(path("BOS.TXT"), "");
    commands->WNOTEPAD();
    commands->aPadWindows().first()->CLOSE();
    ASSERT_FALSE(editorMenuShown());

    commands->WNOTEPAD();
    commands->RE_DOOPENFILE(path("BOS.TXT"));
    EXPECT_TRUE(editorMenuShown()); // the untitled window is still there
    EXPECT_EQ(commands->aPadWindows().size(), 1);
    commands->aPadWindows().first()->CLOSE();

    // Puts the editor menu up with no editor window under it, so the failed open has to bring the
    // main menu back by itself.
    shell->setShellMenu(new STANDARDPADMENU(shell.get()));
    commands->RE_DOOPENFILE(path("BOS.TXT"));
    EXPECT_FALSE(editorMenuShown());
}

// Dropping differs from RE_DOOPENFILE in two ways: the missing third file is passed over without a
// message, and the main menu stays although two editors are now open.
TEST_F(PadShell, DroppedFilesOpenAndLeaveTheMenuAsItIs) {
    writeBytes(path("B1.TXT"), "one");
    writeBytes(path("B2.TXT"), "two");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path("B1.TXT")), QUrl::fromLocalFile(path("B2.TXT")),
                  QUrl::fromLocalFile(path("MISSING.TXT"))});
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // The filter is called directly; true means it has consumed the drop, so the canvas does not
    // handle it again.
    EXPECT_TRUE(commands->eventFilter(shell->mdiArea()->viewport(), &drop));
    EXPECT_EQ(commands->aPadWindows().size(), 2);
    EXPECT_EQ(ui->messageCount(), 0);
    EXPECT_FALSE(editorMenuShown());
}

TEST_F(PadShell, FilesDroppedOnAnEditorsTextOpenLikeFilesDroppedOnTheShell) {
    writeBytes(path("B1.TXT"), "one");
    commands->WNOTEPAD();
    PADWIN* w = commands->aPadWindows().value(0);
    ASSERT_NE(w, nullptr);
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(path("B1.TXT")), QUrl::fromLocalFile(path("MISSING.TXT"))});
    files.setText(path("B1.TXT")); // file managers send the path as text too
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // Events go to the viewport because that is the widget of a scroll area that receives drags
    // and drops.
    QCoreApplication::sendEvent(w->ODCRICHEDIT->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ODCRICHEDIT->viewport(), &drop);
    ASSERT_EQ(commands->aPadWindows().size(), 2);
    EXPECT_EQ(commands->aPadWindows().at(1)->CFNAME, path("B1.TXT"));
    EXPECT_TRUE(w->ODCRICHEDIT->toPlainText().isEmpty()); // nothing inserted
    EXPECT_FALSE(w->LCHANGE());
    EXPECT_EQ(ui->messageCount(), 0);

    // Dragged text is still inserted.
    QMimeData text;
    text.setText(QStringLiteral("abc"));
    // Enter, move and drop are sent in the order Qt uses for a real drag. This data has no file
    // URLs, so the text control handles it and no window is added.
    QDragEnterEvent textEnter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ODCRICHEDIT->viewport(), &textEnter);
    QDragMoveEvent textMove(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ODCRICHEDIT->viewport(), &textMove);
    QDropEvent textDrop(QPointF(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->ODCRICHEDIT->viewport(), &textDrop);
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("abc"));
    EXPECT_EQ(commands->aPadWindows().size(), 2);
}

TEST_F(PadShell, HelpAndPrinterSetup) {
    commands->WNOTEPAD();
    ASSERT_TRUE(shell->runCommand(QStringLiteral("RE_HELPCONTEXT"), STANDARDPADMENU::HelpContext));
    ASSERT_NE(shell->helpWindow(), nullptr);
    EXPECT_EQ(shell->helpWindow()->currentTopic(), QStringLiteral("Sonuçlar"));
    EXPECT_TRUE(shell->helpWindow()->topicFound());
    bool touched = false;
    // The queued function runs with the printer handed to the dialog, and the addresses are
    // compared. If no dialog opens, touched stays false and the test fails.
    ui->pushPrinter(true, [&](QPrinter* p) { touched = p == shell->PRINTER(); });
    ASSERT_TRUE(shell->runCommand(QStringLiteral("FILEPRINTERSETUP"), STANDARDPADMENU::FilePrinterSetup));
    EXPECT_TRUE(touched); // the set-up is the shell's printer's
}

TEST_F(PadShell, MenuTableItemsAndKeys) {
    STANDARDPADMENU menu;
    EXPECT_EQ(menu.action(STANDARDPADMENU::FileSave)->property("talvorHandler").toString(),
              QStringLiteral("RTFSAVE"));
    // The handler name has a small dotless ı among capitals and is compared exactly, so its
    // spelling must not be tidied.
    EXPECT_EQ(menu.action(STANDARDPADMENU::AlignRight)->property("talvorHandler").toString(),
              QStringLiteral("YAZıM_DÜZENLE_SAĞ"));
    QList<int> withKeys;
    for (int id : menu.commandIds())
        if (!menu.action(id)->shortcut().isEmpty()) withKeys << id;
    // The list is compared in the order commandIds returns, so moving an entry fails the test as
    // surely as adding or losing a key.
    EXPECT_EQ(withKeys, (QList<int>{29562, 29563, 29564, 29574, 29575, 29576, 29578}));
    EXPECT_EQ(menu.action(STANDARDPADMENU::HelpContext)->shortcut(), QKeySequence(Qt::Key_F3));
    ASSERT_NE(menu.toolBar(), nullptr);
    int buttons = 0;
    for (QAction* a : menu.toolBar()->actions())
        if (!a->isSeparator()) ++buttons;
    EXPECT_EQ(buttons, 14);
}

// Only the middle document has been changed. Close all shuts the other two without asking and puts
// one question; Cancel keeps that window and with it the editor menu. No then discards its text,
// and the main menu returns.
TEST_F(PadShell, CloseAllAsksEachChangedDocument) {
    commands->WNOTEPAD();
    commands->RE_FILENEW();
    commands->RE_FILENEW();
    PADWIN* changed = commands->aPadWindows().at(1);
    type(changed, "x");
    ui->pushReply(Reply::Cancel);
    ASSERT_TRUE(shell->runCommand(QStringLiteral("CLOSEALL"), STANDARDPADMENU::FileCloseAll));
    EXPECT_EQ(ui->messageCount(), 1);
    ASSERT_EQ(commands->aPadWindows().size(), 1);
    EXPECT_EQ(commands->aPadWindows().first(), changed);
    EXPECT_TRUE(editorMenuShown());
    ui->pushReply(Reply::No);
    changed->CLOSEALL();
    EXPECT_TRUE(commands->aPadWindows().isEmpty());
    EXPECT_FALSE(editorMenuShown());
}

TEST_F(PadShell, ClipboardCommandsOfTheActiveWindow) {
    commands->WNOTEPAD();
    PADWIN* w = commands->aPadWindows().first();
    type(w, "abc");
    ASSERT_TRUE(shell->runCommand(QStringLiteral("SELECTALL"), STANDARDPADMENU::SelectAll));
    ASSERT_TRUE(shell->runCommand(QStringLiteral("COPY"), STANDARDPADMENU::Copy));
    // Moving the cursor drops the selection; otherwise the paste would replace "abc" and leave the
    // text unchanged.
    w->ODCRICHEDIT->moveCursor(QTextCursor::End);
    ASSERT_TRUE(shell->runCommand(QStringLiteral("PASTE"), STANDARDPADMENU::Paste));
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("abcabc"));
    w->SELECTALL();
    ASSERT_TRUE(shell->runCommand(QStringLiteral("CUT"), STANDARDPADMENU::Cut));
    EXPECT_TRUE(w->ODCRICHEDIT->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abcabc"));
}

TEST_F(PadShell, LongDocumentsOpenAtTheirFirstLine) {
    // The same 300 lines as TXT and as RTF: both open with the cursor and the
    // view at the top.
    QByteArray txt, rich = "{\\rtf1\\ansi{\\fonttbl{\\f0 Courier New;}}\\f0\\fs20 ";
    for (int i = 1; i <= 300; ++i) {
        // Each line ends with CR LF here and with \par in the rich version, so both files hold the
        // same lines.
        txt += "satir " + QByteArray::number(i) + "\r\n";
        rich += "satir " + QByteArray::number(i) + "\\par ";
    }
    rich += "}";
    writeBytes(path("UZUN.TXT"), txt);
    writeBytes(path("UZUN.RTF"), rich);
    for (const char* name : {"UZUN.TXT", "UZUN.RTF"}) {
        SCOPED_TRACE(name);
        PADWIN* w = commands->RE_NEWEDITWINDOW(path(QString::fromLatin1(name)));
        ASSERT_NE(w, nullptr);
        // Lets pending layout and scrolling events run first, so that a late jump to the end would
        // show in the checks.
        QApplication::processEvents();
        EXPECT_EQ(w->ODCRICHEDIT->textCursor().position(), 0);
        // Without a scroll range the value would be 0 wherever the view had been placed, and the
        // next check would prove nothing.
        EXPECT_GT(w->ODCRICHEDIT->verticalScrollBar()->maximum(), 0); // the text is longer than the view
        EXPECT_EQ(w->ODCRICHEDIT->verticalScrollBar()->value(), 0);
        EXPECT_TRUE(w->ODCRICHEDIT->document()->firstBlock().text().startsWith(QStringLiteral("satir 1")));
    }
}
