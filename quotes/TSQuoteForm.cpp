// The labour line editor of a job estimate.
#include "quotes/TSQuoteForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "company/LinkKeys.h"
#include "jobs/EmpListForm.h"
#include "jobs/WipLedgers.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "quotes/JobEstimates.h"

namespace quotes {


namespace {

// Prices a labour line from an employee's rates and gathers the boxes into a line for the
// estimate. A new employee code and a change of units both lead to price(), which fills the cost
// and charge boxes; writeLine() later saves whatever those boxes hold without looking the rate up
// again. The time type travels as a position in this list, so its order must match the items of
// TimeTypeList.
const QStringList kTimeTypes = {QStringLiteral("NT"), QStringLiteral("OT"), QStringLiteral("DT")};

const WorkLineEditor::Texts& labourTexts()
{
    // The texts are matched by position to the members of Texts, so their order matters.
    static const WorkLineEditor::Texts texts{
        QStringLiteral("Employee Code"),
        QStringLiteral("Not a valid employee code!"),
        QStringLiteral("Must enter an employee code!"),
        QStringLiteral("Must enter a job code!"),
        QStringLiteral("Not a valid job code!"),
        QStringLiteral("Amount must be greater than zero!"),
        QStringLiteral("Must enter an amount!"),
    };
    return texts;
}

QString noRateText(const QString& type)
{
    if (type == QLatin1String("OT"))
        return kNoOvertimeRates;
    if (type == QLatin1String("DT"))
        return kNoDoubleTimeRates;
    // NT and any type other than OT or DT end here.
    return kNoNormalRates;
}

} // namespace

TTSQuoteForm::TTSQuoteForm(QWidget* parent)
    : WorkLineEditor(parent, QStringLiteral("TSQuoteForm"), ui::HubColour, labourTexts(), QStringLiteral("TIMCODE"),
                     QStringLiteral("EMPCODE"))
{
    setWindowTitle(QStringLiteral("Add/Edit Timesheet entries"));
    TimeTypeList = new QComboBox(this);
    // Position 0 is NT, 1 is OT and 2 is DT, as in kTimeTypes; a new item needs its code at the
    // same position there.
    TimeTypeList->addItems({QStringLiteral("Normal (NT)"), QStringLiteral("Overtime (OT)"),
                            QStringLiteral("Double-time (DT)")});
    RateLabel = new QLabel(QStringLiteral("Rate :"), this);
    grid()->addWidget(RateLabel, 3, 3, Qt::AlignRight);
    grid()->addWidget(TimeTypeList, 3, 4);
}

QString TTSQuoteForm::timeType() const
{
    // With nothing selected the index is -1, which is outside the list, and the result falls back
    // to NT.
    return kTimeTypes.value(TimeTypeList->currentIndex(), kTimeTypes.first());
}

void TTSQuoteForm::clearOwn()
{
    TimeTypeList->setCurrentIndex(0);
}

// An empty result means the company has no such employee code. An inactive employee is still
// accepted, with the name marked, so the caller shows the state but the line can go on.
std::optional<QString> TTSQuoteForm::lookUpCode(const QString& code)
{
    db::Query q(connection());
    q.add(QStringLiteral("SELECT EMPFULLNA, ACTIVE FROM TIMCODE WHERE COYCODE =:iCoyCode AND EMPCODE =:sEmpCode"));
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    q.bind(QStringLiteral("sEmpCode"), code);
    q.open();
    if (q.eof())
        return std::nullopt;
    QString name = q.asString(QStringLiteral("EMPFULLNA"));
    if (q.asInt(QStringLiteral("ACTIVE")) == 0)
        name += QStringLiteral(" is inactive.");
    q.close();
    // A new staff member prices the units at normal time, whatever time type is chosen.
    const sys::Quantity units = sys::parseQuantity(UnitsEdit->text()).value_or(sys::Quantity());
    if (units > sys::Quantity())
        price(QStringLiteral("NT"), units, false);
    return name;
}

// Looks up the rate in force today and writes both amounts. On every refusal it returns before the
// boxes are touched, so the earlier cost and charge stay.
void TTSQuoteForm::price(const QString& type, sys::Quantity units, bool fixed)
{
    const QString empCode = CodeEdit->text().trimmed();
    const int rates = connection()
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM EMPRATES WHERE EMPCOY = ?"),
                                  {company::linkKey(empCode.toUpper(), iCoyCode)})
                          .toInt();
    // Counted first so that an employee with no rates at all gets a different message from one who
    // only lacks a rate for this time type or date.
    if (rates == 0) {
        ui::showMessage(kNoRatesForEmployee);
        return;
    }
    const jobs::LabourCharge charge = jobs::rateInForce(connection(), iCoyCode, empCode, type, sys::today(),
                                                        units, jobs::DecidingAmount::Cost);
    switch (charge.status) {
    case jobs::LabourCharge::Status::BeforeFirstRate:
        ui::showMessage(kRatesStartLater);
        return;
    case jobs::LabourCharge::Status::NoRate:
    case jobs::LabourCharge::Status::NotPositive:
        ui::refuse(noRateText(type));
        return;
    case jobs::LabourCharge::Status::Accepted:
        break;
    }
    // Both boxes are set from the same charge, so cost and charge come from one rate.
    CostEdit->setText(fixed ? charge.costAmount.text() : generalText(charge.costAmount));
    ChargeEdit->setText(fixed ? charge.chargeAmount.text() : generalText(charge.chargeAmount));
}

void TTSQuoteForm::unitsChanged(sys::Quantity units, bool empty)
{
    // An emptied box or zero units keep the amounts already shown.
    if (!empty && units > sys::Quantity() && bValidEntry)
        price(timeType(), units, true);
}

void TTSQuoteForm::CodePickBtnClick()
{
    jobs::TEmpListForm list(this);
    pickCode(list, CodeEdit);
}

void TTSQuoteForm::loadOwn(const db::Row& line)
{
    // A stored OT selects position 1. An unknown type gives -1 and leaves the selection as it is.
    const int type = kTimeTypes.indexOf(line.asString(QStringLiteral("TTYPE")));
    if (type >= 0)
        TimeTypeList->setCurrentIndex(type);
}

void TTSQuoteForm::writeLine(qint64 recordId)
{
    LabourLine line;
    line.empCode = CodeEdit->text();
    line.jobCode = ActivityEdit->text();
    line.descr = DescrMemo->toPlainText();
    line.timeType = timeType();
    // Numbers that cannot be read are saved as zero; nothing here stops the save.
    line.units = sys::parseQuantity(UnitsEdit->text()).value_or(sys::Quantity());
    line.cost = sys::parseMoney(CostEdit->text()).value_or(sys::Money());
    line.charge = sys::parseMoney(ChargeEdit->text()).value_or(sys::Money());
    saveLabourLine(connection(), {iCoyCode, sQuoteNum, sJobNo, ClientCode}, line, recordId);
}

} // namespace quotes
