/*
 * Runs a rich text editor with a length limit and a context menu. Typing, input methods and
 * pasting each ask room() how much still fits and replace characters that code page 1254 lacks by
 * "?" before the text reaches the document. Commands go the other way: the menu and the Escape key
 * call methods by name on the owner, so no owner type is needed here. Dragged local files never
 * become text but leave through the filesDropped signal.
 */
#include "kvrichedit.h"

#include "platform/callbyname.h"
#include "platform/core/codepage.h"
#include "platform/uiservices.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

// ---- ED_CONT_MENU -----------------------------------------------------------

namespace {
// One row of the menu. A separator row has null strings, so its id must be tested before any
// string is read.
struct ContextItem {
    int id; // 0: separator
    const char16_t* caption;
    const char16_t* handler;
    const char16_t* description;
    const char16_t* helpContext;
};
} // namespace

ED_CONT_MENU::ED_CONT_MENU(QObject* target, QWidget* parent) : QMenu(parent), m_target(target) {
    setObjectName(QStringLiteral("ED_CONT_MENU"));
    setTitle(QStringLiteral("&Yazım"));
    setProperty("talvorId", int(Edit));
    setProperty("talvorDescription", QStringLiteral("Yazım "));
    setProperty("talvorHelpContext", QStringLiteral("Edit"));

    // Builds one entry in the given menu and registers it under its id. The texts are stored as
    // dynamic properties of the action, where trigger() and the hover signal read them back.
    auto add = [this](QMenu* menu, const ContextItem& item) {
        if (item.id == 0) {
            menu->addSeparator();
            return;
        }
        QAction* a = menu->addAction(QString::fromUtf16(item.caption));
        a->setProperty("talvorId", item.id);
        a->setProperty("talvorCaption", QString::fromUtf16(item.caption));
        a->setProperty("talvorHandler", QString::fromUtf16(item.handler));
        a->setProperty("talvorDescription", QString::fromUtf16(item.description));
        a->setProperty("talvorHelpContext", QString::fromUtf16(item.helpContext));
        // The id is captured by value, because the item is a temporary that is gone when the
        // action fires.
        connect(a, &QAction::triggered, this, [this, id = item.id] { trigger(id); });
        connect(a, &QAction::hovered, this,
                [this, a] { emit itemHighlighted(a->property("talvorDescription").toString()); });
        m_actions.insert(item.id, a);
        m_order.append(item.id);
    };

    add(this, {SetFont, u"&Font", u"SETFONT", u"Font diyaloğunu çağır", u"SetFont"});
    add(this, {0, nullptr, nullptr, nullptr, nullptr});
    add(this, {Margins, u"&Marjlar", u"SETMARGINS", u"Sayfa maj ayarı diyaloğunu çağır", u" "});
    QMenu* arrange = addMenu(QStringLiteral("&Düzenle"));
    // The submenu's own action gets properties but is not entered in m_actions or m_order, so
    // action(Arrange) gives null and commandIds() lists just the three alignments under it.
    arrange->menuAction()->setProperty("talvorId", int(Arrange));
    arrange->menuAction()->setProperty("talvorHandler", QStringLiteral("YAZıM_DÜZENLE"));
    add(arrange, {AlignLeft, u"&Sol", u"YAZıM_DÜZENLE_SOL", u"Sola daya", u""});
    add(arrange, {AlignCentre, u"&Orta", u"YAZıM_DÜZENLE_ORTA", u"Ortala", u""});
    add(arrange, {AlignRight, u"Sa&ğ", u"YAZıM_DÜZENLE_SAĞ", u"Sağa daya", u""});
    add(this, {0, nullptr, nullptr, nullptr, nullptr});
    add(this, {Cut, u"&Kes", u"CUT", u"Panoya kopyala ve sil", u""});
    add(this, {Copy, u"Ko&pyala", u"COPY", u"Panoya kopyala", u""});
    add(this, {Paste, u"&Yapıştır", u"PASTE", u"Panodan yapıştır", u""});
    add(this, {0, nullptr, nullptr, nullptr, nullptr});
    add(this, {SelectAll, u"&Tümünü Seç", u"SELECTALL", u"Rapor editöründeki metnin tamamını seç...", u" "});
    add(this, {0, nullptr, nullptr, nullptr, nullptr});
    add(this, {Close, u"Ka&pat", u"CLOSE", u"Açık dosyayı kapat", u""});
}

// Null for an unknown id, for a separator and for the submenu.
QAction* ED_CONT_MENU::action(int id) const {
    return m_actions.value(id);
}

// Ids in the order they were added, with the submenu's entries between Margins and Cut.
QList<int> ED_CONT_MENU::commandIds() const {
    return m_order;
}

