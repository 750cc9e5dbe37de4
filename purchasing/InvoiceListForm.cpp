// The supplier invoice list.
#include "purchasing/InvoiceListForm.h"

#include <QKeyEvent>
#include <QPushButton>

#include "platform/db/Query.h"
#include "platform/ui/LongDateDelegate.h"

namespace purchasing {

// Lists one supplier's charges in the shared pick-list form, which is given its columns, button
// texts and code field here, and fetches its rows through openRows. The opener sets sSuppCoy
// before showing the list, because the query is bound to it. Enter is handled in keyPressEvent so
// that it closes the list unless the select button has the focus, which keeps a choice deliberate.
TInvoiceListForm::TInvoiceListForm(QWidget* parent)
    : ui::GridPickListForm(parent, {.section = QStringLiteral("InvoiceListForm"),
                                    .selectText = QStringLiteral("Select"),
                                    .exitText = QStringLiteral("Close"),
                                    .columns = {{QStringLiteral("INVOICENO"), QStringLiteral("Invoice No."), 130},
                                                {QStringLiteral("DESC"), QStringLiteral("Description"), 220, 120},
                                                {QStringLiteral("ENTRYDATE"), QStringLiteral("Charge Date"), 120},
                                                ui::GridColumn::money(QStringLiteral("AMOUNT"), QStringLiteral("Total Amount"), 90),
                                                ui::GridColumn::money(QStringLiteral("GSTAMOUNT"), QStringLiteral("Tax"), 80),
                                                ui::GridColumn::money(QStringLiteral("AMTPAID"), QStringLiteral("Amount paid"), 90)},
                                    .codeField = QStringLiteral("INVOICENO"),
                                    .emptyText = QStringLiteral("No invoices for this supplier!")})
{
    // CustomizeWindowHint turns off the default title bar buttons; no close button is asked for,
    // so the title bar offers only minimise and maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    setWindowTitle(QStringLiteral("View/Select Supplier Invoices"));
    // Column 2, counted from zero, is ENTRYDATE.
    ui::showLongDates(DBGrid1, 2);
    DBGrid1->setAlternatingRowColors(true);
    QPalette stripes = DBGrid1->palette();
    stripes.setColor(QPalette::AlternateBase, ui::FocusedEditColour);
    DBGrid1->setPalette(stripes);
    SelectButton->setDefault(false);
    // Auto-default has to go as well as default, or the button would become the default again as
    // soon as it got the focus.
    SelectButton->setAutoDefault(false);
    ExitButton->setAutoDefault(true);
    ExitButton->setDefault(true);
    resize(760, 400);
}

// Returns the query already open and passes its ownership to the caller.
std::unique_ptr<db::Query> TInvoiceListForm::openRows(db::Connection& connection)
{
    auto q = std::make_unique<db::Query>(connection);
    q->add(QStringLiteral("select * from Creditors where"));
    q->add(QStringLiteral("SUPPCOY = :sSuppCoy"));
    q->add(QStringLiteral("order by INVOICENO"));
    q->bind(QStringLiteral("sSuppCoy"), sSuppCoy.trimmed());
    q->open();
    return q;
}

void TInvoiceListForm::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The Enter key of the number pad carries KeypadModifier, so that one is masked out; Enter
    // with Shift, Ctrl or Alt goes on to the base class.
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        // Enter on the select button still selects; anywhere else it closes the list.
        if (focusWidget() == SelectButton && SelectButton->isEnabled()) {
            SelectButton->click();
        } else {
            ExitBtnClick();
        }
        event->accept();
        // Returning here keeps the base class from handling the same key a second time.
        return;
    }
    ui::GridPickListForm::keyPressEvent(event);
}

} // namespace purchasing
