// The job card form.
#include "jobs/QORJobsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "company/CustomerCodes.h"
#include "company/LinkKeys.h"
#include "jobs/EmpListForm.h"
#include "jobs/JobCards.h"
#include "jobs/JobNumbers.h"
#include "jobs/JobSheetForm.h"
#include "jobs/ListJobsForm.h"
#include "jobs/ListPOSServicesForm.h"
#include "jobs/QuickEntryPosting.h"
#include "jobs/WorkTypeForm.h"
#include "labels/JobChangePrinterForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/NamesAndAddresses.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/WriteFailure.h"

namespace jobs {

namespace {

// Shared by the three ways saveCard can fail: a database error, a duplicate number and a missing
// card.
const QString kSaveFailed = QStringLiteral("Save did not succeed. Try again.");

// Reads one value as trimmed text. No row and a NULL field both come back as an empty string, so
// NewBtnClick can hand the result to NextJobNumber without telling the two apart.
QString scalarText(db::Connection& connection, const QString& sql, const QVariantList& values)
{
    const QVariant v = connection.scalar(sql, values);
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

} // namespace

// Builds the controls, wires their signals and sets the mode rules. No data is read here: the
// connection is first used in FormActivate, after the opener has set iCoyCode and the other public
// fields.
TQORJobsForm::TQORJobsForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("QORJobsForm"))
{
    setBackgroundColour(ui::HubColour);
    setHelpContext(720);
    // The title bar offers no close button, so the user leaves through Exit, which acts only while
    // browsing, or through a Save or Cancel that ends the dialog itself.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setCloseWarning(QStringLiteral("Save or cancel before exiting!"));

    CustomerGroup = new QGroupBox(QStringLiteral("Customer"), this);
    CliCodeEdit = new ui::CodeBox(CustomerGroup);
    ui::fitToColumn(CliCodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CliNameLabel = new QLabel(CustomerGroup);
    CliPickBtn = new QPushButton(QStringLiteral("..."), CustomerGroup);
    CliPickBtn->setToolTip(QStringLiteral("List customers"));
    NewCliBtn = new QPushButton(QStringLiteral("New"), CustomerGroup);
    NewCliBtn->setToolTip(QStringLiteral("New customer"));
    auto* custLayout = new QHBoxLayout(CustomerGroup);
    custLayout->addWidget(new QLabel(QStringLiteral("Customer code :"), CustomerGroup));
    custLayout->addWidget(CliCodeEdit);
    custLayout->addWidget(CliPickBtn);
    custLayout->addWidget(CliNameLabel, 1);
    custLayout->addWidget(NewCliBtn);
    custLayout->addWidget(new ui::RecordNavigator(CustomerGroup, [this](int s) { moveCustomer(s); }));
    // Every change of the text runs the lookup, whether typed, picked, navigated to or set by
    // code. Changing the customer anywhere in the form is therefore just a matter of setting this
    // box; the name and job list follow.
    connect(CliCodeEdit, &QLineEdit::textChanged, this, [this] { showCustomer(); });
    connect(CliPickBtn, &QPushButton::clicked, this, [this] { CliPickBtnClick(); });
    connect(NewCliBtn, &QPushButton::clicked, this, [this] { NewCliBtnClick(); });

    JobGroup = new QGroupBox(QStringLiteral("Job card"), this);
    // Small factories for the controls of this group. The length given to each box limits what can
    // be typed, so an entry cannot outgrow that number of characters.
    const auto line = [this](int maxLength) {
        auto* e = new QLineEdit(JobGroup);
        e->setMaxLength(maxLength);
        return e;
    };
    const auto code = [this](int maxLength) {
        auto* e = new ui::CodeBox(JobGroup);
        e->setMaxLength(maxLength);
        return e;
    };
    const auto pick = [this] { return new QPushButton(QStringLiteral("..."), JobGroup); };
    JobNoEdit = code(25);
    DescEdit = line(250);
    EmpCodeEdit = code(10);
    EmpPickBtn = pick();
    EmpNameLabel = new QLabel(JobGroup);
    ContactEdit = line(40);
    // The name can be typed over, but typing alone does not choose a contact: contactChanged acts
    // only when the box becomes empty, and a new link comes from the pick button.
    ContactEdit->setReadOnly(false);
    ContactPickBtn = pick();
    WorkTypeEdit = code(20);
    WorkTypePickBtn = pick();
    WorkTypeLabel = new QLabel(JobGroup);
    Location1Edit = line(40);
    Location2Edit = line(40);
    Location3Edit = line(40);
    BudgetTitle = new QLabel(QStringLiteral("Fixed price :"), JobGroup);
    BudgetEdit = new ui::NumberBox(JobGroup);
    StartDatePicker = ui::longDateEdit(JobGroup);
    EndDatePicker = ui::longDateEdit(JobGroup);
    BarCodeEdit = line(25);
    GenBarCodeBtn = new QPushButton(QStringLiteral("Generate bar code"), JobGroup);
    BayNoSpin = new QSpinBox(JobGroup);
    BayNoSpin->setRange(0, 9999);
    RegioEdit = line(25);
    ServiceEdit = new QLineEdit(JobGroup);
    ServiceEdit->setMaxLength(50);
    ServicePickBtn = pick();
    ServiceLabel = new QLabel(JobGroup);
    NotesMemo = new QPlainTextEdit(JobGroup);
    NotesMemo->setMaximumHeight(60);
    // QPlainTextEdit has no maximum length of its own, so longer text is cut back here. With 260
    // characters the first 250 are put back; that fires textChanged once more, finds 250 and
    // stops, so the handler does not loop.
    connect(NotesMemo, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = NotesMemo->toPlainText();
        if (text.size() > 250)
            NotesMemo->setPlainText(text.left(250));
    });
    CheckByEdit = code(50);
    CheckByPickBtn = pick();
    CheckByLabel = new QLabel(JobGroup);
    TestByEdit = code(50);
    TestByPickBtn = pick();
    TestByLabel = new QLabel(JobGroup);
    auto* priority = new QGroupBox(QStringLiteral("Priority"), JobGroup);
    LowRadio = new QRadioButton(QStringLiteral("Low"), priority);
    MediumRadio = new QRadioButton(QStringLiteral("Medium"), priority);
    HighRadio = new QRadioButton(QStringLiteral("High"), priority);
    priorityGroup_ = new QButtonGroup(this);
    // The button ids are the values exchanged with the PRIORITY field: 0 low, 1 medium, 2 high.
    // showJob looks the button up by id and saveCard takes the checked id, so renumbering them
    // would change the meaning of stored cards.
    priorityGroup_->addButton(LowRadio, 0);
    priorityGroup_->addButton(MediumRadio, 1);
    priorityGroup_->addButton(HighRadio, 2);
    LowRadio->setChecked(true);
    auto* priorityLayout = new QHBoxLayout(priority);
    priorityLayout->addWidget(LowRadio);
    priorityLayout->addWidget(MediumRadio);
    priorityLayout->addWidget(HighRadio);
    ClosedCheck = new QCheckBox(QStringLiteral("Job is closed"), JobGroup);

    // The three staff boxes share one lookup and differ only in the label they fill. Like the work
    // type and service boxes they react to textChanged, so showJob gets the descriptions filled
    // just by setting the codes.
    connect(EmpCodeEdit, &QLineEdit::textChanged, this, [this] { employeeLabel(EmpCodeEdit, EmpNameLabel); });
    connect(CheckByEdit, &QLineEdit::textChanged, this, [this] { employeeLabel(CheckByEdit, CheckByLabel); });
    connect(TestByEdit, &QLineEdit::textChanged, this, [this] { employeeLabel(TestByEdit, TestByLabel); });
    connect(WorkTypeEdit, &QLineEdit::textChanged, this, [this] { workTypeLabel(); });
    connect(ServiceEdit, &QLineEdit::textChanged, this, [this] { serviceLabel(); });
    connect(ContactEdit, &QLineEdit::textChanged, this, [this] { contactChanged(); });
    connect(EmpPickBtn, &QPushButton::clicked, this, [this] { EmpPickBtnClick(); });
    connect(CheckByPickBtn, &QPushButton::clicked, this, [this] { CheckByPickBtnClick(); });
    connect(TestByPickBtn, &QPushButton::clicked, this, [this] { TestByPickBtnClick(); });
    connect(WorkTypePickBtn, &QPushButton::clicked, this, [this] { WorkTypePickBtnClick(); });
    connect(ServicePickBtn, &QPushButton::clicked, this, [this] { ServicePickBtnClick(); });
    connect(ContactPickBtn, &QPushButton::clicked, this, [this] { ContactPickBtnClick(); });
    connect(GenBarCodeBtn, &QPushButton::clicked, this, [this] { GenBarCodeBtnClick(); });

    auto* g = new QGridLayout(JobGroup);
    int row = 0;
    const auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), JobGroup); };
    g->addWidget(label("Code :"), row, 0);
    g->addWidget(JobNoEdit, row, 1);
    g->addWidget(label("Bar code :"), row, 3);
    g->addWidget(BarCodeEdit, row, 4);
    g->addWidget(GenBarCodeBtn, row, 5);
    ++row;
    g->addWidget(label("Description :"), row, 0);
    g->addWidget(DescEdit, row, 1, 1, 5);
    ++row;
    g->addWidget(label("Staff member :"), row, 0);
    g->addWidget(EmpCodeEdit, row, 1);
    g->addWidget(EmpPickBtn, row, 2);
    g->addWidget(EmpNameLabel, row, 3, 1, 3);
    ++row;
    g->addWidget(label("Contact :"), row, 0);
    g->addWidget(ContactEdit, row, 1);
    g->addWidget(ContactPickBtn, row, 2);
    g->addWidget(label("Registration No. :"), row, 3);
    g->addWidget(RegioEdit, row, 4);
    ++row;
    g->addWidget(label("Job type :"), row, 0);
    g->addWidget(WorkTypeEdit, row, 1);
    g->addWidget(WorkTypePickBtn, row, 2);
    g->addWidget(WorkTypeLabel, row, 3, 1, 3);
    ++row;
    g->addWidget(label("Delivery address :"), row, 0);
    g->addWidget(Location1Edit, row, 1);
    g->addWidget(label("Work bay :"), row, 3);
    g->addWidget(BayNoSpin, row, 4);
    ++row;
    g->addWidget(Location2Edit, row, 1);
    g->addWidget(BudgetTitle, row, 3);
    g->addWidget(BudgetEdit, row, 4);
    ++row;
    g->addWidget(Location3Edit, row, 1);
    g->addWidget(priority, row, 3, 1, 3);
    ++row;
    g->addWidget(label("Planned start :"), row, 0);
    g->addWidget(StartDatePicker, row, 1);
    g->addWidget(label("Planned finish :"), row, 3);
    g->addWidget(EndDatePicker, row, 4);
    ++row;
    g->addWidget(label("Standard service :"), row, 0);
    g->addWidget(ServiceEdit, row, 1);
    g->addWidget(ServicePickBtn, row, 2);
    g->addWidget(ServiceLabel, row, 3, 1, 3);
    ++row;
    g->addWidget(label("Checked by :"), row, 0);
    g->addWidget(CheckByEdit, row, 1);
    g->addWidget(CheckByPickBtn, row, 2);
    g->addWidget(CheckByLabel, row, 3, 1, 3);
    ++row;
    g->addWidget(label("Test by :"), row, 0);
    g->addWidget(TestByEdit, row, 1);
    g->addWidget(TestByPickBtn, row, 2);
    g->addWidget(TestByLabel, row, 3, 1, 3);
    ++row;
    g->addWidget(label("Notes :"), row, 0);
    g->addWidget(NotesMemo, row, 1, 1, 4);
    g->addWidget(ClosedCheck, row, 5);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(4, 1);

    auto* jobNav = new QHBoxLayout;
    jobNav->addWidget(new QLabel(QStringLiteral("Job cards :"), this));
    JobNavigator = new ui::RecordNavigator(this, [this](int s) { moveJob(s); });
    jobNav->addWidget(JobNavigator);
    jobNav->addStretch();

    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    NewBtn = new QPushButton(QStringLiteral("New"), this);
    EditBtn = new QPushButton(QStringLiteral("Edit"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    DeleteBtn->setToolTip(QStringLiteral("Delete Job and related ledger entries"));
    SearchJobsBtn = new QPushButton(QStringLiteral("Search Jobs"), this);
    JobLabelBtn = new QPushButton(QStringLiteral("Job label"), this);
    JobSheetBtn = new QPushButton(QStringLiteral("Job sheet"), this);
    connect(JobLabelBtn, &QPushButton::clicked, this, [this] { JobLabelBtnClick(); });
    connect(JobSheetBtn, &QPushButton::clicked, this, [this] { JobSheetBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(SearchJobsBtn, &QPushButton::clicked, this, [this] { SearchJobsBtnClick(); });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {ExitBtn, NewBtn, EditBtn, CancelBtn, SaveBtn, DeleteBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {SearchJobsBtn, JobLabelBtn, JobSheetBtn})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CustomerGroup);
    layout->addWidget(JobGroup, 1);
    layout->addLayout(jobNav);
    layout->addLayout(buttons);
    resize(960, 680);
    // The form starts out browsing, where this button is not shown; setMode brings it back for
    // adding and editing.
    GenBarCodeBtn->hide();

    // The job card form has no function keys of its own.
    mode_ = std::make_unique<ui::RecordMode>(this);
    // Without function keys the buttons below are the way to change mode. RecordMode enables and
    // disables the controls, while the flags bBrowsing, bAdding and bEditing stay with the form
    // and are passed on by setMode.
    mode_->setFunctionKeys(false);
    mode_->setButtons({.add = NewBtn, .edit = EditBtn, .save = SaveBtn, .cancel = CancelBtn, .remove = DeleteBtn,
                       .exit = ExitBtn});
    mode_->addBrowseWidget(CustomerGroup);
    // Picking another customer is refused while bFromClient is set, even in browse mode. The rule
    // reads the flag when it is evaluated, so the flag may be set after construction.
    mode_->setRule(CliPickBtn, [this](ui::RecordMode::State s) { return s == ui::RecordMode::Browse && !bFromClient; });
    mode_->addBrowseWidget(JobNavigator);
    mode_->addEntryWidget(JobGroup);
    // The job number can be typed only on a new card. On an existing card it is part of the key
    // that saveCard, the contact link and the deletion use, so it stays fixed during an edit.
    mode_->setRule(JobNoEdit, [](ui::RecordMode::State s) { return s == ui::RecordMode::Add; });
    // Back to browsing the focus goes to the customer box, never on to "Delete", which asks no
    // question: a stray Space after Save would delete the card just saved.
    mode_->setFocusTargets(CliCodeEdit, JobNoEdit);
}

// Defaulted here, where RecordMode is a complete type, because the unique_ptr that holds it needs
// the full type to delete it.
TQORJobsForm::~TQORJobsForm() = default;

// Loads the company, the customers and the opening job card once, then enters the mode the opener
// asked for. A given sDesc starts a new card with that description and wins over bEditing;
// bEditing alone opens the card found for editing; otherwise the form just browses.
void TQORJobsForm::FormActivate()
{
    // A form can be activated many times while it is open. Only the first activation after opening
    // loads data; a later one would otherwise reset the mode and overwrite what is being typed.
    if (bTablesOpen)
        return;
    bJobOk = false;
    sNewJobCard.clear();
    for (QLabel* l : {CliNameLabel, EmpNameLabel, WorkTypeLabel, ServiceLabel, CheckByLabel, TestByLabel})
        l->clear();
    GenBarCodeBtn->hide();
    mode_->refresh();  // the customer pick follows bFromClient
    QString busName;
    try {
        const company::CompanySettings company = company::companySettings(connection(), iCoyCode);
        if (company.found) {
            busName = company.name;
            bHasBudgets = company.budgetsOn;
        }
        // Set only once the settings were read. After a database error it stays false, so the next
        // activation tries again.
        bTablesOpen = true;
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    setWindowTitle(QStringLiteral("Maintaining customer job cards for :  ") + busName);
    BudgetTitle->setVisible(bHasBudgets);
    BudgetEdit->setVisible(bHasBudgets);
    // The mode has to be settled before the customer list is read, but whether there is a card to
    // edit is known only afterwards. The check further down falls back to browsing if there is
    // none.
    if (bEditing)
        bBrowsing = false;
    setMode();
    readCustomers();
    // Without a customer from the opener the first one in record order is used. With no customers
    // at all, value(0) yields an empty code instead of failing.
    QString start = sCliCode.trimmed();
    if (start.isEmpty())
        start = customers_.value(0);
    // setText with the text already in the box emits no textChanged, so the lookup would not run.
    // This matters on reopening with the same customer, and with an empty code on first opening.
    if (CliCodeEdit->text() == start)
        showCustomer();
    else
        CliCodeEdit->setText(start);
    // showCustomer has already loaded the jobs and stands on the first one. This second read moves
    // to the card the opener named; if that customer has no such card, the first one stays.
    if (!sJobCard.isEmpty())
        readJobs(sJobCard.trimmed());
    if (!sDesc.isEmpty()) {
        // NewBtnClick does nothing unless the form is browsing, so an edit requested by the opener
        // is dropped first.
        bEditing = false;
        bBrowsing = true;
        NewBtnClick();
        // NewBtnClick may have refused, for a missing or closed customer. The description is
        // filled in only if a new card was really started.
        if (bAdding) {
            DescEdit->setText(sDesc);
            SaveBtn->setEnabled(true);
        }
    } else if (bEditing) {
        if (jobAt_ < 0) {
            bEditing = false;
            bBrowsing = true;
            setMode();
        } else {
            DescEdit->setFocus();
        }
    }
}

// Clearing bTablesOpen lets the next FormActivate load everything again on a fresh connection.
void TQORJobsForm::FormClose()
{
    closeConnection();
    bTablesOpen = false;
}

// Turns the three flags into one RecordMode state. bBrowsing is tested first, then bAdding, and
// whatever remains counts as editing. Call it after changing the flags: until then the controls
// still follow the previous mode.
void TQORJobsForm::setMode()
{
    const auto state = bBrowsing ? ui::RecordMode::Browse : bAdding ? ui::RecordMode::Add : ui::RecordMode::Edit;
    mode_->setMode(state);
    GenBarCodeBtn->setVisible(state != ui::RecordMode::Browse);
}

// Keeps only the codes, in record order, for the customer navigator and the default customer. Must
// be called again after a customer is added, or the navigator would not know the new code.
void TQORJobsForm::readCustomers()
{
    customers_.clear();
    if (!hasConnection())
        return;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = :coy ORDER BY ") + db::identity());
        q.bind(QStringLiteral("coy"), iCoyCode);
        q.open();
        for (; !q.eof(); q.next())
            customers_.append(q.asString(QStringLiteral("CLICODE")));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Steps -2 and 2 jump to the first and last customer; other steps move relative to the code in the
// box and stop at the ends. With five customers, a step of 1 from index 4 gives 5, which is
// clamped back to 4. A code that is not in the list leads to the first customer, whatever the
// relative step.
void TQORJobsForm::moveCustomer(int step)
{
    if (!bBrowsing || customers_.isEmpty())
        return;
    int at = customers_.indexOf(CliCodeEdit->text().trimmed());
    if (step == -2)
        at = 0;
    else if (step == 2)
        at = int(customers_.size()) - 1;
    else
        at = std::clamp(at < 0 ? 0 : at + step, 0, int(customers_.size()) - 1);
    CliCodeEdit->setText(customers_.at(at));
}

// Looks up the typed code, sets customerFound_ and bCustClosed for the other handlers, and always
// goes on to reload the jobs. For an unknown or half-typed code customerFound_ is false, so
// readJobs empties the list and the card of the previous customer does not stay on screen.
void TQORJobsForm::showCustomer()
{
    if (!hasConnection())
        return;
    const QString code = CliCodeEdit->text().trimmed();
    customerFound_ = false;
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT FULLNAME, CANBILL FROM CLIENTS WHERE COYCODE = :coy AND CLICODE = :code"));
        q.bind(QStringLiteral("coy"), iCoyCode);
        q.bind(QStringLiteral("code"), code);
        q.open();
        if (!code.isEmpty() && !q.eof()) {
            customerFound_ = true;
            // A CANBILL of 0 marks the customer as closed. Existing cards can still be viewed and
            // edited; only NewBtnClick refuses.
            bCustClosed = q.asInt(QStringLiteral("CANBILL")) == 0;
            QString name = q.asString(QStringLiteral("FULLNAME"));
            if (bCustClosed)
                name += QStringLiteral(" ") + QStringLiteral(" is closed.");
            CliNameLabel->setText(name);
        } else {
            CliNameLabel->setText(QStringLiteral("Cannot find this client."));
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    readJobs();
}

// Rebuilds the list of record ids for the customer shown and displays one card. showJobNo selects
// the card to stand on; when it is empty or not found, the first card is taken. With no cards
// jobAt_ stays -1, which the other handlers read as "no card".
void TQORJobsForm::readJobs(const QString& showJobNo)
{
    jobRows_.clear();
    jobAt_ = -1;
    if (hasConnection() && customerFound_) {
        try {
            db::Query q(connection());
            q.setSql(QStringLiteral("SELECT JOBNO FROM CLIJOBS WHERE CLIENTCOY = :cc ORDER BY ") + db::identity());
            // Job cards refer to their customer by one key built from code and company, not by two
            // fields. SearchJobsBtnClick and NewBtnClick build the same key.
            q.bind(QStringLiteral("cc"), company::linkKey(CliCodeEdit->text(), iCoyCode));
            q.open();
            for (; !q.eof(); q.next()) {
                // The size before the append is the index this row is about to get. If the third
                // row matches, two ids are already stored and jobAt_ becomes 2.
                if (!showJobNo.isEmpty() && q.asString(QStringLiteral("JOBNO")) == showJobNo)
                    jobAt_ = int(jobRows_.size());
                jobRows_.append(q.recordId());
            }
        } catch (const db::Error& e) {
            ui::showError(e.message());
        }
    }
    if (jobAt_ < 0 && !jobRows_.isEmpty())
        jobAt_ = 0;
    showJob();
}

// Same steps as moveCustomer, but on positions instead of codes. The list is not empty here, and
// readJobs then always leaves jobAt_ on a valid row.
void TQORJobsForm::moveJob(int step)
{
    if (!bBrowsing || jobRows_.isEmpty())
        return;
    if (step == -2)
        jobAt_ = 0;
    else if (step == 2)
        jobAt_ = int(jobRows_.size()) - 1;
    else
        jobAt_ = std::clamp(jobAt_ + step, 0, int(jobRows_.size()) - 1);
    showJob();
}

// Puts the form in the state of an empty card: zero amount, start today, finish 30 days later, low
// priority, open. shown_ is emptied too, so no earlier record remains as the basis for a later
// save. Callers set showing_ first, because clearing the contact box fires contactChanged.
void TQORJobsForm::clearJob()
{
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{JobNoEdit, DescEdit, EmpCodeEdit, ContactEdit, WorkTypeEdit,
                                                          Location1Edit, Location2Edit, Location3Edit, BarCodeEdit,
                                                          RegioEdit, ServiceEdit, CheckByEdit, TestByEdit})
        e->clear();
    for (QLabel* l : {EmpNameLabel, WorkTypeLabel, ServiceLabel, CheckByLabel, TestByLabel})
        l->clear();
    BudgetEdit->setText(QStringLiteral("0.00"));
    StartDatePicker->setDate(sys::today());
    EndDatePicker->setDate(sys::today().addDays(30));
    BayNoSpin->setValue(0);
    NotesMemo->clear();
    LowRadio->setChecked(true);
    ClosedCheck->setChecked(false);
    sOldContact.clear();
    shown_.clear();
}

// Reads the card at jobAt_ afresh and fills the boxes. showing_ is true throughout, so that
// changes made by the form are not taken for the user's; each way out has to set it back to false,
// or clearing a contact by hand would stop working.
void TQORJobsForm::showJob()
{
    showing_ = true;
    if (jobAt_ < 0 || !hasConnection()) {
        clearJob();
        showing_ = false;
        return;
    }
    try {
        db::Query q(connection());
        db::openRow(q, QStringLiteral("CLIJOBS"), jobRows_.at(jobAt_));
        // The record may have been deleted since the list was read. The form then shows an empty
        // card, though the id stays in jobRows_ until the next readJobs.
        if (q.eof()) {
            clearJob();
        } else {
            // Remembers the record as it was displayed. saveCard writes through shown_, which uses
            // this to notice a change made at another workstation in the meantime.
            shown_.show(q, jobRows_.at(jobAt_));
            const auto text = [&q](const char* field) { return q.asString(QString::fromLatin1(field)); };
            JobNoEdit->setText(text("JOBNO"));
            DescEdit->setText(text("DESC"));
            EmpCodeEdit->setText(text("EMPCODE"));
            WorkTypeEdit->setText(text("WORKTYPE"));
            Location1Edit->setText(text("LOCATION1"));
            Location2Edit->setText(text("LOCATION2"));
            Location3Edit->setText(text("LOCATION3"));
            BudgetEdit->setMoney(q.asMoney(QStringLiteral("BUDGET")));
            StartDatePicker->setDate(q.asDate(QStringLiteral("STARTDATE")));
            EndDatePicker->setDate(q.asDate(QStringLiteral("ENDDATE")));
            BarCodeEdit->setText(text("CLIJOBNO"));
            BayNoSpin->setValue(int(q.asInt(QStringLiteral("BAYNO"))));
            RegioEdit->setText(text("REGIOID"));
            ServiceEdit->setText(text("REASON"));
            NotesMemo->setPlainText(text("JOBNOTES"));
            CheckByEdit->setText(text("CHECKBY"));
            TestByEdit->setText(text("TESTBY"));
            const int priority = int(q.asInt(QStringLiteral("PRIORITY")));
            // button() returns null for an id that is not in the group, so a stored value outside
            // 0 to 2 is brought into range first: 7 selects high, -1 selects low.
            priorityGroup_->button(std::clamp(priority, 0, 2))->setChecked(true);
            ClosedCheck->setChecked(!jobs::isJobCardOpen(q.value(QStringLiteral("JOBOPEN"))));
            resolveContact(text("JOBNO"));
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    showing_ = false;
}

// Finds the job's contact through its link and shows the joined name. It runs inside showJob, on
// which it relies twice: showing_ must be true, or clearing the box here would make contactChanged
// drop the link just being read, and database errors are caught there.
void TQORJobsForm::resolveContact(const QString& jobNo)
{
    sOldContact.clear();
    ContactEdit->clear();
    const QString cliCode = CliCodeEdit->text().trimmed();
    const QString conCode = jobs::jobContactCode(connection(), iCoyCode, cliCode, jobNo);
    if (conCode.isEmpty())
        return;
    db::Query contact(connection());
    contact.setSql(QStringLiteral("SELECT FIRSTNAME, LASTNAME FROM CONTACTS WHERE CONTCODE = :code"));
    contact.bind(QStringLiteral("code"), conCode);
    contact.open();
    if (contact.eof()) {
        // The contact is gone: so is the job's reference to it.
        jobs::removeJobContact(connection(), iCoyCode, cliCode, jobNo);
        return;
    }
    sOldContact = conCode;
    ContactEdit->setText(
        sys::joinedName({contact.asString(QStringLiteral("FIRSTNAME")), contact.asString(QStringLiteral("LASTNAME"))}));
}

// Stores sNewContact as the contact of the given job; callers set that field first. An empty job
// number is ignored, since there would be no card to link to. Errors are shown here and not passed
// on, so a failed link does not undo a saved card.
void TQORJobsForm::writeJobContact(const QString& jobNo)
{
    if (!hasConnection() || jobNo.trimmed().isEmpty())
        return;
    const QString cliCode = CliCodeEdit->text().trimmed();
    try {
        jobs::setJobContact(connection(), iCoyCode, cliCode, jobNo, sNewContact);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Reacts only when the user empties the box: the chosen contact is forgotten and the job's link is
// rewritten at once with an empty code, without waiting for Save. Text that is merely changed is
// ignored, as are changes made while showing_ is set.
void TQORJobsForm::contactChanged()
{
    if (showing_ || !ContactEdit->text().isEmpty())
        return;
    sNewContact.clear();
    if (!JobNoEdit->text().trimmed().isEmpty())
        writeJobContact(JobNoEdit->text().trimmed());
}

// Common lookup behind the description labels. An empty code, or a database without the table,
// gives a blank label; a code without a row gives the notFound text. Table and field names are put
// into the SQL as text, so they must be fixed names from the code; the typed code is bound as a
// value.
void TQORJobsForm::codeLabel(QLabel* label, const QString& table, const QString& codeField,
                             const QString& descField, const QString& code, const QString& notFound)
{
    if (code.trimmed().isEmpty() || !hasConnection() || !connection().hasTable(table)) {
        label->clear();
        return;
    }
    try {
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE COYCODE = :coy AND %3 = :code").arg(descField, table, codeField));
        q.bind(QStringLiteral("coy"), iCoyCode);
        q.bind(QStringLiteral("code"), code.trimmed());
        q.open();
        label->setText(q.eof() ? notFound : q.asString(descField));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TQORJobsForm::employeeLabel(ui::CodeBox* box, QLabel* label)
{
    codeLabel(label, QStringLiteral("TIMCODE"), QStringLiteral("EMPCODE"), QStringLiteral("EMPFULLNA"), box->text(),
              QStringLiteral("Cannot find this employee code."));
}

void TQORJobsForm::workTypeLabel()
{
    codeLabel(WorkTypeLabel, QStringLiteral("JOBTYPE"), QStringLiteral("TYPECODE"), QStringLiteral("TYPEDESC"),
              WorkTypeEdit->text(), QStringLiteral("Cannot find this work type."));
}

void TQORJobsForm::serviceLabel()
{
    codeLabel(ServiceLabel, QStringLiteral("QJSERVICE"), QStringLiteral("SERVCODE"), QStringLiteral("SERVDESCR"),
              ServiceEdit->text(), QStringLiteral("Could not find that service."));
}

// Starts a new card for the customer shown. It needs an open, existing customer, switches the
// flags, empties the boxes and then proposes a job number and a delivery address. jobAt_ is left
// alone, so Cancel can return to the card shown before.
void TQORJobsForm::NewBtnClick()
{
    if (!bBrowsing)
        return;
    if (customers_.isEmpty() || !customerFound_) {
        ui::beep();
        ui::refuse(QStringLiteral("Cannot create a job card.  Click 'New' to create a customer."));
        return;
    }
    if (bCustClosed) {
        ui::beep();
        ui::refuse(QStringLiteral("Cannot create new jobs for a closed customer."));
        return;
    }
    const QString cliCode = CliCodeEdit->text().trimmed();
    bAdding = true;
    bBrowsing = false;
    bEditing = false;
    // JobNoEdit is emptied and ContactEdit after it; under showing_ neither is taken as the user
    // removing a contact.
    showing_ = true;
    clearJob();
    ContactEdit->clear();
    showing_ = false;
    sNewContact.clear();
    try {
        const QString last = scalarText(connection(), QStringLiteral("SELECT LASTJOBNO FROM CLIENTS WHERE COYCODE = ? AND CLICODE = ?"),
                                        {iCoyCode, cliCode});
        // The number is only an offer, worked out from the customer's LASTJOBNO. addJobCard
        // settles the final one at Save, when another workstation may have taken this one.
        iJobNo = jobs::NextJobNumber(last);
        JobNoEdit->setText(jobs::jobNumberFor(cliCode, iJobNo));
        db::Query wip(connection());
        wip.setSql(QStringLiteral("SELECT * FROM CLIWIP WHERE CLIENTCOY = :cc"));
        wip.bind(QStringLiteral("cc"), company::linkKey(cliCode, iCoyCode));
        wip.open();
        if (!wip.eof()) {
            // The first street line decides for all three lines. If ADDRESS1 is filled, ADDRESS1
            // to ADDRESS3 are copied; if it is empty, POSTADDR1 to POSTADDR3 are, even when
            // ADDRESS2 has text. The two addresses are never mixed.
            const bool street = !wip.asString(QStringLiteral("ADDRESS1")).isEmpty();
            const QString prefix = street ? QStringLiteral("ADDRESS") : QStringLiteral("POSTADDR");
            Location1Edit->setText(wip.asString(prefix + QLatin1Char('1')));
            Location2Edit->setText(wip.asString(prefix + QLatin1Char('2')));
            Location3Edit->setText(wip.asString(prefix + QLatin1Char('3')));
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    setMode();
}

void TQORJobsForm::EditBtnClick()
{
    if (!bBrowsing)
        return;
    if (jobAt_ < 0) {
        ui::refuse(QStringLiteral("Nothing to edit."));
        return;
    }
    bEditing = true;
    bBrowsing = false;
    // A contact chosen for an earlier card must not be carried over. saveCard writes a link only
    // when sNewContact is filled, so an edit that leaves the contact alone keeps the existing one.
    sNewContact.clear();
    setMode();
    DescEdit->setFocus();
}

void TQORJobsForm::CancelBtnClick()
{
    if (bBrowsing)
        return;
    // When another screen drives the form, cancelling ends the dialog as rejected. The flags go
    // back to browsing first, so the form no longer counts as being edited when it closes.
    if (bFrmControl) {
        bBrowsing = true;
        bAdding = bEditing = false;
        done(QDialog::Rejected);
        return;
    }
    bBrowsing = true;
    bAdding = bEditing = false;
    setMode();
    // Reading the card again from the database discards whatever was typed and restores the card
    // at jobAt_.
    showJob();
}

void TQORJobsForm::ExitBtnClick()
{
    if (bBrowsing)
        done(QDialog::Accepted);
}

// Collects the boxes into one entry record and adds or changes the card. True means it was stored;
// on false the user has been told and the caller must stay in the current mode so that the typed
// data is kept. The flags are left to SaveBtnClick, as bAdding is still needed after the write.
bool TQORJobsForm::saveCard()
{
    const JobCardKey key{
        .coyCode = iCoyCode, .cliCode = CliCodeEdit->text().trimmed(), .jobNo = JobNoEdit->text().trimmed()};
    JobCardEntries e;
    e.jobNo = JobNoEdit->text().trimmed();
    e.barCode = BarCodeEdit->text().trimmed();
    e.description = DescEdit->text();
    e.empCode = EmpCodeEdit->text();
    e.testBy = TestByEdit->text();
    e.checkBy = CheckByEdit->text();
    e.contact = ContactEdit->text();
    e.workType = WorkTypeEdit->text();
    e.location1 = Location1Edit->text();
    e.location2 = Location2Edit->text();
    e.location3 = Location3Edit->text();
    e.regioId = RegioEdit->text();
    e.reason = ServiceEdit->text();
    e.notes = NotesMemo->toPlainText();
    e.bayNo = BayNoSpin->value();
    // checkedId is -1 when no button is checked; that is stored as 0, low.
    e.priority = std::max(0, priorityGroup_->checkedId());
    e.closed = ClosedCheck->isChecked();
    // An amount that cannot be read as money counts as zero, as does any amount when the company
    // does not use budgets.
    e.budget = bHasBudgets ? BudgetEdit->money().value_or(sys::Money()) : sys::Money();
    e.startDate = StartDatePicker->date();
    e.endDate = EndDatePicker->date();
    JobCardSaveResult result;
    try {
        if (bAdding)
            result = addJobCard(connection(), key, e, jobs::jobNumberFor(key.cliCode, iJobNo), sys::today());
        else if (jobAt_ >= 0) {
            if (!shown_.save(connection(), [&] { result = changeJobCard(connection(), key, jobRows_.at(jobAt_), e); }))
                return false;  // changed at another workstation: the user was told, the form keeps what was typed
        } else
            result.outcome = JobCardSave::Missing;
    } catch (const db::Error& error) {
        ui::showWriteFailure(error, kSaveFailed);
        return false;
    }
    switch (result.outcome) {
    case JobCardSave::Saved:
        break;
    case JobCardSave::TooLong:
        ui::refuse(kJobCodeTooLong);
        return false;
    case JobCardSave::Duplicate:
        ui::refuse(kDuplicatedJob);
        ui::showFailure(kSaveFailed);
        return false;
    case JobCardSave::Missing:
        ui::showFailure(kSaveFailed);
        return false;
    }
    if (bAdding) {
        // The number taken when the card was written, which may follow the one offered at New.
        sNewJobCard = result.jobNo;
        iJobNo = result.suffix;
        JobNoEdit->setText(result.jobNo);
    }
    // The link is written after the card because a new card's number is final only now. Both
    // conditions are needed: a picked contact whose name was then cleared is not to be linked.
    if (!ContactEdit->text().isEmpty() && !sNewContact.isEmpty())
        writeJobContact(result.jobNo);
    return true;
}

void TQORJobsForm::SaveBtnClick()
{
    if (bBrowsing || !hasConnection())
        return;
    if (!saveCard())
        return;
    // Read after saveCard, which may have replaced the number in the box with the one actually
    // taken. The reload below uses it to stand on the saved card.
    const QString jobNo = JobNoEdit->text().trimmed();
    bJobOk = true;
    bBrowsing = true;
    bAdding = bEditing = false;
    setMode();
    readJobs(jobNo);
    // A form opened for a single card closes itself after the save. The opener can then read
    // bJobOk and, for an added card, sNewJobCard.
    if (!sDesc.isEmpty() || bFrmControl)
        done(QDialog::Accepted);
}

// Deletes the card shown, unless it still has unbilled ledger entries. Apart from the early
// refusals, every outcome ends in re-reading the list, so the form also matches the database after
// a failure or a deletion made elsewhere.
void TQORJobsForm::DeleteBtnClick()
{
    if (!bBrowsing || !hasConnection())
        return;
    if (jobAt_ < 0) {
        ui::refuse(QStringLiteral("Nothing to delete."));
        return;
    }
    const JobCardKey card{
        .coyCode = iCoyCode, .cliCode = CliCodeEdit->text().trimmed(), .jobNo = JobNoEdit->text().trimmed()};
    try {
        if (jobHasUnbilledEntries(connection(), card)) {
            ui::refuse(QStringLiteral("Cannot delete job.  There are unbilled ledger entries!"));
            return;
        }
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const bool deleted = deleteJobCard(connection(), card);
        QGuiApplication::restoreOverrideCursor();
        if (!deleted) {
            // Another workstation removed it meanwhile.
            ui::refuse(QStringLiteral("Nothing to delete."));
        }
    } catch (const db::GstLockedError& e) {
        QGuiApplication::restoreOverrideCursor();
        ui::refuse(e.message());
    } catch (const db::Error&) {
        QGuiApplication::restoreOverrideCursor();
        ui::showFailure(QStringLiteral("The job card could not be deleted; nothing was removed."));
    }
    // readJobs goes back to the first card, so the old position is kept and applied afterwards.
    // Deleting index 2 of three cards leaves two, and min(2, 1) shows index 1; deleting index 0
    // shows the card that moved up.
    const int at = jobAt_;
    readJobs();
    if (!jobRows_.isEmpty()) {
        jobAt_ = std::min(at, int(jobRows_.size()) - 1);
        showJob();
    }
}

// Only fills the box; the code becomes part of the card when it is saved.
void TQORJobsForm::GenBarCodeBtnClick()
{
    if (bBrowsing || !hasConnection())
        return;
    try {
        BarCodeEdit->setText(jobs::GenerateJobBarCode(connection(), iCoyCode));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TQORJobsForm::CliPickBtnClick()
{
    if (!bBrowsing)
        return;
    company::pickCustomerCode(this, iCoyCode, CliCodeEdit);
}

// The list is read again before the code is set, so that the navigator can already find the new
// customer when the box changes and its jobs are loaded.
void TQORJobsForm::NewCliBtnClick()
{
    if (!bBrowsing)
        return;
    const QString code = company::addCustomerCode(this, iCoyCode);
    if (!code.isEmpty()) {
        readCustomers();
        CliCodeEdit->setText(code);
    }
}

// Shared by the three staff boxes. The list's select button is enabled only while a card is being
// entered, and the result is checked against the mode once more before the box is changed.
void TQORJobsForm::pickEmployee(ui::CodeBox* box)
{
    TEmpListForm list(this);
    list.iCoyCode = iCoyCode;
    list.SelectButton->setEnabled(!bBrowsing);
    if (ui::showModal(list) == QDialog::Accepted && !bBrowsing)
        box->setText(list.CodeHolder);
}

void TQORJobsForm::EmpPickBtnClick()
{
    pickEmployee(EmpCodeEdit);
}

void TQORJobsForm::CheckByPickBtnClick()
{
    pickEmployee(CheckByEdit);
}

void TQORJobsForm::TestByPickBtnClick()
{
    pickEmployee(TestByEdit);
}

void TQORJobsForm::WorkTypePickBtnClick()
{
    TWorkTypeForm list(this);
    list.SelectButton->setEnabled(!bBrowsing);
    if (ui::showModal(list) == QDialog::Accepted && !bBrowsing)
        WorkTypeEdit->setText(list.CodeHolder);
}

void TQORJobsForm::ServicePickBtnClick()
{
    TListPOSServicesForm list(this);
    list.iCoyCode = iCoyCode;
    ui::showModal(list);
    // The choice is recognised by a filled service code and not by the dialog's result, so closing
    // the list without choosing leaves the box as it is.
    if (!list.sServiceCode.isEmpty() && !bBrowsing)
        ServiceEdit->setText(list.sServiceCode);
}

// Opens the customer's contacts by screen name, with the context carrying the customer in and the
// chosen code out. While browsing the screen can be viewed, but nothing is taken over from it.
void TQORJobsForm::ContactPickBtnClick()
{
    const QString cliCode = CliCodeEdit->text().trimmed();
    ui::ScreenContext list(this, iCoyCode);
    list.code = cliCode;
    list.caption = QStringLiteral("Contacts of : ") + CliNameLabel->text();
    list.flag = !bBrowsing;
    if (!ui::openScreen(QStringLiteral("Customer contacts"), list) || !list.done || bBrowsing)
        return;
    sNewContact = list.chosenCode;
    QString name;
    try {
        db::Query contact(connection());
        contact.setSql(QStringLiteral("SELECT FIRSTNAME, LASTNAME FROM CONTACTS WHERE CONTCODE = :code"));
        contact.bind(QStringLiteral("code"), sNewContact);
        contact.open();
        if (!contact.eof())
            name = sys::joinedName({contact.asString(QStringLiteral("FIRSTNAME")), contact.asString(QStringLiteral("LASTNAME"))});
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    // The name can be empty, if the contact has no row or no name. Without showing_ contactChanged
    // would take that as the user clearing the box and drop the code just chosen.
    showing_ = true;
    ContactEdit->setText(name);
    showing_ = false;
    if (!JobNoEdit->text().trimmed().isEmpty())
        writeJobContact(JobNoEdit->text().trimmed());
}

// Needs a found customer, because the search is limited to that customer's cards. The chosen
// number is passed to readJobs, which reloads the list and stands on it. New jobs are disabled
// there, as they are created in this form.
void TQORJobsForm::SearchJobsBtnClick()
{
    if (!bBrowsing || !customerFound_)
        return;
    TListJobsForm list(this);
    list.iCoyCode = iCoyCode;
    list.sClientCoy = company::linkKey(CliCodeEdit->text(), iCoyCode);
    list.NewJobButton->setEnabled(false);
    if (ui::showModal(list) == QDialog::Accepted && !list.sCliJobNo.isEmpty())
        readJobs(list.sCliJobNo);
}

// Uses the number in the box, so during entry it is the card being typed and not the last one
// saved.
void TQORJobsForm::JobLabelBtnClick()
{
    labels::openJobLabel(this, iCoyCode, JobNoEdit->text().trimmed());
}

void TQORJobsForm::JobSheetBtnClick()
{
    TJobSheetForm form(this);
    form.iCoyCode = iCoyCode;
    form.sCliCode = CliCodeEdit->text().trimmed();
    ui::showModal(form);
}

} // namespace jobs
