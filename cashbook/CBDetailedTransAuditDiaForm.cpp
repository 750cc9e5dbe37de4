// The bank transaction audit report's dialog.
#include "cashbook/CBDetailedTransAuditDiaForm.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QSpinBox>

#include "cashbook/FormLook.h"
#include "cashbook/TransactionAuditRptForm.h"
#include "platform/ini/IniFile.h"
#include "platform/system/Clock.h"
#include "platform/system/Display.h"
#include "platform/system/Folders.h"

namespace cashbook {

namespace {
// Both keys live under AuditIniSection, written by FormClose and read by resetChoices. Despite its
// name, Last_Date holds the From date, not To or the day of the last run.
const QString kDaysKey = QStringLiteral("Days_Between");
const QString kLastDateKey = QStringLiteral("Last_Date");
} // namespace

// The file sits in the same folder as the cash ini file, so moving that one moves these settings
// too.
QString reportsIniPath()
{
    return QFileInfo(sys::cashIniPath()).dir().filePath(QStringLiteral("ZRCRpts.ini"));
}

TCBDetailedTransAuditDiaForm::TCBDetailedTransAuditDiaForm(QWidget* parent)
    : report::ReportDialog(parent, {.section = QStringLiteral("CBDetailedTransAuditDiaForm"),
                                .placement = ui::Placement::Position,
                                .helpContext = 740,
                                .previewCaption = TransactionAuditCaption,
                                .printText = QStringLiteral("Print"),
                                .exitText = QStringLiteral("Close"),
                                .keepChoices = true})
{
    setHelpFile(AccountingHelpFile);
    addDateRange({.optionalFrom = true});
    DaysLabel = new QLabel(QStringLiteral("Days between dates"), this);
    DaysEdit = new QSpinBox(this);
    // The spin box clamps to this range, so a stored value of 0 or 900 would show as 1 or 365. The
    // starting value is set before any signal is connected, so it moves no dates.
    DaysEdit->setRange(1, 365);
    DaysEdit->setValue(365);
    DaysLabel->setBuddy(DaysEdit);
    const int row = choices()->rowCount();
    choices()->addWidget(DaysLabel, row, 0);
    choices()->addWidget(DaysEdit, row, 1, Qt::AlignLeft);
    // Ticked, the From date shows as remembered and To stays: the range's own handler, which
    // runs between the press and the click, puts From at its default.
    connect(Dates->FromCheck, &QCheckBox::pressed, this, [this] {
        // Taken at the press because the range's handler may already have changed To by the time
        // the click arrives.
        toBeforeTick_ = Dates->ToPicker->date();
        filling_ = true;
    });
    // Released away from the box: no tick, nothing to put back.
    connect(Dates->FromCheck, &QCheckBox::released, this, [this] { filling_ = false; });
    connect(Dates->FromCheck, &QCheckBox::clicked, this, [this] {
        // The release comes before the click and has already cleared filling_, so it is set again
        // here. Otherwise restoring From would run keepToFromDays and move To.
        filling_ = true;
        if (Dates->hasFrom() && rememberedFrom_.isValid())
            Dates->FromPicker->setDate(rememberedFrom_);
        if (toBeforeTick_.isValid())
            Dates->ToPicker->setDate(toBeforeTick_);
        filling_ = false;
        showFrom();
    });
    connect(Dates->FromPicker, &QDateEdit::dateChanged, this, [this] {
        if (!filling_)
            keepToFromDays();
    });
    connect(DaysEdit, &QSpinBox::valueChanged, this, [this] {
        if (!filling_)
            keepToFromDays();
    });
}

void TCBDetailedTransAuditDiaForm::resetChoices()
{
    setWindowTitle(QStringLiteral("Bank transaction audit for : ") + sBankDesc);
    const ini::IniFile settings(reportsIniPath());
    filling_ = true;
    if (settings.valueExists(AuditIniSection, kDaysKey))
        DaysEdit->setValue(settings.readInteger(AuditIniSection, kDaysKey, 365));
    // Text that does not parse in the current short date format gives an invalid date, and To then
    // falls back to today.
    const QDate last = QDate::fromString(settings.readString(AuditIniSection, kLastDateKey).trimmed(), sys::shortDateFormat());
    if (last.isValid()) {
        rememberedFrom_ = last;
        Dates->FromPicker->setDate(last);
        DaysEdit->setValue(365);
        // Both ends count, hence the minus one: From 1 January 2023 gives To 31 December 2023.
        Dates->ToPicker->setDate(last.addDays(365 - 1));
    } else {
        Dates->ToPicker->setDate(sys::today());
    }
    filling_ = false;
    Dates->FromCheck->setChecked(false);
    // Called directly because setChecked does not emit clicked, so the handler that normally calls
    // this would not run.
    showFrom();
}

// Matches the From and days controls to the tick box. The From date is remembered only while
// shown, so unticking leaves the last one ready for the next tick.
void TCBDetailedTransAuditDiaForm::showFrom()
{
    const bool on = Dates->hasFrom();
    Dates->FromPicker->setVisible(on);
    Dates->FromPicker->setEnabled(on);
    if (Dates->FromLabel)
        Dates->FromLabel->setVisible(on);
    DaysLabel->setVisible(on);
    DaysEdit->setVisible(on);
    if (on)
        rememberedFrom_ = Dates->FromPicker->date();
}

// Recomputes To from From and the day count, both ends included: 1 March with 31 days gives 31
// March, and 1 day gives From itself. Callers skip it while filling_ is set.
void TCBDetailedTransAuditDiaForm::keepToFromDays()
{
    rememberedFrom_ = Dates->FromPicker->date();
    Dates->ToPicker->setDate(rememberedFrom_.addDays(DaysEdit->value() - 1));
}

report::Document TCBDetailedTransAuditDiaForm::build()
{
    TTransactionAuditRptForm report;
    report.sBankDesc = sBankDesc;
    report.sBankLink = sBankLink;
    report.iCoyCode = iCoyCode;
    report.sAcctNo = sBankAcct;
    report.bHasFrom = Dates->hasFrom();
    report.StartDate = Dates->from();
    report.EndDate = Dates->to();
    const QDate keep = Dates->FromPicker->date();
    report::Document document = report.build(connection());
    // Putting From back must not count as a user's edit, or To would be recomputed from the day
    // count and lose a date picked by hand.
    filling_ = true;
    Dates->FromPicker->setDate(keep);
    filling_ = false;
    return document;
}

void TCBDetailedTransAuditDiaForm::FormClose()
{
    ini::IniFile settings(reportsIniPath());
    settings.writeInteger(AuditIniSection, kDaysKey, DaysEdit->value());
    // Saved even when From is unticked and hidden, so the picker's date is what the next
    // resetChoices starts from.
    settings.writeString(AuditIniSection, kLastDateKey, sys::shortDateText(Dates->FromPicker->date()));
    try {
        settings.save();
    } catch (const std::runtime_error&) {
        // The remembered dates are a convenience: a settings folder that cannot be written
        // loses them, never the report.
    }
    report::ReportDialog::FormClose();
}

} // namespace cashbook
