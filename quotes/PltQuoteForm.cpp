// The plant line editor of a job estimate.
#include "quotes/PltQuoteForm.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "jobs/PlantListForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "quotes/JobEstimates.h"

namespace quotes {


namespace {

// Edits one plant line of an estimate on top of WorkLineEditor. Looking up a code in YUXPLANT
// leaves that item's two rates in the form, entering units multiplies them into the cost and
// charge boxes, and writeLine() turns the boxes into a PlantLine for savePlantLine(). The lookup
// therefore has to succeed before units are priced, since both rates are zero until then.
const WorkLineEditor::Texts& plantTexts()
{
    static const WorkLineEditor::Texts texts{
        QStringLiteral("Plant item :"),
        QStringLiteral("Not a valid plant item!"),
        QStringLiteral("Must enter an plant!"),
        QStringLiteral("Must enter a activity code!"),
        QStringLiteral("Not a valid activity code!"),
        QStringLiteral("Unit amount must be greater than zero!"),
        QStringLiteral("Must enter an unit amount!"),
    };
    return texts;
}

} // namespace

TPltQuoteForm::TPltQuoteForm(QWidget* parent)
    : WorkLineEditor(parent, QStringLiteral("PltQuoteForm"), ui::WheatColour, plantTexts(), QStringLiteral("YUXPLANT"),
                     QStringLiteral("PLTCODE"))
{
    setWindowTitle(QStringLiteral("Add/Edit plant items"));
}

// Clears both rates before the base class sets itself up, so that its work starts from zero and
// not from the rates of an earlier line.
void TPltQuoteForm::initialise()
{
    dCostRate = {};
    dChargeRate = {};
    WorkLineEditor::initialise();
}

std::optional<QString> TPltQuoteForm::lookUpCode(const QString& code)
{
    db::Query q(connection());
    q.add(QStringLiteral("SELECT PLTDESC, COSTRATE, CHARGERATE FROM YUXPLANT"));
    q.add(QStringLiteral("WHERE COYCODE =:iCoyCode AND PLTCODE =:sPltCode"));
    q.bind(QStringLiteral("iCoyCode"), iCoyCode);
    q.bind(QStringLiteral("sPltCode"), code);
    q.open();
    if (q.eof())
        return std::nullopt;  // the rates of the item found before stay
    dCostRate = q.asMoney(QStringLiteral("COSTRATE"));
    dChargeRate = q.asMoney(QStringLiteral("CHARGERATE"));
    return q.asString(QStringLiteral("PLTDESC"));
}

void TPltQuoteForm::unitsChanged(sys::Quantity units, bool empty)
{
    if (empty) {
        ui::refuse(kEnterChargeUnits);
        return;
    }
    // Zero units leave both amount boxes as they are, so existing amounts are not replaced by 0.
    if (units.isZero())
        return;
    // With a cost rate of 12.50 and a charge rate of 20.00, 3 units give 37.50 and 60.00,
    // replacing whatever the boxes held.
    CostEdit->setText(dCostRate.times(units).text());
    ChargeEdit->setText(dChargeRate.times(units).text());
}

void TPltQuoteForm::CodePickBtnClick()
{
    jobs::TPlantListForm list(this);
    pickCode(list, CodeEdit);
}

void TPltQuoteForm::writeLine(qint64 recordId)
{
    PlantLine line;
    line.pltCode = CodeEdit->text();
    line.jobCode = ActivityEdit->text();
    line.descr = DescrMemo->toPlainText();
    // Text that does not parse is stored as zero here, not refused, and the same goes for the two
    // amounts below.
    line.units = sys::parseQuantity(UnitsEdit->text()).value_or(sys::Quantity());
    line.cost = sys::parseMoney(CostEdit->text()).value_or(sys::Money());
    line.charge = sys::parseMoney(ChargeEdit->text()).value_or(sys::Money());
    savePlantLine(connection(), {iCoyCode, sQuoteNum, sJobNo, ClientCode}, line, recordId);
}

} // namespace quotes
