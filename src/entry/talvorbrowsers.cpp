#include "talvorbrowsers.h"

#include "platform/callbyname.h"

#include <QEvent>

QString numberRefusedText(const QString& text) {
    return QStringLiteral(
               "\"%1\" bir sayı değil: bu sütuna yalnız sayı yazılabilir (ondalık için \".\" ya da "
               "\",\").")
        .arg(text.trimmed());
}

namespace {

// A long text (a paragraph pasted into a cell) is quoted by its start, so
// that the reason still fits on the status line.
QString quoted(const QString& text) {
    constexpr int kQuoted = 40;
    return text.size() > kQuoted ? text.left(kQuoted) + QChar(0x2026) : text;
}

} // namespace

QString numberTooWideText(const QString& text, int width) {
    return QStringLiteral("\"%1\" bu sütuna sığmıyor: en çok %2 karakter yazılabilir.")
        .arg(quoted(text.trimmed()))
        .arg(width);
}

QString severalLinesText(const QString& text) {
    // Quoted on one line: its lines joined by a blank.
    return QStringLiteral("\"%1\" birden çok satır: bir hücreye tek satır yazılabilir.")
        .arg(quoted(text.simplified()));
}

QString severalCellsText(const QString& text) {
    // Quoted on one line: its cells joined by a blank.
    return QStringLiteral("\"%1\" birden çok hücre: bir hücreye tek hücre yapıştırılabilir.")
        .arg(quoted(text.simplified()));
}

QString preparePaste(const GridColumn& column, QString* value) {
    QString& v = *value;
    const bool tooWide = column.maxLength > 0 && v.size() > column.maxLength;
    if (!column.number) {
        if (!tooWide) return {};
        v = v.trimmed();
        // A year is a figure too: cutting it would store another one.
        if (column.digitsOnly && v.size() > column.maxLength) return numberTooWideText(v, column.maxLength);
        v = v.left(column.maxLength);
        return {};
    }
    if (!Grid::numberText(v, &v)) return numberRefusedText(v);
    if (tooWide) {
        v = v.trimmed();
        if (v.size() > column.maxLength) return numberTooWideText(v, column.maxLength);
    }
    return {};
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
