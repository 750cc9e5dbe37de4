// The entry of an asset bought in an earlier year.
#include "ledger/NewAssetForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "cashbook/FormLook.h"
#include "company/CompanySettings.h"
#include "ledger/AssetRegister.h"
#include "ledger/MethodBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "stock/StockItemList.h"

namespace ledger {

using cashbook::captionFor;

namespace {

// Takes the place of the stock description in InvDescLabel while the typed code matches no row.
// Since the lookup runs on each change of the box, it can also show part way through typing a
// valid code.
const QString CodeNotFoundText = QStringLiteral("Code not found.");

} // namespace

// Builds and wires the widgets but reads no company data: the opener sets iCoyCode after
// construction, so it is still 0 here. Whatever depends on the company waits for FormActivate.
TNewAssetForm::TNewAssetForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("NewAssetForm"), ui::Placement::None)
{
    // Returning from the stock list keeps what was typed.
    setActivation(ui::Activation::WindowReturn);
    cashbook::setAccountingHelp(this, 1450);

    // Stands until FormActivate puts the first day of the current year in the title; without a
    // control record this wording stays.
    AssetGroup = new QGroupBox(QStringLiteral("  Asset purchased prior to current year  "), this);
    DescEdit = new QLineEdit(AssetGroup);
    // The table and column are given by name, so renaming ITEMDESC in ledger/Schema.cpp means
    // changing it here too. The same holds for the cheque and inventory boxes below.
    ui::fitToColumn(DescEdit, QStringLiteral("DEPITEM"), QStringLiteral("ITEMDESC"));
    PriceEdit = new ui::NumberBox(AssetGroup);
    PurchaseDate = new QDateEdit(AssetGroup);
    PurchaseDate->setDisplayFormat(sys::shortDateFormat());
    PurchaseDate->setCalendarPopup(true);
    // method_ and the two radio members point at the same buttons. FormActivate ticks through
    // StraightLineRadio and SaveBtnClick reads through method_.code(), so the two must never be
    // made to point at different widgets.
    method_ = methodBox(AssetGroup);
    QGroupBox* method = method_.group;
    StraightLineRadio = method_.straightLine;
    DimValueRadio = method_.diminishingValue;
    RateEdit = new ui::NumberBox(AssetGroup);
    DomesticEdit = new ui::NumberBox(AssetGroup);
    ChequeEdit = new QLineEdit(AssetGroup);
    ui::fitToColumn(ChequeEdit, QStringLiteral("CBCHHDR"), QStringLiteral("CHEQUENO"));
    ChequeLabel = new QLabel(AssetGroup);
    ChequeLabel->setStyleSheet(QStringLiteral("color: red"));
    InvCheck = new QCheckBox(QStringLiteral("Link to inventory"), AssetGroup);
    InvEdit = new QLineEdit(AssetGroup);
    ui::fitToColumn(InvEdit, QStringLiteral("DEPITEM"), QStringLiteral("MATCODE"));
    InvCaption = captionFor(QStringLiteral("Inventory code :"), InvEdit, AssetGroup);
    InvListBtn = cashbook::pickListButton(AssetGroup, QStringLiteral("List of stock items"));
    InvDescLabel = new QLabel(AssetGroup);
    cashbook::fitLookupLabels({InvDescLabel, ChequeLabel});
    for (QLineEdit* box : {static_cast<QLineEdit*>(PriceEdit), static_cast<QLineEdit*>(RateEdit),
                           static_cast<QLineEdit*>(DomesticEdit)})
        box->setMaximumWidth(110);

    auto* grid = new QGridLayout(AssetGroup);
    grid->addWidget(captionFor(QStringLiteral("Description : "), DescEdit, AssetGroup), 0, 0);
    grid->addWidget(DescEdit, 0, 1, 1, 3);
    grid->addWidget(captionFor(QStringLiteral("Purchase price (minus sales tax) : "), PriceEdit, AssetGroup), 1, 0);
    grid->addWidget(PriceEdit, 1, 1);
    grid->addWidget(captionFor(QStringLiteral("Date purchased :"), PurchaseDate, AssetGroup), 2, 0);
    grid->addWidget(PurchaseDate, 2, 1);
    grid->addWidget(method, 3, 0, 1, 2);
    grid->addWidget(captionFor(QStringLiteral("Depreciation rate (% per year) :"), RateEdit, AssetGroup), 4, 0);
    grid->addWidget(RateEdit, 4, 1);
    grid->addWidget(captionFor(QStringLiteral("Domestic percent :"), DomesticEdit, AssetGroup), 5, 0);
    grid->addWidget(DomesticEdit, 5, 1);
    grid->addWidget(captionFor(QStringLiteral("Cheque No. : "), ChequeEdit, AssetGroup), 6, 0);
    grid->addWidget(ChequeEdit, 6, 1);
    grid->addWidget(ChequeLabel, 6, 2, 1, 2);
    grid->addWidget(InvCheck, 7, 0);
    grid->addWidget(InvCaption, 8, 0);
    grid->addLayout(cashbook::widgetRow({InvEdit, InvListBtn}), 8, 1);
    grid->addWidget(InvDescLabel, 8, 2, 1, 2);
    // Column 3 alone has a stretch factor, so spare width goes to the description box and the two
    // lookup labels, which span it, and not to the short boxes in column 1.
    grid->setColumnStretch(3, 1);

    auto* help = new QLabel(QStringLiteral("F1 - Help"), this);
    help->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    SaveBtn = cashbook::formButton(this, QStringLiteral("Save"), &TNewAssetForm::SaveBtnClick);
    CancelBtn = cashbook::formButton(this, QStringLiteral("Cancel"), &TNewAssetForm::CancelBtnClick);
    setEscapeButton(CancelBtn);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(AssetGroup);
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The signals differ in what sets them off. textChanged also fires when code changes the text,
    // so clear() and setText() run these handlers. editingFinished needs Enter or loss of focus,
    // and clicked needs the user, so setMoney() and setChecked() in FormActivate run neither the
    // price check nor InvCheckClick.
    connect(ChequeEdit, &QLineEdit::textChanged, this, [this] { ChequeEditChange(); });
    connect(PriceEdit, &QLineEdit::editingFinished, this, [this] { PriceEditExit(); });
    connect(InvCheck, &QCheckBox::clicked, this, [this] { InvCheckClick(); });
    connect(InvEdit, &QLineEdit::textChanged, this, [this] { InvEditChange(); });
    connect(InvListBtn, &QToolButton::clicked, this, [this] { InvListBtnClick(); });
    resize(640, 440);
}

