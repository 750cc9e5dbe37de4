// One table of priced lines through every writer of a line, on a company that adds GST on top of
// stock prices without it, on one whose amounts and prices include GST, and on one whose amounts
// include GST while its stock prices exclude it: a plain item, an item
// with volume discounts, a chain supplier's item, a free line, labour, plant and a zero-rated
// invoice give the same charge and GST through the invoice line editors, a quote and its
// invoice, quick entry and its job invoice, an estimate posted and billed, a customer order and
// its invoice, and a recurring copy; and every printed unit rate times its quantity gives the
// line's total.
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "invoicing/BillingForm.h"
#include "invoicing/CBInvoiceDetailsForm.h"
#include "invoicing/CBJCInvoiceDetailsForm.h"
#include "invoicing/CustomerOrders.h"
#include "invoicing/JobBilling.h"
#include "invoicing/RecurringInvoices.h"
#include "jobs/QuickEntryPosting.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"
#include "company/CompanySettings.h"
#include "quotes/CBQuoteDetailsForm.h"
#include "quotes/JobEstimates.h"
#include "quotes/QuickQuoteForm.h"
#include "quotes/QuickQuotes.h"
#include "quotes/QuoteLayout.h"
#include "quotes/QuoteToInvoice.h"
#include "platform/ui/Controls.h"
#include "stock/StockItems.h"
#include "stock/StockPricing.h"
#include "tests/invoicing/InvoicingFixture.h"
#include "tests/support/ScreenFit.h"
#include "tests/support/TabStops.h"

