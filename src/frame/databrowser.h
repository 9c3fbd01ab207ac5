#pragma once
#include "frame/databrowserrules.h"

#include <QColor>
#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

class DataBrowserHeader;
class KVDATACOLUMN;

// The data browser: a grid over a table model (its server) with a focus cell,
// column objects and an in-cell editor that the subclasses open and close.
// The small set of focus, selection, colour, lock and title functions below
// is what the editing layer relies on.
class DataBrowser : public QTableView {
    Q_OBJECT
  public:
    explicit DataBrowser(QWidget* owner = nullptr);
    ~DataBrowser() override;

    // Binds the grid to a server and makes one column object per field.
    void use(QAbstractItemModel* server);
    QAbstractItemModel* server() const { return model(); }
    // The window that receives the grid's calls by name (KAYITBOSMU,
    // DODELETE, HESTUTAR, YENIDENSIRALA).
    QObject* owner() const { return owner_; }
    void setOwner(QObject* owner) { owner_ = owner; }

    int columnCount() const { return int(columns_.size()); }
    KVDATACOLUMN* column(int number) const; // from 1
    KVDATACOLUMN* columnOfSection(int section) const;
    DataBrowserHeader* titleRow() const { return header_; }

    // Focus cell: record and field counted from 1, 0 when there is none.
    int focusRecord() const;
    int focusField() const;
    bool isFocusCellReadOnly() const;
    // Selects one cell or one whole row.
    void selectField(int record, int field);
    void selectRecord(int record);
    // Numbered colours of the grid.
    void setColor(int number, const QColor& color);
    QColor color(int number) const { return colors_.value(number); }
    // The focus cell's size and its origin in the grid's coordinates.
    QSize focusExtent() const;
    QPoint focusOrigin() const;
    // While the focus field is locked the focus cell cannot be moved.
    void lockFocusField() { fieldLocked_ = true; }
    void unlockFocusField() { fieldLocked_ = false; }
    bool isFocusFieldLocked() const { return fieldLocked_; }

    // Starts editing the focus cell unless it is read-only.
    void CELLDOUBLECLICK();
    // The column-focus handling: `column` (from 1) gains or loses the focus.
    virtual DataBrowser* COLUMNFOCUSCHANGE(int column, bool hasFocus);

    // The begin-edit and end-edit steps; the base grid has no cell editing.
    virtual void BEGINEDITFIELD(int childWindow, int character);
    virtual void ENDEDITFIELD(int character);
    bool isEditing() const { return editor_ != nullptr; }
    QWidget* cellEditor() const { return editor_; }

    // Runs a method of the owner window by name; false when it has none.
    bool callOwner(const char* method);

  signals:
    // An edit was refused: the editor stays open.
    void editRefused(const QString& text);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The edit state shared with the subclasses.
    int editField_ = 0;
    int editRecord_ = 0;
    QPersistentModelIndex editIndex_;
    QPointer<QWidget> editor_;
    bool editorChanged_ = false; // value-changed flag of combo and check-box editors
    bool ending_ = false;        // an end-edit step is running

    void destroyEditor();

  private:
    QObject* owner_ = nullptr;
    DataBrowserHeader* header_ = nullptr;
    QList<KVDATACOLUMN*> columns_;
    QHash<int, QColor> colors_;
    bool fieldLocked_ = false;
    bool restoring_ = false;
};

// The editing layer of the entry windows' data browsers.
class PABS_BROWSER : public DataBrowser {
    Q_OBJECT
  public:
    explicit PABS_BROWSER(QWidget* owner = nullptr, int id = 100, QPoint position = {}, QSize size = {});

    int BUFFERGRANULARITY() const { return bufferGranularity_; }
    int BUFFERGRANULARITY(int value) { return bufferGranularity_ = value; }
    int BUFFERMAXIMUM() const { return bufferMaximum_; }
    int BUFFERMAXIMUM(int value) { return bufferMaximum_ = value; }

    // true: the focus cell alone is selected; false: the focus row is.
    void ENABLECELLCURSOR(bool cellCursor);

    void BEGINEDITFIELD(int childWindow, int character) override;
    void ENDEDITFIELD(int character) override;

    virtual talvor::databrowser::BrowserKind browserKind() const = 0;

  private:
    int bufferGranularity_ = 128;
    int bufferMaximum_ = 1024;
};

// Investment costs.
class PYM_BROWSER : public PABS_BROWSER {
    Q_OBJECT
  public:
    using PABS_BROWSER::PABS_BROWSER;
    talvor::databrowser::BrowserKind browserKind() const override {
        return talvor::databrowser::BrowserKind::InvestmentCosts;
    }
};

// Operating costs.
class PIM_BROWSER : public PABS_BROWSER {
    Q_OBJECT
  public:
    using PABS_BROWSER::PABS_BROWSER;
    talvor::databrowser::BrowserKind browserKind() const override {
        return talvor::databrowser::BrowserKind::OperatingCosts;
    }
};

// Operating income.
class PIG_BROWSER : public PABS_BROWSER {
    Q_OBJECT
  public:
    using PABS_BROWSER::PABS_BROWSER;
    talvor::databrowser::BrowserKind browserKind() const override {
        return talvor::databrowser::BrowserKind::OperatingIncome;
    }
};

// Time series: the row-number column never keeps the focus.
class PSG_BROWSER : public PABS_BROWSER {
    Q_OBJECT
  public:
    using PABS_BROWSER::PABS_BROWSER;
    talvor::databrowser::BrowserKind browserKind() const override {
        return talvor::databrowser::BrowserKind::TimeSeries;
    }
    DataBrowser* COLUMNFOCUSCHANGE(int column, bool hasFocus) override;
};
