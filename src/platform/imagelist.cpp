/*
 * Scales pictures once, when they are added, so that drawing only copies by index.
 */
#include "imagelist.h"

#include <QPainter>

int IMAGELIST::add(const QPixmap& picture) {
    QPixmap p = picture;
    // A null picture is stored unscaled and still takes an index; other shapes are stretched.
    if (!p.isNull() && p.size() != m_iconSize)
        p = p.scaled(m_iconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_images.append(p);
    return int(m_images.size()) - 1;
}

QPixmap IMAGELIST::image(int index) const {
    if (index < 0 || index >= m_images.size()) return {};
    return m_images.at(index);
}

void IMAGELIST::draw(int index, QPainter& painter, int x, int y) const {
    if (index < 0 || index >= m_images.size()) return;
    painter.drawPixmap(x, y, m_images.at(index));
}
