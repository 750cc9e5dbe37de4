// The stock settings of a company.
#include "stock/StockConfigForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/ScreenRegistry.h"
#include "stock/StockSettings.h"

namespace stock {

namespace {

// Shows a company's stock settings and its customer numbers at suppliers, and lets the user change
// either, one record at a time. FormActivate loads both; after that setMode switches between
// browsing and editing and drives one RecordMode for the settings and another for the customer
// numbers. loadSettings reads the settings afresh from STKCNTRL, while the customer numbers stay
// in the open query customers_, whose current row loadCustomer copies into the boxes. After a
// successful write the rows are read again, so the boxes show what is stored. iCoyCode selects the
// company and has to be set before FormActivate runs.
QLabel* buddy(const QString& text, QWidget* box)
{
    auto* label = new QLabel(text);
    label->setBuddy(box);
    return label;
}

} // namespace

// Widgets are created without a parent and get one when their layout is attached to a box or to
// the form, which then owns them. The RecordMode objects come last because they are handed the
// finished buttons and boxes.
TStockConfigForm::TStockConfigForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("StockConfigForm"))
{
    setHelpContext(370);
    setWindowTitle(QStringLiteral("Maintain stock configuration for :  "));
    setCloseWarning(QStringLiteral("Save or cancel to exit."));

    SettingsBox = new QGroupBox(QStringLiteral(" Stock Configuration  "));
    KeyEdit = new QLineEdit;
    // QLineEdit applies the length limit to setText as well as to typing, so a stored value longer
    // than the limit would show cut short.
    KeyEdit->setMaxLength(20);
    DescEdit = new QLineEdit;
    DescEdit->setMaxLength(100);
    LastBarEdit = new QLineEdit;
    LastBarEdit->setMaxLength(25);
    LastOrderEdit = new ui::NumberBox;
    LastSlipEdit = new ui::NumberBox;
    BookCheck = new QCheckBox(QStringLiteral("Use book labels"));
    auto* settings = new QGridLayout(SettingsBox);
    settings->addWidget(buddy(QStringLiteral("Unique code :"), KeyEdit), 0, 0);
    settings->addWidget(KeyEdit, 0, 1);
    settings->addWidget(buddy(QStringLiteral("Description :"), DescEdit), 1, 0);
    settings->addWidget(DescEdit, 1, 1, 1, 3);
    settings->addWidget(buddy(QStringLiteral("Last bar code: "), LastBarEdit), 2, 0);
    settings->addWidget(LastBarEdit, 2, 1);
    settings->addWidget(buddy(QStringLiteral("Last Stock Order :"), LastOrderEdit), 3, 0);
    settings->addWidget(LastOrderEdit, 3, 1);
    settings->addWidget(buddy(QStringLiteral("Last Sales Slip No. :"), LastSlipEdit), 4, 0);
    settings->addWidget(LastSlipEdit, 4, 1);
    settings->addWidget(BookCheck, 5, 1);
    settings->setColumnStretch(3, 1);

    ExitBtn = new QPushButton(QStringLiteral("Exit"));
    EditBtn = new QPushButton(QStringLiteral("Edit"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    SaveBtn = new QPushButton(QStringLiteral("Save"));
    DeleteBtn = new QPushButton(QStringLiteral("Delete"));
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    auto* settingsButtons = new QHBoxLayout;
    settingsButtons->addStretch();
    for (QPushButton* b : {EditBtn, CancelBtn, SaveBtn, DeleteBtn})
        settingsButtons->addWidget(b);

    CustomerBox = new QGroupBox(QStringLiteral("  Your customer number(s) - print on supplier orders  "));
    SuppEdit = new QLineEdit;
    SuppEdit->setMaxLength(10);
    SuppPickBtn = new QToolButton;
    SuppPickBtn->setText(QStringLiteral("..."));
    SuppPickBtn->setToolTip(QStringLiteral("Choose a supplier"));
    SuppNameLabel = new QLabel;
    CustNumEdit = new QLineEdit;
    CustNumEdit->setMaxLength(30);
    // textChanged also fires when code changes the text, so loading a row, picking a supplier or
    // clearing the box updates the supplier name without a separate call.
    connect(SuppEdit, &QLineEdit::textChanged, this, [this] { SuppEditChange(); });
    connect(SuppPickBtn, &QToolButton::clicked, this, [this] { SuppPickBtnClick(); });
    auto* customer = new QGridLayout(CustomerBox);
    customer->addWidget(buddy(QStringLiteral("For Supplier :"), SuppEdit), 0, 0);
    customer->addWidget(SuppEdit, 0, 1);
    customer->addWidget(SuppPickBtn, 0, 2);
    customer->addWidget(SuppNameLabel, 0, 3);
    customer->addWidget(buddy(QStringLiteral("Number :"), CustNumEdit), 1, 0);
    customer->addWidget(CustNumEdit, 1, 1);
    customer->setColumnStretch(3, 1);

    CustNavigator = new ui::RecordNavigator(nullptr, [this](int s) { moveCustomer(s); });
    CustEditBtn = new QPushButton(QStringLiteral("Edit"));
    CustAddBtn = new QPushButton(QStringLiteral("Add"));
    CustCancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CustSaveBtn = new QPushButton(QStringLiteral("Save"));
    CustDeleteBtn = new QPushButton(QStringLiteral("Delete"));
    connect(CustEditBtn, &QPushButton::clicked, this, [this] { CustEditBtnClick(); });
    connect(CustAddBtn, &QPushButton::clicked, this, [this] { CustAddBtnClick(); });
    connect(CustCancelBtn, &QPushButton::clicked, this, [this] { CustCancelBtnClick(); });
    connect(CustSaveBtn, &QPushButton::clicked, this, [this] { CustSaveBtnClick(); });
    connect(CustDeleteBtn, &QPushButton::clicked, this, [this] { CustDeleteBtnClick(); });
    auto* customerButtons = new QHBoxLayout;
    customerButtons->addWidget(CustNavigator);
    customerButtons->addStretch();
    for (QPushButton* b : {CustEditBtn, CustAddBtn, CustCancelBtn, CustSaveBtn, CustDeleteBtn})
        customerButtons->addWidget(b);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ExitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SettingsBox);
    layout->addLayout(settingsButtons);
    layout->addWidget(CustomerBox);
    layout->addLayout(customerButtons);
    layout->addStretch();
    layout->addLayout(bottom);
    resize(640, 460);

    // The settings and the customer numbers are edited one at a time, each with its own
    // buttons; the function keys act on the customer numbers while the focus is on theirs.
    settingsMode_ = std::make_unique<ui::RecordMode>(this);
    settingsMode_->setButtons({.edit = EditBtn, .save = SaveBtn, .cancel = CancelBtn, .remove = DeleteBtn,
                               .exit = ExitBtn});
    settingsMode_->addEntryWidget(SettingsBox);
    settingsMode_->setFocusTargets(EditBtn, KeyEdit);
    // Built on *settingsMode_, which therefore has to exist first. The header declares the members
    // in the same order, so customerMode_ is destroyed before the object it was given.
    customerMode_ = std::make_unique<ui::RecordMode>(this, *settingsMode_);
    customerMode_->setButtons({.add = CustAddBtn, .edit = CustEditBtn, .save = CustSaveBtn, .cancel = CustCancelBtn,
                               .remove = CustDeleteBtn});
    customerMode_->addBrowseWidget(CustNavigator);
    customerMode_->addEntryWidget(CustomerBox);
    customerMode_->setFocusTargets(CustEditBtn, SuppEdit);
}

// Defined here because the header merely forward-declares Query and RecordMode, and unique_ptr
// needs the complete types to delete them.
TStockConfigForm::~TStockConfigForm() = default;

void TStockConfigForm::FormActivate()
{
    // Set up once: the supplier look-up activates the form again when it closes, and a second
    // set-up would throw away the customer number being typed.
    if (activated_)
        return;
    // Set before anything is loaded, so a failed load is reported once and not tried again on the
    // next activation.
    activated_ = true;
    setBackgroundColour(ui::WheatColour);
    try {
        busName_ = company::companySettings(connection(), iCoyCode).name;
        setWindowTitle(QStringLiteral("Maintain stock configuration for :  ") + busName_);
        loadSettings();
        openCustomers(customerRow_);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    // Outside the try, so the buttons get their browsing state even when loading failed.
    setMode(Mode::Browsing);
}

void TStockConfigForm::FormClose()
{
    // The query was made on this form's connection, so it is released before the connection
    // closes.
    customers_.reset();
    closeConnection();
}

// Keeps mode_, the public flags and the RecordMode objects in step, so a change of mode has to go
// through here. Leaving out adding resets bAdding to false, which is what the return to browsing
// relies on.
void TStockConfigForm::setMode(Mode mode, bool adding)
{
    // Read before mode_ is overwritten, because it decides which RecordMode goes back to Browse:
    // customerMode_ after a customer number was edited, settingsMode_ otherwise, the first
    // activation included.
    const bool wasCustomer = mode_ == Mode::EditingCustomer;
    mode_ = mode;
    bBrowsing = mode == Mode::Browsing;
    bEditing = !bBrowsing;
    bAdding = adding;
    const ui::RecordMode::State changing = adding ? ui::RecordMode::Add : ui::RecordMode::Edit;
    switch (mode) {
    case Mode::EditingSettings: settingsMode_->setMode(changing); break;
    case Mode::EditingCustomer: customerMode_->setMode(changing); break;
    case Mode::Browsing:
        // The record just saved or cancelled takes the focus back.
        (wasCustomer ? customerMode_ : settingsMode_)->setMode(ui::RecordMode::Browse);
        break;
    }
}

// Fills the settings boxes from the company's row. Without a row the boxes are blanked, and
// EditBtnClick will treat the first edit as an add. Database errors are not caught here.
void TStockConfigForm::loadSettings()
{
    db::Query row(connection());
    row.add(QStringLiteral("SELECT * FROM STKCNTRL"));
    row.add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    row.bind(QStringLiteral("iCoyCode"), iCoyCode);
    row.open();
    if (row.eof()) {
        // The element type is spelled out because the list mixes QLineEdit and ui::NumberBox
        // pointers, from which no common type would be deduced.
        for (QLineEdit* box : std::initializer_list<QLineEdit*>{KeyEdit, DescEdit, LastBarEdit, LastOrderEdit, LastSlipEdit})
            box->clear();
        BookCheck->setChecked(false);
        return;
    }
    KeyEdit->setText(row.asString(QStringLiteral("STKKEY")));
    DescEdit->setText(row.asString(QStringLiteral("DESC")));
    LastBarEdit->setText(row.asString(QStringLiteral("LASTBARC")));
    // Fifteen significant digits keep long numbers whole: 1234567 shows as 1234567, where the
    // default of six digits would give 1.23457e+06.
    LastOrderEdit->setText(QString::number(row.asDouble(QStringLiteral("LASTSTKORD")), 'g', 15));
    LastSlipEdit->setText(QString::number(row.asDouble(QStringLiteral("LASTSLIPNO")), 'g', 15));
    BookCheck->setChecked(row.asInt(QStringLiteral("BOOKLIST")) == 1);
}

// Reads the customer numbers again and goes to row keepRow, counted from 1. Anything below 1
// becomes row 1, so the initial customerRow_ of 0 opens on the first record. With no rows
// customerRow_ stays 0 and loadCustomer blanks the boxes.
void TStockConfigForm::openCustomers(int keepRow)
{
    customers_ = std::make_unique<db::Query>(connection());
    customers_->add(QStringLiteral("SELECT * FROM STKCUST"));
    customers_->add(QStringLiteral("WHERE COYCODE =:iCoyCode"));
    // CustSaveBtnClick relies on this order: it expects a row just added to be the last one.
    customers_->add(QStringLiteral("ORDER BY ") + db::identity());  // in the order they were added
    customers_->bind(QStringLiteral("iCoyCode"), iCoyCode);
    customers_->open();
    customerRow_ = 0;
    if (!customers_->isEmpty()) {
        customers_->moveTo(std::max(1, keepRow));
        // Taken from the query, not from keepRow, so it holds the position the query itself
        // reports.
        customerRow_ = customers_->recNo();
    }
    loadCustomer();
}

// Copies the current row of customers_ into the boxes without reading the table again, or blanks
// them when there is no row. Setting SuppEdit also triggers the look-up of the supplier name.
void TStockConfigForm::loadCustomer()
{
    const bool any = customers_ && !customers_->isEmpty() && !customers_->eof();
    SuppEdit->setText(any ? customers_->asString(QStringLiteral("SUPPCODE")) : QString());
    CustNumEdit->setText(any ? customers_->asString(QStringLiteral("CUSTNUM")) : QString());
}

int TStockConfigForm::customerRowCount() const
{
    return customers_ ? customers_->recordCount() : 0;
}

// Moves within the open query and shows the row reached. Steps of -2 and 2 jump to the ends;
// others are added to the row and held in range, so 1 on row 3 of 3 gives clamp(4, 1, 3) = 3 and
// stays there.
void TStockConfigForm::moveCustomer(int step)
{
    // An empty list has to leave here: std::clamp with limits 1 and 0 is undefined.
    if (!customers_ || customers_->isEmpty())
        return;
    const int count = customers_->recordCount();
    int row = customers_->recNo();
    if (step == -2)
        row = 1;
    else if (step == 2)
        row = count;
    else
        row = std::clamp(row + step, 1, count);
    customers_->moveTo(row);
    customerRow_ = row;
    loadCustomer();
}

// Shows the name that belongs to the typed code. It runs on every change of the text, so a
// half-typed code can show as not found until it is complete.
void TStockConfigForm::SuppEditChange()
{
    const QString code = SuppEdit->text().trimmed();
    if (code.isEmpty() || !hasConnection()) {
        SuppNameLabel->clear();
        return;
    }
    const QVariant name = connection().scalar(
        QStringLiteral("SELECT BUSNAME FROM CBSUPP WHERE COYNO = ? AND SUPPCODE = ?"), {iCoyCode, code});
    // An invalid result and a null name are both shown as not found.
    SuppNameLabel->setText(name.isValid() && !name.isNull() ? name.toString() : QStringLiteral("Supplier code not found."));
}

// The supplier list can be opened while browsing too, but its choice is taken over only while a
// customer number is being edited. Setting the code then brings up the supplier's name through
// SuppEditChange.
void TStockConfigForm::SuppPickBtnClick()
{
    ui::ScreenContext suppliers(this, iCoyCode);
    suppliers.flag = mode_ == Mode::EditingCustomer;
    if (ui::openScreen(QStringLiteral("Supplier list"), suppliers) && suppliers.done && mode_ == Mode::EditingCustomer)
        SuppEdit->setText(suppliers.chosenCode);
}

// Edits the company's settings row, or starts a new one with suggested values when the count is 0.
// The suggestions are not stored until Save.
void TStockConfigForm::EditBtnClick()
{
    if (!hasConnection())
        return;
    const bool adding = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM STKCNTRL WHERE COYCODE = ?"), {iCoyCode})
                            .toInt() == 0;
    setMode(Mode::EditingSettings, adding);
    if (adding) {
        KeyEdit->clear();
        // busName_ was read by FormActivate and is empty if that failed.
        DescEdit->setText(defaultSettingsDescription(busName_));
        LastBarEdit->clear();
        // The numbers already used go on, so a new settings row never hands out one again.
        const qint64 inUse = highestStockOrderInUse(connection(), iCoyCode);
        // With 412 as the highest order in use the box starts at 412; with none in use it starts
        // blank.
        LastOrderEdit->setText(inUse > 0 ? QString::number(inUse) : QString());
        LastSlipEdit->setText(QStringLiteral("00"));
        BookCheck->setChecked(false);
    }
}

// Drops the typed values by reading the stored row again. If that fails the error is shown, and
// the form still returns to browsing.
void TStockConfigForm::CancelBtnClick()
{
    try {
        loadSettings();
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    setMode(Mode::Browsing);
}

// Passes the boxes on as text and leaves checking them to saveStockSettings. A missing key or a
// failed save returns before setMode, so the form stays in editing with the typed values in place.
void TStockConfigForm::SaveBtnClick()
{
    if (!hasConnection())
        return;
    StockSettingsEntries entries;
    entries.key = KeyEdit->text();
    entries.desc = DescEdit->text();
    entries.lastBarCode = LastBarEdit->text();
    entries.lastStockOrder = LastOrderEdit->text();
    entries.lastSlipNo = LastSlipEdit->text();
    entries.bookList = BookCheck->isChecked();
    switch (saveStockSettings(connection(), iCoyCode, entries)) {
    case SettingsResult::KeyRequired:
        ui::showWarning(kKeyCodeRequired);
        return;
    case SettingsResult::Failed:
        ui::showWarning(kSettingsSaveFailed);
        return;
    case SettingsResult::Saved:
        break;
    }
    setMode(Mode::Browsing);
    // Reads the row back so the boxes show the stored values, which may be written differently
    // from the typed ones.
    loadSettings();
}

// Removes the settings, then reloads both halves of the form and puts the customer numbers on
// their first row. If the delete throws, neither is reloaded and the boxes keep what they showed.
void TStockConfigForm::DeleteBtnClick()
{
    if (!hasConnection())
        return;
    try {
        deleteStockSettings(connection(), iCoyCode);
        loadSettings();
        openCustomers(1);
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
}

void TStockConfigForm::CustEditBtnClick()
{
    // With no customer number to edit, Edit acts as Add.
    if (!customers_ || customers_->isEmpty()) {
        CustAddBtnClick();
        return;
    }
    setMode(Mode::EditingCustomer, false);
}

// Blanks the boxes for a new number. customers_ keeps its position, so a cancel can show the
// earlier row again.
void TStockConfigForm::CustAddBtnClick()
{
    setMode(Mode::EditingCustomer, true);
    SuppEdit->clear();
    CustNumEdit->clear();
}

// The stored values come back from the row customers_ still stands on.
void TStockConfigForm::CustCancelBtnClick()
{
    setMode(Mode::Browsing);
    loadCustomer();
}

// Saves the number as a new row or over the current one. The supplier code is required and stored
// trimmed; whether it exists is not checked here, although SuppEditChange shows when it was not
// found.
void TStockConfigForm::CustSaveBtnClick()
{
    if (!hasConnection() || !customers_)
        return;
    const QString suppCode = SuppEdit->text().trimmed();
    if (suppCode.isEmpty()) {
        ui::showWarning(kSupplierCodeRequired);
        return;
    }
    const bool adding = bAdding;
    // Copied out of the box because a failed save reopens the list, which overwrites both boxes
    // before the typed values are put back.
    const QString number = CustNumEdit->text();
    // The row being edited, which may be gone; a new one only when adding.
    const qint64 recordId = adding ? 0 : customers_->recordId();
    // Zero stands for failure in three cases: the edited row is gone and has no record id, the
    // save reports 0, or it throws.
    qint64 saved = 0;
    try {
        if (adding || recordId != 0)
            saved = saveCustomerNumber(connection(), iCoyCode, recordId, suppCode, number);
    } catch (const db::Error&) {
        saved = 0;
    }
    if (saved == 0) {
        ui::showWarning(kSettingsSaveFailed);
        // The row stays as it was; the typed values stay in the boxes for another try.
        openCustomers(customerRow_);
        setMode(Mode::EditingCustomer, adding);
        SuppEdit->setText(suppCode);
        CustNumEdit->setText(number);
        return;
    }
    // Worked out before openCustomers replaces the query. A new row sorts last, so adding to a
    // list of 4 goes to row 5; an edit stays on its row.
    const int row = adding ? customerRowCount() + 1 : customers_->recNo();
    setMode(Mode::Browsing);
    openCustomers(row);
}

void TStockConfigForm::CustDeleteBtnClick()
{
    if (!customers_ || customers_->isEmpty() || customers_->eof())
        return;
    try {
        deleteCustomerNumber(connection(), iCoyCode, customers_->recordId());
    } catch (const db::Error& error) {
        ui::showError(error.message());
    }
    // Steps back to the row before the deleted one: from row 3 to row 2, while row 1 stays at 1.
    openCustomers(customerRow_ > 1 ? customerRow_ - 1 : 1);
}

void TStockConfigForm::ExitBtnClick()
{
    close();
}

} // namespace stock
