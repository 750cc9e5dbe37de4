// The service item form.
#include "customers/ItemsForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/ClientListForm.h"
#include "customers/ItemBrandForm.h"
#include "customers/ItemModelForm.h"
#include "customers/ItemTypeForm.h"
#include "customers/ServiceItems.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"

namespace customers {

namespace {

// Adds a service item or edits a stored one, using the company and connection in item. The first
// FormActivate loads the stored row or clears the boxes; as codes are typed or picked, the change
// handlers look up the name beside each box, and the customer lookup also decides bValidCust.
// SaveBtnClick checks the input, gathers the boxes into a ServiceItem and stores it. An edit goes
// through shown_, which keeps the row as it was loaded, so that a change made elsewhere is
// noticed. The opener must set bEdit, sItemType and item before showing the form.
void refuse(const QString& text)
{
    ui::beep();
    ui::refuse(text);
}

} // namespace

TItemsForm::TItemsForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("ItemsForm"), ui::Placement::None)
{
    setBackgroundColour(ui::HubColour);
    ItemGroup = new QGroupBox(QStringLiteral("  Maintain customer items  "), this);
    edCliCode = new QLineEdit(ItemGroup);
    ui::fitToColumn(edCliCode, QStringLiteral("CLIENTS"), QStringLiteral("CLICODE"));
    CliPickBtn = new QPushButton(QStringLiteral("..."), ItemGroup);
    CliNameLabel = new QLabel(ItemGroup);
    edRegio = new QLineEdit(ItemGroup);
    edDesc = new QLineEdit(ItemGroup);
    BrandPickBtn = new QPushButton(QStringLiteral("..."), ItemGroup);
    BrandLabel = new QLabel(ItemGroup);
    edVin = new QLineEdit(ItemGroup);
    ModelPickBtn = new QPushButton(QStringLiteral("..."), ItemGroup);
    ModelLabel = new QLabel(ItemGroup);
    edType = new QLineEdit(ItemGroup);
    TypePickBtn = new QPushButton(QStringLiteral("..."), ItemGroup);
    TypeLabel = new QLabel(ItemGroup);
    edId2 = new QLineEdit(ItemGroup);
    edId3 = new QLineEdit(ItemGroup);
    edId4 = new QLineEdit(ItemGroup);
    edId5 = new QLineEdit(ItemGroup);
    DatePicker = new QDateEdit(ItemGroup);
    DatePicker->setCalendarPopup(true);
    DatePicker->setDisplayFormat(QStringLiteral("d MMM yyyy"));
    OwnsCheck = new QCheckBox(QStringLiteral("Customer owns this item"), ItemGroup);
    ActiveCheck = new QCheckBox(QStringLiteral("Item is active"), ItemGroup);
    NotesMemo = new QPlainTextEdit(ItemGroup);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    // The loop variable is a reference to the pointer, so the array itself is filled. The texts
    // follow in layoutKind, because the item type isn't known yet.
    for (QLabel*& caption : captions_)
        caption = new QLabel(ItemGroup);

    auto* grid = new QGridLayout(ItemGroup);
    grid->setVerticalSpacing(4);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Customer code :"), ItemGroup), row, 0);
    grid->addWidget(edCliCode, row, 1);
    grid->addWidget(CliPickBtn, row, 2);
    grid->addWidget(CliNameLabel, row++, 3);
    // The lambda captures row by reference and so carries on from the customer row placed above.
    // Boxes without a pick button or description leave columns 2 and 3 empty.
    const auto addRow = [&](QLabel* caption, QWidget* box, QPushButton* pick = nullptr, QLabel* desc = nullptr) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        if (pick)
            grid->addWidget(pick, row, 2);
        if (desc)
            grid->addWidget(desc, row, 3);
        ++row;
    };
    addRow(captions_[0], edRegio);
    addRow(captions_[1], edDesc, BrandPickBtn, BrandLabel);
    addRow(captions_[2], edVin, ModelPickBtn, ModelLabel);
    auto* typeCaption = new QLabel(QStringLiteral("Type :"), ItemGroup);
    // No member keeps this label; layoutKind finds it again by this name. The two strings must
    // match, or findChild returns null there.
    typeCaption->setObjectName(QStringLiteral("TypeCaption"));
    addRow(typeCaption, edType, TypePickBtn, TypeLabel);
    addRow(captions_[3], edId2);
    addRow(captions_[4], edId3);
    // Captions are numbered by position on the screen: the date takes caption 5, between edId3
    // with 4 and edId4 with 6.
    addRow(captions_[5], DatePicker);
    addRow(captions_[6], edId4);
    addRow(captions_[7], edId5);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(OwnsCheck);
    ticks->addWidget(ActiveCheck);
    ticks->addStretch();
    grid->addLayout(ticks, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Notes :"), ItemGroup), row, 0, Qt::AlignTop);
    grid->addWidget(NotesMemo, row++, 1, 1, 3);
    // Spare width goes to the description column, so the boxes keep their size when the form is
    // widened.
    grid->setColumnStretch(3, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ItemGroup, 1);
    layout->addLayout(buttons);
    resize(640, 520);

    // textChanged also fires when the program changes the text, so loading an item or accepting a
    // pick runs the same lookups as typing. edRegio uses editingFinished instead, so its text
    // isn't rewritten while the user is still typing.
    connect(edCliCode, &QLineEdit::textChanged, this, [this] { edCliCodeChange(); });
    connect(edRegio, &QLineEdit::editingFinished, this, [this] { edRegioExit(); });
    connect(edDesc, &QLineEdit::textChanged, this, [this] { edDescChange(); });
    connect(edVin, &QLineEdit::textChanged, this, [this] { edVinChange(); });
    connect(edType, &QLineEdit::textChanged, this, [this] { edTypeChange(); });
    connect(CliPickBtn, &QPushButton::clicked, this, [this] { CliPickBtnClick(); });
    connect(BrandPickBtn, &QPushButton::clicked, this, [this] { BrandPickBtnClick(); });
    connect(ModelPickBtn, &QPushButton::clicked, this, [this] { ModelPickBtnClick(); });
    connect(TypePickBtn, &QPushButton::clicked, this, [this] { TypePickBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
}

TItemsForm::~TItemsForm() = default;

// Fits the form to sItemType. A type without a kind blanks all eight captions; a known one must
// supply eight, as they are read by index from 0 to 7.
void TItemsForm::layoutKind()
{
    const ItemKind* kind = itemKind(sItemType);
    for (int i = 0; i < 8; ++i)
        captions_[i]->setText(kind ? kind->formCaptions.at(i) : QString());
    const bool general = isGeneral();
    // The type row, the pick buttons and the looked-up names belong to general items. edDesc and
    // edVin stay visible for the other kinds, where they take plain text.
    for (QWidget* w : std::initializer_list<QWidget*>{edType, TypePickBtn, TypeLabel, BrandPickBtn, BrandLabel, ModelPickBtn,
                                                      ModelLabel, findChild<QLabel*>(QStringLiteral("TypeCaption"))})
        w->setVisible(general);
}

// Once per showing: the form is activated again whenever a pick list closes, and what was
// typed and picked must stay.
void TItemsForm::FormActivate()
{
    if (activated_)
        return;
    activated_ = true;
    if (bEdit)
        setWindowTitle(QStringLiteral("Maintain item..."));
    layoutKind();
    // An edit starts with the customer taken as valid. Loading the code then runs edCliCodeChange,
    // which clears the flag again if that customer can't be found.
    bValidCust = true;
    if (bEdit) {
        // In an edit the customer and the registration are shown but can't be changed, so
        // SaveBtnClick looks for a duplicate registration only when adding.
        edCliCode->setEnabled(false);
        CliPickBtn->setEnabled(false);
        loadItem();
        edRegio->setEnabled(false);
        edDesc->setFocus();
    } else {
        ItemGroup->setTitle(QStringLiteral("  Adding item  "));
        clearItem();
        // A new item has no customer until edCliCodeChange has found one.
        bValidCust = false;
        edCliCode->setFocus();
        edCliCode->selectAll();
    }
}

void TItemsForm::loadItem()
{
    if (!item.connection)
        return;
    // The namespace is needed here: inside the class, plain loadItem would mean this method.
    const std::optional<ServiceItem> stored = customers::loadItem(*item.connection, item.itemId);
    if (!stored)
        return;
    // The row is read a second time as a query result, which is the form shown_ takes.
    // SaveBtnClick later uses it to notice that the row has changed in the meantime.
    db::Query row(*item.connection);
    row.setSql(QStringLiteral("SELECT * FROM PMCUSTITEMS WHERE ITEMID = :id"));
    row.bind(QStringLiteral("id"), item.itemId);
    row.open();
    // An id of 0 is passed if the row has gone between the two reads.
    shown_.show(row, row.eof() ? 0 : row.recordId());
    // Setting these texts fires the change handlers, which fill in the customer name and, for a
    // general item, the brand, model and type names.
    edCliCode->setText(stored->cliCode);
    edRegio->setText(stored->regio);
    edDesc->setText(stored->desc);
    edVin->setText(stored->id1);
    edId2->setText(stored->id2);
    edId3->setText(stored->id3);
    edId4->setText(stored->id4);
    edId5->setText(stored->id5);
    if (isGeneral())
        edType->setText(stored->typeCode);
    // An item without a valid date shows today's, and saving the form then stores that date.
    DatePicker->setDate(stored->date.isValid() ? stored->date : sys::today());
    OwnsCheck->setChecked(stored->custOwns);
    ActiveCheck->setChecked(stored->active);
    NotesMemo->setPlainText(stored->notes);
}

void TItemsForm::clearItem()
{
    for (QLineEdit* box : {edCliCode, edRegio, edDesc, edVin, edId2, edId3, edId4, edId5})
        box->clear();
    // Clearing a box doesn't clear the name beside it, because lookUpCode returns at once on an
    // empty code. The three labels are therefore cleared here.
    if (isGeneral()) {
        edType->clear();
        TypeLabel->clear();
        BrandLabel->clear();
        ModelLabel->clear();
    }
    DatePicker->setDate(sys::today());
    OwnsCheck->setChecked(true);
    ActiveCheck->setChecked(true);
    NotesMemo->clear();
}

void TItemsForm::edCliCodeChange()
{
    const QString code = edCliCode->text();
    // An empty code leaves bValidCust as it was, which is why SaveBtnClick tests for an empty code
    // as well as for the flag.
    if (code.isEmpty() || !item.connection)
        return;
    try {
        db::Query client(*item.connection);
        client.setSql(QStringLiteral("SELECT FULLNAME, CANBILL FROM CLIENTS WHERE COYCODE = :coy AND CLICODE = :code"));
        // The company is bound as text for CLIENTS, whereas the item tables in this form are given
        // it as a number.
        client.bind(QStringLiteral("coy"), QString::number(item.coyCode));
        client.bind(QStringLiteral("code"), code);
        client.open();
        if (client.eof()) {
            CliNameLabel->setText(QStringLiteral("Could not find that customer code."));
            bValidCust = false;
            return;
        }
        QString name = client.asString(QStringLiteral("FULLNAME"));
        // A closed customer still counts as valid: a CANBILL other than 1 only adds a remark to
        // the name, and the item can be saved.
        if (client.asInt(QStringLiteral("CANBILL")) != 1)
            name += QLatin1Char(' ') + QStringLiteral("is closed.");
        CliNameLabel->setText(name);
        bValidCust = true;
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TItemsForm::edRegioExit()
{
    edRegio->setText(edRegio->text().toUpper());
}

// Shows the description of the code in the box, with three outcomes: blank if the company has no
// codes in the table, the description if the code is found, and the missing text if it isn't. For
// kinds other than general the boxes don't hold codes, so nothing is looked up.
void TItemsForm::lookUpCode(QLineEdit* box, QLabel* label, const QString& table, const QString& codeField,
                            const QString& descField, const QString& missing)
{
    if (!isGeneral() || box->text().isEmpty() || !item.connection)
        return;
    try {
        db::Connection& connection = *item.connection;
        // The item's own company (the hub's), as its pick lists show.
        const int coy = item.coyCode;
        // A company that keeps no codes in this table gets a blank label and not a warning for
        // everything it types.
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COYCODE = ?").arg(table), {coy}).toInt() == 0) {
            label->clear();
            return;
        }
        // Names can't be bound, so the callers' literals are inserted and only the company and the
        // typed code are parameters. For a brand this gives SELECT BRANDDESC FROM GWBRAND WHERE
        // COYCODE = ? AND BRANDCODE = ?.
        const QVariant desc = connection.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE COYCODE = ? AND %3 = ?").arg(descField, table, codeField),
            {coy, box->text()});
        label->setText(desc.isValid() ? desc.toString() : missing);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

void TItemsForm::edDescChange()
{
    // In a general item edDesc holds the brand code, just as edVin holds the model code in
    // edVinChange.
    lookUpCode(edDesc, BrandLabel, QStringLiteral("GWBRAND"), QStringLiteral("BRANDCODE"), QStringLiteral("BRANDDESC"),
               QStringLiteral("Cannot find this brand."));
}

void TItemsForm::edVinChange()
{
    lookUpCode(edVin, ModelLabel, QStringLiteral("GWMODEL"), QStringLiteral("MODELCODE"), QStringLiteral("MODELDESC"),
               QStringLiteral("Cannot find this model."));
}

void TItemsForm::edTypeChange()
{
    lookUpCode(edType, TypeLabel, QStringLiteral("GWTYPE"), QStringLiteral("TYPECODE"), QStringLiteral("TYPEDESC"),
               QStringLiteral("Cannot find this type."));
}

void TItemsForm::CliPickBtnClick()
{
    TClientListForm list(this);
    list.iCoyCode = item.connection ? item.coyCode : ui::NoCompany;
    list.SelectButton->setEnabled(true);
    ui::showModal(list);
    // Setting the text runs edCliCodeChange, so a picked customer is checked and named in the same
    // way as a typed one. If nothing was selected the box keeps its text.
    if (list.bSelected)
        edCliCode->setText(list.CodeHolder);
}

namespace {

// The brand, model and type lists show the codes of the item's own company (the hub's).
template <class List>
void pickInto(QWidget* parent, const ServiceItemContext& item, QLineEdit* box)
{
    // List must be constructible from a parent and offer iCoyCode and CodeHolder, as the three
    // item code lists do.
    List list(parent);
    if (item.connection)
        list.iCoyCode = item.coyCode;
    // A cancelled list leaves the box untouched; otherwise the new text triggers the lookup of its
    // description.
    if (ui::showModal(list) == QDialog::Accepted)
        box->setText(list.CodeHolder);
}

} // namespace

void TItemsForm::BrandPickBtnClick()
{
    pickInto<TItemBrandForm>(this, item, edDesc);
}

void TItemsForm::ModelPickBtnClick()
{
    pickInto<TItemModelForm>(this, item, edVin);
}

void TItemsForm::TypePickBtnClick()
{
    pickInto<TItemTypeForm>(this, item, edType);
}

void TItemsForm::SaveBtnClick()
{
    if (!item.connection)
        return;
    // Checks run one after another, and the first that fails is reported and leaves the form open.
    // bValidCust holds the outcome of the last customer lookup.
    if (edCliCode->text().isEmpty() || !bValidCust) {
        refuse(kItemNeedsCustomer);
        return;
    }
    // Only VEH items have this limit: today's date is accepted, tomorrow's is refused.
    if (sItemType == QLatin1String("VEH") && DatePicker->date() > sys::today()) {
        refuse(kWofInFuture);
        return;
    }
    db::Connection& connection = *item.connection;
    const int coy = item.coyCode;
    // Converted again here, so that the duplicate check and the stored value don't depend on the
    // box having lost focus: abc123 is looked up and saved as ABC123.
    const QString regio = edRegio->text().toUpper();
    if (!bEdit) {
        if (edRegio->text().isEmpty()) {
            refuse(kItemNeedsRegistration);
            return;
        }
        try {
            if (const std::optional<QString> owner = registrationOwner(connection, coy, regio)) {
                refuse(registrationTakenText(regio, *owner));
                return;
            }
        } catch (const db::Error& e) {
            // If the duplicate check can't be made, the item isn't saved.
            ui::showError(e.message());
            return;
        }
    }
    ServiceItem entry;
    // A new item has no id yet and carries 0; the id returned by saveItem is put into item below.
    entry.itemId = bEdit ? item.itemId : 0;
    entry.coyCode = coy;
    entry.cliCode = edCliCode->text();
    entry.itemType = sItemType;
    entry.regio = regio;
    entry.desc = edDesc->text();
    // The pairs of box and field must mirror those in loadItem, here edVin with id1. If only one
    // side is changed, an edit moves values into other fields.
    entry.id1 = edVin->text();
    entry.id2 = edId2->text();
    entry.id3 = edId3->text();
    entry.id4 = edId4->text();
    entry.id5 = edId5->text();
    // For kinds other than general this box is hidden and loadItem doesn't fill it, so the type
    // code is normally stored empty.
    entry.typeCode = edType->text();
    entry.date = DatePicker->date();
    entry.custOwns = OwnsCheck->isChecked();
    entry.active = ActiveCheck->isChecked();
    entry.notes = NotesMemo->toPlainText();
    try {
        // Held in a lambda so that one save serves both ways: run directly for a new item, which
        // has no earlier row to compare, or handed to shown_.save for an edit. The resulting id is
        // written to item, where the opener can read it.
        const auto save = [&] { item.itemId = saveItem(connection, entry); };
        if (!bEdit)
            save();
        else if (!shown_.save(connection, save))
            return;  // changed at another workstation: the user was told, the form keeps what was typed
    } catch (const db::Error&) {
        refuse(kItemSaveFailed);
        return;
    }
    // Reached only after a successful save, so Accepted tells the opener that the item was stored.
    done(QDialog::Accepted);
}

void TItemsForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

} // namespace customers
