// The payment list.
#include "cashbook/CoyChequeListForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "cashbook/FormLook.h"
#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/KeysetList.h"
#include "platform/db/RowById.h"
#include "platform/ui/LongDateDelegate.h"

namespace cashbook {

// Lists a company's payments from CBCHHDR, optionally narrowed to one bank account or one payee,
// and returns the chosen payment number as text in sNoHolder. The opener's iCoyCode, sAcctNo and
// sSuppCode steer the list, and openList turns them into the condition and its bound values.
// GoToButtonClick only moves within the list, while SelectButtonClick makes the choice.
TCoyChequeListForm::TCoyChequeListForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("CoyChequeListForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Exit"),
                                    .columns = {{QStringLiteral("TRANNUM"), QStringLiteral("Cheque No/Payment"), 120},
                                                {QStringLiteral("sBankAcct"), QStringLiteral("Bank Account"), 170},
                                                {QStringLiteral("SUPPLIER"), QStringLiteral("Supplier"), 160, 100},
                                                {QStringLiteral("CHQDATE"), QStringLiteral("Date"), 130},
                                                ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Cheque Amount"), 100),
                                                ui::GridColumn::money(QStringLiteral("GSTAMT"), QStringLiteral("Tax"), 80)},
                                    .codeField = QStringLiteral("TRANNUM")})
{
    setAccountingHelp(this, 1340);
    // Index 3, counted from 0, is CHQDATE and has to follow any change in the column order.
    ui::showLongDates(DBGrid1, 3);
    auto* search = new QGroupBox(QStringLiteral(" Search Cheques/Payments "), this);
    auto* row = new QHBoxLayout(search);
    auto* caption = new QLabel(QStringLiteral("Number : "), search);
    NumberEdit = new QLineEdit(search);
    NumberEdit->setMaxLength(11);
    caption->setBuddy(NumberEdit);
    GoToButton = new QPushButton(QStringLiteral("Go to"), search);
    GoToButton->setAutoDefault(false);
    row->addWidget(caption);
    row->addWidget(NumberEdit);
    row->addWidget(GoToButton);
    ButtonRow->insertWidget(1, search);
    connect(GoToButton, &QPushButton::clicked, this, [this] { GoToButtonClick(); });
    resize(860, 420);
}

void TCoyChequeListForm::FormActivate()
{
    sNoHolder.clear();
    GridPickListForm::FormActivate();
    setWindowTitle(QStringLiteral("Cheques issued by : ") + company::companySettings(connection(), iCoyCode).name);
}

std::unique_ptr<db::KeysetList> TCoyChequeListForm::openList(db::Connection& connection)
{
    const QString account = sAcctNo.trimmed();
    const QString payee = sSuppCode.trimmed();
    QString condition = QStringLiteral("COYCODE =:iCoyCode");
    // The account takes precedence: with account "12345" and payee "SMI01" both set, the condition
    // is "COYCODE =:iCoyCode AND ACCTCODE =:sAcctno" and the payee is ignored. With both blank,
    // the company's payments are listed unfiltered.
    if (!account.isEmpty())
        condition += QStringLiteral(" AND ACCTCODE =:sAcctno");
    else if (!payee.isEmpty())
        condition += QStringLiteral(" AND SUPPLIER =:sSuppCode");
    auto list = std::make_unique<db::KeysetList>(
        connection, QStringLiteral("SELECT *, BANKCODE || '-' || ACCTCODE AS sBankAcct FROM CBCHHDR"), condition,
        QStringLiteral("CHQDATE"), db::identity(QStringLiteral("CBCHHDR")), false);
    // These bindings repeat the branches that built the condition, so each placeholder in it gets
    // a value and none is bound that it lacks. A new filter has to be added in both places.
    list->bind(QStringLiteral("iCoyCode"), QString::number(companyCode(connection)));
    if (!account.isEmpty())
        list->bind(QStringLiteral("sAcctno"), account);
    else if (!payee.isEmpty())
        list->bind(QStringLiteral("sSuppCode"), payee);
    return list;
}

void TCoyChequeListForm::GoToButtonClick()
{
    bool whole = false;
    // Blank text or "12a" fails the conversion and leaves `whole` false, so the click does
    // nothing, as it does for 0.
    const qint64 number = NumberEdit->text().trimmed().toLongLong(&whole);
    if (!whole || number == 0)
        return;
    // The number is compared as a double. The edit box takes at most 11 characters, and
    // 99999999999 is far below 2^53, so the conversion loses no digits.
    DBGrid1->findRow(QStringLiteral("TRANNUM"), double(number));  // a seek; none: the selection stays
}

void TCoyChequeListForm::SelectButtonClick()
{
    const QVariant number = currentRow() >= 0 ? DBGrid1->currentValue(QStringLiteral("TRANNUM")) : QVariant();
    // Going through qint64 gives plain digits: 12345678.0 becomes "12345678", where
    // QString::number on the double itself would give "1.23457e+07". Without a current row the
    // empty variant converts to 0 and the text is "0".
    sNoHolder = QString::number(qint64(number.toDouble()));
    selectCode(sNoHolder);
}

} // namespace cashbook
