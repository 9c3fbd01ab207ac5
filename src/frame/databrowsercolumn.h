#pragma once
#include <QColor>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVariant>

class DataBrowser;
class QWidget;

// One column of a data browser (the platform's data column): caption,
// read-only setting and the value type of its field ('C' text, 'O' object).
class DATACOLUMN : public QObject {
    Q_OBJECT
  public:
    DATACOLUMN(DataBrowser* browser, int section);

    DataBrowser* browser() const { return browser_; }
    int section() const { return section_; }
    // The column number as the grid counts it, from 1.
    int number() const { return section_ + 1; }

    QString caption() const;
    void setCaption(const QString& caption);
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    QChar valueType() const { return valueType_; }
    void setValueType(QChar type) { valueType_ = type; }
    // A field specification: the widest text the field holds (0: none).
    int fieldWidth() const { return fieldWidth_; }
    void setFieldWidth(int width) { fieldWidth_ = width; }

    // The value of this column's cell in the browser's current row.
    QVariant value() const;
    void setValue(const QVariant& value);

    // The column's width in pixels.
    int PXLWIDTH() const;

  private:
    DataBrowser* browser_;
    int section_;
    bool readOnly_ = false;
    QChar valueType_ = QLatin1Char('C');
    int fieldWidth_ = 0;
};

// A data column with a choice of in-cell editor (single-line edit, combo box
// or check box) and a bitmap or push button in its title.
class KVDATACOLUMN : public DATACOLUMN {
    Q_OBJECT
  public:
    static inline const QString SINGLELINEEDIT = QStringLiteral("SINGLELINEEDIT");
    static inline const QString COMBOBOX = QStringLiteral("COMBOBOX");
    static inline const QString CHECKBOX = QStringLiteral("CHECKBOX");

    KVDATACOLUMN(DataBrowser* browser, int section);

    // Chooses the editor class (empty: single-line edit). For a combo box the
    // extra value is the list of choices; for any other class a text extra
    // is the check-box caption, otherwise the column's own caption is.
    QString CONTROLSYM(const QString& editorClass, const QVariant& extra = {});
    QString editorClass() const { return editorClass_; }
    // The combo box's choices.
    QVariant CBARRAY(const QVariant& items);
    QVariant comboItems() const { return comboItems_; }
    QVariant checkBoxCaption() const { return checkBoxCaption_; }

    // Creates the in-cell editor on `owner` at `position` with `size`, filled
    // with the column's value in the current row; nullptr for an editor class
    // this layer does not know.
    QWidget* GETEDITOBJECT(QWidget* owner, int id, QPoint position, QSize size);

    // A bitmap of the program's resources (by name) in the column's title.
    void SETFIELDBMP(const QString& bitmapName = {}, unsigned align = 0, int a = 0, int b = 0, int c = 0,
                     int d = 0, bool flag = false);
    // A push button in the column's title.
    void SETFIELDBUTTON(int style = 2, int id = 0, const QString& text = QStringLiteral("*"),
                        unsigned width = 8, const QString& bitmapName = {}, unsigned align = 0, int a = 0,
                        int b = 0, int c = 0, int d = 0, bool flag = false);

  private:
    QString editorClass_;
    QVariant comboItems_;
    QVariant checkBoxCaption_;
};

namespace talvor::databrowser {
// A bitmap of the program's resources by name; a null pixmap when the name is
// empty or unknown.
QPixmap resourceBitmap(const QString& name);
// The two colours of the in-cell editors (background and text), readable on
// each other.
QColor editorBackground();
QColor editorText();
} // namespace talvor::databrowser
