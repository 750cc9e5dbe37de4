// The quick quote pick list.
#include "quotes/ClientQuoteSrchForm.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace quotes {

namespace {

const QColor kSkyBlue(166, 202, 240);

} // namespace

TClientQuoteSrchForm::TClientQuoteSrchForm(QWidget* parent)
    : ui::PickListForm(parent, QStringLiteral("ClientQuoteSrchForm"))
{
    setWindowTitle(QStringLiteral("Listing quotes for :  "));
    setHelpContext(1600);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {QStringLiteral("QUOTENO"), QStringLiteral("Quote."), 90},
        {QStringLiteral("QUDESC"), QStringLiteral("Description"), 220, 220},
        {QStringLiteral("QUDATE"), QStringLiteral(" Date"), 85},
        {QStringLiteral("QUAMOUNT"), QStringLiteral("Amount"), 80, 0, Qt::AlignRight | Qt::AlignVCenter, 2},
        {QStringLiteral("CLICODE"), QStringLiteral("Client Code"), 90},
    });
    // Record numbers count from 1: odd records sky blue, even ones the window colour.
    DBGrid1->setRowColour([](const QVariantMap& row) -> std::optional<QColor> {
        if (row.value(QStringLiteral("RECNO")).toInt() % 2 == 1)
            return kSkyBlue;
        return std::nullopt;
    });

    auto* nav = new QHBoxLayout;
    nav->addWidget(new ui::RecordNavigator(this, DBGrid1));
    nav->addStretch();

    NumberEdit = new QLineEdit(this);
    NumberEdit->setMaxLength(20);
    NumberBtn = new QPushButton(QStringLiteral("Number"), this);
    NumberBtn->setToolTip(QStringLiteral("Carry out search for number"));
    DatePicker = new QDateEdit(this);
    DatePicker->setCalendarPopup(true);
    DateBtn = new QPushButton(QStringLiteral("Date"), this);
    DateBtn->setToolTip(QStringLiteral("Carrry out search for date"));
    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    CloseBtn->setAutoDefault(false);
    connect(NumberBtn, &QPushButton::clicked, this, [this] { NumberBtnClick(); });
    connect(DateBtn, &QPushButton::clicked, this, [this] { DateBtnClick(); });
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SelectBtnClick(); });

    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("Quote Number :"), this));
    search->addWidget(NumberEdit);
    search->addWidget(NumberBtn);
    search->addSpacing(16);
    search->addWidget(new QLabel(QStringLiteral("Date :"), this));
    search->addWidget(DatePicker);
    search->addWidget(DateBtn);
    search->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SelectBtn);
    buttons->addWidget(CloseBtn);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(DBGrid1, 1);
    outer->addLayout(nav);
    outer->addLayout(search);
    outer->addLayout(buttons);
    resize(680, 460);
}

TClientQuoteSrchForm::~TClientQuoteSrchForm() = default;

void TClientQuoteSrchForm::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    bSelected = false;
    sQuoteNo.clear();
    sCliCode.clear();
    try {
        setWindowTitle(QStringLiteral("Listing quotes for :  ") + company::companySettings(connection(), iCoyCode).name);
        rows_ = std::make_unique<db::Query>(connection());
        rows_->setSql(QStringLiteral("SELECT Q.*, ROW_NUMBER() OVER (ORDER BY %1) AS RECNO FROM CBQUOTES Q "
                                     "WHERE COYCODE = :iCoyCode ORDER BY %1").arg(db::identity()));
        rows_->bind(QStringLiteral("iCoyCode"), iCoyCode);
        rows_->open();
        DBGrid1->setSource(rows_.get());
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
    DatePicker->setDate(sys::today());
}

void TClientQuoteSrchForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

int TClientQuoteSrchForm::rowCount() const
{
    return DBGrid1->rowCount();
}

int TClientQuoteSrchForm::currentRow() const
{
    return DBGrid1->currentRow();
}

void TClientQuoteSrchForm::moveTo(int row)
{
    if (row >= 0 && row < rowCount())
        DBGrid1->setCurrentRow(row);
}

void TClientQuoteSrchForm::moveToFirst(const QString& field, const QVariant& value)
{
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant v = DBGrid1->value(row, field);
        const bool match = value.typeId() == QMetaType::QDate
                ? QDate::fromString(v.toString().left(10), Qt::ISODate) == value.toDate() || v.toDate() == value.toDate()
                : v.toString().trimmed() == value.toString();
        if (match) {
            DBGrid1->setCurrentRow(row);
            return;
        }
    }
}

void TClientQuoteSrchForm::NumberBtnClick()
{
    const QString number = NumberEdit->text().trimmed();
    if (!number.isEmpty())
        moveToFirst(QStringLiteral("QUOTENO"), number);
}

void TClientQuoteSrchForm::DateBtnClick()
{
    moveToFirst(QStringLiteral("QUDATE"), DatePicker->date());
}

void TClientQuoteSrchForm::SelectBtnClick()
{
    bSelected = true;
    const int row = currentRow();
    sQuoteNo = row >= 0 ? DBGrid1->value(row, QStringLiteral("QUOTENO")).toString().trimmed() : QString();
    sCliCode = row >= 0 ? DBGrid1->value(row, QStringLiteral("CLICODE")).toString().trimmed() : QString();
    done(QDialog::Accepted);
}

void TClientQuoteSrchForm::CloseBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace quotes
