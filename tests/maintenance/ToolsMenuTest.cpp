// The tools menu: each button opens its tool (only the export with the menu's company), Back
// closes it, and it fits the smallest screen.
#include <QApplication>
#include <QDir>
#include <QPushButton>

#include "maintenance/CBArchiveForm.h"
#include "maintenance/CBToolsForm.h"
#include "maintenance/ClearPrevYearForm.h"
#include "maintenance/ExportZRCForm.h"
#include "maintenance/ImportZRCForm.h"
#include "maintenance/RebuildIndexForm.h"
#include "maintenance/RestoreArchiveForm.h"
#include "maintenance/ZRCDBRebuildForm.h"
#include "support/DataFixture.h"

namespace tools_menu_tests {

using maintenance::TCBToolsForm;

class ToolsMenuTest : public testing_support::DataFixture {};

TEST_F(ToolsMenuTest, EachButtonOpensItsToolAndOnlyTheExportGetsTheCompany)
{
    struct Case {
        QPushButton* TCBToolsForm::*button;
        QString caption;
        QString opens;
    };
    const QList<Case> cases = {
        {&TCBToolsForm::BackupBtn, "Backup entire system", "TCBArchiveForm"},
        {&TCBToolsForm::RecoverBtn, "Recover system", "TRestoreArchiveForm"},
        {&TCBToolsForm::RepairBtn, "Repair database", "TRebuildIndexForm"},
        {&TCBToolsForm::ClearBtn, "Clear previous year(s)", "TClearPrevYearForm"},
        {&TCBToolsForm::DefragBtn, "Defrag database", "TZRCDBRebuildForm"},
        {&TCBToolsForm::ExportBtn, "Export transactions", "TExportZRCForm"},
        {&TCBToolsForm::ImportBtn, "Import transactions", "TImportZRCForm"},
    };
    int exportCompany = -1;
    bool pointersSet = true;
    dialogs.onForm<maintenance::TExportZRCForm>([&](maintenance::TExportZRCForm& form) {
        exportCompany = form.iCoyCode;
        pointersSet = pointersSet && maintenance::ExportZRCForm == &form;
        return 0;
    });
    dialogs.onForm<maintenance::TCBArchiveForm>([&](auto& form) {
        pointersSet = pointersSet && maintenance::CBArchiveForm == &form;
        return 0;
    });
    dialogs.onForm<maintenance::TRestoreArchiveForm>([&](auto& form) {
        pointersSet = pointersSet && maintenance::RestoreArchiveForm == &form;
        return 0;
    });
    dialogs.onForm<maintenance::TRebuildIndexForm>([&](auto& form) {
        pointersSet = pointersSet && maintenance::RebuildIndexForm == &form;
        return 0;
    });
    dialogs.onForm<maintenance::TClearPrevYearForm>([&](auto& form) {
        pointersSet = pointersSet && maintenance::ClearPrevYearForm == &form;
        return 0;
    });
    dialogs.onForm<maintenance::TZRCDBRebuildForm>([&](auto& form) {
        pointersSet = pointersSet && maintenance::ZRCDBRebuildForm == &form;
        return 0;
    });
    dialogs.onForm<maintenance::TImportZRCForm>([&](auto& form) {
        pointersSet = pointersSet && maintenance::ImportZRCForm == &form;
        return 0;
    });

    TCBToolsForm menu;
    menu.iCoyCode = 2;
    menu.runShow();
    EXPECT_EQ(menu.windowTitle(), "Quillfens Coinmarsh - Tools");
    for (const Case& c : cases) {
        QPushButton* b = menu.*c.button;
        EXPECT_EQ(b->text(), c.caption);
        dialogs.clear();
        b->click();
        EXPECT_EQ(dialogs.formsShown(), QStringList{c.opens}) << c.caption.toStdString();
    }
    EXPECT_EQ(exportCompany, 2);
    EXPECT_TRUE(pointersSet);
    EXPECT_EQ(menu.BackBtn->text(), "Back");

    menu.show();
    QApplication::processEvents();
    EXPECT_LE(menu.frameGeometry().width(), 1024);
    EXPECT_LE(menu.frameGeometry().height(), 768);
    const QString pictures = qEnvironmentVariable("UPKEEP_SCREENSHOTS");
    if (!pictures.isEmpty()) {
        QDir().mkpath(pictures);
        menu.grab().save(QDir(pictures).filePath("tools.png"));
    }
    menu.BackBtn->click();
    EXPECT_FALSE(menu.isVisible());
}

} // namespace tools_menu_tests
