// The job-card invoice line editor.
#include "invoicing/CBJCInvoiceDetailsForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "company/LinkKeys.h"
#include "invoicing/InvoiceRecords.h"
#include "jobs/EmpListForm.h"
#include "jobs/PlantListForm.h"
#include "jobs/WipLedgers.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"

namespace invoicing {

namespace {

// Edits one line of a job-card invoice on three tabs: general and stock, labour, and plant.
// activateLines chooses the tabs and loads the line, and the code boxes then look up the staff
// member or plant item. Changed hours, units or discounts reprice the line into read-only charge
// and tax boxes, and a labour or plant save posts the charge from those boxes. Such a save looks
// the code up again, fills a LineEntry and hands it to postLine, while the general tab saves
// through the shared editor.
const QString kGeneral = QStringLiteral("GEN");
const QString kStaff = QStringLiteral("EMP");
const QString kPlant = QStringLiteral("PLT");
// The order must match the entries of TimeTypeCombo, since labourPricing picks the type by the
// combo's index: 0 is NT, 1 is OT, 2 is DT. Reordering only one of the two would price hours at
// the wrong rate.
const QStringList kTimeTypes = {QStringLiteral("NT"), QStringLiteral("OT"), QStringLiteral("DT")};
const QString kHours = QStringLiteral("Hr");

// The values are tab positions, so they must follow the order of the addTab calls in the
// constructor. They enable tabs and decide in SaveDetBitBtnClick which kind of line is saved.
enum Tab { GeneralTab = 0, StaffTab = 1, PlantTabIndex = 2 };

// A staff member or plant item of the company as the editor needs it.
struct Code {
    // False in a default Code, which is what callers hold after a missing row or a failed read.
    // The other fields mean something only when this is true.
    bool found = false;
    bool active = false;
    QString name;  // EMPFULLNA, PLTDESC
    sys::Money chargeRate;
    QString type;
};

Code findStaff(db::Connection& connection, int coyCode, const QString& code)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT EMPFULLNA, ACTIVE FROM TIMCODE WHERE COYCODE = :iCoyCode AND EMPCODE = :sEmpCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sEmpCode"), code);
    q.open();
    if (q.eof())
        return {};
    // Any non-zero ACTIVE counts as active. The charge rate and type stay empty for staff, because
    // labour is priced from the rates that rateInForce finds.
    return {true, q.asInt(QStringLiteral("ACTIVE")) != 0, q.asString(QStringLiteral("EMPFULLNA")).trimmed(), {}, {}};
}

Code findPlant(db::Connection& connection, int coyCode, const QString& code)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT PLTDESC, STATUS, CHARGERATE, TYPE FROM YUXPLANT "
                            "WHERE COYCODE = :iCoyCode AND PLTCODE = :sPltCode"));
    q.bind(QStringLiteral("iCoyCode"), coyCode);
    q.bind(QStringLiteral("sPltCode"), code);
    q.open();
    if (q.eof())
        return {};
    // Only status A is active; a blank or any other status reads as inactive.
    return {true, q.asString(QStringLiteral("STATUS")).trimmed() == QLatin1String("A"),
            q.asString(QStringLiteral("PLTDESC")).trimmed(), q.asMoney(QStringLiteral("CHARGERATE")),
            q.asString(QStringLiteral("TYPE")).trimmed()};
}

// Whatever is neither OT nor DT gets the normal time text, which also suits the NT that
// labourPricing falls back to.
QString noRateText(const QString& type)
{
    if (type == QLatin1String("OT"))
        return kNoOvertimeRate;
    if (type == QLatin1String("DT"))
        return kNoDoubleTimeRate;
    return kNoNormalTimeRate;
}

} // namespace

namespace {

// A code box shows the longest code its column holds.
void showWholeCode(QLineEdit* box)
{
    // W stands in for a wide letter, and 12 pixels are added for the frame. The box must have its
    // length limit before this runs: Qt's default of 32767 characters would ask for an absurdly
    // wide box.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(box->maxLength(), QLatin1Char('W'))) + 12);
}

} // namespace

