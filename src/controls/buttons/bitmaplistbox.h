#pragma once
// A list box whose rows show a small image at the left (a bitmap, an icon or a
// bitmap file) and a caption beside it, on one line or on several, and carry a
// value for the caller. The rows' data live in a node list kept in ascending
// order of the node id the list box issues; the view's rows hold only the ids,
// and a binary search (TREESEEK) finds a row's node.
#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>
#include <QVariant>
#include <functional>
#include <optional>

namespace buttons {

class BITMAPLISTBOX;

namespace bitmaplistbox {

// Image kinds of a node.
enum ImageKind { Bitmap = 1, Icon = 2, BitmapFile = 4 };

struct Node {
    int id = 0;
    QString caption; // in multi-line mode every ";" starts a new line
    QVariant value;  // the caller's
    QVariant image;  // kind 1: QPixmap or QImage; kind 2: QIcon, QPixmap or QImage
    int kind = 0;    // 1, 2 or 4; anything else draws no image
    QString file;    // kind 4: read from disk at every drawing of the row
};

// How a row is drawn.
struct RowLook {
    bool highlight = false;
    bool focusRect = false;
    bool operator==(const RowLook&) const = default;
};

// The look of one row: while the list has the focus, its caret row shows the
// focus rectangle (and the highlight only when it is not selected); every
// other row is highlighted only when it is the active row and the list lacks
// the focus.
RowLook rowLook(bool listHasFocus, bool isActiveRow, bool isCaretRow, bool isSelected);

// The rows of the view: one node id per row, in display order.
class RowModel : public QAbstractListModel {
    Q_OBJECT
  public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : int(ids.size());
    }
    QVariant data(const QModelIndex& index, int role) const override;
    void insertId(int row, int id);
    void removeAt(int row);
    void clear();
    QList<int> ids;
};

class RowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    explicit RowDelegate(BITMAPLISTBOX* box);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  private:
    BITMAPLISTBOX* m_box;
};

} // namespace bitmaplistbox

class BITMAPLISTBOX : public QListView {
    Q_OBJECT
  public:
    using Node = bitmaplistbox::Node;
    static constexpr int LB_ERR = -1;

    BITMAPLISTBOX(QWidget* owner, int id, const QPoint& point, const QSize& dimension);
    int controlId() const { return m_id; }

    // Adds a node with a new id (the first is 2; ids are never reused) and a
    // row for it, at the end or at a row position; returns the id.
    int ADDNODE(const QString& caption, const QVariant& value = QVariant(),
                const QVariant& image = QVariant(), int kind = 0, const QString& file = QString(),
                std::optional<int> position = std::nullopt);
    // Removes the node of that id (default: the active row's) and the row that
    // holds it, unless BONDELETE answers true.
    BITMAPLISTBOX& REMOVENODE(std::optional<int> id = std::nullopt);
    BITMAPLISTBOX& LISTCLEAR();

    int GETACTIVEID() const;
    QVariant GETACTIVEVALUE() const;
    int GETDROPPEDID() const;
    QVariant GETDROPPEDVALUE() const;
    BITMAPLISTBOX& SETACTIVETEXT(const QString& caption);
    BITMAPLISTBOX& SETACTIVEVALUE(const QVariant& value);

    const QList<Node>& ALISTBOX() const { return m_nodes; }
    bool EMPTY() const { return m_nodes.isEmpty(); }
    BITMAPLISTBOX& REFRESH();
    BITMAPLISTBOX& REDRAW(bool on);
    // Fills the client area light grey at once, rows included, and counts it as
    // painted: the rows come back at the next repaint the list asks for.
    BITMAPLISTBOX& PAINT();
    BITMAPLISTBOX& CLOSE() { return *this; }

    // Position (from 1) of the node with that id in an id-ordered node list;
    // 0 when it is absent.
    static int TREESEEK(const QList<Node>& nodes, int id);
    // Draws the text as a block centred vertically in the rectangle.
    static bool DRAWCENTERTEXT(QPainter& painter, const QString& text, const QRect& rect, int flags);
    // Draws the text in the rectangle in the colours of the state (bit 0: selected).
    void TEXTPRINT(QPainter& painter, int itemState, const QRect& rect, const QString& text) const;

    // The row that holds the id, -1 when none does.
    int rowOfId(int id) const { return int(m_rows->ids.indexOf(id)); }
    // The node id each row holds, in display order.
    const QList<int>& rowIds() const { return m_rows->ids; }
    // The caret row, -1 when there is none.
    int caretIndex() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
    void setCaretIndex(int row);

    void TVKEYDOWN(QKeyEvent* event);
    int MOUSEBUTTONDOUBLECLICK();

    // The look of a row at the current state.
    bitmaplistbox::RowLook lookOf(int row) const;

    int NLASTNODEID = 1;
    bool LMOUSEDOWN = false;
    int NDROPINDEX = 0;
    int NACTIVEINDEX = 0;
    bool LCANACTIVATE = true;
    bool LDRAGDROPON = true;
    bool LHASFOCUS = false;
    std::function<QVariant(BITMAPLISTBOX*)> BONMOUSEDROP;
    // Asked before a node is removed; true keeps it.
    std::function<bool(BITMAPLISTBOX*)> BONDELETE;
    std::function<QVariant(BITMAPLISTBOX*)> BONMOVENODE;
    // Called with the node's value on a double click of a row.
    std::function<QVariant(BITMAPLISTBOX*, const QVariant&)> BONMOUSEDBLCLK;
    int NBITMAPHEIGHT = 16;
    int NBITMAPWIDTH = 20;
    bool MULTILINE = false;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class bitmaplistbox::RowDelegate;
    void settleActive();
    const Node* nodeOfRow(int row) const;
    Node* nodeOfRow(int row);

    int m_id = 0;
    QList<Node> m_nodes;
    bitmaplistbox::RowModel* m_rows;
    bool m_greyFill = false; // the paint under way is PAINT's
};

} // namespace buttons
