// The base of every job-costing report dialog, on the shared report dialog: its row of the table
// of dialogs (caption, help, dates, preview key, the refusal on leaving, window placement), the
// dates as that row starts them, the code look-ups with their validity flags (a customer with
// its job cards; staff, work types and the other code tables), the pick lists, and activation
// again when the report's preview closes, which puts the defaults back as on every activation.
//
// A member:
//     TWorkTypeDiaForm::TWorkTypeDiaForm(QWidget* parent)
//         : JobReportDialog(parent, QStringLiteral("TWorkTypeDiaForm"))
//     {
//         WorkType = addLookUp(jobs::workTypeCodes(), bValidWT);
//     }
//     report::Document build() override { return TWTReport1Form::build(connection(), choice()); }
#pragma once

#include <memory>

#include <QString>

#include "jobreports/JobLayout.h"
#include "jobreports/ReportTables.h"
#include "platform/report/ReportDialog.h"

class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;

namespace db {
class Query;
}

namespace ui {
class DataGrid;
class RecordNavigator;
}

namespace jobreports {

// What a customer look-up shows after the name of a closed customer.
inline const QString ClosedCustomerText = QStringLiteral(" is closed.");
inline const QString NotFoundText = QStringLiteral("Not found!");

// The buttons' captions, the one Enter presses, and the background of a dialog.
struct DialogLook {
    QString print = QStringLiteral("&Print");
    QString preview = QStringLiteral("Pre&View");
    QString exit = QStringLiteral("E&xit");
    bool previewIsDefault = false;
    QColor colour;  // invalid: the default
    // Print and Exit close the dialog once they have run, Print whether it printed or not (with
    // the report's preview open, as soon as that preview closes).
    bool printAndExitClose = false;
};

// How a dialog's customer look-up behaves where dialogs differ.
struct CustomerLookUp {
    QString notFoundText = NotFoundText;
    bool emptyClearsName = true;  // an emptied box clears the name line (else it keeps its text)
    bool billingColumn = true;    // the job grid's "Billing Status" column
    bool jobsAlwaysShown = false;  // the job grid shows even for a customer without job cards
    QColor jobsColour;             // the job grid's rows (invalid: the default)
};

class JobReportDialog : public report::ReportDialog {
public:
    ~JobReportDialog() override;

    const DialogRow& dialog;

    // The dates of dialogs with the box "To date only" (ticked: no From date).
    QCheckBox* ToDateOnlyCheck = nullptr;
    QLabel* FromLabel = nullptr;
    QDateEdit* FromPicker = nullptr;
    QLabel* ToLabel = nullptr;
    QDateEdit* ToPicker = nullptr;

    // The customer look-up (dialogs with a customer): its code choice and the customer's job
    // cards (number, description and "Enabled"/"Disabled") with their navigator.
    ui::CodeChoice* Customer = nullptr;
    ui::DataGrid* JobGrid = nullptr;
    ui::RecordNavigator* JobNavigator = nullptr;

    // The period the dates give.
    ReportPeriod period() const;

    // The box "To date only": shows the From date while it is not ticked.
    void ToDateOnlyCheckClick();
    // Runs on every change of the customer code box.
    void CustomerCodeChange();
    // The customer whose job cards show (the last one found), empty when none.
    QString clientCoy() const { return clientCoy_; }
    QString currentCustomerCode() const { return customerCode_; }
    // The job card selected in the job grid, empty when none.
    QString selectedJobNo() const;

protected:
    JobReportDialog(QWidget* parent, const QString& form, const DialogLook& look = {});

    // The dates as the dialog's row starts them, laid out at this place of the dialog. With
    // `fromKeptOnTick` ticking "Enter 'From' &date" shows the From date as it stands instead of
    // setting it afresh.
    void addDates(bool fromKeptOnTick = false);
    // The preview's export formats: those of `layout`'s row of the table of layouts.
    static report::PreviewOptions exportsOf(const QString& layout);

    // A code look-up of a company code table, behind a tick box when `tickText` is given. On
    // every change of the box: an empty box clears the name line and leaves `valid` as it was;
    // otherwise `valid` is false until the trimmed code is found, the name line showing its name
    // or "Not found!". Each activation puts the company's first code into the box.
    ui::CodeChoice* addLookUp(const ui::CodeTable& table, bool& valid, const QString& tickText = {});
    // The customer look-up with the customer's job cards. With `jobOption` the customer and its
    // job cards show only while the option is ticked, and ticking it puts the current customer's
    // code into the box afresh. `validClient`: the code was found (a closed customer too);
    // `canProceed`: the customer has a job card.
    ui::CodeChoice* addCustomerLookUp(bool& validClient, bool& canProceed, QCheckBox* jobOption = nullptr,
                                      const CustomerLookUp& style = {});
    // After every look-up of the customer code.
    virtual void customerLookedUp() {}
    // A radio group of two items on one line, laid out at this place of the dialog.
    QGroupBox* addRadioPair(const QString& title, QRadioButton*& first, const QString& firstText,
                            QRadioButton*& second, const QString& secondText);

    // The member's own option boxes and radio groups back to their defaults (after the dates
    // and codes).
    virtual void resetOptions() {}
    // The layout the choices make now; the preview offers the exports of its row.
    virtual QString layoutName() const { return {}; }
    report::PreviewOptions previewOptions() const override;

    void resetChoices() final;
    void runDone() override;
    bool FormCloseQuery() override;

private:
    void addToDateOnly();
    void showJobs();
    void jobOptionClick();
    // Closes the dialog, or once the report's preview has closed when it is open.
    void closeWhenPreviewShut();

    struct LookUp {
        ui::CodeChoice* choice;
        bool* valid;
    };
    std::vector<LookUp> lookUps_;
    bool* validClient_ = nullptr;
    bool* canProceed_ = nullptr;
    QCheckBox* jobOption_ = nullptr;
    CustomerLookUp customerStyle_;
    DialogLook look_;
    bool closePending_ = false;
    QString clientCoy_;
    QString customerCode_;
    std::unique_ptr<db::Query> jobs_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace jobreports
