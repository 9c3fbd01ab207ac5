/*
 * Builds a modal dialog that asks for a file name and leaves the answer in CFILENAME. OKBUTTON
 * trims and checks the text through nameProblem and closes with 1 only when it passes.
 * CANCELBUTTON, also reached through reject, empties CFILENAME and closes with 0.
 */
#include "newfiledlg.h"

#include "platform/captionroom.h"

#include "about.h"
#include "fonksmesaj.h"
#include "kvcontrols.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr double kUnitX = 1.5;
constexpr double kUnitY = 1.625;
// Scales dialog units to pixels, rounding each value by itself: (8, 18, 264, 12) becomes (12, 29,
// 396, 20).
QRect dlu(int x, int y, int w, int h) {
    return QRect(qRound(x * kUnitX), qRound(y * kUnitY), qRound(w * kUnitX), qRound(h * kUnitY));
}
} // namespace

NEWFILEDLG::NEWFILEDLG(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("NewFileDlg"));
    setModal(true);
    QFont dialogFont(QStringLiteral("MS Shell Dlg"));
    dialogFont.setPointSize(8);
    setFont(dialogFont);
    setFixedSize(dlu(0, 0, 280, 55).size());

    FILESE = new KVSLE(this);
    FILESE->setObjectName(QStringLiteral("FILESE"));
    FILESE->setGeometry(dlu(8, 18, 264, 12));

    OKBUTTON_ = new QPushButton(QStringLiteral("&Tamam"), this);
    OKBUTTON_->setObjectName(QStringLiteral("OKBUTTON"));
    OKBUTTON_->setGeometry(dlu(180, 33, 44, 15));
    OKBUTTON_->setDefault(true);
    connect(OKBUTTON_, &QPushButton::clicked, this, &NEWFILEDLG::OKBUTTON);

    CANCELBUTTON_ = new QPushButton(QStringLiteral("&İptal"), this);
    CANCELBUTTON_->setObjectName(QStringLiteral("CANCELBUTTON"));
    CANCELBUTTON_->setGeometry(dlu(228, 33, 44, 15));
    // Keeps the default role with OKBUTTON_ when the focus moves to this button.
    CANCELBUTTON_->setAutoDefault(false);
    connect(CANCELBUTTON_, &QPushButton::clicked, this, &NEWFILEDLG::CANCELBUTTON);

    FT_VDOS = new QLabel(QStringLiteral("Yeni bir veri dosyası adı giriniz:"), this);
    FT_VDOS->setObjectName(QStringLiteral("FT_VDOS"));
    FT_VDOS->setGeometry(dlu(8, 0, 120, 14));
    QFont labelFont(QStringLiteral("Microsoft Sans Serif"));
    labelFont.setPointSize(9);
    FT_VDOS->setFont(labelFont);

    setWindowTitle(QStringLiteral("Yeni..."));
    setWindowIcon(_0TLRICO());
    ui::fitCaptions(this);
    // Needs FILESE, so it runs after the controls are created.
    POSTINIT();
}

void NEWFILEDLG::POSTINIT() {
    FILESE->setFocus();
}

// The ".." test matches anywhere, so "a..b" is refused too. An empty name passes here; OKBUTTON
// catches it beforehand.
QString NEWFILEDLG::nameProblem(const QString& name) {
    bool bad = name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
               name.contains(QLatin1String(".."));
    // Other_Format covers invisible characters such as the zero-width joiner, which a user could
    // not see in the name.
    for (QChar c : name)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) bad = true;
    if (!bad) return {};
    return QStringLiteral(
               "\"%1\" bir dosya adı olarak kullanılamaz!\n\nDosya adında klasör ayracı (/ ya da \\), "
               "\"..\" ya da denetim karakteri bulunamaz.")
        .arg(name);
}

void NEWFILEDLG::OKBUTTON() {
    const QString name = FILESE->text().trimmed();
    if (name.isEmpty()) {
        FILESE->setFocus();
        return;
    }
    const QString problem = nameProblem(name);
    if (!problem.isEmpty()) {
        ERRMESS(this, QString(), problem);
        FILESE->setFocus();
        return;
    }
    // Stored before done() so that the caller finds the name once the dialog has closed.
    CFILENAME = name;
    done(1);
}

void NEWFILEDLG::CANCELBUTTON() {
    CFILENAME.clear();
    // Calls done() and not reject(), because reject() comes back here and would recurse without
    // end.
    done(0);
}

void NEWFILEDLG::reject() {
    CANCELBUTTON();
}
