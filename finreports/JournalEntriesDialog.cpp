// The choices of the cash-journal report dialogs.
#include "finreports/JournalEntriesDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "company/AcctsListForm.h"
#include "company/DeptAcctListForm.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace finreports {

namespace {

// Gathers the choices of the cash-journal reports and reduces them to one layout with the codes
// that layout needs. The look-ups run when the department or ledger code changes and leave the
// codes found and two validity flags in members. layout() and choice() read those members together
// with the check boxes and query nothing themselves, so a report depends on the last look-up
// having run. build then hands the finished choice to journalReport.
ui::CodeTable departments()
{
    return {QStringLiteral("CBCOY"), QStringLiteral("DEPTCODE"), QStringLiteral("BUSNAME"), QStringLiteral("COYCODE"),
            QStringLiteral("&Department Code :"), {}};
}

} // namespace

JournalEntriesDialog::JournalEntriesDialog(QWidget* parent, Setup setup, bool businessColumn)
    : report::ReportDialog(parent, std::move(setup)), businessColumn_(businessColumn)
{
    // Coming back from the account list (modal) keeps the choices; coming back from a preview
    // starts them afresh.
    setActivation(ui::Activation::WindowReturn);
    addDateRange({.daysBack = 30, .optionalFrom = true});

    CheckBox2 = new QCheckBox(QStringLiteral("Display Details"), this);
    CheckBox4 = new QCheckBox(QStringLiteral("Exclude sales tax."), this);
    CheckBox3 = new QCheckBox(QStringLiteral("Audit report"), this);
    CheckBox5 = new QCheckBox(QStringLiteral("Cash only - nonbank"), this);
    for (QCheckBox* box : {CheckBox2, CheckBox4, CheckBox3, CheckBox5})
        addRow(box);
    QObject::connect(CheckBox3, &QCheckBox::toggled, this, [this] { auditClicked(); });

    Dept = addCodeChoice(departments(), ui::CodeChoice::BoxKind::AsTyped, QStringLiteral("&Report for Specific Department"));
    CheckBox1 = Dept->SelectCheck;
    DeptCodeEdit = Dept->CodeBox;
    DeptNameLabel = Dept->NameLabel;
    DBNavigator1 = Dept->Navigator;
    Dept->changed = [this] { deptChanged(); };
    // Ticked, the box shows the department the navigator stands on (the first when the box
    // holds none of the company's).
    Dept->ticked = [this] {
        Dept->ListButton->hide();  // departments are stepped through, not listed
        if (CheckBox1->isChecked())
            Dept->setCode(Dept->find(Dept->code()).isEmpty() ? Dept->first() : Dept->code());
    };

    ui::CodeTable accounts{QStringLiteral("CBACCDET"), QStringLiteral("ACCTCODE"), QStringLiteral("DESCR"),
                           QStringLiteral("COYCODE"), QStringLiteral("&Ledger Code"),
                           [this](QWidget* owner, int coyCode) { return pickAccount(owner, coyCode); }};
    Ledger = addCodeChoice(accounts, ui::CodeChoice::BoxKind::AsTyped, QStringLiteral("&Selected Ledger Code"));
    TranCodeChkBox = Ledger->SelectCheck;
    TranCodeEdit = Ledger->CodeBox;
    TranDesc = Ledger->NameLabel;
    SpeedButton1 = Ledger->ListButton;
    SpeedButton1->setToolTip(QStringLiteral("List/select cash journal codes"));
    Ledger->Navigator->hide();
    Ledger->changed = [this] { ledgerChanged(); };
    Ledger->ticked = [this] { Ledger->Navigator->hide(); };
}

void JournalEntriesDialog::resetChoices()
{
    CheckBox1->setChecked(false);
    Dept->setVisible(false);
    Dept->ListButton->hide();
    CheckBox2->setChecked(true);
    CheckBox3->setChecked(false);
    TranCodeChkBox->setChecked(false);
    TranCodeChkBox->setEnabled(true);
    TranCodeChkBox->setVisible(true);
    Ledger->setVisible(false);
}

void JournalEntriesDialog::deptChanged()
{
    const QString code = Dept->code();
    if (code.isEmpty())
        return;
    const QVariantMap row = Dept->find(code);
    bValidDept = !row.isEmpty();
    // A code not found leaves sLinkCode at the last department found. The flag keeps that old code
    // out of the report: with a department ticked, journalLayout then gives None, except for cash
    // only without audit, which ignores departments.
    if (!bValidDept) {
        DeptNameLabel->setText(QStringLiteral("Cannot find this department."));
        return;
    }
    DeptNameLabel->setText(row.value(QStringLiteral("BUSNAME")).toString().trimmed());
    sLinkCode = row.value(QStringLiteral("LINKCODE")).toString().trimmed();
}