QString inactiveEmployeeText(const QString& fullName)
{
    return QStringLiteral("Employee  ") + fullName + QStringLiteral(" is inactive.");
}

QString inactivePlantText(const QString& description)
{
    return QStringLiteral("Plant item:  ") + description + QStringLiteral(" is inactive.");
}

TCBJCInvoiceDetailsForm::TCBJCInvoiceDetailsForm(QWidget* parent)
    : InvoiceLineEditor(parent, QStringLiteral("CBJCInvoiceDetailsForm"), true)
{
    setHelpContext(690);
    PageControl = new QTabWidget(this);
    GenTab = new QWidget(PageControl);
    auto* general = new QVBoxLayout(GenTab);
    general->addWidget(DetailsGroup);
    PageControl->addTab(GenTab, QStringLiteral("General and stock "));

    LabourTab = new QWidget(PageControl);
    EmpCodeEdit = new ui::CodeBox(LabourTab);
    ui::fitToColumn(EmpCodeEdit, QStringLiteral("TIMCODE"), QStringLiteral("EMPCODE"));
    showWholeCode(EmpCodeEdit);
    EmpPickBtn = new QPushButton(QStringLiteral("..."), LabourTab);
    EmpPickBtn->setToolTip(QStringLiteral("List employees"));
    EmpPickBtn->setMaximumWidth(30);
    // Push buttons in a dialog are auto-default, so without this Enter in a text box could open
    // the employee list.
    EmpPickBtn->setAutoDefault(false);
    EmpNameLabel = new QLabel(LabourTab);
    LabDescEdit = new QLineEdit(LabourTab);
    LabDescEdit->setMaxLength(200);
    TimeTypeCombo = new QComboBox(LabourTab);
    TimeTypeCombo->addItems({QStringLiteral("Normal time"), QStringLiteral("Over time"), QStringLiteral("Double time")});
    HoursEdit = amountBox(LabourTab);
    LabDiscEdit = amountBox(LabourTab);
    LabChargeEdit = readOnlyAmountBox(LabourTab);
    LabTaxEdit = readOnlyAmountBox(LabourTab);
    auto* labour = new QGridLayout(LabourTab);
    labour->addWidget(new QLabel(QStringLiteral("Employee :"), LabourTab), 0, 0);
    auto* empRow = new QHBoxLayout;
    empRow->addWidget(EmpCodeEdit);
    empRow->addWidget(EmpPickBtn);
    empRow->addWidget(EmpNameLabel, 1);
    labour->addLayout(empRow, 0, 1);
    const QList<std::pair<QString, QWidget*>> labourRows = {
        {QStringLiteral("Description :"), LabDescEdit}, {QString(), TimeTypeCombo},
        {QStringLiteral("Hours :"), HoursEdit},         {QStringLiteral("Discount (%) :"), LabDiscEdit},
        {QStringLiteral("Charge amount : "), LabChargeEdit}, {QStringLiteral("Tax : "), LabTaxEdit}};
    // Grid row 0 holds the employee, so entry i goes to row i + 1: Hours is entry 2 and lands in
    // row 3. The time type has an empty label text and gets no label.
    for (int i = 0; i < labourRows.size(); ++i) {
        if (!labourRows[i].first.isEmpty())
            labour->addWidget(new QLabel(labourRows[i].first, LabourTab), i + 1, 0);
        // The description takes the whole width, the other boxes their own.
        if (labourRows[i].second == LabDescEdit)
            labour->addWidget(LabDescEdit, i + 1, 1);
        else
            labour->addWidget(labourRows[i].second, i + 1, 1, Qt::AlignLeft);
    }
    labour->setColumnStretch(1, 1);
    // The empty row below the last box takes the spare height, which keeps the boxes together at
    // the top: six entries fill rows 1 to 6 and row 7 stretches.
    labour->setRowStretch(labourRows.size() + 1, 1);
    PageControl->addTab(LabourTab, QStringLiteral(" Labour  "));

    PlantTab = new QWidget(PageControl);
    PltCodeEdit = new ui::CodeBox(PlantTab);
    ui::fitToColumn(PltCodeEdit, QStringLiteral("YUXPLANT"), QStringLiteral("PLTCODE"));
    showWholeCode(PltCodeEdit);
    PltPickBtn = new QPushButton(QStringLiteral("..."), PlantTab);
    PltPickBtn->setToolTip(QStringLiteral("List plant"));
    PltPickBtn->setMaximumWidth(30);
    PltPickBtn->setAutoDefault(false);
    PltDescLabel = new QLabel(PlantTab);
    PltDescEdit = new QLineEdit(PlantTab);
    PltDescEdit->setMaxLength(200);
    PltUnitsEdit = amountBox(PlantTab);
    PltDiscEdit = amountBox(PlantTab);
    PltChargeEdit = readOnlyAmountBox(PlantTab);
    PltTaxEdit = readOnlyAmountBox(PlantTab);
    auto* plant = new QGridLayout(PlantTab);
    plant->addWidget(new QLabel(QStringLiteral("Code : "), PlantTab), 0, 0);
    auto* plantRow = new QHBoxLayout;
    plantRow->addWidget(PltCodeEdit);
    plantRow->addWidget(PltPickBtn);
    plantRow->addStretch(1);
    plant->addLayout(plantRow, 0, 1);
    // A plant item's description can be long: it stands on its own row under the code.
    PltDescLabel->setWordWrap(true);
    plant->addWidget(PltDescLabel, 1, 1);
    const QList<std::pair<QString, QWidget*>> plantRows = {
        {QStringLiteral("Description :"), PltDescEdit},  {QStringLiteral("Units :"), PltUnitsEdit},
        {QStringLiteral("Discount (%) :"), PltDiscEdit}, {QStringLiteral("Charge amount :"), PltChargeEdit},
        {QStringLiteral("Tax :"), PltTaxEdit}};
    for (int i = 0; i < plantRows.size(); ++i) {
        // Two rows are already taken, by the code and by the plant item's own description, so the
        // offset is 2 here: Units is entry 1 and lands in row 3.
        plant->addWidget(new QLabel(plantRows[i].first, PlantTab), i + 2, 0);
        if (plantRows[i].second == PltDescEdit)
            plant->addWidget(PltDescEdit, i + 2, 1);
        else
            plant->addWidget(plantRows[i].second, i + 2, 1, Qt::AlignLeft);
    }
    plant->setColumnStretch(1, 1);
    plant->setRowStretch(plantRows.size() + 2, 1);
    PageControl->addTab(PlantTab, QStringLiteral(" Plant"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SaveDetBitBtn);
    buttons->addWidget(CancelDetBitBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    resize(680, 520);

    // A typed code is looked up when the user leaves its box, a picked one at once: a message
    // at every letter typed would make a code impossible to type.
    connect(EmpCodeEdit, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and again when the box loses focus. Comparing with the
        // last code looked up keeps the same message from being shown twice.
        if (EmpCodeEdit->text().trimmed() != lookedUpEmp_)
            EmpCodeEditChange();
    });
    // textEdited fires for typing but not for setText, so loading a line or picking from the list
    // does not undo a lookup. Typing makes the shown name stale, so it is cleared until the next
    // lookup.
    connect(EmpCodeEdit, &QLineEdit::textEdited, this, [this] {
        bValidCode = false;
        EmpNameLabel->clear();
    });
    connect(PltCodeEdit, &QLineEdit::editingFinished, this, [this] {
        if (PltCodeEdit->text().trimmed() != lookedUpPlant_)
            PltCodeEditChange();
    });
    connect(PltCodeEdit, &QLineEdit::textEdited, this, [this] {
        bValidCode = false;
        PltDescLabel->clear();
    });
    connect(EmpPickBtn, &QPushButton::clicked, this, [this] { EmpPickBtnClick(); });
    connect(PltPickBtn, &QPushButton::clicked, this, [this] { PltPickBtnClick(); });
    // Unlike textEdited, textChanged also fires when code fills the box. Loading a line therefore
    // runs the pricing too, and the show methods depend on the order in which they fill the boxes.
    connect(HoursEdit, &QLineEdit::textChanged, this, [this] { HoursEditChange(); });
    connect(LabDiscEdit, &QLineEdit::textChanged, this, [this] { LabDiscEditChange(); });
    connect(PltUnitsEdit, &QLineEdit::textChanged, this, [this] { PltUnitsEditChange(); });
    connect(PltDiscEdit, &QLineEdit::textChanged, this, [this] { PltDiscEditChange(); });
}

// ---- Activation

void TCBJCInvoiceDetailsForm::activateLines()
{
    db::Connection& connection = *invoice.connection;
    const int coy = invoice.ref.coyCode;
    const bool jobInvoice = invoice.jobInvoice;
    if (jobInvoice) {
        // NOMINUTES is the length of a charge unit; a company without one charges by the hour.
        const int minutes = invoice.company.minutesPerChargeUnit;
        // A zero or negative setting would spoil the division in labourPricing, so it becomes 60,
        // which leaves the unit rate equal to the hourly rate.
        minutesPerUnit_ = minutes > 0 ? minutes : 60;
    }
    const bool hasStaff =
        connection.scalar(QStringLiteral("SELECT COUNT(*) FROM TIMCODE WHERE COYCODE = ?"), {coy}).toInt() > 0;
    // Decides the labour tab for a new line only. For an existing line the code further down sets
    // all three tabs anew, so a labour line can be opened even if the company has no staff records
    // left.
    PageControl->setTabEnabled(StaffTab, hasStaff);

    if (adding()) {
        bValidCode = false;
        startGeneralLine();
        clearLabour();
        clearPlant();
        // An invoice without a job takes general and stock lines only, so both other tabs are
        // closed, whatever the staff count said.
        if (!jobInvoice) {
            PageControl->setTabEnabled(StaffTab, false);
            PageControl->setTabEnabled(PlantTabIndex, false);
        }
        PageControl->setCurrentIndex(GeneralTab);
        CodeEdit->setFocus();
        return;
    }

    DetailsGroup->setTitle(QStringLiteral(" Editing "));
    bValidCode = true;
    int front = GeneralTab;
    // With a known type only the matching tab stays open. Saving goes by the tab in front, so this
    // keeps an existing line from being saved as another kind. With any other type all tabs are
    // open and the general one is in front.
    if (sDetType == kGeneral || sDetType == kStaff || sDetType == kPlant) {
        front = sDetType == kStaff ? StaffTab : sDetType == kPlant ? PlantTabIndex : GeneralTab;
        for (int tab : {GeneralTab, StaffTab, PlantTabIndex})
            PageControl->setTabEnabled(tab, tab == front);
    } else {
        for (int tab : {GeneralTab, StaffTab, PlantTabIndex})
            PageControl->setTabEnabled(tab, true);
    }
    PageControl->setCurrentIndex(front);

    // Kept for postLine, so that the save changes the line that was loaded here.
    editedLineNo_ = invoice.currentLineNo;
    db::Query line(connection);
    line.setSql(QStringLiteral("SELECT * FROM INVDETAIL WHERE INVCLICOY = :sKey AND INVLINENUM = :iLine"));
    line.bind(QStringLiteral("sKey"), invoice.ref.linkKey());
    line.bind(QStringLiteral("iLine"), editedLineNo_);
    line.open();
    // Both tabs are emptied first, because only the boxes of one kind are filled below and the
    // others would keep values from an earlier line.
    clearLabour();
    clearPlant();
    // A missing row and a blank DETTYPE are both treated as a general line. Of the rest, the staff
    // time type goes to the labour boxes and every other value to the plant boxes.
    const QString kind = line.eof() ? QString() : line.asString(QStringLiteral("DETTYPE")).trimmed();
    if (kind.isEmpty())
        showGeneralLine(editedLineNo_);
    else if (kind == kStaffTimeLine)
        showLabourLine(line);
    else
        showPlantLine(line);
    line.close();

    // The old amounts are read from the boxes, so this must follow the show methods; before them
    // the boxes hold 0.00.
    if (front == StaffTab) {
        TimeTypeCombo->setFocus();
        dOldNetLablineAmt = money(LabChargeEdit);
        dOldGSTLabLineAmt = money(LabTaxEdit);
    } else if (front == PlantTabIndex) {
        PltDescEdit->setFocus();
        dOldNetPlLineAmt = money(PltChargeEdit);
        dOldGSTPlLineAmt = money(PltTaxEdit);
    } else {
        DescEdit->setFocus();
        rememberGeneralLine();
    }
}

void TCBJCInvoiceDetailsForm::clearLabour()
{
    EmpCodeEdit->clear();
    EmpNameLabel->clear();
    LabDescEdit->clear();
    TimeTypeCombo->setCurrentIndex(0);
    for (QLineEdit* box : {static_cast<QLineEdit*>(HoursEdit), static_cast<QLineEdit*>(LabDiscEdit), LabChargeEdit,
                           LabTaxEdit})
        box->setText(QStringLiteral("0.00"));
    // Forgotten so that typing the same code again on the next line is looked up; otherwise it
    // would count as already done and bValidCode would stay false.
    lookedUpEmp_.clear();
}

void TCBJCInvoiceDetailsForm::clearPlant()
{
    PltCodeEdit->clear();
    PltDescLabel->clear();
    PltDescEdit->clear();
    for (QLineEdit* box : {static_cast<QLineEdit*>(PltUnitsEdit), static_cast<QLineEdit*>(PltDiscEdit), PltChargeEdit,
                           PltTaxEdit})
        box->setText(QStringLiteral("0.00"));
    lookedUpPlant_.clear();
}

void TCBJCInvoiceDetailsForm::showLabourLine(const db::Row& line)
{
    EmpCodeEdit->setText(line.asString(QStringLiteral("STOCKNO")).trimmed());
    // setText does not raise editingFinished, so the lookup is called directly.
    EmpCodeEditChange();
    LabDescEdit->setText(line.asString(QStringLiteral("LINEDESC")));
    // The time type is not stored: the line is shown, and re-priced, at normal time.
    TimeTypeCombo->setCurrentIndex(0);
    // Filling the hours and the discount can trigger labourPricing, which works with today's rate.
    // The stored charge and tax are written after them, so the line opens with the amounts it was
    // saved with.
    HoursEdit->setText(quantityText(line.asQuantity(QStringLiteral("LINEUNITS"))));
    LabDiscEdit->setText(line.asMoney(QStringLiteral("LINEDISC")).text());
    LabChargeEdit->setText(line.asMoney(QStringLiteral("LINEAMT")).text());
    if (panel_.gstShown())
        LabTaxEdit->setText(line.asMoney(QStringLiteral("LINEGST")).text());
    else
        LabTaxEdit->setText(QStringLiteral("0"));
}

void TCBJCInvoiceDetailsForm::showPlantLine(const db::Row& line)
{
    PltCodeEdit->setText(line.asString(QStringLiteral("STOCKNO")).trimmed());
    // Comes before the units and discount, since their change handlers price with the dPlantRate
    // this lookup sets. The stored charge and tax follow last and replace any repriced values.
    PltCodeEditChange();
    PltDescEdit->setText(line.asString(QStringLiteral("LINEDESC")));
    PltUnitsEdit->setText(quantityText(line.asQuantity(QStringLiteral("LINEUNITS"))));
    PltDiscEdit->setText(line.asMoney(QStringLiteral("LINEDISC")).text());
    PltChargeEdit->setText(line.asMoney(QStringLiteral("LINEAMT")).text());
    PltTaxEdit->setText(line.asMoney(QStringLiteral("LINEGST")).text());
}

// ---- Staff

void TCBJCInvoiceDetailsForm::EmpCodeEditChange()
{
    const QString code = EmpCodeEdit->text().trimmed();
    // Noted before the read, even if the code turns out wrong: leaving the box again with the same
    // text then gives no second message.
    lookedUpEmp_ = code;
    if (code.isEmpty() || !invoice.connection)
        return;
    Code staff;
    try {
        staff = findStaff(*invoice.connection, invoice.ref.coyCode, code);
    } catch (const db::Error&) {
        // Unreadable: taken as not found, which the user is told below.
    }
    // Lowered first and raised only on the last line, so both refusals below leave the code
    // invalid and the name blank.
    bValidCode = false;
    EmpNameLabel->clear();
    if (!staff.found) {
        ui::refuse(kEmployeeNotFound);
        return;
    }
    // An existing line keeps a staff member who has since left.
    if (adding() && !staff.active) {
        ui::refuse(inactiveEmployeeText(staff.name));
        return;
    }
    EmpNameLabel->setText(staff.name);
    bValidCode = true;
}

void TCBJCInvoiceDetailsForm::EmpPickBtnClick()
{
    if (!invoice.connection)
        return;
    jobs::TEmpListForm list(this);
    list.iCoyCode = invoice.ref.coyCode;
    list.SelectButton->setEnabled(true);
    // An accepted list without a selection is treated like a cancelled one, and the code already
    // in the box stays.
    if (ui::showModal(list) != QDialog::Accepted || !list.bSelected)
        return;
    EmpCodeEdit->setText(list.CodeHolder);
    EmpCodeEditChange();
    if (!EmpCodeEdit->text().trimmed().isEmpty()) {
        HoursEdit->setFocus();
        HoursEdit->selectAll();
    }
}

void TCBJCInvoiceDetailsForm::HoursEditChange()
{
    // Half-typed or zero hours leave the charge as it stands. Negative hours do go on to the
    // pricing, since they credit time.
    if (filled(HoursEdit) && !quantity(HoursEdit).isZero())
        labourPricing();
}

void TCBJCInvoiceDetailsForm::LabDiscEditChange()
{
    // Text that does not yet count as filled is left alone while the user types, but an emptied
    // box goes on to the check and the repricing.
    if (!filled(LabDiscEdit) && !LabDiscEdit->text().trimmed().isEmpty())
        return;
    // 100 itself is allowed and 100.50 is refused. Resetting the box fires textChanged, which
    // enters this method again and reprices without a discount, so the outer call can simply
    // return.
    if (percent(LabDiscEdit) > sys::Percent::whole(100)) {
        ui::refuse(kDiscountOver100);
        LabDiscEdit->setText(QStringLiteral("0.00"));
        return;
    }
    labourPricing();
}

void TCBJCInvoiceDetailsForm::labourPricing()
{
    if (!invoice.connection)
        return;
    db::Connection& connection = *invoice.connection;
    const int coy = invoice.ref.coyCode;
    const QString code = EmpCodeEdit->text().trimmed();
    // With nothing chosen the combo's index is -1, and value() then falls back to normal time.
    const QString type = kTimeTypes.value(TimeTypeCombo->currentIndex(), kTimeTypes.first());
    const sys::Quantity hours = quantity(HoursEdit);
    jobs::LabourCharge rate;
    try {
        // Asks whether the staff member has any rate at all. One with none is passed over quietly
        // here, instead of getting the missing-rate message from the switch below.
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM EMPRATES WHERE EMPCOY = ?"),
                              {company::linkKey(code.toUpper(), coy)}).toInt() == 0)
            return;  // no rates: the charge amount stays
        // The rate is the one in force today, not on the invoice's date, so changing the hours of
        // an old line reprices it at the current rate.
        rate = jobs::rateInForce(connection, coy, code, type, sys::today(), hours,
                                 jobs::DecidingAmount::Charge);
    } catch (const db::Error&) {
        // Pricing runs while the user types, so a failed read shows no message and leaves the last
        // charge in place.
        return;
    }
    switch (rate.status) {
    case jobs::LabourCharge::Status::BeforeFirstRate:
        ui::refuse(kNotStarted);
        return;
    case jobs::LabourCharge::Status::NoRate:
        ui::refuse(noRateText(type));
        return;
    case jobs::LabourCharge::Status::Accepted:
    case jobs::LabourCharge::Status::NotPositive:  // negative hours credit the time
        break;
    }
    // The rate of a charge unit as an hourly rate: the unit price the line prints.
    dHourlyRate = sys::Money::fromDouble(rate.chargeRate).scaled(60, minutesPerUnit_);
    const PricedLine line = panel_.pricing().rules.line(dHourlyRate, stock::PriceBasis::Company, hours, percent(LabDiscEdit));
    if (!line.amount.isZero())
        setChargeAndTax(LabChargeEdit, LabTaxEdit, line);
}

