// The list of packages.
#include "stock/PackagesListForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/StockItems.h"

namespace stock {

TPackagesListForm::TPackagesListForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("PackagesListForm"))
{
    // The layout gives the grid all spare height, and the buttons are wired to the same public
    // handlers that other code may call.
    setBackgroundColour(ui::WheatColour);
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {.field = QStringLiteral("MATCODE"), .title = QStringLiteral("Code"), .width = 150},
        {.field = QStringLiteral("MATDESC"), .title = QStringLiteral("Description"), .width = 300, .minWidth = 200},
        {.field = QStringLiteral("NOITEMS"), .title = QStringLiteral("Items in Stock"), .width = 100,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
        {.field = QStringLiteral("MATPRICE"), .title = QStringLiteral("Retail Price"), .width = 100,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
    });
    // Odd records sky blue, the others white.
    DBGrid1->setAlternatingRowColors(true);
    QPalette stripes = DBGrid1->palette();
    // Qt paints the first row with Base and the second with AlternateBase, so the first record
    // gets the blue.
    stripes.setColor(QPalette::Base, ui::FocusedEditColour);
    stripes.setColor(QPalette::AlternateBase, Qt::white);
    DBGrid1->setPalette(stripes);
    // A double click takes the same path as Select, including its check for a current row.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { SelectBtnClick(); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    SelectBtn = new QPushButton(QStringLiteral("Select"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    buttons->addWidget(SelectBtn);
    buttons->addWidget(ExitBtn);
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(720, 480);
}

TPackagesListForm::~TPackagesListForm() = default;

void TPackagesListForm::FormActivate()
{
    // A code chosen on an earlier showing must not be read back as this one's choice.
    sCode.clear();
    try {
        const QString busName = company::companySettings(connection(), iCoyCode).name;
        setWindowTitle(QStringLiteral("List of stock packages/options for  ") + busName);
        // The grid lets go of its source first, because assigning rows_ destroys the previous
        // query.
        DBGrid1->clearSource();
        rows_ = std::make_unique<db::Query>(connection());
        rows_->setSql(QStringLiteral("SELECT MATCODE, MATDESC, NOITEMS, MATPRICE FROM MATERIALS "
                                     "WHERE COYCODE = :iCoyCode AND SUBGROUP = :sPackage ORDER BY MATCODE"));
        // iCoyCode has to be set before the form is activated, as both the title and the list
        // depend on it.
        rows_->bind(QStringLiteral("iCoyCode"), iCoyCode);
        rows_->bind(QStringLiteral("sPackage"), kPackage);
        rows_->open();
        DBGrid1->setSource(rows_.get());
        // With the first record current, Select works at once; an empty list keeps no current row
        // and Select then does nothing.
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TPackagesListForm::FormClose()
{
    // The order matters: the grid reads from the query and the query was built on the connection,
    // so they are released in that order.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

void TPackagesListForm::SelectBtnClick()
{
    // Without a current row the form stays open and sCode remains empty.
    if (DBGrid1->currentRow() < 0)
        return;
    sCode = DBGrid1->currentValue(QStringLiteral("MATCODE")).toString().trimmed();
    done(QDialog::Accepted);
}

void TPackagesListForm::ExitBtnClick()
{
    // An empty sCode tells the caller that nothing was chosen.
    sCode.clear();
    done(QDialog::Rejected);
}

} // namespace stock
