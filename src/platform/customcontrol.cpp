/*
 * Gives a control its parent, name, place and any valid size at construction; a later brush change
 * schedules a repaint.
 */
#include "customcontrol.h"

CUSTOMCONTROL::CUSTOMCONTROL(QWidget* owner, int id, const QPoint& position, const QSize& size,
                             const QString& name)
    : QWidget(owner), m_owner(owner), m_id(id) {
    setObjectName(name);
    move(position);
    if (size.isValid()) resize(size);
}

void CUSTOMCONTROL::setBACKGROUND(const std::optional<QBrush>& brush) {
    m_background = brush;
    update();
}
