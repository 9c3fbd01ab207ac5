/*
 * Ties one grid column to the browser's model and builds the widget that edits its cells. A
 * column's caption and value live in the model, and the value is that of the browser's current
 * row. CONTROLSYM and CBARRAY only record which editor is wanted and with what choices;
 * GETEDITOBJECT reads those settings when it creates a widget, so a change shows from the next
 * editor on. The title setters look up a bitmap by name and pass a filled record to the title row,
 * which draws it.
 */
#include "databrowsercolumn.h"

#include "frame/databrowser.h"
#include "frame/databrowserheader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

namespace talvor::databrowser {

// Tries the name as a resource path of its own first, then as a PNG in two folders, and the first
// file that exists wins. "File_Open" is looked up as ":/File_Open", ":/bitmaps/File_Open.png" and
// ":/images/File_Open.png".
QPixmap resourceBitmap(const QString& name) {
    if (name.trimmed().isEmpty()) return {};
    const QString n = name.trimmed();
    for (const QString& path :
         {QStringLiteral(":/") + n, QStringLiteral(":/bitmaps/") + n + QStringLiteral(".png"),
          QStringLiteral(":/images/") + n + QStringLiteral(".png")}) {
        if (QFile::exists(path)) return QPixmap(path);
    }
    return {};
}

// A pale yellow behind black text: the cell being edited stands out from the
// grey and white rows and stays readable.
QColor editorBackground() {
    return QColor(255, 255, 204);
}
QColor editorText() {
    return QColor(Qt::black);
}

} // namespace talvor::databrowser

// The browser is also the QObject parent, so it deletes the column along with itself. It must not
// be null, because the methods use it unchecked.
DATACOLUMN::DATACOLUMN(DataBrowser* browser, int section)
    : QObject(browser), browser_(browser), section_(section) {}

