/*
 * Drives editor windows the way a user would and checks what they show, store and write. The
 * dialogs are scripted: a test queues replies, files, fonts or dialog callbacks in ui first, then
 * calls the window's method, and afterwards looks at the recorded requests, so the queue must be
 * filled before the call that uses it. The change flag LCHANGE links most of the parts: edits and
 * format changes set it, a successful save clears it, and closing a window or the shell asks about
 * the document when it is set. The ruler and margin arithmetic is tested first, without a window.
 */
#include "editor/margindialog.h"
#include "editor/standardpadmenu.h"
#include "editorfixture.h"
#include "platform/core/rtfreader.h"
#include "platform/toolbarimages.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMimeData>
#include <QPrinter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>

using ui::Reply;
using ui::UiRequest;

TEST(PadRuler, MarksOfA300PixelCanvas) {
    // Marks come in pairs, the whole inch before the half inch to its left, and the order counts
    // because lists are compared. At 96 pixels an inch, 300 pixels take three pairs; the next half
    // mark would be at 336.
    const QList<pad::RulerMark> expected = {{96, "1"},  {48, "|"},  {192, "2"},
                                            {144, "|"}, {288, "3"}, {240, "|"}};
    EXPECT_EQ(pad::rulerMarks(300), expected);
    // The half mark at 48 decides whether a pair is made: a canvas 48 wide ends before it, while
    // one 49 wide gets the pair, although the whole-inch mark at 96 lies outside.
    EXPECT_TRUE(pad::rulerMarks(48).isEmpty());
    EXPECT_EQ(pad::rulerMarks(49).size(), 2);
}

TEST(PadRuler, PageWidthFollowsTheResolution) {
    EXPECT_EQ(pad::pageWidthPixels(96), 1134); // 960 × 1.181019332162 = 1133.78
    // Ten inches at this resolution: 1200 × 1.181019332162 = 1417.22. The result is rounded, as
    // cutting would have given 1133 for the line above.
    EXPECT_EQ(pad::pageWidthPixels(120), 1417);
}

struct MarginCase {
    const char* left;
    const char* right;
    int leftTwips;
    int rightTwips;
};

TEST(PadMargins, DialogTextsGiveTheIndents) {
    // The left indent is the whole number times 1440 twips. The right one is counted back from 7
    // inches, (7 − right) × 1440, so "6" gives 1440 and "8" gives −1440, which reaches past that
    // edge. Text that is not a number counts as 0, hence 7 × 1440 = 10080 for an empty right
    // field.
    const MarginCase cases[] = {
        {"0", "7", 0, 0},      {"1", "6", 1440, 1440},     {"2", "8", 2880, -1440},
        {"abc", "", 0, 10080}, {"1.9", "6.9", 1440, 1440}, // whole numbers are cut, not rounded
    };
    for (const MarginCase& c : cases) {
        EXPECT_EQ(pad::leftIndentFor(c.left), c.leftTwips) << c.left;
        EXPECT_EQ(pad::rightIndentFor(c.right), c.rightTwips) << c.right;
    }
}

