/*
 * Saves test pictures as PNG files and draws small marked squares; a failed save fails the running
 * test without ending it.
 */
#include "kittest.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

namespace kittest {

void savePicture(const QImage& image, const QString& name) {
    const QString dir = QStringLiteral(TALVOR_BINARY_DIR) + "/kit-pictures";
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + "/" + name + ".png")) << name.toStdString();
}

QPixmap sampleImage(const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.setPen(QColor(0, 0, 0));
    // With size 16 both lines run from 2 to 13, two pixels clear of each edge.
    p.drawLine(2, size / 2, size - 3, size / 2);
    p.drawLine(size / 2, 2, size / 2, size - 3);
    return pixmap;
}

} // namespace kittest
