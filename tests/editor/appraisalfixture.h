#pragma once
// The editor's fixture with the appraisal's commands as well, for the tests
// that have the appraisal write a report and then edit or print it.
#include "analysis/analysiscommands.h"
#include "analysis/tercihlerwin.h"
#include "editorfixture.h"
#include "frame/emptyshellmenu.h"
#include "frame/kvcontrols.h"

#include <QComboBox>

class AppraisalFixture : public EditorFixture {
  protected:
    void SetUp() override {
        EditorFixture::SetUp();
        analysis = new AnalysisCommands(shell.get(), shell.get());
        shell->addCommandProvider(analysis);
    }
    void TearDown() override {
        EditorFixture::TearDown();
        talvor::state().resetDataModel();
        talvor::state().oVeriDosyasi.reset();
        talvor::state().cVeriDosyasi.clear();
    }

    // The appraisal of the open data file with every report section, its
    // preferences confirmed with fixed figures (10, 1 and "   TL"); true when
    // the command ran.
    bool appraiseWithEverySection() {
        ui->pushDialog([](QDialog* d) {
            auto* w = static_cast<TERCIHLER_WIN*>(d);
            w->OTPTABCONTROL1_PAGE1->ODCSLE_CFO->setText(QStringLiteral("10"));
            w->OTPTABCONTROL1_PAGE1->ODCSLE_IYS->setText(QStringLiteral("1"));
            w->OTPTABCONTROL1_PAGE1->ODCCBPBR->setEditText(QStringLiteral("   TL"));
            for (KVCHECKBOX* box : w->OTPTABCONTROL1_PAGE2->sectionBoxes())
                box->setChecked(true);
            w->PBTAMAM();
            return w->result();
        });
        return shell->runCommand(QStringLiteral("EHESAPLAR"), EMPTYSHELLMENU::Economics);
    }

    AnalysisCommands* analysis = nullptr;
};
