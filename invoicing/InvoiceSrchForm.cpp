// The invoice search list: rows by customer, sorting by title, finding by number and date.
#include "invoicing/InvoiceSrchForm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "invoicing/LongDateDelegate.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "shell/LinkKeys.h"

namespace invoicing {

namespace {

const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const QString kLongDate = QStringLiteral("d MMMM yyyy");

// The field each title sorts by, in column order; empty: the title sorts nothing.
const char* const kOrderFields[] = {"INVOICENO", "", "INVDATE", "DUEDATE", "", "", ""};

} // namespace

TInvoiceSrchForm::TInvoiceSrchForm(QWidget* parent) : ui::PickListForm(parent, QStringLiteral("InvoiceSrchForm"))
{
    setHelpContext(1330);
    setBackgroundColour(ui::SeaGreenColour);
    DBGrid1 = new ui::DataGrid(this);
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    DBGrid1->setColumns({
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 100},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 260, 200},
        {QStringLiteral("INVDATE"), QStringLiteral("Entry date"), 130},
        {QStringLiteral("DUEDATE"), QStringLiteral("Due Date"), 130},
        {QStringLiteral("INVAMOUNT"), QStringLiteral("Amount"), 90, 0, kRight, 2},
        {QStringLiteral("CLICODE"), QStringLiteral("Client Code"), 100},
        {QStringLiteral("CLIJOBNO"), QStringLiteral("Job card"), 100},
    });
    showLongDates(DBGrid1, 2);
    showLongDates(DBGrid1, 3);
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (SelectButton->isEnabled())
            SelectButtonClick();
    });

    NumberEdit = new QLineEdit(this);
    NumberEdit->setMaxLength(20);
    NumberBtn = new QPushButton(QStringLiteral("Number"), this);
    NumberBtn->setAutoDefault(false);
    DatePicker = new QDateEdit(this);
    DatePicker->setCalendarPopup(true);
    DatePicker->setDisplayFormat(kLongDate);
    DateBtn = new QPushButton(QStringLiteral("Date"), this);
    DateBtn->setAutoDefault(false);
    SelectButton = new QPushButton(QStringLiteral("Select"), this);
    setSelectButton(SelectButton);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBtn->setAutoDefault(false);
    connect(NumberBtn, &QPushButton::clicked, this, [this] { NumberBtnClick(); });
    connect(DateBtn, &QPushButton::clicked, this, [this] { DateBtnClick(); });
    connect(SelectButton, &QPushButton::clicked, this, [this] { SelectButtonClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

    auto* search = new QHBoxLayout;
    auto* numberLabel = new QLabel(QStringLiteral("Invoice Number :"), this);
    numberLabel->setBuddy(NumberEdit);
    auto* dateLabel = new QLabel(QStringLiteral("Invoice date :"), this);
    dateLabel->setBuddy(DatePicker);
    search->addWidget(numberLabel);
    search->addWidget(NumberEdit);
    search->addWidget(NumberBtn);
    search->addSpacing(24);
    search->addWidget(dateLabel);
    search->addWidget(DatePicker);
    search->addWidget(DateBtn);
    search->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    buttons->addWidget(SelectButton);
    buttons->addWidget(CloseBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(960, 480);
}

TInvoiceSrchForm::~TInvoiceSrchForm() = default;

void TInvoiceSrchForm::FormActivate()
{
    bSelected = false;
    sInvoiceNo.clear();
    sClientCode.clear();
    sSortOrder.clear();
    TitleRow->setBoldSection(-1);
    runRows(QStringLiteral("INVOICENO"));
    DatePicker->setDate(sys::today());
    DBGrid1->setFocus();
}

void TInvoiceSrchForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

void TInvoiceSrchForm::runRows(const QString& orderField)
{
    try {
        DBGrid1->clearSource();
        rows_ = std::make_unique<db::Query>(connection());
        rows_->add(QStringLiteral("SELECT * FROM CBINVOICE"));
        if (sCliCode.trimmed().isEmpty()) {
            rows_->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
            rows_->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
        } else {
            rows_->add(QStringLiteral("WHERE CLIENTCOY =:sClientCoy"));
            rows_->bind(QStringLiteral("sClientCoy"), shell::linkKey(sCliCode, iCoyCode));
        }
        rows_->add(QStringLiteral("ORDER BY %1 %2").arg(orderField, sSortOrder == QLatin1String("DESC")
                                                                        ? QStringLiteral("DESC")
                                                                        : QStringLiteral("ASC")));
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

void TInvoiceSrchForm::DBGrid1TitleClick(int column)
{
    if (column < 0 || column >= int(std::size(kOrderFields)))
        return;
    const QString field = QLatin1String(kOrderFields[column]);
    TitleRow->setBoldSection(field.isEmpty() ? -1 : column);
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    if (!field.isEmpty())
        runRows(field);
}

void TInvoiceSrchForm::NumberBtnClick()
{
    const QString number = NumberEdit->text().trimmed();
    if (!number.isEmpty() && rows_)
        DBGrid1->findRow(QStringLiteral("INVOICENO"), number);
}

void TInvoiceSrchForm::DateBtnClick()
{
    if (rows_)
        DBGrid1->findRow(QStringLiteral("INVDATE"), DatePicker->date());
}

void TInvoiceSrchForm::SelectButtonClick()
{
    const bool any = rows_ && !DBGrid1->isEmpty();
    sInvoiceNo = any ? DBGrid1->currentValue(QStringLiteral("INVOICENO")).toString().trimmed() : QString();
    sClientCode = any ? DBGrid1->currentValue(QStringLiteral("CLICODE")).toString().trimmed() : QString();
    selectCode(sInvoiceNo);
}

void TInvoiceSrchForm::CloseBtnClick()
{
    cancelPick();
}

int TInvoiceSrchForm::rowCount() const
{
    return DBGrid1->rowCount();
}

int TInvoiceSrchForm::currentRow() const
{
    return DBGrid1->currentRow();
}

void TInvoiceSrchForm::moveTo(int row)
{
    if (row >= 0 && row < rowCount())
        DBGrid1->setCurrentRow(row);
}

} // namespace invoicing