void TCBJCInvoiceDetailsForm::setChargeAndTax(QLineEdit* chargeBox, QLineEdit* taxBox, const PricedLine& line)
{
    chargeBox->setText(line.amount.text());
    taxBox->setText(line.gst.text());
}

// ---- Plant

void TCBJCInvoiceDetailsForm::PltCodeEditChange()
{
    const QString code = PltCodeEdit->text().trimmed();
    lookedUpPlant_ = code;
    if (code.isEmpty() || !invoice.connection)
        return;
    Code item;
    try {
        item = findPlant(*invoice.connection, invoice.ref.coyCode, code);
    } catch (const db::Error&) {
        // Unreadable: taken as not found, which the user is told below.
    }
    bValidCode = false;
    PltDescLabel->clear();
    if (!item.found) {
        ui::refuse(kPlantNotFound);
        return;
    }
    // Kept for plantPricing, which runs at each change of units and does not read the plant table
    // again.
    dPlantRate = item.chargeRate;
    sPlantType = item.type;
    // An existing line keeps a plant item since taken out of use.
    if (adding() && !item.active) {
        ui::refuse(inactivePlantText(item.name));
        return;
    }
    PltDescLabel->setText(item.name);
    bValidCode = true;
}

void TCBJCInvoiceDetailsForm::PltPickBtnClick()
{
    if (!invoice.connection)
        return;
    jobs::TPlantListForm list(this);
    list.iCoyCode = invoice.ref.coyCode;
    list.SelectButton->setEnabled(true);
    if (ui::showModal(list) != QDialog::Accepted || !list.bSelected)
        return;
    PltCodeEdit->setText(list.CodeHolder);
    PltCodeEditChange();
    PltDescEdit->setFocus();
    PltDescEdit->selectAll();
}