TEST(PadMargins, OnlyMarginsThatLeaveRoomOnThePageFit) {
    // The cases mark out one rule: after cutting to whole inches, 0 ≤ left < right ≤ 10. So "1.9"
    // and "2" fit as 1 and 2, while "3" and "3" leave no room. The huge values matter because
    // 1500000 × 1440 = 2160000000 is more than a 32-bit int holds, so they have to be refused
    // before they are turned into twips.
    const struct {
        const char* left;
        const char* right;
        bool fits;
    } cases[] = {
        {"0", "7", true},
        {"2", "8", true},
        {"0", "10", true},
        {"9", "10", true},
        {"1.9", "2", true},
        {"-5", "7", false},
        {"0", "-5", false},
        {"3", "3", false},
        {"4", "2", false},
        {"0", "11", false},
        {"0", "1500000", false},
        {"1500000", "7", false},
        {"0", "99999999999999999999", false},
        {"abc", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pad::marginsFit(c.left, c.right), c.fits) << c.left << " " << c.right;
}

using PadWindow = EditorFixture;

namespace {
// Whether a window shows the editor's own icon (not the shell's).
bool showsPadIcon(const QIcon& icon) {
    // QIcon has no comparison of its own, so the drawn 16-pixel images are compared. The last
    // condition demands that the two icons really differ; without it a window showing the shell's
    // icon could pass.
    const QImage pad = IDI_COCPADICON().pixmap(16).toImage();
    return !icon.isNull() && icon.pixmap(16).toImage() == pad &&
           toolbarimages::appIcon().pixmap(16).toImage() != pad;
}
} // namespace

TEST_F(PadWindow, ConstructionSetsTheFieldsAndTheFixedPitchFont) {
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CFNAME, QStringLiteral("Adsız1"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Adsız1"));
    EXPECT_EQ(w->NLEFTMARGIN, 0);
    // The right margin is kept as a position from the left edge, here 8 × 1440 twips, not as an
    // indent from the right.
    EXPECT_EQ(w->NRIGHTMARGIN, 11520);
    EXPECT_EQ(w->NWIDTH, pad::pageWidthPixels(w->logicalDpiX()));
    EXPECT_EQ(w->ODCRICHEDIT->controlId(), 4711);
    EXPECT_EQ(w->ODCRICHEDIT->textLimit(), 65536);
    EXPECT_EQ(w->ODCRICHEDIT->document()->defaultFont().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(w->ODCRICHEDIT->lineWrapMode(), QTextEdit::FixedPixelWidth);
    EXPECT_EQ(w->ODCRICHEDIT->lineWrapColumnOrWidth(), 10 * w->logicalDpiX());
    // The control sits below the ruler strip.
    EXPECT_EQ(w->ODCRICHEDIT->geometry().top(), 25);
    EXPECT_EQ(w->ODCRICHEDIT->height(), w->height() - 25);
    EXPECT_FALSE(w->LCHANGE());
    // The window and its frame in the shell carry the editor's icon.
    EXPECT_TRUE(showsPadIcon(w->windowIcon()));
    ASSERT_NE(w->subWindow(), nullptr);
    EXPECT_TRUE(showsPadIcon(w->subWindow()->windowIcon()));
    // The fixed-pitch face keeps its own width at a character height of 12
    // pixels (at the screen's 96 dots per inch): the asked width of 12 is the
    // font's description, not what the text is drawn in.
    const QFontMetricsF metrics(w->ODCRICHEDIT->document()->defaultFont(), w->ODCRICHEDIT);
    QFont face(QStringLiteral("Courier New"));
    face.setPixelSize(12);
    const double tenOfTheFace = QFontMetricsF(face).horizontalAdvance(QStringLiteral("abcdefghij"));
    // At the asked width of 12 pixels, ten letters would take 120. A reference below 100 keeps the
    // two widths far enough apart for the tolerance of one pixel below to tell them apart.
    EXPECT_LT(tenOfTheFace, 100.0);
    EXPECT_NEAR(metrics.horizontalAdvance(QStringLiteral("abcdefghij")) * 96.0 / w->logicalDpiX(), tenOfTheFace,
                1.0);
}

TEST_F(PadWindow, EditsMarkTheDocumentAndEnableSave) {
    commands->WNOTEPAD();
    // value(0) gives a null pointer when the list is empty, so the assertion after it ends the
    // test in an orderly way where at(0) would abort the run.
    PADWIN* w = commands->aPadWindows().value(0);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(shell->shellMenu()->isItemEnabled(STANDARDPADMENU::FileSave));
    type(w, "abc");
    EXPECT_TRUE(w->LCHANGE());
    EXPECT_TRUE(shell->shellMenu()->isItemEnabled(STANDARDPADMENU::FileSave));
}

TEST_F(PadWindow, TheSaveItemIsOneStateForAllEditorWindows) {
    commands->WNOTEPAD();
    PADWIN* a = commands->aPadWindows().value(0);
    ASSERT_NE(a, nullptr);
    // The state is read from the shell's one menu, not from a window, and is read anew at each
    // call, so every check sees the effect of the step just before it.
    auto saveEnabled = [this] { return shell->shellMenu()->isItemEnabled(STANDARDPADMENU::FileSave); };
    type(a, "a");
    EXPECT_TRUE(saveEnabled());
    PADWIN* b = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(5));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(saveEnabled()); // a new window disables it
    shell->mdiArea()->setActiveSubWindow(a->subWindow());
    EXPECT_FALSE(saveEnabled()); // moving between windows does not change it
    type(a, "b");
    EXPECT_TRUE(saveEnabled()); // any edit in any window enables it
    // Window a is still untitled, so saving it asks for a file name; without a queued file the
    // save would not succeed.
    ui->pushFile(path("A.TXT"), 0);
    ASSERT_TRUE(a->RTFSAVE());
    EXPECT_TRUE(saveEnabled()); // saving leaves it enabled
    shell->mdiArea()->setActiveSubWindow(b->subWindow());
    EXPECT_TRUE(saveEnabled());
}

TEST_F(PadWindow, FontColourAndAlignmentChangesMarkTheDocument) {
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    w->RTFALIGN(3);
    EXPECT_TRUE(w->LCHANGE());
    // alignment() also carries vertical flags, so the mask leaves just the horizontal part to
    // compare.
    EXPECT_EQ(w->ODCRICHEDIT->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // Cleared so that the next check can be satisfied by the font change alone, not by the
    // alignment before it.
    w->setLCHANGE(false);
    QFont chosen(QStringLiteral("DejaVu Sans Mono"));
    chosen.setPointSize(14);
    ui->pushFont(chosen, QColor(200, 0, 0));
    w->SETFONT();
    EXPECT_TRUE(w->LCHANGE());
    const UiRequest font = ui->requestsOf(UiRequest::Kind::FontDialog).value(0);
    EXPECT_TRUE(font.fixedPitchOnly);
    EXPECT_EQ(w->ODCRICHEDIT->currentCharFormat().foreground().color(), QColor(200, 0, 0));

    // Cancel changes nothing.
    w->setLCHANGE(false);
    // The false marks the dialog as cancelled. A font and a colour are still handed over, so the
    // window has to go by the dialog's result and not by the values.
    ui->pushFont(chosen, Qt::blue, false);
    w->SETFONT();
    EXPECT_FALSE(w->LCHANGE());
}

TEST_F(PadWindow, FontDialogConfirmedWithoutAChangeChangesNothing) {
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    type(w, QStringLiteral("düz metin"));
    w->SELECTALL();
    w->setLCHANGE(false);
    // The dialog is confirmed and gives back the font and colour it was opened with.
    struct Unchanged : ui::ScriptedUiServices {
        // The font and colour are passed by reference, so returning true without touching them is
        // an OK with nothing changed. A queued font could not show this, as it would replace the
        // values the window passed in.
        bool fontDialog(QWidget*, QFont&, QColor&, bool) override {
            ++asked;
            return true;
        }
        int asked = 0;
    } unchanged;
    ui::setServices(&unchanged);
    w->SETFONT();
    ui::setServices(&*ui);
    EXPECT_EQ(unchanged.asked, 1);
    EXPECT_FALSE(w->LCHANGE());
    // Formats belong to runs of text, so every fragment of every block is looked at; the cursor's
    // format alone would miss a run that had turned italic.
    for (QTextBlock b = w->ODCRICHEDIT->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(it.fragment().charFormat().font().italic());
    EXPECT_FALSE(w->ODCRICHEDIT->toHtml().contains(QStringLiteral("italic")));
}

TEST_F(PadWindow, AlignmentItemsReachTheWindowThroughItsMenuCommand) {
    commands->WNOTEPAD();
    PADWIN* w = commands->aPadWindows().value(0);
    ASSERT_NE(w, nullptr);
    // No window is passed along, just the command's name and the item's id, so the shell has to
    // find the editor window that the command is meant for.
    ASSERT_TRUE(shell->runCommand(QStringLiteral("YAZıM_DÜZENLE_SAĞ"), STANDARDPADMENU::AlignRight));
    EXPECT_EQ(w->ODCRICHEDIT->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    // The context menu's items go to the window whose text it belongs to.
    w->ODCRICHEDIT->contextMenu()->trigger(ED_CONT_MENU::AlignCentre);
    EXPECT_EQ(w->ODCRICHEDIT->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    w->ODCRICHEDIT->contextMenu()->trigger(ED_CONT_MENU::AlignLeft);
    EXPECT_EQ(w->ODCRICHEDIT->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(PadWindow, ContextMenuHoldsItsItemsInOrder) {
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    ED_CONT_MENU* m = w->ODCRICHEDIT->contextMenu();
    EXPECT_EQ(m->commandIds(),
              (QList<int>{28275, 28277, 28279, 28280, 28281, 28283, 28284, 28285, 28287, 28289}));
    EXPECT_EQ(m->title(), QStringLiteral("&Yazım"));
    EXPECT_EQ(m->action(28281)->text(), QStringLiteral("Sa&ğ"));
    EXPECT_EQ(m->action(28289)->property("talvorHandler").toString(), QStringLiteral("CLOSE"));
    // actions() lists separators and submenus along with plain items, so this position also pins
    // down where the submenu stands in the menu.
    EXPECT_EQ(m->actions().at(3)->menu()->title(), QStringLiteral("&Düzenle"));
}

TEST_F(PadWindow, TypedAndPastedTextStaysInTheCodePage) {
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    // The Chinese character is not in code page 1254 and turns into "?" at once, while the Turkish
    // letters and the euro sign stay. What is on screen is therefore what a plain-text save can
    // write.
    type(w, QStringLiteral("şĞ\u4e2d€"));
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("şĞ?€"));

    auto* plain = new QMimeData; // the clipboard owns it
    // The emoji is outside the basic plane and takes two QChars in the string, yet it must give
    // one "?", so the replacement has to work by whole characters.
    plain->setText(QStringLiteral("x\u0416y\U0001F60Az"));
    QApplication::clipboard()->setMimeData(plain, QClipboard::Clipboard);
    w->PASTE();
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("şĞ?€x?y?z"));

    auto* rich = new QMimeData;
    // HTML takes the rich-text way into the document, where the replacement has to happen as well.
    // The <br> is read back as "\n", as toPlainText() turns line separators into line feeds.
    rich->setHtml(QStringLiteral("<b>k\u0416</b><br>l"));
    QApplication::clipboard()->setMimeData(rich, QClipboard::Clipboard);
    w->PASTE();
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("şĞ?€x?y?zk?\nl"));
}

TEST_F(PadWindow, TheTextLimitStopsTypingAndPastingButNotLoading) {
    const QString file = path("LONG.TXT");
    // 70000 characters are more than the default limit of 65536, so cutting at the limit while
    // loading would lose the end of the file.
    writeBytes(file, QByteArray(70000, 'a'));
    PADWIN* loaded = commands->RE_NEWEDITWINDOW(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->ODCRICHEDIT->textLength(), 70000);

    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    w->ODCRICHEDIT->setTextLimit(5);
    type(w, "abcdefg");
    // Return and Tab insert a character too, but do not arrive as ordinary letters, so the limit
    // has to stop them separately.
    QTest::keyClick(w->ODCRICHEDIT, Qt::Key_Return);
    QTest::keyClick(w->ODCRICHEDIT, Qt::Key_Tab);
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("abcde"));
    w->ODCRICHEDIT->setTextLimit(8);
    auto* data = new QMimeData;
    data->setText(QStringLiteral("123456"));
    QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    w->PASTE();
    // With 5 characters present and a limit of 8 there is room for 3, so the paste is cut to "123"
    // and not refused as a whole.
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("abcde123"));
    // Replacing a selection makes room.
    w->SELECTALL();
    type(w, "z");
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("z"));
}

TEST_F(PadWindow, MarginsApplyToEveryParagraph) {
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    w->ODCRICHEDIT->setPlainText(QStringLiteral("one\ntwo"));
    w->setLCHANGE(false);
    // The callback runs while the dialog is open and plays the user. Its return value becomes the
    // dialog's result: 1 for OK, 0 for Cancel.
    ui->pushDialog([](QDialog* d) {
        auto* m = qobject_cast<MARGINDIALOG*>(d);
        EXPECT_TRUE(showsPadIcon(m->windowIcon()));
        EXPECT_EQ(m->SLELM->text(), QStringLiteral("0")); // always starts from 0 and 7
        EXPECT_EQ(m->SLERM->text(), QStringLiteral("7"));
        m->SLELM->setText(QStringLiteral("2"));
        m->SLERM->setText(QStringLiteral("8"));
        m->PBOK->click();
        return 1;
    });
    w->SETMARGINS();
    EXPECT_EQ(ui->requestsOf(UiRequest::Kind::Dialog).value(0).caption, QStringLiteral("Sayfa Marjı"));
    EXPECT_EQ(w->NLEFTMARGIN, 2880);
    // The same "8" ends up in two forms: the field keeps the position 8 × 1440 = 11520, while the
    // paragraphs get the indent (7 − 8) × 1440 = −1440.
    EXPECT_EQ(w->NRIGHTMARGIN, 11520);
    EXPECT_TRUE(w->LCHANGE());
    for (QTextBlock b = w->ODCRICHEDIT->document()->begin(); b.isValid(); b = b.next()) {
        // Block margins are in pixels, at 1440 / 96 = 15 twips each: 192 on the left and −96 on
        // the right. Both paragraphs are checked because the change must not stop at the one
        // holding the cursor.
        EXPECT_DOUBLE_EQ(b.blockFormat().leftMargin(), 2880 / 15.0);
        EXPECT_DOUBLE_EQ(b.blockFormat().rightMargin(), -1440 / 15.0);
    }

    // Cancel leaves everything as it was.
    w->setLCHANGE(false);
    ui->pushDialog([](QDialog* d) {
        auto* m = qobject_cast<MARGINDIALOG*>(d);
        m->SLELM->setText(QStringLiteral("5"));
        m->PBCANCEL->click();
        return 0;
    });
    w->SETMARGINS();
    EXPECT_FALSE(w->LCHANGE());
    EXPECT_EQ(w->NLEFTMARGIN, 2880);
}

TEST_F(PadWindow, MarginsThatDoNotFitAreRefusedAndTheOldOnesKept) {
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    w->ODCRICHEDIT->setPlainText(QStringLiteral("one\ntwo"));
    w->setLCHANGE(false);
    const struct {
        const char* left;
        const char* right;
    } cases[] = {{"0", "1500000"}, {"-5", "7"}, {"5", "2"}};
    for (const auto& c : cases) {
        // Requests add up over the loop, so the count is taken anew for each case and compared
        // with one more.
        const int messages = ui->messageCount();
        // This reply answers the refusal that the click on OK brings up inside the callback, so it
        // has to be queued before the dialog opens.
        ui->pushReply(Reply::Ok);
        ui->pushDialog([&](QDialog* d) {
            auto* m = qobject_cast<MARGINDIALOG*>(d);
            m->SLELM->setText(QString::fromLatin1(c.left));
            m->SLERM->setText(QString::fromLatin1(c.right));
            m->PBOK->click();
            EXPECT_EQ(m->result(), 0) << c.left; // the dialog did not end
            return 1;                            // even a dialog ended with OK changes nothing
        });
        w->SETMARGINS();
        // There is one refusal in total, although the bad values are met twice: at the click and
        // again when the dialog hands back 1.
        EXPECT_EQ(ui->messageCount(), messages + 1) << c.left;
        const UiRequest refusal = ui->requestsOf(UiRequest::Kind::Message).last();
        EXPECT_EQ(refusal.caption, QStringLiteral("Uyarı..."));
        EXPECT_EQ(refusal.text, pad::marginsRefused());
        EXPECT_EQ(w->NLEFTMARGIN, 0) << c.left;
        EXPECT_EQ(w->NRIGHTMARGIN, 11520) << c.left;
        EXPECT_FALSE(w->LCHANGE()) << c.left;
        for (QTextBlock b = w->ODCRICHEDIT->document()->begin(); b.isValid(); b = b.next()) {
            EXPECT_DOUBLE_EQ(b.blockFormat().leftMargin(), 0.0);
            EXPECT_DOUBLE_EQ(b.blockFormat().rightMargin(), 0.0);
        }
    }
}

// ---- Saving ------------------------------------------------------------------

TEST_F(PadWindow, SaveAsFollowsTheChosenFilter) {
    struct Case {
        const char* typed;
        int filter;
        const char* savedAs;
        bool rich;
    };
    // Filter 0 writes plain text and filter 1 rich text. An extension is added when the name has
    // none that is known, so "notlar.text" becomes "notlar.text.RTF", while "metin.rtf" keeps its
    // name even though plain text goes into it.
    const Case cases[] = {
        {"rapor", 1, "rapor.RTF", true},
        {"rapor2", 0, "rapor2.TXT", false},
        {"metin.rtf", 0, "metin.rtf", false}, // the filter decides, not the name
        {"notlar.text", 1, "notlar.text.RTF", true},
        // A filter's pattern that a dialog put into the name is the plain extension.
        {"KOPYA.[Rr][Tt][Ff]", 1, "KOPYA.RTF", true},
        {"KOPYA2.[Tt][Xx][Tt]", 0, "KOPYA2.TXT", false},
    };
    for (const Case& c : cases) {
        PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(9));
        ASSERT_NE(w, nullptr);
        type(w, QStringLiteral("Gelir ş"));
        ui->pushFile(path(c.typed), c.filter);
        ASSERT_TRUE(w->RTFSAVE()) << c.typed; // untitled: goes through save-as
        const QString saved = path(c.savedAs);
        EXPECT_EQ(w->CFNAME, saved);
        EXPECT_EQ(w->windowTitle(), saved);
        EXPECT_FALSE(w->LCHANGE());
        const QByteArray bytes = readBytes(saved);
        // Rich text is compared through the reader, since its bytes hold markup around the words.
        // Plain text can be compared directly, where "ş" is the single byte FE.
        if (c.rich) {
            const rtf::ReadResult r = rtf::read(bytes);
            ASSERT_EQ(r.status, rtf::ReadStatus::Ok) << c.typed;
            EXPECT_EQ(r.document.plainText(), QStringLiteral("Gelir ş"));
        } else {
            EXPECT_EQ(bytes, QByteArray("Gelir \xfe")) << c.typed;
        }
        const UiRequest request = ui->requestsOf(UiRequest::Kind::FileDialog).last();
        EXPECT_EQ(request.caption, QStringLiteral("Farklı Kaydet"));
        EXPECT_TRUE(request.file.save);
        EXPECT_EQ(request.file.filters.size(), 2);
        EXPECT_EQ(request.file.fileName, PADSHELLMETODS::untitledName(9));
        // No reply is queued for a close question, so the flag must be off before CLOSE, or the
        // window would ask.
        w->setLCHANGE(false);
        w->CLOSE();
    }
}

TEST_F(PadWindow, SaveAsCancelledOrRefusedKeepsEverything) {
    writeBytes(path("VAR.TXT"), "old");
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    type(w, "new");
    ui->pushFileCancel();
    EXPECT_FALSE(w->RTFSAVE());
    EXPECT_TRUE(w->LCHANGE());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Adsız1"));

    ui->pushFile(path("VAR.TXT"), 0);
    // The chosen file exists, so an overwrite question follows the file dialog. A No there has to
    // count as a failed save, with the file and the window's name both untouched.
    ui->pushReply(Reply::No);
    EXPECT_FALSE(w->RTFSAVEAS());
    const UiRequest q = ui->requestsOf(UiRequest::Kind::Message).last();
    EXPECT_EQ(q.caption, QStringLiteral("Uyarı..."));
    EXPECT_EQ(q.text,
              path("VAR.TXT") + QStringLiteral(" Dosyası mevcut.\n\nÜzerine yazılmasını istiyor musunuz?"));
    EXPECT_EQ(q.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(q.icon, ui::Icon::Question);
    EXPECT_EQ(readBytes(path("VAR.TXT")), QByteArray("old"));
    EXPECT_EQ(w->CFNAME, QStringLiteral("Adsız1"));

    // Queued answers are used up by the attempt that asks for them, so both the file and the reply
    // are given again.
    ui->pushFile(path("VAR.TXT"), 0);
    ui->pushReply(Reply::Yes);
    EXPECT_TRUE(w->RTFSAVEAS());
    EXPECT_EQ(readBytes(path("VAR.TXT")), QByteArray("new"));
}

TEST_F(PadWindow, AFailedSaveShowsAnErrorAndKeepsTheDocumentChanged) {
    const QString file = path("sub/DOC.TXT");
    QDir().mkpath(path("sub"));
    writeBytes(file, "abc");
    PADWIN* w = commands->RE_NEWEDITWINDOW(file);
    ASSERT_NE(w, nullptr);
    type(w, "x");
    // Removed after loading, so the window has a real file name and the save goes straight to
    // writing, without a file dialog, and fails there.
    QDir(path("sub")).removeRecursively(); // the folder is gone
    EXPECT_FALSE(w->RTFSAVE());
    EXPECT_TRUE(w->LCHANGE());
    EXPECT_EQ(w->CFNAME, file);
    const UiRequest e = ui->requestsOf(UiRequest::Kind::Message).value(0);
    EXPECT_EQ(e.caption, QStringLiteral("Hata..."));
    // Just the beginning is compared, which leaves open what the message adds after it.
    EXPECT_TRUE(e.text.startsWith(file + QStringLiteral(" dosyası kaydedilemiyor...")));

    // Save-as into a folder that does not exist keeps the old name and caption.
    ui->pushFile(path("nowhere/NEW.TXT"), 0);
    EXPECT_FALSE(w->RTFSAVEAS());
    EXPECT_EQ(w->CFNAME, file);
    EXPECT_EQ(w->windowTitle(), file);
    EXPECT_TRUE(w->LCHANGE());
}

TEST_F(PadWindow, SaveWritesTheFormatTheNameGives) {
    const QString file = path("R.RTF");
    // The space after the last control word ends that word and is not text, so the document reads
    // as "Eski" without a leading space.
    writeBytes(file, "{\\rtf1\\ansi\\ansicpg1254 Eski}");
    PADWIN* w = commands->RE_NEWEDITWINDOW(file);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("Eski"));
    EXPECT_FALSE(w->ODCRICHEDIT->document()->isUndoAvailable()); // undo cannot take the file away
    w->SELECTALL();
    type(w, QStringLiteral("Yeni İş"));
    ASSERT_TRUE(w->RTFSAVE());
    const QByteArray bytes = readBytes(file);
    EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
    // The text is checked by reading the file again, so the test does not depend on how the
    // Turkish letters are written inside the markup.
    EXPECT_EQ(rtf::read(bytes).document.plainText(), QStringLiteral("Yeni İş"));
    // Saving again without a change writes the same bytes.
    ASSERT_TRUE(w->RTFSAVE());
    EXPECT_EQ(readBytes(file), bytes);
}

// ---- Closing -------------------------------------------------------------------

struct CloseCase {
    const char* name;
    bool changed;
    bool untitled;
    QList<Reply> replies; // the close question, then any overwrite question
    // Looked at for untitled windows alone, as a window with a file name saves without a file
    // dialog.
    bool saveAsAccepted;
    bool closes;
    bool saved;
    int questions;
};

// Test names show the case, not its bytes.
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the editor fixture with a parameter, so that each close case starts with its own shell,
// window list and empty reply queue.
class PadCloseQuestion : public EditorFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(PadCloseQuestion, AsTheAnswerSays) {
    const CloseCase& c = GetParam();
    const QString file = path("DOC.TXT");
    writeBytes(file, "abc");
    commands->WNOTEPAD(); // an untitled window, and the editor's menu bar
    // For a named file this is the second window, so closing it leaves one editor behind; the
    // untitled case closes the sole editor.
    PADWIN* w = c.untitled ? commands->aPadWindows().value(0) : commands->RE_NEWEDITWINDOW(file);
    ASSERT_NE(w, nullptr);
    // The cursor stands at the start after loading, so the letter goes in front: "Xabc" for the
    // file, "X" for the untitled window.
    if (c.changed) type(w, "X");
    for (Reply r : c.replies)
        ui->pushReply(r);
    // When save-as is not to be accepted, nothing is queued, and the file dialog without an answer
    // counts as cancelled.
    if (c.untitled && c.saveAsAccepted) ui->pushFile(path("NEW.TXT"), 0);
    // Closing may delete the window. The guarded pointer then turns null, so the check below works
    // both for a deleted window and for one that is merely hidden.
    QPointer<PADWIN> guard(w);
    const int before = int(commands->aPadWindows().size());
    w->CLOSE();
    EXPECT_EQ(guard && guard->isVisible(), !c.closes) << c.name;
    EXPECT_EQ(commands->aPadWindows().size(), c.closes ? before - 1 : before) << c.name;
    EXPECT_EQ(ui->messageCount(), c.questions) << c.name;
    if (c.questions > 0) {
        const UiRequest q = ui->requestsOf(UiRequest::Kind::Message).value(0);
        EXPECT_EQ(q.caption, QStringLiteral("Uyarı..."));
        EXPECT_EQ(
            q.text,
            (c.untitled ? QStringLiteral("Adsız1") : file) +
                QStringLiteral(" Dosyasındaki metin değişmiş.\n\nDeğişiklikleri kaydetmek istiyor musunuz?"));
        EXPECT_EQ(q.buttons, ui::Buttons::YesNoCancel);
        EXPECT_EQ(q.icon, ui::Icon::Question);
    }
    const QString target = c.untitled ? path("NEW.TXT") : file;
    // Both possible texts are accepted, since the target depends on the case. Without a save,
    // DOC.TXT still holds "abc" and NEW.TXT was not created, so neither text matches.
    EXPECT_EQ(readBytes(target) == QByteArray("Xabc") || readBytes(target) == QByteArray("X"), c.saved)
        << c.name;
}

// In none of the cases is the document saved while its window stays open, and whenever a Yes
// cannot be carried out the window must remain, or the text would be lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, PadCloseQuestion,
    ::testing::Values(
        CloseCase{"unchanged closes at once", false, false, {}, false, true, false, 0},
        CloseCase{"yes saves and closes", true, false, {Reply::Yes}, false, true, true, 1},
        CloseCase{"no closes without saving", true, false, {Reply::No}, false, true, false, 1},
        CloseCase{"cancel stays open", true, false, {Reply::Cancel}, false, false, false, 1},
        CloseCase{"yes on untitled saves through save-as", true, true, {Reply::Yes}, true, true, true, 1},
        CloseCase{"yes on untitled with save-as cancelled stays open",
                  true,
                  true,
                  {Reply::Yes},
                  false,
                  false,
                  false,
                  1}));

