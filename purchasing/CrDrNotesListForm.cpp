// The list of a company's supplier credit and debit notes.
#include "purchasing/CrDrNotesListForm.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/LongDateDelegate.h"
#include "platform/ui/RecordNavigator.h"

namespace purchasing {

// Shows supplier credit and debit notes in a read-only style list: the constructor builds the
// grid, FormActivate runs the query and hands it to the grid, and FormClose takes both down. The
// grid reads from a query it does not own, held in rows_, so each path that replaces or frees the
// query detaches the grid first. The opener sets iCoyCode before the form is activated, as the
// query is bound to it there.
TCrDrNotesListForm::TCrDrNotesListForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("CrDrNotesListForm"))
{
    setHelpContext(10);
    setWindowTitle(QStringLiteral("List of credit and debit notes."));
    DBGrid1 = new ui::DataGrid(this);
    DBGrid1->setColumns({
        {QStringLiteral("SUPPCODE"), QStringLiteral("Supplier Code"), 90},
        {QStringLiteral("BUSNAME"), QStringLiteral("Company"), 180, 120},
        {QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 130},
        {QStringLiteral("CRDR"), QStringLiteral("Cr/Dr"), 50},
        ui::GridColumn::money(QStringLiteral("CRDRAMOUNT"), QStringLiteral("Amount"), 90),
        ui::GridColumn::money(QStringLiteral("GSTAMT"), QStringLiteral("Tax"), 80),
        {QStringLiteral("CRDR_DATE"), QStringLiteral("Date"), 120},
        {QStringLiteral("DESC"), QStringLiteral("Description"), 200, 120},
    });
    // Column 6, counted from zero, is CRDR_DATE; moving a column above means changing this number.
    ui::showLongDates(DBGrid1, 6);
    DBGrid1->setAlternatingRowColors(true);
    QPalette stripes = DBGrid1->palette();
    stripes.setColor(QPalette::AlternateBase, ui::FocusedEditColour);
    DBGrid1->setPalette(stripes);
    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addStretch();
    buttons->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(900, 420);
}

TCrDrNotesListForm::~TCrDrNotesListForm()
{
    // rows_ is destroyed right after this body, while the grid, a child widget, lives until the
    // base class destructor runs.
    DBGrid1->clearSource();
}

void TCrDrNotesListForm::FormActivate()
{
    try {
        // The assignment below frees the query of an earlier activation, so the grid must let go
        // of it first.
        DBGrid1->clearSource();
        rows_ = std::make_unique<db::Query>(connection());
        // The note's own columns where supplier, charge and note share a name (DESC, SUPPCODE).
        rows_->add(QStringLiteral("SELECT S.SUPPCODE, S.BUSNAME, C.INVOICENO, N.CRDR, N.CRDRAMOUNT, N.GSTAMT,"));
        rows_->add(QStringLiteral("N.CRDR_DATE, N.DESC"));
        rows_->add(QStringLiteral("FROM CBSUPP S, CREDITORS C, CBNOTES N"));
        rows_->add(QStringLiteral("WHERE S.COYNO =:iCoyCode"));
        // Both joins are inner: a note whose supplier or charge is not found drops out of the
        // list. The company is matched on the supplier, not on the note.
        rows_->add(QStringLiteral("AND N.SUPPCOY = S.SUPPCOY"));
        rows_->add(QStringLiteral("AND N.INVCODECOY = C.INVSUPCOY"));
        rows_->add(QStringLiteral("ORDER BY S.SUPPCODE"));
        rows_->bind(QStringLiteral("iCoyCode"), iCoyCode);
        rows_->open();
        DBGrid1->setSource(rows_.get());
        DBGrid1->selectFirst();
    } catch (const db::Error& e) {
        // If opening fails, the grid is left empty rather than tied to a query that did not open.
        DBGrid1->clearSource();
        ui::showFailure(e.message());
    }
}

void TCrDrNotesListForm::FormClose()
{
    // Taken down from the outside in: the grid lets go of the query, the query is freed, and only
    // then is the connection it ran on closed.
    DBGrid1->clearSource();
    rows_.reset();
    closeConnection();
}

void TCrDrNotesListForm::ExitBtnClick()
{
    close();
}

} // namespace purchasing
