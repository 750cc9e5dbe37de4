// The update of prices and items from a price list or stock file.
#include "pricelists/MaterialsPriceUpdateForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/RowById.h"
#include "platform/ui/CodeChoice.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"
#include "pricelists/ItemLine.h"
#include "pricelists/LoadSupplierListFile.h"
#include "pricelists/LoadpricesForm.h"
#include "pricelists/RunScreen.h"
#include "purchasing/SupplierViewForm.h"
#include "stock/StockSettings.h"

namespace pricelists {

// Runs the screen that updates a company's prices and items from a chosen file. FormActivate reads
// the modes once, fills the source list and lets SourceComboChange show the options that fit the
// source. mayProceed_ carries the supplier check: it is true while no new items are wanted and
// follows the supplier lookup once CreateNewCheck is ticked. UpdateBtnClick needs that flag and a
// file name from GetListBtnClick, then sends the values from options() to runWithProgress and
// reports the result.
TMaterialsPriceUpdateForm::TMaterialsPriceUpdateForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("MaterialsPriceUpdateForm"), ui::Placement::Position)
{
    setWindowTitle(QStringLiteral("Update price lists from selected supplier for:  "));
    setHelpContext(420);
    setCloseWarning(QStringLiteral("A price list is being updated.  Wait for it to finish."));
    buildLayout();
}

// Supplier goes first, while the form that its callbacks use still exists; the connection is
// closed after it.
TMaterialsPriceUpdateForm::~TMaterialsPriceUpdateForm()
{
    delete Supplier;
    closeConnection();
}

