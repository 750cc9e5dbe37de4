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
#include "platform/ui/ReportDialog.h"

class QCheckBox;
class QDateEdit;
class QLabel;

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
};

class JobReportDialog : public ui::ReportDialog {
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
    // The job card selected in the job grid, empty when none.
    QString selectedJobNo() const;

protected:
    JobReportDialog(QWidget* parent, const QString& form, const DialogLook& look = {});

    // The dates as the dialog's row starts them, laid out at this place of the dialog.
    void addDates();
    // The preview's export formats: those of `layout`'s row of the table of layouts.
    static report::PreviewOptions exportsOf(const QString& layout);

    // A code look-up of a company code table. On every change of the box: an empty box clears
    // the name line and leaves `valid` as it was; otherwise `valid` is false until the trimmed
    // code is found, the name line showing its name or "Not found!".
    ui::CodeChoice* addLookUp(const ui::CodeTable& table, bool& valid);
    // The customer look-up, with the customer's job cards shown while `jobOption` (when given) is
    // ticked. `validClient`: the code was found (a closed customer too); `canProceed`: the
    // customer has a job card.
    ui::CodeChoice* addCustomerLookUp(bool& validClient, bool& canProceed, QCheckBox* jobOption = nullptr);

    // The member's own option boxes and radio groups back to their defaults (after the dates
    // and codes).
    virtual void resetOptions() {}

    void resetChoices() final;
    void runDone() override;

private:
    void addToDateOnly();
    void showJobs();

    struct LookUp {
        ui::CodeChoice* choice;
        bool* valid;
    };
    std::vector<LookUp> lookUps_;
    bool* validClient_ = nullptr;
    bool* canProceed_ = nullptr;
    QCheckBox* jobOption_ = nullptr;
    QString clientCoy_;
    std::unique_ptr<db::Query> jobs_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace jobreports
