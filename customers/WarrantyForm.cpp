// The actions and invoices of one customer.
#include "customers/WarrantyForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "customers/ClientListForm.h"
#include "customers/CustomerActions.h"
#include "customers/CustomerForm.h"
#include "customers/NewClientForm.h"
#include "customers/WarrMainForm.h"
#include "customers/WarrantyDiagForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace customers {

// Shows one customer's actions and invoices and opens the forms that change them. Nearly every way
// of choosing a customer ends in setting the text of CodeEdit, whose change signal runs
// CodeEditChange; that looks the code up, stores it in currentCode_ and currentName_, and reloads
// both grids from them. The two queries live from FormActivate to FormClose and feed the grids
// directly, so a grid must let go of its query before that query is changed or destroyed.
TWarrantyForm::TWarrantyForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("WarrantyForm"))
{
    setHelpContext(1740);
    setWindowTitle(QStringLiteral("Registrations for: "));
    CodeEdit = new QLineEdit(this);
    ui::fitToColumn(CodeEdit, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    NameLabel = new QLabel(this);
    PickBtn = new QPushButton(QStringLiteral("..."), this);
    SearchNameBtn = new QPushButton(QStringLiteral("Search by name"), this);
    ActionsGrid = new ui::DataGrid(this);
    ActionsGrid->setColumns({
        {.field = QStringLiteral("CONDESC"), .title = QStringLiteral("Description"), .width = 350, .minWidth = 350},
        {.field = QStringLiteral("OPENDATE"), .title = QStringLiteral("Start date"), .width = 95},
        {.field = QStringLiteral("BEGINACT"), .title = QStringLiteral("Time"), .width = 70},
        {.field = QStringLiteral("CONDATE"), .title = QStringLiteral("Finish date"), .width = 95},
        {.field = QStringLiteral("FINACT"), .title = QStringLiteral("Time"), .width = 70},
        {.field = QStringLiteral("PAID"), .title = QStringLiteral("Payment"), .width = 75,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
    });
    InvoicesGrid = new ui::DataGrid(this);
    InvoicesGrid->setColumns({
        {.field = QStringLiteral("INVOICENO"), .title = QStringLiteral("Invoice"), .width = 100, .minWidth = 100},
        {.field = QStringLiteral("DESC"), .title = QStringLiteral("Description"), .width = 300, .minWidth = 300},
        {.field = QStringLiteral("INVDATE"), .title = QStringLiteral("Date created"), .width = 95},
        {.field = QStringLiteral("INVAMOUNT"), .title = QStringLiteral("Amount"), .width = 85,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
        {.field = QStringLiteral("DUEDATE"), .title = QStringLiteral("Due Date"), .width = 95},
    });
    // Passing the form as the context object ties each connection to the form's lifetime, so no
    // handler runs once the form is destroyed.
    const auto button = [this](const QString& text, auto handler) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    NewCustomerBtn = button(QStringLiteral("New customer"), [this] { NewCustomerBtnClick(); });
    MaintainActionsBtn = button(QStringLiteral("Maintain actions"), [this] { MaintainActionsBtnClick(); });
    ReportBtn = button(QStringLiteral("Report"), [this] { ReportBtnClick(); });
    MaintainCustomersBtn = button(QStringLiteral("Maintain customers"), [this] { MaintainCustomersBtnClick(); });
    BackBtn = button(QStringLiteral("Back"), [this] { BackBtnClick(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Code :"), this));
    top->addWidget(CodeEdit);
    top->addWidget(PickBtn);
    top->addWidget(new ui::RecordNavigator(this, [this](int s) { moveCustomer(s); }));
    top->addWidget(SearchNameBtn);
    top->addWidget(NameLabel, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {NewCustomerBtn, MaintainActionsBtn, ReportBtn, MaintainCustomersBtn})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BackBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(QStringLiteral("Actions"), this));
    // The stretch factors 2 here and 1 for the invoices share the height between the grids at
    // about two to one.
    layout->addWidget(ActionsGrid, 2);
    layout->addWidget(new QLabel(QStringLiteral("Invoices"), this));
    layout->addWidget(InvoicesGrid, 1);
    layout->addLayout(buttons);
    resize(900, 600);

    // This fires for typed text and for setText alike, so the lookup and both lists run again at
    // each keystroke that changes the text.
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(PickBtn, &QPushButton::clicked, this, [this] { PickBtnClick(); });
    connect(SearchNameBtn, &QPushButton::clicked, this, [this] { SearchNameBtnClick(); });
}

TWarrantyForm::~TWarrantyForm() = default;

void TWarrantyForm::FormActivate()
{
    try {
        // The queries are made once per connection. A repeated activation keeps them, while one
        // after FormClose finds no connection and builds them again.
        if (!hasConnection()) {
            connection();
            actions_ = std::make_unique<db::Query>(connection());
            invoices_ = std::make_unique<db::Query>(connection());
        }
        bTablesOpen = true;
        const QString busName = company::companySettings(connection(), iCoyCode).name;
        setWindowTitle(QStringLiteral("Registrations for: ") + busName);
        // The customer is chosen in order of preference: the code set by the caller, then the one
        // shown last, then the company's first by CLIENTCOY. A company with no customers leaves
        // the code empty.
        QString code = sCliCode;
        if (code.isEmpty())
            code = currentCode_;
        if (code.isEmpty())
            code = connection()
                       .scalar(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = ? ORDER BY CLIENTCOY LIMIT 1"),
                                {QString::number(iCoyCode)})
                       .toString();
        // The caller's code is used once; if it stayed, a later activation would jump back to it
        // from the customer the user had moved to.
        sCliCode.clear();
        // QLineEdit sends no textChanged when the text stays the same, so in that case the lists
        // have to be refreshed by a direct call. Otherwise setText triggers the same work through
        // the signal.
        if (CodeEdit->text() == code)
            CodeEditChange();
        else
            CodeEdit->setText(code);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// The order matters: the grids release the queries before these are destroyed, and the queries go
// before the connection they run on. currentCode_ is kept, so reopening the form can return to the
// same customer.
void TWarrantyForm::FormClose()
{
    ActionsGrid->clearSource();
    InvoicesGrid->clearSource();
    actions_.reset();
    invoices_.reset();
    closeConnection();
    bTablesOpen = false;
}

// Looks for the exact code within this company and, on a hit, takes the code and name from the
// stored row. On a miss it returns false and leaves the current customer as it was; clearing it is
// up to CodeEditChange.
bool TWarrantyForm::findCustomer(const QString& code)
{
    db::Query client(connection());
    client.setSql(QStringLiteral("SELECT CLICODE, FULLNAME FROM CLIENTS WHERE COYCODE = :coy AND CLICODE = :code"));
    client.bind(QStringLiteral("coy"), QString::number(iCoyCode));
    client.bind(QStringLiteral("code"), code);
    client.open();
    if (client.eof())
        return false;
    currentCode_ = client.asString(QStringLiteral("CLICODE"));
    currentName_ = client.asString(QStringLiteral("FULLNAME"));
    return true;
}

void TWarrantyForm::CodeEditChange()
{
    if (!hasConnection())
        return;
    const QString code = CodeEdit->text().trimmed();
    try {
        if (code.isEmpty()) {
            NameLabel->clear();
        } else if (findCustomer(code)) {
            NameLabel->setText(currentName_);
        } else {
            // Nothing may go on acting on the customer found before: the lists empty and
            // "Maintain actions" waits for a customer that exists.
            NameLabel->setText(kActionsCodeNotFound);
            currentCode_.clear();
            currentName_.clear();
        }
        // Must come after the lookup, because both lists are selected by currentCode_ and not by
        // the text in the box.
        rerunActions();
        // The grid is still reading from this query, so it is detached before the SQL is replaced
        // and attached again once the query is open.
        InvoicesGrid->clearSource();
        invoices_->setSql(QStringLiteral("SELECT * FROM CBINVOICE WHERE CLIENTCOY = :key ORDER BY ") + db::identity());
        // With no current customer an empty string is bound, so no link key is built from a blank
        // code.
        invoices_->bind(QStringLiteral("key"), currentCode_.isEmpty() ? QString() : company::linkKey(currentCode_, iCoyCode));
        invoices_->open();
        InvoicesGrid->setSource(invoices_.get());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Runs the action query again for the current customer and then picks a row. A selectId of 0 asks
// for no particular action.
void TWarrantyForm::rerunActions(qint64 selectId)
{
    // The query exists only between FormActivate and FormClose; outside that time there is nothing
    // to run.
    if (!actions_)
        return;
    ActionsGrid->clearSource();
    openCustomerActions(*actions_, iCoyCode, currentCode_);
    ActionsGrid->setSource(actions_.get());
    // The first row is the fallback and -1 stands for an empty list. With record ids 40, 52 and
    // 61, a selectId of 52 gives row 1, while 0 or an id that is no longer listed gives row 0.
    int select = !ActionsGrid->isEmpty() ? 0 : -1;
    for (int row = 0; selectId != 0 && row < ActionsGrid->rowCount(); ++row)
        if (ActionsGrid->recordId(row) == selectId)
            select = row;
    if (select >= 0)
        ActionsGrid->setCurrentRow(select);
}

qint64 TWarrantyForm::currentActionId() const
{
    return ActionsGrid->currentRecordId();
}

// Reads the company's codes afresh on each step, in the CLIENTCOY order FormActivate also uses for
// its default, so customers added or removed meanwhile are taken into account.
void TWarrantyForm::moveCustomer(int step)
{
    if (!hasConnection())
        return;
    try {
        db::Query codes(connection());
        codes.setSql(QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = :coy ORDER BY CLIENTCOY"));
        codes.bind(QStringLiteral("coy"), QString::number(iCoyCode));
        codes.open();
        QStringList list;
        for (codes.first(); !codes.eof(); codes.next())
            list << codes.asString(QStringLiteral("CLICODE"));
        if (list.isEmpty())
            return;
        // This is -1 when no customer is current, for example after an unknown code was typed;
        // prior and next then both go to the first customer.
        const int at = int(list.indexOf(currentCode_));
        int to = 0;
        switch (step) {
        case -2: to = 0; break;
        case -1: to = std::max(0, at - 1); break;
        // The step stops at the end instead of wrapping round: with five customers and the last at
        // index 4, min(4, 5) stays at 4. The cast gives std::min two arguments of the same type.
        case 1: to = at < 0 ? 0 : std::min(int(list.size()) - 1, at + 1); break;
        default: to = int(list.size()) - 1; break;
        }
        // Loading the customer is left to the change signal, so at either end of the list, where
        // the code stays the same, nothing is reloaded.
        CodeEdit->setText(list.at(to));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TWarrantyForm::PickBtnClick()
{
    TClientListForm list(this);
    list.iCoyCode = iCoyCode;
    // The client list serves as a chooser here, so its select button is made visible and usable
    // before it opens.
    list.SelectButton->setVisible(true);
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    // Closing the list without a choice keeps the customer shown.
    if (list.bSelected)
        CodeEdit->setText(list.CodeHolder);
}

// Treats the text in the code box as part of a customer name and replaces it with the code of the
// first match. While the name is being typed, CodeEditChange already looks it up as a code, so the
// label may report an unknown code until the search succeeds.
void TWarrantyForm::SearchNameBtnClick()
{
    const QString text = CodeEdit->text().trimmed();
    if (text.isEmpty() || !hasConnection())
        return;
    try {
        // Both sides are put in upper case, so "mar" finds "Corner Market". The doubled backslash
        // in the C++ literal reaches the database as a single one, the escape character for the
        // pattern.
        const QVariant code = connection().scalar(
            QStringLiteral("SELECT CLICODE FROM CLIENTS WHERE COYCODE = ? AND UPPER(FULLNAME) LIKE UPPER(?) ESCAPE '\\'"
                           " ORDER BY CLIENTCOY LIMIT 1"),
            {QString::number(iCoyCode), db::containsPattern(text, db::Wildcards::Typed)});
        // With no match the typed text stays in the box, ready to be corrected.
        if (code.isValid() && !code.isNull())
            CodeEdit->setText(code.toString());
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TWarrantyForm::NewCustomerBtnClick()
{
    TNewClientForm form(this);
    form.iCoyCode = iCoyCode;
    form.bAdding = true;
    ui::showModal(form);
    // Only a saved customer is shown; setting the code loads it through CodeEditChange.
    if (form.bSaved)
        CodeEdit->setText(form.sCliCode);
}

void TWarrantyForm::MaintainActionsBtnClick()
{
    // An unknown code leaves currentCode_ empty, so the button does nothing until a customer has
    // been found.
    if (currentCode_.isEmpty())
        return;
    TWarrMainForm form(this);
    // The form borrows this form's open connection by pointer. That holds because it is modal and
    // local to this method, so it is gone before FormClose can close the connection.
    form.customer = {.connection = &connection(),
                     .coyCode = iCoyCode,
                     .cliCode = currentCode_,
                     .fullName = currentName_,
                     .actionId = currentActionId()};
    ui::showModal(form);
    // Actions may have been added, changed or removed in the form, so the list is read again; with
    // no id passed, the first row is selected.
    rerunActions();
}

void TWarrantyForm::ReportBtnClick()
{
    TWarrantyDiagForm dialog(this);
    // Only the company is handed over. The customer shown here is not, so a report on one customer
    // needs the choice made in the dialog.
    dialog.iCoyCode = iCoyCode;
    dialog.setWindowTitle(kWarrantyDiagCaption);
    ui::showModal(dialog);
}

void TWarrantyForm::MaintainCustomersBtnClick()
{
    TCustomerForm form(this);
    form.iCoyCode = iCoyCode;
    // Passes the text as typed, not currentCode_, so a code that was not found here is handed over
    // too.
    form.sCliCode = CodeEdit->text();
    ui::showModal(form);
}

void TWarrantyForm::BackBtnClick()
{
    done(QDialog::Accepted);
}

} // namespace customers
