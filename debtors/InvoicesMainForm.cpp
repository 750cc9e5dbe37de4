// The invoice list.
#include "debtors/InvoicesMainForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "customers/CustomerLists.h"
#include "debtors/CBOutstandingInvoiceForm.h"
#include "debtors/DebtorGridColours.h"
#include "debtors/InvoicePaymentForm.h"
#include "debtors/StatementOpeners.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"

namespace debtors {

namespace {

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
// The order each title gives, in column order; empty: the title only flips the direction.
const char* const kOrderFields[] = {"I.INVOICENO", "", "I.DUEDATE", "", "", "I.CLICODE", ""};
constexpr int kDescriptionColumn = 1;

} // namespace

TInvoicesMainForm::TInvoicesMainForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("InvoicesMainForm"))
{
    setHelpContext(630);
    setWindowFlags(windowFlags() & ~(Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint
                                     | Qt::WindowMinMaxButtonsHint));
    StatusGroup = new QGroupBox(QStringLiteral(" Status "), this);
    StatusButtons = new QButtonGroup(this);
    auto* statusRow = new QHBoxLayout(StatusGroup);
    const char* const captions[] = {"All", "Unpaid", "Paid", "Written off"};
    for (int i = 0; i < 4; ++i) {
        StatusRadio[i] = new QRadioButton(QString::fromLatin1(captions[i]), StatusGroup);
        StatusButtons->addButton(StatusRadio[i], i);
        statusRow->addWidget(StatusRadio[i]);
    }
    connect(StatusButtons, &QButtonGroup::idClicked, this, [this](int id) { StatusClick(id); });

    DBGrid1 = new ui::DataGrid(this);
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    TitleRow->setCursor(Qt::PointingHandCursor);
    DBGrid1->setColumns({
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice"), 70},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 250},
        {QStringLiteral("DUEDATE"), QStringLiteral("Date due"), 120},
        {QStringLiteral("INVAMOUNT"), QStringLiteral("Amt. billed"), 80, 0, kRight, 2},
        {QStringLiteral("AMTPAID"), QStringLiteral("Amt. Paid"), 80, 0, kRight, 2},
        {QStringLiteral("FULLNAME"), QStringLiteral("Customer"), 120},
        {QStringLiteral("CLIJOBNO"), QStringLiteral("Job card/Order No."), 120},
    });
    colourColumns(DBGrid1, {MoneyGreen, MoneyGreen, CellYellow, HighlightCell, HighlightCell, MoneyGreen, MoneyGreen},
                  {2});
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });

    QuickPayBtn = new QPushButton(QStringLiteral("Quick Pay"), this);
    QuickPayBtn->setToolTip(QStringLiteral("Pay the selected invoice"));
    StatementBtn = new QPushButton(QStringLiteral("Statement"), this);
    StatementBtn->setToolTip(QStringLiteral("Print statement for a selected client."));
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    for (QPushButton* b : {QuickPayBtn, StatementBtn, ExitBtn})
        b->setAutoDefault(false);
    connect(QuickPayBtn, &QPushButton::clicked, this, [this] { QuickPayBtnClick(); });
    connect(StatementBtn, &QPushButton::clicked, this, [this] { StatementBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* top = new QHBoxLayout;
    top->addWidget(StatusGroup);
    top->addStretch();
    top->addWidget(QuickPayBtn);
    top->addWidget(StatementBtn);
    top->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    resize(960, 560);
}

TInvoicesMainForm::~TInvoicesMainForm() = default;

TInvoicesMainForm::Status TInvoicesMainForm::status() const
{
    const int id = StatusButtons->checkedId();
    return id < 0 ? All : Status(id);
}

void TInvoicesMainForm::FormActivate()
{
    setBackgroundColour(ui::SeaGreenColour);
    StatusRadio[All]->setChecked(true);
    sSortOrder = QStringLiteral("DESC");
    TitleRow->setBoldSection(-1);
    try {
        setWindowTitle(QStringLiteral("Invoices list for : ")
                       + customers::businessName(connection(), iCoyCode));
    } catch (const db::Error& e) {
        ui::refuse(e.message(), ui::MessageKind::Error);
        return;
    }
    listBy(QStringLiteral("I.DUEDATE"));
}

void TInvoicesMainForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

void TInvoicesMainForm::listBy(const QString& orderField)
{
    orderField_ = orderField;
    try {
        DBGrid1->clearSource();
        rows_ = std::make_unique<db::Query>(connection());
        rows_->add(QStringLiteral("SELECT I.*, D.AMTPAID, D.WROFF, D.AMOUNT,"));
        rows_->add(QStringLiteral(" (SELECT MAX(C.FULLNAME) FROM CLIENTS C WHERE C.COYCODE = I.COYCODE AND C.CLICODE = I.CLICODE)"
                                  " AS FULLNAME"));
        rows_->add(QStringLiteral("FROM CBINVOICE I, DEBTORS D"));
        rows_->add(QStringLiteral("WHERE I.COYCODE =:sCoyCode"));
        rows_->add(QStringLiteral("AND D.COYCODE =:sCoyCode"));
        rows_->add(QStringLiteral("AND D.INVCLILNK = I.INVCLICOY"));
        switch (status()) {
        case All:
            break;
        case Unpaid:
            rows_->add(QStringLiteral("AND D.WROFF <> D.AMOUNT"));
            rows_->add(balanceAboveZero());
            break;
        case Paid:
            rows_->add(QStringLiteral("AND D.WROFF <> D.AMOUNT"));
            rows_->add(balanceZero());
            break;
        case WrittenOff:
            rows_->add(QStringLiteral("AND D.WROFF = D.AMOUNT"));
            break;
        }
        // The order is one of three fixed fields, never typed text. Invoices equal in it (due on
        // one day) keep the order they were entered in, on every reading and on both engines.
        rows_->add(QStringLiteral("ORDER BY %1 %2, I.%3")
                       .arg(orderField,
                            sSortOrder == QLatin1String("ASC") ? QStringLiteral("ASC") : QStringLiteral("DESC"),
                            db::identity()));
        rows_->bind(QStringLiteral("sCoyCode"), QString::number(iCoyCode));
        rows_->open();
        DBGrid1->setSource(rows_.get());
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error& e) {
        DBGrid1->clearSource();
        rows_.reset();
        ui::refuse(e.message(), ui::MessageKind::Error);
    }
}

void TInvoicesMainForm::StatusClick(int)
{
    listBy(QStringLiteral("I.DUEDATE"));
}

void TInvoicesMainForm::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= int(std::size(kOrderFields)))
        return;
    TitleRow->setBoldSection(column == kDescriptionColumn ? -1 : column);
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    const QString field = QLatin1String(kOrderFields[column]);
    if (!field.isEmpty())
        listBy(field);
}

