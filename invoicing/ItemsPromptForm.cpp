// The style and serial item prompt.
#include "invoicing/ItemsPromptForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/system/Clock.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "stock/StockDetails.h"

namespace invoicing {

namespace {

// Lets the user pick one STKITEMS row kept under a stock code and books its movement in or out of
// stock. The opener sets the company, code, description and action first; FormActivate then clears
// the results, words the form for the action and opens the query. ActionBtnClick takes the current
// row and the typed quantity to stock::moveDetailStock, fills the read-back fields and ends the
// dialog. The query in rows_ both feeds the grid and supplies the chosen row's values, so it has
// to outlive the grid's use of it.
const QString kStyleRows = QStringLiteral("CLSH");

} // namespace

TItemsPromptForm::TItemsPromptForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ItemsPromptForm"), ui::Placement::None)
{
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for
    // again, so the user is led to the form's own two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHelpContext(10);

    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {.field = QStringLiteral("BARCODE"), .title = QStringLiteral("Item Code"), .width = 130},
        {.field = QStringLiteral("ITEMDESC"), .title = QStringLiteral("Description"), .width = 260, .minWidth = 200},
        {.field = QStringLiteral("ITEMPRICE"), .title = QStringLiteral("Price"), .width = 80,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
        {.field = QStringLiteral("ITEMSTKD"), .title = QStringLiteral("In stock"), .width = 70,
         .alignment = Qt::AlignRight | Qt::AlignVCenter, .decimals = 2},
    });
    // Alternate rows sky blue.
    DBGrid1->setAlternatingRowColors(true);
    QPalette stripes = DBGrid1->palette();
    stripes.setColor(QPalette::AlternateBase, ui::FocusedEditColour);
    DBGrid1->setPalette(stripes);

    auto* navigator = new QHBoxLayout;
    navigator->addWidget(new ui::RecordNavigator(this, DBGrid1));
    navigator->addStretch();

    edQty = new ui::NumberBox(this);
    edQty->setText(QStringLiteral("1"));
    edQty->setMaximumWidth(90);
    ActionBtn = new QPushButton(QStringLiteral("Invoice item"), this);
    CloseBtn = new QPushButton(QStringLiteral("Close"), this);
    connect(ActionBtn, &QPushButton::clicked, this, [this] { ActionBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Quantity :"), this));
    bottom->addWidget(edQty);
    bottom->addStretch();
    bottom->addWidget(ActionBtn);
    bottom->addWidget(CloseBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(navigator);
    layout->addLayout(bottom);
    resize(620, 380);
}

TItemsPromptForm::~TItemsPromptForm() = default;

void TItemsPromptForm::FormActivate()
{
    // The results are cleared on each activation, so a prompt that is closed without a choice
    // reads back as quantity 0 and not as the previous pick.
    dNoItems = {};
    dSalesValue = {};
    sItemDesc.clear();
    // For a return the quantity already in the box is kept, because the opener puts it there; the
    // other actions start from 1.
    if (sAction != kReturnAction)
        edQty->setText(QStringLiteral("1"));

    if (sAction == kOrderAction)
        setWindowTitle(QStringLiteral("Ordering detail items of:  ") + sMatCode + QLatin1Char(' ') + sDesc);
    else if (sAction == kInvoiceAction)
        setWindowTitle(QStringLiteral("Invoicing detail items of:  ") + sMatCode + QLatin1Char(' ') + sDesc);
    else if (sAction == kReturnAction)
        setWindowTitle(QStringLiteral("Returning item ") + sMatCode + QLatin1Char(' ') + sDesc + QStringLiteral(" to stock."));
    else
        setWindowTitle(QStringLiteral("Fullfilling detail items of:  ") + sMatCode + QLatin1Char(' ') + sDesc);

    try {
        // The grid lets go of the old query before rows_ is replaced, since the assignment below
        // destroys that query.
        DBGrid1->clearSource();
        rows_ = std::make_unique<db::Query>(connection());
        rows_->add(QStringLiteral("SELECT * FROM STKITEMS"));
        rows_->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
        rows_->add(QStringLiteral("AND STKCODE =:sMatCode"));
        // Limits the list to the rows whose EDITION holds kStyleRows; other STKITEMS rows of the
        // same code are not offered.
        rows_->add(QStringLiteral("AND EDITION =:sCLSH"));
        rows_->add(QStringLiteral("ORDER BY ") + db::identity());  // in the order they were added
        rows_->bind(QStringLiteral("iCoyCode"), iCoyCode);
        rows_->bind(QStringLiteral("sMatCode"), sMatCode);
        rows_->bind(QStringLiteral("sCLSH"), kStyleRows);
        rows_->open();
        DBGrid1->setSource(rows_.get());
        if (!DBGrid1->isEmpty())
            DBGrid1->setCurrentRow(0);
    } catch (const db::Error&) {
        // A failed read leaves rows_ null, which the code below and ActionBtnClick both take as
        // nothing to choose from.
        rows_.reset();
    }

    const bool hasRows = rows_ && !DBGrid1->isEmpty();
    ActionBtn->setEnabled(hasRows);
    if (sAction == kSaleAction)
        ActionBtn->setText(QStringLiteral("Sell selected item"));
    else if (sAction == kOrderAction)
        ActionBtn->setText(QStringLiteral("Order item"));
    else if (sAction == kInvoiceAction)
        ActionBtn->setText(QStringLiteral("Invoice item"));
    else if (sAction == kReturnAction)
        ActionBtn->setText(QStringLiteral("Return item"));
    else
        ActionBtn->setText(QStringLiteral("Item fullfilled"));
}

void TItemsPromptForm::FormClose()
{
    // Same order as on opening: grid first, then the query it reads, then the connection the query
    // runs on.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

void TItemsPromptForm::ActionBtnClick()
{
    if (!rows_ || DBGrid1->currentRow() < 0)
        return;
    // Blank text is refused by its own test, whatever the parser makes of it. A refused quantity
    // leaves the form open for another try.
    const std::optional<sys::Quantity> typed = sys::parseQuantity(edQty->text());
    if (!typed || edQty->text().trimmed().isEmpty()) {
        ui::showError(kUpdateFailed);
        return;
    }
    // Sale, order and invoice take stock out; a return passes false to moveDetailStock.
    const bool selling = sAction == kSaleAction || sAction == kOrderAction || sAction == kInvoiceAction;
    const int row = DBGrid1->currentRow();
    DBGrid1->setCurrentRow(row);  // the query's cursor on the chosen row
    const sys::Quantity quantity = *typed;
    const sys::Money price = rows_->asMoney(QStringLiteral("ITEMPRICE"));
    const QString description = rows_->asString(QStringLiteral("ITEMDESC"));
    bool sold = selling;
    try {
        stock::moveDetailStock(connection(), rows_->recordId(), quantity.toDouble(), selling, sys::today());
    } catch (const db::Error&) {
        sold = false;
        ui::showError(kUpdateFailed);
    }
    // A price of 12.50 and a quantity of 3 give 37.50, added to the zero set by FormActivate.
    dSalesValue += price.times(quantity);
    if (sold)
        ActionBtn->setEnabled(false);
    sItemDesc = description;
    dNoItems = quantity;
    done(QDialog::Accepted);
}

void TItemsPromptForm::CloseBtnClick()
{
    // Nothing has touched the results since FormActivate cleared them, so the opener reads a
    // quantity of 0.
    done(QDialog::Rejected);
}

} // namespace invoicing
