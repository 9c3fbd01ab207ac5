/*
 * Looks up the library's drawn icon and bitmap resources by name and loads them, or a picture
 * file, into ICON and BITMAP objects. Icon lookups go through a hash built once from the artwork
 * list, whose order is kept for listing the names. A second table, expanded from the class lists,
 * lets createIcon build an icon object from its class name.
 */
#include "icon.h"

#include "iconartwork.h"
#include "iconclasses.h"

#include <QHash>

namespace buttons {

namespace {

const QHash<QString, IconResource>& resourceTable() {
    // Built on the first call and not changed afterwards, so the pointers findIconResource returns
    // stay valid.
    static const QHash<QString, IconResource> table = [] {
        QHash<QString, IconResource> t;
        for (const IconResource& r : artwork::iconResources())
            t.insert(r.name, r);
        return t;
    }();
    return table;
}

} // namespace

const IconResource* findIconResource(const QString& name) {
    const auto& table = resourceTable();
    // The keys are upper case, so raising the name is what makes the lookup ignore case.
    const auto it = table.constFind(name.toUpper());
    return it == table.constEnd() ? nullptr : &it.value();
}

QStringList iconResourceNames() {
    QStringList names;
    // Read from the list because the hash has no fixed order.
    for (const IconResource& r : artwork::iconResources())
        names << r.name;
    return names;
}

QImage bitmapResource(const QString& name) {
    if (name.compare(QLatin1String("LIGHTBULB"), Qt::CaseInsensitive) == 0) {
        static const QImage bulb = artwork::lightBulb();
        return bulb;
    }
    return {};
}

void ICON::INIT(const QString& resourceId, int loadOption, int width, int height) {
    m_resourceName = resourceId;
    m_loadOption = loadOption;
    // The old image and colour count go first, so a name that is not found leaves a null icon and
    // not the previous picture.
    m_image = QImage();
    m_colours = 0;
    const IconResource* resource = findIconResource(resourceId);
    if (!resource) return;
    m_colours = resource->colours;
    // Each side falls back on its own: width 16 and height 0 on a resource of size 32 give 16 x
    // 32, stretched without keeping the proportions.
    const int w = width > 0 ? width : resource->size;
    const int h = height > 0 ? height : resource->size;
    m_image = (w == resource->size && h == resource->size)
                  ? resource->image
                  : resource->image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void BITMAP::INIT(const QString& resourceId) {
    m_image = bitmapResource(resourceId);
}

QKBITMAPFROMDISK::QKBITMAPFROMDISK(const QVariant& unused, const QString& fileName, QObject* parent)
    : BITMAP(parent) {
    INIT(unused, fileName);
}

void QKBITMAPFROMDISK::INIT(const QVariant& unused, const QString& fileName) {
    Q_UNUSED(unused);
    BITMAP::INIT(QString());
    QImage image;
    // The file is read into a local image and handed over only when loading succeeds.
    if (!fileName.isEmpty() && image.load(fileName)) setImage(image);
}

const QList<IconClassInfo>& iconClasses() {
    static const QList<IconClassInfo> list = [] {
        QList<IconClassInfo> l;
#define TALVOR_FIXED_INFO(cls, literal)                                                                      \
    l.append({QStringLiteral(#cls), QStringLiteral(literal), false,                                          \
              [](QObject* p) -> ICON* { return new cls(p); }});
// These classes take three numbers before the parent; the factory passes 0 for each.
#define TALVOR_PASSING_INFO(cls, literal)                                                                    \
    l.append({QStringLiteral(#cls), QStringLiteral(literal), true,                                           \
              [](QObject* p) -> ICON* { return new cls(0, 0, 0, p); }});
        TALVOR_FIXED_ICON_CLASSES(TALVOR_FIXED_INFO)
        TALVOR_PASSING_ICON_CLASSES(TALVOR_PASSING_INFO)
#undef TALVOR_FIXED_INFO
#undef TALVOR_PASSING_INFO
        return l;
    }();
    return list;
}

// Returns a new object on every call, or nullptr for an unknown class name. Without a parent the
// caller has to delete it.
ICON* createIcon(const QString& className, QObject* parent) {
    for (const IconClassInfo& info : iconClasses())
        if (info.className.compare(className, Qt::CaseInsensitive) == 0) return info.create(parent);
    return nullptr;
}

} // namespace buttons
