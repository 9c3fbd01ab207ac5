#pragma once
// QELTREEVIEW: a tree view whose inserted items can show an expand button before
// they have children, so that the children can be supplied when the user first
// opens the item.
#include "platform/treeview.h"

class QELTREEVIEW : public TREEVIEW {
    Q_OBJECT
  public:
    using TREEVIEW::TREEVIEW;

    bool INSERTITEM(const QString& parentName, const QString& afterName, const TREEVIEWITEM& item) override {
        return INSERTITEM(parentName, afterName, item, false);
    }
    // As the tree view's, and with the flag the new item shows an expand button.
    bool INSERTITEM(const QString& parentName, const QString& afterName, const TREEVIEWITEM& item,
                    bool showExpandButton);
    bool ADDITEM(const QString& parentName, const TREEVIEWITEM& item, bool showExpandButton = false) {
        return INSERTITEM(parentName, QStringLiteral("LAST"), item, showExpandButton);
    }
};
