// TQORJobsForm: the job cards of one company's customers. Creates, shows, changes and deletes
// cards; a new card takes the customer's next job number; the card's contact is kept as the
// job contact row.
#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ui/DataForm.h"
#include "platform/ui/ShownRecord.h"

// The Qt widgets below are held only through pointers, so forward declarations are enough and code
// that includes this header does not pull in their headers.
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace db {
class Connection;
}

namespace ui {
class CodeBox;
class NumberBox;
class RecordNavigator;
// Held below by std::unique_ptr while still incomplete. Code that destroys that pointer must see
// the full definition, so the form's destructor is only declared in this header; defaulting it
// inside the class would not compile.
class RecordMode;
}

namespace jobs {

// The opener writes its values straight into public fields. There are no setters, so the form is
// not told when one of them changes.
class TQORJobsForm : public ui::DataForm {
public:
    explicit TQORJobsForm(QWidget* parent = nullptr);
    ~TQORJobsForm() override;

    // Set by the opener.
    int iCoyCode = 0;
    QString sCliCode;
    QString sJobCard;
    QString sDesc;
    bool bFromClient = false;
    bool bCustClosed = false;
    // Starts true, so isEditing() is false until this flag is cleared. isEditing() reads this flag
    // and not bEditing; setting bEditing alone does not change what it reports.
    bool bBrowsing = true;
    bool bEditing = false;
    bool bFrmControl = false;

    // Read back by the opener.
    bool bJobOk = false;
    QString sNewJobCard;

    // Customer group.
    QGroupBox* CustomerGroup = nullptr;
    // The widget pointers from here on start null and must not be followed before they have been
    // assigned.
    ui::CodeBox* CliCodeEdit = nullptr;
    QLabel* CliNameLabel = nullptr;
    QPushButton* CliPickBtn = nullptr;
    QPushButton* NewCliBtn = nullptr;

    // Job card group.
    QGroupBox* JobGroup = nullptr;
    ui::CodeBox* JobNoEdit = nullptr;
    QLineEdit* DescEdit = nullptr;
    ui::CodeBox* EmpCodeEdit = nullptr;
    QPushButton* EmpPickBtn = nullptr;
    QLabel* EmpNameLabel = nullptr;
    QLineEdit* ContactEdit = nullptr;
    QPushButton* ContactPickBtn = nullptr;
    ui::CodeBox* WorkTypeEdit = nullptr;
    QPushButton* WorkTypePickBtn = nullptr;
    QLabel* WorkTypeLabel = nullptr;
    QLineEdit* Location1Edit = nullptr;
    QLineEdit* Location2Edit = nullptr;
    QLineEdit* Location3Edit = nullptr;
    QLabel* BudgetTitle = nullptr;
    ui::NumberBox* BudgetEdit = nullptr;
    QDateEdit* StartDatePicker = nullptr;
    QDateEdit* EndDatePicker = nullptr;
    // The bar code is the CLIJOBNO column of CLIJOBS, as the captions of shown_ say. It is a
    // second way to name a card: findChargedCard tries the entry as JOBNO first and as CLIJOBNO
    // only when that finds nothing.
    QLineEdit* BarCodeEdit = nullptr;
    QPushButton* GenBarCodeBtn = nullptr;
    QSpinBox* BayNoSpin = nullptr;
    QLineEdit* RegioEdit = nullptr;
    QLineEdit* ServiceEdit = nullptr;  // a booking reason, compared as stored
    QPushButton* ServicePickBtn = nullptr;
    QLabel* ServiceLabel = nullptr;
    QPlainTextEdit* NotesMemo = nullptr;
    ui::CodeBox* CheckByEdit = nullptr;
    QPushButton* CheckByPickBtn = nullptr;
    QLabel* CheckByLabel = nullptr;
    ui::CodeBox* TestByEdit = nullptr;
    QPushButton* TestByPickBtn = nullptr;
    QLabel* TestByLabel = nullptr;
    QRadioButton* LowRadio = nullptr;
    QRadioButton* MediumRadio = nullptr;
    QRadioButton* HighRadio = nullptr;
    QCheckBox* ClosedCheck = nullptr;
    ui::RecordNavigator* JobNavigator = nullptr;

    QPushButton* ExitBtn = nullptr;
    QPushButton* NewBtn = nullptr;
    QPushButton* EditBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* DeleteBtn = nullptr;
    QPushButton* SearchJobsBtn = nullptr;
    QPushButton* JobLabelBtn = nullptr;
    QPushButton* JobSheetBtn = nullptr;

    void FormActivate() override;
    void FormClose() override;
    // Adding and changing a card both count as editing once bBrowsing is false. Use isAdding(),
    // which has a flag of its own, to tell the two apart.
    bool isEditing() const override { return !bBrowsing; }

