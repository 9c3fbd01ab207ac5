#include "actalert.h"

#include "about.h"
#include "platform/standardcolours.h"
#include "talvorstate.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QThread>
#include <QWindow>

namespace talvor {

namespace {

// Dialog units of the dialog's font: a horizontal unit is a quarter of the
// average character width, a vertical one an eighth of the character height.
QRect dialogUnits(const QFont& font, int x, int y, int width, int height) {
    const QFontMetrics fm(font);
    const QString sample = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const double baseX = fm.horizontalAdvance(sample) / 52.0;
    const double baseY = fm.height();
    auto dx = [&](int v) { return qRound(v * baseX / 4.0); };
    auto dy = [&](int v) { return qRound(v * baseY / 8.0); };
    return QRect(dx(x), dy(y), dx(width), dy(height));
}

void centre(QWidget* dialog, QWidget* owner) {
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) dialog->move(area.center() - dialog->rect().center());
}

} // namespace

QString ACTALERT::caption() {
    return QStringLiteral("İşlem Mesajı");
}
QString ACTALERT::messageText() {
    return QStringLiteral("İşlemler yürütülüyor. Lütfen bekleyiniz!");
}

ACTALERT::ACTALERT(QWidget* owner, const QVariant& /*extra*/)
    : NEWDIALOGWINDOW(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("ACTALERT"));
    setModal(false);
    setWindowTitle(caption());
    setAccessibleDescription(caption());
    setWindowIcon(_0TLRICO());

    QFont dialogFont(QStringLiteral("MS Shell Dlg"));
    dialogFont.setPointSize(8);

    fixedText1_ = new QLabel(messageText(), this);
    fixedText1_->setObjectName(QStringLiteral("FIXEDTEXT1"));
    fixedText1_->setAlignment(Qt::AlignCenter);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSize(10);
    bold.setBold(true);
    fixedText1_->setFont(bold);
    QPalette palette = fixedText1_->palette();
    palette.setColor(QPalette::WindowText, standardColour(1));
    fixedText1_->setPalette(palette);

    QRect client = dialogUnits(dialogFont, 0, 0, 232, 40);
    QRect label = dialogUnits(dialogFont, 8, 11, 214, 14);
    // The bold message must fit whatever face stands in for the original one.
    const QFontMetrics boldMetrics(bold);
    const int textWidth = boldMetrics.horizontalAdvance(messageText()) + 4;
    if (label.width() < textWidth) {
        const int extra = textWidth - label.width();
        label.setWidth(textWidth);
        client.setWidth(client.width() + extra);
    }
    label.setHeight(qMax(label.height(), boldMetrics.height()));
    fixedText1_->setGeometry(label);
    setFixedSize(client.size());
}

ACTALERT::~ACTALERT() = default;

// Only its opener ends it, by destroying it.
void ACTALERT::closeEvent(QCloseEvent* event) {
    event->ignore();
}

void ACTALERT::reject() {}

ACTALERT* AALERT(QWidget* owner) {
    auto* dialog = new ACTALERT(owner);
    state().oIslemMesaji = dialog;
    centre(dialog, owner);
    dialog->show();
    // Let it paint before the computation that follows, which pumps nothing.
    // A window system may show the window a moment after it is asked to:
    // wait for that a short while, taking no user input meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const QDeadlineTimer deadline(250);
    while (dialog->windowHandle() && !dialog->windowHandle()->isExposed() && !deadline.hasExpired()) {
        QThread::msleep(5);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    dialog->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return dialog;
}

void CLOSEALERT() {
    QPointer<QWidget> dialog = state().oIslemMesaji;
    state().oIslemMesaji = nullptr;
    if (dialog) {
        dialog->hide();
        delete dialog.data();
    }
}

AlertGuard::AlertGuard(QWidget* owner) : dialog_(AALERT(owner)) {}

AlertGuard::~AlertGuard() {
    close();
}

void AlertGuard::close() {
    if (!dialog_) return;
    if (state().oIslemMesaji == dialog_) state().oIslemMesaji = nullptr;
    ACTALERT* dialog = dialog_;
    dialog_ = nullptr;
    dialog->hide();
    delete dialog;
}

} // namespace talvor