// Sends a command to the target in one of two ways. If the target has a method with the handler's
// name, that method is called without arguments, as CUT for Cut; otherwise MENUCOMMAND receives
// the id and the handler name. Without a target the command is dropped.
void ED_CONT_MENU::trigger(int id) {
    QAction* a = m_actions.value(id);
    if (!a || !m_target) return;
    const QString handler = a->property("talvorHandler").toString();
    if (hasMethod(m_target, handler))
        callByName(m_target, handler);
    else
        callByName(m_target, QStringLiteral("MENUCOMMAND"), {id, handler});
}

// ---- KVRICHEDIT -------------------------------------------------------------

namespace {

// Line and paragraph breaks and tabs are structure, so they pass without asking the code page.
bool keepsAsIs(QChar c) {
    return c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\n' || c == u'\t';
}

// Replaces, keeping each character's format, what the code page lacks by "?".
void makeAdmissible(QTextDocument* doc) {
    // Document positions to replace, in ascending order. A position followed by -1 starts a
    // surrogate pair: a single at 1 and a pair at 4 give 1, 4, -1.
    QList<int> positions;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (keepsAsIs(c) || cp1254::contains(c)) continue;
            // A surrogate pair becomes one "?".
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                positions.append(b.position() + int(i));
                positions.append(-1);
                ++i;
                continue;
            }
            positions.append(b.position() + int(i));
        }
    }
    QTextCursor cursor(doc);
    // Works from the end backwards, because replacing a pair by one "?" shortens the text and
    // would shift the positions still to come.
    for (qsizetype k = positions.size() - 1; k >= 0; --k) {
        const int pos = positions.at(k);
        if (pos < 0) continue;
        const bool pair = k + 1 < positions.size() && positions.at(k + 1) == -1;
        cursor.setPosition(pos);
        cursor.setPosition(pos + (pair ? 2 : 1), QTextCursor::KeepAnchor);
        // The cursor now stands behind the selected character, and charFormat() describes the
        // character before the cursor, so this is the format of the one being replaced.
        QTextCharFormat f = cursor.charFormat();
        // An embedded image or object is also a character outside the code page. Its format would
        // turn the "?" into an object again, so a plain format is used.
        if (f.isImageFormat() || f.objectType() != QTextFormat::NoObject) f = QTextCharFormat();
        cursor.insertText(QStringLiteral("?"), f);
    }
}

} // namespace

// The owner is both the parent widget and the target of the menu commands. The menu is a child of
// the editor and is reused for each opening.
KVRICHEDIT::KVRICHEDIT(QWidget* owner, int id) : QTextEdit(owner), m_owner(owner), m_id(id) {
    setObjectName(QStringLiteral("RICHEDIT"));
    m_menu = new ED_CONT_MENU(owner, this);
}

// Plain text counterpart of makeAdmissible. A surrogate pair gives one "?", so the result can be
// shorter than the input but never longer.
QString KVRICHEDIT::admissible(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (keepsAsIs(c) || cp1254::contains(c)) {
            out += c;
        } else {
            out += u'?';
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) ++i;
        }
    }
    return out;
}

// Offers the current font and colour in the font dialog and merges the outcome into the selection,
// or into the format for further typing when nothing is selected. Returns true only if something
// was changed; cancelling gives false.
bool KVRICHEDIT::RTFCHANGEFONT() {
    const QTextCharFormat current = currentCharFormat();
    // Attributes the text does not set come from the document's default font, so the dialog starts
    // from complete values.
    QFont font = current.font().resolve(document()->defaultFont());
    const QStringList families = current.fontFamilies().toStringList();
    if (!families.isEmpty()) font.setFamilies(families);
    QColor colour =
        current.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : current.foreground().color();
    const QFont before = font;
    const QColor colourBefore = colour;
    if (!ui::services().fontDialog(m_owner ? m_owner.data() : this, font, colour, true)) return false;
    if (font == before && colour == colourBefore) return false; // confirmed without a change
    // Only what was changed reaches the selection: a colour alone keeps its fonts.
    QTextCharFormat format;
    if (font != before) format.setFont(font);
    if (colour != colourBefore) format.setForeground(colour);
    mergeCurrentCharFormat(format);
    return true;
}

// characterCount() includes the closing paragraph separator, so an empty document counts 1 and has
// length 0.
int KVRICHEDIT::textLength() const {
    return std::max(0, document()->characterCount() - 1);
}

// How many UTF-16 units may still be inserted. The selection counts as free because insertion
// replaces it: with limit 100, length 100 and 10 selected, the room is 10. The result is negative
// when the text is already longer than the limit, so callers must allow for that.
int KVRICHEDIT::room() const {
    const QTextCursor c = textCursor();
    return m_limit - (textLength() - (c.selectionEnd() - c.selectionStart()));
}

// Replaces the whole document, one block per entry, without consulting room() or admissible().
// QTextEdit also clears the undo history here.
void KVRICHEDIT::setLoadedPlainText(const QStringList& paragraphs) {
    setPlainText(paragraphs.join(QLatin1Char('\n')));
}