void TMaterialsPriceUpdateForm::buildLayout()
{
    controls_ = buildRunControls(this, QStringLiteral("Price list is from  :"), 12, QStringLiteral("Update"),
                                 QStringLiteral("Load the price list into the meterials table"),
                                 QStringLiteral("  Tolvane/Ferrowick update  "));
    SourceCombo = controls_.source;
    GetListBtn = controls_.getList;
    UpdateBtn = controls_.run;
    ExitBtn = controls_.exit;
    FileLabel = controls_.file;
    ChainBox = controls_.chainBox;
    MultiplierEdit = controls_.multiplier;
    Counter1Label = controls_.first;
    Counter2Label = controls_.second;
    CreateNewCheck = new QCheckBox(QStringLiteral("Create new items"), this);
    // The callback reads iCoyCode at the time of each lookup, so the company need not be known
    // when the form is built.
    Supplier = new ui::CodeChoice(*this, [this] { return iCoyCode; }, purchasing::supplierCodes());
    Supplier->CodeLabel->setText(QStringLiteral("Supplier Code :"));
    Supplier->changed = [this] { SupplierEditChange(); };
    GstCheck = new QCheckBox(QStringLiteral("Add G.S.T. to listed prices"), this);

    ImportBox = new QGroupBox(QStringLiteral("  Import  "), this);
    LinesGroupsCheck = new QCheckBox(QStringLiteral("Includes lines and groups"), ImportBox);
    UpdateLinesGroupsCheck = new QCheckBox(QStringLiteral("Update lines and groups"), ImportBox);
    auto* importLayout = new QHBoxLayout(ImportBox);
    importLayout->addWidget(LinesGroupsCheck);
    importLayout->addWidget(UpdateLinesGroupsCheck);
    importLayout->addStretch();
    DistributorCheck = new QCheckBox(QStringLiteral("Includes distributor price"), this);
    StockLevelsCheck = new QCheckBox(QStringLiteral("Include stock levels"), this);
    SupplierCodesCheck = new QCheckBox(QStringLiteral("Update supplier codes"), this);

    // A change of index made in code does not send activated, which is why FormActivate calls
    // SourceComboChange itself.
    connect(SourceCombo, &QComboBox::activated, this, [this] { SourceComboChange(); });
    connect(GetListBtn, &QPushButton::clicked, this, [this] { GetListBtnClick(); });
    connect(UpdateBtn, &QPushButton::clicked, this, [this] { UpdateBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(CreateNewCheck, &QCheckBox::clicked, this, [this] { CreateNewCheckClick(); });

    auto* top = new QGridLayout;
    top->addWidget(controls_.sourceLabel, 0, 0);
    top->addWidget(SourceCombo, 0, 1);
    top->addWidget(CreateNewCheck, 1, 1);
    int row = 2;
    Supplier->addTo(top, row);
    Supplier->Navigator->setVisible(false);
    top->addWidget(GstCheck, row, 1);
    top->setColumnStretch(1, 1);
    auto* stockFile = new QHBoxLayout;
    stockFile->addWidget(DistributorCheck);
    stockFile->addWidget(StockLevelsCheck);
    stockFile->addWidget(SupplierCodesCheck);
    stockFile->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FileLabel);
    layout->addWidget(ChainBox);
    layout->addWidget(ImportBox);
    layout->addLayout(stockFile);
    layout->addStretch();
    layout->addLayout(controls_.buttons);
    resize(640, 460);
}

void TMaterialsPriceUpdateForm::FormActivate()
{
    // Set up once: the source and its options stay as chosen across the pickers.
    if (activated_)
        return;
    // Set before the reads, so a failure is reported once and not at each activation. books_ is
    // assigned last, so it keeps its earlier value if either read throws.
    activated_ = true;
    setBackgroundColour(ui::WheatColour);
    try {
        setWindowTitle(QStringLiteral("Update price lists from selected supplier for:  ")
                       + company::companySettings(connection(), iCoyCode).name);
        books_ = stock::readStockModes(connection(), iCoyCode).books;
    } catch (const db::Error& e) {
        if (!ui::showServerTrouble(e))
            ui::showError(e.message());
    }
    busy_ = false;
    GstCheck->setChecked(false);
    ChainBox->setVisible(false);
    FileLabel->setText(QStringLiteral("No file selected."));
    UpdateBtn->setEnabled(false);
    // Stays hidden until CreateNewCheck is ticked, as only then is a supplier asked for.
    Supplier->setVisible(false);
    for (QCheckBox* box : {DistributorCheck, StockLevelsCheck, SupplierCodesCheck}) {
        box->setChecked(false);
        box->setVisible(false);
    }
    ImportBox->setVisible(false);
    // CreateNewCheck starts unticked, and an update without new items needs no supplier, so the
    // way is open from the start.
    mayProceed_ = true;
    SourceCombo->clear();
    SourceCombo->addItems(sourceCaptions(Mode::Update, books_));
    SourceCombo->setCurrentIndex(0);
    SourceComboChange();
}

void TMaterialsPriceUpdateForm::FormClose()
{
    closeConnection();
}

// The row is read with the same mode and flag that filled the list. Without a match the source is
// Edl with books_ set, Placemakers otherwise.
Source TMaterialsPriceUpdateForm::currentSource() const
{
    return sourceAt(Mode::Update, books_, SourceCombo->currentIndex()).value_or(books_ ? Source::Edl : Source::Placemakers);
}

void TMaterialsPriceUpdateForm::SourceComboChange()
{
    const Source source = currentSource();
    // The GST option is offered for the sources whose prices it raises.
    GstCheck->setVisible(settingsOf(source).takesGst);
    // Comes after the GST line, so that option follows the source in both modes, while the boxes
    // below stay hidden with books_ set.
    if (books_)
        return;
    ChainBox->setVisible(source == Source::ChainFull);
    if (source == Source::ChainFull)
        MultiplierEdit->setText(QStringLiteral("0.00"));
    // Pewterline and OwnInventory both show ImportBox, but only Pewterline ticks "Includes lines
    // and groups" for the user.
    if (source == Source::Pewterline) {
        LinesGroupsCheck->setChecked(true);
        ImportBox->setVisible(true);
    }
    const bool own = source == Source::OwnInventory;
    if (own) {
        ImportBox->setVisible(true);
    } else {
        // options() sends this tick whatever the source, so it is cleared on leaving OwnInventory
        // and cannot stay behind unseen.
        DistributorCheck->setChecked(false);
        if (source != Source::Pewterline)
            ImportBox->setVisible(false);
    }
    for (QCheckBox* box : {DistributorCheck, StockLevelsCheck, SupplierCodesCheck})
        box->setVisible(own);
}

// The new name replaces the earlier one, even by an empty one, with which UpdateBtnClick does
// nothing.
void TMaterialsPriceUpdateForm::GetListBtnClick()
{
    fileName_ = getListFile(this, controls_, QStringLiteral("Updating price list from:  "));
}

// Ticking asks for a supplier and proposes the company's first one in identity order; unticking
// empties the code and hides the supplier again.
void TMaterialsPriceUpdateForm::CreateNewCheckClick()
{
    if (CreateNewCheck->isChecked()) {
        QString first;
        try {
            first = connection()
                        .scalar(QStringLiteral("SELECT SUPPCODE FROM CBSUPP WHERE COYNO = ? ORDER BY ") + db::identity(), {iCoyCode})
                        .toString();
        } catch (const db::Error& e) {
            ui::showError(e.message());
        }
        // When the company has no supplier or the query failed, this is an empty code and the user
        // has to enter one.
        Supplier->setCode(first);
        Supplier->setVisible(true);
        Supplier->Navigator->setVisible(false);
    } else {
        Supplier->setCode(QString());
        Supplier->setVisible(false);
        // Must follow the emptying of the code, because SupplierEditChange turns the flag off for
        // an empty code and an update without new items would then be refused.
        mayProceed_ = true;
    }
}

// Keeps mayProceed_ in step with the supplier code: true only when the lookup finds a supplier,
// false for an empty code, an unknown one or a database error.
void TMaterialsPriceUpdateForm::SupplierEditChange()
{
    if (Supplier->code().isEmpty()) {
        Supplier->NameLabel->clear();
        mayProceed_ = false;
        return;
    }
    try {
        mayProceed_ = !Supplier->showFound(kSupplierNotFound).isEmpty();
    } catch (const db::Error& e) {
        mayProceed_ = false;
        ui::showError(e.message());
    }
}

RunOptions TMaterialsPriceUpdateForm::options() const
{
    RunOptions o;
    // SourceComboChange hides the GST box without unticking it, so visibility has to count too.
    // isVisibleTo asks whether the box itself is hidden within the form, and does not depend on
    // the form being on the screen.
    o.addGst = GstCheck->isVisibleTo(this) && GstCheck->isChecked();
    o.supplierCode = Supplier->code();
    o.multiplier = MultiplierEdit->text();
    o.linesAndGroups = LinesGroupsCheck->isChecked();
    o.updateLinesAndGroups = UpdateLinesGroupsCheck->isChecked();
    o.distributorPrice = DistributorCheck->isChecked();
    o.stockLevels = StockLevelsCheck->isChecked();
    o.updateSupplierCodes = SupplierCodesCheck->isChecked();
    o.createNewItems = CreateNewCheck->isChecked();
    return o;
}

void TMaterialsPriceUpdateForm::setBusy(bool busy)
{
    busy_ = busy;
    showBusy(controls_, busy);
}

// Runs one update and reports it. The supplier is not looked up again here: mayProceed_ holds the
// answer of the last lookup.
void TMaterialsPriceUpdateForm::UpdateBtnClick()
{
    if (busy_ || fileName_.isEmpty())
        return;
    // Checked before setBusy, so a refusal keeps the picked file and the user can correct the
    // supplier and try again.
    if (!mayProceed_) {
        ui::showMessage(books_ ? kSelectMatchingSupplier : kSelectSupplier);
        return;
    }
    setBusy(true);
    RunResult result;
    try {
        const RunRequest request{currentSource(), Mode::Update, fileName_, iCoyCode, options()};
        result = runWithProgress(this, connection(), request, {FileLabel, Counter1Label, Counter2Label},
                                 QStringLiteral("Updating the price list..."));
    } catch (const db::Error& e) {
        // A thrown database error is put into the result, so that setBusy(false) and showRunResult
        // follow for it as well.
        result.outcome = RunResult::Failed;
        result.error = e;
        result.stopReason = e.message();
    }
    setBusy(false);
    showRunResult(result, Mode::Update, kUpdateCompleted, kUpdateFailed);
    // After success and failure alike the name is cleared and the button disabled, so each update
    // starts from a newly picked file.
    UpdateBtn->setEnabled(false);
    fileName_.clear();
    FileLabel->setText(QStringLiteral("No file selected."));
}

void TMaterialsPriceUpdateForm::ExitBtnClick()
{
    close();
}

} // namespace pricelists