namespace invoicing_tests {
namespace {

using sys::Money;
using sys::Quantity;

// A line as it was stored.
struct Stored {
    Money unitPrice, amount, gst;
    Quantity units;
};

enum class Kind { Plain, Volume, Chain, Free, Labour, Plant, ZeroRated };

// The companies: GST added on top of net amounts and stock prices; amounts and stock prices
// with GST; amounts with GST but stock prices without it ("Stock prices exclude tax").
enum class Company { AddsGst, IncludesGst, IncludesGstStockExcludes };

struct Case {
    const char* name;
    Kind kind;
    // The expected amount (LINEAMT) and GST in each company, in the order above.
    double netAmount, netGst;
    double grossAmount, grossGst;
    double mixedAmount, mixedGst;
};

const Case kCases[] = {
    {"plain item 68.00", Kind::Plain, 68.00, 10.20, 68.00, 8.87, 78.20, 10.20},
    {"4 at the 9.90 volume price", Kind::Volume, 39.60, 5.94, 39.60, 5.17, 45.56, 5.94},
    // Charged as the shelf shows them also where GST is added: 30.00, 3.91 of it GST.
    {"3 chain items at 10.00 with GST", Kind::Chain, 26.09, 3.91, 30.00, 3.91, 30.00, 3.91},
    {"free line 2 x 50.00", Kind::Free, 100.00, 15.00, 100.00, 13.04, 100.00, 13.04},
    {"2.5 hours at 20.00 a quarter hour", Kind::Labour, 200.00, 30.00, 200.00, 26.09, 200.00, 26.09},
    {"3 units of plant at 45.00", Kind::Plant, 135.00, 20.25, 135.00, 17.61, 135.00, 17.61},
    {"plain item on a zero-rated invoice", Kind::ZeroRated, 68.00, 0.00, 59.13, 0.00, 68.00, 0.00},
};

class PricingRule : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        addItem("PLAIN", 68.00, 100);
        addItem("VOL", 12.00, 100, {{"BARCODE", "9400000000031"}});
        addItem("CHAIN", 10.00, 100, {{"SUPPCODE", stock::kChainSupplierCode}, {"BARCODE", "9400000000024"}});
        // The chain's volume discounts module is installed: it holds both items' breaks.
        addRow("FERROWICKPL", {{"COYCODE", 1}, {"PRODCODE", "VOL"}, {"PRICE1", 9.90}, {"BREAK1", 10.0},
                               {"PRICE2", 8.50}, {"AUTOORDER", 0}});
        addRow("FERROWICKPL", {{"COYCODE", 1}, {"PRODCODE", "CHAIN"}, {"PRICE1", 10.00}, {"AUTOORDER", 0}});
        addRow("TIMCODE", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"}, {"EMPFULLNA", "Bob Jones"},
                           {"ACTIVE", 1}});
        addRow("EMPRATES", {{"COYCODE", 1}, {"EMPCODE", "BOB"}, {"EMPCOY", "BOB-1"}, {"STARTDATE", QDate(2026, 1, 1)},
                            {"CHRATE", 20.00}, {"COSTRATE", 12.00}});
        addRow("YUXPLANT", {{"COYCODE", 1}, {"PLTCODE", "CRANE"}, {"PLTDESC", "Mobile crane"}, {"STATUS", "A"},
                            {"CHARGERATE", 45.00}, {"COSTRATE", 30.00}, {"TYPE", "Hour"}});
        addRow("CLIJOBS", {{"COYCODE", "1"}, {"JOBNO", "SMI01-4"}, {"CLICODE", "SMI01"}, {"CLIENTCOY", "SMI01-1"},
                           {"LINKCODE", "1-0"}, {"CLIJOBLINK", "SMI01-4-1-0"}, {"DESC", "Estimated job"},
                           {"JOBOPEN", 1}});
        dialogs.onForm<invoicing::TCBInvoiceDetailsForm>(
            [this](invoicing::TCBInvoiceDetailsForm& e) { return run(e, invoiceScript); });
        dialogs.onForm<invoicing::TCBJCInvoiceDetailsForm>(
            [this](invoicing::TCBJCInvoiceDetailsForm& e) { return run(e, jobCardScript); });
        dialogs.onForm<quotes::TCBQuoteDetailsForm>([this](quotes::TCBQuoteDetailsForm& e) {
            e.runShow();
            quoteScript(e);
            if (typed)
                typed(e);
            e.SaveBtnClick();
            return e.result();
        });
    }

    template <typename Editor>
    int run(Editor& editor, const std::function<void(Editor&)>& script)
    {
        editor.runShow();
        script(editor);
        if (typed)
            typed(editor);
        editor.SaveDetBitBtnClick();
        return editor.result();
    }

    void setCompany(Company company)
    {
        connection->exec("UPDATE CBCNTRL SET GSTEXCL = ?, USETABLE1 = ? WHERE COYCODE = 1",
                         {company == Company::AddsGst ? 1 : 0, company == Company::IncludesGst ? 0 : 1});
    }

    Stored read(const QString& table, const QString& keyField, const QString& key, const QString& lineField, int lineNo)
    {
        db::Query q(*connection);
        q.setSql(QStringLiteral("SELECT UNITCHAR, LINEAMT, LINEGST, LINEUNITS FROM %1 WHERE %2 = :sKey AND %3 = :iLine")
                     .arg(table, keyField, lineField));
        q.bind(QStringLiteral("sKey"), key);
        q.bind(QStringLiteral("iLine"), lineNo);
        q.open();
        EXPECT_FALSE(q.eof()) << table.toStdString() << " " << key.toStdString();
        return {q.asMoney("UNITCHAR"), q.asMoney("LINEAMT"), q.asMoney("LINEGST"), q.asQuantity("LINEUNITS")};
    }
    Stored invoiceLine(const invoicing::InvoiceRef& ref, int lineNo = 1)
    {
        return read("INVDETAIL", "INVCLICOY", ref.linkKey(), "INVLINENUM", lineNo);
    }

    // The invoice form on a new invoice (zero rated when asked) with one line typed into the
    // line editor.
    // The invoice form on a new, saved invoice: `describe` fills its header first.
    static void newInvoiceOnForm(invoicing::TBillingForm& form, const std::function<void()>& describe)
    {
        form.iCoyCode = 1;
        form.sClientCode = "SMI01";
        form.runShow();
        form.AddBtnClick();
        describe();
        form.SaveBtnClick();
    }

    invoicing::InvoiceRef throughInvoiceEditor(const Case& c)
    {
        invoicing::TBillingForm form;
        newInvoiceOnForm(form, [&] {
            form.ChargesDescrEdit->setText(c.name);
            form.CheckBox1->setChecked(c.kind == Kind::ZeroRated);
        });
        invoiceScript = [&c](invoicing::TCBInvoiceDetailsForm& e) {
            e.DescEdit->setText(c.name);
            typeLine(c, e.CodeEdit, e.UnitPriceEdit, e.UnitsEdit, [&e] { e.CodeEditChange(); });
        };
        form.AddLineBtnClick();
        return form.invoiceRef();
    }

    // Staff time or plant through the job-card line editor of job SMI01-3's invoice.
    invoicing::InvoiceRef throughJobCardEditor(const Case& c)
    {
        invoicing::TBillingForm form;
        newInvoiceOnForm(form, [&] { form.Edit2->setText("SMI01-3"); });
        jobCardScript = [&c](invoicing::TCBJCInvoiceDetailsForm& e) {
            if (c.kind == Kind::Labour) {
                e.PageControl->setCurrentWidget(e.LabourTab);
                e.EmpCodeEdit->setText("BOB");
                e.EmpCodeEditChange();
                e.HoursEdit->setText("2.5");
            } else {
                e.PageControl->setCurrentWidget(e.PlantTab);
                e.PltCodeEdit->setText("CRANE");
                e.PltCodeEditChange();
                e.PltUnitsEdit->setText("3");
            }
        };
        form.AddLineBtnClick();
        return form.invoiceRef();
    }

    // What a user types for a stock or free line: the code (which prices it), or a price.
    static void typeLine(const Case& c, QLineEdit* code, QLineEdit* price, QLineEdit* units,
                         const std::function<void()>& lookUp)
    {
        switch (c.kind) {
        case Kind::Plain:
        case Kind::ZeroRated:
            code->setText("PLAIN");
            lookUp();
            break;
        case Kind::Volume:
            code->setText("VOL");
            lookUp();
            units->setText("4");
            break;
        case Kind::Chain:
            code->setText("CHAIN");
            lookUp();
            units->setText("3");
            break;
        default:
            price->setText("50");
            units->setText("2");
            break;
        }
    }

    // A quick quote with the line typed into the quote line editor, and the invoice made of it.
    std::pair<Stored, Stored> throughQuote(const Case& c)
    {
        const quotes::QuoteRef quote{1, "SMI01", quotes::takeQuoteNumber(*connection, 1)};
        quotes::saveQuoteHeader(*connection, quote, {{}, QDate(2026, 4, 30), QDate(2026, 3, 2), c.name}, true);
        quotes::TQuickQuoteForm form;
        form.iCoyCode = 1;
        form.sClientCode = "SMI01";
        form.sInvNum = quote.quoteNo;
        form.runShow();
        quoteScript = [&c](quotes::TCBQuoteDetailsForm& e) {
            e.DescEdit->setText(c.name);
            typeLine(c, e.CodeEdit, e.UnitPriceEdit, e.UnitsEdit, [] {});
        };
        form.AddLineBtnClick();
        const Stored quoted = read("QUOTEDET", "QUOCLICOY", quote.linkKey(), "QUOLINENUM", 1);
        // The quote's print shows the GST its screen stored.
        quotes::TPrintQuickQuoteForm print(*connection);
        print.iCoyCode = 1;
        print.sQuoteNo = quote.quoteNo;
        print.sClientCoy = "SMI01-1";
        const QStringList printed = print.build().texts();
        const qsizetype gstCaption = printed.indexOf("Total G.S.T. :");
        EXPECT_TRUE(gstCaption >= 0 && printed.value(gstCaption + 1) == quoted.gst.text()) << qPrintable(printed.join("|"));
        EXPECT_EQ(quotes::createInvoiceFromQuote(*connection, quote, {QDate(2026, 3, 2), QDate(2026, 4, 20), c.name}),
                  quotes::QuoteInvoicing::Created);
        // The quote's invoice and its receivable carry that GST too.
        const invoicing::InvoiceRef invoiced{1, "SMI01", quotes::invoiceNumberOf(quote.quoteNo)};
        EXPECT_EQ(m(invGst(invoiced)), quoted.gst);
        EXPECT_EQ(m(number("SELECT MINUSGST FROM DEBTORS WHERE INVCLILNK = ?", {invoiced.linkKey()})),
                  m(invAmount(invoiced)) - quoted.gst);
        return {quoted, invoiceLine(invoiced)};
    }

    // The stock price a job's materials are charged from: the item's retail price, or the
    // volume price typed as a manual price.
    struct Material {
        QString code;
        Money price;
        Quantity units;
    };
    static Material material(const Case& c)
    {
        switch (c.kind) {
        case Kind::Volume:
            return {"VOL", m(9.90), Quantity::whole(4)};
        case Kind::Chain:
            return {"CHAIN", m(10.00), Quantity::whole(3)};
        default:
            return {"PLAIN", m(68.00), Quantity::whole(1)};
        }
    }

    // Charges the case to job SMI01-3 as quick entry does, and bills the job line by line.
    Stored throughQuickEntry(const Case& c)
    {
        const jobs::JobCardKey card = jobs::findChargedCard(*connection, 1, "SMI01-3").card;
        const stock::StockPricing pricing(company::companySettings(*connection, 1));
        if (c.kind == Kind::Labour) {
            jobs::postLabourEntry(*connection, card, {"BOB", "REP", "NT", QDate(2026, 3, 2), sys::Quantity::whole(10), "Service"});
        } else if (c.kind == Kind::Plant) {
            jobs::PlantEntry plant{"CRANE", "REP", QDate(2026, 3, 2), "Lift", sys::Quantity::whole(3), sys::Money::whole(135), 30.00};
            jobs::postPlantEntry(*connection, card, plant);
        } else {
            const Material item = material(c);
            jobs::MaterialsEntry entry;
            entry.matCode = item.code;
            entry.matDate = QDate(2026, 3, 2);
            entry.units = item.units;
            entry.unitPrice = item.price;
            entry.calcType = "R";
            entry.charge = jobs::stockCharge(pricing, item.price,
                                             stock::basisOf(*stock::findStockItem(*connection, 1, item.code)),
                                             item.units, {}, {});
            jobs::postMaterialsEntry(*connection, card, entry);
        }
        return billed("SMI01-3");
    }

    // An estimate of job SMI01-4 with the case as its only line, posted to the job's ledgers and
    // billed line by line.
    Stored throughEstimate(const Case& c)
    {
        const jobs::JobCardKey job{
            .coyCode = 1, .cliCode = "SMI01", .jobNo = "SMI01-4", .cliJobLink = "SMI01-4-1-0", .clientCoy = "SMI01-1"};
        const QString quoteNo = quotes::addEstimate(*connection, job, c.name, QDate(2026, 3, 2));
        const quotes::LineOwner owner{1, quoteNo, "SMI01-4", "SMI01"};
        const stock::StockPricing pricing(company::companySettings(*connection, 1));
        if (c.kind == Kind::Labour) {
            quotes::saveLabourLine(*connection, owner,
                                   {"BOB", "REP", "Service", "NT", Quantity::whole(10), m(120), m(200)});
        } else if (c.kind == Kind::Plant) {
            quotes::savePlantLine(*connection, owner, {"CRANE", "REP", "Lift", Quantity::whole(3), m(90), m(135)});
        } else {
            const Material item = material(c);
            quotes::MaterialLine line;
            line.matCode = item.code;
            line.calcType = "R";
            line.quantity = item.units;
            line.unitPrice = item.price;
            line.charge = quotes::materialLineCharge(
                pricing, item.price, stock::basisOf(*stock::findStockItem(*connection, 1, item.code)), item.units, {}, {});
            quotes::saveMaterialLine(*connection, owner, line);
        }
        jobs::JobCardKey card = jobs::findChargedCard(*connection, 1, "SMI01-4").card;
        EXPECT_EQ(quotes::postEstimateToLedgers(*connection, card, "SMI01", quoteNo, QDate(2026, 3, 2)),
                  quotes::PostOutcome::Posted);
        const Stored line = billed("SMI01-4");
        // A job takes one estimate: the next case posts onto emptied ledgers.
        for (const char* table : {"TSLEDGER", "MATLEDG", "PLTLEDGER"})
            connection->exec(QStringLiteral("DELETE FROM %1 WHERE LNKCLIJOB = 'SMI01-4-1-0'").arg(table));
        return line;
    }

    // The job invoice of the job's unbilled rows, one line per row; its single line.
    Stored billed(const QString& jobNo)
    {
        invoicing::JobBillingRequest r;
        r.coyCode = 1;
        r.clientCoy = "SMI01-1";
        r.jobNo = jobNo;
        r.billTo = QDate(2026, 3, 31);
        r.dueDate = QDate(2026, 4, 30);
        r.itemised = true;
        const invoicing::JobBillingResult result = invoicing::billJob(*connection, r);
        EXPECT_EQ(result.status, invoicing::JobBillingResult::Status::Billed);
        EXPECT_EQ(result.plan.lines.size(), 1);
        return invoiceLine({1, "SMI01", result.invoiceNo});
    }

    // A customer order of the case's item, and the invoice made of it.
    Stored throughOrder(const Case& c)
    {
        const QString order = invoicing::takeCustomerOrderNumber(*connection, 1);
        invoicing::saveCustomerOrder(*connection, 1, order, {"SMI01", c.name, QDate(2026, 3, 2), QDate(2026, 3, 9)}, true);
        const Material item = material(c);
        invoicing::OrderLineEntry line;
        line.stockNo = item.code;
        line.description = c.name;
        line.ordered = item.units;
        line.unitPrice = item.price;
        line.total = item.price.times(item.units);
        invoicing::saveOrderLine(*connection, 1, order, 0, line);
        invoicing::OrderInvoiceEntry entry;
        entry.cliCode = "SMI01";
        entry.orderNo = order;
        entry.billingDate = QDate(2026, 3, 2);
        entry.dueDate = QDate(2026, 4, 2);
        entry.taxExempt = c.kind == Kind::ZeroRated;
        const invoicing::OrderInvoice made = invoicing::invoiceCustomerOrder(*connection, 1, entry);
        EXPECT_TRUE(made.made) << made.error.toStdString();
        return invoiceLine({1, "SMI01", made.invoiceNo});
    }

    // A recurring copy of an invoice.
    Stored throughRecurringCopy(const invoicing::InvoiceRef& source)
    {
        invoicing::RecurringEntry entry;
        entry.cliCode = "SMI01";
        entry.invoiceNo = source.invoiceNo;
        entry.descr = "Monthly";
        entry.amount = Money::fromDouble(invAmount(source));
        entry.gst = Money::fromDouble(invGst(source));
        entry.nextRun = QDate(2026, 3, 2);
        entry.runDate = QDate(2026, 3, 20);
        const qint64 id = invoicing::addRecurringDefinition(*connection, 1, entry);
        const invoicing::RecurringRun run =
            invoicing::runRecurringInvoice(*connection, 1, id, QDate(2026, 3, 2), QDate(2026, 3, 2));
        EXPECT_EQ(run.outcome, invoicing::RecurringOutcome::Made) << run.error.toStdString();
        return invoiceLine({1, "SMI01", run.invoiceNo});
    }

    std::function<void(invoicing::TCBInvoiceDetailsForm&)> invoiceScript;
    std::function<void(invoicing::TCBJCInvoiceDetailsForm&)> jobCardScript;
    std::function<void(quotes::TCBQuoteDetailsForm&)> quoteScript;
    // Runs on each line editor after its script, before the line is saved.
    std::function<void(QDialog&)> typed;
};

