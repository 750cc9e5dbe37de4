// The charge line picker: a supplier's unpaid lines and the one chosen for payment.
#include "purchasing/SelectSuppCharges.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "purchasing/Payables.h"

namespace purchasing {

// Lists a supplier's charge lines with STATUS "U" and lets the user choose one. FormActivate runs
// the query and feeds the grid, each change of row refills the panel above through
// showCurrentLine, and PayBtnClick copies the chosen line into the public result fields before
// accepting. The opener sets iCoyNo and sSuppCoy before the form is activated. The grid reads from
// rows_ while it is the source, so the source is cleared before that query is replaced or
// released.
TSelectSuppCharges::TSelectSuppCharges(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("SelectSuppCharges"))
{
    setHelpContext(1370);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("Select Supplier charges for payment"));

    auto readOnly = [this] {
        auto* e = new QLineEdit(this);
        e->setReadOnly(true);
        return e;
    };
    InvoiceEdit = readOnly();
    AccountEdit = readOnly();
    AccountLabel = new QLabel(this);
    // A long account description is cut at the label's edge, never widens the list.
    AccountLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    NarrativeEdit = readOnly();
    ChargeLabel = new QLabel(QStringLiteral("Total  Charge: "), this);
    ChargeEdit = readOnly();
    ChargeEdit->setToolTip(QStringLiteral("Enter the total amount charged"));
    BusAmtLabel = new QLabel(QStringLiteral("Business amount :"), this);
    BusAmtEdit = readOnly();
    TaxLabel = new QLabel(QStringLiteral("Tax :"), this);
    TaxEdit = readOnly();
    for (QLineEdit* amount : {ChargeEdit, BusAmtEdit, TaxEdit})
        amount->setAlignment(Qt::AlignRight);
    auto* panel = new QGridLayout;
    panel->addWidget(new QLabel(QStringLiteral("Invoice No. :"), this), 0, 0);
    panel->addWidget(InvoiceEdit, 0, 1);
    panel->addWidget(new QLabel(QStringLiteral("Account : "), this), 1, 0);
    panel->addWidget(AccountEdit, 1, 1);
    panel->addWidget(AccountLabel, 1, 2, 1, 3);
    panel->addWidget(new QLabel(QStringLiteral("Narrative : "), this), 2, 0);
    panel->addWidget(NarrativeEdit, 2, 1, 1, 4);
    panel->addWidget(ChargeLabel, 3, 0);
    panel->addWidget(ChargeEdit, 3, 1);
    panel->addWidget(BusAmtLabel, 3, 2);
    panel->addWidget(BusAmtEdit, 3, 3);
    panel->addWidget(TaxLabel, 4, 2);
    panel->addWidget(TaxEdit, 4, 3);
    panel->setColumnStretch(4, 1);

