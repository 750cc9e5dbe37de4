// The customer report dialogs' steps and the statement dialogs.
#include "debtors/CustomerReportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "debtors/AgedDebtReportForm.h"
#include "debtors/Statements.h"
#include "invoicing/InvoicePrinting.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace debtors {

namespace {
// Carries a customer report from the choice of customer to a previewed, printed or mailed
// document. A change of the code box's text runs ClientCodeEditChange, which in the statement
// dialogs sets bValidClient and bHasInvoices; mayRun tests both before a preview or print builds
// anything. The document is made only when an action needs it, through a function the dialog
// passes in. A derived statement dialog places the controls with layOut, and FormActivate then
// resets the choices and looks up the first customer.
const QString kYes = QStringLiteral("Yes");
}

CustomerReportDialog::CustomerReportDialog(QWidget* parent, const QString& section, ui::Placement placement)
    : CustomerChoiceForm(parent, section, placement)
{
    // Has to come first: the names below are copies of the base's pointers, which are null until
    // the controls are made.
    makeCustomerChoice(this, CodeBoxKind::AsTyped);
    ClientCodeEdit = CustomerCodeBox;
    NameLabel = CustomerNameLine;
    NameLabel->setMinimumWidth(220);
    ClientListBtn = CustomerListButton;
    Navigator = CustomerNavigator;
    setBackgroundColour(ui::SeaGreenColour);
}

CustomerReportDialog::~CustomerReportDialog() = default;

void CustomerReportDialog::ClientListBtnClick()
{
    chooseFromList();
}

void CustomerReportDialog::presetCustomer(const QString& openerCode)
{
    const QString code = openerCode.trimmed().isEmpty() ? currentCustomerCode() : openerCode.trimmed();
    // Setting the text already in the box emits no textChanged, so the lookup is called directly.
    // Without this, a dialog activated again with the same customer would keep its earlier name
    // line and flags.
    if (ClientCodeEdit->text() == code)
        ClientCodeEditChange();
    else
        ClientCodeEdit->setText(code);
}

