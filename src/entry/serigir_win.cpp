/*
 * Runs the entry window for the time series, where a grid edits text rows held by an ArrayServer
 * that is filled from the shared program state. Commands first commit an open cell editor, then
 * change the server or the current cell, and m_girDeg records that the copy differs. Row commands
 * suspend grid updates and server notifications while the record pointer moves, then resume and
 * refresh. Closing runs SONKONT once, which stores the rows back into the shared state if the same
 * data file is still open. SeriGirCommands opens the windows from the shell.
 */
#include "serigir_win.h"

#include "frame/about.h"
#include "frame/calculator.h"
#include "frame/fonksmesaj.h"
#include "frame/standardshellwindow.h"
#include "frame/talvorstate.h"
#include "platform/callbyname.h"
#include "platform/standardcolours.h"
#include "platform/uiservices.h"
#include "sgir_menu.h"
#include "talvorbrowsers.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {

// These names tie structure() to the column lookups in POSTINIT and to the row number writes, so
// all of them must use the same constants.
const QString kNo = QStringLiteral("SLEYilNo");
const QString kYillar = QStringLiteral("SLEYillar");
const QString kUretim = QStringLiteral("SLEUretim");

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

} // namespace

// ---------------------------------------------------------------------------

PSG_BBROWSER::PSG_BBROWSER(SERIGIR_WIN* owner) : Grid(owner), m_owner(owner) {
    setObjectName(QStringLiteral("BROWSER"));
}

// The window is marked before the grid handles the notification, so m_girDeg is already set while
// the grid reacts. Other kinds pass through unmarked.
QVariant PSG_BBROWSER::notify(int kind, const QVariant& description) {
    if (kind == dataserver::Delete || kind == dataserver::FileChange || kind == dataserver::FieldChange ||
        kind == dataserver::Append)
        m_owner->GIRDEG(true);
    return Grid::notify(kind, description);
}

// ---------------------------------------------------------------------------

QString SERIGIR_WIN::rowNumberText(int n) {
    // The field width of 2 pads with a space on the left: 7 gives " 7" and 12 gives "12". A number
    // of 100 would need three characters, which is why APPEND stops at maxRows.
    return QStringLiteral("%1").arg(n, 2);
}

QList<FieldSpec> SERIGIR_WIN::structure() {
    return {
        {kNo, QStringLiteral("C"), 2, 0},
        {kYillar, QStringLiteral("C"), 8, 0},
        {kUretim, QStringLiteral("C"), 12, 0},
    };
}

SERIGIR_WIN::SERIGIR_WIN(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("SERIGIR_WIN"));
    setProperty("talvorDataWindow", true);
    // Kept as a weak pointer, so an open window does not keep the data file alive; SONKONT
    // compares it with the file open at closing time.
    m_file = talvor::state().oVeriDosyasi;
    m_browser = new PSG_BBROWSER(this);
    connect(m_browser, &Grid::numberRefused, this, [this](const QString& text) { refuseNumber(text); });
    connect(m_browser, &Grid::textTooLong, this,
            [this](const QString& text, int width) { refuse(numberTooWideText(text, width)); });
    connect(m_browser, &Grid::textHasLines, this,
            [this](const QString& text) { refuse(severalLinesText(text)); });
    connect(m_browser, &Grid::textHasTabs, this,
            [this](const QString& text) { refuse(severalCellsText(text)); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 5, 6, 5);
    layout->addWidget(m_browser);
    setWindowTitle(QStringLiteral("Seri Giriş Penceresi"));
    setWindowIcon(_0TLRICO());
    m_menu = new SGIR_MENU(this);
    m_menu->hide();
    m_contextMenu = new SG_CONT_MENU(this, this);
    // With this policy a right click on the grid arrives as a signal. The position is in viewport
    // coordinates for a scroll area, hence the mapping through viewport().
    m_browser->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_browser, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_contextMenu->popup(m_browser->viewport()->mapToGlobal(pos)); });
    POSTINIT();
}

SERIGIR_WIN::~SERIGIR_WIN() {
    // The grid leaves its server before the server goes.
    if (m_browser) m_browser->use(nullptr);
}