// Reads the company's financial year, then resets the entry whether or not that worked. Running it
// again discards what was typed, which is why the activation mode chosen in the constructor
// matters.
void TNewAssetForm::FormActivate()
{
    try {
        setWindowTitle(QStringLiteral("Entering assets for  ") + company::companySettings(connection(), iCoyCode).name
                       + QStringLiteral(" where no transaction record exists."));
        // No control record means no known start of the year to hold the purchase date against, so
        // ChequeEditChange keeps Save off while this flag is false.
        const std::optional<YearFields> fields = readYearFields(connection(), iCoyCode);
        hasControlRecord_ = fields.has_value();
        if (fields) {
            // The same date is named again by SaveBtnClick when it refuses a purchase that is not
            // before the year.
            dtBegDate = currentYear(*fields, sys::today()).begin;
            AssetGroup->setTitle(QStringLiteral("Entering an asset purchased prior to:  ") + sys::shortDateText(dtBegDate)
                                 + QLatin1Char('.'));
            // Proposes a date just inside the previous year: for a year beginning 1 July 2023 it
            // gives 2 July 2022. A year has at least 365 days, so going back 364 never passes its
            // first day.
            PurchaseDate->setDate(dtBegDate.addDays(-364));
        }
    } catch (const db::Error& e) {
        // A failed read can leave the flag as an earlier activation set it; clearing it keeps Save
        // off.
        hasControlRecord_ = false;
        ui::showFailure(e.message());
    }
    DescEdit->clear();
    PriceEdit->setMoney({});
    StraightLineRadio->setChecked(true);
    RateEdit->setText(sys::numberText(0, 2));
    DomesticEdit->setText(sys::numberText(0, 2));
    ChequeEdit->clear();
    InvCheck->setChecked(false);
    InvEdit->clear();
    // setChecked() does not emit clicked, so the inventory widgets are hidden by a direct call.
    InvCheckClick();
    sSrchCode.clear();
    // Clearing a cheque box that is already empty emits no textChanged, as on the first
    // activation. This call makes sure that Save follows the hasControlRecord_ value just read, so
    // it must stay after the try block.
    ChequeEditChange();
}

// Looks the number up on each change and sets both the warning and Save from the result. If
// cheques 12 and 123 exist, typing 1234 turns Save off at 12 and 123 and on again at 1234. A blank
// number is not looked up and does not block Save; addEarlierAsset answers that case with
// NoChequeNumber.
void TNewAssetForm::ChequeEditChange()
{
    const QString number = ChequeEdit->text().trimmed();
    bool exists = false;
    if (!number.isEmpty()) {
        try {
            exists = connection()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM CBCHHDR WHERE COYCODE = ? AND CHEQUENO = ?"),
                                 {QString::number(iCoyCode), number})
                         .toInt()
                > 0;
        } catch (const db::Error& e) {
            ui::showFailure(e.message());
        }
    }
    ChequeLabel->setText(exists ? ChequeExistsText : QString());
    // The one place in this form that switches Save, so a new condition for saving belongs in this
    // expression; set elsewhere, it would be undone by the next keystroke in the cheque box.
    SaveBtn->setEnabled(hasControlRecord_ && !exists);
}