TEST_F(PadWindow, YesWhoseSaveFailsKeepsTheWindowListedAndOpen) {
    const QString file = path("sub/DOC.TXT");
    QDir().mkpath(path("sub"));
    writeBytes(file, "abc");
    commands->WNOTEPAD();
    PADWIN* w = commands->RE_NEWEDITWINDOW(file);
    ASSERT_NE(w, nullptr);
    type(w, "x");
    // The folder goes away after the edit, so the Yes leads to a save that fails. The close must
    // then be given up, with the flag still set and the window still in the list.
    QDir(path("sub")).removeRecursively();
    ui->pushReply(Reply::Yes);
    w->CLOSE();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->LCHANGE());
    EXPECT_EQ(commands->aPadWindows().size(), 2);
    ASSERT_EQ(ui->messageCount(), 2); // the question, then the error
    EXPECT_EQ(ui->requestsOf(UiRequest::Kind::Message).at(1).caption, QStringLiteral("Hata..."));
    EXPECT_TRUE(editorMenuShown());
}

TEST_F(PadWindow, EscClosesThroughTheQuestion) {
    commands->WNOTEPAD();
    PADWIN* w = commands->aPadWindows().value(0);
    ASSERT_NE(w, nullptr);
    type(w, "a");
    ui->pushReply(Reply::Cancel);
    // The key is sent to the text control, which has the focus in real use, so it must reach the
    // window from there and leave no character in the text.
    QTest::keyClick(w->ODCRICHEDIT, Qt::Key_Escape);
    EXPECT_EQ(ui->messageCount(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->ODCRICHEDIT->toPlainText(), QStringLiteral("a"));
    // Other keys only edit.
    QTest::keyClick(w->ODCRICHEDIT, Qt::Key_B);
    EXPECT_EQ(ui->messageCount(), 1);

    // With the flag off, the next Esc has nothing to ask about and closes at once. No reply is
    // queued for it.
    w->setLCHANGE(false);
    QPointer<PADWIN> guard(w);
    QTest::keyClick(w->ODCRICHEDIT, Qt::Key_Escape);
    EXPECT_EQ(ui->messageCount(), 1); // unchanged: no question
    // Deleted or just hidden both count as closed, as the window may still be waiting for its
    // deletion.
    EXPECT_TRUE(!guard || !guard->isVisible());
    EXPECT_TRUE(commands->aPadWindows().isEmpty());
    EXPECT_FALSE(editorMenuShown()); // the last editor went: the main menu is back
}

TEST_F(PadWindow, EndingTheProgramAsksFirstAndCancelStopsIt) {
    commands->WNOTEPAD();
    PADWIN* w = commands->aPadWindows().value(0);
    ASSERT_NE(w, nullptr);
    type(w, "a");
    // Shown first, so that the later visibility checks can tell a program that goes on from one
    // that has ended.
    shell->show();
    // Returns the captions of all messages so far in order of appearance. The log is not cleared
    // between the rounds, so each expected list repeats the earlier captions and adds the new
    // ones.
    const auto captions = [&] {
        QStringList out;
        for (const UiRequest& r : ui->requestsOf(UiRequest::Kind::Message))
            out << r.caption;
        return out;
    };
    // No to the exit question: nothing else is asked and nothing closes.
    ui->pushReply(Reply::No);
    EXPECT_FALSE(shell->close());
    EXPECT_EQ(captions(), QStringList{QStringLiteral("Çıkış")});
    // Yes, then Cancel to the document's question: the exit stops, all stays.
    ui->pushReply(Reply::Yes);
    // Replies are taken in the order they were queued: the first answers the exit question, this
    // one the document's. Swapped, the exit question would receive the Cancel.
    ui->pushReply(Reply::Cancel);
    EXPECT_FALSE(shell->close());
    EXPECT_EQ(captions(), (QStringList{"Çıkış", "Çıkış", "Uyarı..."}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->LCHANGE());
    EXPECT_EQ(commands->aPadWindows().size(), 1);
    EXPECT_TRUE(editorMenuShown());
    EXPECT_TRUE(shell->isVisible());
    // Yes and No: the document's question is asked once and the program ends.
    ui->pushReply(Reply::Yes);
    ui->pushReply(Reply::No);
    // close() returns true when the shell accepted the close event, so the No to saving has let
    // the exit go on and the document is dropped.
    EXPECT_TRUE(shell->close());
    EXPECT_EQ(captions(), (QStringList{"Çıkış", "Çıkış", "Uyarı...", "Çıkış", "Uyarı..."}));
    EXPECT_TRUE(commands->aPadWindows().isEmpty());
    EXPECT_FALSE(shell->isVisible());
}

TEST_F(PadWindow, APrinterThatCannotStartIsReported) {
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    type(w, "abc");
    shell->PRINTER()->setOutputFormat(QPrinter::PdfFormat);
    // Printing to a PDF file in a folder that does not exist makes the start fail without needing
    // a real printer.
    shell->PRINTER()->setOutputFileName(path("nowhere/out.pdf"));
    w->FILEPRINT();
    ASSERT_EQ(ui->messageCount(), 1);
    EXPECT_EQ(ui->messageTexts().first(), QStringLiteral("Adsız1 yazdırılamıyor..."));
    EXPECT_EQ(ui->requestsOf(UiRequest::Kind::Message).first().caption, QStringLiteral("Hata..."));
}

TEST_F(PadWindow, APrintThatFailedLeavesThePrinterReadyForANewSetUp) {
    PADWIN* w = commands->RE_NEWEDITWINDOW(PADSHELLMETODS::untitledName(1));
    ASSERT_NE(w, nullptr);
    type(w, "abc");
    // A file that cannot be made, then no printer at all.
    for (const QString& bad : {path("nowhere/out.pdf"), QString()}) {
        // Emptied so that the second round counts its messages from zero again.
        ui->requests.clear();
        shell->PRINTER()->setOutputFormat(QPrinter::PdfFormat);
        // An empty name turns off printing to a file, so the second round goes to a native
        // printer, which is expected to be absent.
        shell->PRINTER()->setOutputFileName(bad);
        shell->PRINTER()->setCopyCount(2);
        w->FILEPRINT();
        ASSERT_EQ(ui->messageCount(), 1) << bad.toStdString();
        // QPrinter does not take new settings while it is active, so a failed print must leave it
        // idle for the set-up below to work.
        EXPECT_EQ(shell->PRINTER()->printerState(), QPrinter::Idle);
        EXPECT_EQ(shell->PRINTER()->copyCount(), 2); // the set-up is kept
        const QString good = path("printed.pdf");
        // The first round leaves this file behind. Without removing it, the second round could
        // pass on the old output.
        QFile::remove(good);
        // Plays the user in the printer set-up dialog: the callback changes the printer, and true
        // confirms the dialog.
        ui->pushPrinter(true, [good](QPrinter* p) { p->setOutputFileName(good); });
        commands->FILEPRINTERSETUP();
        EXPECT_EQ(shell->PRINTER()->outputFileName(), good);
        w->FILEPRINT();
        // Still the one message from the failed attempt, so the second print reported no error.
        EXPECT_EQ(ui->messageCount(), 1) << bad.toStdString();
        EXPECT_TRUE(readBytes(good).startsWith("%PDF-")) << bad.toStdString();
        // The printer belongs to the shell and serves both rounds, so the count is put back before
        // the next one sets it to 2 again.
        shell->PRINTER()->setCopyCount(1);
    }
}
