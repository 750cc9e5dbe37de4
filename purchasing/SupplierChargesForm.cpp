// The charges picker: one supplier's charges (or the company's), sorted by invoice number or
// due date, and the supplier chosen by the navigator or the supplier list.
#include "purchasing/SupplierChargesForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/BoldTitleHeader.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/LongDateDelegate.h"
#include "platform/ui/RecordNavigator.h"
#include "purchasing/Payables.h"
#include "purchasing/RowSteps.h"
#include "purchasing/SupplierViewForm.h"

namespace purchasing {

namespace {

// Lists the CREDITORS rows of one supplier or a whole company in a grid and hands the picked
// charge back through public strings. The caller sets iCoyCode and sSuppCoy before FormActivate;
// after that the supplier navigator, View/Select and the column titles all end in listCharges,
// which builds its query from listedKey_, iCoyCode and sSortOrder. The grid reads from the query
// held in rows_, so it is detached before that query is replaced or destroyed. These enumerators
// are positions in the constructor's setColumns list and must keep its order.
enum Column { InvoiceColumn, DescriptionColumn, DueDateColumn, PaidColumn, ChargedColumn };

} // namespace

TSupplierChargesForm::TSupplierChargesForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("SupplierChargesForm"))
{
    setHelpContext(1370);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Viewing unpaid invoices by supplier."));

    SuppCodeLabel = new QLabel(this);
    SuppNameLabel = new QLabel(this);
    // An ignored width lets a long supplier name be clipped instead of widening the dialog; the
    // stretch on column 1 gives it the room that is left.
    SuppNameLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SupplierNavigator = new ui::RecordNavigator(this, ui::RecordNavigator::Step([this](int step) { moveSupplier(step); }));
    ViewSelectBtn = new QPushButton(QStringLiteral("View/Select"), this);
    // Without auto-default, Enter does not make this button the dialog's default; Exit is set the
    // same way, which leaves Select.
    ViewSelectBtn->setAutoDefault(false);
    connect(ViewSelectBtn, &QPushButton::clicked, this, [this] { ViewSelectBtnClick(); });
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Supplier Code :"), this), 0, 0);
    top->addWidget(SuppCodeLabel, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Name : "), this), 1, 0);
    top->addWidget(SuppNameLabel, 1, 1);
    top->addWidget(SupplierNavigator, 0, 2);
    top->addWidget(ViewSelectBtn, 1, 2);
    top->setColumnStretch(1, 1);

    DBGrid1 = new ui::DataGrid(this);
    TitleRow = new ui::BoldTitleHeader(DBGrid1);
    DBGrid1->setHorizontalHeader(TitleRow);
    DBGrid1->setColumns({
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 130, 65},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 250, 250},
        {QStringLiteral("DUEDATE"), QStringLiteral("Due Date"), 130},
        ui::GridColumn::money(QStringLiteral("AMTPAID"), QStringLiteral("Amount Paid"), 100),
        ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Total Charged"), 100),
    });
    ui::showLongDates(DBGrid1, DueDateColumn);
    DBGrid1->setTitleClicked([this](int column) { DBGrid1TitleClick(column); });
    // A double click selects only while the Select button is shown and enabled, so a caller that
    // hides the button to let the user just look gets no choice from the grid either.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        if (BitBtn1->isVisible() && BitBtn1->isEnabled())
            BitBtn1Click();
    });

    BitBtn1 = new QPushButton(QStringLiteral("Select"), this);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBtn->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* buttons = new QHBoxLayout;
    // This navigator moves through the grid's rows; the one at the top calls moveSupplier and
    // changes which supplier is listed.
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(ExitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(760, 460);
}

TSupplierChargesForm::~TSupplierChargesForm()
{
    // rows_ is a member and is destroyed before the child widgets are, so the grid has to let go
    // of the query here.
    DBGrid1->clearSource();
}

