/*
 * Keeps the user from clicking through to locked pages of a tab widget. ASELECTABLE holds a flag
 * for each page added by APPENDTAB, and an event filter on the tab bar looks it up on left clicks.
 * Page changes made by program code do not pass this check.
 */
#include "xtabcontrol.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

namespace edit {

XTABCONTROL::XTABCONTROL(QWidget* owner, int id, const QPoint& point, const QSize& size) : QTabWidget(owner) {
    setProperty("id", id);
    if (size.isValid())
        setGeometry(QRect(point, size));
    else
        move(point);
    tabBar()->installEventFilter(this);
}

int XTABCONTROL::APPENDTAB(const QString& name, const QString& caption, QWidget* page) {
    // Flags and pages are matched by index alone, so pages must be added through this method and
    // keep their order.
    ASELECTABLE.append(true);
    if (page && !name.isEmpty()) page->setObjectName(name);
    return addTab(page, caption);
}

XTABCONTROL* XTABCONTROL::PREVENTSELECTION(int index) {
    if (index >= 0 && index < ASELECTABLE.size()) ASELECTABLE[index] = false;
    return this;
}

XTABCONTROL* XTABCONTROL::ALLOWSELECTION(int index) {
    if (index >= 0 && index < ASELECTABLE.size()) ASELECTABLE[index] = true;
    return this;
}

bool XTABCONTROL::selectable(int index) const {
    // An index without a flag counts as selectable; tabAt gives -1 for a click beside the tabs,
    // which therefore passes.
    return index < 0 || index >= ASELECTABLE.size() || ASELECTABLE.at(index);
}

bool XTABCONTROL::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tabBar()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // The second press of a quick pair arrives as a double click, so it needs the same check.
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                !selectable(tabBar()->tabAt(mouse->position().toPoint())))
                return true; // a locked page refuses the click
            break;
        }
        case QEvent::KeyPress:
        case QEvent::Wheel:
            return true; // no keyboard or wheel navigation between pages
        default:
            break;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

void XTABCONTROL::keyPressEvent(QKeyEvent* event) {
    // Accepting without acting stops keys here, including those a page's controls left unused, so
    // neither QTabWidget nor the parent sees them.
    event->accept();
}

} // namespace edit
