// How both control panels start on their data folder.
#include "shell/PanelStart.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/Dialogs.h"
#include "shell/PanelScreens.h"
#include "shell/PanelTables.h"

namespace shell {

// Takes a panel from opening its tables to a loaded company and the EFTPOS start of day.
// `showCompanyIn` must run before the tables open, since opening them shows or hides the payments
// button, and `loadCompany` before `startEftpos`, which needs the company code. A failure before
// the panel counts as started sets a flag that closes it at once or at its next activation.
PanelStart::PanelStart(ui::DataForm& panel, QString controlLabel)
    : panel_(panel), controlLabel_(std::move(controlLabel))
{
}

PanelStart::~PanelStart()
{
    // Uses `panel_`, so the form must still exist: a panel that lists its form base first has it
    // so, bases being destroyed in reverse order.
    closeTables();
}

void PanelStart::showCompanyIn(QLineEdit* name, QLineEdit* description, QLabel* date, QPushButton* eftposPayments)
{
    name_ = name;
    description_ = description;
    date_ = date;
    eftposPayments_ = eftposPayments;
}

bool PanelStart::openTables()
{
    // Follows the table being opened, so that the message in the catch names the one that failed.
    QString label = controlLabel_;
    try {
        openControlTable(panel_.connection(), ControlTable);
        bTablesOpen = true;
        label = QStringLiteral("EFTPOS settings");
        const EftposSetting eftpos = openEftposSettings(panel_.connection(), PosSettingsTable, *ControlTable);
        // Without this, opening the tables again would show a payments button that `startEftpos`
        // had hidden.
        if (eftposRead_)
            return true;  // the tables opened again: the EFTPOS outcome of this run stays
        eftposRead_ = true;
        if (eftpos.on) {
            bEFTPOSActive = true;
            if (eftpos.nzProvider)
                iEFTPOSId = 2;
        }
        eftposPayments_->setVisible(eftpos.on);
        return true;
    } catch (const std::exception&) {
        ui::beep();
        ui::showError(QStringLiteral("Unable to open all tables! Failed on  ") + label, ui::Buttons::Cancel);
        // Once started (the tables opened again after the tools menu or a column upgrade) the
        // folder did start: the panel closes and its program ends, with no other folder offered.
        if (started_)
            panel_.close();
        else
            failStart();
        return false;
    }
}

bool PanelStart::saidNoCompany()
{
    // A table that was never made gives false, as this message is about an empty record.
    if (!ControlTable || !ControlTable->eof())
        return false;
    ui::beep();
    ui::showError(NoCompanyText);
    if (!started_)
        failStart();
    return true;
}

QString PanelStart::loadCompany()
{
    const db::Table& control = *ControlTable;
    iCoyCode = int(control.asInt(QStringLiteral("COYCODE")));
    const QString busName = control.asString(QStringLiteral("BUSNAME"));
    name_->setText(busName);
    description_->setText(control.asString(QStringLiteral("COYDESC")));
    bArchive = control.asInt(QStringLiteral("RECAUTO")) == 1;
    bDefActSet = !control.asString(QStringLiteral("INCDEFAULT")).isEmpty();
    date_->setText(sys::today().toString(QStringLiteral("dd MMM yyyy")));
    return busName;
}

void PanelStart::startEftpos()
{
    bEFTPOSOn = startEftposDay(&panel_, iCoyCode, iEFTPOSId == 2);
    if (!bEFTPOSOn)
        eftposPayments_->setVisible(false);
}

// Can be called repeatedly: the pointers are null after the first time. The tables go before the
// connection they were opened on.
void PanelStart::closeTables()
{
    if (ControlTable)
        ControlTable->close();
    if (PosSettingsTable)
        PosSettingsTable->close();
    ControlTable.reset();
    PosSettingsTable.reset();
    panel_.closeConnection();
}

void PanelStart::failStart()
{
    startupFailed_ = true;
    // A panel not yet shown just keeps the flag, which `failedStartCloses` acts on.
    if (panel_.hasBeenShown())
        panel_.close();
}

bool PanelStart::failedStartCloses()
{
    if (!startupFailed_)
        return false;
    panel_.close();
    return true;
}

} // namespace shell
