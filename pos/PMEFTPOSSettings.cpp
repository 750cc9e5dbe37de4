// The EFTPOS settings screen.
#include "pos/PMEFTPOSSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/report/Output.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/RecordMode.h"
#include "platform/ui/WriteFailure.h"
#include "pos/FindActiveXFile.h"
#include "pos/SerialSectionForm.h"
#include "pos/TerminalsIdForm.h"

namespace pos {

namespace {

// Used both when the screen is built and when it is reloaded, because ApplyProviderLayout()
// changes the label in between.
const QString kLocationCaption = QStringLiteral("Location of the EFTPOS driver/configuration file");

} // namespace

// Builds the controls first, then the signals, then the record mode that decides which buttons and
// fields are enabled. The stored settings are not read here but in FormActivate().
TPMEFTPOSSettings::TPMEFTPOSSettings(QWidget* parent)
    : DataForm(parent, QStringLiteral("PMEFTPOSSettings"))
{
    setWindowTitle(QStringLiteral("Gearwell - select EFTPOS option"));
    setHelpContext(70);

    HintLabel = new QLabel(QStringLiteral("F1 - Help"), this);
    HintLabel->setStyleSheet(QStringLiteral("color: red"));
    SettingsGroup = new QGroupBox(this);
    CheckBox1 = new QCheckBox(QStringLiteral("Turn on integrated EFTPOS"), SettingsGroup);
    ProvLabel = new QLabel(QStringLiteral("Integration option :"), SettingsGroup);
    ProviderList = new QComboBox(SettingsGroup);
    // The row number is what the rest of the screen compares with constants such as NzEftposEntry,
    // so the list must keep the order of providerChoices().
    for (const ProviderChoice& choice : providerChoices())
        ProviderList->addItem(choice.listText);
    MerchLabel = new QLabel(QStringLiteral("Your merchant id :"), SettingsGroup);
    MerchantEdit = new QLineEdit(SettingsGroup);
    ui::fitToColumn(MerchantEdit, QStringLiteral("QJGLOBAL"), QStringLiteral("MERCHID"));
    LocLabel = new QLabel(kLocationCaption, SettingsGroup);
    LocationEdit = new QLineEdit(SettingsGroup);
    ui::fitToColumn(LocationEdit, QStringLiteral("QJGLOBAL"), QStringLiteral("OCXLOC"));
    FindBtn = new QPushButton(QStringLiteral("Find"), SettingsGroup);
    // Keeps Enter in one of the edit boxes from pressing Find, which Qt would otherwise allow for
    // a button in a dialog.
    FindBtn->setAutoDefault(false);
    PrinterGroup = new QGroupBox(QStringLiteral(" Receipt printer"), SettingsGroup);
    PrinterList = new QListWidget(PrinterGroup);
    PrinterNameEdit = new QLineEdit(PrinterGroup);
    ui::fitToColumn(PrinterNameEdit, QStringLiteral("QJGLOBAL"), QStringLiteral("RECEIPTPRN"));

    auto* printer = new QVBoxLayout(PrinterGroup);
    printer->addWidget(PrinterList, 1);
    printer->addWidget(new QLabel(QStringLiteral("Current printer is"), PrinterGroup));
    printer->addWidget(PrinterNameEdit);

    auto* grid = new QGridLayout(SettingsGroup);
    grid->addWidget(CheckBox1, 0, 0, 1, 3);
    grid->addWidget(ProvLabel, 1, 0);
    grid->addWidget(ProviderList, 1, 1, 1, 2);
    grid->addWidget(MerchLabel, 2, 0);
    grid->addWidget(MerchantEdit, 2, 1, 1, 2);
    grid->addWidget(LocLabel, 3, 0, 1, 3);
    grid->addWidget(LocationEdit, 4, 0, 1, 2);
    grid->addWidget(FindBtn, 4, 2);
    grid->addWidget(PrinterGroup, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    ExitBtn = new QPushButton(QStringLiteral("Exit"), this);
    EditBtn = new QPushButton(QStringLiteral("Edit"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    SaveBtn = new QPushButton(QStringLiteral("Save"), this);
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {ExitBtn, EditBtn, CancelBtn, SaveBtn}) {
        b->setAutoDefault(false);
        side->addWidget(b);
    }
    side->addStretch();
    auto* main = new QHBoxLayout;
    main->addWidget(SettingsGroup, 1);
    main->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(HintLabel);
    layout->addLayout(main, 1);
    resize(640, 460);

    // clicked is sent for the operator's action only; setChecked() during loading does not send
    // it.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    // Unlike clicked, this signal also fires when code sets the index. loading_ keeps a reload
    // from running the provider layout, which would put proposed values over the stored ones.
    connect(ProviderList, &QComboBox::currentIndexChanged, this, [this] { if (!loading_) ProviderListChange(); });
    connect(PrinterList, &QListWidget::currentRowChanged, this, [this] { PrinterListClick(); });
    // Clicking the row that is already current does not change the row, so the signal above stays
    // silent; this one lets the operator choose that printer too.
    connect(PrinterList, &QListWidget::itemClicked, this, [this] { PrinterListClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });

    mode_ = std::make_unique<ui::RecordMode>(this);
    mode_->setButton(ui::RecordMode::EditButton, EditBtn);
    // Save needs more than an editing state: saveAllowed_ is false while the chosen provider
    // cannot be used. The rule is evaluated by refresh(), so a change to saveAllowed_ has to be
    // followed by that call.
    mode_->setButton(ui::RecordMode::SaveButton, SaveBtn,
                     [this](ui::RecordMode::State s) { return s != ui::RecordMode::Browse && saveAllowed_; });
    mode_->setButton(ui::RecordMode::CancelButton, CancelBtn);
    mode_->setButton(ui::RecordMode::ExitButton, ExitBtn);
    mode_->setEntryWidgets({SettingsGroup});
    mode_->setRule(FindBtn, [](ui::RecordMode::State s) { return s != ui::RecordMode::Browse; });
    connect(FindBtn, &QPushButton::clicked, this, [this] { FindBtnClick(); });
    mode_->setFocusTargets(EditBtn, CheckBox1);
}

TPMEFTPOSSettings::~TPMEFTPOSSettings() = default;

bool TPMEFTPOSSettings::isEditing() const
{
    return mode_->changing();
}

bool TPMEFTPOSSettings::IsSmartlinkAgentInstalled()
{
    return isSmartlinkAgentInstalled();
}

void TPMEFTPOSSettings::FormActivate()
{
    // The work is done at the first activation only. Repeating it when the window regains focus
    // would return to Browse and load the stored values over unsaved changes.
    if (activated_)
        return;
    activated_ = true;
    mode_->setMode(ui::RecordMode::Browse);
    LoadEftposSettings();
    SetEditMode();
}

void TPMEFTPOSSettings::FormClose()
{
    closeConnection();
}

void TPMEFTPOSSettings::SetEditMode()
{
    // bEditing is a copy of the mode's state, so this method has to follow each setMode() call or
    // the two drift apart.
    bEditing = mode_->editing();
    mode_->refresh();
}

void TPMEFTPOSSettings::showProviderControls(bool shown)
{
    // The controls are of different classes, and the braced list needs a single element type,
    // hence the casts. The receipt printer group is not in the list and stays as it is when EFTPOS
    // is turned off.
    for (QWidget* w : {static_cast<QWidget*>(ProvLabel), static_cast<QWidget*>(ProviderList),
                       static_cast<QWidget*>(MerchLabel), static_cast<QWidget*>(MerchantEdit),
                       static_cast<QWidget*>(LocLabel), static_cast<QWidget*>(LocationEdit),
                       static_cast<QWidget*>(FindBtn)})
        w->setVisible(shown);
}

void TPMEFTPOSSettings::setFind(const QString& caption, int width, bool shown)
{
    FindBtn->setText(caption);
    FindBtn->setFixedWidth(width);
    FindBtn->setVisible(shown);
}

// Fills the screen from the company's record and resets captions and visibility that
// ApplyProviderLayout() may have changed. Its callers switch to Browse first, so selecting a
// printer row below does not count as the operator's choice.
void TPMEFTPOSSettings::LoadEftposSettings()
{
    loading_ = true;
    EftposSettings s;
    try {
        s = companyEftposSettings(connection(), iCoyCode);
    } catch (const db::Error& e) {
        // After the message the screen is still filled, from the default settings object, so no
        // values of an earlier load remain.
        ui::showFailure(e.message());
    }
    PrinterList->clear();
    PrinterList->addItems(report::printerNames());
    // Selecting the first row triggers PrinterListClick(), which changes sPrinterName. The edit
    // box is filled afterwards from the stored name, which need not be the selected row.
    if (PrinterList->count() > 0)
        PrinterList->setCurrentRow(0);
    PrinterNameEdit->setText(s.found ? s.receiptPrinter : QString());
    // Kept for saving, because a provider that is not in the list cannot be recovered from the
    // combo box.
    storedProvider_ = s.provider;

    // The stored values under the screen's own captions.
    saveAllowed_ = true;
    LocLabel->setText(kLocationCaption);
    setFind(QStringLiteral("Find"), 52, true);
    PrinterGroup->setVisible(true);
    ProviderList->setPlaceholderText({});
    if (s.eftposOn) {
        CheckBox1->setChecked(true);
        showProviderControls(true);
        MerchLabel->setText(QStringLiteral("Your merchant id.:"));
        const int entry = providerEntryOf(s.provider);
        ProviderList->setCurrentIndex(entry);
        // A stored provider without a list entry gives a negative index, so nothing is selected.
        // Its text appears as the placeholder, and the operator still sees what is stored.
        if (entry < 0)
            ProviderList->setPlaceholderText(s.provider);
        // Has to follow showProviderControls(true), which would show the button again.
        FindBtn->setVisible(entry != NzEftposEntry);
        LocationEdit->setText(s.location);
        MerchantEdit->setText(s.merchantId);
    } else {
        CheckBox1->setChecked(false);
        // With EFTPOS off the list rests on this entry, which is also where CheckBox1Click()
        // starts when EFTPOS is turned on.
        ProviderList->setCurrentIndex(PaymentExpressEntry);
        MerchLabel->setText(QStringLiteral("Your merchant id :"));
        LocationEdit->clear();
        MerchantEdit->clear();
        showProviderControls(false);
    }
    bAdding = !s.found;
    // Cleared last: until here each index change made above must be ignored.
    loading_ = false;
}

void TPMEFTPOSSettings::CheckBox1Click()
{
    if (loading_)
        return;
    const bool on = CheckBox1->isChecked();
    showProviderControls(on);
    if (on) {
        // Turning EFTPOS on starts from Payment Express. If another entry was selected, setting
        // the index fires the change signal, and the layout is applied from there. If it is
        // already selected no signal comes, so the fields keep their text and only the button is
        // shown.
        if (ProviderList->currentIndex() != PaymentExpressEntry)
            ProviderList->setCurrentIndex(PaymentExpressEntry);
        else
            FindBtn->setVisible(true);
    }
}

void TPMEFTPOSSettings::ProviderListChange()
{
    // Outside editing the fields must keep showing stored values, so the proposals of the layout
    // are not applied.
    if (mode_->editing())
        ApplyProviderLayout();
}

// Arranges captions, fields and proposed values for the selected provider. It overwrites what the
// operator typed in some boxes, so it belongs to a change of provider and not to a mere redraw.
void TPMEFTPOSSettings::ApplyProviderLayout()
{
    // Undoes what an earlier choice may have left, such as the merchant box hidden for a serial
    // terminal or saving blocked for Smartlink, before the branches set their own state.
    saveAllowed_ = true;
    ProviderList->setPlaceholderText({});
    MerchLabel->setText(QStringLiteral("Your merchant id :"));
    MerchantEdit->setVisible(true);
    FindBtn->setFixedWidth(52);
    const int entry = ProviderList->currentIndex();
    if (entry == NzEftposEntry) {
        // Replaces whatever location the previous provider had, since here the box means a folder
        // and not a driver file.
        LocationEdit->setText(proposedExchangeFolder());
        LocLabel->setText(QStringLiteral("Select the folder the transaction files are kept in (C:\\EFTPOS\\?)."));
        LocationEdit->setVisible(true);
        FindBtn->setVisible(false);
        PrinterGroup->setVisible(true);
    } else if (entry == SmartlinkEntry) {
        if (IsSmartlinkAgentInstalled()) {
            setFind(QStringLiteral("Find"), 52, true);
            LocationEdit->setText(smartlinkConfigFile());
            LocLabel->setText(QStringLiteral("Location of Smartlink configuration file."));
            MerchLabel->setText(QStringLiteral("Port address:"));
            // The merchant box doubles as the port field for this provider and for Nitro below, so
            // the port is saved through the merchant id of the entry.
            MerchantEdit->setText(QStringLiteral("22000"));
            PrinterGroup->setVisible(true);
        } else {
            PrinterGroup->setVisible(false);
            saveAllowed_ = false;
            // Refreshed before the message, so Save already reflects the blocked state while the
            // operator reads it.
            mode_->refresh();
            ui::refuse(SmartlinkMissingText);
        }
    } else {
        // Common layout for the remaining providers. The tests below then override parts of it, so
        // they must come after these lines.
        setFind(QStringLiteral("Find"), 52, true);
        LocLabel->setText(QStringLiteral("Location of EFTPOS driver/configuration file."));
        LocationEdit->setVisible(true);
        PrinterGroup->setVisible(true);
        if (entry == NitroEntry) {
            MerchLabel->setText(QStringLiteral("Port address:"));
            MerchantEdit->setText(QStringLiteral("2011"));
        }
        if (isSerialEntry(entry)) {
            MerchLabel->setText({});
            MerchantEdit->setVisible(false);
            // Hidden boxes are emptied as well: SaveEftposSettings() reads their text whether they
            // can be seen or not, and an id of the previous provider would be saved along.
            MerchantEdit->clear();
            setFind(QStringLiteral("Select serial port"), 96, true);
            LocLabel->setText(QStringLiteral("Serial port the terminal is connected to :"));
            LocationEdit->setVisible(true);
            PrinterGroup->setVisible(false);
        }
        if (entry == PosLinkEntry) {
            bool terminals = false;
            try {
                terminals = connection().hasTable(QStringLiteral("QJIPTerm.dbf"));
            } catch (const db::Error&) {
                // Unreadable: taken as a folder without the terminals table.
            }
            // With the terminals table present, merchant id and location are both emptied and
            // hidden, and the button leads to the terminals form, which holds the configuration
            // instead.
            if (terminals) {
                MerchLabel->setText({});
                MerchantEdit->setVisible(false);
                MerchantEdit->clear();
                setFind(QStringLiteral("Enter configuration"), 120, true);
                LocLabel->setText({});
                LocationEdit->setVisible(false);
                LocationEdit->clear();
                PrinterGroup->setVisible(false);
            } else {
                ui::refuse(PosLinkMissingText);
            }
        }
    }
    // Applies the enabling rules again after the changes to saveAllowed_ and the controls.
    mode_->refresh();
}

void TPMEFTPOSSettings::PrinterListClick()
{
    // Clearing the list also fires the row signal, with no current item to read.
    if (!PrinterList->currentItem())
        return;
    sPrinterName = PrinterList->currentItem()->text();
    // Moving through the list while browsing remembers the name but leaves the displayed printer
    // alone.
    if (mode_->editing())
        PrinterNameEdit->setText(sPrinterName);
}

void TPMEFTPOSSettings::EditBtnClick()
{
    mode_->setMode(ui::RecordMode::Edit);
    SetEditMode();
}

void TPMEFTPOSSettings::CancelBtnClick()
{
    // The mode goes back to Browse before the reload, so filling the controls is not taken for
    // editing.
    mode_->setMode(ui::RecordMode::Browse);
    SetEditMode();
    LoadEftposSettings();
}

void TPMEFTPOSSettings::SaveBtnClick()
{
    // Repeats the button's rule, so a call by another way cannot save outside editing or with an
    // unusable provider.
    if (!mode_->editing() || !saveAllowed_)
        return;
    SaveEftposSettings();
}

// Gathers the entry, checks it for gaps, writes it and shows the stored state again. A gap keeps
// the screen in edit mode with the typed values. Once a write has been tried, the screen returns
// to Browse and reloads, whether the write was saved, refused or failed.
void TPMEFTPOSSettings::SaveEftposSettings()
{
    SettingsEntry e;
    e.eftposOn = CheckBox1->isChecked();
    e.providerEntry = ProviderList->currentIndex();
    // For a provider outside the list currentIndex() is -1, which does not say which provider it
    // was; the stored text goes along to supply that.
    e.keptProvider = storedProvider_;
    e.location = LocationEdit->text();
    e.merchantId = MerchantEdit->text();
    e.receiptPrinter = PrinterNameEdit->text();
    if (const SettingsGap gap = settingsGap(e); gap != SettingsGap::None) {
        // Say what is missing, and leave the operator in the box that lacks it.
        ui::refuse(settingsGapText(e));
        // Any gap other than the merchant id sends the operator to the location box.
        QLineEdit* box = gap == SettingsGap::MerchantId ? MerchantEdit : LocationEdit;
        box->setFocus();
        box->selectAll();
        return;
    }
    try {
        if (saveEftposSettings(connection(), iCoyCode, e) != SettingsSave::Saved)
            ui::refuse(SettingsRefusedText);
    } catch (const db::Error& error) {
        // Nothing was written: the stored settings are shown again, and the operator told so.
        ui::showWriteFailure(error, QStringLiteral("The EFTPOS settings could not be saved."));
    }
    mode_->setMode(ui::RecordMode::Browse);
    SetEditMode();
    LoadEftposSettings();
}

void TPMEFTPOSSettings::ExitBtnClick()
{
    close();
}

// Opens the dialog that fits the provider. The serial and file dialogs return a value for the
// location box, taken only when their flag says something was chosen, so cancelling leaves the box
// unchanged. The terminals form hands nothing back and needs the company code before it is shown.
void TPMEFTPOSSettings::FindBtnClick()
{
    const int entry = ProviderList->currentIndex();
    if (isSerialEntry(entry)) {
        TSerialSectionForm ports(this);
        ui::showModal(ports);
        if (ports.bOk)
            LocationEdit->setText(ports.sCommPort);
    } else if (entry == PosLinkEntry) {
        TTerminalsIdForm terminals(this);
        terminals.iCoyCode = iCoyCode;
        ui::showModal(terminals);
    } else {
        TFindActiveXFile picker(this);
        picker.iProviderEntry = entry;
        ui::showModal(picker);
        if (picker.bFileSel)
            LocationEdit->setText(picker.sFileLoc);
    }
}

} // namespace pos
