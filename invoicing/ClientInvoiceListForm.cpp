// The customer's invoice list: rows joined with their receivables, sorting by title.
#include "invoicing/ClientInvoiceListForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "shell/LinkKeys.h"

namespace invoicing {

namespace {

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// The field each title sorts by, in column order; empty: the title sorts nothing.
const char* const kOrderFields[] = {"I.INVDATE", "I.INVOICENO", "", "I.INVDATE", "", "I.DUEDATE", ""};

} // namespace

TClientInvoiceListForm::TClientInvoiceListForm(QWidget* parent)
    : ui::PickListForm(parent, QStringLiteral("ClientInvoiceListForm"))
{
    setHelpContext(1380);
    DBGrid1 = new ui::DataGrid(this);
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    DBGrid1->setColumns({
        {QStringLiteral("FULLNAME"), QStringLiteral("Name"), 160},
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 120, 120},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 300, 300},
        {QStringLiteral("INVDATE"), QStringLiteral("Invoice Date"), 90},
        {QStringLiteral("INVAMOUNT"), QStringLiteral("Amount"), 80, 0, kRight, 2},
        {QStringLiteral("DUEDATE"), QStringLiteral("Due Date"), 80, 80},
        {QStringLiteral("AMTPAID"), QStringLiteral("Paid"), 80, 0, kRight, 2},
    });
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (SelectButton->isEnabled())
            SelectButtonClick();
    });

    SelectButton = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(SelectButton);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBtn->setAutoDefault(false);
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    buttons->addWidget(SelectButton);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(960, 480);
}

TClientInvoiceListForm::~TClientInvoiceListForm() = default;

void TClientInvoiceListForm::FormActivate()
{
    bSelected = false;
    CodeHolder.clear();
    sSortOrder = QStringLiteral("DESC");
    TitleRow->setBoldSection(-1);
    runRows(QStringLiteral("I.INVDATE"));
    DBGrid1->setFocus();
}

void TClientInvoiceListForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

void TClientInvoiceListForm::runRows(const QString& orderField)
{
    try {
        DBGrid1->clearSource();
        rows_ = std::make_unique<db::Query>(connection());
        rows_->add(QStringLiteral("SELECT I.*, D.AMTPAID, C.FULLNAME FROM CBINVOICE I"));
        rows_->add(QStringLiteral("JOIN DEBTORS D ON D.CLIENTCOY = I.CLIENTCOY AND D.INVCLILNK = I.INVCLICOY"));
        rows_->add(QStringLiteral("LEFT JOIN CLIENTS C ON C.CLIENTCOY = I.CLIENTCOY"));
        rows_->add(QStringLiteral("WHERE I.COYCODE =:iCoyCode"));
        rows_->add(QStringLiteral("AND I.CLIENTCOY =:sClientCoy"));
        rows_->add(QStringLiteral("ORDER BY %1 %2").arg(orderField, sSortOrder == QLatin1String("DESC")
                                                                        ? QStringLiteral("DESC")
                                                                        : QStringLiteral("ASC")));
        rows_->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
        rows_->bind(QStringLiteral("sClientCoy"), shell::linkKey(sCliCode, iCoyCode));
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

void TClientInvoiceListForm::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= int(std::size(kOrderFields)))
        return;
    const QString field = QLatin1String(kOrderFields[column]);
    TitleRow->setBoldSection(field.isEmpty() ? -1 : column);
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (!field.isEmpty())
        runRows(field);
}

void TClientInvoiceListForm::SelectButtonClick()
{
    if (!rows_ || DBGrid1->isEmpty()) {
        ui::refuse(kNoInvoicesForClient);
        return;
    }
    selectCode(DBGrid1->currentValue(QStringLiteral("INVOICENO")).toString().trimmed());
}

void TClientInvoiceListForm::CloseBtnClick()
{
    cancelPick();
}

int TClientInvoiceListForm::rowCount() const
{
    return DBGrid1->rowCount();
}

int TClientInvoiceListForm::currentRow() const
{
    return DBGrid1->currentRow();
}

void TClientInvoiceListForm::moveTo(int row)
{
    if (row >= 0 && row < rowCount())
        DBGrid1->setCurrentRow(row);
}

} // namespace invoicing
