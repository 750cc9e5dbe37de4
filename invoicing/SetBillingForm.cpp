// The job billing dialog.
#include "invoicing/SetBillingForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "invoicing/InvoiceDetailsForm.h"
#include "invoicing/InvoicePrinting.h"
#include "invoicing/InvoiceRecords.h"
#include "invoicing/JobBilling.h"
#include "layouts/InvoiceLayout.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"

namespace invoicing {

namespace {

// Serves two cases in FormActivate: a failed query and a job card that isn't found.
const QString kUnableToOpen = QStringLiteral("Unable to open all tables!");
const QString kItemisedFailed = QStringLiteral("Something went wrong when creating the invoice");
// CheckBox1 decides which failure text OkBitBtnClick shows: this one for a summary invoice,
// kItemisedFailed for an itemised one.
const QString kSummaryFailed =
    QStringLiteral("Invoice creation failed. Check for an invoice with no lines for this customer and delete it.");
// Shown by Cancel, which then leaves the dialog open. Print and "Generate invoice" use
// kPreviewActive.
const QString kPreviewStillActive = QStringLiteral("The preview is still active.  Close it.");
const QString kPreviewActive = QStringLiteral("The preview is already active.  Reselect it.");

// Blank or unreadable text counts as a zero amount, so callers need no error path while the user
// is halfway through typing a number.
sys::Money valueOf(const QLineEdit* box)
{
    return sys::parseMoney(box->text()).value_or(sys::Money());
}

} // namespace

TSetBillingForm::TSetBillingForm(QWidget* parent) : ui::DataForm(parent, QStringLiteral("SetBillingForm"))
{
    setWindowTitle(QStringLiteral("Carry out client billing"));
    setHelpContext(560);
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for
    // again, so the user has no close button there and leaves through the dialog's own buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* root = new QVBoxLayout(this);
    auto* amounts = new QGridLayout;
    Total = new QLabel(this);
    AmountLabel = new QLabel(this);
    CurrentWriteOffAmt = new QLabel(this);
    Label1 = new QLabel(QStringLiteral("Withheld T.D."), this);
    Label2 = new QLabel(this);
    for (QLabel* l : {Total, AmountLabel, CurrentWriteOffAmt, Label2})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amounts->addWidget(new QLabel(QStringLiteral("Total Chargeable "), this), 0, 0);
    amounts->addWidget(Total, 0, 1);
    amounts->addWidget(new QLabel(QStringLiteral("Current Write off"), this), 1, 0);
    amounts->addWidget(CurrentWriteOffAmt, 1, 1);
    amounts->addWidget(Label1, 2, 0);
    amounts->addWidget(Label2, 2, 1);
    amounts->addWidget(new QLabel(QStringLiteral("To charge (excl. G.S.T.)"), this), 3, 0);
    amounts->addWidget(AmountLabel, 3, 1);

    BillToDatePicker = new QDateEdit(this);
    DueDatePicker = new QDateEdit(this);
    for (QDateEdit* d : {BillToDatePicker, DueDatePicker}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    }
    amounts->addWidget(new QLabel(QStringLiteral("Bill to date"), this), 0, 2);
    amounts->addWidget(BillToDatePicker, 0, 3);
    amounts->addWidget(new QLabel(QStringLiteral("Payment due"), this), 1, 2);
    amounts->addWidget(DueDatePicker, 1, 3);
    CheckBox1 = new QCheckBox(QStringLiteral("Include all ledger entries on invoice"), this);
    amounts->addWidget(CheckBox1, 2, 2, 1, 2);
    root->addLayout(amounts);

    auto* choices = new QHBoxLayout;
    RadioGroup2 = new QGroupBox(QStringLiteral(" Adjust amount to bill "), this);
    auto* adjust = new QVBoxLayout(RadioGroup2);
    adjustGroup_ = new QButtonGroup(this);
    NoChangeRadio = new QRadioButton(QStringLiteral("No change"), RadioGroup2);
    DecreaseRadio = new QRadioButton(QStringLiteral("Decrease"), RadioGroup2);
    IncreaseRadio = new QRadioButton(QStringLiteral("Increase"), RadioGroup2);
    // The ids follow the order of the list below and are the indexes ApplyAdjustChoice switches
    // on: 0 no change, 1 decrease, 2 increase. Reordering the radios without changing that switch
    // would bill in the wrong direction.
    int id = 0;
    for (QRadioButton* r : {NoChangeRadio, DecreaseRadio, IncreaseRadio}) {
        adjust->addWidget(r);
        adjustGroup_->addButton(r, id++);
    }
    NoChangeRadio->setChecked(true);
    choices->addWidget(RadioGroup2);

    Panel1 = new QWidget(this);
    auto* panel = new QGridLayout(Panel1);
    Label3 = new QLabel(Panel1);
    Label5 = new QLabel(Panel1);
    ToChargeEdit = new ui::NumberBox(Panel1);
    panel->addWidget(Label3, 0, 0, 1, 2);
    panel->addWidget(Label5, 1, 0);
    panel->addWidget(new QLabel(QStringLiteral("Amount"), Panel1), 2, 0);
    panel->addWidget(ToChargeEdit, 2, 1);
    RadioGroup1 = new QGroupBox(QStringLiteral("Adjust existing withheld amount "), Panel1);
    auto* withheld = new QVBoxLayout(RadioGroup1);
    withheldGroup_ = new QButtonGroup(this);
    UseCurrentRadio = new QRadioButton(QStringLiteral("Use current"), RadioGroup1);
    AddToRadio = new QRadioButton(QStringLiteral("Add to "), RadioGroup1);
    SubtractRadio = new QRadioButton(QStringLiteral("Subtract"), RadioGroup1);
    // Numbering restarts for the second group. RadioGroup1Click relies on 0 use current, 1 add to,
    // 2 subtract.
    id = 0;
    for (QRadioButton* r : {UseCurrentRadio, AddToRadio, SubtractRadio}) {
        withheld->addWidget(r);
        withheldGroup_->addButton(r, id++);
    }
    UseCurrentRadio->setChecked(true);
    panel->addWidget(RadioGroup1, 0, 2, 4, 1);
    Label4 = new QLabel(QStringLiteral("+/- "), Panel1);
    AdjWithHeldAmtEdit = new ui::NumberBox(Panel1);
    panel->addWidget(Label4, 3, 0);
    panel->addWidget(AdjWithHeldAmtEdit, 3, 1);
    Edit2 = new QLineEdit(Panel1);
    // Edit2 only displays the resulting amount; the handlers fill it from WithHeldAmt and nothing
    // reads it back.
    Edit2->setEnabled(false);
    panel->addWidget(new QLabel(QStringLiteral("Total inc/dec billing"), Panel1), 4, 0);
    panel->addWidget(Edit2, 4, 1);
    choices->addWidget(Panel1, 1);
    root->addLayout(choices);

    auto* buttons = new QHBoxLayout;
    // The handler is captured by value in the inner lambda because the connection outlives this
    // helper, which exists only while the constructor runs.
    const auto button = [&](const QString& caption, const QString& hint, void (TSetBillingForm::*handler)()) {
        auto* b = new QPushButton(caption, this);
        b->setToolTip(hint);
        // In a QDialog a push button is auto-default, so Enter in an amount box could press one of
        // them. Turning this off prevents an accidental Calculate or "Generate invoice".
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        buttons->addWidget(b);
        return b;
    };
    BitBtn2 = button(QStringLiteral("Calculate"), QStringLiteral("If you have adjusted the amount to bill - click this button"),
                     &TSetBillingForm::BitBtn2Click);
    BitBtn1 = button(QStringLiteral("Clear"), QStringLiteral("Clears any changes you entered for the current billing run"),
                     &TSetBillingForm::BitBtn1Click);
    BitBtn3 = button(QStringLiteral("Details"),
                     QStringLiteral("Print the details that make up the invoice - run before updating the ledgers"),
                     &TSetBillingForm::BitBtn3Click);
    PrintBtn = button(QStringLiteral("Print"), QStringLiteral("Print an invoice when it has been gnerated"),
                      &TSetBillingForm::PrintBtnClick);
    OkBitBtn = button(QStringLiteral("Generate invoice"), QStringLiteral("Create debtors record (cannot change invoice after this)"),
                      &TSetBillingForm::OkBitBtnClick);
    CancelBitBtn = button(QStringLiteral("&Cancel"), QStringLiteral("Exit without creating debtor's record"),
                          &TSetBillingForm::CancelBitBtnClick);
    root->addLayout(buttons);

    // The signals are connected last, so filling the widgets above runs no handler. From here on
    // dateChanged and textChanged also fire when code sets a value, which is why recalculating_
    // exists, whereas idClicked fires only for a click and not for setChecked.
    connect(BillToDatePicker, &QDateEdit::dateChanged, this, [this] { BillToDatePickerChange(); });
    connect(adjustGroup_, &QButtonGroup::idClicked, this, [this](int i) { RadioGroup2Click(i); });
    connect(withheldGroup_, &QButtonGroup::idClicked, this, [this](int i) { RadioGroup1Click(i); });
    connect(ToChargeEdit, &QLineEdit::textChanged, this, [this] { ToChargeEditChange(); });
    connect(AdjWithHeldAmtEdit, &QLineEdit::textChanged, this, [this] { AdjWithHeldAmtEditChange(); });
    resize(760, 420);
}

TSetBillingForm::~TSetBillingForm() = default;

void TSetBillingForm::showAmount(QLabel* label, sys::Money amount)
{
    label->setText(amount.text());
}

void TSetBillingForm::FormActivate()
{
    // The run is set up once: coming back from the details or a preview keeps the dates and
    // the adjustments the user made.
    if (started_)
        return;
    // Set before the lookup, so a failed start is not tried again if the form is activated once
    // more.
    started_ = true;
    try {
        // Finds the job card by company and job number. CLIJOBLINK is the key that the later reads
        // and writes of carried amounts use, CLICODE goes to the invoice layouts and DESC to the
        // details screen.
        db::Query job(connection());
        job.setSql(QStringLiteral("SELECT CLICODE, CLIJOBLINK, DESC FROM CLIJOBS WHERE CLIENTCOY = :sClientCoy "
                                  "AND JOBNO = :sJobNo"));
        job.bind(QStringLiteral("sClientCoy"), sClientCoy.trimmed());
        job.bind(QStringLiteral("sJobNo"), sJobNo.trimmed());
        job.open();
        // A missing card is raised as a db::Error so that it takes the same way out as a failed
        // query.
        if (job.eof())
            throw db::Error(kUnableToOpen);
        cliCode_ = job.asString(QStringLiteral("CLICODE")).trimmed();
        jobLink_ = job.asString(QStringLiteral("CLIJOBLINK")).trimmed();
        jobDesc_ = job.asString(QStringLiteral("DESC")).trimmed();
        for (QPushButton* b : {BitBtn2, OkBitBtn, PrintBtn})
            b->setEnabled(true);
    } catch (const db::Error&) {
        // The connection is closed before ResetBillingRun, which then skips its database reads and
        // shows a zero charge instead of raising a second error.
        closeConnection();
        ui::beep();
        ui::showError(kUnableToOpen);
        for (QPushButton* b : {BitBtn2, OkBitBtn, PrintBtn, BitBtn3})
            b->setEnabled(false);
        ResetBillingRun();
        reject();
        return;
    }
    ResetBillingRun();
}

void TSetBillingForm::FormClose()
{
    // The billing run wrote the invoice, the billed marks and the job card's totals itself;
    // without an invoice an increase or decrease typed stays on the card for its next billing.
    // A choice clicked without an amount typed leaves the card as it was.
    if (hasConnection() && !jobLink_.isEmpty() && !bUpDated && typedAdjustment_ && !WithHeldAmt.isZero()
        && (bIncrease || bDecrease)) {
        try {
            keepWithheld(connection(), jobLink_, adjustmentToKeep());
        } catch (const db::Error& e) {
            ui::showWriteFailure(e, e.message());
        }
    }
    // Comes last because keepWithheld above still needs the connection.
    closeConnection();
}

void TSetBillingForm::ResetBillingRun()
{
    // While this flag is set the textChanged handlers return at once, so the defaults written
    // below are not taken for an amount the user typed.
    recalculating_ = true;
    WithHeldAmt = {};
    AdjWithHeldAmt = {};
    bDecrease = false;
    // bIncrease and bNoChange are both true only in this starting state. The screen shows "No
    // change", yet billingRequest sees an adjustment and so bills the amount carried on the card.
    // Clicking "No change" clears bIncrease, and the carried amount then stays on the card.
    bIncrease = true;
    bNoChange = true;
    bAddTo = false;
    bSubtract = false;
    bCurrent = true;
    bInvCreated = false;
    typedAdjustment_ = false;
    sInvoiceNo.clear();
    showAmount(Total, dToBill);
    BillToDatePicker->setDate(sys::today());
    // Set explicitly because dateChanged does not fire when the picker already holds today's date.
    DueDatePicker->setDate(invoiceDueDate(BillToDatePicker->date()));
    ToChargeEdit->setText(QStringLiteral("00.00"));
    AdjWithHeldAmtEdit->setText(QStringLiteral("0.00"));
    CheckBox1->setChecked(true);
    Panel1->hide();

    sys::Money withheld;
    if (hasConnection() && !jobLink_.isEmpty()) {
        try {
            // If this read fails, the local withheld amount stays zero and CurrentWriteOff keeps
            // its previous value; the run goes on after the error message.
            const CarriedAmounts carried = carriedAmounts(connection(), jobLink_);
            withheld = carried.withheld;
            CurrentWriteOff = carried.writeOff;
        } catch (const db::Error& e) {
            ui::showError(e.message());
        }
    }
    if (!withheld.isZero()) {
        ToChargeEdit->setText(withheld.text());
        // The carried amount keeps its sign. A card holding -50.00 starts with bIncrease set and
        // WithHeldAmt -50.00, so adjustmentToKeep passes -50.00 on unchanged.
        WithHeldAmt = withheld;
    }
    showAmount(Label2, WithHeldAmt);
    showAmount(CurrentWriteOffAmt, CurrentWriteOff);
    // Must follow the dates, CheckBox1, the flags and WithHeldAmt, because billingRequest reads
    // them all to work out the charge.
    TotalChargeable = chargeShown();
    showAmount(AmountLabel, TotalChargeable);
    recalculating_ = false;
}

// The preview in chargeShown and the real billing in OkBitBtnClick both take their input from
// here. A new billing option belongs in this method, or the amount shown and the amount billed
// would drift apart.
JobBillingRequest TSetBillingForm::billingRequest() const
{
    JobBillingRequest r;
    r.coyCode = iCoyCode;
    r.clientCoy = sClientCoy;
    r.jobNo = sJobNo;
    r.billTo = BillToDatePicker->date();
    r.dueDate = DueDatePicker->date();
    r.itemised = CheckBox1->isChecked();
    // "No change" chosen after another choice bills no adjustment and leaves the withheld amount
    // on the job card; otherwise the withheld amount (or the increase or decrease) is billed once.
    const bool adjusting = bIncrease || bDecrease;
    // With 50.00 withheld, "Increase" passes 50.00, "Decrease" passes -50.00 and a clicked "No
    // change" passes zero with settlesWithheld false.
    r.adjustment = adjusting ? adjustmentToKeep() : sys::Money();
    r.settlesWithheld = adjusting;
    // Only a run opened with bFrmQEnt passes a status; other runs pass a null string.
    r.status = bFrmQEnt ? QStringLiteral("B") : QString();
    return r;
}

// Plans the billing without carrying it out and returns the plan's net amount. Without a
// connection or job link, or after a database error, the result is zero, so a zero on screen does
// not prove that nothing is left to bill.
sys::Money TSetBillingForm::chargeShown()
{
    if (!hasConnection() || jobLink_.isEmpty())
        return {};
    try {
        return planJobBilling(connection(), billingRequest()).net;
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return {};
    }
}

// Replaces a due date the user picked earlier. The charge shown is not worked out again until
// "Calculate" is clicked.
void TSetBillingForm::BillToDatePickerChange()
{
    DueDatePicker->setDate(invoiceDueDate(BillToDatePicker->date()));
}

void TSetBillingForm::showWithheldControls()
{
    const bool adjusting = bIncrease || bDecrease;
    RadioGroup1->setVisible(adjusting && !WithHeldAmt.isZero());
    // isVisible is true only when the parents are visible too, so Panel1 must be shown or hidden
    // before this runs. While the panel is hidden, the +/- box stays hidden with it.
    const bool editing = RadioGroup1->isVisible() && !bCurrent;
    Label4->setVisible(editing);
    AdjWithHeldAmtEdit->setVisible(editing);
}

// Sets the direction of the adjustment. WithHeldAmt itself is left alone, so switching from "No
// change" back to "Increase" fills the box with the same amount again.
void TSetBillingForm::ApplyAdjustChoice(int index)
{
    // Filling ToChargeEdit below would otherwise run ToChargeEditChange and mark the amount as
    // typed, and FormClose would then write it to the card.
    recalculating_ = true;
    switch (index) {
    case 0:
        bDecrease = false;
        bIncrease = false;
        bNoChange = true;
        Panel1->hide();
        Edit2->setText(WithHeldAmt.text());
        break;
    case 1:
        bDecrease = true;
        bIncrease = false;
        bNoChange = false;
        ToChargeEdit->setText(WithHeldAmt.text());
        AdjWithHeldAmt = {};
        Panel1->show();
        Label3->setText(QStringLiteral("Decrease amount. "));
        Label5->setText(QStringLiteral("Decrease Billing by :"));
        break;
    // Handles index 2, "Increase", and would also take an unexpected index.
    default:
        bDecrease = false;
        bIncrease = true;
        bNoChange = false;
        Panel1->show();
        ToChargeEdit->setText(WithHeldAmt.text());
        Label3->setText(QStringLiteral("Increase amount. "));
        Label5->setText(QStringLiteral("Increase Billing by :"));
        break;
    }
    recalculating_ = false;
    // recalculating_ is a plain flag, not a counter, and RadioGroup1Click sets and clears it
    // itself, so this call comes after the flag is released. checkedId is -1 when nothing is
    // selected, which is treated as "Use current".
    RadioGroup1Click(withheldGroup_->checkedId() < 0 ? 0 : withheldGroup_->checkedId());
    showWithheldControls();
}

void TSetBillingForm::RadioGroup2Click(int index)
{
    // Keeps the radio in step when code makes the choice, as BitBtn1Click does. setChecked does
    // not emit idClicked, so this does not call itself.
    if (QAbstractButton* b = adjustGroup_->button(index))
        b->setChecked(true);
    ApplyAdjustChoice(index);
}

void TSetBillingForm::RadioGroup1Click(int index)
{
    if (QAbstractButton* b = withheldGroup_->button(index))
        b->setChecked(true);
    recalculating_ = true;
    // Exactly one of the three flags is true for indexes 0 to 2. RecalcWithheld tests them to
    // decide how the two boxes combine.
    bAddTo = index == 1;
    bSubtract = index == 2;
    bCurrent = index == 0;
    if (!bCurrent) {
        // A new add or subtract choice starts from zero. WithHeldAmt is not recalculated here;
        // that waits until an amount is typed.
        AdjWithHeldAmtEdit->setText(QStringLiteral("0.00"));
        Label4->setText(bAddTo ? QStringLiteral("+") : QStringLiteral("-"));
    }
    recalculating_ = false;
    showWithheldControls();
}

// Works out the new withheld amount from the text of the two boxes, not from the old WithHeldAmt.
// With 100.00 to charge and "Add to", typing 2 and then 20 gives 102.00 and then 120.00, so
// keystrokes do not pile up; "Subtract" with 20 gives 80.00.
sys::Money TSetBillingForm::RecalcWithheld()
{
    recalculating_ = true;
    if (bCurrent || AdjWithHeldAmtEdit->text().trimmed().isEmpty() || valueOf(AdjWithHeldAmtEdit).isZero())
        AdjWithHeldAmtEdit->setText(QStringLiteral("0.00"));
    recalculating_ = false;
    AdjWithHeldAmt = valueOf(AdjWithHeldAmtEdit);
    const sys::Money toCharge = valueOf(ToChargeEdit);
    // Nothing is withheld yet, so there is nothing to add to or subtract from and the typed amount
    // becomes the withheld amount.
    if (WithHeldAmt.isZero())
        return toCharge;
    if (!bIncrease && !bDecrease)
        return {};
    if (bAddTo)
        return toCharge + AdjWithHeldAmt;
    if (bSubtract)
        return toCharge - AdjWithHeldAmt;
    return toCharge;
}

void TSetBillingForm::ToChargeEditChange()
{
    // Blank, zero and negative entries are ignored and WithHeldAmt keeps its last value. The user
    // types a positive amount; the minus sign of a decrease is added later by adjustmentToKeep.
    if (recalculating_ || ToChargeEdit->text().trimmed().isEmpty() || !valueOf(ToChargeEdit).isPositive())
        return;
    typedAdjustment_ = true;
    WithHeldAmt = RecalcWithheld();
    Edit2->setText(WithHeldAmt.text());
}

void TSetBillingForm::AdjWithHeldAmtEditChange()
{
    if (recalculating_ || AdjWithHeldAmtEdit->text().trimmed().isEmpty() || valueOf(AdjWithHeldAmtEdit).isZero())
        return;
    // Recorded before the recalculation so that FormClose knows the amount came from the user and
    // may be kept on the card.
    typedAdjustment_ = true;
    WithHeldAmt = RecalcWithheld();
    Edit2->setText(WithHeldAmt.text());
}

void TSetBillingForm::BitBtn2Click()
{
    try {
        // The write-off is read again, as the card may have changed since the dialog opened. If
        // the read fails, the last known figure is shown.
        if (hasConnection())
            CurrentWriteOff = carriedAmounts(connection(), jobLink_).writeOff;
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
    showAmount(CurrentWriteOffAmt, CurrentWriteOff);
    showAmount(Label2, WithHeldAmt);
    if (!bNoChange && bIncrease)
        Label1->setText(QStringLiteral("Plus"));
    else if (!bNoChange && bDecrease)
        Label1->setText(QStringLiteral("Minus"));
    // What "Generate invoice" would bill now, with the adjustment and write-off as it applies them.
    TotalChargeable = chargeShown();
    showAmount(AmountLabel, TotalChargeable);
}

void TSetBillingForm::BitBtn1Click()
{
    // Clears both direction flags, so the next request carries no adjustment and FormClose writes
    // nothing to the card, even if an amount was typed before.
    RadioGroup2Click(0);
    // Has to follow the call above, which puts WithHeldAmt into this box.
    Edit2->setText(QStringLiteral("00.0"));
    BitBtn2Click();
}

void TSetBillingForm::BitBtn3Click()
{
    TInvoiceDetailsForm details(this);
    details.iCoyCode = iCoyCode;
    details.sJobNo = sJobNo;
    details.sDesc = jobDesc_;
    // Uses the date as picked now, so the details cover the same cut-off as the billing would.
    details.dtEndDate = BillToDatePicker->date();
    details.setWindowTitle(QStringLiteral("Ledger details reports for : ") + windowTitle());
    ui::showModal(details);
}

void TSetBillingForm::PrintBtnClick()
{
    if (report::Preview::refuseIfOpen(BillingPreviewCaption, kPreviewActive))
        return;
    try {
        auto layout = createInvoiceLayout(QStringLiteral("TJobInvoice"));
        layout->iCoyCode = iCoyCode;
        layout->sInvoiceNo = sInvoiceNo;
        layout->caption = BillingPreviewCaption;
        layout->sCliCode = cliCode_;
        layout->preview(this);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

sys::Money TSetBillingForm::adjustmentToKeep() const
{
    // FormClose and billingRequest both test the flags before calling, so this branch matters only
    // to a caller that does not.
    if (!bIncrease && !bDecrease)
        return WithHeldAmt;
    // WithHeldAmt holds the size and bDecrease the direction: a decrease of 50.00 becomes -50.00.
    return bDecrease ? -WithHeldAmt : WithHeldAmt;
}

// Bills the job once and closes the dialog. The failure paths also end in accept, so the opener
// has to look at bUpDated and bInvCreated, not at the dialog result, to learn whether an invoice
// exists.
void TSetBillingForm::OkBitBtnClick()
{
    if (report::Preview::refuseIfOpen(BillingPreviewCaption, kPreviewActive)) {
        accept();
        return;
    }
    if (bInvCreated || !hasConnection()) {
        accept();
        return;
    }
    const bool itemised = CheckBox1->isChecked();
    // The request is built before WithHeldAmt changes sign further down; building it afterwards
    // would turn a decrease into an increase.
    const JobBillingRequest r = billingRequest();
    JobBillingResult result;
    try {
        result = billJob(connection(), r);
    } catch (const db::Error& e) {
        bUpDated = false;
        ui::showWriteFailure(e, itemised ? kItemisedFailed : kSummaryFailed);
        accept();
        return;
    }
    // billJob can also report failure without throwing, so a result other than Billed is handled
    // like an error. bUpDated stays false, which lets FormClose keep a typed adjustment.
    if (result.status != JobBillingResult::Status::Billed) {
        bUpDated = false;
        ui::beep();
        ui::showError(itemised ? kItemisedFailed : kSummaryFailed);
        accept();
        return;
    }
    // These messages come after the billing succeeded; missing codes do not stop the invoice.
    for (const QString& missing : result.plan.missingCodes) {
        ui::beep();
        ui::showMessage(missing);
    }
    // Set before the print question, so a failed preview cannot make a written invoice look as if
    // it were never created.
    bUpDated = true;
    bInvCreated = true;
    sInvoiceNo = result.invoiceNo;
    // toInt gives 0 when the number contains anything but digits, so sInvoiceNo remains the
    // reliable form.
    iInvNo = sInvoiceNo.toInt();
    // Gives the opener a signed amount, for example -50.00 for a decrease. From here
    // adjustmentToKeep would flip it back, but bUpDated already stops FormClose from using it.
    if (bDecrease)
        WithHeldAmt = -WithHeldAmt;
    ui::showMessage(QStringLiteral("Client Invoice generated - invoice no. ") + sInvoiceNo);
    if (ui::askYesNo(QStringLiteral("Print invoice now?"))) {
        try {
            // Uses the choice captured before billing, so the layout matches the kind of invoice
            // that was written.
            auto layout = createInvoiceLayout(itemised ? QStringLiteral("TClientProjInvoice")
                                                       : QStringLiteral("TJobInvoice"));
            layout->iCoyCode = iCoyCode;
            layout->caption = BillingPreviewCaption;
            layout->sInvoiceNo = sInvoiceNo;
            layout->sCliCode = cliCode_;
            layout->preview(this);
        } catch (const std::exception& e) {
            // A layout or preview error is only reported; the invoice stands and the dialog still
            // closes as accepted.
            ui::showError(QString::fromUtf8(e.what()));
        }
    }
    accept();
}

void TSetBillingForm::CancelBitBtnClick()
{
    if (report::Preview::refuseIfOpen(BillingPreviewCaption, kPreviewStillActive))
        return;
    if (bInvCreated) {
        const bool cancel = ui::askYesNo(
            QStringLiteral("You generated an invoice.  Canceling means the ledgers are not updated. Cancel?"));
        done(cancel ? QDialog::Rejected : QDialog::Accepted);
        return;
    }
    // Rejecting does not throw away a typed increase or decrease: FormClose still writes it to the
    // job card.
    reject();
}

} // namespace invoicing