void JournalEntriesDialog::ledgerChanged()
{
    const QString code = Ledger->code();
    if (code.isEmpty())
        return;
    // Cleared before the look-up, so that a code not found leaves it false. journalLayout then
    // treats the ledger choice as not made: with details ticked and no department the layout is
    // AllAccounts instead of OneAccount.
    bValidTranCode = false;
    const QVariantMap row = Ledger->find(code);
    if (row.isEmpty()) {
        TranDesc->setText(QStringLiteral("Cannot find this transaction code"));
        return;
    }
    TranDesc->setText(row.value(QStringLiteral("DESCR")).toString().trimmed());
    sAcctCode = row.value(QStringLiteral("ACCTCODE")).toString().trimmed();
    bValidTranCode = true;
}

void JournalEntriesDialog::auditClicked()
{
    // journalLayout tests audit first and then ignores the ledger code, so the ledger choice is
    // hidden. The tick in TranCodeChkBox is kept, and clearing the audit box brings the ledger row
    // back as it was.
    const bool audit = CheckBox3->isChecked();
    TranCodeChkBox->setVisible(!audit);
    Ledger->setVisible(!audit && TranCodeChkBox->isChecked());
    Ledger->Navigator->hide();
}

// Without a department the company's accounts; with one, the accounts offered for it.
QString JournalEntriesDialog::pickAccount(QWidget* owner, int coyCode)
{
    // Read when the list is opened, not when the dialog is built, so the pick follows the
    // department tick of that moment. An empty string means that nothing was picked.
    if (!CheckBox1->isChecked())
        return company::chooseLedgerAccount(owner, coyCode).value_or(QString());
    company::TDeptAcctListForm list(owner);
    list.iCoycode = coyCode;
    list.sTypeCode = QStringLiteral("BOTH");
    list.sLinkCode = sLinkCode;
    list.setWindowTitle(QStringLiteral("Select/View accounts of ") + DeptNameLabel->text());
    ui::showModal(list);
    return list.result() == QDialog::Accepted && list.bSelected ? list.CodeHolder : QString();
}

JournalLayout JournalEntriesDialog::layout() const
{
    // The order of the tests in journalLayout settles conflicting ticks: audit wins over cash
    // only, and cash only over the department. With a valid department and a valid ledger code,
    // details ticked gives DeptAccount, while details clear gives the department's Summary.
    return journalLayout({.audit = CheckBox3->isChecked(),
                          .dept = CheckBox1->isChecked(),
                          .validDept = bValidDept,
                          .cashOnly = CheckBox5->isChecked(),
                          .selectedCode = TranCodeChkBox->isChecked(),
                          .validCode = bValidTranCode,
                          .details = CheckBox2->isChecked()});
}

JournalChoice JournalEntriesDialog::choice() const
{
    JournalChoice c;
    c.coy = iCoyCode;
    c.layout = layout();
    c.businessColumn = businessColumn_;
    // from is passed on even without a start date; journalReport looks at hasFrom, and when it is
    // false reads from 1 January 1900 and prints only the end date.
    c.hasFrom = Dates->hasFrom();
    c.from = Dates->from();
    c.to = Dates->to();
    c.excludeTax = CheckBox4->isChecked();
    c.printDate = sys::today();
    switch (c.layout) {
    case JournalLayout::OneAccount:
        // The account as typed in the box.
        c.acctCode = TranCodeEdit->text();
        break;
    case JournalLayout::DeptAccount:
        // This layout is reached only with both flags true, so both codes come from look-ups that
        // succeeded.
        c.acctCode = sAcctCode;
        c.linkCode = sLinkCode;
        break;
    case JournalLayout::DeptAudit:
    case JournalLayout::Department: c.linkCode = sLinkCode; break;
    // journalReport takes a non-empty linkCode as the sign of a department summary. Without the
    // test on the tick, a code left from an earlier look-up would narrow the whole company's
    // summary to that department.
    case JournalLayout::Summary:
        if (CheckBox1->isChecked())
            c.linkCode = sLinkCode;
        break;
    // Audit, AllAccounts and CashOnly cover the company and read neither code; None yields an
    // empty document.
    default: break;
    }
    return c;
}

report::Document JournalEntriesDialog::build()
{
    return journalReport(connection(), choice());
}

} // namespace finreports