// Checks the price when the user leaves the box. A blank passes, so the user can move on and fill
// it in later. Unreadable text is wiped, while a readable amount of zero or less stays for
// correction; both put the focus back in the box.
void TNewAssetForm::PriceEditExit()
{
    if (PriceEdit->text().trimmed().isEmpty())
        return;
    const std::optional<sys::Money> price = PriceEdit->money();
    if (!price) {
        ui::refuse(InvalidPriceText);
        PriceEdit->setMoney({});
        PriceEdit->setFocus();
    } else if (!price->isPositive()) {
        ui::refuse(PriceAboveZeroText);
        PriceEdit->setFocus();
    }
}

// Shows or hides the inventory widgets together. Hiding does not clear InvEdit, so a code typed
// before unticking comes back when the box is ticked again.
void TNewAssetForm::InvCheckClick()
{
    const bool linked = InvCheck->isChecked();
    // The casts give the list one element type; the widgets are of different classes and the
    // braced list would not compile without them.
    for (QWidget* w : {static_cast<QWidget*>(InvCaption), static_cast<QWidget*>(InvEdit),
                       static_cast<QWidget*>(InvListBtn), static_cast<QWidget*>(InvDescLabel)})
        w->setVisible(linked);
}

void TNewAssetForm::InvEditChange()
{
    const QString code = InvEdit->text().trimmed();
    if (code.isEmpty())
        return;
    try {
        const QVariant desc = connection().scalar(
            QStringLiteral("SELECT MATDESC FROM MATERIALS WHERE COYCODE = ? AND MATCODE = ?"), {iCoyCode, code});
        // An invalid value means that no row matched. A stock item with an empty description
        // counts as found and shows a blank label. Unlike the cheque lookup, the result does not
        // touch Save.
        InvDescLabel->setText(desc.isValid() ? desc.toString() : CodeNotFoundText);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TNewAssetForm::InvListBtnClick()
{
    try {
        const stock::StockPick pick = stock::pickStockItem(this, connection(), iCoyCode, true);
        // Closing the list without a choice leaves the typed code alone. A pick needs no lookup
        // here, because setText() emits textChanged and InvEditChange fetches the description.
        if (pick.selected)
            InvEdit->setText(pick.code);
    } catch (const db::Error& e) {
        ui::showFailure(e.message());
    }
}

void TNewAssetForm::CancelBtnClick()
{
    done(QDialog::Rejected);
}

// Reads the numbers, fills an EarlierAsset and leaves the remaining checks and the writing to
// addEarlierAsset, whose result picks the message. The form closes on Saved alone; after any other
// result it stays open with the entries intact.
void TNewAssetForm::SaveBtnClick()
{
    // The method is public and can be called without a click, so the conditions that disable the
    // button are enforced here as well.
    if (!SaveBtn->isEnabled())
        return;
    const std::optional<sys::Money> price = PriceEdit->money();
    const std::optional<sys::Percent> rate = RateEdit->percent();
    const std::optional<sys::Percent> domestic = DomesticEdit->percent();
    // The three optionals are dereferenced below, so an unreadable number has to stop the save
    // here.
    if (!price || !rate || !domestic) {
        ui::refuse(CheckFieldsText);
        return;
    }
    EarlierAsset asset;
    asset.chequeNo = ChequeEdit->text();
    asset.description = DescEdit->text();
    asset.purchased = PurchaseDate->date();
    asset.price = *price;
    asset.method = method_.code();
    asset.rate = *rate;
    asset.domestic = *domestic;
    // InvEdit may still hold a code while hidden, so the tick decides whether the asset is linked,
    // not the text.
    if (InvCheck->isChecked())
        asset.matCode = InvEdit->text().trimmed();

    EarlierAssetResult result = EarlierAssetResult::InsertFailed;
    try {
        result = addEarlierAsset(connection(), iCoyCode, asset, sys::today());
    } catch (const db::Error&) {
        // Nothing was written: said below as a failed save.
        result = EarlierAssetResult::InsertFailed;
    }
    // Refusals the user can correct return after their own message. The cases that break go on to
    // the general failure message below, so a failed schedule shows two messages. There is no
    // default, so a result value added later would also end in that general message.
    switch (result) {
    case EarlierAssetResult::Saved:
        ui::showMessage(ScheduleGeneratedText);
        done(QDialog::Accepted);
        return;
    case EarlierAssetResult::NoChequeNumber:
        ui::refuse(NoChequeNumberText);
        return;
    case EarlierAssetResult::KeyInUse:
        ui::refuse(KeyInUseText);
        return;
    case EarlierAssetResult::NotBeforeYear:
        ui::refuse(PurchaseDateText + sys::shortDateText(dtBegDate) + QLatin1Char('.'));
        return;
    case EarlierAssetResult::NoPrice:
        ui::refuse(NoPurchasePriceText);
        return;
    case EarlierAssetResult::NoRate:
        ui::refuse(NoRateText);
        return;
    case EarlierAssetResult::ScheduleFailed:
        ui::showError(ScheduleNotGeneratedText);
        break;
    case EarlierAssetResult::InsertFailed:
        break;
    }
    ui::showFailure(CouldNotSaveAssetText);
}

} // namespace ledger
