// The other workstations of the GST tests, and a finalise killed half-way.
#include <chrono>
#include <cstdio>
#include <thread>

#include "cashbook/CashEntries.h"
#include "debtors/ReceiptPosting.h"
#include "finreports/GstReturn.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/GstLock.h"
#include "support/Workers.h"

// finaliseGst FOLDER PAUSE [STEP]: finalises 1 July to 31 August 2027 of company 1 on the
// payments basis, printing "STEP n" as each table is marked and waiting PAUSE milliseconds after
// each (after step STEP only, when given), then "SAVED", "REFUSED" or "BUSY".
ZRC_TEST_WORKER(finaliseGst)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int pause = arguments.at(1).toInt();
    const int pauseStep = arguments.size() > 2 ? arguments.at(2).toInt() : 0;
    const finreports::GstPeriod period{QDate(2027, 7, 1), QDate(2027, 8, 31)};
    try {
        const auto boxes = finreports::calculateGstBoxes(*connection, 1, "P", period, {});
        finreports::finaliseGstReturn(*connection, 1, {period, {}, boxes}, boxes, {"P", 2, 15}, [&](int step) {
            std::printf("STEP %d\n", step);
            std::fflush(stdout);
            if (pauseStep == 0 || step == pauseStep)
                std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        });
        std::printf("SAVED\n");
    } catch (const finreports::GstRefusal&) {
        std::printf("REFUSED\n");
    } catch (const db::Error& e) {
        std::printf(e.isBusy() ? "BUSY\n" : "FAILED\n");
    }
    std::fflush(stdout);
    return 0;
}

// enterGstRow FOLDER KIND DATE: what another workstation enters for company 1 on DATE, as its
// screens enter it: KIND "cash", a cash purchase of 460.00 (GST 60.00) on account 6100; KIND
// "receipt", a receipt of 115.00 (GST 15.00) from LEE for invoice I1 on income account 4000.
// Prints "SAVED" or "REFUSED " and the refusal.
ZRC_TEST_WORKER(enterGstRow)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const QDate day = QDate::fromString(arguments.at(2), Qt::ISODate);
    try {
        bool saved = false;
        if (arguments.at(1) == QLatin1String("receipt")) {
            debtors::ReceiptEntry e;
            e.coyCode = 1;
            e.payerCode = QStringLiteral("LEE");
            e.invoiceNo = QStringLiteral("I1");
            e.account = QStringLiteral("4000");
            e.narrative = QStringLiteral("Payment");
            e.payDate = day;
            e.amount = sys::Money::whole(115);
            e.tax = sys::Money::whole(15);
            saved = debtors::recordReceipt(*connection, e).result == debtors::ReceiptSave::Saved;
        } else {
            cashbook::CashLineEntry e;
            e.coyCode = 1;
            e.account = QStringLiteral("6100");
            e.date = day;
            e.narrative = QStringLiteral("Chandlery");
            e.amount = sys::Money::whole(460);
            e.tax = sys::Money::whole(60);
            saved = cashbook::addCashEntry(*connection, e).result == cashbook::CashLineSave::Saved;
        }
        std::printf(saved ? "SAVED\n" : "NOT SAVED\n");
    } catch (const db::GstLockedError& refusal) {
        std::printf("REFUSED %s\n", qPrintable(refusal.message()));
    }
    std::fflush(stdout);
    return 0;
}
