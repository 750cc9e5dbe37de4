// The other workstations of the stock-order tests: one that adds supplier orders on the order
// screen, one that adds customer orders, one that receives orders in whole, one that replenishes
// and consolidates, and one that replenishes until it is stopped.
#include <cstdio>

#include <QLineEdit>

#include "invoicing/CustomerOrders.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/system/Folders.h"
#include "platform/ui/Dialogs.h"
#include "purchasing/OrderConsolidation.h"
#include "purchasing/Replenishment.h"
#include "purchasing/StockOrderForm.h"
#include "purchasing/StockOrders.h"
#include "support/Workers.h"

namespace {

void printLine(const QString& text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

} // namespace

// addStockOrders FOLDER COUNT: "Add", supplier ACME, "Save" on the order screen of company 1,
// COUNT times, printing each order number saved ("-" for a save that did not succeed).
ZRC_TEST_WORKER(addStockOrders)
{
    if (arguments.size() != 2)
        return 2;
    sys::setDataFolderOverride(arguments.at(0));
    ui::ScriptedDialogs dialogs;  // a message never waits for a hand that is not there
    purchasing::TStockOrderForm screen;
    screen.iCoyCode = 1;
    screen.runShow();
    for (int i = 0; i < arguments.at(1).toInt(); ++i) {
        screen.AddBtnClick();
        const QString number = screen.OrdNoEdit->text();
        screen.SuppCodeEdit->setText(QStringLiteral("ACME"));
        screen.SaveBtnClick();
        printLine(screen.bBrowsing ? number : QStringLiteral("-"));
        if (!screen.bBrowsing)
            screen.CancelBtnClick();
    }
    screen.runClose();
    return 0;
}

// addCustomerOrders FOLDER COUNT: COUNT customer orders of SMI01, company 1, printing each number.
ZRC_TEST_WORKER(addCustomerOrders)
{
    if (arguments.size() != 2)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    for (int i = 0; i < arguments.at(1).toInt(); ++i) {
        const QString number = invoicing::takeCustomerOrderNumber(*connection, 1);
        invoicing::OrderHeader header;
        header.cliCode = QStringLiteral("SMI01");
        header.orderDate = header.dueDate = QDate(2028, 2, 29);
        invoicing::saveCustomerOrder(*connection, 1, number, header, true);
        printLine(number);
    }
    return 0;
}

// receiveOrders FOLDER FIRST LAST: receives the orders FIRST to LAST of company 1 in whole, one
// after the other, printing each number once received.
ZRC_TEST_WORKER(receiveOrders)
{
    if (arguments.size() != 3)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    for (int n = arguments.at(1).toInt(); n <= arguments.at(2).toInt(); ++n) {
        const auto receipt = purchasing::receiveWholeOrder(*connection, 1, QString::number(n));
        printLine(receipt.result == purchasing::Receipt::Received ? QString::number(n) : QStringLiteral("-"));
    }
    return 0;
}

// replenishAndConsolidate FOLDER COUNT: COUNT times, a replenishment run for ACME onto a new
// order, a customer order of SMI01 with a line of PUMP, and the consolidation of ACME's open
// customer lines, printing each number taken ("-" for a run that made no order).
ZRC_TEST_WORKER(replenishAndConsolidate)
{
    if (arguments.size() != 2)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    for (int i = 0; i < arguments.at(1).toInt(); ++i) {
        const auto run = purchasing::replenishSupplier(*connection, 1, QStringLiteral("ACME"), {});
        printLine(run.newOrder ? run.orderNo : QStringLiteral("-"));
        const QString customerOrder = invoicing::takeCustomerOrderNumber(*connection, 1);
        invoicing::OrderHeader header;
        header.cliCode = QStringLiteral("SMI01");
        header.orderDate = header.dueDate = QDate(2028, 2, 29);
        invoicing::saveCustomerOrder(*connection, 1, customerOrder, header, true);
        invoicing::OrderLineEntry line;
        line.stockNo = QStringLiteral("PUMP");
        line.description = QStringLiteral("Bilge pump 12V");
        line.ordered = sys::Quantity::whole(1);
        line.unitPrice = line.total = sys::Money::fromCents(2000);
        invoicing::saveOrderLine(*connection, 1, customerOrder, 0, line);
        printLine(customerOrder);
        const QString consolidated = purchasing::consolidateSupplierOrders(*connection, 1, QStringLiteral("ACME")).orderNo;
        printLine(consolidated.isEmpty() ? QStringLiteral("-") : consolidated);
    }
    return 0;
}

// replenishUntilKilled FOLDER: replenishment runs for ACME onto new orders, one after the other,
// printing each order's number once written, until the process is stopped.
ZRC_TEST_WORKER(replenishUntilKilled)
{
    if (arguments.size() != 1)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    for (;;) {
        const auto run = purchasing::replenishSupplier(*connection, 1, QStringLiteral("ACME"), {});
        printLine(run.newOrder ? run.orderNo : QStringLiteral("-"));
    }
}
