#pragma once
// XTABCONTROL: a tab control whose pages can be locked against selection by
// the mouse, and that takes no keyboard input.
#include <QList>
#include <QTabWidget>

namespace edit {

class XTABCONTROL : public QTabWidget {
    Q_OBJECT
  public:
    XTABCONTROL(QWidget* owner = nullptr, int id = 0, const QPoint& point = {}, const QSize& size = {});

    QList<bool> ASELECTABLE;

    // Appends a page that may be selected; returns its index.
    int APPENDTAB(const QString& name, const QString& caption, QWidget* page);
    // An index outside the appended pages is ignored.
    XTABCONTROL* PREVENTSELECTION(int index);
    XTABCONTROL* ALLOWSELECTION(int index);
    bool selectable(int index) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace edit

using edit::XTABCONTROL;
