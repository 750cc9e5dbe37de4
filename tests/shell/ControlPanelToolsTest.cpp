// The control panel and the tools menu: the panel lets go of its tables while the menu is
// shown, so that a tool can take any table for itself, and works again when the menu closes.
#include <memory>

#include <QLineEdit>
#include <QPushButton>

#include "maintenance/CBToolsForm.h"
#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "shell/CBCoyOpsForm.h"
#include "ShellFixture.h"

namespace control_panel_tools_tests {

using shell::TCBCoyOpsForm;

class ControlPanelToolsTest : public shell_tests::ShellFixture {};

TEST_F(ControlPanelToolsTest, TheMenuOpensWithNoTableHeldAndThePanelWorksAfterIt)
{
    setCompany({{"BUSNAME", "Harbour Marine"}, {"INCDEFAULT", "4000"}});
    TCBCoyOpsForm panel;
    panel.runShow();
    ASSERT_TRUE(panel.bTablesOpen);
    const auto takeControlTable = [&] {
        try {
            db::TableUse use(*connection, {"CBCNTRL"}, db::TableUse::Mode::Exclusive);
            return true;
        } catch (const db::Error&) {
            return false;
        }
    };
    ASSERT_FALSE(takeControlTable());

    int menuCompany = -1;
    bool freeDuringMenu = false;
    dialogs.onForm<maintenance::TCBToolsForm>([&](maintenance::TCBToolsForm& menu) {
        menuCompany = menu.iCoyCode;
        freeDuringMenu = takeControlTable();
        // What a restore does meanwhile: the panel shows the company as it is afterwards.
        connection->exec("UPDATE CBCNTRL SET BUSNAME = 'Harbour Marine Ltd' WHERE COYCODE = 1");
        return 0;
    });
    panel.UtilitiesBtn->click();
    EXPECT_EQ(dialogs.formsShown(), QStringList{"TCBToolsForm"});
    EXPECT_EQ(menuCompany, 1);
    EXPECT_TRUE(freeDuringMenu);
    EXPECT_TRUE(panel.bTablesOpen);
    EXPECT_FALSE(takeControlTable());
    EXPECT_EQ(panel.BusNameEdit->text(), "Harbour Marine Ltd");
    EXPECT_EQ(panel.iCoyCode, 1);

    dialogs.clear();
    panel.GSTReturnsBtn->click();
    EXPECT_EQ(dialogs.formsShown(), QStringList{"TGSTCalcForm"});
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    ASSERT_TRUE(panel.runClose());
}

// A tool that keeps the control record to itself past the menu: the panel cannot open its tables
// again, says which one and closes rather than working on a company it cannot read. The folder
// did start, so the program ends there: it does not offer to start on another data folder.
TEST_F(ControlPanelToolsTest, AControlTableKeptPastTheMenuClosesThePanelNamingIt)
{
    setCompany({{"BUSNAME", "Harbour Marine"}});
    TCBCoyOpsForm panel;
    panel.show();
    panel.runActivate();
    ASSERT_EQ(panel.iCoyCode, 1);
    std::unique_ptr<db::TableUse> kept;
    dialogs.onForm<maintenance::TCBToolsForm>([&](maintenance::TCBToolsForm&) {
        kept = std::make_unique<db::TableUse>(*connection, QStringList{"CBCNTRL"}, db::TableUse::Mode::Exclusive);
        return 0;
    });
    dialogs.clear();
    panel.UtilitiesBtn->click();
    EXPECT_EQ(dialogs.log(), (QStringList{"<beep>", "Unable to open all tables! Failed on  Control Table"}));
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.startupFailed());
}

// The EFTPOS start of day hid the payments button (the terminal did not answer): the tables
// opened again after the menu leave it hidden for the rest of the run.
TEST_F(ControlPanelToolsTest, ThePaymentsButtonStaysAsTheStartOfDayLeftIt)
{
    setCompany({{"BUSNAME", "Harbour Marine"}, {"INCDEFAULT", "4000"}});
    const auto started = eftposWithASilentTerminal();
    dialogs.onForm<maintenance::TCBToolsForm>([](maintenance::TCBToolsForm&) { return 0; });
    TCBCoyOpsForm panel;
    panel.runShow();
    ASSERT_EQ(started(), 1);
    ASSERT_TRUE(panel.EFTPOSPaymentsBtn->isHidden());
    panel.UtilitiesBtn->click();
    EXPECT_TRUE(panel.bTablesOpen);
    EXPECT_TRUE(panel.EFTPOSPaymentsBtn->isHidden());
    panel.runActivate();
    EXPECT_TRUE(panel.EFTPOSPaymentsBtn->isHidden());
    EXPECT_EQ(started(), 1);
    ASSERT_TRUE(panel.runClose());
}

} // namespace control_panel_tools_tests