void SERIGIR_WIN::POSTINIT() {
    talvor::TalvorState& st = talvor::state();
    // The rows are converted to string lists here, so edits stay in the server and reach aSeri
    // only through SONKONT.
    m_server = std::make_unique<ArrayServer>(structure(), talvor::toStringLists(st.aSeri));
    if (!m_server->used()) return;

    m_browser->horizontalHeader()->setSectionsMovable(false);
    USE(m_server.get());
    // Rows with an odd record number (1, 3, 5) get the grey background.
    m_browser->addColorCondition([](int recNo) { return recNo % 2 > 0; }, QColor(), QColor(190, 190, 190));
    m_browser->setGridLineColour(standardColour(3));
    QFont captionFont(QStringLiteral("Arial"), 8);
    captionFont.setBold(true);
    m_browser->setDataAlignment(Qt::AlignRight);
    m_browser->setCaptionStyle(standardColour(0), standardColour(2), captionFont, standardColour(0));

    if (GridColumn* c = m_browser->column(kNo)) {
        c->caption = QStringLiteral("No:");
        c->alignment = Qt::AlignHCenter;
        // This also makes editableColumn return 0 for the number column, so cut, copy, paste and
        // clear do nothing there.
        c->editable = false;
    }
    if (GridColumn* c = m_browser->column(kYillar)) {
        c->caption = QStringLiteral("Yıllar");
        c->alignment = Qt::AlignHCenter;
        c->textColour = standardColour(1);
        c->editable = true;
    }
    if (GridColumn* c = m_browser->column(kUretim)) {
        c->caption = QStringLiteral("Üretim");
        c->alignment = Qt::AlignRight;
        c->textColour = standardColour(1);
        c->editable = true;
        c->number = true;
    }
    m_browser->columnsChanged();

    // The Delete key clears the current cell only; removing a whole row goes through SGDELETE or
    // DODELETE.
    m_browser->addKeyCommand(Qt::Key_Delete, Qt::NoModifier, [this] { FDELETE(); });
    // Ctrl+Home and Ctrl+End have no command in this window.
    m_browser->addKeyCommand(Qt::Key_Home, Qt::ControlModifier, [] {});
    m_browser->addKeyCommand(Qt::Key_End, Qt::ControlModifier, [] {});
    m_browser->setCurrentColumn(1);
    m_browser->refresh();
    m_browser->setFocus();
}

void SERIGIR_WIN::USE(ArrayServer* server) {
    m_browser->use(server);
}

void SERIGIR_WIN::settleEditor() {
    m_browser->commitEdit();
}

void SERIGIR_WIN::refuseNumber(const QString& text) {
    refuse(numberRefusedText(text));
}

void SERIGIR_WIN::refuse(const QString& message) {
    if (STANDARDSHELLWINDOW* shell = shellWindow()) shell->setStatusMessage(message);
    ERRORBEEP();
}

void SERIGIR_WIN::suspend() {
    m_browser->suspendUpdate();
    m_server->suspendNotification();
}

void SERIGIR_WIN::resume() {
    m_server->resetNotification();
    m_browser->restoreUpdate();
    m_browser->refresh();
    m_browser->setFocus();
}

bool SERIGIR_WIN::APPEND() {
    if (!m_server || !m_server->used()) return false;
    // With 99 rows the request ends here with a status message, before the editor is committed or
    // anything is suspended.
    if (m_server->recCount() >= maxRows) {
        if (STANDARDSHELLWINDOW* shell = shellWindow())
            shell->setStatusMessage(QStringLiteral("Zaman serisi en çok %1 kayıt alabilir.").arg(maxRows));
        return false;
    }
    settleEditor();
    suspend();
    const bool ok = m_server->append();
    // After a successful append the new record is the current one, so recNo gives its number: the
    // row added after 4 others gets " 5".
    if (ok) m_server->fieldPut(kNo, rowNumberText(m_server->recNo()));
    resume();
    return ok;
}

