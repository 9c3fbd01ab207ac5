// The data-file commands of the shell: new, open, close, save, save as, exit.
#include "about.h"
#include "fileattributes.h"
#include "fonksdbf.h"
#include "fonksgenel.h"
#include "fonksmesaj.h"
#include "newfiledlg.h"
#include "platform/callbyname.h"
#include "standardshellwindow.h"
#include "talvorstate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

bool anyChanged() {
    const auto& s = talvor::state();
    return s.lYatMasDeg || s.lIsMasDeg || s.lIsGelDeg || s.lSeriDeg;
}

QString fullPath(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

// Whether two paths name the same file on disk (after links, "..", and the
// like); a path that does not exist is the same as nothing.
bool sameFile(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

QString saveQuestion() {
    return QStringLiteral("Veri dosyası (") + talvor::state().cVeriDosyasi +
           QStringLiteral(") değişti...\n\nDeğişiklikler kaydedilecek mi?");
}

QString readOnlyNotice(const QString& path) {
    return path + QStringLiteral(" dosyasının yazma koruması kaldırılamıyor.\n\nDosya yalnızca okumak için "
                                 "açıldı: değişiklikler bu dosyaya kaydedilemez, Farklı Kaydet ile başka bir "
                                 "dosyaya kaydedilebilir.");
}

// Puts the open data table away and the data model back to the no-file state.
void dropTable(STANDARDSHELLWINDOW* shell) {
    auto& s = talvor::state();
    if (s.oVeriDosyasi) s.oVeriDosyasi->close();
    s.oVeriDosyasi.reset();
    s.cVeriDosyasi.clear();
    shell->MI_ENADISABLE();
}

// The close of the open data file with its save question (captioned
// `caption`). The entry windows are closed first so that their edits are in
// the tables. False, with the file still open and its changes kept, when an
// entry window stayed open or the answer was to save and the save failed.
bool closeDataFile(STANDARDSHELLWINDOW* shell, const QString& caption) {
    auto& s = talvor::state();
    if (!s.isDataFileOpen()) return true;
    if (!shell->closeDataWindows()) return false;
    if (anyChanged()) {
        const ui::Reply reply =
            ui::services().message(shell, caption, saveQuestion(), ui::Icon::Question, ui::Buttons::YesNo);
        if (reply == ui::Reply::Yes && !MATSTODBF()) return false;
    }
    dropTable(shell);
    return true;
}

} // namespace

void STANDARDSHELLWINDOW::FILENEW() {
    NEWFILEDLG dlg(this);
    ui::services().execDialog(&dlg);
    const QString name = dlg.CFILENAME;
    if (name.isEmpty()) return;
    // The dialog lets only plain names through; a file goes nowhere but the data folder.
    if (!NEWFILEDLG::nameProblem(name).isEmpty()) return;
    const QString path = QDir(talvor::dataFolder()).filePath(name + QStringLiteral(".TVD"));
    if (QFileInfo::exists(path)) {
        const ui::Reply reply = ui::services().message(this, QStringLiteral("Uyarı..."),
                                                       QStringLiteral("Dosya mevcut. Üzerine yazılsın mı?"),
                                                       ui::Icon::Stop, ui::Buttons::YesNo);
        if (reply != ui::Reply::Yes) return;
        // Replacing the open file: close it first, with its save question.
        auto& s = talvor::state();
        if (s.isDataFileOpen() && sameFile(s.cVeriDosyasi, path) &&
            !closeDataFile(this, QStringLiteral("Uyarı")))
            return;
    }
    QString error;
    if (talvor::createDataFile(path, &error)) {
        DOOPENFILE(path);
        setStatusMessage(QStringLiteral("Dosya oluşturuldu!"));
    } else {
        setStatusMessage(QStringLiteral("Dosya Oluşturmada hata..."));
    }
}

void STANDARDSHELLWINDOW::FILEOPEN() {
    ui::FileDialogRequest request;
    request.save = false;
    request.caption = QStringLiteral("Aç...");
    request.folder = talvor::dataFolder();
    request.filters = {QStringLiteral("Talvor Veri Dosyası(*.TVD) (*.[Tt][Vv][Dd])")};
    request.filterIndex = 0;
    const ui::FileDialogResult chosen = ui::services().fileDialog(this, request);
    if (chosen.accepted && !chosen.path.isEmpty()) DOOPENFILE(chosen.path);
    TLRDEFAULTS();
}

bool STANDARDSHELLWINDOW::DOOPENFILE(const QString& path) {
    auto& s = talvor::state();
    if (path.size() <= 3 || path.right(4).toUpper() != QLatin1String(".TVD")) {
        ERRMESS(this, QString(), path + QStringLiteral(" bir TALVOR 2.0 veri dosyası değil..."));
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        ERRMESS(this, QString(), path + QStringLiteral("dosyası mevcut değil!"));
        return false;
    }
    if (s.isDataFileOpen()) {
        if (s.cVeriDosyasi == path) return false;
        if (!closeDataFile(this, QStringLiteral("Uyarı"))) return false;
    }
    FILEATTRIBUTES attributes(path);
    if (attributes.isReadOnly()) FACLEARRO(path);

    auto table = std::make_shared<DbfTable>();
    QString problem;
    bool opened = table->open(path, DbfTable::OpenMode::Shared);
    // A file whose protection could not be cleared (another user's file, a
    // read-only disk) is opened for reading: it can be seen and saved elsewhere.
    if (!opened) opened = table->open(path, DbfTable::OpenMode::ReadOnly);
    if (!opened)
        problem = table->errorString();
    else
        problem = talvor::dataFileStructureProblem(*table);
    if (!problem.isEmpty()) {
        table->close();
        ERRMESS(this, QString(), path + QStringLiteral(" veri dosyasını açmada hata! : ") + problem);
        dropTable(this);
        return false;
    }
    s.oVeriDosyasi = table;
    s.cVeriDosyasi = fullPath(path);
    DBFTOMATS();
    MI_ENADISABLE();
    setWindowTitle(QStringLiteral("TALVOR 2.0 - ") + path);
    if (table->isReadOnly()) UYARI(this, QString(), readOnlyNotice(path));
    return true;
}

void STANDARDSHELLWINDOW::FILECLOSE() {
    closeDataFile(this, QStringLiteral("Uyarı"));
}

void STANDARDSHELLWINDOW::FILESAVE() {
    if (!talvor::state().isDataFileOpen()) return;
    MATSTODBF();
}

void STANDARDSHELLWINDOW::FILESAVEAS() {
    auto& s = talvor::state();
    if (!s.isDataFileOpen()) return;
    ui::FileDialogRequest request;
    request.save = true;
    request.caption = QStringLiteral("Farklı Kaydet");
    request.folder = talvor::dataFolder();
    request.fileName = s.cVeriDosyasi;
    request.filters = {QStringLiteral("*.TVD (*.[Tt][Vv][Dd])")};
    const ui::FileDialogResult chosen = ui::services().fileDialog(this, request);
    TLRDEFAULTS();
    if (!chosen.accepted || chosen.path.isEmpty()) return;

    // The target: the chosen name without its extension, if it has one, and ".TVD".
    const QFileInfo chosenInfo(ui::plainFileName(chosen.path));
    QString fileName = chosenInfo.fileName();
    if (!SFILEEXT(fileName).isEmpty()) fileName.chop(4);
    // The chosen folder, whatever is left of the name: ".TVD" alone stays in that folder.
    QString folder = chosenInfo.absolutePath();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    const QString base = folder + fileName;
    const QString target = base + QStringLiteral(".TVD");
    if (chosenInfo.filePath() == s.cVeriDosyasi || sameFile(target, s.cVeriDosyasi)) {
        setStatusMessage(QStringLiteral("Açık dosyayı kendi üzerine kaydetme teşbbüsü..."));
        return;
    }
    if (QFileInfo::exists(target)) {
        const ui::Reply reply =
            ui::services().message(this, QStringLiteral("Uyarı..."),
                                   base + QStringLiteral(".TVD Dosyası mevcut!\n\nÜzerine yazılsın mı?"),
                                   ui::Icon::Stop, ui::Buttons::YesNo);
        if (reply != ui::Reply::Yes) return;
    }
    if (!closeDataWindows()) return;
    // The tables go straight into the chosen file: the open file's own folder
    // may not be writable, or the file may be gone.
    QString error;
    if (!talvor::saveDataFileAs(target, &error)) {
        ERRMESS(this, QString(), target + QStringLiteral(" veri dosyasına kaydetmede hata! : ") + error);
        return;
    }
    setStatusMessage(QStringLiteral("Dosya başarıyla farklı kaydedildi..."));
    DOOPENFILE(target);
}

void STANDARDSHELLWINDOW::FILEEXIT() {
    close();
}

bool STANDARDSHELLWINDOW::QUERYCLOSE() {
    const ui::Reply reply =
        ui::services().message(this, QStringLiteral("Çıkış"),
                               QStringLiteral("TALVOR 2.0 Programından çıkmak istediğinizden emin misiniz?"),
                               ui::Icon::Question, ui::Buttons::YesNo);
    if (reply != ui::Reply::Yes) return false;

    // The other children (the editor's documents) answer their save questions
    // while every window stays open: a Cancel or a failed save stops the exit
    // with nothing closed.
    QList<QPointer<QWidget>> others;
    for (QMdiSubWindow* sw : m_mdiArea->subWindowList()) {
        QWidget* w = sw->widget();
        if (sw->isHidden() || !w || w->property("talvorDataWindow").toBool()) continue;
        QVariant agreed;
        if (callByName(w, QStringLiteral("QUERYCLOSE"), {}, &agreed) && !agreed.toBool()) return false;
        others.append(w);
    }

    // The entry windows write back, then the data file's save question.
    auto& s = talvor::state();
    if (s.isDataFileOpen()) {
        if (!closeDataWindows()) return false;
        if (anyChanged()) {
            const ui::Reply save = ui::services().message(this, QStringLiteral("Uyarı..."), saveQuestion(),
                                                          ui::Icon::Question, ui::Buttons::YesNo);
            if (save == ui::Reply::Yes && !MATSTODBF()) return false;
        }
    }

    // Now the children go without asking again.
    bool allClosed = true;
    for (const QPointer<QWidget>& w : others) {
        if (!w) continue;
        w->setProperty(kCloseConfirmed, true);
        QWidget* frame = w->parentWidget() ? w->parentWidget() : w.data();
        if (!frame->close()) {
            allClosed = false;
            if (w) w->setProperty(kCloseConfirmed, QVariant());
        }
    }
    if (!allClosed || !closeAllChildren()) return false;
    if (s.isDataFileOpen()) dropTable(this);
    return true;
}

void STANDARDSHELLWINDOW::PHAKKINDA() {
    showAbout(this);
}