void TCBJCInvoiceDetailsForm::PltUnitsEditChange()
{
    if (filled(PltUnitsEdit) && !quantity(PltUnitsEdit).isZero())
        plantPricing();
}

void TCBJCInvoiceDetailsForm::PltDiscEditChange()
{
    if (filled(PltDiscEdit) && !percent(PltDiscEdit).isZero() && !quantity(PltUnitsEdit).isZero())
        plantPricing();
}

void TCBJCInvoiceDetailsForm::plantPricing()
{
    // The plant rate is used per unit as stored; the charge unit's minutes play no part here,
    // unlike in labourPricing.
    const PricedLine line =
        panel_.pricing().rules.line(dPlantRate, stock::PriceBasis::Company, quantity(PltUnitsEdit), percent(PltDiscEdit));
    if (!line.amount.isZero())
        setChargeAndTax(PltChargeEdit, PltTaxEdit, line);
}

// ---- Save

void TCBJCInvoiceDetailsForm::SaveDetBitBtnClick()
{
    if (!invoice.connection)
        return;
    bool saved = false;
    // The tab in front decides what is saved, and entries on the other tabs are ignored. All three
    // kinds start from jobLineFields.
    switch (PageControl->currentIndex()) {
    case StaffTab:
        saved = saveLabourLine();
        break;
    case PlantTabIndex:
        saved = savePlantLine();
        break;
    default:
        saved = saveGeneralLine(jobLineFields());
        break;
    }
    // After a refusal or a failed write the dialog stays open with the entries intact, so the user
    // can correct them and save again.
    if (saved)
        done(QDialog::Accepted);
}

