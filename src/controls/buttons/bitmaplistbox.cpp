/*
 * Draws and manages a list whose view rows carry only node ids, while captions, values and images
 * sit in m_nodes. Painting and the value getters go from a row to its id and from there by binary
 * search to the node, so m_nodes must stay in ascending id order whatever the display order is.
 * Two row positions are kept apart: the caret, which is the view's current index, and
 * NACTIVEINDEX, which follows it once that row is also selected. The focus flag decides which of
 * the two is marked when a row is painted.
 */
#include "bitmaplistbox.h"

#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace buttons {

namespace bitmaplistbox {

// A selected caret row in a focused list gets the rectangle without the highlight. Once the focus
// leaves, the rectangle goes and the active row is highlighted instead.
RowLook rowLook(bool listHasFocus, bool isActiveRow, bool isCaretRow, bool isSelected) {
    if (listHasFocus && isCaretRow) return {!isSelected, true};
    return {!listHasFocus && isActiveRow, false};
}

// Only the id is offered, under Qt::UserRole. The display role stays empty, so captions appear
// solely through RowDelegate::paint.
QVariant RowModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= ids.size()) return {};
    if (role == Qt::UserRole) return ids.at(index.row());
    return {};
}

void RowModel::insertId(int row, int id) {
    // Positions outside the list are pulled to its ends: with 3 rows, -4 becomes 0 and 10 becomes
    // 3, which appends.
    row = std::clamp(row, 0, int(ids.size()));
    beginInsertRows(QModelIndex(), row, row);
    ids.insert(row, id);
    endInsertRows();
}

// The row must exist; REMOVENODE checks this before calling. The begin and end calls must enclose
// the change so that the view keeps its current index and selection in step.
void RowModel::removeAt(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    ids.removeAt(row);
    endRemoveRows();
}

void RowModel::clear() {
    beginResetModel();
    ids.clear();
    endResetModel();
}

RowDelegate::RowDelegate(BITMAPLISTBOX* box) : QStyledItemDelegate(box), m_box(box) {}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    // The height comes from the bitmap height even in multi-line mode, so NBITMAPHEIGHT has to be
    // large enough for all lines of a caption. The width of 100 serves only when the view passes
    // no width.
    return QSize(option.rect.width() > 0 ? option.rect.width() : 100, m_box->NBITMAPHEIGHT);
}

