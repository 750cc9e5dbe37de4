// How both programs' control panels (the main program's and the workstation's) start on their
// data folder: the panel's state of its company and of EFTPOS, opening the control record and
// the company's point-of-sale settings with the one message when a table cannot be opened,
// loading the company from the control row, the EFTPOS start of day, and a start that failed,
// which closes the panel rather than leaving it up with buttons that work on nothing.
// A panel derives from its form base and from this; what each panel shows and says besides
// (its caption, the set-up wizard or message, its column upgrades) stays in the panel.
#pragma once

#include <memory>

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class Table;
}

namespace ui {
class DataForm;
}

namespace shell {

// What a panel says when its data folder's company control record holds no company at all.
inline const QString NoCompanyText =
    QStringLiteral("No Company created!  The company control record of this data folder is empty.");

class PanelStart {
public:
    int iCoyCode = 0;
    int iAccessLevel = 1;
    bool bTablesOpen = false;
    bool bArchive = false;
    bool bDefActSet = false;
    bool bEFTPOSActive = false;
    int iEFTPOSId = 0;
    bool bEFTPOSOn = false;

    // The panel could not start on its data folder (the folder or a table could not be opened,
    // or its company could not be read): it has said why and closed, and its program ends or
    // offers another folder.
    bool startupFailed() const { return startupFailed_; }

protected:
    // `controlLabel` names the control record in the message of a failed open.
    PanelStart(ui::DataForm& panel, QString controlLabel);
    ~PanelStart();
    PanelStart(const PanelStart&) = delete;
    PanelStart& operator=(const PanelStart&) = delete;

    // The panel's boxes that show the company, and its EFTPOS payments button (once laid out).
    void showCompanyIn(QLineEdit* name, QLineEdit* description, QLabel* date, QPushButton* eftposPayments);

    // Opens the control record (at its first row, unless already open) and sets bTablesOpen,
    // then the point-of-sale settings of the control row's company: EFTPOS switched on shows the
    // payments button, sets bEFTPOSActive and notes the provider; otherwise the button hides.
    // A table that cannot be opened: a beep, "Unable to open all tables! Failed on  " and the
    // table's label (Cancel only), and the start fails; a panel already started closes, which
    // ends its program. The EFTPOS button and flags are decided by the first opening (and the
    // start of day); opening the tables again keeps them.
    bool openTables();
    // The control record holds no company row: a beep and NoCompanyText, and a panel not yet
    // started fails its start. Returns whether it was so.
    bool saidNoCompany();
    // The company of the current control row into the panel's state and boxes, and today's
    // date; returns the business name. Throws db::Error when the row cannot be read.
    QString loadCompany();
    // The EFTPOS start of day for the panel's company; the payments button hides for the run
    // when the terminal did not answer.
    void startEftpos();
    // Lets go of both tables and the panel's connection.
    void closeTables();

    // The start failed: a panel already shown closes now; one failing while it is made closes
    // at its first activation (failedStartCloses()).
    void failStart();
    // Called first on each activation: true when the start failed, the panel has closed and the
    // activation goes no further.
    bool failedStartCloses();
    // The company was loaded once: a later error is shown and the panel stays.
    bool started() const { return started_; }
    void setStarted() { started_ = true; }

    std::unique_ptr<db::Table> ControlTable;
    std::unique_ptr<db::Table> PosSettingsTable;

private:
    ui::DataForm& panel_;
    QString controlLabel_;
    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLabel* date_ = nullptr;
    QPushButton* eftposPayments_ = nullptr;
    bool started_ = false;
    bool startupFailed_ = false;
    bool eftposRead_ = false;
};

} // namespace shell
