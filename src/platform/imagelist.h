#pragma once
// IMAGELIST: a row of pictures of one size, drawn by index.
#include <QList>
#include <QPixmap>
#include <QSize>

class QPainter;

class IMAGELIST {
  public:
    explicit IMAGELIST(const QSize& iconSize = QSize(16, 16)) : m_iconSize(iconSize) {}

    QSize iconSize() const { return m_iconSize; }
    int count() const { return int(m_images.size()); }

    // Adds a picture, scaled to the list's size when it differs; returns its index.
    int add(const QPixmap& picture);
    // The picture at the index; a null pixmap outside the list.
    QPixmap image(int index) const;
    // Draws the picture with its top-left corner at (x, y); nothing outside the list.
    void draw(int index, QPainter& painter, int x, int y) const;

  private:
    QSize m_iconSize;
    QList<QPixmap> m_images;
};
