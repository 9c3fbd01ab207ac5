#include "talvorbrowsers.h"

#include "platform/callbyname.h"

#include <QEvent>

QString numberRefusedText(const QString& text) {
    return QStringLiteral(
               "\"%1\" bir sayı değil: bu sütuna yalnız sayı yazılabilir (ondalık için \".\" ya da "
               "\",\").")
        .arg(text.trimmed());
}

ItemBrowser::ItemBrowser(QWidget* owner) : Grid(owner), owner_(owner) {}

QVariant ItemBrowser::NOTIFY(int kind, const QVariant& description) {
    switch (kind) {
    case dataserver::Delete:
    case dataserver::FileChange:
    case dataserver::FieldChange:
    case dataserver::Append:
        if (owner_) callByName(owner_, QStringLiteral("GIRDEG"), {true});
        break;
    default:
        break;
    }
    return Grid::notify(kind, description);
}

bool ItemBrowser::DISPATCH(QEvent* event) {
    if (event->type() == QEvent::Close && owner_) {
        callByName(owner_, QStringLiteral("CLOSE"));
        event->accept();
        return true;
    }
    return Grid::event(event);
}
