// The boxes shared by the two ledger account forms.
#include "company/AccountBoxes.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace company {

// Creates the entry boxes of a ledger account in the caller's form, fills them from a stored
// account and reads them back as an AccountEntry. The chosen department lives in `department`, not
// in the typed code: load() and lookUpDepartment() set it, and entry() returns it. So the look-up
// has to run after the last edit of the department box and before entry(). The widgets belong to
// their Qt parent, so these pointers are valid only as long as it lives.
AccountBoxes::AccountBoxes(QWidget* parent, QFormLayout* layout, const QString& gstCaption,
                           const QString& deptCaption, const QString& affectsTaxHint)
{
    TypeGroup = new QGroupBox(QStringLiteral("  Type  "), parent);
    auto* typeLayout = new QHBoxLayout(TypeGroup);
    IncomeRadio = new QRadioButton(QStringLiteral("Income"), TypeGroup);
    // Radio buttons with the same parent exclude each other, so Income and Expense need no button
    // group.
    ExpenseRadio = new QRadioButton(QStringLiteral("Expense"), TypeGroup);
    typeLayout->addWidget(IncomeRadio);
    typeLayout->addWidget(ExpenseRadio);
    layout->addRow(TypeGroup);

    auto* codeRow = new QHBoxLayout;
    CodeEdit = new QLineEdit(parent);
    // The limit cuts text set by load() as well as typed text.
    CodeEdit->setMaxLength(15);
    CodeEdit->setToolTip(QStringLiteral("Use a unique id = eg MAT+ Deptcode"));
    CodePickBtn = new QToolButton(parent);
    CodePickBtn->setText(QStringLiteral("..."));
    codeRow->addWidget(CodeEdit);
    codeRow->addWidget(CodePickBtn);
    layout->addRow(QStringLiteral("Account code :"), codeRow);

    DescrEdit = new QLineEdit(parent);
    DescrEdit->setMaxLength(250);
    layout->addRow(QStringLiteral("Description :"), DescrEdit);

    auto* deptRow = new QHBoxLayout;
    DeptEdit = new QLineEdit(parent);
    DeptEdit->setMaxLength(10);
    DeptPickBtn = new QToolButton(parent);
    DeptPickBtn->setText(QStringLiteral("..."));
    DeptLabel = new QLabel(parent);
    deptRow->addWidget(DeptEdit);
    deptRow->addWidget(DeptPickBtn);
    deptRow->addWidget(DeptLabel, 1);
    layout->addRow(deptCaption, deptRow);

    ActiveCheck = new QCheckBox(QStringLiteral("Active"), parent);
    GstCheck = new QCheckBox(gstCaption, parent);
    // INCLPL: whether the account belongs in profit and loss (the income statement), or on the
    // balance sheet.
    AffectsTaxCheck = new QCheckBox(QStringLiteral("Profit and loss account"), parent);
    AffectsTaxCheck->setToolTip(affectsTaxHint);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(ActiveCheck);
    ticks->addWidget(GstCheck);
    ticks->addWidget(AffectsTaxCheck);
    layout->addRow(ticks);
    // Tab goes from the code to the description and on down the boxes; the two look-ups come
    // after the ticks.
    const QList<QWidget*> order{IncomeRadio, ExpenseRadio, CodeEdit, DescrEdit, DeptEdit, ActiveCheck, GstCheck,
                                AffectsTaxCheck, CodePickBtn, DeptPickBtn};
    // Each call links one pair, so the pairs must be made in list order: ten boxes, nine calls.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void AccountBoxes::setDepartmentText(const QString& text)
{
    // setText() emits its change signal before it returns, so a handler that checks
    // settingDepartment() can tell this change from the user's typing.
    settingDepartment_ = true;
    DeptEdit->setText(text);
    settingDepartment_ = false;
}

bool AccountBoxes::load(db::Connection& connection, int coyCode, const QString& code)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM CBACCDET WHERE COYCODE = :coy AND ACCTCODE = :code"));
    q.bind(QStringLiteral("coy"), QString::number(coyCode));
    q.bind(QStringLiteral("code"), code.trimmed());
    q.open();
    if (q.isEmpty()) {
        // Only the remembered record is cleared; the boxes and `department` keep what they held.
        shown.clear();
        return false;
    }
    shown.show(q, q.recordId());
    CodeEdit->setText(q.asString(QStringLiteral("ACCTCODE")));
    // Any type other than "EXP", a blank one included, shows as income. Both calls are needed: Qt
    // ignores unchecking the checked button of an exclusive pair, so the one that gets true makes
    // the switch.
    ExpenseRadio->setChecked(q.asString(QStringLiteral("TYPECODE")) == QStringLiteral("EXP"));
    IncomeRadio->setChecked(q.asString(QStringLiteral("TYPECODE")) != QStringLiteral("EXP"));
    DescrEdit->setText(q.asString(QStringLiteral("DESCR")));
    AffectsTaxCheck->setChecked(q.asInt(QStringLiteral("INCLPL")) == 1);
    GstCheck->setChecked(q.asInt(QStringLiteral("GSTAPPLIES")) == 1);
    ActiveCheck->setChecked(q.asInt(QStringLiteral("ACTACTIVE")) == 1);
    const QString link = q.asString(QStringLiteral("LINKCODE"));
    // Cleared first, so only a link that finds a department sets it again. An empty link, "0" for
    // company level and an unknown link all leave it empty and differ just in the label.
    department.reset();
    if (link.isEmpty()) {
        setDepartmentText(QString());
        DeptLabel->clear();
    } else if (link == QStringLiteral("0")) {
        // Goes through setDepartmentText(), as in the other branches, so that filling the box does
        // not pass for an edit.
        setDepartmentText(QString());
        DeptLabel->setText(CompanyLevelAccountText);
    } else if (const auto found = departmentByLink(connection, coyCode, link)) {
        department = found;
        setDepartmentText(found->deptCode);
        DeptLabel->setText(found->name);
    } else {
        setDepartmentText(QString());
        DeptLabel->setText(DepartmentNotFoundText);
    }
    return true;
}

void AccountBoxes::lookUpDepartment(db::Connection& connection, int coyCode, const QString& notFoundText)
{
    const QString code = DeptEdit->text().trimmed();
    if (code.isEmpty()) {
        // A blank box clears the label too, without the not-found message.
        DeptLabel->clear();
        department.reset();
        return;
    }
    if (const auto found = findDepartment(connection, coyCode, code)) {
        department = found;
        DeptLabel->setText(found->name);
    } else {
        // A code that names no department leaves the account at company level.
        department.reset();
        DeptLabel->setText(notFoundText);
    }
}

AccountEntry AccountBoxes::entry() const
{
    AccountEntry e;
    e.code = CodeEdit->text().trimmed();
    e.income = IncomeRadio->isChecked();
    e.description = DescrEdit->text();
    // A blank box wins over a department remembered from before, in case the box was emptied and
    // no look-up followed.
    e.department = DeptEdit->text().trimmed().isEmpty() ? std::nullopt : department;
    e.affectsTax = AffectsTaxCheck->isChecked();
    e.active = ActiveCheck->isChecked();
    e.gst = GstCheck->isChecked();
    return e;
}

void AccountBoxes::setEnabled(bool enabled)
{
    // Disabling the group box disables its two radio buttons with it. The code and department
    // boxes and their look-up buttons are not in the list and keep their state.
    for (QWidget* w : std::initializer_list<QWidget*>{TypeGroup, DescrEdit, ActiveCheck, GstCheck, AffectsTaxCheck})
        w->setEnabled(enabled);
}

} // namespace company
