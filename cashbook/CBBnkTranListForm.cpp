// The bank transaction pick list.
#include "cashbook/CBBnkTranListForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "cashbook/FormLook.h"
#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/DataGrid.h"

namespace cashbook {

// Lists the CBBNKTR rows of one company and one bank link, oldest first, and hands the chosen
// row's number back as text. The opener sets the company, link and account name before showing the
// form, because activation builds the caption from them and openRows binds the first two into its
// query. The search box and its button just move the grid's current row; SelectButtonClick then
// reads that row and passes its number on.
TCBBnkTranListForm::TCBBnkTranListForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("CBBnkTranListForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Exit"),
                                    .columns = {{QStringLiteral("TRANNUM"), QStringLiteral("Transaction No."), 110},
                                                {QStringLiteral("REASON"), QStringLiteral("Description"), 260, 160},
                                                {.field = QStringLiteral("TRANDATE"), .title = QStringLiteral("Date"), .width = 130,
                                                 .dateFormat = QStringLiteral("dd MMMM yyyy")},
                                                ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Amount"), 100),
                                                {QStringLiteral("SRECONCILED"), QStringLiteral("Reconciled"), 75}},
                                    .codeField = QStringLiteral("TRANNUM")})
{
    setHelpFile(TransactionHelpFile);
    setHelpContext(1310);
    stripeRows(DBGrid1);
    auto* search = new QGroupBox(QStringLiteral(" Search Transactions "), this);
    NumberEdit = new QLineEdit(search);
    // Ten digits at most keep the number well inside 64 bits, so the conversion in GoToBtnClick
    // cannot overflow. An empty box is accepted too and converts to 0.
    NumberEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), NumberEdit));
    NumberEdit->setMaximumWidth(110);
    auto* caption = new QLabel(QStringLiteral("Number : "), search);
    caption->setBuddy(NumberEdit);
    GoToBtn = formButton(this, QStringLiteral("Go to"), &TCBBnkTranListForm::GoToBtnClick);
    auto* row = new QHBoxLayout(search);
    row->addWidget(caption);
    row->addWidget(NumberEdit);
    row->addWidget(GoToBtn);
    row->addStretch();
    // The base form's layout takes the search box at index 0, above what it already holds.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(0, search);
    resize(760, 440);
}

void TCBBnkTranListForm::FormActivate()
{
    // Drops an earlier choice, so that leaving without Select does not hand back the number of a
    // previous showing.
    sNoHolder.clear();
    setWindowTitle(QStringLiteral("Bank transactions list for:  ")
                   + company::companySettings(connection(), iCoyCode.toInt()).name + QLatin1Char(' ') + sAcctName);
    GridPickListForm::FormActivate();
}

std::unique_ptr<db::Query> TCBBnkTranListForm::openRows(db::Connection& connection)
{
    auto rows = std::make_unique<db::Query>(connection);
    // The ordering given here repeats the ORDER BY below, with the row identity breaking ties
    // between transactions of one date. Change both together.
    rows->add(QStringLiteral("SELECT B.*, %1,").arg(recordNumberSql(QStringLiteral("B.TRANDATE, ") + db::identity(QStringLiteral("B")))));
    rows->add(QStringLiteral("CASE WHEN B.RECONCILED = 1 THEN 'Yes' ELSE 'No' END AS SRECONCILED"));
    rows->add(QStringLiteral("FROM CBBNKTR B"));
    rows->add(QStringLiteral("WHERE B.COYCODE =:iCoyCode"));
    rows->add(QStringLiteral("AND B.BANKLINK =:sBankLink"));
    rows->add(QStringLiteral("ORDER BY B.TRANDATE, ") + db::identity(QStringLiteral("B")));
    rows->bind(QStringLiteral("iCoyCode"), iCoyCode.toInt());
    rows->bind(QStringLiteral("sBankLink"), sBnkLink);
    rows->open();
    return rows;
}

void TCBBnkTranListForm::GoToBtnClick()
{
    const qint64 number = NumberEdit->text().trimmed().toLongLong();
    if (number == 0)
        return;
    // The grid is searched by double, which holds ten-digit numbers exactly. A negative result
    // means the number is not listed, and the current row then stays where it was.
    const int row = DBGrid1->findRow(QStringLiteral("TRANNUM"), double(number));
    if (row >= 0)
        DBGrid1->setCurrentRow(row);
}

void TCBBnkTranListForm::SelectButtonClick()
{
    // An empty grid or no current row gives 0, so "0" is handed on rather than an empty text.
    const qint64 number = DBGrid1->isEmpty() || currentRow() < 0
        ? 0
        : qint64(DBGrid1->currentValue(QStringLiteral("TRANNUM")).toDouble());
    sNoHolder = QString::number(number);
    selectCode(sNoHolder);
}

} // namespace cashbook
