#include "uiservices.h"

#include "captionroom.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {

namespace {

QtUiServices& qtServices() {
    static QtUiServices services;
    return services;
}

UiServices* gServices = nullptr;

// Qt's font dialog as a part of a larger dialog: Enter and Esc inside it
// answer the whole dialog instead of hiding the font lists.
class EmbeddedFontDialog : public QFontDialog {
  public:
    EmbeddedFontDialog(const QFont& font, QDialog* outer) : QFontDialog(font, outer), m_outer(outer) {}
    void done(int result) override { m_outer->done(result); }

  private:
    QDialog* m_outer;
};

QMessageBox::Icon toQtIcon(Icon icon) {
    switch (icon) {
    case Icon::Information:
        return QMessageBox::Information;
    case Icon::Warning:
        return QMessageBox::Warning;
    case Icon::Question:
        return QMessageBox::Question;
    case Icon::Stop:
        return QMessageBox::Critical;
    case Icon::NoIcon:
        break;
    }
    return QMessageBox::NoIcon;
}

// The language of the program's windows, for the standard dialogs' own words
// and figures.
QLocale turkish() {
    return QLocale(QLocale::Turkish, QLocale::Turkey);
}

// While a standard file dialog exists, Qt's default locale is Turkish: the
// dialog and the file types it lists (which Qt names in the default locale)
// speak the dialog's language. The program's own figures never go through
// QLocale, and the fixed default comes back when the dialog is gone (and with
// it the thread that reads the file types).
class DialogLocale {
  public:
    DialogLocale() : m_previous(QLocale()) { QLocale::setDefault(turkish()); }
    ~DialogLocale() { QLocale::setDefault(m_previous); }
    DialogLocale(const DialogLocale&) = delete;
    DialogLocale& operator=(const DialogLocale&) = delete;

  private:
    QLocale m_previous;
};

// Qt writes the sizes and dates of the file list in the user's locale, whatever
// the default says: this proxy writes them the Turkish way.
class TurkishFileDetails : public QIdentityProxyModel {
  public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || !index.isValid() ||
            (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        if (index.column() == 1) {
            if (!info.isFile()) return QIdentityProxyModel::data(index, role);
            return turkish().formattedDataSize(info.size());
        }
        const QDateTime modified = files->lastModified(source);
        if (!modified.isValid()) return QIdentityProxyModel::data(index, role);
        return turkish().toString(modified, QLocale::ShortFormat);
    }
};

// Widens the file list's columns to their captions and the longest text shown,
// and, when asked, the dialog so that they all fit (within the screen).
void fitFileColumns(QFileDialog* dialog, bool widenDialog) {
    auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree || !tree->model()) return;
    QHeaderView* header = tree->header();
    int total = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c)) continue;
        // The larger of the caption and the widest text shown; never narrower.
        const int before = header->sectionSize(c);
        tree->resizeColumnToContents(c);
        if (header->sectionSize(c) < before) header->resizeSection(c, before);
        total += header->sectionSize(c);
    }
    if (!widenDialog) return;
    const int missing = total - tree->viewport()->width();
    if (missing <= 0) return;
    int width = dialog->width() + missing;
    if (const QScreen* screen = dialog->screen())
        width = std::min(width, screen->availableGeometry().width());
    if (width > dialog->width()) dialog->resize(width, dialog->height());
}

Reply safeReply(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Reply::Ok;
    case Buttons::YesNo:
        return Reply::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        break;
    }
    return Reply::Cancel;
}

} // namespace

UiServices& services() {
    return gServices ? *gServices : qtServices();
}

void setServices(UiServices* services) {
    gServices = services;
}

// ---- Qt dialogs ---------------------------------------------------------

Reply QtUiServices::message(QWidget* owner, const QString& caption, const QString& text, Icon icon,
                            Buttons buttons) {
    // The program's texts break lines with CR LF; the box needs only the LF.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(toQtIcon(icon), caption, shown, QMessageBox::NoButton, owner);
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // The buttons speak the program's language.
    if (auto* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("Tamam"));
    if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("İptal"));
    if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("&Evet"));
    if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("&Hayır"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Reply::Yes;
    case QMessageBox::No:
        return Reply::No;
    case QMessageBox::Ok:
        return Reply::Ok;
    default:
        break;
    }
    return safeReply(buttons);
}

QString plainFileName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("\\.((?:\\[[A-Za-z]{2}\\])+)$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return name;
    // Each bracket holds one letter in both cases ("[Rr]"): the upper-case one.
    const QString classes = m.captured(1);
    QString extension;
    for (qsizetype i = 0; i + 4 <= classes.size(); i += 4) {
        const QChar a = classes.at(i + 1), b = classes.at(i + 2);
        if (a.toUpper() != b.toUpper()) return name;
        extension += a.toUpper();
    }
    return name.left(m.capturedStart(1)) + extension;
}

