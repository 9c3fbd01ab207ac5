/*
 * Keeps a tree whose items are found by a case-blind name held beside the displayed text.
 * INSERTITEM relies on GETITEM for the duplicate check, the parent and the sibling, and creates
 * the node only after every check has passed, so a refusal leaves the tree unchanged.
 */
#include "treeview.h"

namespace {
constexpr int kNameRole = Qt::UserRole + 1;
}

TREEVIEW::TREEVIEW(QWidget* owner, int id, const QPoint& position, const QSize& size)
    : QTreeWidget(owner), m_id(id) {
    setHeaderHidden(true);
    setColumnCount(1);
    move(position);
    if (size.isValid()) resize(size);
}

QTreeWidgetItem* TREEVIEW::GETITEM(const QString& name) const {
    if (name.isEmpty()) return nullptr;
    const QString key = name.toUpper();
    // The iterator needs a non-const tree, hence the cast. The walk covers all levels, so each
    // lookup costs time in proportion to the tree's size.
    for (QTreeWidgetItemIterator it(const_cast<TREEVIEW*>(this)); *it; ++it)
        if ((*it)->data(0, kNameRole).toString() == key) return *it;
    return nullptr;
}

bool TREEVIEW::INSERTITEM(const QString& parentName, const QString& afterName, const TREEVIEWITEM& item) {
    if (item.NAMESYM.isEmpty() || GETITEM(item.NAMESYM)) return false;
    QTreeWidgetItem* parent = nullptr;
    if (!parentName.isEmpty()) {
        parent = GETITEM(parentName);
        if (!parent) return false;
    }
    const int count = parent ? parent->childCount() : topLevelItemCount();
    int index = count;
    if (afterName.compare(QLatin1String("FIRST"), Qt::CaseInsensitive) == 0) {
        index = 0;
    } else if (afterName.isEmpty() || afterName.compare(QLatin1String("LAST"), Qt::CaseInsensitive) == 0) {
        index = count;
    } else {
        QTreeWidgetItem* after = GETITEM(afterName);
        // A sibling under another parent is refused, since its index means nothing here.
        if (!after || after->parent() != parent) return false;
        index = (parent ? parent->indexOfChild(after) : indexOfTopLevelItem(after)) + 1;
    }
    auto* node = new QTreeWidgetItem(QStringList{item.TEXTVALUE});
    node->setData(0, kNameRole, item.NAMESYM.toUpper());
    if (parent)
        parent->insertChild(index, node);
    else
        insertTopLevelItem(index, node);
    return true;
}
