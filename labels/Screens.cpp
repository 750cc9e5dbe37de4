// The label screens the hubs open by name: the stock hub's tickets, label queue, A4 sheets and
// pack labels, the workshop centre's job label.
#include "labels/BarCodesForm.h"
#include "labels/ItemChangePrinterForm.h"
#include "labels/JobChangePrinterForm.h"
#include "labels/LabelChooser.h"
#include "labels/MatBarChangePrinterForm.h"
#include "labels/MatBarNPChangePrinterForm.h"
#include "labels/MatChangePrinterForm.h"
#include "labels/PrintQuantityLabelsForm.h"
#include "labels/PrintWeightLabelsForm.h"
#include "platform/report/Preview.h"
#include "platform/ui/DataForm.h"
#include "platform/ui/ScreenRegistry.h"

namespace labels {

namespace {

// The tickets of the stock item `context.code`, captioned with its description.
ui::ScreenOpener itemTickets(void (*open)(QWidget*, int, const QString&, const QString&))
{
    return [open](ui::ScreenContext& context) { open(context.opener, context.coyCode, context.code, context.description); };
}

// The A4 sheet of the queued labels, with or without bar codes, in a preview over the opener
// (a data form: the sheet is read and its labels taken off the queue through its connection).
ui::ScreenOpener a4Sheet(bool barCodes)
{
    return [barCodes](ui::ScreenContext& context) {
        if (auto* opener = dynamic_cast<ui::DataForm*>(context.opener))
            previewA4Sheet(*opener, context.coyCode, barCodes, barCodes ? -1 : context.printerIndex);
    };
}

void registerScreens()
{
    ui::registerScreen(QStringLiteral("Price tickets"), typeid(TMatChangePrinterForm), itemTickets(&openPriceTickets));
    ui::registerScreen(QStringLiteral("Bar code tickets"), typeid(TMatBarChangePrinterForm), itemTickets(&openBarCodeTickets));
    ui::registerScreen(QStringLiteral("Bar code tickets without prices"), typeid(TMatBarNPChangePrinterForm),
                       itemTickets(&openNoPriceBarTickets));
    // The tickets of the detail rows with bar code `context.barCode` (the item details screen).
    ui::registerScreen(QStringLiteral("Item tickets"), typeid(TItemChangePrinterForm),
                       [](ui::ScreenContext& context) { openItemTickets(context.opener, context.coyCode, context.barCode); });
    ui::registerScreen(QStringLiteral("Label queue"), typeid(TBarCodesForm), [](ui::ScreenContext& context) {
        openLabelQueue(context.opener, context.coyCode, context.barCode, context.code);
    });
    ui::registerScreen(QStringLiteral("A4 sheet"), typeid(report::PreviewWindow), a4Sheet(true));
    ui::registerScreen(QStringLiteral("A4 sheet without bar codes"), typeid(report::PreviewWindow), a4Sheet(false));
    ui::registerCompanyForm<TPrintQuantityLabelsForm>(QStringLiteral("Quantity labels"));
    ui::registerCompanyForm<TPrintWeightLabelsForm>(QStringLiteral("Weight labels"));
    // The label of the job card `context.code`.
    ui::registerScreen(QStringLiteral("Job label"), typeid(TJobChangePrinterForm),
                       [](ui::ScreenContext& context) { openJobLabel(context.opener, context.coyCode, context.code); });
}

const ui::ScreenRegistrations screens(&registerScreens);

} // namespace

} // namespace labels
