// The invoice generator of workshop bookings.
#include "invoicing/YUXGenerateInvoiceForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "invoicing/BookingInvoices.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateBox.h"
#include "platform/ui/WriteFailure.h"

namespace invoicing {

// Collects the dates, description, order number and tax flag for one booking and has
// generateBookingInvoice() make the invoice from them. The opener sets the company, customer, job,
// service and booking fields, then calls reserveInvoiceNumber(), which needs iCoyCode, before the
// form is shown. GenerateBtnClick() uses the number held in sInvNum, and numberGivenBack_ records
// that this number has been returned and must be replaced first. bGenerated turns true only once
// an invoice has been made.
TYUXGenerateInvoiceForm::TYUXGenerateInvoiceForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("YUXGenerateInvoiceForm"))
{
    setHelpContext(1585);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    BillingDatePicker = ui::longDateEdit(this);
    DueDatePicker = ui::longDateEdit(this);
    DescEdit = new QLineEdit(this);
    DescEdit->setMaxLength(200);
    OrderEdit = new QLineEdit(this);
    ui::fitToColumn(OrderEdit, QStringLiteral("CBINVOICE"), QStringLiteral("CLIJOBNO"));
    ExemptCheck = new QCheckBox(QStringLiteral("Tax exempt"), this);
    GenerateBtn = new QPushButton(QStringLiteral("Generate (F2)"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel (F5)"), this);
    setFunctionKeyButton(Qt::Key_F2, GenerateBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);
    connect(GenerateBtn, &QPushButton::clicked, this, [this] { GenerateBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Billing date :"), this), 0, 0);
    g->addWidget(BillingDatePicker, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Date payment due: "), this), 1, 0);
    g->addWidget(DueDatePicker, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Description :"), this), 2, 0);
    g->addWidget(DescEdit, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Purchase order :"), this), 3, 0);
    g->addWidget(OrderEdit, 3, 1);
    g->addWidget(ExemptCheck, 3, 2);
    g->addWidget(GenerateBtn, 4, 1);
    g->addWidget(CancelBtn, 4, 2);
}

// If taking the number throws, the assignment never happens and sInvNum keeps its former value, so
// callers must go by the result and not by sInvNum.
bool TYUXGenerateInvoiceForm::reserveInvoiceNumber()
{
    try {
        sInvNum = takeInvoiceNumber(connection(), iCoyCode);
    } catch (const db::Error& e) {
        ui::showError(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// Fills in the defaults. The due date is worked out from today, and no signal ties it to the
// billing date, so changing one leaves the other as it is. A description over the box's 200
// characters is cut by setText().
void TYUXGenerateInvoiceForm::FormActivate()
{
    setWindowTitle(QStringLiteral("Generate invoice from standard service setting."));
    BillingDatePicker->setDate(sys::today());
    DueDatePicker->setDate(invoiceDueDate(sys::today()));
    DescEdit->setText(sDesc);
}

void TYUXGenerateInvoiceForm::GenerateBtnClick()
{
    // True only after a GST refusal whose number went back; without a fresh number the form stays
    // open and nothing is generated.
    if (numberGivenBack_) {
        if (!reserveInvoiceNumber())
            return;
        numberGivenBack_ = false;
    }
    BookingInvoice invoice;
    invoice.coyCode = iCoyCode;
    invoice.invoiceNo = sInvNum;
    invoice.cliCode = sCliCode;
    invoice.serviceCode = sServCode;
    invoice.jobNo = sJobNo;
    invoice.description = DescEdit->text();
    invoice.purchaseOrder = OrderEdit->text().trimmed();
    invoice.billingDate = BillingDatePicker->date();
    invoice.dueDate = DueDatePicker->date();
    invoice.taxExempt = ExemptCheck->isChecked();
    invoice.bookingId = iBookingId;
    try {
        generateBookingInvoice(connection(), invoice);
    } catch (const db::GstLockedError& e) {
        // Dated inside a finalised GST return's period: no invoice, so no number used up.
        ui::showServerTrouble(e);
        try {
            // A false result or an exception leaves the flag false, so the next press uses the
            // same sInvNum again.
            numberGivenBack_ = giveBackInvoiceNumber(connection(), iCoyCode, sInvNum);
        } catch (const db::Error&) {
            // The number stays taken for the next "Generate".
        }
        return;
    } catch (const db::Error&) {
        // The number is kept after other failures, so trying again reuses it instead of taking
        // another.
        ui::showError(QStringLiteral("Whoops, something went wrong. Try again."));
        return;
    }
    bGenerated = true;
    // Both buttons go off before the message appears, so a further click cannot generate the
    // booking's invoice twice.
    GenerateBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    ui::showMessage(QStringLiteral("Invoice number  ") + sInvNum + QStringLiteral(" ") + QStringLiteral(" successfully created."));
    done(QDialog::Accepted);
}

// Leaves bGenerated false and does not return the reserved number.
void TYUXGenerateInvoiceForm::CancelBtnClick()
{
    close();
}

} // namespace invoicing