void SERIGIR_WIN::YENIDENSIRALA() {
    if (!m_server || !m_server->used()) return;
    settleEditor();
    const int current = m_server->recNo();
    suspend();
    // Writes each number from the record position, so gaps close: after row 2 of 4 is removed, "
    // 1", " 3", " 4" become " 1", " 2", " 3". The loop moves the record pointer, which is why the
    // current record is saved before and restored after it.
    for (int n = 1; n <= m_server->recCount(); ++n) {
        m_server->goTo(n);
        m_server->fieldPut(kNo, rowNumberText(n));
    }
    m_server->goTo(current);
    resume();
}

void SERIGIR_WIN::SGDELETE() {
    if (!m_server || !m_server->used() || m_server->recCount() == 0) return;
    settleEditor();
    const ui::Reply reply =
        ui::services().message(this, QStringLiteral("Uyarı"), QStringLiteral("Seçili kayıt siliniyor!"),
                               ui::Icon::Warning, ui::Buttons::YesNo);
    if (reply != ui::Reply::Yes) return;
    // Remembered before the deletion, because both DODELETE and the renumbering move the record
    // pointer.
    const int n = m_server->recNo();
    DODELETE();
    suspend();
    if (m_server->recCount() > 0) {
        YENIDENSIRALA();
        // Stays on the same position, which now shows the following row, or falls back to the last
        // one: deleting row 4 of 4 leads to row 3.
        m_server->goTo(n <= m_server->recCount() ? n : m_server->recCount());
    }
    resume();
}

bool SERIGIR_WIN::DODELETE() {
    if (!m_server || !m_server->used()) return false;
    settleEditor();
    const int n = m_server->recNo();
    if (m_server->recCount() == 0 || n > m_server->recCount()) return false;
    suspend();
    bool removed = false;
    m_server->deleteRecord();
    // The record is first marked and then removed by pack. If the mark did not take, nothing is
    // removed and the result is false.
    if (m_server->deleted()) {
        m_server->pack();
        // Set directly, since the grid is not notified while the server is suspended.
        m_girDeg = true;
        removed = true;
    }
    m_server->goTo(n > m_server->recCount() ? m_server->recCount() : n);
    resume();
    return removed;
}

// Counts the non-blank fields 1 to count of the current record, leaving out position skip. With
// skip 1 and count 3, a row holding a year label but no production gives 1; a result of 0 means a
// blank row or no usable server.
int SERIGIR_WIN::KAYITBOSMU(int skip, int count) {
    if (!m_server || !m_server->used()) return 0;
    int filled = 0;
    for (int pos = 1; pos <= count; ++pos)
        if (pos != skip && !isBlank(m_server->fieldGet(pos))) ++filled;
    return filled;
}

QVariant SERIGIR_WIN::NOTIFY(int kind, const QVariant&) {
    if (kind == dataserver::FieldChange || kind == dataserver::Delete || kind == dataserver::Append ||
        kind == dataserver::FileChange)
        talvor::state().lSeriDeg = true;
    return {};
}

void SERIGIR_WIN::GIRDEG(const QVariant&) {
    // The argument is ignored, so a call can only set the flag; SONKONT clears it after the
    // write-back.
    m_girDeg = true;
}

// Returns 0 when no column qualifies, and the callers treat that as nothing to do. The commit
// comes first so that they read or overwrite the finished cell value.
int SERIGIR_WIN::editableColumn() {
    settleEditor();
    if (!m_server || !m_server->used() || !m_browser->usable()) return 0;
    const int no = m_browser->currentColumn();
    const GridColumn* c = m_browser->column(no);
    return c && c->editable ? no : 0;
}

void SERIGIR_WIN::COPY() {
    if (const int no = editableColumn()) talvor::state().uPano = m_browser->columnValue(no);
}

void SERIGIR_WIN::CUT() {
    const int no = editableColumn();
    if (!no) return;
    talvor::state().uPano = m_browser->columnValue(no);
    m_browser->setColumnValue(no, QString(11, QLatin1Char(' ')));
    GIRDEG();
    m_browser->refresh();
}