FileDialogResult QtUiServices::fileDialog(QWidget* owner, const FileDialogRequest& request) {
    const DialogLocale locale;
    bool firstFolder = true; // the user has not gone to another folder yet
    QFileDialog dialog(owner, request.caption, request.folder);
    // Qt's own dialog, not the desktop's: it speaks the program's language.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new TurkishFileDetails(&dialog));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (request.folderOnly) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    }
    dialog.setOption(QFileDialog::ReadOnly, false);
    // The program asks its own overwrite questions, about the name it really writes.
    if (request.save) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.filters.isEmpty()) {
        dialog.setNameFilters(request.filters);
        const int index = qBound(0, request.filterIndex, int(request.filters.size()) - 1);
        dialog.selectNameFilter(request.filters.at(index));
    }
    if (!request.fileName.isEmpty()) dialog.selectFile(request.fileName);
    // Changing the filter of a save dialog puts the filter's pattern into the
    // typed name: it is shown, and written, as the plain extension.
    if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
        QObject::connect(name, &QLineEdit::textChanged, name, [name](const QString& text) {
            const QString plain = plainFileName(text);
            if (plain != text) name->setText(plain);
        });
    }
    // The columns show their captions and texts whole. The sizes and types
    // of the list come in after the folder's names: the columns are fitted
    // again as they do, and until the user goes to another folder, the dialog
    // widens with them (never beyond the screen).
    QTimer fit;
    fit.setSingleShot(true);
    fit.setInterval(0);
    QObject::connect(&fit, &QTimer::timeout, &dialog,
                     [&dialog, &firstFolder] { fitFileColumns(&dialog, firstFolder); });
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                     [&firstFolder] { firstFolder = false; });
    if (auto* files = dialog.findChild<QFileSystemModel*>()) {
        const auto refit = [&fit] { fit.start(); };
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &fit, refit);
        QObject::connect(files, &QAbstractItemModel::dataChanged, &fit, refit);
        QObject::connect(files, &QAbstractItemModel::rowsInserted, &fit, refit);
    }
    fit.start(); // once the dialog is shown and laid out
    FileDialogResult result;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return result;
    result.accepted = true;
    result.path = plainFileName(dialog.selectedFiles().constFirst());
    result.filterIndex = std::max(0, int(request.filters.indexOf(dialog.selectedNameFilter())));
    return result;
}

bool QtUiServices::fontDialog(QWidget* owner, QFont& font, QColor& colour, bool fixedPitchOnly) {
    // Qt's font dialog with a colour choice under it, like the system's.
    QDialog dialog(owner);
    dialog.setWindowTitle(QStringLiteral("Yazı Tipi"));
    auto* layout = new QVBoxLayout(&dialog);
    // The lists hold the faces that exist: a font asked for by a name the
    // system substitutes ("Courier New") is shown as the face and style really
    // used, so an upright text opens on an upright style.
    const QFontInfo real(font);
    QFont shown = font;
    shown.setFamilies({real.family()});
    shown.setStyleName(real.styleName());
    auto* fonts = new EmbeddedFontDialog(shown, &dialog);
    fonts->setWindowFlags(Qt::Widget);
    QFontDialog::FontDialogOptions options = QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog;
    if (fixedPitchOnly) options |= QFontDialog::MonospacedFonts;
    fonts->setOptions(options);
    fonts->setCurrentFont(shown);
    const QFont opened = fonts->currentFont();
    layout->addWidget(fonts);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Renk:"), &dialog);
    auto* colours = new QComboBox(&dialog);
    label->setBuddy(colours);
    const std::pair<const char*, QRgb> standard[] = {
        {"Siyah", 0x000000},         {"Bordo", 0x800000},      {"Yeşil", 0x008000},
        {"Zeytin Yeşili", 0x808000}, {"Lacivert", 0x000080},   {"Mor", 0x800080},
        {"Deniz Mavisi", 0x008080},  {"Gri", 0x808080},        {"Gümüş", 0xC0C0C0},
        {"Kırmızı", 0xFF0000},       {"Açık Yeşil", 0x00FF00}, {"Sarı", 0xFFFF00},
        {"Mavi", 0x0000FF},          {"Pembe", 0xFF00FF},      {"Turkuaz", 0x00FFFF},
        {"Beyaz", 0xFFFFFF},
    };
    for (const auto& [name, rgb] : standard) {
        QPixmap swatch(16, 12);
        swatch.fill(QColor(rgb));
        colours->addItem(QIcon(swatch), QString::fromUtf8(name), QColor(rgb));
    }
    const QColor current = colour.isValid() ? colour : QColor(Qt::black);
    int index = colours->findData(current);
    if (index < 0) {
        colours->addItem(QStringLiteral("Özel"), current);
        index = colours->count() - 1;
    }
    colours->setCurrentIndex(index);
    row->addWidget(label);
    row->addWidget(colours, 1);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("İptal"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) return false;
    // What the user did not change comes back as it came in.
    if (fonts->currentFont() != opened) font = fonts->currentFont();
    if (colours->currentIndex() != index) colour = colours->currentData().value<QColor>();
    return true;
}