TEST_F(PricingRule, EveryWriterGivesTheSameChargeAndGst)
{
    sys::FixedClock clock(QDate(2026, 3, 2));
    for (const Company company : {Company::AddsGst, Company::IncludesGst, Company::IncludesGstStockExcludes}) {
        setCompany(company);
        const stock::StockPricing pricing(company::companySettings(*connection, 1));
        for (const Case& c : kCases) {
            const Money amount = m(company == Company::AddsGst       ? c.netAmount
                                   : company == Company::IncludesGst ? c.grossAmount
                                                                     : c.mixedAmount);
            const Money gst = m(company == Company::AddsGst       ? c.netGst
                                : company == Company::IncludesGst ? c.grossGst
                                                                  : c.mixedGst);
            const std::string where = std::string(company == Company::AddsGst       ? "GST added: "
                                                  : company == Company::IncludesGst ? "GST included: "
                                                                                    : "GST included, stock without: ")
                                      + c.name;
            // A price with GST where GST is added is charged as the shelf shows it: the line's
            // total is the shelf price times the units, whatever its unit rate rounds to.
            const bool shelf = company == Company::AddsGst && c.kind == Kind::Chain;
            const auto check = [&](const Stored& line, const char* path) {
                EXPECT_EQ(line.amount, amount) << where << " through " << path;
                EXPECT_EQ(line.gst, gst) << where << " through " << path;
                // The printed unit rate times the quantity gives the line's total.
                if (!shelf) {
                    EXPECT_EQ(line.unitPrice.times(line.units), line.amount) << where << " through " << path;
                }
            };
            const bool jobWork = c.kind == Kind::Labour || c.kind == Kind::Plant;
            if (jobWork) {
                check(invoiceLine(throughJobCardEditor(c)), "the job-card line editor");
            } else {
                const invoicing::InvoiceRef invoice = throughInvoiceEditor(c);
                check(invoiceLine(invoice), "the invoice line editor");
                // What the invoice adds to its total and GST.
                EXPECT_EQ(m(invAmount(invoice)), pricing.totalOf(amount, gst)) << where;
                EXPECT_EQ(m(invGst(invoice)), gst) << where;
                check(throughRecurringCopy(invoice), "a recurring copy");
            }
            if (c.kind != Kind::ZeroRated && !jobWork) {
                const auto [quoted, invoiced] = throughQuote(c);
                check(quoted, "a quote");
                check(invoiced, "the quote's invoice");
            }
            if (c.kind != Kind::ZeroRated && c.kind != Kind::Free) {
                check(throughQuickEntry(c), "quick entry and its job invoice");
                check(throughEstimate(c), "an estimate and its job invoice");
            }
            if (c.kind == Kind::Plain || c.kind == Kind::Volume || c.kind == Kind::Chain || c.kind == Kind::ZeroRated)
                check(throughOrder(c), "a customer order and its invoice");
        }
    }
}