QString DATACOLUMN::caption() const {
    const QAbstractItemModel* m = browser_->model();
    return m ? m->headerData(section_, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

void DATACOLUMN::setCaption(const QString& caption) {
    if (QAbstractItemModel* m = browser_->model()) m->setHeaderData(section_, Qt::Horizontal, caption);
}

// Without a current row the index gives row -1, and the result is an invalid QVariant.
QVariant DATACOLUMN::value() const {
    const QAbstractItemModel* m = browser_->model();
    const int row = browser_->currentIndex().row();
    if (!m || row < 0) return {};
    return m->index(row, section_).data(Qt::EditRole);
}

void DATACOLUMN::setValue(const QVariant& value) {
    QAbstractItemModel* m = browser_->model();
    const int row = browser_->currentIndex().row();
    if (m && row >= 0) m->setData(m->index(row, section_), value, Qt::EditRole);
}

int DATACOLUMN::PXLWIDTH() const {
    return browser_->columnWidth(section_);
}

KVDATACOLUMN::KVDATACOLUMN(DataBrowser* browser, int section) : DATACOLUMN(browser, section) {}

// The name is upper-cased, so "combobox" matches COMBOBOX. An unknown class is accepted here and
// only shows up later, when GETEDITOBJECT returns nullptr.
QString KVDATACOLUMN::CONTROLSYM(const QString& editorClass, const QVariant& extra) {
    editorClass_ = editorClass.isEmpty() ? SINGLELINEEDIT : editorClass.toUpper();
    if (editorClass_ == COMBOBOX) {
        // Without a list the earlier choices are dropped, so CBARRAY has to be called after
        // CONTROLSYM, not before it.
        comboItems_ = extra.isValid() ? extra : QVariant(QVariantList{});
    } else {
        // This copies the caption as it is now; a later setCaption does not reach the check box.
        checkBoxCaption_ = extra.typeId() == QMetaType::QString ? extra : QVariant(caption());
    }
    return editorClass_;
}

QVariant KVDATACOLUMN::CBARRAY(const QVariant& items) {
    comboItems_ = items;
    return items;
}

namespace {
// Text is compared without case or outer blanks: " .t. " becomes ".T." and counts as true, while
// the number 2 or an invalid value counts as false.
bool truthy(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const QString t = v.toString().trimmed().toUpper();
    return t == QLatin1String("TRUE") || t == QLatin1String(".T.") || t == QLatin1String("T") ||
           t == QLatin1String("1") || t == QLatin1String("Y");
}
} // namespace

QWidget* KVDATACOLUMN::GETEDITOBJECT(QWidget* owner, int id, QPoint position, QSize size) {
    if (editorClass_.isEmpty()) editorClass_ = SINGLELINEEDIT;
    const QVariant current = value();
    QWidget* editor = nullptr;
    if (editorClass_ == SINGLELINEEDIT) {
        auto* edit = new QLineEdit(owner);
        edit->setFrame(false);
        // Set before the text, so the limit holds for the loaded value as well as for typing; 0
        // keeps QLineEdit's own limit.
        if (fieldWidth() > 0) edit->setMaxLength(fieldWidth());
        edit->setText(current.toString());
        edit->setModified(false);
        editor = edit;
    } else if (editorClass_ == COMBOBOX) {
        // The drop-down list is a popup of its own here: the box keeps the
        // cell's rectangle.
        auto* combo = new QComboBox(owner);
        combo->setFrame(false);
        if (comboItems_.typeId() == QMetaType::QVariantList ||
            comboItems_.typeId() == QMetaType::QStringList) {
            for (const QVariant& item : comboItems_.toList())
                combo->addItem(item.toString(), item);
        }
        // The first item added to an empty box becomes current by itself. A value that is not
        // among the choices gives -1 here, which clears that selection.
        combo->setCurrentIndex(combo->findText(current.toString()));
        editor = combo;
    } else if (editorClass_ == CHECKBOX) {
        auto* check = new QCheckBox(checkBoxCaption_.toString(), owner);
        check->setFocusPolicy(Qt::StrongFocus);
        check->setChecked(truthy(current));
        editor = check;
    } else {
        return nullptr; // a control class this layer has no editor for
    }
    editor->setProperty("controlId", id);
    editor->setObjectName(QStringLiteral("cellEditor"));
    QPalette pal = editor->palette();
    pal.setColor(QPalette::Base, talvor::databrowser::editorBackground());
    pal.setColor(QPalette::Window, talvor::databrowser::editorBackground());
    pal.setColor(QPalette::Button, talvor::databrowser::editorBackground());
    pal.setColor(QPalette::Text, talvor::databrowser::editorText());
    pal.setColor(QPalette::WindowText, talvor::databrowser::editorText());
    pal.setColor(QPalette::ButtonText, talvor::databrowser::editorText());
    editor->setPalette(pal);
    // Makes the widget paint its own background, so the cell beneath does not show through.
    editor->setAutoFillBackground(true);
    editor->setFont(browser()->font());
    // The position is in the owner's coordinates. The editor is not shown here: a child added to a
    // visible parent stays hidden until show() is called.
    editor->setGeometry(QRect(position, size));
    return editor;
}

void KVDATACOLUMN::SETFIELDBMP(const QString& bitmapName, unsigned align, int a, int b, int c, int d,
                               bool flag) {
    DataBrowserHeader::TitleBitmap t;
    t.bitmap = talvor::databrowser::resourceBitmap(bitmapName);
    t.align = align;
    t.settings[0] = a;
    t.settings[1] = b;
    t.settings[2] = c;
    t.settings[3] = d;
    t.flag = flag;
    browser()->titleRow()->setTitleBitmap(section(), t);
}

// The id comes back in the header's titleButtonClicked signal when the button is pressed. A second
// call for the same column replaces the button.
void KVDATACOLUMN::SETFIELDBUTTON(int style, int id, const QString& text, unsigned width,
                                  const QString& bitmapName, unsigned align, int a, int b, int c, int d,
                                  bool flag) {
    DataBrowserHeader::TitleButton t;
    t.style = style;
    t.id = id;
    t.text = text;
    t.width = width;
    t.bitmap = talvor::databrowser::resourceBitmap(bitmapName);
    t.align = align;
    t.settings[0] = a;
    t.settings[1] = b;
    t.settings[2] = c;
    t.settings[3] = d;
    t.flag = flag;
    browser()->titleRow()->setTitleButton(section(), t);
}