    // INVSUPLINE and BUS_AMT are not columns here, yet are read by field name from the current
    // row, so the query has to go on selecting them.
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 130},
        {QStringLiteral("ACCTNO"), QStringLiteral("Account No."), 90},
        {QStringLiteral("NARRATIVE"), QStringLiteral("Description"), 250, 250},
        ui::GridColumn::money(QStringLiteral("TOT_AMT"), QStringLiteral("Charged"), 90),
        ui::GridColumn::money(QStringLiteral("GSTAMT"), QStringLiteral("Tax"), 80),
    });
    DBGrid1->setAlternatingRowColors(true);
    QPalette stripes = DBGrid1->palette();
    stripes.setColor(QPalette::AlternateBase, ui::FocusedEditColour);
    DBGrid1->setPalette(stripes);
    // Keeps the panel and the account flags in step with the grid, whichever way the row changes.
    DBGrid1->setRowChanged([this](int) { showCurrentLine(); });

    PayBtn = new QPushButton(QStringLiteral("Pay this one"), this);
    // Enter pays the current line; Exit gives up auto-default so that it doesn't take over that
    // role when focused.
    PayBtn->setDefault(true);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    ExitBtn->setAutoDefault(false);
    connect(PayBtn, &QPushButton::clicked, this, [this] { PayBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    // A double click takes the same path as the Pay button, so the result fields are filled either
    // way.
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { PayBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(PayBtn);
    buttons->addWidget(ExitBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panel);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(720, 440);
}

// rows_ is destroyed after this body but before the base class deletes the child widgets, so the
// grid must let go of the query here.
TSelectSuppCharges::~TSelectSuppCharges()
{
    DBGrid1->clearSource();
}

// Runs the query anew at every activation, so the list shows the lines as they stand then and the
// selection returns to the first row.
void TSelectSuppCharges::FormActivate()
{
    try {
        // Must come before the next line, which destroys the query the grid may still be showing.
        DBGrid1->clearSource();
        rows_ = std::make_unique<db::Query>(connection());
        rows_->add(QStringLiteral("select * from CBCrDet"));
        rows_->add(QStringLiteral("where COYCODE = :iCoyCode"));
        rows_->add(QStringLiteral("and SUPPCOY = :sSuppCoy"));
        rows_->add(QStringLiteral("AND STATUS =:sStatus"));
        rows_->add(QStringLiteral("ORDER BY INVOICENO"));
        rows_->bind(QStringLiteral("iCoyCode"), iCoyNo);
        rows_->bind(QStringLiteral("sSuppCoy"), sSuppCoy.trimmed());
        rows_->bind(QStringLiteral("sStatus"), QStringLiteral("U"));
        rows_->open();
        DBGrid1->setSource(rows_.get());
        DBGrid1->selectFirst();
        DBGrid1->setFocus();
    } catch (const db::Error& e) {
        // The query may have failed half way, so the grid is left with no source instead of a
        // partly opened one.
        DBGrid1->clearSource();
        ui::showFailure(e.message());
    }
    // Called outside the try block so that the panel is refreshed after a failure too, when it
    // goes blank.
    showCurrentLine();
}

// The order matters: the grid lets go of the query, the query is released, and only then is the
// connection it ran on closed.
void TSelectSuppCharges::FormClose()
{
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

// Fills the panel from the current row and looks up its account, whose settings decide which
// amounts are shown. With no current row the texts are empty, not zero amounts.
void TSelectSuppCharges::showCurrentLine()
{
    const int row = DBGrid1->currentRow();
    auto text = [&](const char* field) {
        return row < 0 ? QString() : DBGrid1->value(row, QLatin1String(field)).toString().trimmed();
    };
    auto amount = [&](const char* field) {
        return row < 0 ? QString() : db::moneyValue(DBGrid1->value(row, QLatin1String(field))).text();
    };
    InvoiceEdit->setText(text("INVOICENO"));
    AccountEdit->setText(text("ACCTNO"));
    NarrativeEdit->setText(text("NARRATIVE"));
    // Stays at its defaults when there is no row, no open connection or a failed lookup, so the
    // flags below never carry over from the line shown before.
    LineAccount account;
    // The row can change while no connection is held, and then the account lookup is skipped.
    if (row >= 0 && hasConnection()) {
        try {
            account = lineAccount(connection(), iCoyNo, text("ACCTNO"));
        } catch (const db::Error& e) {
            ui::showFailure(e.message());
        }
    }
    AccountLabel->setText(account.description);
    bHasDomestic = account.privateShare;
    dBusPercent = account.businessPercent;
    bGSTApplies = account.gstApplies;
    // Compares the percentage with zero only: 1 or 100 count alike as some business share.
    const bool someBusiness = !account.businessPercent.isZero();
    ChargeEdit->setText(amount("TOT_AMT"));
    BusAmtEdit->setText(amount("BUS_AMT"));
    TaxEdit->setText(amount("GSTAMT"));
    // With a private share and 0 percent business only the total shows; with a private share and
    // 60 percent the total and the business amount both show; with no private share the business
    // amount shows alone.
    ChargeLabel->setVisible(bHasDomestic);
    ChargeEdit->setVisible(bHasDomestic);
    BusAmtLabel->setVisible(!bHasDomestic || someBusiness);
    BusAmtEdit->setVisible(!bHasDomestic || someBusiness);
    // Tax goes with the business amount: it needs an account that tax applies to and is hidden
    // wherever that amount is hidden.
    const bool tax = bGSTApplies && (!bHasDomestic || someBusiness);
    TaxLabel->setVisible(tax);
    TaxEdit->setVisible(tax);
}

// The values are copied out as trimmed strings before accept() ends the dialog, so the opener can
// read them without touching the grid or its query.
void TSelectSuppCharges::PayBtnClick()
{
    const int row = DBGrid1->currentRow();
    auto text = [&](const char* field) {
        return row < 0 ? QString() : DBGrid1->value(row, QLatin1String(field)).toString().trimmed();
    };
    sInvoiceNo = text("INVOICENO");
    sAcctNo = text("ACCTNO");
    // The line's own key, which tells it apart from other lines of the same invoice.
    sInvSupLine = text("INVSUPLINE");
    sLineDesc = text("NARRATIVE");
    accept();
}

void TSelectSuppCharges::ExitBtnClick()
{
    reject();
}

// Only a plain Escape is handled here; with a modifier, or for another key, the event goes on to
// the base form.
void TSelectSuppCharges::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the list without a choice.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        ExitBtnClick();
        // Marks the key as dealt with, so it doesn't travel on to a parent widget.
        event->accept();
        return;
    }
    ui::DataForm::keyPressEvent(event);
}

} // namespace purchasing
