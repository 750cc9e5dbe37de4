// The set-up wizard's company form.
#include "shell/CBCompanyForm.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "company/AcctsListForm.h"
#include "company/CompanyControl.h"
#include "company/CompanyRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Money.h"
#include "platform/ui/Dialogs.h"

namespace shell {

// Shows the company control record and saves changes to it. The first activation checks which
// optional tables exist, opens the control table and fills the boxes; the same findings later
// decide which options a save includes. SaveBtnClick gathers the boxes into one entry, passes it
// to saveControl and, on success, reloads the boxes from the record. The description beside the
// default income account is looked up again whenever its code changes.
TCBCompanyForm::TCBCompanyForm(QWidget* parent)
    : company::CompanyEditor(parent, QStringLiteral("CBCompanyForm"), 2,
                    {{QStringLiteral("USEMAT1"), QStringLiteral("Activate customer bookings")},
                     {QStringLiteral("USEMAT2"), QStringLiteral("Use checkout scale")},
                     {QStringLiteral("USETABLE1"), QStringLiteral("Stock prices exclude tax")},
                     {QStringLiteral("INCDEFAULT"), QStringLiteral("Default income account")}})
{
    setHelpContext(100);
    setWindowTitle(CompanySetupCaption);
    // No close box: the form closes only through "E&xit".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildLayout();
}

TCBCompanyForm::~TCBCompanyForm() = default;

// Places widgets that the base class already holds, such as LastInvEdit and GstPercentEdit,
// together with those created here. It has to finish before any other method runs, since the
// pointers declared in this class are null until then.
void TCBCompanyForm::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    auto* left = new QFormLayout;
    LastInvEdit->setToolTip(QStringLiteral("This must be a whole number eg 1000, or 1, or 0"));
    left->addRow(QStringLiteral("Company name [*]"), BusNameEdit);
    left->addRow(QStringLiteral("Description"), CoyDescEdit);
    left->addRow(QStringLiteral("&Address"), Address1Edit);
    left->addRow(QString(), Address2Edit);
    left->addRow(QString(), Address3Edit);
    left->addRow(QStringLiteral("Email/web site :"), SigNameEdit);
    left->addRow(QStringLiteral("Phone Number"), PhoneEdit);
    left->addRow(QStringLiteral("Fax"), FaxEdit);
    left->addRow(QStringLiteral("Last Invoice No. :"), LastInvEdit);
    BookingsCheck = new QCheckBox(QStringLiteral("Activate customer bookings."), this);
    ScaleCheck = new QCheckBox(QStringLiteral("Use checkout scale"), this);
    PricesExclTaxCheck = new QCheckBox(QStringLiteral("Stock prices exclude tax"), this);
    left->addRow(BookingsCheck);
    left->addRow(ScaleCheck);
    left->addRow(PricesExclTaxCheck);
    auto* codes = new QHBoxLayout;
    AutoCodesCheck = new QCheckBox(QStringLiteral("Auto generate customer codes."), this);
    LastNumberLabel = new QLabel(QStringLiteral("Last customer number :"), this);
    LastNumberEdit = lineEdit(8);
    codes->addWidget(AutoCodesCheck);
    codes->addWidget(LastNumberLabel);
    codes->addWidget(LastNumberEdit);
    left->addRow(codes);
    left->addRow(RecAutoCheck);
    columns->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    auto* tax = new QGroupBox(QStringLiteral("  Sales tax settings  "), this);
    auto* taxLayout = new QFormLayout(tax);
    GstNumberEdit = new QLineEdit(this);
    // The dashes belong to the mask, so text() returns them too: typing 123456789 gives
    // 123-456-789, and that is the form SaveBtnClick puts in the entry.
    GstNumberEdit->setInputMask(QStringLiteral("xxx-xxx-xxx"));
    BasisGroup->setTitle(QStringLiteral("Accounting Basis"));
    auto* basisLayout = new QHBoxLayout(BasisGroup);
    InvoiceRadio->setText(QStringLiteral("Invoice"));
    PaymentRadio->setText(QStringLiteral("Payment"));
    basisLayout->addWidget(InvoiceRadio);
    basisLayout->addWidget(PaymentRadio);
    basisLayout->addWidget(HybridRadio);
    auto* period = new QHBoxLayout;
    // The spin box clamps what it is given, so a stored period of 0 shows as 1, and a later save
    // for a registered company passes on 1.
    GstPeriodSpin->setRange(1, 12);
    period->addWidget(GstPeriodSpin);
    period->addWidget(new QLabel(QStringLiteral("Months"), this));
    GstExclCheck = new QCheckBox(QStringLiteral("Exclusive on Invoices"), this);
    taxLayout->addRow(RegisteredCheck);
    taxLayout->addRow(QStringLiteral("Number [*]"), GstNumberEdit);
    taxLayout->addRow(QStringLiteral("Percent [*]"), GstPercentEdit);
    taxLayout->addRow(BasisGroup);
    taxLayout->addRow(QStringLiteral("No. of"), period);
    taxLayout->addRow(GstExclCheck);
    right->addWidget(tax);

