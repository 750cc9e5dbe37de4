// The statement dialogs' shared choices and checks.
#include "debtors/StatementDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "company/CustomerCodes.h"
#include "invoicing/InvoicePrinting.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

namespace {
// Used both to fill the Yes/No boxes and to read them back in isYes, so the two can't drift apart.
const QString kYes = QStringLiteral("Yes");
}

CustomerStatementDialog::CustomerStatementDialog(QWidget* parent, const Texts& texts)
    : report::ReportDialog(parent, {.section = texts.section, .placement = texts.placement, .title = texts.title,
                                .titlePrefix = texts.titlePrefix, .helpContext = 910, .colour = ui::SeaGreenColour,
                                .previewCaption = StatementCaption,
                                .preview = {.zoom = report::PreviewOptions::Zoom::Maximised, .modal = true},
                                .emailText = QStringLiteral("Email")})
    , texts_(texts)
{
    addDateRange({.toText = texts.dateCaption, .toOnly = true});
    // An alias of the date range's own picker, not a second widget, so it can only be taken after
    // addDateRange.
    DatePicker = Dates->ToPicker;
    DatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    ui::CodeTable customers = company::customerCodes();
    customers.caption = texts.codeCaption;
    Customer = addCodeChoice(customers);
    ClientCodeEdit = Customer->CodeBox;
    NameLabel = Customer->NameLabel;
    ClientListBtn = Customer->ListButton;
    Navigator = Customer->Navigator;
    // Hooked up last because the handler writes to NameLabel. It also reaches countInvoices(),
    // which is pure virtual here, so the code must not change while this constructor runs.
    Customer->changed = [this] { ClientCodeEditChange(); };
}

// Must run before resetChoices, which uses SlipCombo without a null test.
void CustomerStatementDialog::addStatementChoices()
{
    SlipCombo = yesNoBox();
    addRow(QStringLiteral("Include payment slip :"), SlipCombo);
    LetterheadCheck = new QCheckBox(QStringLiteral("Leave letterhead clear"), this);
    NotesCheck = new QCheckBox(QStringLiteral("Include notes"), this);
    addRow(LetterheadCheck);
    addRow(NotesCheck);
}

QComboBox* CustomerStatementDialog::yesNoBox()
{
    auto* box = new QComboBox(this);
    box->addItems({kYes, QStringLiteral("No")});
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

// Goes by the text shown, so a box with nothing selected counts as No.
bool CustomerStatementDialog::isYes(const QComboBox* box)
{
    return box->currentText() == kYes;
}

// Puts the choices at their defaults before the customer is set, so an invoice count started by
// the new code reads the defaults and not the previous choices.
void CustomerStatementDialog::resetChoices()
{
    SlipCombo->setCurrentText(kYes);
    resetOwnChoices();
    try {
        // The opener's customer, else the one shown (else the company's first).
        Customer->setCode(sClientCode.trimmed().isEmpty() ? Customer->current() : sClientCode.trimmed());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void CustomerStatementDialog::ClientListBtnClick()
{
    Customer->chooseFromList();
}

void CustomerStatementDialog::ClientCodeEditChange()
{
    // Cleared first, so that an unknown code or a database error leaves mayRun refusing.
    // bHasInvoices may then still describe the previous customer, which is why mayRun tests this
    // flag before it.
    bValidClient = false;
    try {
        const QVariantMap customer = Customer->showFound(texts_.notFoundText);
        if (customer.isEmpty())
            return;
        // Must follow showFound, since it extends the text the label holds by then. A closed
        // customer is only marked: the code goes on and can still make the customer valid.
        if (isClosed(customer))
            NameLabel->setText(NameLabel->text() + QStringLiteral(" is closed."));
        // Counted before the customer becomes valid: if the count throws, bValidClient stays
        // false.
        bHasInvoices = countInvoices();
        bValidClient = true;
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

// Runs no query of its own and decides from the two flags the last ClientCodeEditChange left.
bool CustomerStatementDialog::mayRun(Run how)
{
    // A code that is not on file makes no statement (and never mails the customer found before).
    if (!bValidClient)
        return ui::refuse(texts_.notFoundText);
    if (!bHasInvoices)
        return ui::refuse(how == Run::Print ? NoInvoicesToPrintText
                                            : how == Run::Email ? texts_.noInvoicesToMailText : NoInvoicesText);
    return true;
}

void CustomerStatementDialog::email(const report::Document& doc)
{
    invoicing::emailDocument(this, connection(),
                             {iCoyCode, Customer->code(), StatementFileName, texts_.mailSubject, texts_.mailType,
                              texts_.standardText},
                             [&doc](const QString& pdf) {
                                 // The callback returns true whenever the export returns, so a
                                 // failed export can only show itself by throwing. It holds doc by
                                 // reference and must not outlive this call.
                                 report::exportPdf(doc, pdf);
                                 return true;
                             });
}

} // namespace debtors