void SERIGIR_WIN::PASTE() {
    const int no = editableColumn();
    if (!no) return;
    const QVariant& pano = talvor::state().uPano;
    // A blank clipboard value is ignored, so pasting cannot clear a cell; CUT and FDELETE do that.
    if (!pano.isValid() || isBlank(pano.toString())) return;
    // A value wider than the column (an amount of an item window, say) loses
    // its padding first; a text is then cut to the column's width, a number
    // that still does not fit is refused.
    QString value = pano.toString();
    const GridColumn* c = m_browser->column(no);
    // preparePaste adjusts the local copy and returns a refusal text, empty when the value is
    // acceptable. The shared clipboard value stays as it was for a later paste.
    if (const QString refusal = c ? preparePaste(*c, &value) : QString(); !refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    m_browser->setColumnValue(no, value);
    GIRDEG();
}

void SERIGIR_WIN::FDELETE() {
    const int no = editableColumn();
    if (!no) return;
    m_browser->setColumnValue(no, QString(11, QLatin1Char(' ')));
    GIRDEG();
    m_browser->refresh();
}

void SERIGIR_WIN::WIN_HESMAK() {
    const QString problem = talvor::runCalculator();
    if (STANDARDSHELLWINDOW* shell = shellWindow(); shell && !problem.isEmpty())
        shell->setStatusMessage(problem);
}

void SERIGIR_WIN::HELPCOMMANDS() {
    if (STANDARDSHELLWINDOW* shell = shellWindow())
        shell->showHelp(QStringLiteral("Projeksiyon Verileri Girişi"));
}

void SERIGIR_WIN::HELPABOUT() {
    showAbout(this);
}

void SERIGIR_WIN::CLOSE() {
    // Inside the shell the MDI frame is closed, which in turn closes this widget; closing the
    // widget alone would leave the frame behind.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void SERIGIR_WIN::closeEvent(QCloseEvent* event) {
    // SONKONT closes the server, so it must not run again on a repeated close event. The flag is
    // set before the call to cover a close that arrives during it.
    if (!m_closed) {
        m_closed = true;
        SONKONT();
    }
    event->accept();
}

void SERIGIR_WIN::TRICKSERVER() {
    if (!m_server || !m_server->used()) return;
    // A skip of 0 stays on the current record. When the FileChange that follows reaches the grid,
    // its notify also sets m_girDeg, and SONKONT calls this before testing that flag.
    m_server->skip(0);
    m_server->notify(dataserver::FileChange);
}

bool SERIGIR_WIN::SONKONT() {
    talvor::TalvorState& st = talvor::state();
    const bool hasServer = m_server && m_server->used();
    if (hasServer) {
        m_browser->commitEdit(); // a cell still being edited is kept
        TRICKSERVER();
    }
    // The copy goes back only into the series of the file it was taken from,
    // and only while that file is open.
    const bool sameFile = st.oVeriDosyasi && !m_file.expired() && m_file.lock() == st.oVeriDosyasi;
    // A window opened without a data file holds an empty weak pointer, which counts as expired, so
    // its rows are not stored.
    if (m_girDeg && hasServer && sameFile) {
        st.lNbdHazir = false;
        st.aSeri = talvor::toItemTable(m_server->data());
        if (STANDARDSHELLWINDOW* shell = shellWindow()) shell->MI_ENADISABLE();
        m_girDeg = false;
        st.lSeriDeg = true;
    }
    // Closed only after data() has been read for the write-back.
    if (hasServer) m_server->close();
    // The clipboard value is dropped whether or not the rows were stored.
    st.uPano = QVariant();
    return true;
}

// ---------------------------------------------------------------------------

SeriGirCommands::SeriGirCommands(STANDARDSHELLWINDOW* shell) : QObject(shell) {
    // Without a shell the object exists but is not registered as a command provider.
    if (shell) shell->addCommandProvider(this);
}

void SeriGirCommands::SERIGIR() {
    STANDARDSHELLWINDOW* shell = shellWindow();
    if (!shell) return;
    auto* win = new SERIGIR_WIN(shell);
    shell->addChild(win);
    // The menu was created hidden by the window's constructor and is handed over once the window
    // is a child of the shell.
    shell->setChildMenu(win, win->menu());
}