bool QtUiServices::printerDialog(QWidget* owner, QPrinter* printer) {
    if (!printer) return false;
    QPrintDialog dialog(printer, owner);
    // Choosing the printer prints nothing: the dialog is the printer set-up,
    // not Qt's print dialog with its "Print" button.
    dialog.setWindowTitle(QStringLiteral("Yazıcı Ayarı"));
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok)) ok->setText(QStringLiteral("Tamam"));
    // Qt's layout leaves its buttons no wider than their English captions.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        button->setMinimumWidth(std::max(button->minimumWidth(), ui::captionWidthNeeded(button)));
    return dialog.exec() == QDialog::Accepted;
}

int QtUiServices::execDialog(QDialog* dialog) {
    return dialog ? dialog->exec() : 0;
}

// ---- Scripted answers ---------------------------------------------------

QList<UiRequest> ScriptedUiServices::requestsOf(UiRequest::Kind kind) const {
    QList<UiRequest> out;
    for (const UiRequest& r : requests)
        if (r.kind == kind) out.append(r);
    return out;
}

QStringList ScriptedUiServices::messageTexts() const {
    QStringList out;
    for (const UiRequest& r : requests)
        if (r.kind == UiRequest::Kind::Message) out.append(r.text);
    return out;
}

bool ScriptedUiServices::allAnswersUsed() const {
    return m_replies.isEmpty() && m_files.isEmpty() && m_fonts.isEmpty() && m_printers.isEmpty() &&
           m_dialogs.isEmpty();
}

Reply ScriptedUiServices::message(QWidget* owner, const QString& caption, const QString& text, Icon icon,
                                  Buttons buttons) {
    UiRequest r;
    r.kind = UiRequest::Kind::Message;
    r.owner = owner;
    r.hadOwner = owner != nullptr;
    r.caption = caption;
    r.text = text;
    r.icon = icon;
    r.buttons = buttons;
    requests.append(r);
    if (m_replies.isEmpty()) return safeReply(buttons);
    return m_replies.takeFirst();
}

FileDialogResult ScriptedUiServices::fileDialog(QWidget* owner, const FileDialogRequest& request) {
    UiRequest r;
    r.kind = UiRequest::Kind::FileDialog;
    r.owner = owner;
    r.hadOwner = owner != nullptr;
    r.caption = request.caption;
    r.file = request;
    requests.append(r);
    if (m_files.isEmpty()) return {};
    return m_files.takeFirst();
}

bool ScriptedUiServices::fontDialog(QWidget* owner, QFont& font, QColor& colour, bool fixedPitchOnly) {
    UiRequest r;
    r.kind = UiRequest::Kind::FontDialog;
    r.owner = owner;
    r.hadOwner = owner != nullptr;
    r.fixedPitchOnly = fixedPitchOnly;
    requests.append(r);
    if (m_fonts.isEmpty()) return false;
    const FontAnswer answer = m_fonts.takeFirst();
    if (!answer.accepted) return false;
    font = answer.font;
    colour = answer.colour;
    return true;
}

bool ScriptedUiServices::printerDialog(QWidget* owner, QPrinter* printer) {
    UiRequest r;
    r.kind = UiRequest::Kind::PrinterDialog;
    r.owner = owner;
    r.hadOwner = owner != nullptr;
    requests.append(r);
    if (m_printers.isEmpty()) return false;
    const PrinterAnswer answer = m_printers.takeFirst();
    if (answer.accepted && answer.setup && printer) answer.setup(printer);
    return answer.accepted;
}

int ScriptedUiServices::execDialog(QDialog* dialog) {
    UiRequest r;
    r.kind = UiRequest::Kind::Dialog;
    if (dialog) {
        r.owner = dialog->parentWidget();
        r.hadOwner = dialog->parentWidget() != nullptr;
        r.caption = dialog->windowTitle();
        r.text = QString::fromLatin1(dialog->metaObject()->className());
    }
    requests.append(r);
    if (!dialog) return 0;
    if (m_dialogs.isEmpty()) {
        dialog->setResult(QDialog::Rejected);
        return 0;
    }
    const DialogScript script = m_dialogs.takeFirst();
    QPointer<QDialog> guard(dialog);
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    QCoreApplication::processEvents();
    const int value = script(dialog);
    if (!guard) return value;
    if (dialog->isVisible()) dialog->done(value);
    return dialog->result();
}

ScriptedUiGuard::ScriptedUiGuard() : m_previous(&services()) {
    setServices(&m_scripted);
}

ScriptedUiGuard::~ScriptedUiGuard() {
    setServices(m_previous == &qtServices() ? nullptr : m_previous);
}

} // namespace ui
