// The stock line pick list.
#include "stock/StockLineForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/StockControlForm.h"

namespace stock {

TStockLineForm::TStockLineForm(QWidget* parent)
    : ui::Form(parent, QString(), ui::Placement::None)
{
    setWindowTitle(QStringLiteral("View/Select Stock Lines for: "));
    DBGrid1 = new ui::DataGrid;
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    DBGrid1->setColumns({{QStringLiteral("CNTRLCODE"), QStringLiteral("Line Code"), 140},
                         {QStringLiteral("STKDESC"), QStringLiteral("Description"), 360, 300}});
    connect(TitleRow, &QHeaderView::sectionClicked, this, [this](int column) { DBGrid1TitleClick(column); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (BitBtn2->isEnabled())
            BitBtn2Click();
    });
    ExitBtn = new QPushButton(QStringLiteral("Exit"));
    BitBtn2 = new QPushButton(QStringLiteral("Select"));
    NewBtn = new QPushButton(QStringLiteral("New"));
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(NewBtn, &QPushButton::clicked, this, [this] { NewBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    buttons->addWidget(NewBtn);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(560, 420);
}

TStockLineForm::~TStockLineForm() = default;

void TStockLineForm::FormActivate()
{
    try {
        if (!connection_)
            connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
        setBackgroundColour(ui::WheatColour);
        const QString business =
            connection_->scalar(QStringLiteral("SELECT BUSNAME FROM CBCNTRL WHERE COYCODE = ?"), {iCoyCode}).toString();
        setWindowTitle(QStringLiteral("View/Select Stock Lines for: ") + business);
        TitleRow->setBoldSection(-1);
        listLines(QString());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockLineForm::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    connection_.reset();
}

void TStockLineForm::listLines(const QString& orderBy)
{
    if (!connection_)
        return;
    DBGrid1->clearSource();
    rows_ = std::make_unique<db::Query>(*connection_);
    rows_->add(QStringLiteral("SELECT * FROM STKLINE"));
    rows_->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    if (!orderBy.isEmpty())
        rows_->add(QStringLiteral("ORDER BY ") + orderBy);
    rows_->bind(QStringLiteral("iCoyCode"), iCoyCode);
    rows_->open();
    DBGrid1->setSource(rows_.get());
}

void TStockLineForm::DBGrid1TitleClick(int column)
{
    if (column != 0 && column != 1)
        return;
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    TitleRow->setBoldSection(column);
    try {
        listLines((column == 0 ? QStringLiteral("CNTRLCODE ") : QStringLiteral("STKDESC ")) + sSortOrder);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockLineForm::BitBtn2Click()
{
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    sCodeHolder = DBGrid1->value(row, QStringLiteral("CNTRLCODE")).toString();
    accept();
}

void TStockLineForm::ExitBtnClick()
{
    reject();
}

void TStockLineForm::NewBtnClick()
{
    try {
        TStockControlForm maintenance(this);
        maintenance.iCoyCode = iCoyCode;
        ui::showModal(maintenance);
    } catch (const std::exception&) {
        ui::refuse(kCannotOpenLineMaintenance, ui::MessageKind::Error);
    }
}

} // namespace stock
