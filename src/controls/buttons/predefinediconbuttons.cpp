/*
 * Turns each row of the icon button table into a constructor and into a record for
 * predefinedIconButtons(). The constructors pass the icon names as text to assignIcons(), which
 * has createIcon() make each icon and hands it to the button's setters. A "-" skips that setter.
 */
#include "predefinediconbuttons.h"

namespace buttons {

namespace {
void assignIcons(ICONPUSHBUTTON* button, const QString& up, const QString& down, const QString& disabled) {
    if (up != QLatin1String("-")) button->ICONUP(createIcon(up, button));
    // SEARCHPBUTTON has "-" here, so its down icon stays the one that ICONUP() filled in, and
    // pressing it shows SEARCH again.
    if (down != QLatin1String("-")) button->ICONDOWN(createIcon(down, button));
    if (disabled != QLatin1String("-")) button->ICONDISABLED(createIcon(disabled, button));
}
} // namespace

#define TALVOR_DEFINE_PREDEFINED_ICON_BUTTON(cls, up, down, disabled)                                        \
    cls::cls(QWidget* owner, int id, const QPoint& point, const QSize& dimension, const QString& text)       \
        : ICONPUSHBUTTON(owner, id, point, dimension, text) {                                                \
        assignIcons(this, QStringLiteral(#up), QStringLiteral(#down), QStringLiteral(#disabled));            \
    }

TALVOR_PREDEFINED_ICON_BUTTONS(TALVOR_DEFINE_PREDEFINED_ICON_BUTTON)
#undef TALVOR_DEFINE_PREDEFINED_ICON_BUTTON

const QList<PredefinedIconButtonInfo>& predefinedIconButtons() {
    static const QList<PredefinedIconButtonInfo> list = [] {
        QList<PredefinedIconButtonInfo> l;
        // Maps the table's "-" to an empty string, so CANCELPUSHBUTTON, for example, is listed
        // with an empty disabled name.
        const auto name = [](const char* s) {
            const QString n = QString::fromLatin1(s);
            return n == QLatin1String("-") ? QString() : n;
        };
#define TALVOR_PREDEFINED_INFO(cls, up, down, disabled)                                                      \
    l.append({QStringLiteral(#cls), name(#up), name(#down), name(#disabled),                                 \
              [](QWidget* o, int id, const QPoint& p, const QSize& d, const QString& t) -> ICONPUSHBUTTON* { \
                  return new cls(o, id, p, d, t);                                                            \
              }});
        TALVOR_PREDEFINED_ICON_BUTTONS(TALVOR_PREDEFINED_INFO)
#undef TALVOR_PREDEFINED_INFO
        return l;
    }();
    return list;
}

} // namespace buttons
