/*
 * Inserts through the base tree view first, then looks the new node up by item.NAMESYM to force
 * its expand indicator on.
 */
#include "qeltreeview.h"

bool QELTREEVIEW::INSERTITEM(const QString& parentName, const QString& afterName, const TREEVIEWITEM& item,
                             bool showExpandButton) {
    if (!TREEVIEW::INSERTITEM(parentName, afterName, item)) return false;
    if (showExpandButton) {
        if (QTreeWidgetItem* node = GETITEM(item.NAMESYM))
            node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    return true;
}