namespace {
// Only a QIcon is asked for the given size; pixmaps and images come back at their own size. Other
// types give a null pixmap, which paint skips.
QPixmap pixmapOf(const QVariant& image, const QSize& iconSize) {
    if (image.canConvert<QPixmap>() && image.typeId() == QMetaType::QPixmap) return image.value<QPixmap>();
    if (image.typeId() == QMetaType::QImage) return QPixmap::fromImage(image.value<QImage>());
    if (image.typeId() == QMetaType::QIcon) return image.value<QIcon>().pixmap(iconSize);
    return {};
}
} // namespace

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    const int row = index.row();
    const Node* node = m_box->nodeOfRow(row);
    if (!node) return; // a row whose id is not in the node list stays undrawn
    const RowLook look = m_box->lookOf(row);
    // The application palette is used on purpose in place of the box's own, whose Base is grey.
    // Rows thus get the normal background and the grey shows where there are no rows.
    const QPalette pal = QApplication::palette();
    QRect r = option.rect;
    r.setHeight(m_box->NBITMAPHEIGHT);

    painter->save();
    painter->fillRect(r, pal.color(QPalette::Active, look.highlight ? QPalette::Highlight : QPalette::Base));
    painter->setPen(pal.color(QPalette::Active, look.highlight ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(m_box->font());
    QRect text = r;
    text.setLeft(r.left() + m_box->NBITMAPWIDTH + 2);
    if (m_box->MULTILINE) {
        QString caption = node->caption;
        caption.replace(QLatin1Char(';'), QLatin1Char('\n'));
        BITMAPLISTBOX::DRAWCENTERTEXT(*painter, caption, text, Qt::AlignLeft | Qt::AlignTop);
    } else {
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, node->caption);
    }
    if (look.focusRect) {
        painter->setPen(QPen(pal.color(QPalette::Active, QPalette::Text), 0, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        // drawRect puts its right and bottom edges one pixel outside the rectangle's size, so the
        // frame is shrunk by one to stay within the row.
        painter->drawRect(r.adjusted(0, 0, -1, -1));
    }

    // The image comes last, over the row's left part.
    const QRect area(r.left(), r.top(), m_box->NBITMAPWIDTH, m_box->NBITMAPHEIGHT);
    switch (node->kind) {
    case Bitmap: {
        const QPixmap pm = pixmapOf(node->image, area.size());
        // The picture is not scaled: one larger than the bitmap area is cut to its top left part.
        if (!pm.isNull()) painter->drawPixmap(area.topLeft(), pm, QRect(QPoint(0, 0), area.size()));
        break;
    }
    case Icon: {
        // Drawn at its full 32 x 32, centred on the bitmap area and thus
        // over the neighbouring rows.
        const QPixmap pm = pixmapOf(node->image, QSize(32, 32));
        if (!pm.isNull()) {
            // With the default 20 x 16 area the offsets are -6 and -8, so the icon starts left of
            // and above the row. Clipping is switched off below because it could cut those parts;
            // the restore at the end brings it back.
            const int x = r.left() + int(std::floor((m_box->NBITMAPWIDTH - 32) / 2.0));
            const int y = r.top() + int(std::floor((m_box->NBITMAPHEIGHT - 32) / 2.0));
            painter->setClipping(false);
            painter->drawPixmap(QRect(x, y, 32, 32), pm);
        }
        break;
    }
    case BitmapFile: {
        QImage image;
        if (!node->file.isEmpty() && image.load(node->file))
            painter->drawImage(area.topLeft(), image, QRect(QPoint(0, 0), area.size()));
        break;
    }
    default:
        break;
    }
    painter->restore();
}

} // namespace bitmaplistbox

using namespace bitmaplistbox;

BITMAPLISTBOX::BITMAPLISTBOX(QWidget* owner, int id, const QPoint& point, const QSize& dimension)
    : QListView(owner), m_id(id), m_rows(new RowModel(this)) {
    setGeometry(QRect(point, dimension));
    // The model must be set before the connections below, because setModel gives the view a new
    // selection model.
    setModel(m_rows);
    setItemDelegate(new RowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only this list box gets the light-grey background.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(192, 192, 192));
    setPalette(pal);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { settleActive(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { settleActive(); });
}

// Current row and selection change in separate signals, so both lead here and the active row moves
// only when they agree. A current row that is not selected leaves NACTIVEINDEX as it was.
void BITMAPLISTBOX::settleActive() {
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isSelected(current)) NACTIVEINDEX = current.row();
}

// The search counts positions from 1 so that 0 can mean absent. For id 5 in the ids 2, 3, 5, 8 it
// tries position 2, sees 3, moves low to 3 and returns 3. LB_ERR matches no issued id, so callers
// may pass it without a check.
int BITMAPLISTBOX::TREESEEK(const QList<Node>& nodes, int id) {
    qsizetype low = 1, high = nodes.size();
    while (low <= high) {
        const qsizetype mid = low + (high - low) / 2;
        const int midId = nodes.at(mid - 1).id;
        if (midId == id) return int(mid);
        if (midId < id)
            low = mid + 1;
        else
            high = mid - 1;
    }
    return 0;
}

const BITMAPLISTBOX::Node* BITMAPLISTBOX::nodeOfRow(int row) const {
    if (row < 0 || row >= m_rows->ids.size()) return nullptr;
    const int pos = TREESEEK(m_nodes, m_rows->ids.at(row));
    return pos ? &m_nodes.at(pos - 1) : nullptr;
}

BITMAPLISTBOX::Node* BITMAPLISTBOX::nodeOfRow(int row) {
    return const_cast<Node*>(static_cast<const BITMAPLISTBOX*>(this)->nodeOfRow(row));
}

int BITMAPLISTBOX::ADDNODE(const QString& caption, const QVariant& value, const QVariant& image, int kind,
                           const QString& file, std::optional<int> position) {
    const int id = ++NLASTNODEID;
    // New ids only grow, so appending keeps the list sorted; the requested position affects the
    // row alone. The node goes in before its row, so a view reacting to the insertion already
    // finds it.
    m_nodes.append({id, caption, value, image, kind, file});
    m_rows->insertId(position ? *position : int(m_rows->ids.size()), id);
    return id;
}

BITMAPLISTBOX& BITMAPLISTBOX::REMOVENODE(std::optional<int> id) {
    if (m_nodes.isEmpty()) return *this;
    const int nodeId = id ? *id : GETACTIVEID();
    // The id is fixed before the callback and its position looked up afterwards, so changes the
    // callback makes to the active row or the list do not redirect the removal. The callback is
    // asked even for an unknown id, but not on an empty list.
    if (BONDELETE && BONDELETE(this)) return *this;
    const int pos = TREESEEK(m_nodes, nodeId);
    if (!pos) return *this;
    // The row that holds the id goes, whichever row is active.
    const int row = rowOfId(nodeId);
    if (row >= 0) m_rows->removeAt(row);
    m_nodes.removeAt(pos - 1);
    return *this;
}

// NLASTNODEID is left alone, so nodes added later do not reuse ids the caller may still hold.
BITMAPLISTBOX& BITMAPLISTBOX::LISTCLEAR() {
    m_nodes.clear();
    m_rows->clear();
    return *this;
}

int BITMAPLISTBOX::GETACTIVEID() const {
    // The range check is needed because NACTIVEINDEX is a plain public number that starts at 0
    // even when the list is empty.
    return NACTIVEINDEX >= 0 && NACTIVEINDEX < m_rows->ids.size() ? m_rows->ids.at(NACTIVEINDEX) : LB_ERR;
}

int BITMAPLISTBOX::GETDROPPEDID() const {
    return NDROPINDEX >= 0 && NDROPINDEX < m_rows->ids.size() ? m_rows->ids.at(NDROPINDEX) : LB_ERR;
}

QVariant BITMAPLISTBOX::GETACTIVEVALUE() const {
    const int pos = TREESEEK(m_nodes, GETACTIVEID());
    return pos ? m_nodes.at(pos - 1).value : QVariant(QString());
}

QVariant BITMAPLISTBOX::GETDROPPEDVALUE() const {
    const int pos = TREESEEK(m_nodes, GETDROPPEDID());
    return pos ? m_nodes.at(pos - 1).value : QVariant(QString());
}

// Changes the node only and requests no repaint; call REFRESH to show the new caption at once.
BITMAPLISTBOX& BITMAPLISTBOX::SETACTIVETEXT(const QString& caption) {
    if (const int pos = TREESEEK(m_nodes, GETACTIVEID())) m_nodes[pos - 1].caption = caption;
    return *this;
}

BITMAPLISTBOX& BITMAPLISTBOX::SETACTIVEVALUE(const QVariant& value) {
    if (const int pos = TREESEEK(m_nodes, GETACTIVEID())) m_nodes[pos - 1].value = value;
    return *this;
}

BITMAPLISTBOX& BITMAPLISTBOX::REFRESH() {
    viewport()->update();
    return *this;
}

BITMAPLISTBOX& BITMAPLISTBOX::PAINT() {
    m_greyFill = true;
    // repaint runs paintEvent before it returns, which is why the flag can be cleared right after
    // it. With update() the event would come later and find the flag already false.
    viewport()->repaint();
    m_greyFill = false;
    return *this;
}

void BITMAPLISTBOX::paintEvent(QPaintEvent* event) {
    if (!m_greyFill) {
        QListView::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(192, 192, 192));
}

BITMAPLISTBOX& BITMAPLISTBOX::REDRAW(bool on) {
    // While updates are off, Qt drops paint requests for the list; switching them on again
    // schedules a repaint. Calls with false therefore need a matching true.
    setUpdatesEnabled(on);
    return *this;
}

bool BITMAPLISTBOX::DRAWCENTERTEXT(QPainter& painter, const QString& text, const QRect& rect, int flags) {
    const QRect measured = painter.boundingRect(rect, flags, text);
    QRect target = rect;
    // A block 32 high in a rectangle 48 high starts 8 lower. One 60 high starts 6 higher and runs
    // over both edges evenly. The flags should align to the top, or the text would be shifted a
    // second time.
    target.setTop(rect.top() + int(std::floor((rect.height() - measured.height()) / 2.0)));
    painter.drawText(target, flags, text);
    return true;
}

void BITMAPLISTBOX::TEXTPRINT(QPainter& painter, int itemState, const QRect& rect,
                              const QString& text) const {
    const QPalette pal = QApplication::palette();
    const bool selected = itemState & 1;
    painter.setBackground(pal.color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(pal.color(QPalette::Active, selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

RowLook BITMAPLISTBOX::lookOf(int row) const {
    const QModelIndex index = m_rows->index(row);
    return rowLook(LHASFOCUS, row == NACTIVEINDEX, row == caretIndex(), selectionModel()->isSelected(index));
}

void BITMAPLISTBOX::setCaretIndex(int row) {
    if (row < 0 || row >= m_rows->ids.size()) return;
    // Making the row current also selects it in single-selection mode, so settleActive makes it
    // the active row too.
    setCurrentIndex(m_rows->index(row));
}

void BITMAPLISTBOX::TVKEYDOWN(QKeyEvent* event) {
    const int count = int(m_rows->ids.size());
    switch (event->key()) {
    case Qt::Key_Down:
        if (caretIndex() + 1 < count) setCaretIndex(caretIndex() + 1);
        break;
    case Qt::Key_Up:
        if (caretIndex() > 0) setCaretIndex(caretIndex() - 1);
        break;
    case Qt::Key_Delete:
        // Delete acts on the active row, not on the caret row, and BONDELETE can still refuse.
        REMOVENODE();
        break;
    default:
        break;
    }
}

void BITMAPLISTBOX::keyPressEvent(QKeyEvent* event) {
    TVKEYDOWN(event);
    // Up and Down have moved the caret by one row; the view must not move it again.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        event->accept();
        return;
    }
    // Other keys, Delete included, still reach the view, which handles moves such as Home and End.
    QListView::keyPressEvent(event);
}

void BITMAPLISTBOX::mousePressEvent(QMouseEvent* event) {
    // Set before the base handler, so code run by the selection change already sees the button as
    // down.
    LMOUSEDOWN = true;
    QListView::mousePressEvent(event);
}

void BITMAPLISTBOX::mouseReleaseEvent(QMouseEvent* event) {
    LMOUSEDOWN = false;
    QListView::mouseReleaseEvent(event);
}

int BITMAPLISTBOX::MOUSEBUTTONDOUBLECLICK() {
    const Node* node = nodeOfRow(caretIndex());
    if (node && BONMOUSEDBLCLK) BONMOUSEDBLCLK(this, node->value);
    return 0;
}

void BITMAPLISTBOX::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first; the callback then gets the value of the caret row's node.
    QListView::mouseDoubleClickEvent(event);
    MOUSEBUTTONDOUBLECLICK();
}

void BITMAPLISTBOX::focusInEvent(QFocusEvent* event) {
    LHASFOCUS = true;
    QListView::focusInEvent(event);
    // The caret row and the active row both change their look with the focus and may be different
    // rows, so the whole viewport is repainted.
    viewport()->update();
}

void BITMAPLISTBOX::focusOutEvent(QFocusEvent* event) {
    LHASFOCUS = false;
    QListView::focusOutEvent(event);
    viewport()->update();
}

} // namespace buttons