void CustomerReportDialog::previewReport(const DocumentMaker& make, const QString& caption)
{
    try {
        // The document is made inside the try, so a failure while building it is shown just like
        // one while previewing. A document without pages opens no preview.
        report::Document doc = make();
        if (doc.pageCount() > 0)
            previewStatement(std::move(doc), caption, this);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void CustomerReportDialog::printReport(const DocumentMaker& make)
{
    try {
        const report::Document doc = make();
        if (doc.pageCount() > 0)
            report::print(doc);
    } catch (const std::exception& e) {
        ui::showError(QString::fromUtf8(e.what()));
    }
}

void CustomerReportDialog::emailStatement(const DocumentMaker& make, const QString& subject, const QString& type,
                                          bool standardText)
{
    // The PDF is written by the callback, to the path it is given; it returns false, with no file
    // exported, when the document has no pages. It holds make by reference, so it must not be kept
    // beyond this call.
    invoicing::emailDocument(this, connection(),
                             {iCoyCode, ClientCodeEdit->text().trimmed(), StatementFileName, subject, type, standardText},
                             [&make](const QString& pdf) {
                                 const report::Document doc = make();
                                 if (doc.pageCount() == 0)
                                     return false;
                                 report::exportPdf(doc, pdf);
                                 return true;
                             });
}

void CustomerReportDialog::exitUnlessPreviewing(const QString& caption, const QString& message)
{
    if (report::Preview::refuseIfOpen(caption, message))
        return;
    done(QDialog::Rejected);
}

void CustomerReportDialog::FormClose()
{
    closeConnection();
}

// ---- statement dialogs ----

CustomerStatementDialog::CustomerStatementDialog(QWidget* parent, const QString& section, ui::Placement placement,
                                                 const Texts& texts)
    : CustomerReportDialog(parent, section, placement)
    , texts_(texts)
{
    // Asks for a title bar without a close button, so that closing by mouse goes through ExitBtn
    // and its test for an open preview.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setHelpContext(910);
    // The controls are only made here and placed by layOut. Qt's default keyboard order follows
    // the order of creation, so moving these lines changes the tab order.
    DatePicker = new QDateEdit(this);
    DatePicker->setDisplayFormat(QStringLiteral("dddd, d MMMM yyyy"));
    DatePicker->setCalendarPopup(true);
    SlipCombo = yesNoBox();
    LetterheadCheck = new QCheckBox(QStringLiteral("Leave letterhead clear"), this);
    NotesCheck = new QCheckBox(QStringLiteral("Include notes"), this);
    PrintBtn = new QPushButton(QStringLiteral("&Print"), this);
    PreviewBtn = new QPushButton(QStringLiteral("Pre&View"), this);
    EmailBtn = new QPushButton(QStringLiteral("Email"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    connect(PreviewBtn, &QPushButton::clicked, this, [this] { PreviewBtnClick(); });
    connect(EmailBtn, &QPushButton::clicked, this, [this] { EmailBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

QComboBox* CustomerStatementDialog::yesNoBox()
{
    auto* box = new QComboBox(this);
    // The first item added to an empty combo box becomes the current one, so a new box starts at
    // Yes.
    box->addItems({kYes, QStringLiteral("No")});
    return box;
}

bool CustomerStatementDialog::isYes(const QComboBox* box)
{
    // Compares with the constant that filled the box, so the caption can change without breaking
    // the test.
    return box->currentText() == kYes;
}

void CustomerStatementDialog::FormActivate()
{
    SlipCombo->setCurrentText(kYes);
    // The choices and the date are set before presetCustomer, whose lookup calls countInvoices; a
    // count that depends on them then sees the fresh values.
    resetChoices();
    DatePicker->setDate(sys::today());
    try {
        setWindowTitle(texts_.titlePrefix + companyName());
        presetCustomer(sClientCode);
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

QGridLayout* CustomerStatementDialog::layOut(QWidget* dateLabel, const QString& codeCaption, int ownRows)
{
    auto* grid = new QGridLayout;
    grid->addWidget(dateLabel, 0, 0);
    grid->addWidget(DatePicker, 0, 1, 1, 2);
    grid->addWidget(new QLabel(codeCaption, this), 1, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(ClientCodeEdit);
    code->addWidget(ClientListBtn);
    code->addWidget(NameLabel, 1);
    grid->addLayout(code, 1, 1, 1, 2);
    grid->addWidget(Navigator, 2, 1, 1, 2, Qt::AlignLeft);
    // Rows 0 to 2 hold the date, code and navigator. With ownRows 2 the dialog has rows 3 and 4
    // for itself, the slip goes to row 5, the letterhead choice to 6 and the notes choice to 7.
    const int slip = 3 + ownRows;
    grid->addWidget(new QLabel(QStringLiteral("Include payment slip :"), this), slip, 0);
    grid->addWidget(SlipCombo, slip, 1, Qt::AlignLeft);
    grid->addWidget(LetterheadCheck, slip + 1, 1, 1, 2);
    grid->addWidget(NotesCheck, slip + 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {PrintBtn, PreviewBtn, EmailBtn, ExitBtn})
        buttons->addWidget(b);
    // This installs the dialog's layout, and a widget takes only one, so layOut is to be called
    // once. The returned grid belongs to this layout and the caller must not delete it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    return grid;
}

void CustomerStatementDialog::ClientCodeEditChange()
{
    // Cleared first, so that an unknown code or a database error leaves the customer invalid.
    bValidClient = false;
    try {
        const QVariantMap customer = showFoundCustomer(texts_.notFoundText);
        if (customer.isEmpty())
            return;
        // The text is added to the name already shown: "Smith" becomes "Smith is closed." The
        // customer stays valid.
        if (isClosed(customer))
            NameLabel->setText(NameLabel->text() + QStringLiteral(" is closed."));
        // Counted before the customer is marked valid, so a failed count leaves bValidClient
        // false. For an unknown code this line is not reached and bHasInvoices keeps the previous
        // customer's answer.
        bHasInvoices = countInvoices();
        bValidClient = true;
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

bool CustomerStatementDialog::mayRun(const QString& noInvoicesText)
{
    if (report::Preview::refuseIfOpen(StatementCaption, DebtorsPreviewActiveText))
        return false;
    // A code that is not on file makes no statement (and never mails the customer found before).
    if (!bValidClient)
        return ui::refuse(texts_.notFoundText);
    // Has meaning only after the test of bValidClient, as the flag may still belong to the
    // customer found before.
    if (!bHasInvoices)
        return ui::refuse(noInvoicesText);
    return true;
}

void CustomerStatementDialog::PreviewBtnClick()
{
    // buildStatement runs inside previewReport, so its exceptions end as a message there.
    if (mayRun(NoInvoicesText))
        previewReport([this] { return buildStatement(); }, StatementCaption);
}

void CustomerStatementDialog::PrintBtnClick()
{
    if (mayRun(NoInvoicesToPrintText))
        printReport([this] { return buildStatement(); });
}

void CustomerStatementDialog::ExitBtnClick()
{
    exitUnlessPreviewing(StatementCaption, DebtorsPreviewStillActiveText);
}

} // namespace debtors