    auto* account = new QFormLayout;
    auto* accountRow = new QHBoxLayout;
    IncDefaultEdit = lineEdit(20);
    IncDefaultEdit->setMinimumWidth(160);
    IncDefaultLookupBtn = new QPushButton(QStringLiteral("..."), this);
    // Push buttons in a dialog are auto-default unless told otherwise, so Enter in a text box
    // could open the account list.
    IncDefaultLookupBtn->setAutoDefault(false);
    accountRow->addWidget(IncDefaultEdit);
    accountRow->addWidget(IncDefaultLookupBtn);
    account->addRow(QStringLiteral("Default income account:"), accountRow);
    IncDefaultDescLabel = new QLabel(this);
    account->addRow(QString(), IncDefaultDescLabel);
    right->addLayout(account);
    right->addWidget(LogoImage);
    right->addStretch(1);
    columns->addLayout(right, 2);

    auto* buttons = new QHBoxLayout;
    LogoBtn->setToolTip(QStringLiteral("Load a company logo - bmp file format. Must be named 'logo.bmp'"));
    EditBtn = new QPushButton(QStringLiteral("E&dit"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    for (QPushButton* b : {LogoBtn, EditBtn, SaveBtn, CancelBtn, ExitBtn})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    auto* status = new QHBoxLayout;
    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    for (QLabel* panel : {StatusPanel1, StatusPanel2}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status->addWidget(panel);
    }
    outer->addLayout(status);

    connect(IncDefaultLookupBtn, &QPushButton::clicked, this, [this] { IncDefaultLookupBtnClick(); });
    connect(IncDefaultEdit, &QLineEdit::textChanged, this, [this] { IncDefaultChange(); });
    // Comes last because it takes the pointers as they are now; a widget created after this call
    // would be handed over as null.
    setUpModes({BusNameEdit, CoyDescEdit, Address1Edit, Address2Edit, Address3Edit, SigNameEdit, PhoneEdit,
                FaxEdit, LastInvEdit, BookingsCheck, ScaleCheck, PricesExclTaxCheck, AutoCodesCheck,
                LastNumberEdit, RecAutoCheck, RegisteredCheck, GstNumberEdit, GstPercentEdit, BasisGroup,
                GstPeriodSpin, GstExclCheck, IncDefaultEdit, IncDefaultLookupBtn});
}

void TCBCompanyForm::modeChanged()
{
    StatusPanel1->setText(bEditing ? QStringLiteral("Editing company.") : QStringLiteral("Viewing company."));
}

void TCBCompanyForm::FormActivate()
{
    // Activation can happen again, for example when a dialog opened from here closes. Returning
    // early keeps a second pass from reloading the boxes over what has been typed.
    if (bTablesOpen)
        return;
    // Set before the attempt, so a failed opening is reported once and not tried again at each
    // activation.
    bTablesOpen = true;
    try {
        db::Connection& c = connection();
        scalePresent_ = c.hasTable(QStringLiteral("QJGlobal.dbf"));
        bookingsPresent_ = c.hasTable(QStringLiteral("QJBooking.dbf"));
        // The reverse of the two tests above: the price option is offered only when Receipt.dbf is
        // absent.
        pricesOptionShown_ = !c.hasTable(QStringLiteral("Receipt.dbf"));
        ScaleCheck->setVisible(scalePresent_);
        BookingsCheck->setVisible(bookingsPresent_);
        PricesExclTaxCheck->setVisible(pricesOptionShown_);
        openControlTable();
    } catch (const std::exception&) {
        // The form carries on after the message. Without a record LoadControls returns at once and
        // the boxes stay unfilled.
        ui::showFailure(QStringLiteral("Unable to open company table!"));
    }
    showLogo();
    setBrowsing();
    StatusPanel2->setText(sys::today().toString(QStringLiteral("d MMMM yyyy")));
    LoadControls();
}

// Fills the boxes from the control record, after the first activation and again after each
// successful save. An option is ticked only when its field holds exactly 1; 0 or any other number
// leaves it clear.
void TCBCompanyForm::LoadControls()
{
    if (!hasRecord())
        return;
    const db::Table& t = *control();
    loading_ = true;
    loadSharedFields(t);
    BookingsCheck->setChecked(t.asInt("USEMAT1") == 1);
    ScaleCheck->setChecked(t.asInt("USEMAT2") == 1);
    PricesExclTaxCheck->setChecked(t.asInt("USETABLE1") == 1);
    RegisteredCheck->setChecked(t.asInt("GSTENABLED") == 1);
    GstNumberEdit->setText(t.asString("GSTNUMBER"));
    GstPercentEdit->setText(company::shortestNumberText(t.asDouble("GSTPERCENT")));
    company::setBasisChoice(PaymentRadio, HybridRadio, InvoiceRadio, t.asString("GSTTYPE"));
    GstPeriodSpin->setValue(int(t.asInt("GSTPERIOD")));
    GstExclCheck->setChecked(t.asInt("GSTEXCL") == 1);
    IncDefaultEdit->setText(t.asString("INCDEFAULT"));
    loading_ = false;
    showCodeNumberBoxes();
    // Called directly because setText emits no textChanged when the code is the one already shown,
    // as after a save. The description would otherwise not be looked up again.
    IncDefaultChange();
}

void TCBCompanyForm::IncDefaultLookupBtnClick()
{
    if (!hasRecord())
        return;
    const std::optional<QString> code = company::chooseLedgerAccount(
        this, int(control()->asInt(QStringLiteral("COYCODE"))), {.tranType = QStringLiteral("INC"), .addsAccounts = true});
    // No choice or an empty code leaves the present account alone. A different code set here runs
    // IncDefaultChange, which updates the description.
    if (code && !code->isEmpty())
        IncDefaultEdit->setText(*code);
}

// Runs at each keystroke, so a half-typed code is looked up too: on the way to 4000, the code 40
// shows "No account with that code" unless such an account exists.
void TCBCompanyForm::IncDefaultChange()
{
    const QString code = IncDefaultEdit->text();
    if (code.isEmpty() || !hasConnection() || !hasRecord())
        return;
    const QString company = QString::number(control()->asInt(QStringLiteral("COYCODE")));
    try {
        // A data folder without the ledger module has no accounts.
        const bool hasAccounts = connection().hasTable(QStringLiteral("CBACCDET"))
            && connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CBACCDET WHERE COYCODE = ?"), {company}).toInt() > 0;
        if (!hasAccounts) {
            IncDefaultDescLabel->setText(QStringLiteral("No accounts set up."));
            return;
        }
        const QVariant descr = connection().scalar(
            QStringLiteral("SELECT DESCR FROM CBACCDET WHERE COYCODE = ? AND ACCTCODE = ?"), {company, code});
        // An invalid value means that no description came back for the code. An account whose
        // description is empty still counts as found and shows a blank label.
        IncDefaultDescLabel->setText(descr.isValid() ? descr.toString() : QStringLiteral("No account with that code"));
    } catch (const std::exception&) {
        // A failed query ends in the label and not in a message box, which would otherwise
        // interrupt the typing.
        IncDefaultDescLabel->setText(QStringLiteral("No account with that code"));
    }
}

void TCBCompanyForm::SaveBtnClick()
{
    // A registered company needs a tax percent above zero: an empty box, "abc" and "0" are all
    // refused. For an unregistered company the percent is not looked at.
    if (RegisteredCheck->isChecked()) {
        const std::optional<sys::Percent> percent = sys::parsePercent(GstPercentEdit->text());
        if (!percent || *percent <= sys::Percent()) {
            ui::refuse(QStringLiteral("You have registered for G.S.T. Please enter a tax percent."));
            return;
        }
    }
    if (!bEditing || !control())
        return;
    company::CompanyControlEntry e;
    try {
        // An empty box leaves lastInvoice unset in the entry. Text that is not a whole number ends
        // in the catch below, before anything has been saved.
        const QString lastInv = LastInvEdit->text().trimmed();
        if (!lastInv.isEmpty())
            e.lastInvoice = company::parseWholeNumber(lastInv);
        takeSharedFields(e, false);
    } catch (const std::invalid_argument&) {
        ui::showError(company::CompanySaveFailedText);
        return;
    }
    // An option goes into the entry only if its check box was offered on this form. A hidden box
    // was never the user's choice, so its state is not passed on.
    if (bookingsPresent_)
        e.bookings = BookingsCheck->isChecked();
    if (scalePresent_)
        e.checkoutScale = ScaleCheck->isChecked();
    if (pricesOptionShown_)
        e.stockPricesExcludeTax = PricesExclTaxCheck->isChecked();
    e.gstRegistered = RegisteredCheck->isChecked();
    // Number, percent and period are passed on only for a registered company, while the basis and
    // the exclusive flag below go into every entry.
    if (e.gstRegistered) {
        e.gstNumber = GstNumberEdit->text();
        // Can be dereferenced without a test because the same text passed the percent check at the
        // top, and nothing in between changes the box.
        e.gstPercent = *sys::parsePercent(GstPercentEdit->text());
        e.gstPeriod = GstPeriodSpin->value();
    }
    e.gstBasis = company::basisChoice(PaymentRadio, HybridRadio, InvoiceRadio);
    e.gstExclusive = GstExclCheck->isChecked();
    e.country = QStringLiteral("NZ");
    e.incomeAccount = IncDefaultEdit->text();
    // When the save fails the form stays in editing mode with the typed values, so the user can
    // correct them and try again.
    if (!saveControl(e))
        return;
    setBrowsing();
    // Reads the boxes back from the record, so the form shows what is stored and not merely what
    // was typed.
    LoadControls();
}

} // namespace shell