    void NewBtnClick();
    void EditBtnClick();
    void CancelBtnClick();
    void SaveBtnClick();
    void DeleteBtnClick();
    void ExitBtnClick();
    void GenBarCodeBtnClick();
    void CliPickBtnClick();
    void NewCliBtnClick();
    void EmpPickBtnClick();
    void CheckByPickBtnClick();
    void TestByPickBtnClick();
    void WorkTypePickBtnClick();
    void ServicePickBtnClick();
    void ContactPickBtnClick();
    void SearchJobsBtnClick();
    void JobLabelBtnClick();
    void JobSheetBtnClick();

    // Navigators: -2 first, -1 prior, 1 next, 2 last.
    void moveCustomer(int step);
    void moveJob(int step);
    // Counts the identities held in memory, not the rows in the table, so a card added elsewhere
    // is not counted until the list is filled again.
    int jobCount() const { return int(jobRows_.size()); }
    // An index into jobRows_, or -1 when there is no current card, so test it before using it as a
    // position. With four cards the usable values are 0 to 3.
    int jobIndex() const { return jobAt_; }
    bool isAdding() const { return bAdding; }

private:
    void setMode();
    void readCustomers();
    void showCustomer();
    // The argument defaults to an empty string, so a call without it names no particular card to
    // show.
    void readJobs(const QString& showJobNo = {});
    void showJob();
    void clearJob();
    void resolveContact(const QString& jobNo);
    void writeJobContact(const QString& jobNo);
    void contactChanged();
    // Shows in `label` the description of `code` in the company's `table`, `notFound` when
    // there is none; an empty code clears it.
    void codeLabel(QLabel* label, const QString& table, const QString& codeField, const QString& descField,
                   const QString& code, const QString& notFound);
    // The box and label are passed in, so one method can serve the form's three employee pairs:
    // EmpCodeEdit with EmpNameLabel, CheckByEdit with CheckByLabel and TestByEdit with
    // TestByLabel.
    void employeeLabel(ui::CodeBox* box, QLabel* label);
    void workTypeLabel();
    void serviceLabel();
    void pickEmployee(ui::CodeBox* box);
    bool saveCard();

    std::unique_ptr<ui::RecordMode> mode_;
    bool bAdding = false;
    bool bHasBudgets = false;
    bool bTablesOpen = false;
    // Text despite the prefix: job numbers are handled as strings, as in readJobs and
    // resolveContact, so do not assume one can be used in arithmetic.
    QString iJobNo;
    QString sOldContact;
    QString sNewContact;
    QStringList customers_;        // CLICODE of the company's customers
    // An identity names exactly one row, even where two cards share a bar code. These are row
    // identities and not job numbers; the two must not be mixed up when one is passed on.
    QList<qint64> jobRows_;        // the shown customer's cards, by their identity
    // Position in jobRows_. It has meaning only for the list as it now stands, so refilling or
    // shortening jobRows_ means setting this again.
    int jobAt_ = -1;
    bool customerFound_ = false;
    bool showing_ = false;
    QButtonGroup* priorityGroup_ = nullptr;
    // The stored card shown, compared with the card as stored when an edit is saved.
    ui::ShownRecord shown_{QStringLiteral("job card"), QStringLiteral("CLIJOBS"),
                           {{QStringLiteral("DESC"), QStringLiteral("Description")},
                            {QStringLiteral("CLIJOBNO"), QStringLiteral("Bar code")},
                            {QStringLiteral("JOBOPEN"), QStringLiteral("Open")},
                            {QStringLiteral("REASON"), QStringLiteral("Service")},
                            {QStringLiteral("EMPCODE"), QStringLiteral("Employee")},
                            {QStringLiteral("TESTBY"), QStringLiteral("Tested by")},
                            {QStringLiteral("CHECKBY"), QStringLiteral("Checked by")},
                            {QStringLiteral("PRIORITY"), QStringLiteral("Priority")},
                            {QStringLiteral("REGIOID"), QStringLiteral("Registration")},
                            {QStringLiteral("BAYNO"), QStringLiteral("Bay")},
                            {QStringLiteral("CONTACT"), QStringLiteral("Contact")},
                            {QStringLiteral("WORKTYPE"), QStringLiteral("Work type")},
                            {QStringLiteral("LOCATION1"), QStringLiteral("Location")},
                            {QStringLiteral("LOCATION2"), QStringLiteral("Location, line 2")},
                            {QStringLiteral("LOCATION3"), QStringLiteral("Location, line 3")},
                            {QStringLiteral("BUDGET"), QStringLiteral("Budget")},
                            {QStringLiteral("STARTDATE"), QStringLiteral("Start date")},
                            {QStringLiteral("ENDDATE"), QStringLiteral("End date")},
                            {QStringLiteral("JOBNOTES"), QStringLiteral("Notes")}}};
};

} // namespace jobs
