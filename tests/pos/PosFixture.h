// The point-of-sale tests' data: company 1 (Harbour Marine) charging GST at 15 percent on the
// invoice basis, with income account 4000 as its default; customer SMI01 (John Smith, last
// receipt 6) with job card SMI01-3 and invoice 1234 of 115.00 for it, due in three days; and
// the tender helpers: EFTPOS settings rows, a tender screen opened on the simulated Payment
// Express client, and the row checks.
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QTimer>

#include "platform/db/Schema.h"
#include "platform/system/Money.h"
#include "platform/ui/Controls.h"
#include "pos/EftposTransport.h"
#include "pos/TSPayForm.h"
#include "support/DataFixture.h"
#include "support/Rows.h"
#include "tests/pos/SimulatedDps.h"

namespace pos_tests {

using sys::Money;

inline Money money(const char* text)
{
    return *sys::parseMoney(QString::fromLatin1(text));
}

class PosTest : public testing_support::DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        rows().company().name("Harbour Marine").gst(15).set("GSTTYPE", "I").set("INCDEFAULT", "4000").add();
        rows().customer("SMI01").fullName("John Smith").payRef(6).add();
        rows().jobCard("SMI01").number("SMI01-3").description("Outboard service").add();
        insert("CBCOY", {{"COYCODE", 1}, {"LINKCODE", "1-0"}, {"DEPTCODE", "HO"}, {"BUSNAME", "Head office"},
                         {"GSTENABLED", 1}, {"BRANCH", 2}});
        addAccount("4000", "Sales");
        addInvoice("SMI01", "1234", 115.00, "Outboard service", "SMI01-3");
    }

    testing_support::Rows rows(int coyCode = 1) { return testing_support::Rows(*connection, coyCode); }

    // An income account with GST of the head office (department 1-0), as the account screen adds one.
    void addAccount(const QString& code, const QString& desc)
    {
        rows().ledgerAccount(code).description(desc).gst().department("1-0").add();
    }

    // An invoice kept without lines, dated today and due in three days (or on `due`).
    QString addInvoice(const QString& cliCode, const QString& number, double amount, const QString& desc,
                       const QString& jobNo = {}, QDate due = {}, int coyCode = 1)
    {
        return rows(coyCode).invoice(cliCode).number(number).dated(sys::today())
            .due(due.isValid() ? due : sys::today().addDays(3)).description(desc)
            .total(amount, amount * 3 / 23).job(jobNo).add();
    }

    // The company's EFTPOS settings row.
    void setEftpos(const QString& provider, const QString& location, const QString& merchantId = "MERCH01",
                   int coyCode = 1)
    {
        connection->exec("DELETE FROM QJGLOBAL WHERE COYCODE = ?", {coyCode});
        insert("QJGLOBAL", {{"COYCODE", coyCode}, {"EFTPOSON", 1}, {"EFTPROV", provider}, {"OCXLOC", location},
                            {"MERCHID", merchantId}, {"RECEIPTPRN", "Counter receipts"}});
    }

    // The companion point-of-sale program's tables, which a new data folder does not hold.
    void addCompanionTables()
    {
        for (const char* table : {"CSHSALES", "SALESDET", "CBLAYBY", "CBLAYBYDET"})
            connection->createTable(db::Schema::instance().get(table));
    }

    // Payment Express on the simulated client.
    SimulatedDps& dps()
    {
        if (!dps_) {
            dps_ = std::make_unique<SimulatedDps>(folders.path("dps"));
            setEftpos("Payment Express", dps_->configFile());
        }
        return *dps_;
    }

    // Opens `form` as its opener would for `payType`, `total` and sale (invoice) `slipNo`; with
    // the terminal configured, takes the connection and lets the screen see it up.
    void open(pos::TTSPayForm& form, const QString& payType, Money total, double slipNo = 1234)
    {
        form.iCoyCode = 1;
        form.dTotal = total;
        form.sPayType = payType;
        form.sRefType = payType;
        form.dCurrSlipNo = slipNo;
        form.runShow();
        if (dps_ && form.tender() && form.tender()->bHasEFTPOS) {
            ASSERT_TRUE(dps_->accept());
            settle(form);
            ASSERT_TRUE(form.tender()->bEFTPOSOn) << "link " << int(form.tender()->transport()->link());
        }
    }

    // Lets the screen see its connection come up or fail: the socket's news comes through the
    // event loop, the screen looks at it on its tick.
    static void settle(pos::TTSPayForm& form)
    {
        for (int n = 0; n < 200 && form.tender() && form.tender()->bHasEFTPOS && !form.tender()->bEFTPOSOn
                        && form.DPSTimer->isActive();
             ++n) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            form.DPSTimerTimer();
        }
    }

    // The simulated client answers with `elements`; the screen reads it on its next tick.
    void reply(pos::TTSPayForm& form, const Elements& elements)
    {
        dps().send(SimulatedDps::reply(elements));
        form.DPSTimerTimer();
    }

    double number(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toDouble(); }
    QString text(const QString& sql, const QVariantList& values = {}) { return scalar(sql, values).toString(); }

    std::unique_ptr<SimulatedDps> dps_;
};

} // namespace pos_tests
