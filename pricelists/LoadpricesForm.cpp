// The first load of a price list or stock file.
#include "pricelists/LoadpricesForm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/ui/CodeChoice.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordNavigator.h"
#include "platform/ui/WriteFailure.h"
#include "pricelists/ItemLine.h"
#include "pricelists/LoadSupplierListFile.h"
#include "pricelists/RunScreen.h"
#include "purchasing/SupplierViewForm.h"
#include "stock/StockLineForm.h"
#include "stock/StockLines.h"
#include "stock/StockSettings.h"

namespace pricelists {

namespace {

// Runs the screen that imports a stock list for one company, from the choice of source to the
// report of the result. FormActivate reads the company's modes once and fills the source list;
// SourceComboChange then shows the options of the chosen source. A change of stock line reloads
// groups_, with group_ as the row shown. LoadBtnClick needs a file name from GetListBtnClick and,
// for some sources, a known supplier; it gathers the choices through options() and hands one
// request to runWithProgress. busy_ blocks a second load meanwhile, and bLoaded tells the opener
// of a success.
QGroupBox* radioGroup(const QString& title, QRadioButton* first, QRadioButton* second, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QHBoxLayout(box);
    // Adding a button to the layout makes the box its parent, so hiding the box hides both choices
    // with it.
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
    // A QButtonGroup is exclusive by default: checking one button unchecks the other.
    // DivisionClick can therefore learn of both choices from one button.
    auto* buttons = new QButtonGroup(box);
    buttons->addButton(first);
    buttons->addButton(second);
    return box;
}

} // namespace

TLoadpricesForm::TLoadpricesForm(QWidget* parent)
    : ui::DataForm(parent, QStringLiteral("LoadpricesForm"), ui::Placement::Position)
{
    setWindowTitle(QStringLiteral("Import stock lists for:  "));
    setHelpContext(410);
    setCloseWarning(QStringLiteral("A stock list is being loaded.  Wait for it to finish."));
    buildLayout();
}

// Supplier is deleted by hand while the form still exists, since it was built on the form and its
// callbacks use form members. The connection is closed after it, here as well as in FormClose,
// which covers a form destroyed without FormClose having run.
TLoadpricesForm::~TLoadpricesForm()
{
    delete Supplier;
    closeConnection();
}

// Runs from the constructor, while iCoyCode is still 0, so the company's name and modes have to
// wait for FormActivate.
void TLoadpricesForm::buildLayout()
{
    controls_ = buildRunControls(this, QStringLiteral("Stock list is from  :"), 13, QStringLiteral("Load"),
                                 QStringLiteral("Load the selected price list file into the inventory"),
                                 QStringLiteral("  Tolvane/Ferrowick import  "));
    // These members are second pointers to the widgets in controls_, which getListFile and
    // showBusy are given. Replacing a widget in one place alone would split the two.
    SourceCombo = controls_.source;
    GetListBtn = controls_.getList;
    LoadBtn = controls_.run;
    ExitBtn = controls_.exit;
    FileLabel = controls_.file;
    ChainBox = controls_.chainBox;
    MultiplierEdit = controls_.multiplier;
    Counter1Label = controls_.first;
    Counter2Label = controls_.second;

    // The company goes in as a callback, not a number: the opener sets iCoyCode after the
    // constructor has run, so a value taken here would be 0.
    Supplier = new ui::CodeChoice(*this, [this] { return iCoyCode; }, purchasing::supplierCodes());
    Supplier->CodeLabel->setText(QStringLiteral("Supplier's Code is: "));
    Supplier->changed = [this] { SupplierEditChange(); };
    GstCheck = new QCheckBox(QStringLiteral("Add G.S.T. to prices"), this);
    DistributorCheck = new QCheckBox(QStringLiteral("Includes distributor price."), this);

    // MasterTrade's division and Mico's lines and groups.
    MicoBox = new QGroupBox(QStringLiteral(" Mico/MasterTrade Import  "), this);
    ByLineRadio = new QRadioButton(QStringLiteral("By Stock Line and Group"), MicoBox);
    EntireRadio = new QRadioButton(QStringLiteral("Entire Price List"), MicoBox);
    DivisionGroup = radioGroup(QStringLiteral(" Import Division "), ByLineRadio, EntireRadio, MicoBox);
    LineBox = new QGroupBox(QStringLiteral(" Lines and Groups "), MicoBox);
    LineEdit = new ui::CodeBox(LineBox);
    ui::fitToColumn(LineEdit, QStringLiteral("STKLINE"), QStringLiteral("CNTRLCODE"));
    LinePickBtn = new QToolButton(LineBox);
    LinePickBtn->setText(QStringLiteral("..."));
    LinePickBtn->setToolTip(QStringLiteral("List/Select"));
    LineDescLabel = new QLabel(LineBox);
    GroupDescLabel = new QLabel(LineBox);
    // The navigator steps through groups_ by these callbacks: count gives the number of rows,
    // current the row shown, and moveTo stores the new row before showGroup reads it.
    GroupNavigator = new ui::RecordNavigator(LineBox, ui::RecordNavigator::Cursor{
                                                          .count = [this] { return int(groups_.size()); },
                                                          .current = [this] { return group_; },
                                                          .moveTo = [this](int row) {
                                                              group_ = row;
                                                              showGroup();
                                                          }});
    auto* lineLabel = new QLabel(QStringLiteral("Stock LIne :"), LineBox);
    lineLabel->setBuddy(LineEdit);
    auto* lineLayout = new QGridLayout(LineBox);
    lineLayout->addWidget(lineLabel, 0, 0);
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(LineEdit);
    lineRow->addWidget(LinePickBtn);
    lineRow->addWidget(LineDescLabel, 1);
    lineLayout->addLayout(lineRow, 0, 1);
    lineLayout->addWidget(GroupDescLabel, 1, 1);
    lineLayout->addWidget(GroupNavigator, 2, 1, Qt::AlignLeft);
    MicoCreateRadio = new QRadioButton(QStringLiteral("Create Lines and groups"), MicoBox);
    MicoIgnoreRadio = new QRadioButton(QStringLiteral("Ignore lines and groups"), MicoBox);
    MicoLinesGroup = radioGroup(QStringLiteral(" Lines and Groups "), MicoCreateRadio, MicoIgnoreRadio, MicoBox);
    auto* micoLayout = new QVBoxLayout(MicoBox);
    micoLayout->addWidget(DivisionGroup);
    micoLayout->addWidget(LineBox);
    micoLayout->addWidget(MicoLinesGroup);

    CartersBox = new QGroupBox(QStringLiteral(" Carters Price List Import "), this);
    CartersCreateRadio = new QRadioButton(QStringLiteral("Create Lines and groups"), CartersBox);
    CartersIgnoreRadio = new QRadioButton(QStringLiteral("Ignore lines and groups"), CartersBox);
    auto* cartersLayout = new QVBoxLayout(CartersBox);
    cartersLayout->addWidget(radioGroup(QStringLiteral(" Lines and Groups "), CartersCreateRadio, CartersIgnoreRadio, CartersBox));

    MyobBox = new QGroupBox(QStringLiteral("  MYOB stock import  "), this);
    MyobCheck = new QCheckBox(QStringLiteral("Create line and matching group"), MyobBox);
    (new QVBoxLayout(MyobBox))->addWidget(MyobCheck);
    ImportBox = new QGroupBox(QStringLiteral("  Import  "), this);
    LinesGroupsCheck = new QCheckBox(QStringLiteral("Includes lines and groups"), ImportBox);
    (new QVBoxLayout(ImportBox))->addWidget(LinesGroupsCheck);

    // The activated signal comes from a user's choice, not from setCurrentIndex, so code that sets
    // the index must call SourceComboChange itself, as FormActivate does.
    connect(SourceCombo, &QComboBox::activated, this, [this] { SourceComboChange(); });
    connect(GetListBtn, &QPushButton::clicked, this, [this] { GetListBtnClick(); });
    connect(LoadBtn, &QPushButton::clicked, this, [this] { LoadBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    // The toggled signal fires when the button goes on and when it goes off, so this one
    // connection also covers a switch to "Entire Price List".
    connect(ByLineRadio, &QRadioButton::toggled, this, [this] { DivisionClick(); });
    // The textChanged signal also fires for setText, so a code filled in by DivisionClick or
    // LinePickBtnClick is looked up just like a typed one.
    connect(LineEdit, &QLineEdit::textChanged, this, [this] { StockLineEditChange(); });
    connect(LinePickBtn, &QToolButton::clicked, this, [this] { LinePickBtnClick(); });

    auto* top = new QGridLayout;
    top->addWidget(controls_.sourceLabel, 0, 0);
    top->addWidget(SourceCombo, 0, 1);
    int row = 1;
    Supplier->addTo(top, row);
    Supplier->Navigator->setVisible(false);
    top->addWidget(GstCheck, row, 1);
    top->addWidget(DistributorCheck, row + 1, 1);
    top->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FileLabel);
    for (QGroupBox* box : {MicoBox, CartersBox, ChainBox, MyobBox, ImportBox})
        layout->addWidget(box);
    layout->addStretch();
    layout->addLayout(controls_.buttons);
    // The options of one source show at a time (FormActivate): all of them shown at once while
    // the window opened made it taller than the screen.
    for (QGroupBox* box : {MicoBox, CartersBox, ChainBox, MyobBox, ImportBox})
        box->setVisible(false);
    resize(640, 560);
}

void TLoadpricesForm::FormActivate()
{
    // The screen is set up once: the source, its options and the supplier stay as chosen while
    // the file picker and the pick lists come and go.
    if (activated_)
        return;
    // Set before the reads, so a failed read is reported once and not tried again at the next
    // activation. A failure in either read leaves books_ false, and the source list is filled for
    // that mode.
    activated_ = true;
    setBackgroundColour(ui::WheatColour);
    try {
        setWindowTitle(QStringLiteral("Import stock lists for:  ") + company::companySettings(connection(), iCoyCode).name);
        books_ = stock::readStockModes(connection(), iCoyCode).books;
    } catch (const db::Error& e) {
        // showServerTrouble gets the error first; the plain message follows only when it returns
        // false.
        if (!ui::showServerTrouble(e))
            ui::showError(e.message());
    }
    GstCheck->setChecked(false);
    DistributorCheck->setVisible(false);
    FileLabel->setText(QStringLiteral("No file selected"));
    Supplier->setVisible(true);
    Supplier->Navigator->setVisible(false);
    for (QGroupBox* box : {MicoBox, CartersBox, ChainBox, MyobBox, ImportBox})
        box->setVisible(false);
    SourceCombo->clear();
    // Must come after books_ is read: currentSource() passes the same mode and flag to sourceAt,
    // which is what ties a row of this list to its source.
    SourceCombo->addItems(sourceCaptions(Mode::Load, books_));
    SourceCombo->setCurrentIndex(0);
    SourceComboChange();
    LoadBtn->setEnabled(false);
    busy_ = false;
}

void TLoadpricesForm::FormClose()
{
    closeConnection();
}

// Maps the selected row to a source. When sourceAt has none for the row, the answer is Edl with
// books_ set and Placemakers without, so callers always get a source to work with.
Source TLoadpricesForm::currentSource() const
{
    return sourceAt(Mode::Load, books_, SourceCombo->currentIndex()).value_or(books_ ? Source::Edl : Source::Placemakers);
}

// Shows the options of the chosen source and hides those of the others. It starts by showing the
// supplier again, because an earlier choice of ChainFull may have hidden it.
void TLoadpricesForm::SourceComboChange()
{
    Supplier->setVisible(true);
    Supplier->Navigator->setVisible(false);
    // With books_ set the option boxes are not used: they stay hidden, as FormActivate left them.
    if (books_)
        return;
    const Source source = currentSource();
    // Both sources share MicoBox: MasterTrade shows the division choice in it, Mico the choice to
    // create or ignore lines and groups.
    if (source == Source::MasterTrade || source == Source::Mico) {
        MicoBox->setVisible(true);
        for (QGroupBox* box : {CartersBox, ChainBox, MyobBox, ImportBox})
            box->setVisible(false);
        LineBox->setVisible(false);
        if (source == Source::MasterTrade) {
            DivisionGroup->setVisible(true);
            MicoLinesGroup->setVisible(false);
            // Selected in this order so that the division's handler runs and fills the line.
            EntireRadio->setChecked(true);
            // The signal fires only on a change. If this button were still checked from an earlier
            // visit, checking it alone would not call DivisionClick, and LineBox, hidden above,
            // would stay hidden.
            ByLineRadio->setChecked(true);
        } else {
            DivisionGroup->setVisible(false);
            MicoLinesGroup->setVisible(true);
            MicoCreateRadio->setChecked(true);
        }
        // Undoes the disabling that a choice of OwnInventory leaves behind.
        GstCheck->setEnabled(true);
        DistributorCheck->setVisible(false);
        return;
    }
    for (QGroupBox* box : {MicoBox, ChainBox, MyobBox, ImportBox})
        box->setVisible(false);
    LineBox->setVisible(false);
    CartersBox->setVisible(source == Source::CartersGroups);
    if (source == Source::CartersGroups)
        CartersCreateRadio->setChecked(true);
    if (source == Source::ChainFull) {
        ChainBox->setVisible(true);
        MultiplierEdit->setText(QStringLiteral("0.00"));
        Supplier->setVisible(false);
    }
    if (source == Source::KlbGold)
        FileLabel->setText(kKlbGoldHint);
    if (source == Source::OwnInventory) {
        ImportBox->setVisible(true);
        LinesGroupsCheck->setChecked(true);
        GstCheck->setChecked(false);
        // Disabled as well as unticked, and options() sends the GST option only while the box is
        // enabled.
        GstCheck->setEnabled(false);
        DistributorCheck->setVisible(true);
        DistributorCheck->setEnabled(true);
        DistributorCheck->setChecked(false);
    } else {
        GstCheck->setEnabled(true);
        DistributorCheck->setVisible(false);
    }
    // The two sources share one box and one tick; just the title tells them apart.
    if (source == Source::Myob || source == Source::Cashbook) {
        MyobBox->setVisible(true);
        MyobBox->setTitle(source == Source::Myob ? QStringLiteral("MYOB stock import.")
                                                 : QStringLiteral("Cashbook Complete stock import."));
        MyobCheck->setChecked(true);
    }
}

// The returned name replaces the earlier one even when it is empty, and LoadBtnClick does nothing
// without a name.
void TLoadpricesForm::GetListBtnClick()
{
    fileName_ = getListFile(this, controls_, QStringLiteral("Loading stock list from:  "));
}

// An empty code clears the name without a lookup, so kSupplierNotFound is kept for codes that were
// really entered.
void TLoadpricesForm::SupplierEditChange()
{
    if (Supplier->code().isEmpty()) {
        Supplier->NameLabel->clear();
        return;
    }
    try {
        Supplier->showFound(kSupplierNotFound);
    } catch (const db::Error& e) {
        ui::showError(e.message());
    }
}

// Looks the code up again at the moment of loading and does not go by the name on the screen. A
// database error counts as not confirmed, so the load does not start and the user is asked to
// select a supplier.
bool TLoadpricesForm::supplierConfirmed()
{
    try {
        return !Supplier->find(Supplier->code()).isEmpty();
    } catch (const db::Error&) {
        return false;
    }
}

// Shows the stock line box for "By Stock Line and Group" and hides it for "Entire Price List". An
// empty box is first filled with the company's first line in CNTRLCODE order; a code already there
// is kept.
void TLoadpricesForm::DivisionClick()
{
    if (!ByLineRadio->isChecked()) {
        LineBox->setVisible(false);
        return;
    }
    if (LineEdit->text().trimmed().isEmpty()) {
        try {
            db::Query q(connection());
            q.setSql(QStringLiteral("SELECT CNTRLCODE FROM STKLINE WHERE COYCODE =:iCoyCode ORDER BY CNTRLCODE"));
            q.bind(QStringLiteral("iCoyCode"), iCoyCode);
            q.open();
            if (!q.eof())
                LineEdit->setText(q.asString(QStringLiteral("CNTRLCODE")));
        } catch (const db::Error& e) {
            ui::showError(e.message());
        }
    }
    LineBox->setVisible(true);
    // Called directly because a code kept from before sends no textChanged; its description and
    // groups are read afresh here.
    StockLineEditChange();
}

// Rereads the description and groups whenever the code changes. The old groups and row are dropped
// first, so after an empty code, an unknown line or a failed query group_ is -1 and options()
// sends an empty group, not one of the previous line.
void TLoadpricesForm::StockLineEditChange()
{
    groups_.clear();
    group_ = -1;
    const QString code = LineEdit->text().trimmed();
    if (code.isEmpty()) {
        LineDescLabel->clear();
        GroupDescLabel->setVisible(false);
        GroupNavigator->setVisible(false);
        return;
    }
    try {
        // The key joins line code and company, and the same key selects the line in STKLINE and
        // its groups in STCKGRP.
        const QString key = stock::lineKey(code, iCoyCode);
        const QVariant desc = connection().scalar(QStringLiteral("SELECT STKDESC FROM STKLINE WHERE STKCOY = ?"), {key});
        if (!desc.isValid()) {
            LineDescLabel->setText(kStockLineNotFound);
            GroupDescLabel->setVisible(false);
            GroupNavigator->setVisible(false);
            return;
        }
        LineDescLabel->setText(desc.toString());
        db::Query q(connection());
        q.setSql(QStringLiteral("SELECT STKGRP, GRPDESC FROM STCKGRP WHERE STKCOY =:sKey ORDER BY STKGRP"));
        q.bind(QStringLiteral("sKey"), key);
        for (q.open(); !q.eof(); q.next())
            groups_.append({q.asString(QStringLiteral("STKGRP")), q.asString(QStringLiteral("GRPDESC"))});
    } catch (const db::Error& e) {
        ui::showError(e.message());
        return;
    }
    // Starts at the first group. With three groups read, group_ is 0 and the valid rows are 0 to
    // 2; with none it is -1, which showGroup and options() test before they index the list.
    group_ = groups_.isEmpty() ? -1 : 0;
    GroupDescLabel->setVisible(true);
    GroupNavigator->setVisible(true);
    showGroup();
}

void TLoadpricesForm::showGroup()
{
    GroupDescLabel->setText(group_ < 0 ? QString() : groups_.at(group_).second);
}

// The picker is given the company before it is shown, and its code is read only after it was
// accepted. Setting the text runs StockLineEditChange through textChanged; a cancelled pick leaves
// line and groups alone.
void TLoadpricesForm::LinePickBtnClick()
{
    stock::TStockLineForm lines(this);
    lines.iCoyCode = iCoyCode;
    lines.BitBtn2->setEnabled(true);
    if (ui::showModal(lines) == QDialog::Accepted)
        LineEdit->setText(lines.sCodeHolder);
}

// Gathers the choices on the screen into one RunOptions. createLinesAndGroups is read from the
// control of the current source and keeps its default for a source without one.
RunOptions TLoadpricesForm::options() const
{
    RunOptions o;
    const Source source = currentSource();
    o.addGst = GstCheck->isEnabled() && GstCheck->isChecked();
    o.supplierCode = Supplier->code();
    if (source == Source::CartersGroups)
        o.createLinesAndGroups = CartersCreateRadio->isChecked();
    else if (source == Source::Mico)
        o.createLinesAndGroups = MicoCreateRadio->isChecked();
    else if (source == Source::Myob || source == Source::Cashbook)
        o.createLinesAndGroups = MyobCheck->isChecked();
    // Line and group are sent only for MasterTrade by stock line. With A1 in the box and group_ at
    // 1, stockLine is A1 and stockGroup is the code of the second group, not its description.
    o.byStockLine = source == Source::MasterTrade && ByLineRadio->isChecked();
    if (o.byStockLine) {
        o.stockLine = LineEdit->text().trimmed();
        o.stockGroup = group_ < 0 ? QString() : groups_.at(group_).first;
    }
    o.multiplier = MultiplierEdit->text();
    o.linesAndGroups = LinesGroupsCheck->isChecked();
    o.distributorPrice = DistributorCheck->isChecked();
    return o;
}

// busy_ is what isEditing() reports and what LoadBtnClick tests, so it changes together with the
// look of the controls.
void TLoadpricesForm::setBusy(bool busy)
{
    busy_ = busy;
    showBusy(controls_, busy);
}

void TLoadpricesForm::LoadBtnClick()
{
    if (busy_ || fileName_.isEmpty())
        return;
    const Source source = currentSource();
    // With books_ set every source needs a known supplier; otherwise settingsOf decides. The test
    // comes before setBusy, so a refusal leaves the picked file in place for another try.
    if ((books_ || settingsOf(source).needsSupplier) && !supplierConfirmed()) {
        ui::showMessage(kSelectMatchingSupplier);
        return;
    }
    setBusy(true);
    FileLabel->setText(QStringLiteral("Loading stock list....please wait."));
    RunResult result;
    try {
        // The options are read from the screen once, before the run starts, and travel with the
        // request.
        const RunRequest request{source, Mode::Load, fileName_, iCoyCode, options()};
        result = runWithProgress(this, connection(), request, {FileLabel, Counter1Label, Counter2Label},
                                 QStringLiteral("Loading the stock list..."));
    } catch (const db::Error& e) {
        // A thrown database error becomes a failed result, so the controls are released and the
        // outcome is shown below by the same steps as for a finished run.
        result.outcome = RunResult::Failed;
        result.error = e;
        result.stopReason = e.message();
    }
    setBusy(false);
    // The completion text is built from itemsStored: 120 gives "Stock list load completed. 120
    // successfully loaded."
    showRunResult(result, Mode::Load,
                  QStringLiteral("Stock list load completed. ") + QString::number(result.itemsStored)
                      + QStringLiteral(" successfully loaded."),
                  books_ ? kBookLoadFailed : kLoadDidNotComplete);
    // Only ever set to true: a failed load later on the same form does not take back an earlier
    // success.
    if (result.succeeded())
        bLoaded = true;
    // Whatever the outcome, the file name is dropped, so another load needs a file to be picked
    // again.
    LoadBtn->setEnabled(false);
    FileLabel->clear();
    fileName_.clear();
}

void TLoadpricesForm::ExitBtnClick()
{
    close();
}

} // namespace pricelists
