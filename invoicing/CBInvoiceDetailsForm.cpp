// The invoice line editor.
#include "invoicing/CBInvoiceDetailsForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace invoicing {

// Lays out the shared line editor as a plain dialog without tabs. On opening, activateLines starts
// an empty line when adding and otherwise loads the invoice's current line. Saving passes no job
// fields to saveGeneralLine, and the dialog closes as accepted only when that call returns true.
TCBInvoiceDetailsForm::TCBInvoiceDetailsForm(QWidget* parent)
    : InvoiceLineEditor(parent, QStringLiteral("CBInvoiceDetailsForm"), false)
{
    setHelpContext(620);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveDetBitBtn);
    buttons->addWidget(CancelDetBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DetailsGroup);
    layout->addLayout(buttons);
    resize(640, 460);
}

void TCBInvoiceDetailsForm::activateLines()
{
    if (adding()) {
        startGeneralLine();
        CodeEdit->setFocus();
        return;
    }
    showGeneralLine(invoice.currentLineNo);
    DescEdit->setFocus();
    // Comes after showGeneralLine, so that the loaded line is what gets remembered.
    rememberGeneralLine();
}

void TCBInvoiceDetailsForm::SaveDetBitBtnClick()
{
    if (saveGeneralLine({}))
        done(QDialog::Accepted);
}

} // namespace invoicing
