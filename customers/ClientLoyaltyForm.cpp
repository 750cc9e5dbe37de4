// A customer's arrangement and loyalty card.
#include "customers/ClientLoyaltyForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "customers/LoyaltyListForm.h"
#include "customers/LoyaltyCards.h"
#include "customers/QJDiscountsForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/system/Money.h"
#include "platform/ui/Dialogs.h"

namespace customers {

// Shows and edits one customer's row of CBLOYALTY: cash or invoice, a discount and an optional
// loyalty card. The constructor only builds the widgets; FormActivate opens the connection, fills
// the card types and calls load, which sets bNew and either locks Panel over a stored row or
// leaves it open for a new one. bNew and bEditing then decide whether a change of the type text
// looks up a card type and proposes a number. SaveBtnClick tests the entries and writes them; it
// and DeleteBtnClick close the form with accept, CancelBtnClick with reject. The type found last
// stays in typeInForce_ for the number test and the dollar value.
TClientLoyaltyForm::TClientLoyaltyForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("ClientLoyaltyForm"), ui::Placement::Position)
{
    resize(620, 460);
    auto* outer = new QVBoxLayout(this);
    // Panel holds the entry fields but not the button row, so disabling it locks the data while
    // Edit, Delete and Discounts stay outside its reach.
    Panel = new QWidget(this);
    auto* panelLayout = new QVBoxLayout(Panel);
    CustTypeGroup = new QGroupBox(QStringLiteral("  Customer type  "), Panel);
    auto* typeRow = new QHBoxLayout(CustTypeGroup);
    CashRadio = new QRadioButton(QStringLiteral("Cash"), CustTypeGroup);
    InvoiceRadio = new QRadioButton(QStringLiteral("Invoice"), CustTypeGroup);
    typeRow->addWidget(CashRadio);
    typeRow->addWidget(InvoiceRadio);
    panelLayout->addWidget(CustTypeGroup);
    auto* discountForm = new QFormLayout;
    DiscountEdit = new ui::NumberBox(Panel);
    DiscountEdit->setAlignment(Qt::AlignRight);
    discountForm->addRow(QStringLiteral("Discount :"), DiscountEdit);
    panelLayout->addLayout(discountForm);
    LoyaltyCheck = new QCheckBox(QStringLiteral("Loyalty card active"), Panel);
    panelLayout->addWidget(LoyaltyCheck);

    CardPanel = new QWidget(Panel);
    auto* cardLayout = new QHBoxLayout(CardPanel);
    auto* cardForm = new QFormLayout;
    TypeEdit = new QLineEdit(CardPanel);
    cardForm->addRow(QStringLiteral("Short Description  :"), TypeEdit);
    auto* numberRow = new QHBoxLayout;
    CardNumEdit = new QLineEdit(CardPanel);
    // Thirteen characters give at most 9999999999999, which fits the qint64 that parseCardNumber
    // returns.
    CardNumEdit->setMaxLength(13);
    ListBtn = new QPushButton(QStringLiteral("..."), CardPanel);
    ListBtn->setToolTip(QStringLiteral("List existing client loyalty cards"));
    ListBtn->setAutoDefault(false);
    numberRow->addWidget(CardNumEdit, 1);
    numberRow->addWidget(ListBtn);
    cardForm->addRow(QStringLiteral("Card Number :"), numberRow);
    StartDatePicker = new QDateEdit(CardPanel);
    StartDatePicker->setCalendarPopup(true);
    StopDatePicker = new QDateEdit(CardPanel);
    StopDatePicker->setCalendarPopup(true);
    cardForm->addRow(QStringLiteral("Card active from :"), StartDatePicker);
    cardForm->addRow(QStringLiteral("To :"), StopDatePicker);
    PointsLabel = new QLabel(CardPanel);
    DollarLabel = new QLabel(CardPanel);
    RedeemLabel = new QLabel(CardPanel);
    cardForm->addRow(PointsLabel);
    cardForm->addRow(DollarLabel);
    cardForm->addRow(RedeemLabel);
    cardLayout->addLayout(cardForm, 2);
    auto* listColumn = new QVBoxLayout;
    listColumn->addWidget(new QLabel(QStringLiteral("Available Card Types"), CardPanel));
    TypeList = new QListWidget(CardPanel);
    listColumn->addWidget(TypeList, 1);
    cardLayout->addLayout(listColumn, 1);
    panelLayout->addWidget(CardPanel, 1);
    outer->addWidget(Panel, 1);

    auto* buttons = new QHBoxLayout;
    EditBtn = new QPushButton(QStringLiteral("Edit"), this);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    DeleteBtn = new QPushButton(QStringLiteral("Delete"), this);
    DiscountsBtn = new QPushButton(QStringLiteral("Discounts"), this);
    DiscountsBtn->setToolTip(QStringLiteral("Maintain inventory group level discounts."));
    // In a dialog an auto-default button can be pressed by Enter from an entry box; switching that
    // off keeps Enter from saving or deleting.
    for (QPushButton* b : {EditBtn, SaveBtn, CancelBtn, DeleteBtn, DiscountsBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    // clicked fires for the user's click only, not for setChecked, so load can set the box without
    // LoyaltyCheckClick replacing the stored dates.
    connect(LoyaltyCheck, &QCheckBox::clicked, this, [this] { LoyaltyCheckClick(); });
    // textChanged fires for setText too. A pick from TypeList relies on this, and load has to
    // guard against it through bNew and bEditing.
    connect(TypeEdit, &QLineEdit::textChanged, this, [this] { TypeEditChange(); });
    connect(TypeList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { TypeListClick(item->text()); });
    connect(ListBtn, &QPushButton::clicked, this, [this] { ListBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(DiscountsBtn, &QPushButton::clicked, this, [this] { DiscountsBtnClick(); });
}

TClientLoyaltyForm::~TClientLoyaltyForm() = default;

// Runs its body only while no connection is held. iCoyCode and sCliCode must be set before the
// first activation, because later ones return at once and would not notice a change.
void TClientLoyaltyForm::FormActivate()
{
    // Loaded once: coming back from the card list or the discounts keeps what was typed.
    if (hasConnection())
        return;
    try {
        connection();
        // The discounts screen is offered only where the database has its table.
        DiscountsBtn->setVisible(connection().hasTable(QStringLiteral("CBCustDisc.dbf")));
        // Must precede load: with bEditing still set, filling TypeEdit there would count as typing
        // and start a card type lookup.
        bEditing = false;
        TypeList->clear();
        TypeList->addItems(cardTypeNames(connection(), iCoyCode));
        load();
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Giving up the connection also lifts the guard in FormActivate, so the next activation reads the
// customer again.
void TClientLoyaltyForm::FormClose()
{
    closeConnection();
}

void TClientLoyaltyForm::showCardControls(bool on)
{
    CardPanel->setVisible(on);
}

// Looks for the row of this company and customer. A row found is shown locked until Edit is
// pressed; no row means a new arrangement, open at once, with a discount of 10.00 and no card.
// Edit and Delete are enabled only for a stored row.
void TClientLoyaltyForm::load()
{
    db::Query q(connection());
    q.add(QStringLiteral("SELECT * FROM CBLOYALTY WHERE COYCODE = :iCoyCode AND CLICODE = :sCliCode"));
    q.bind(QStringLiteral(":iCoyCode"), iCoyCode);
    q.bind(QStringLiteral(":sCliCode"), sCliCode);
    q.open();
    if (!q.isEmpty()) {
        q.first();
        // Set before TypeEdit is filled below, so that TypeEditChange returns early and does not
        // propose a new number for a stored card.
        bNew = false;
        DiscountEdit->setText(sys::fixedText(q.asDouble(QStringLiteral("DISCOUNT")), 2));
        // Anything other than exactly CASH, an empty value included, is shown as an invoice
        // customer.
        if (q.asString(QStringLiteral("CUSTTYPE")) == QLatin1String("CASH"))
            CashRadio->setChecked(true);
        else
            InvoiceRadio->setChecked(true);
        const bool active = q.asInt(QStringLiteral("LOYACTIVE")) == 1;
        LoyaltyCheck->setChecked(active);
        showCardControls(active);
        const QString holdName = q.asString(QStringLiteral("HOLDNAME"));
        // Looked up even for an inactive card, so typeInForce_ reflects the stored type name if
        // the card is switched on later.
        typeInForce_ = findCardType(connection(), iCoyCode, holdName);
        // The stored card details are shown only for an active card; otherwise the card fields
        // keep what they held.
        if (active) {
            if (!holdName.isEmpty())
                TypeEdit->setText(holdName);
            StartDatePicker->setDate(q.asDate(QStringLiteral("STARTDATE")));
            StopDatePicker->setDate(q.asDate(QStringLiteral("STOPDATE")));
            sOldCard = QString::number(q.asInt(QStringLiteral("CARDNUM")));
            CardNumEdit->setText(sOldCard);
            points_ = q.asDouble(QStringLiteral("POINTS"));
            PointsLabel->setText(QStringLiteral("Accumulated points : ") + sys::fixedText(points_, 2));
            // Without a known card type a point is worth 0. With 250 points at 0.02 each, the
            // label shows the amount for 250 * 0.02 = 5.
            const double value = typeInForce_ ? typeInForce_->pointValue : 0;
            DollarLabel->setText(QStringLiteral("Accumulated dollar value :") + sys::Money::fromDouble(points_ * value).text());
        }
        Panel->setEnabled(false);
        EditBtn->setEnabled(true);
        DeleteBtn->setEnabled(true);
    } else {
        bNew = true;
        DiscountEdit->setText(QStringLiteral("10.00"));
        LoyaltyCheck->setChecked(false);
        showCardControls(false);
        Panel->setEnabled(true);
        EditBtn->setEnabled(false);
        DeleteBtn->setEnabled(false);
    }
    // A card number of 0 stands for no number given yet, so the stored dates give way to a period
    // of 365 days from today. cardTestPasses likewise refuses 0 for a new arrangement.
    if (CardNumEdit->text() == QLatin1String("0")) {
        StartDatePicker->setDate(sys::today());
        StopDatePicker->setDate(sys::today().addDays(365));
    }
}

// Refuses to switch the card on when the company has no card types, since no type could then be
// chosen. Each time the user ticks the box the period restarts at today, also for a stored card
// that was unticked and ticked again. Unticking only hides the card fields; their contents stay.
void TClientLoyaltyForm::LoyaltyCheckClick()
{
    if (LoyaltyCheck->isChecked() && TypeList->count() == 0) {
        LoyaltyCheck->setChecked(false);
        ui::refuse(kNoCardTypes);
        return;
    }
    showCardControls(LoyaltyCheck->isChecked());
    if (LoyaltyCheck->isChecked()) {
        StartDatePicker->setDate(sys::today());
        StopDatePicker->setDate(sys::today().addDays(365));
    }
}

// Runs at every change of the type text, but acts only in a new or edited arrangement. A type
// found becomes typeInForce_ and shows its minimum points; an unknown one is refused and leaves
// the earlier type in force. Either way the card number is replaced by a proposed one, so a number
// typed before the type is lost.
void TClientLoyaltyForm::TypeEditChange()
{
    if (!(bNew || bEditing) || !hasConnection())
        return;
    const QString text = TypeEdit->text();
    if (text.isEmpty())
        return;
    try {
        const std::optional<CardType> found = findCardType(connection(), iCoyCode, text);
        if (found) {
            typeInForce_ = found;
            RedeemLabel->setText(QStringLiteral("Mimimum points required for redemption : ")
                                 + sys::fixedText(found->minimumPoints, 2));
        } else {
            RedeemLabel->clear();
            ui::refuse(kCardTypeNotFound);
        }
        // The number proposal starts from the first number of the type in force: if its range
        // begins at 5000, fallback is 5000, and with no type found so far it is 0.
        const qint64 fallback = typeInForce_ ? typeInForce_->first : 0;
        CardNumEdit->setText(QString::number(proposeCardNumber(connection(), iCoyCode, text, fallback)));
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Only fills the text box; textChanged then leads to TypeEditChange, which does the lookup.
// Picking the type already shown changes no text and so proposes no new number.
void TClientLoyaltyForm::TypeListClick(const QString& type)
{
    TypeEdit->setText(type);
}

// The list is for looking only: nothing is read back from it, and CardNumEdit keeps its number.
// The company must be set before the list is shown.
void TClientLoyaltyForm::ListBtnClick()
{
    TLoyaltyListForm list(this);
    list.iCoyCode = iCoyCode;
    list.setWindowTitle(QStringLiteral("Loyalty cards list.  All current cards."));
    ui::showModal(list);
}

// Besides unlocking the fields this sets bEditing, without which TypeEditChange would ignore
// typing and cardTestPasses would skip the number test.
void TClientLoyaltyForm::EditBtnClick()
{
    bEditing = true;
    Panel->setEnabled(true);
}

// Decides whether the card number may be saved, and throws db::Error when it cannot be parsed. For
// a new arrangement an empty number passes and 0 fails, whether or not the card is on. Otherwise
// the number is tested only with the card on: " 4500 " is trimmed, parsed to 4500 and checked
// against typeInForce_; with the card off it passes unread.
bool TClientLoyaltyForm::cardTestPasses()
{
    const QString card = CardNumEdit->text().trimmed();
    bool runNumberTest = false;
    if (bNew) {
        if (card.isEmpty())
            return true;
        if (card == QLatin1String("0"))
            return false;
        runNumberTest = LoyaltyCheck->isChecked();
    } else if (bEditing) {
        runNumberTest = LoyaltyCheck->isChecked();
    }
    // Also reached for a stored row opened without Edit: its fields are locked, so there is no
    // changed number to test.
    if (!runNumberTest)
        return true;
    QString error;
    const std::optional<qint64> number = parseCardNumber(card, &error);
    if (!number)
        throw db::Error(error);
    return cardNumberAccepted(connection(), iCoyCode, sCliCode, *number, typeInForce_);
}

// Goes through three gates: the number test, the card type lookup and the result of
// saveLoyaltyArrangement. Failing any of them shows a message and returns with the form open and
// bEditing unchanged, so the user can correct the entry and save again.
void TClientLoyaltyForm::SaveBtnClick()
{
    if (!hasConnection())
        return;
    try {
        if (!cardTestPasses()) {
            ui::refuse(kCardRefused);
            return;
        }
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // A card is stored only with a card type of the company, so its range and point value are known.
    const bool active = LoyaltyCheck->isChecked();
    // Checks the text as it stands now, because typeInForce_ may still hold an earlier type when
    // the last text typed was not found.
    if (active && !findCardType(connection(), iCoyCode, TypeEdit->text())) {
        ui::refuse(kCardTypeNotFound);
        return;
    }
    LoyaltySave saved = LoyaltySave::Saved;
    try {
        // cash is true only for the Cash button, so an arrangement with neither button chosen is
        // passed on as not cash.
        LoyaltyArrangement arrangement{.coyCode = iCoyCode, .cliCode = sCliCode, .cash = CashRadio->isChecked()};
        bool ok = false;
        arrangement.discount = sys::readNumber(DiscountEdit->text().trimmed(), &ok);
        if (!ok)
            throw db::Error(QStringLiteral("The discount is not a number."));
        // With the card off, type, dates and number are left at the defaults of
        // LoyaltyArrangement, whatever the hidden fields contain.
        if (active) {
            const std::optional<qint64> parsed = parseCardNumber(CardNumEdit->text());
            if (!parsed)
                throw db::Error(QStringLiteral("The card number is not a whole number."));
            arrangement.active = true;
            arrangement.cardType = TypeEdit->text();
            arrangement.start = StartDatePicker->date();
            arrangement.stop = StopDatePicker->date();
            arrangement.cardNumber = *parsed;
        }
        saved = saveLoyaltyArrangement(connection(), arrangement);
    } catch (const db::Error&) {
        ui::refuse(kLoyaltySaveFailed);
        return;
    }
    // The save can itself still turn down the card; a missing type gets its own message, every
    // other refusal the general one.
    if (saved != LoyaltySave::Saved) {
        ui::refuse(saved == LoyaltySave::NoCardType ? kCardTypeNotFound : kCardRefused);
        return;
    }
    bEditing = false;
    accept();
}

// Nothing has been written up to here, as the form writes only on Save and Delete, so leaving
// needs no undo.
void TClientLoyaltyForm::CancelBtnClick()
{
    bEditing = false;
    reject();
}

// Does nothing for an arrangement not stored yet. After the user confirms, a successful delete
// closes the form, since what it shows no longer exists; a failed one leaves it open.
void TClientLoyaltyForm::DeleteBtnClick()
{
    if (bNew || !hasConnection())
        return;
    if (!ui::askYesNo(kConfirmLoyaltyDelete))
        return;
    try {
        customers::deleteLoyaltyCard(connection(), iCoyCode, sCliCode);
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    accept();
}

// Hands over the same company and customer codes, which must be set before the form is shown. It
// works from a locked arrangement too.
void TClientLoyaltyForm::DiscountsBtnClick()
{
    if (!hasConnection())
        return;
    TQJDiscountsForm discounts(this);
    discounts.iCoyCode = iCoyCode;
    discounts.sCliCode = sCliCode;
    discounts.setWindowTitle(QStringLiteral("Client group discount maintenance"));
    ui::showModal(discounts);
}

} // namespace customers
