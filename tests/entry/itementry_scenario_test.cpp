// The whole road of an item: open the sample data file, enter a row in the investment
// window, close the window, save, open the file again.
#include "entry/entrycommands.h"
#include "entry/talvormenus.h"
#include "entry/tuttopwin.h"
#include "frame/fonksdbf.h"
#include "frame/fonksgenel.h"
#include "frame/readiness.h"
#include "frame/sampledata.h"
#include "frame/standardshellwindow.h"
#include "itementry_fixture.h"
#include "platform/core/codepage.h"
#include "testmain.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

using namespace entrytest;

namespace {

// The bytes of one field of every record of a dBASE III file.
QList<QByteArray> fieldBytes(const QByteArray& file, const QString& name) {
    const int headerLength = static_cast<unsigned char>(file[8]) | (static_cast<unsigned char>(file[9]) << 8);
    const int recordLength =
        static_cast<unsigned char>(file[10]) | (static_cast<unsigned char>(file[11]) << 8);
    const int count = static_cast<unsigned char>(file[4]) | (static_cast<unsigned char>(file[5]) << 8) |
                      (static_cast<unsigned char>(file[6]) << 16) |
                      (static_cast<unsigned char>(file[7]) << 24);
    int offset = 1, width = 0;
    for (const DbfField& f : talvor::dataFileStructure()) {
        if (f.name == name) {
            width = f.length;
            break;
        }
        offset += f.length;
    }
    QList<QByteArray> out;
    for (int r = 0; r < count; ++r)
        out.append(file.mid(headerLength + r * recordLength + offset, width));
    return out;
}

// The shell with the entry commands, and the sample data file written to a
// temporary folder and opened.
class SampleFileTest : public ItemWindowTest {
  protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        auto& s = talvor::state();
        s.oVeriDosyasi.reset();
        s.resetDataModel();
        path = talvortest::tempDir() + "/" + talvor::sampleDataFileName();
        QString error;
        ASSERT_TRUE(talvor::writeSampleDataFile(path, &error)) << error.toStdString();
        shell.addCommandProvider(&commands);
        shell.resize(900, 600);
        shell.show();
        ASSERT_TRUE(shell.DOOPENFILE(path));
    }
    void TearDown() override {
        shell.FILECLOSE();
        ItemWindowTest::TearDown();
    }
    QString path;
    STANDARDSHELLWINDOW shell;
    EntryCommands commands{&shell};
};

TEST_F(SampleFileTest, ARowEnteredInTheSampleFileIsThereByteForByteAfterSaveAndReopen) {
    auto& s = talvor::state();
    const talvor::ItemTable before = s.aYatMas;

    ASSERT_TRUE(shell.runCommand("YAMASGIR"));
    ItemEntryWindow* w = commands.lastWindow();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->APPEND());
    const int row = w->server()->recNo();
    goTo(w, row, 1);
    type(w, "3");
    enter(w);
    goTo(w, row, 2);
    type(w, "Sulama pompası");
    enter(w);
    goTo(w, row, 3);
    type(w, "2");
    enter(w);
    goTo(w, row, 4);
    type(w, "1250.5");
    enter(w);
    w->HESTUTAR();
    w->menuBar()->action(girmenu::Close)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(s.lYatMasDeg);

    shell.FILESAVE();
    EXPECT_FALSE(s.lYatMasDeg);
    shell.FILECLOSE();
    ASSERT_FALSE(s.isDataFileOpen());
    EXPECT_EQ(ui->messageCount(), 0);
    ASSERT_TRUE(shell.DOOPENFILE(path));

    const QStringList expected = {"3 ",
                                  QString("Sulama pompası").leftJustified(30),
                                  QString("2").leftJustified(11),
                                  QString("1250.5").leftJustified(18),
                                  QString("2501.00").rightJustified(20),
                                  QString(5, ' ')};
    ASSERT_EQ(s.aYatMas.size(), before.size() + 1);
    EXPECT_EQ(s.aYatMas.mid(0, before.size()), before);
    EXPECT_EQ(s.aYatMas.last(), expected);

    // Byte for byte in the data file, in code page 1254.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QStringList names = {"YIL1", "ITEM1", "ADET1", "FIAT1", "TUTAR1", "AORAN"};
    const QList<QByteArray> items = fieldBytes(bytes, "ITEM1");
    const qsizetype record = items.indexOf(cp1254::encode(expected[1]));
    ASSERT_GE(record, 0);
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(fieldBytes(bytes, names[i]).at(record), cp1254::encode(expected[i]))
            << names[i].toStdString();
}

// Rows without a year are the user's work too: a year total (its year blank by
// design) and rows whose year was cleared with Delete or cut keep all their
// other fields through save and reopen, and stay out of the analyses' test.
TEST_F(SampleFileTest, RowsWithoutAYearAreThereAfterSaveAndReopen) {
    auto& s = talvor::state();
    const talvor::ItemTable sample = s.aYatMas;
    ASSERT_GE(sample.size(), 3);

    ASSERT_TRUE(shell.runCommand("YAMASGIR"));
    ItemEntryWindow* w = commands.lastWindow();
    ASSERT_TRUE(w);
    goTo(w, 2, 1);
    QTest::keyClick(w->browser(), Qt::Key_Delete);
    goTo(w, 3, 1);
    w->menuBar()->action(girmenu::Cut)->trigger();
    ui->pushDialog([](QDialog* d) {
        auto* dlg = qobject_cast<TUTTOP_WIN*>(d);
        if (!dlg) return 0;
        dlg->comboBox()->setEditText(QStringLiteral("0"));
        dlg->okButton()->click();
        return dlg->result();
    });
    w->menuBar()->action(girmenu::YearTotal)->trigger();
    const QList<QStringList> entered = w->server()->data();
    ASSERT_EQ(entered.size(), sample.size() + 1);
    ASSERT_TRUE(entered.last()[1].startsWith(QStringLiteral("Toplam Yıl-0")));
    for (int row : {1, 2, int(entered.size() - 1)})
        ASSERT_TRUE(talvor::isBlank(entered[row][0])) << row;
    w->menuBar()->action(girmenu::Close)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Saved, closed and opened again, twice: the second save writes the rows
    // the first open loaded.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        shell.FILESAVE();
        shell.FILECLOSE();
        ASSERT_TRUE(shell.DOOPENFILE(path));
        EXPECT_EQ(talvor::toStringLists(s.aYatMas), entered);
        EXPECT_TRUE(ISALLOKAY());
        s.lYatMasDeg = true;
    }
    EXPECT_EQ(ui->messageCount(), 0);
}

} // namespace
