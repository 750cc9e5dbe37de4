// The set-up wizard's company form.
#include "shell/CBCompanyForm.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/db/Connection.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/ui/Dialogs.h"
#include "shell/CompanyLogo.h"
#include "shell/AcctsListForm.h"
#include "shell/CompanyRecord.h"
#include "shell/CoyLogoForm.h"

namespace shell {

TCBCompanyForm::TCBCompanyForm(QWidget* parent)
    : ui::Form(parent, QStringLiteral("CBCompanyForm"), ui::Placement::Position)
{
    setHelpContext(100);
    // No close box: the form closes only through "E&xit".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCloseWarning(QStringLiteral("Complete edit, or Cancel!"));
    buildLayout();
}

TCBCompanyForm::~TCBCompanyForm() = default;

void TCBCompanyForm::buildLayout()
{
    auto lineEdit = [this](int length) {
        auto* box = new QLineEdit(this);
        box->setMaxLength(length);
        return box;
    };

    auto* outer = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    outer->addLayout(columns);

    auto* left = new QFormLayout;
    BusNameEdit = lineEdit(46);
    CoyDescEdit = lineEdit(101);
    Address1Edit = lineEdit(26);
    Address2Edit = lineEdit(26);
    Address3Edit = lineEdit(26);
    SigNameEdit = lineEdit(46);
    PhoneEdit = lineEdit(26);
    FaxEdit = lineEdit(26);
    LastInvEdit = lineEdit(12);
    LastInvEdit->setToolTip(QStringLiteral("This must be a whole number eg 1000, or 1, or 0"));
    left->addRow(QStringLiteral("Company name [*]"), BusNameEdit);
    left->addRow(QStringLiteral("Description"), CoyDescEdit);
    left->addRow(QStringLiteral("&Address"), Address1Edit);
    left->addRow(QString(), Address2Edit);
    left->addRow(QString(), Address3Edit);
    left->addRow(QStringLiteral("Email/web site :"), SigNameEdit);
    left->addRow(QStringLiteral("Phone Number"), PhoneEdit);
    left->addRow(QStringLiteral("Fax"), FaxEdit);
    left->addRow(QStringLiteral("Last Invoice No. :"), LastInvEdit);
    BookingsCheck = new QCheckBox(QStringLiteral("Activate customer bookings."), this);
    ScaleCheck = new QCheckBox(QStringLiteral("Use checkout scale"), this);
    PricesExclTaxCheck = new QCheckBox(QStringLiteral("Stock prices exclude tax"), this);
    left->addRow(BookingsCheck);
    left->addRow(ScaleCheck);
    left->addRow(PricesExclTaxCheck);
    auto* codes = new QHBoxLayout;
    AutoCodesCheck = new QCheckBox(QStringLiteral("Auto generate customer codes."), this);
    LastNumberLabel = new QLabel(QStringLiteral("Last customer number :"), this);
    LastNumberEdit = lineEdit(8);
    codes->addWidget(AutoCodesCheck);
    codes->addWidget(LastNumberLabel);
    codes->addWidget(LastNumberEdit);
    left->addRow(codes);
    RecAutoCheck = new QCheckBox(QStringLiteral("Activate system save on shutdown."), this);
    left->addRow(RecAutoCheck);
    columns->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    auto* tax = new QGroupBox(QStringLiteral("  Sales tax settings  "), this);
    auto* taxLayout = new QFormLayout(tax);
    RegisteredCheck = new QCheckBox(QStringLiteral("Registered"), this);
    GstNumberEdit = new QLineEdit(this);
    GstNumberEdit->setInputMask(QStringLiteral("xxx-xxx-xxx"));
    GstPercentEdit = lineEdit(10);
    BasisGroup = new QGroupBox(QStringLiteral("Accounting Basis"), this);
    auto* basisLayout = new QHBoxLayout(BasisGroup);
    InvoiceRadio = new QRadioButton(QStringLiteral("Invoice"), BasisGroup);
    PaymentRadio = new QRadioButton(QStringLiteral("Payment"), BasisGroup);
    HybridRadio = new QRadioButton(QStringLiteral("Hybrid"), BasisGroup);
    basisLayout->addWidget(InvoiceRadio);
    basisLayout->addWidget(PaymentRadio);
    basisLayout->addWidget(HybridRadio);
    auto* period = new QHBoxLayout;
    GstPeriodSpin = new QSpinBox(this);
    GstPeriodSpin->setRange(1, 12);
    period->addWidget(GstPeriodSpin);
    period->addWidget(new QLabel(QStringLiteral("Months"), this));
    GstExclCheck = new QCheckBox(QStringLiteral("Exclusive on Invoices"), this);
    taxLayout->addRow(RegisteredCheck);
    taxLayout->addRow(QStringLiteral("Number [*]"), GstNumberEdit);
    taxLayout->addRow(QStringLiteral("Percent [*]"), GstPercentEdit);
    taxLayout->addRow(BasisGroup);
    taxLayout->addRow(QStringLiteral("No. of"), period);
    taxLayout->addRow(GstExclCheck);
    right->addWidget(tax);

    auto* account = new QFormLayout;
    auto* accountRow = new QHBoxLayout;
    IncDefaultEdit = lineEdit(20);
    IncDefaultEdit->setMinimumWidth(160);
    IncDefaultLookupBtn = new QPushButton(QStringLiteral("..."), this);
    IncDefaultLookupBtn->setAutoDefault(false);
    accountRow->addWidget(IncDefaultEdit);
    accountRow->addWidget(IncDefaultLookupBtn);
    account->addRow(QStringLiteral("Default income account:"), accountRow);
    IncDefaultDescLabel = new QLabel(this);
    account->addRow(QString(), IncDefaultDescLabel);
    right->addLayout(account);
    LogoImage = new QLabel(this);
    LogoImage->setMaximumSize(240, 120);
    LogoImage->hide();
    right->addWidget(LogoImage);
    right->addStretch(1);
    columns->addLayout(right, 2);

    auto* buttons = new QHBoxLayout;
    LogoBtn = new QPushButton(QStringLiteral("Logo"), this);
    LogoBtn->setToolTip(QStringLiteral("Load a company logo - bmp file format. Must be named 'logo.bmp'"));
    EditBtn = new QPushButton(QStringLiteral("E&dit"), this);
    SaveBtn = new QPushButton(QStringLiteral("&Save"), this);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    ExitBtn = new QPushButton(QStringLiteral("E&xit"), this);
    for (QPushButton* b : {LogoBtn, EditBtn, SaveBtn, CancelBtn, ExitBtn}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    outer->addLayout(buttons);

    auto* status = new QHBoxLayout;
    StatusPanel1 = new QLabel(this);
    StatusPanel2 = new QLabel(this);
    for (QLabel* panel : {StatusPanel1, StatusPanel2}) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        status->addWidget(panel);
    }
    outer->addLayout(status);

    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
    connect(LogoBtn, &QPushButton::clicked, this, [this] { LogoBtnClick(); });
    connect(IncDefaultLookupBtn, &QPushButton::clicked, this, [this] { IncDefaultLookupBtnClick(); });
    connect(AutoCodesCheck, &QCheckBox::toggled, this, [this] { if (!loading_) AutoCodesClick(); });
    connect(IncDefaultEdit, &QLineEdit::textChanged, this, [this] { IncDefaultChange(); });
    setFunctionKeyButton(Qt::Key_F3, EditBtn);
    setFunctionKeyButton(Qt::Key_F4, SaveBtn);
    setFunctionKeyButton(Qt::Key_F5, CancelBtn);
}

QList<QWidget*> TCBCompanyForm::inputs() const
{
    return {BusNameEdit, CoyDescEdit, Address1Edit, Address2Edit, Address3Edit, SigNameEdit, PhoneEdit,
            FaxEdit, LastInvEdit, BookingsCheck, ScaleCheck, PricesExclTaxCheck, AutoCodesCheck,
            LastNumberEdit, RecAutoCheck, RegisteredCheck, GstNumberEdit, GstPercentEdit, BasisGroup,
            GstPeriodSpin, GstExclCheck, IncDefaultEdit};
}

void TCBCompanyForm::FormActivate()
{
    if (bTablesOpen)
        return;
    bTablesOpen = true;
    try {
        connection_ = std::make_unique<db::Connection>(QStringLiteral("ZRC"));
        scalePresent_ = connection_->hasTable(QStringLiteral("QJGlobal.dbf"));
        bookingsPresent_ = connection_->hasTable(QStringLiteral("QJBooking.dbf"));
        pricesOptionShown_ = !connection_->hasTable(QStringLiteral("Receipt.dbf"));
        ScaleCheck->setVisible(scalePresent_);
        BookingsCheck->setVisible(bookingsPresent_);
        PricesExclTaxCheck->setVisible(pricesOptionShown_);
        ControlTable = std::make_unique<db::Table>(*connection_, QStringLiteral("CBCntrl.DBF"));
        ControlTable->setIndexName(QStringLiteral("COYCODE"));
        ControlTable->open();
    } catch (const std::exception&) {
        ui::beep();
        ui::showError(QStringLiteral("Unable to open company table!"));
    }
    if (ControlTable && ControlTable->active()) {
        ControlTable->first();
        if (!ControlTable->eof())
            showCompanyLogo(LogoImage, connection_->path(), int(ControlTable->asInt(QStringLiteral("COYCODE"))), 2);
    }
    setBrowsing();
    StatusPanel2->setText(sys::today().toString(QStringLiteral("d MMMM yyyy")));
    LoadControls();
}

void TCBCompanyForm::FormClose()
{
    if (ControlTable)
        ControlTable->close();
    ControlTable.reset();
    connection_.reset();
}

void TCBCompanyForm::LoadControls()
{
    if (!ControlTable || !ControlTable->active() || ControlTable->eof())
        return;
    db::Table& t = *ControlTable;
    loading_ = true;
    BusNameEdit->setText(t.asString("BUSNAME"));
    CoyDescEdit->setText(t.asString("COYDESC"));
    Address1Edit->setText(t.asString("ADDRESS1"));
    Address2Edit->setText(t.asString("ADDRESS2"));
    Address3Edit->setText(t.asString("ADDRESS3"));
    SigNameEdit->setText(t.asString("SIGNAME"));
    PhoneEdit->setText(t.asString("PHONENO"));
    FaxEdit->setText(t.asString("FAXNO"));
    LastInvEdit->setText(wholeNumberText(t.asDouble("LASTINV")));
    BookingsCheck->setChecked(t.asInt("USEMAT1") == 1);
    ScaleCheck->setChecked(t.asInt("USEMAT2") == 1);
    PricesExclTaxCheck->setChecked(t.asInt("USETABLE1") == 1);
    AutoCodesCheck->setChecked(t.asInt("USETABLE2") == 1);
    LastNumberEdit->setText(wholeNumberText(t.asDouble("SCHEDTABNO")));
    RecAutoCheck->setChecked(t.asInt("RECAUTO") == 1);
    RegisteredCheck->setChecked(t.asInt("GSTENABLED") == 1);
    GstNumberEdit->setText(t.asString("GSTNUMBER"));
    GstPercentEdit->setText(shortestNumberText(t.asDouble("GSTPERCENT")));
    setBasisChoice(PaymentRadio, HybridRadio, InvoiceRadio, t.asString("GSTTYPE"));
    GstPeriodSpin->setValue(int(t.asInt("GSTPERIOD")));
    GstExclCheck->setChecked(t.asInt("GSTEXCL") == 1);
    IncDefaultEdit->setText(t.asString("INCDEFAULT"));
    loading_ = false;
    LastNumberLabel->setVisible(AutoCodesCheck->isChecked());
    LastNumberEdit->setVisible(AutoCodesCheck->isChecked());
    IncDefaultChange();
}

void TCBCompanyForm::setBrowsing()
{
    bEditing = false;
    for (QWidget* w : inputs())
        w->setEnabled(false);
    IncDefaultLookupBtn->setEnabled(false);
    EditBtn->setEnabled(true);
    ExitBtn->setEnabled(true);
    LogoBtn->setEnabled(true);
    SaveBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    StatusPanel1->setText(QStringLiteral("Viewing company."));
}

void TCBCompanyForm::setEditing()
{
    bEditing = true;
    for (QWidget* w : inputs())
        w->setEnabled(true);
    IncDefaultLookupBtn->setEnabled(true);
    EditBtn->setEnabled(false);
    ExitBtn->setEnabled(false);
    LogoBtn->setEnabled(false);
    SaveBtn->setEnabled(true);
    CancelBtn->setEnabled(true);
    StatusPanel1->setText(QStringLiteral("Editing company."));
}

void TCBCompanyForm::EditBtnClick()
{
    if (!ControlTable || !ControlTable->active())
        return;
    setEditing();
    BusNameEdit->setFocus();
}

void TCBCompanyForm::LogoBtnClick()
{
    if (!ControlTable || !ControlTable->active() || ControlTable->eof())
        return;
    const int company = int(ControlTable->asInt(QStringLiteral("COYCODE")));
    {
        TCoyLogoForm form(this);
        form.sCoyCode = QString::number(company);
        ui::showModal(form);
    }
    if (connection_)
        showCompanyLogo(LogoImage, connection_->path(), company, 2);
}

void TCBCompanyForm::IncDefaultLookupBtnClick()
{
    if (!ControlTable || !ControlTable->active() || ControlTable->eof())
        return;
    TAcctsListForm list(this);
    list.iCoyCode = int(ControlTable->asInt(QStringLiteral("COYCODE")));
    list.sTranType = QStringLiteral("INC");
    ui::showModal(list);
    if (!list.CodeHolder.isEmpty())
        IncDefaultEdit->setText(list.CodeHolder);
}

void TCBCompanyForm::CancelBtnClick()
{
    setBrowsing();
    LoadControls();
}

void TCBCompanyForm::ExitBtnClick()
{
    if (!bEditing)
        close();
}

void TCBCompanyForm::AutoCodesClick()
{
    if (AutoCodesCheck->isChecked() && LastNumberEdit->text().trimmed().isEmpty())
        LastNumberEdit->setText(QStringLiteral("0"));
    LastNumberLabel->setVisible(AutoCodesCheck->isChecked());
    LastNumberEdit->setVisible(AutoCodesCheck->isChecked());
}

void TCBCompanyForm::IncDefaultChange()
{
    const QString code = IncDefaultEdit->text();
    if (code.isEmpty() || !connection_ || !ControlTable || !ControlTable->active() || ControlTable->eof())
        return;
    const QString company = QString::number(ControlTable->asInt(QStringLiteral("COYCODE")));
    try {
        // A data folder without the ledger module has no accounts.
        const bool hasAccounts = connection_->hasTable(QStringLiteral("CBACCDET"))
            && connection_->scalar(QStringLiteral("SELECT COUNT(*) FROM CBACCDET WHERE COYCODE = ?"), {company}).toInt() > 0;
        if (!hasAccounts) {
            IncDefaultDescLabel->setText(QStringLiteral("No accounts set up."));
            return;
        }
        const QVariant descr = connection_->scalar(
            QStringLiteral("SELECT DESCR FROM CBACCDET WHERE COYCODE = ? AND ACCTCODE = ?"), {company, code});
        IncDefaultDescLabel->setText(descr.isValid() ? descr.toString() : QStringLiteral("No account with that code"));
    } catch (const std::exception&) {
        IncDefaultDescLabel->setText(QStringLiteral("No account with that code"));
    }
}

void TCBCompanyForm::SaveBtnClick()
{
    if (RegisteredCheck->isChecked()) {
        bool ok = false;
        const double percent = GstPercentEdit->text().trimmed().toDouble(&ok);
        if (!ok || percent <= 0) {
            ui::beep();
            ui::showWarning(QStringLiteral("You have registered for G.S.T. Please enter a tax percent."));
            return;
        }
    }
    if (!bEditing || !ControlTable || !ControlTable->active())
        return;
    db::Table& t = *ControlTable;
    try {
        t.edit();
        const QString lastInv = LastInvEdit->text().trimmed();
        if (!lastInv.isEmpty())
            t.setValue("LASTINV", double(parseWholeNumber(lastInv)));
        t.setValue("BUSNAME", BusNameEdit->text());
        t.setValue("COYDESC", CoyDescEdit->text());
        t.setValue("ADDRESS1", Address1Edit->text());
        t.setValue("ADDRESS2", Address2Edit->text());
        t.setValue("ADDRESS3", Address3Edit->text());
        t.setValue("SIGNAME", SigNameEdit->text());
        t.setValue("PHONENO", PhoneEdit->text());
        t.setValue("FAXNO", FaxEdit->text());
        if (bookingsPresent_)
            t.setValue("USEMAT1", BookingsCheck->isChecked() ? 1 : 0);
        if (AutoCodesCheck->isChecked()) {
            t.setValue("USETABLE2", 1);
            t.setValue("SCHEDTABNO", parseNumber(LastNumberEdit->text()));
        } else {
            t.setValue("USETABLE2", 0);
            t.setValue("SCHEDTABNO", 0);
        }
        if (scalePresent_)
            t.setValue("USEMAT2", ScaleCheck->isChecked() ? 1 : 0);
        t.setValue("RECAUTO", RecAutoCheck->isChecked() ? 1 : 0);
        if (pricesOptionShown_)
            t.setValue("USETABLE1", PricesExclTaxCheck->isChecked() ? 1 : 0);
        if (RegisteredCheck->isChecked()) {
            t.setValue("GSTENABLED", 1);
            t.setValue("GSTNUMBER", GstNumberEdit->text());
            t.setValue("GSTPERCENT", parseNumber(GstPercentEdit->text()));
            t.setValue("GSTPERIOD", GstPeriodSpin->value());
        } else {
            t.setValue("GSTENABLED", 0);
        }
        const QString basis = basisChoice(PaymentRadio, HybridRadio, InvoiceRadio);
        if (!basis.isEmpty())
            t.setValue("GSTTYPE", basis);
        t.setValue("GSTEXCL", GstExclCheck->isChecked() ? 1 : 0);
        t.setValue("COUNTRY", QStringLiteral("NZ"));
        t.setValue("INCDEFAULT", IncDefaultEdit->text());
        t.post();
    } catch (const std::exception&) {
        try {
            t.cancel();
        } catch (const std::exception&) {
            // The edit is dropped either way.
        }
        return;
    }
    setBrowsing();
    LoadControls();
}

} // namespace shell
