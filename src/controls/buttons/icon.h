#pragma once
// Icons and bitmaps of this library's own resources. An ICON is bound to one
// icon resource by name; the names are matched without regard to case. The
// pictures are drawn in code (iconartwork.cpp) at the size of the resource.
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

namespace buttons {

// One icon resource of the library: a single image of a fixed size.
struct IconResource {
    QString name;    // upper case, as the resource table stores it
    int size = 0;    // width and height in pixels
    int colours = 0; // colour count of the image (16 or 256)
    QImage image;    // the picture, ARGB with a transparent background
};

// The icon resource of that name (any case); nullptr when there is none.
const IconResource* findIconResource(const QString& name);
// The names of every icon resource, upper case, in table order.
QStringList iconResourceNames();

// The bitmap resource of that name (any case), e.g. "LIGHTBULB"; a null image
// when there is none.
QImage bitmapResource(const QString& name);

// The platform's icon: an image loaded from an icon resource. An icon whose
// resource is missing has no image and draws nothing.
class ICON : public QObject {
    Q_OBJECT
  public:
    explicit ICON(QObject* parent = nullptr) : QObject(parent) {}

    // Loads the icon resource named resourceId. loadOption is kept for the
    // caller; a width or height above 0 gives the image that size, otherwise
    // the resource's own size is used.
    void INIT(const QString& resourceId, int loadOption = 0, int width = 0, int height = 0);

    // The resource name as it was passed to INIT.
    QString resourceName() const { return m_resourceName; }
    int loadOption() const { return m_loadOption; }
    bool isNull() const { return m_image.isNull(); }
    QImage image() const { return m_image; }
    QSize size() const { return m_image.size(); }
    int colours() const { return m_colours; }

  private:
    QString m_resourceName;
    QImage m_image;
    int m_loadOption = 0;
    int m_colours = 0;
};

// The platform's bitmap: an image that may be empty.
class BITMAP : public QObject {
    Q_OBJECT
  public:
    explicit BITMAP(QObject* parent = nullptr) : QObject(parent) {}
    // Loads the bitmap resource of that name; an empty name loads nothing.
    void INIT(const QString& resourceId);
    bool isNull() const { return m_image.isNull(); }
    QImage image() const { return m_image; }
    QSize size() const { return m_image.size(); }

  protected:
    void setImage(const QImage& image) { m_image = image; }

  private:
    QImage m_image;
};

// The light-bulb picture of the tip-of-the-day dialog.
class LIGHTBULB : public BITMAP {
    Q_OBJECT
  public:
    explicit LIGHTBULB(QObject* parent = nullptr) : BITMAP(parent) { INIT(); }
    void INIT() { BITMAP::INIT(QStringLiteral("LIGHTBULB")); }
};

// A bitmap loaded from a file. The first argument is not used; a file that
// cannot be read gives an empty bitmap.
class QKBITMAPFROMDISK : public BITMAP {
    Q_OBJECT
  public:
    QKBITMAPFROMDISK(const QVariant& unused, const QString& fileName, QObject* parent = nullptr);
    void INIT(const QVariant& unused, const QString& fileName);
};

} // namespace buttons
