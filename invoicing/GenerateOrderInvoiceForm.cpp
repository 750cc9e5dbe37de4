// The order-to-invoice dialog: gathers the dates, description and tax choice and calls the
// order's invoicing routine.
#include "invoicing/GenerateOrderInvoiceForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoicing/CustomerOrders.h"
#include "invoicing/InvoiceRecords.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace invoicing {

// Gathers the billing and due dates, description, purchase order and tax choice for one customer
// order and passes them to invoiceCustomerOrder, which does the numbering and posting. The opener
// must set the order number, customer and company first, as FormActivate builds the description
// from the order number. After a success the invoice number and amounts stay in the form's fields
// for the opener to read and the dialog accepts; after a failure it stays open.
TGenerateOrderInvoiceForm::TGenerateOrderInvoiceForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("GenerateOrderInvoiceForm"))
{
    setHelpContext(1585);
    setBackgroundColour(ui::SeaGreenColour);
    BillingPicker = new QDateEdit(this);
    DuePicker = new QDateEdit(this);
    for (QDateEdit* d : {BillingPicker, DuePicker}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    }
    DescEdit = new QLineEdit(this);
    DescEdit->setMaxLength(100);
    OrderEdit = new QLineEdit(this);
    ui::fitToColumn(OrderEdit, QStringLiteral("CBINVOICE"), QStringLiteral("CLIJOBNO"));
    ExemptCheck = new QCheckBox(QStringLiteral("Tax exempt"), this);
    GenerateBtn = new QPushButton(QStringLiteral("Generate F2"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel F5"), this);
    // In a dialog, Enter can press an auto-default button. With that off, Enter in a text field
    // does not generate the invoice by accident.
    for (QPushButton* b : {GenerateBtn, CancelBtn})
        b->setAutoDefault(false);
    setFunctionKeyButton(Qt::Key_F2, GenerateBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);
    connect(GenerateBtn, &QPushButton::clicked, this, [this] { GenerateBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Billing date :"), BillingPicker);
    form->addRow(QStringLiteral("Date payment due: "), DuePicker);
    form->addRow(QStringLiteral("Description :"), DescEdit);
    form->addRow(QStringLiteral("Purchase order :"), OrderEdit);
    form->addRow(QString(), ExemptCheck);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(GenerateBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    resize(520, 240);
}

void TGenerateOrderInvoiceForm::FormActivate()
{
    setWindowTitle(QStringLiteral("Generate invoice for order."));
    DescEdit->setText(QStringLiteral("Invoice for order number : ") + sOrdNum);
    BillingPicker->setDate(sys::today());
    // Worked out from today's date only; picking another billing date later does not move the due
    // date.
    DuePicker->setDate(invoiceDueDate(sys::today()));
    dTotInv = {};
    dGSTAmt = {};
}

void TGenerateOrderInvoiceForm::GenerateBtnClick()
{
    OrderInvoiceEntry entry;
    entry.cliCode = sCliCode;
    entry.orderNo = sOrdNum;
    entry.billingDate = BillingPicker->date();
    entry.dueDate = DuePicker->date();
    entry.description = DescEdit->text();
    entry.purchaseOrder = OrderEdit->text();
    entry.taxExempt = ExemptCheck->isChecked();
    OrderInvoice made;
    try {
        made = invoiceCustomerOrder(connection(), iCoyCode, entry);
    } catch (const std::exception& e) {
        // An exception from a call above, connection() included, ends in the same failure path as
        // a result that reports no invoice.
        made.made = false;
    }
    // Copied before the outcome is tested, because a number can be used up even when no invoice
    // was written.
    sInvNum = made.invoiceNo;
    if (!made.made) {
        bGenerated = false;
        ui::showMessage(kOrderInvoiceFailed);
        return;
    }
    dTotInv = made.amount;
    dGSTAmt = made.gst;
    // The order is invoiced by now, so both buttons go off before the message appears and neither
    // a second run nor a cancel can be clicked.
    GenerateBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    // Number 1234 reads "Invoice number  1234  successfully created."
    ui::showMessage(kOrderInvoiceMadeStart + sInvNum + QStringLiteral(" ") + kOrderInvoiceMadeEnd);
    bGenerated = true;
    bLoading = true;
    closeConnection();
    accept();
}

void TGenerateOrderInvoiceForm::CancelBtnClick()
{
    closeConnection();
    reject();
}

} // namespace invoicing