// Starts every showing afresh: the supplier fields are worked out again from sSuppCoy and the list
// begins by invoice number, descending, with no title in bold. A database error in the lookups is
// shown and no list is made.
void TSupplierChargesForm::FormActivate()
{
    SupplierNavigator->setVisible(sSuppCoy.trimmed().isEmpty());
    try {
        sBusName = company::companySettings(connection(), iCoyCode).name;
        listedKey_.clear();
        sSuppCode.clear();
        if (!sSuppCoy.trimmed().isEmpty()) {
            // The given supplier only, by its key; one of another company is never shown.
            const auto supplier = supplierByKey(connection(), sSuppCoy);
            const bool ours = supplier && supplier->coyCode == iCoyCode;
            supplierId_ = ours ? supplier->id : 0;
            SuppCodeLabel->setText(ours ? supplier->code : QString());
            SuppNameLabel->setText(ours ? supplier->name : QString());
            sSuppCode = ours ? supplier->code : QString();
            // Set even when the supplier was not found or is another company's. An empty key would
            // make listCharges show the whole company's charges instead of this supplier's.
            listedKey_ = sSuppCoy.trimmed();
        } else {
            supplierId_ = 0;
            SuppCodeLabel->clear();
            SuppNameLabel->clear();
        }
        sSortOrder = QStringLiteral("DESC");
        TitleRow->setBoldSection(-1);
        listCharges(QStringLiteral("INVOICENO"));
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSupplierChargesForm::FormClose()
{
    // The order matters: the grid drops the query, the query is destroyed, and only then is the
    // connection it was made on closed.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

// Replaces the query and shows its first row. `field` goes into the SQL text because a column name
// cannot be bound, so callers pass only fixed names, never typed text. A failure to open is shown
// here and leaves the grid empty.
void TSupplierChargesForm::listCharges(const QString& field)
{
    if (!hasConnection())
        return;
    DBGrid1->clearSource();
    rows_ = std::make_unique<db::Query>(connection());
    rows_->add(QStringLiteral("SELECT * FROM CREDITORS"));
    rows_->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    if (!listedKey_.isEmpty())
        rows_->add(QStringLiteral("AND SUPPCOY =:sSuppCoy"));
    // sSortOrder is public, so its text is not put into the SQL: "ASC" sorts ascending and
    // anything else descending.
    rows_->add(QStringLiteral("ORDER BY %1 %2").arg(field, sSortOrder == QLatin1String("ASC") ? QStringLiteral("ASC")
                                                                                                  : QStringLiteral("DESC")));
    rows_->bind(QStringLiteral("iCoyCode"), QString::number(iCoyCode));
    // The condition must match the one that added the SUPPCOY clause above, or the binding and the
    // SQL would disagree.
    if (!listedKey_.isEmpty())
        rows_->bind(QStringLiteral("sSuppCoy"), listedKey_);
    try {
        rows_->open();
        DBGrid1->setSource(rows_.get());
        DBGrid1->selectFirst();
    } catch (const db::Error& e) {
        DBGrid1->clearSource();
        ui::showFailure(e.message());
    }
}

void TSupplierChargesForm::DBGrid1TitleClick(int column)
{
    // The direction turns before the listing. FormActivate leaves it at "DESC", so a first click
    // on Invoice No. lists ascending and a second one descending.
    sSortOrder = sSortOrder == QLatin1String("DESC") ? QStringLiteral("ASC") : QStringLiteral("DESC");
    TitleRow->setBoldSection(column == InvoiceColumn || column == DueDateColumn ? column : -1);
    if (column == InvoiceColumn)
        listCharges(QStringLiteral("INVOICENO"));
    else if (column == DueDateColumn)
        listCharges(QStringLiteral("DUEDATE"));
}

// Makes supplier `id` the one shown and lists its charges by due date in the current direction. An
// id of 0, or one not found, blanks the labels and empties listedKey_, which lists the whole
// company. Errors from the lookup go to the caller, so both callers wrap it in a try.
void TSupplierChargesForm::showSupplier(qint64 id)
{
    supplierId_ = id;
    const auto supplier = id ? supplierById(connection(), id) : std::nullopt;
    SuppCodeLabel->setText(supplier ? supplier->code : QString());
    SuppNameLabel->setText(supplier ? supplier->name : QString());
    sSuppCode = supplier ? supplier->code : QString();
    listedKey_ = supplier ? supplier->key : QString();
    listCharges(QStringLiteral("DUEDATE"));
}

void TSupplierChargesForm::moveSupplier(int step)
{
    // With a supplier given the list stays on it.
    if (!sSuppCoy.trimmed().isEmpty() || !hasConnection())
        return;
    try {
        // supplierId_ is 0 while no supplier is shown. A result of 0 means there is none to move
        // to, and the list stays as it is.
        const qint64 id = companySuppliers(connection(), iCoyCode)
                              .step(supplierId_, step);
        if (id != 0)
            showSupplier(id);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSupplierChargesForm::ViewSelectBtnClick()
{
    const QString chosen = pickSupplierCode(this, iCoyCode, QStringLiteral("View/select Supplier for : ") + sBusName);
    try {
        // An empty choice or a code that is not found passes 0 on, which brings back the charges
        // of every supplier.
        const auto supplier = chosen.isEmpty() ? std::nullopt : findSupplier(connection(), iCoyCode, chosen);
        showSupplier(supplier ? supplier->id : 0);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TSupplierChargesForm::BitBtn1Click()
{
    const int row = DBGrid1->currentRow();
    // With no current row the dialog is still accepted, but with an empty sInvSupCoy, which is how
    // the caller tells that nothing was chosen.
    if (row < 0) {
        sInvSupCoy.clear();
        sSuppInv.clear();
    } else {
        sInvSupCoy = DBGrid1->value(row, QStringLiteral("INVSUPCOY")).toString().trimmed();
        sSuppInv = DBGrid1->value(row, QStringLiteral("INVOICENO")).toString().trimmed();
        // Taken from the row, since a list of the whole company mixes suppliers and sSuppCode is
        // empty until then.
        sSuppCode = DBGrid1->value(row, QStringLiteral("SUPPCODE")).toString().trimmed();
    }
    accept();
}

void TSupplierChargesForm::ExitBtnClick()
{
    reject();
}

void TSupplierChargesForm::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the list without a choice.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ExitBtnClick();
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

} // namespace purchasing