// The three line editors with a plain item and with a chain item (its volume discounts shown in
// place of the prices): Tab visits the line's boxes in the order each editor shows them, and
// each editor opens whole on a 1024 x 768 screen with nothing drawn over anything else.
TEST_F(PricingRule, TheLineEditorsKeepTheirTabOrderAndFitASmallScreen)
{
    sys::FixedClock clock(QDate(2026, 3, 2));
    setCompany(Company::AddsGst);
    QStringList pictures;
    for (const Kind kind : {Kind::Plain, Kind::Chain}) {
        const Case& c = kCases[kind == Kind::Plain ? 0 : 2];
        const QString item = kind == Kind::Plain ? QStringLiteral("-plain.png") : QStringLiteral("-chain.png");
        // The boxes of the line in the order Tab should visit them.
        const auto expectTabOrder = [&](QDialog& form, QList<QWidget*> expected, QCheckBox* overRide,
                                        const QList<QWidget*>& buttons, const QString& picture) {
            if (kind == Kind::Chain)
                expected.append(overRide);
            expected += buttons;
            testing_support::showWithinTheScreen(form, picture, "ZRC_SCREENSHOTS");
            testing_support::expectNothingOverlaps(form, picture);
            QList<QWidget*> order;
            for (QWidget* stop : testing_support::tabStops(expected.first()))
                if (expected.contains(stop) || stop == overRide)
                    order.append(stop);
            EXPECT_EQ(order, expected) << picture.toStdString();
            pictures.append(picture);
        };
        typed = [&](QDialog& form) {
            if (auto* e = dynamic_cast<invoicing::TCBJCInvoiceDetailsForm*>(&form)) {
                QWidget* tab = e->PageControl->currentWidget();
                e->PageControl->setCurrentWidget(e->GenTab);
                typeLine(c, e->CodeEdit, e->UnitPriceEdit, e->UnitsEdit, [e] { e->CodeEditChange(); });
                expectTabOrder(*e,
                               {e->DescEdit, e->CodeEdit, e->SpeedButton5, e->UnitPriceEdit, e->DiscountEdit,
                                e->UnitsEdit, e->ChargeEdit, e->TaxEdit, e->UnitTextEdit},
                               e->OverRideCheck, {e->SaveDetBitBtn, e->CancelDetBitBtn}, "job-card-line-editor" + item);
                e->PageControl->setCurrentWidget(tab);
            } else if (auto* e = dynamic_cast<invoicing::TCBInvoiceDetailsForm*>(&form)) {
                expectTabOrder(*e,
                               {e->DescEdit, e->CodeEdit, e->SpeedButton5, e->UnitPriceEdit, e->DiscountEdit,
                                e->UnitsEdit, e->ChargeEdit, e->TaxEdit, e->UnitTextEdit},
                               e->OverRideCheck, {e->SaveDetBitBtn, e->CancelDetBitBtn}, "invoice-line-editor" + item);
            } else if (auto* e = dynamic_cast<quotes::TCBQuoteDetailsForm*>(&form)) {
                expectTabOrder(*e,
                               {e->DescEdit, e->CodeEdit, e->CodePickBtn, e->UnitPriceEdit, e->DiscountEdit,
                                e->UnitTextEdit, e->UnitsEdit, e->ChargeEdit, e->TaxEdit},
                               e->OverRideCheck, {e->SaveBtn, e->CancelBtn}, "quote-line-editor" + item);
            }
        };
        throughInvoiceEditor(c);
        throughJobCardEditor(kCases[5]);
        throughQuote(c);
    }
    EXPECT_EQ(pictures.size(), 6) << qPrintable(pictures.join(' '));
}

} // namespace
} // namespace invoicing_tests