void KVRICHEDIT::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // The editor window closes (after its question); the key then goes
        // on like any other.
        QPointer<KVRICHEDIT> self(this);
        if (m_owner) callByName(m_owner, QStringLiteral("CLOSE"));
        if (self) QTextEdit::keyPressEvent(event);
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString text = event->text();
    const bool tab = event->key() == Qt::Key_Tab && !tabChangesFocus();
    // Only keys that would insert something are checked. Cursor keys, deletion and shortcuts go
    // straight to the base class, so they still work when the text is full.
    const bool inserts = !isReadOnly() && (enter || tab || (!text.isEmpty() && text.at(0).isPrint())) &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (inserts) {
        // Enter and Tab take one unit whatever their text. With a selection even a full text has
        // room, so typing over it works.
        if (room() < (enter || tab ? 1 : int(text.size()))) {
            event->accept(); // the text is full
            return;
        }
        const QString allowed = admissible(text);
        if (!enter && !tab && allowed != text) {
            // A key event's text cannot be changed, so a copy carries the replacement, and its
            // accepted state is passed back to the original event.
            QKeyEvent replaced(event->type(), event->key(), event->modifiers(), allowed,
                               event->isAutoRepeat(), ushort(event->count()));
            QTextEdit::keyPressEvent(&replaced);
            event->setAccepted(replaced.isAccepted());
            return;
        }
    }
    QTextEdit::keyPressEvent(event);
}

void KVRICHEDIT::inputMethodEvent(QInputMethodEvent* event) {
    // Without a commit string this is only composition in progress, which does not count against
    // the limit yet.
    if (event->commitString().isEmpty()) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    QString commit = admissible(event->commitString());
    // Characters are replaced first, since that can shorten the string, and the rest is cut to
    // fit. A negative room is raised to 0, because truncate() ignores a negative length.
    commit.truncate(std::max(0, room()));
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(commit, event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&replaced);
}

void KVRICHEDIT::contextMenuEvent(QContextMenuEvent* event) {
    // popup() returns at once; the chosen command arrives later through the action's signal.
    m_menu->popup(event->globalPos());
    event->accept();
}

bool KVRICHEDIT::canInsertFromMimeData(const QMimeData* source) const {
    return source && (source->hasText() || source->hasHtml());
}

// Pastes in three steps: the data becomes a fragment, the fragment is cleaned and cut in a
// separate document, and the result replaces the selection. HTML is preferred when rich text is
// accepted, with plain text as the fallback.
void KVRICHEDIT::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly()) return;
    QTextDocumentFragment fragment;
    if (acceptRichText() && source->hasHtml())
        fragment = QTextDocumentFragment::fromHtml(source->html(), document());
    else if (source->hasText())
        fragment = QTextDocumentFragment::fromPlainText(source->text());
    else
        return;

    // The staging document keeps these edits out of the editor, so its undo history sees just the
    // final insertion.
    QTextDocument staging;
    staging.setDefaultFont(document()->defaultFont());
    QTextCursor sc(&staging);
    sc.insertFragment(fragment);
    makeAdmissible(&staging);

    const int available = room();
    if (available <= 0) return;
    // Cuts the tail that does not fit: with 12 characters and room for 5, positions 5 to the end
    // are removed. Pairs are already single "?" here, so the cut cannot split one.
    if (staging.characterCount() - 1 > available) {
        sc.setPosition(available);
        sc.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        sc.removeSelectedText();
    }
    sc.select(QTextCursor::Document);
    QTextCursor cursor = textCursor();
    cursor.insertFragment(sc.selection());
    setTextCursor(cursor);
    ensureCursorVisible();
}

// Local paths of the dragged files, or an empty list if even one URL is not local. The three drag
// handlers take an empty list to mean an ordinary text drag.
QStringList KVRICHEDIT::droppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) return {};
        files << url.toLocalFile();
    }
    return files;
}

// Files dragged onto the text go to the shell, as if dropped beside the
// window; other drags insert their text.
void KVRICHEDIT::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFiles(event->mimeData()).isEmpty()) return QTextEdit::dragEnterEvent(event);
    event->acceptProposedAction();
}

// Must decide as dragEnterEvent does; otherwise the base class would judge a file drag by its own
// rules while it moves.
void KVRICHEDIT::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedFiles(event->mimeData()).isEmpty()) return QTextEdit::dragMoveEvent(event);
    event->acceptProposedAction();
}

void KVRICHEDIT::dropEvent(QDropEvent* event) {
    const QStringList files = droppedFiles(event->mimeData());
    if (files.isEmpty()) return QTextEdit::dropEvent(event);
    // Accepted without inserting anything; the receiver of the signal opens or handles the files.
    event->acceptProposedAction();
    emit filesDropped(files);
}