bool TCBJCInvoiceDetailsForm::saveLabourLine()
{
    // The user cannot type in the charge box. On a new line it starts at 0.00 and only pricing
    // fills it, so zero means that no hours have been priced yet. A negative charge passes.
    if (money(LabChargeEdit).isZero())
        return ui::refuse(kLabourChargeZero);
    // Only a staff member of the company goes on the line (a new line: one still working
    // here), whatever the box holds now.
    const QString code = EmpCodeEdit->text().trimmed();
    Code staff;
    try {
        staff = findStaff(*invoice.connection, invoice.ref.coyCode, code);
    } catch (const db::Error&) {
        // Unreadable: taken as not found, which the user is told below.
    }
    if (code.isEmpty() || !staff.found)
        return ui::refuse(kEmployeeNotFound);
    if (adding() && !staff.active)
        return ui::refuse(inactiveEmployeeText(staff.name));

    LineEntry line = jobLineFields();
    // This type brings the line back to the labour boxes when activateLines opens it again.
    line.detType = kStaffTimeLine;
    line.description = LabDescEdit->text();
    line.stockNo = code;
    line.units = quantity(HoursEdit);
    line.unitText = kHours;
    line.unitPrice = dHourlyRate;
    line.amount = money(LabChargeEdit);
    line.discount = percent(LabDiscEdit);
    // When the panel does not show GST the line is posted with zero tax, whatever the hidden box
    // still holds.
    line.gst = panel_.gstShown() ? money(LabTaxEdit) : sys::Money();
    return postLine(line);
}

