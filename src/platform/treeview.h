#pragma once
// TREEVIEW: a tree of named items. Every item has a name (unique in the tree,
// compared without regard to case) and a text; items are inserted under a parent
// named by its name (an empty name is the top level) after a sibling named by its
// name, or "FIRST" or "LAST".
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTreeWidget>

struct TREEVIEWITEM {
    QString NAMESYM;
    QString TEXTVALUE;
};

class TREEVIEW : public QTreeWidget {
    Q_OBJECT
  public:
    explicit TREEVIEW(QWidget* owner, int id = 0, const QPoint& position = {}, const QSize& size = {});

    // False (and nothing inserted) when the parent or the sibling is not found,
    // or the item has no name or one the tree holds already.
    virtual bool INSERTITEM(const QString& parentName, const QString& afterName, const TREEVIEWITEM& item);
    bool ADDITEM(const QString& parentName, const TREEVIEWITEM& item) {
        return INSERTITEM(parentName, QStringLiteral("LAST"), item);
    }
    // The item of that name, or null.
    QTreeWidgetItem* GETITEM(const QString& name) const;
    int ID() const { return m_id; }

  private:
    int m_id = 0;
};