void TInvoicesMainForm::QuickPayBtnClick()
{
    if (status() != Unpaid)
        return void(ui::refuse(ClickUnpaidOnlyText));
    if (!rows_ || DBGrid1->isEmpty())
        return void(ui::refuse(NoInvoiceToPayText));
    TInvoicePaymentForm pay(this);
    pay.iCoyCode = iCoyCode;
    pay.sInvoiceNo = DBGrid1->currentValue(QStringLiteral("INVOICENO")).toString().trimmed();
    pay.sClientCode = DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    pay.sDesc = DBGrid1->currentValue(QStringLiteral("DESC")).toString().trimmed();
    pay.sCliJobCoy = DBGrid1->currentValue(QStringLiteral("CLIJOBCOY")).toString().trimmed();
    pay.sInvJobNo = DBGrid1->currentValue(QStringLiteral("CLIJOBNO")).toString().trimmed();
    ui::showModal(pay);
    // showModal ran FormActivate (all invoices); the payer looks at the unpaid ones again.
    StatusRadio[Unpaid]->setChecked(true);
    listBy(QStringLiteral("I.DUEDATE"));
}

void TInvoicesMainForm::StatementBtnClick()
{
    const QString cliCode = DBGrid1->isEmpty() ? QString() : DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed();
    openCustomerStatementDialog(iCoyCode, cliCode, this);
}

void TInvoicesMainForm::ExitBtnClick()
{
    close();
}

int TInvoicesMainForm::rowCount() const
{
    return DBGrid1->rowCount();
}

void TInvoicesMainForm::moveTo(int row)
{
    if (row >= 0 && row < rowCount())
        DBGrid1->setCurrentRow(row);
}

void openInvoicesView(int coyCode, QWidget* parent)
{
    TInvoicesMainForm form(parent);
    form.iCoyCode = coyCode;
    ui::showModal(form);
}

} // namespace debtors
