// The active company dialog.
#include "company/ActiveCoyForm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "company/CoyListForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace company {

// Lets the user pick the company to work with by typing its code, stepping through the companies
// or choosing from a list. All three ways end in a change of CodeEdit's text, and CodeEditChange
// then finds the company, moves current_ to it and shows its name and bank account state.
// FormActivate must have read companies_ first, as both the stepping and the search work on that
// list. ChangeBtnClick copies the current company into the public fields that the caller reads
// after Accepted.
TActiveCoyForm::TActiveCoyForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ActiveCoyForm"), ui::Placement::None)
{
    setHelpContext(30);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto* codeRow = new QHBoxLayout;
    CodeEdit = new QLineEdit(this);
    CodeEdit->setMaxLength(10);
    ViewBtn = new QPushButton(QStringLiteral("View/Select"), this);
    ViewBtn->setToolTip(QStringLiteral("View account or company information, and select"));
    codeRow->addWidget(CodeEdit);
    codeRow->addWidget(ViewBtn);
    form->addRow(QStringLiteral("Code :"), codeRow);
    NameEdit = new QLineEdit(this);
    NameEdit->setReadOnly(true);
    form->addRow(QStringLiteral("Name : "), NameEdit);
    ResultLabel = new QLabel(this);
    ResultLabel->setStyleSheet(QStringLiteral("color: red"));
    form->addRow(ResultLabel);
    outer->addLayout(form);
    auto* nav = new QHBoxLayout;
    // The navigator asks for the count and position through these callbacks, so it can be built
    // now although companies_ is filled later, in FormActivate.
    Navigator = new ui::RecordNavigator(this, {.count = [this] { return int(companies_.size()); },
                                               .current = [this] { return current_; },
                                               .moveTo = [this](int index) { moveTo(index); }},
                                        QStringLiteral("Change company"));
    nav->addWidget(Navigator);
    nav->addStretch();
    nav->addWidget(new QLabel(QStringLiteral("F1 - Help"), this));
    outer->addLayout(nav);
    auto* buttons = new QHBoxLayout;
    ChangeBtn = new QPushButton(QStringLiteral("Set"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(ChangeBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);
    connect(CodeEdit, &QLineEdit::textChanged, this, [this] { CodeEditChange(); });
    connect(ViewBtn, &QPushButton::clicked, this, [this] { ViewBtnClick(); });
    connect(ChangeBtn, &QPushButton::clicked, this, [this] { ChangeBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

TActiveCoyForm::~TActiveCoyForm() = default;

void TActiveCoyForm::FormActivate()
{
    // Placed above the opened_ check so that the wording follows bLinkActive at each activation,
    // while the companies are read once.
    setWindowTitle(bLinkActive ? QStringLiteral("Changing active company.") : QStringLiteral("Set active company."));
    ChangeBtn->setText(bLinkActive ? QStringLiteral("Change") : QStringLiteral("Set"));
    // Returning from the company list keeps the dialog as it was.
    if (opened_)
        return;
    opened_ = true;
    try {
        connection();
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT BUSCODE, COYCODE FROM CBCNTRL ORDER BY BUSCODE, COYCODE"));
        q.open();
        for (q.first(); !q.eof(); q.next())
            companies_.append({q.asString(QStringLiteral("BUSCODE")), int(q.asInt(QStringLiteral("COYCODE")))});
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // Showing the first company goes through the code box, which also fills the name and the bank
    // account message.
    if (!companies_.isEmpty())
        moveTo(0);
}

void TActiveCoyForm::FormClose()
{
    closeConnection();
}

// Out-of-range positions are pulled to the nearest end: with 3 companies, index 5 becomes 2 and -1
// becomes 0. The empty check must come first, because std::clamp needs an upper bound that is not
// below the lower one, and an empty list would give -1.
void TActiveCoyForm::moveTo(int index)
{
    if (companies_.isEmpty())
        return;
    current_ = std::clamp(index, 0, int(companies_.size()) - 1);
    CodeEdit->setText(companies_[current_].first);
}

// The trimmed text must equal a BUSCODE exactly, including case, so while a code is being typed
// the label can read "Not found." until the last character is in.
void TActiveCoyForm::CodeEditChange()
{
    if (!hasConnection())
        return;
    const QString code = CodeEdit->text().trimmed();
    if (code.isEmpty())
        return;
    int found = -1;
    // The loop stops at the first match. As the list is sorted by BUSCODE and then COYCODE, a
    // business code shared by companies 3 and 7 finds 3.
    for (int i = 0; i < companies_.size() && found < 0; ++i)
        if (companies_[i].first == code)
            found = i;
    if (found < 0) {
        NameEdit->clear();
        ResultLabel->setText(CompanyNotFoundText);
        return;
    }
    // Keeps the navigator in step with a typed or picked code, so Next continues from the company
    // shown.
    current_ = found;
    try {
        // The two look-ups use different keys: the settings go by the numeric COYCODE, the bank
        // accounts by the BUSCODE text.
        NameEdit->setText(company::companySettings(connection(), companies_[found].second).name);
        bAcctExists = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM CBBNKACT WHERE BUSCODE = ?"),
                                          {code}).toInt() > 0;
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // An empty text also removes a "Not found." left from an earlier code.
    ResultLabel->setText(bAcctExists ? QString() : NoBankAccountsText);
}

void TActiveCoyForm::ViewBtnClick()
{
    TCoyListForm list(this);
    list.SelectBtn->setEnabled(true);
    // The chosen code is handled by CodeEditChange just as if it had been typed.
    if (ui::showModal(list) == QDialog::Accepted)
        CodeEdit->setText(list.CodeHolder);
}

void TActiveCoyForm::ChangeBtnClick()
{
    // current_ is -1 until a first company is found, and indexing the list with it would be out of
    // range.
    if (current_ < 0)
        return;
    // The results are filled in before done() ends the dialog, so they are ready when the caller
    // regains control; Cancel leaves them untouched.
    sNameString = NameEdit->text();
    bLinkActive = true;
    bLinkChanged = true;
    iCoyCode = companies_[current_].second;
    done(QDialog::Accepted);
}

void TActiveCoyForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

void TActiveCoyForm::FirstBtnClick() { Navigator->first(); }
void TActiveCoyForm::PriorBtnClick() { Navigator->prior(); }
void TActiveCoyForm::NextBtnClick() { Navigator->next(); }
void TActiveCoyForm::LastBtnClick() { Navigator->last(); }

} // namespace company
