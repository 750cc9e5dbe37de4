// The customer and document part of the invoice and quick quote forms.
#include "invoicing/CustomerDocumentForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "company/CustomerCodes.h"
#include "company/LinkKeys.h"
#include "customers/NewClientForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/NamesAndAddresses.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordKeys.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/WriteFailure.h"
#include "stock/PriceBreaks.h"

namespace invoicing {

// Walks three linked levels: the customers of one company, the documents ranged on the shown
// customer's key, and the lines of the shown document. Stepping to, picking or adding a customer
// ends in showCustomer, which fills the shared fields, ranges the documents and hands over to the
// derived form's showDocument. readLines then fills the grid for whatever key stands in shownKey_.
// openTables has to succeed before any of this works, and FormClose takes it all down again in an
// order that respects who reads from whom.
CustomerDocumentForm::CustomerDocumentForm(QWidget* parent, const Setup& setup)
    : ui::DataForm(parent, setup.section), setup_(setup)
{
    CustomerGroup = new QGroupBox(QStringLiteral("  Customer  "), this);
    CustomerLabel = new QLabel(CustomerGroup);
    QFont bold = CustomerLabel->font();
    bold.setBold(true);
    CustomerLabel->setFont(bold);
    AddressMemo = new QPlainTextEdit(this);
    AddressMemo->setReadOnly(true);
    AddressMemo->setFocusPolicy(Qt::ClickFocus);  // shown, never typed: Tab passes it by
    SelectClientBtn = makeButton(QStringLiteral("Select from client list"), CustomerGroup, [this] { SelectClientBtnClick(); });
    NewClientBtn = makeButton(setup_.newClientText, CustomerGroup, [this] { NewClientBtnClick(); });
    DBGrid1 = new ui::DataGrid(this);
    // A new document shows no lines yet: the grid's place stays, so the screen keeps its shape.
    ui::keepPlaceWhenHidden({DBGrid1});
}

// Defined here because the header only forward-declares db::Table and db::Query, and the
// unique_ptr members need the complete types to delete them.
CustomerDocumentForm::~CustomerDocumentForm() = default;

QPushButton* CustomerDocumentForm::makeButton(const QString& caption, QWidget* parent, std::function<void()> click,
                                              const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    // Passing the form as context ends the connection when the form is destroyed, so a click
    // cannot call into a form that is gone.
    connect(b, &QPushButton::clicked, this, std::move(click));
    return b;
}

// The row comes back without a parent: the caller adds it to a layout, which then owns it. Buttons
// are appended in the order first, prior, next, last, behind whatever the list already holds.
QHBoxLayout* CustomerDocumentForm::navigatorRow(QWidget* parent, QList<QToolButton*>& buttons,
                                                std::function<void(int)> move)
{
    auto* row = new QHBoxLayout;
    auto* navigator = new ui::RecordNavigator(parent, ui::RecordNavigator::Step(std::move(move)));
    buttons.append({navigator->FirstButton, navigator->PriorButton, navigator->NextButton, navigator->LastButton});
    row->addWidget(navigator);
    return row;
}

void CustomerDocumentForm::bindFunctionKeys()
{
    // These pointers start out null and this class makes none of them, so call this after the
    // derived form has built its buttons.
    ui::bindRecordKeys(*this, {AddBtn, EditBtn, SaveBtn, CancelBtn, DeleteBtn, AddLineBtn, EditLineBtn, DeleteLineBtn});
}

bool CustomerDocumentForm::moveCursor(db::Table* cursor, int step)
{
    return cursor && ui::RecordNavigator::stepTable(*cursor, step);
}

int CustomerDocumentForm::lineCount() const
{
    return DBGrid1->rowCount();
}

int CustomerDocumentForm::currentLine() const
{
    return DBGrid1->currentRow();
}

void CustomerDocumentForm::setCurrentLine(int row)
{
    DBGrid1->setCurrentRow(row);
}

int CustomerDocumentForm::currentLineNo() const
{
    const int row = DBGrid1->currentRow();
    // With no current row the answer is 0, so callers can tell "no line" without touching the
    // grid.
    return row < 0 ? 0 : DBGrid1->value(row, setup_.lineNo).toInt();
}

void CustomerDocumentForm::openTables()
{
    try {
        customers_ = std::make_unique<db::Table>(connection(), QStringLiteral("CLIENTS"));
        customers_->setIndexName(QStringLiteral("COYCLICODE"));
        customers_->open();
        // Both ends of the range carry the same company, which keeps the cursor to that company's
        // rows of the index. Keys looked up later still start with the company, followed by the
        // code.
        customers_->setRange({QString::number(iCoyCode)}, {QString::number(iCoyCode)});
        documents_ = std::make_unique<db::Table>(connection(), setup_.documents);
        documents_->setIndexName(QStringLiteral("CLIENTCOY"));
        documents_->open();
        lines_ = std::make_unique<db::Query>(connection());
        chainInstalled_ = stock::chainPriceBreaksInstalled(connection());
        // Runs inside the try, so a db::Error from the derived form's own tables is handled like
        // one from the shared tables.
        openFormTables();
        bTablesOpen = true;
    } catch (const db::Error& e) {
        // Tables made before the failure stay allocated until FormClose, so test bTablesOpen, not
        // the pointers, to learn whether the form can be used.
        bTablesOpen = false;
        if (!ui::showServerTrouble(e))
            ui::showFailure(kCouldNotOpenTables);
    }
}

void CustomerDocumentForm::FormClose()
{
    // The grid reads from lines_ through a plain pointer, so it lets go first. The query and
    // tables follow, and the connection they were built on closes last.
    DBGrid1->clearSource();
    lines_.reset();
    documents_.reset();
    customers_.reset();
    closeConnection();
    bTablesOpen = false;
}

bool CustomerDocumentForm::selectCustomer(const QString& code)
{
    if (!customers_ || code.isEmpty())
        return false;
    if (!customers_->findKey({QString::number(iCoyCode), code}))
        return false;
    showCustomer();
    return true;
}

void CustomerDocumentForm::moveCustomer(int step)
{
    if (moveCursor(customers_.get(), step))
        showCustomer();
}

void CustomerDocumentForm::showCustomer()
{
    if (customers_ && !customers_->isEmpty() && !customers_->hasRow())
        customers_->first();
    // A company without customers still goes through showDocument, so the derived form can empty
    // its own part; its showDocument must therefore cope with hasCustomer_ being false.
    hasCustomer_ = customers_ && !customers_->isEmpty();
    if (!hasCustomer_) {
        sCliCode.clear();
        clientCoy_.clear();
        customerName_.clear();
        customerClosed_ = false;
        CustomerLabel->clear();
        AddressMemo->clear();
        showDocument();
        return;
    }
    sCliCode = customers_->asString(QStringLiteral("CLICODE")).trimmed();
    // This key joins the customer to the address row and to the documents, so it is set before
    // both are read.
    clientCoy_ = company::linkKey(sCliCode, iCoyCode);
    customerName_ = customers_->asString(QStringLiteral("FULLNAME")).trimmed();
    const int canBill = customers_->asInt(QStringLiteral("CANBILL"));
    // CANBILL 1 is open and 0 is closed under either setting. They differ on other values: 2
    // counts as closed with closedUnlessOne and as open without it.
    customerClosed_ = setup_.closedUnlessOne ? canBill != 1 : canBill == 0;
    CustomerLabel->setText(sCliCode + QLatin1Char(' ') + customerName_ + (customerClosed_ ? setup_.closedText : QString()));

    db::Query address(connection());
    address.setSql(QStringLiteral("SELECT POSTADDR1, POSTADDR2, POSTADDR3, ADDRESS1, ADDRESS2, ADDRESS3, POSTZONE "
                                  "FROM CLIWIP WHERE CLIENTCOY = :sClientCoy"));
    address.bind(QStringLiteral("sClientCoy"), clientCoy_);
    address.open();
    // The address as the document prints it: a customer known only by a street address shows it
    // with the post code, not the post code alone.
    QStringList lines;
    if (!address.eof()) {
        const auto text = [&address](const char* field) { return address.asString(QString::fromLatin1(field)); };
        lines = sys::addressLines({text("POSTADDR1"), text("POSTADDR2"), text("POSTADDR3")},
                                  {text("ADDRESS1"), text("ADDRESS2"), text("ADDRESS3")}, text("POSTZONE"));
    }
    // Set even when no address row was found, so the previous customer's address does not stay on
    // screen.
    AddressMemo->setPlainText(lines.join(QLatin1Char('\n')));

    // The range has to move to the new customer before the first document is taken, and
    // showDocument reads from that position.
    documents_->setRange({clientCoy_}, {clientCoy_});
    documents_->first();
    showDocument();
}

void CustomerDocumentForm::readLines()
{
    // The grid is detached before its query is closed and given new SQL, and attached again only
    // once the query is open.
    DBGrid1->clearSource();
    lines_->close();
    // Table and field names cannot be bound as parameters, so they come from Setup; the document
    // key is bound.
    lines_->setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :sKey ORDER BY %3").arg(setup_.lines, setup_.lineKey, setup_.lineNo));
    lines_->bind(QStringLiteral("sKey"), shownKey_);
    lines_->open();
    DBGrid1->setSource(lines_.get());
}

void CustomerDocumentForm::SelectClientBtnClick()
{
    const QString code = company::pickCustomerCode(this, iCoyCode);
    // An empty code means nothing was picked, and the shown customer stays.
    if (!code.isEmpty())
        selectCustomer(code);
}

void CustomerDocumentForm::NewClientBtnClick()
{
    customers::TNewClientForm form(this);
    form.iCoyCode = iCoyCode;
    form.bAdding = true;
    form.bEditing = false;
    form.bBrowsing = false;
    ui::showModal(form);
    if (form.bSaved) {
        // The other form wrote the new customer, so this cursor is refreshed before selectCustomer
        // looks for the code in it.
        customers_->refresh();
        selectCustomer(form.sCliCode.trimmed());
    }
}

} // namespace invoicing
