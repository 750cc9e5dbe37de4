// The contact pick list.
#include "customers/ContactListForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/EditEvents.h"
#include "customers/NewContactForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LikePattern.h"
#include "platform/db/Query.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"

namespace customers {

// Shows the contacts of one customer in a grid and hands back the code of the one chosen.
// Activation clears the last choice, opens the connection and fills the grid through runQuery,
// which runs again at each change in a search box and after the new-contact dialog. The grid reads
// straight from query_, so that query has to live as long as it is the grid's source. The opener
// must set sClientCoy, which filters the list, and sCliCode, which a new contact is saved under,
// before the form is activated.
TContactListForm::TContactListForm(QWidget* parent)
    : ui::PickListForm(parent, QStringLiteral("ContactListForm"))
{
    setHelpContext(1320);
    DBGrid1 = new ui::DataGrid;
    DBGrid1->setColumns({
        {QStringLiteral("FIRSTNAME"), QStringLiteral("First Name"), 110},
        {QStringLiteral("LASTNAME"), QStringLiteral("Last Name"), 140},
        {QStringLiteral("POSITION"), QStringLiteral("Role"), 120},
        {QStringLiteral("EMAIL"), QStringLiteral("EMail"), 180},
        {QStringLiteral("DDI"), QStringLiteral("Direct Dial"), 110},
        {QStringLiteral("BIRTHDAY"), QStringLiteral("Reminder Date"), 100},
    });
    // Rows with an odd record number (the first, third ...) on sky blue, the others plain.
    DBGrid1->setAlternatingRowColors(true);
    QPalette rows = DBGrid1->palette();
    // The plain colour is copied to AlternateBase before Base is overwritten; in the other order
    // both kinds of row would end up blue.
    rows.setColor(QPalette::AlternateBase, rows.color(QPalette::Base));
    rows.setColor(QPalette::Base, ui::FocusedEditColour);
    DBGrid1->setPalette(rows);

    NameSrchEdit = new QLineEdit;
    AddrSrchEdit = new QLineEdit;
    // textChanged also fires when code changes the text, so clearing a box from one of the enter
    // handlers reruns the query too.
    connect(NameSrchEdit, &QLineEdit::textChanged, this, [this] { NameSrchEditChange(); });
    connect(AddrSrchEdit, &QLineEdit::textChanged, this, [this] { AddrSrchEditChange(); });
    onEnter(NameSrchEdit, [this] { NameSrchEditEnter(); });
    onEnter(AddrSrchEdit, [this] { AddrSrchEditEnter(); });
    auto* search = new QGridLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Search by last, or company, name"));
    nameLabel->setBuddy(NameSrchEdit);
    auto* addrLabel = new QLabel(QStringLiteral("Search by postal address "));
    addrLabel->setBuddy(AddrSrchEdit);
    search->addWidget(nameLabel, 0, 0);
    search->addWidget(NameSrchEdit, 1, 0);
    search->addWidget(addrLabel, 0, 1);
    search->addWidget(AddrSrchEdit, 1, 1);

    SelectBtn = new QPushButton(QStringLiteral("&Select"));
    setSelectButton(SelectBtn);
    CloseBtn = new QPushButton(QStringLiteral("Close"));
    NewContactBtn = new QPushButton(QStringLiteral("New contact"));
    connect(SelectBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(NewContactBtn, &QPushButton::clicked, this, [this] { NewContactBtnClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new ui::RecordNavigator(this, DBGrid1));
    buttons->addWidget(NewContactBtn);
    buttons->addStretch();
    buttons->addWidget(SelectBtn);
    buttons->addWidget(CloseBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(780, 420);
}

TContactListForm::~TContactListForm() = default;

void TContactListForm::FormActivate()
{
    CodeHolder.clear();
    bSelected = false;
    try {
        // Called only for its effect: a connection that cannot be had is reported here once, and
        // no query is tried.
        connection();
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    runQuery();
}

void TContactListForm::FormClose()
{
    // The grid lets go of the query before it is destroyed, and the query goes before the
    // connection it was built on.
    DBGrid1->clearSource();
    query_.reset();
    closeConnection();
}

// The field name is pasted into the SQL as text, so it must be a column name fixed in the code;
// what the user typed is only ever bound as a parameter.
void TContactListForm::runQuery(const QString& field, const QString& text)
{
    if (!hasConnection())
        return;
    try {
        query_ = std::make_unique<db::Query>(connection());
        query_->add(QStringLiteral("SELECT * FROM CONTACTS"));
        query_->add(QStringLiteral("WHERE CLIENTCOY = :sClientCoy"));
        // With LASTNAME this adds: AND UPPER(LASTNAME) LIKE UPPER(:sSearch) ESCAPE '\'. The
        // :sSearch parameter exists only in that case, which is why the bind below repeats the
        // test.
        if (!field.isEmpty())
            query_->add(QStringLiteral("AND UPPER(%1) LIKE UPPER(:sSearch) ESCAPE '\\'").arg(field));
        query_->add(QStringLiteral("ORDER BY LASTNAME"));
        query_->bind(QStringLiteral("sClientCoy"), sClientCoy);
        if (!field.isEmpty())
            query_->bind(QStringLiteral("sSearch"), db::containsPattern(text, db::Wildcards::Typed));
        query_->open();
        DBGrid1->setSource(query_.get());
    } catch (const db::Error& error) {
        DBGrid1->clearSource();
        ui::showError(error.message());
    }
}

void TContactListForm::NameSrchEditChange()
{
    runQuery(QStringLiteral("LASTNAME"), NameSrchEdit->text().trimmed());
}

void TContactListForm::AddrSrchEditChange()
{
    // Only the first postal line is compared.
    runQuery(QStringLiteral("POSTADDR1"), AddrSrchEdit->text().trimmed());
}

void TContactListForm::NameSrchEditEnter()
{
    // If the other box held text, clearing it reruns the query with an empty search; if it was
    // already empty no signal fires and the list stays as it is. Either way one column at most is
    // searched at a time.
    AddrSrchEdit->clear();
}

void TContactListForm::AddrSrchEditEnter()
{
    NameSrchEdit->clear();
}

void TContactListForm::SelectBtnClick()
{
    // CONTCODE is not a grid column; it can be read by name because the query selects every field.
    selectCode(DBGrid1->currentValue(QStringLiteral("CONTCODE")).toString());
}

void TContactListForm::CloseBtnClick()
{
    reject();
}

void TContactListForm::NewContactBtnClick()
{
    if (!hasConnection())
        return;
    int coy = 0;
    try {
        coy = companyCode(connection());
    } catch (const db::Error& error) {
        ui::showError(error.message());
        return;
    }
    {
        TNewContactForm contact(this);
        contact.iCoyCode = coy;
        contact.sCliCode = sCliCode;
        contact.bAppending = true;
        ui::showModal(contact);
    }
    // Reread without a filter, and also after a cancelled entry, so a new contact shows even when
    // it does not match the text in a search box.
    runQuery();
}

} // namespace customers
