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
#include "support/ScreenFit.h"

namespace tools_menu_tests {

using maintenance::TCBToolsForm;

class ToolsMenuTest : public testing_support::DataFixture {
protected:
};

TEST_F(ToolsMenuTest, EachButtonOpensItsToolAndOnlyTheExportGetsTheCompany)
{
    struct Case {
        // A pointer to the member lets the table be written before a menu exists; the loop applies
        // it to the menu under test.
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
    // -1 is no company, so the last check also fails if the export form never opened.
    int exportCompany = -1;
    // Registered before any click, because the company can only be read while the form is being
    // shown. It stays in force through the dialogs.clear() calls below.
    dialogs.onForm<maintenance::TExportZRCForm>([&](maintenance::TExportZRCForm& form) {
        exportCompany = form.iCoyCode;
        return 0;
    });

    TCBToolsForm menu;
    menu.iCoyCode = 2;
    menu.runShow();
    EXPECT_EQ(menu.windowTitle(), "Quillfens Coinmarsh - Tools");
    for (const Case& c : cases) {
        QPushButton* b = menu.*c.button;
        EXPECT_EQ(b->text(), c.caption);
        // Forgets the forms of earlier clicks, so the list must hold exactly the one form this
        // button opens.
        dialogs.clear();
        b->click();
        EXPECT_EQ(dialogs.formsShown(), QStringList{c.opens}) << c.caption.toStdString();
    }
    EXPECT_EQ(exportCompany, 2);
    EXPECT_EQ(menu.BackBtn->text(), "Back");

    testing_support::showWithinTheScreen(menu, "tools.png", "UPKEEP_SCREENSHOTS");
    testing_support::expectNothingOverlaps(menu, "tools.png");
    // Back comes last: it closes the menu, and the checks above need it on the screen.
    menu.BackBtn->click();
    EXPECT_FALSE(menu.isVisible());
}

} // namespace tools_menu_tests