bool TCBJCInvoiceDetailsForm::savePlantLine()
{
    if (money(PltChargeEdit).isZero())
        return ui::refuse(kPlantChargeZero);
    const QString code = PltCodeEdit->text().trimmed();
    Code item;
    try {
        // Read again instead of relying on the earlier lookup, because this row also supplies the
        // line's unit text and unit price. The charge itself comes from the box the user saw.
        item = findPlant(*invoice.connection, invoice.ref.coyCode, code);
    } catch (const db::Error&) {
        // Unreadable: taken as not found, which the user is told below.
    }
    if (code.isEmpty() || !item.found)
        return ui::refuse(kPlantNotFound);
    if (adding() && !item.active)
        return ui::refuse(inactivePlantText(item.name));

    LineEntry line = jobLineFields();
    line.detType = kPlantLine;
    line.description = PltDescEdit->text();
    line.stockNo = code;
    line.units = quantity(PltUnitsEdit);
    line.unitText = item.type;
    line.unitPrice = item.chargeRate;
    line.amount = money(PltChargeEdit);
    line.discount = percent(PltDiscEdit);
    line.gst = panel_.gstShown() ? money(PltTaxEdit) : sys::Money();
    return postLine(line);
}

// Common last step of the labour and plant saves. A new line is added to the invoice, an existing
// one is changed under the number noted in activateLines, and false tells the caller to keep the
// dialog open.
bool TCBJCInvoiceDetailsForm::postLine(const LineEntry& line)
{
    try {
        if (adding())
            addLine(*invoice.connection, invoice.ref, line);
        else
            changeLine(*invoice.connection, invoice.ref, editedLineNo_, line, bBilled);
    } catch (const db::Error& e) {
        // A true result means the user has already been told of the server trouble, so the general
        // save message is shown only for other errors.
        if (ui::showServerTrouble(e))
            return false;
        return ui::showFailure(kSaveNotSuccessful);
    }
    return true;
}

} // namespace invoicing
