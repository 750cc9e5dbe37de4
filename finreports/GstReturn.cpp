// The GST return: selections, boxes, next period, finalising and the audit sections.
#include "finreports/GstReturn.h"

#include <algorithm>

#include <QMap>

#include "company/JournalLines.h"
#include "platform/db/Connection.h"
#include "platform/db/GstLock.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/system/Display.h"

namespace finreports {

namespace {

// A selection as SQL: the rows of its table that the return reads (FROM and WHERE with :coy,
// :start and :end: the same for every selection of the table), the condition that picks the
// selection's rows among them, and the columns of its two sums and of the audit lists. The
// selections of one table are summed by one query, so that the boxes read each table once.
struct SelectionSql {
    // Ends inside an open WHERE clause, because rows() and the summing query both append further
    // AND terms to it. Selections are grouped by comparing this text, so two selections of one
    // table must build it character for character alike to share a query.
    QString from;
    // May hold a bare OR or AND at its top level, so it has to be put in brackets wherever it
    // joins other terms.
    QString condition;
    // Column expressions rather than plain names: the cash journal's carry the alias L, the other
    // tables' carry none, to match the table names given in `from`.
    QString code, description, date, amount, gst;
    // On the cash journal, the part of `condition` that picks the accounts: the lines of other
    // accounts are never read.
    QString accounts;
    QString rows() const { return from + QStringLiteral(" AND (") + condition + QLatin1Char(')'); }
};

// True in SQL for a field with something other than blanks in it; null and all-blank values both
// count as empty.
QString notEmpty(const QString& field)
{
    return QStringLiteral("TRIM(COALESCE(%1, '')) <> ''").arg(field);
}

// The alias is put directly in front of the column, so it must bring its own dot, as in "L.";
// without one the column stands bare, for queries that name a single table. A null GSTCALC counts
// as 0, that is, open.
QString open(const QString& alias = {})
{
    return QStringLiteral("COALESCE(%1GSTCALC, 0) = 0").arg(alias);
}

// A cash-journal line that a return on the payments or hybrid basis counts: open, or counted
// through the document it settles, which those bases do not count.
QString openToCashBasis()
{
    return QStringLiteral("COALESCE(L.GSTCALC, 0) IN (%1, %2)").arg(db::GstOpen).arg(db::GstThroughDocument);
}

// Builds the selections that read the cash journal. The account supplies the type, the GSTAPPLIES
// test and the business share, while `lineConditions` tests the line itself. Whether a line is
// open is left to the caller and kept out of the shared FROM text, because the bases differ on
// which GSTCALC values count.
SelectionSql cashSelection(const QString& typeCode, const QString& allocation, const QString& lineConditions)
{
    // Kept apart from the line conditions because it is used twice: at the head of the condition,
    // and alone in `accounts`, from which the summing query makes its account filter.
    const QString accounts = QStringLiteral("A.TYPECODE = '%1' AND %2").arg(typeCode, allocation);
    return {QStringLiteral("FROM CBACTTR L JOIN CBACCDET A ON A.COYCODE = L.COYCODE AND A.ACCTCODE = L.ACCTCODE "
                           "WHERE L.COYCODE = :coy AND A.GSTAPPLIES = 1 AND L.TRANDATE >= :start AND L.TRANDATE <= :end"),
            accounts + QStringLiteral(" AND ") + lineConditions,
            QStringLiteral("L.ACCTCODE"),
            QStringLiteral("L.DESC"),
            QStringLiteral("L.TRANDATE"),
            QStringLiteral("L.BUSAMT"),
            QStringLiteral("L.GSTAMT"),
            accounts};
}

// A cash line that pays a supplier charge: on the invoice basis the charge is the purchase. A
// payment's line that settles a charge says so on that basis (db::GstThroughDocument) and is
// left out as not open.
QString notChargePayment()
{
    // Starts with AND, so it can only follow another condition. A line drops out when it has both
    // the cash reason and a supplier code; a cash line without a supplier code remains a purchase.
    return QStringLiteral(" AND NOT (L.REASON = '%1' AND TRIM(COALESCE(L.SUPPCODE, '')) <> '')").arg(company::reason::Cash);
}

// `party` names the column that must be filled, which is what separates customer notes from
// supplier notes in the one table; `crdr` then picks debits or credits. A note with CLICODE filled
// and CRDR 'DR' is thus a customer debit.
SelectionSql noteSelection(const QString& party, const QString& crdr)
{
    return {QStringLiteral("FROM CBNOTES WHERE COYCODE = :coy AND CRDR_DATE >= :start AND CRDR_DATE <= :end AND ") + open(),
            QStringLiteral("%1 AND CRDR = '%2'").arg(notEmpty(party), crdr),
            QStringLiteral("INVCODLINE"), QStringLiteral("DESC"), QStringLiteral("CRDR_DATE"),
            QStringLiteral("CRDRAMOUNT"), QStringLiteral("GSTAMT")};
}

// The one place where a selection's rows are defined. The box sums and the audit lists both build
// their queries from it, so a changed condition here moves the boxes and the lists together.
SelectionSql selectionSql(GstSelection selection)
{
    // ALLOCPER is the private share of an account: 0 or null is wholly business, and 100 is wholly
    // private and matches neither this condition nor the next. An account at 40 is partly private,
    // so its GST goes to the adjustments and not to the purchases.
    const QString wholly = QStringLiteral("COALESCE(A.ALLOCPER, 0) = 0");
    const QString partly = QStringLiteral("COALESCE(A.ALLOCPER, 0) <> 0 AND COALESCE(A.ALLOCPER, 0) <> 100");
    // The open test is part of the shared FROM text here, since both invoice selections need it.
    // Declared once, the text is the same for both, which lets them be summed by one query.
    const QString invoices = QStringLiteral("FROM CBINVOICE WHERE COYCODE = :coy AND INVDATE >= :start "
                                            "AND INVDATE <= :end AND ") + open();
    // HASGST = 1 sits in the shared part, so charges without GST reach neither the purchases nor
    // the part-private adjustments.
    const QString charges = QStringLiteral("FROM CREDITORS WHERE COYCODE = :coy AND ENTRYDATE >= :start "
                                           "AND ENTRYDATE <= :end AND %1 AND HASGST = 1").arg(open());
    switch (selection) {
    // A zero-rated receipt carries no GST flag (no GST was worked out on it), yet it is income
    // the return declares.
    case GstSelection::CashIncome:
        return cashSelection(QStringLiteral("INC"), wholly,
                             QStringLiteral("(COALESCE(L.HASGST, 0) <> 0 OR COALESCE(L.ZERORATED, 0) = 1)"));
    case GstSelection::ZeroRatedCashIncome:
        return cashSelection(QStringLiteral("INC"), wholly, QStringLiteral("COALESCE(L.ZERORATED, 0) = 1"));
    case GstSelection::CashExpenses:
        return cashSelection(QStringLiteral("EXP"), wholly,
                             QStringLiteral("COALESCE(L.HASGST, 0) <> 0 AND COALESCE(L.ZERORATED, 0) = 0 AND ")
                                 + openToCashBasis());
    case GstSelection::PrivateUseAdjustments:
        return cashSelection(QStringLiteral("EXP"), partly,
                             QStringLiteral("COALESCE(L.ZERORATED, 0) = 0 AND ") + openToCashBasis());
    case GstSelection::JournalIncome:
        return cashSelection(QStringLiteral("INC"), wholly,
                             QStringLiteral("(COALESCE(L.HASGST, 0) <> 0 OR COALESCE(L.ZERORATED, 0) = 1) AND L.REASON = '%1' AND ")
                                     .arg(company::reason::Journal)
                                 + open("L."));
    case GstSelection::ZeroRatedJournalIncome:
        return cashSelection(QStringLiteral("INC"), wholly,
                             QStringLiteral("COALESCE(L.ZERORATED, 0) = 1 AND L.REASON = '%1' AND ").arg(company::reason::Journal)
                                 + open("L."));
    // Takes the zero-rated invoices as well; they are declared in Box 5 and then taken off through
    // Box 6. The condition 1 = 1 stands in because the query builders need some text between their
    // brackets.
    case GstSelection::CustomerInvoices:
        return {invoices, QStringLiteral("1 = 1"), QStringLiteral("INVOICENO"), QStringLiteral("DESC"), QStringLiteral("INVDATE"),
                QStringLiteral("INVAMOUNT"), QStringLiteral("INVGST")};
    case GstSelection::ZeroRatedInvoices:
        return {invoices, QStringLiteral("ZERORATED = 1"), QStringLiteral("INVOICENO"), QStringLiteral("DESC"),
                QStringLiteral("INVDATE"), QStringLiteral("INVAMOUNT"), QStringLiteral("INVGST")};
    case GstSelection::CustomerDebits: return noteSelection(QStringLiteral("CLICODE"), QStringLiteral("DR"));
    case GstSelection::CustomerCredits: return noteSelection(QStringLiteral("CLICODE"), QStringLiteral("CR"));
    case GstSelection::SupplierDebits: return noteSelection(QStringLiteral("SUPPCODE"), QStringLiteral("DR"));
    case GstSelection::SupplierCredits: return noteSelection(QStringLiteral("SUPPCODE"), QStringLiteral("CR"));
    case GstSelection::SupplierRefunds:
        return {QStringLiteral("FROM TRANJOU WHERE COYCODE = :coy AND PAY_DATE >= :start AND PAY_DATE <= :end AND ") + open(),
                notEmpty(QStringLiteral("SUPPCOY")), QStringLiteral("INVOICENO"), QStringLiteral("NARRATIVE"),
                QStringLiteral("PAY_DATE"), QStringLiteral("AMOUNT"), QStringLiteral("GSTAMT")};
    // A charge whose business amount equals its whole amount is a plain purchase. A charge of 115
    // with BUSAMT 115 falls here, and one of 115 with BUSAMT 80 under the part-private charges, so
    // no charge can be in both.
    case GstSelection::SupplierCharges:
        return {charges, QStringLiteral("AMOUNT = BUSAMT"), QStringLiteral("INVOICENO"), QStringLiteral("DESC"),
                QStringLiteral("ENTRYDATE"), QStringLiteral("BUSAMT"), QStringLiteral("GSTAMOUNT")};
    // Only the GST of these rows reaches a box, as part of Box 13, so rows with no GST are left
    // out.
    case GstSelection::PartPrivateCharges:
        return {charges, QStringLiteral("AMOUNT <> BUSAMT AND GSTAMOUNT <> 0"), QStringLiteral("INVOICENO"),
                QStringLiteral("DESC"), QStringLiteral("ENTRYDATE"), QStringLiteral("BUSAMT"), QStringLiteral("GSTAMOUNT")};
    case GstSelection::BankPurchases:
        return cashSelection(QStringLiteral("EXP"), wholly,
                             QStringLiteral("COALESCE(L.HASGST, 0) <> 0 AND COALESCE(L.ZERORATED, 0) = 0 AND ") + open("L.")
                                 + notChargePayment());
    case GstSelection::BankPrivateUse:
        return cashSelection(QStringLiteral("EXP"), partly,
                             QStringLiteral("COALESCE(L.ZERORATED, 0) = 0 AND ") + open("L.") + notChargePayment());
    case GstSelection::WriteOffs:
        return {QStringLiteral("FROM WRITEOFF WHERE COYCODE = :coy AND ENT_DATE >= :start AND ENT_DATE <= :end AND ") + open(),
                notEmpty(QStringLiteral("INVOICENO")), QStringLiteral("INVOICENO"), QStringLiteral("NARRATIVE"),
                QStringLiteral("ENT_DATE"), QStringLiteral("AMOUNT"), QStringLiteral("GSTAMT")};
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // that warns of unhandled enumerators can point out a selection added without its SQL.
    return {};
}

// The company is bound as text because the COYCODE columns read here are compared with text,
// whereas CBGST is keyed by the number in COYNO. Both dates are inclusive in the selections.
void bindPeriod(db::Query& q, int coy, const GstPeriod& period)
{
    q.bind(QStringLiteral(":coy"), QString::number(coy));
    q.bind(QStringLiteral(":start"), period.start);
    q.bind(QStringLiteral(":end"), period.end);
}

// Speaks of the income half alone. The hybrid basis takes income from invoices but expenses from
// the cash journal, so this must not be used to choose the expense side.
bool isInvoiceSide(const QString& basis)
{
    return basis == kGstInvoice || basis == kGstHybrid;
}

// For an amount that includes GST: at 12.5 % the divisor is 100 / 12.5 + 1 = 9, so 90 holds 10 of
// GST. The rate must not be 0; boxCaption deals with that case before calling.
QString divisorText(double rate)
{
    return sys::fixedText(100.0 / rate + 1.0, 2);
}

} // namespace

// Counts the month of `start` as the first month, whatever its day, and a month count below 1 as
// 1. From 15 January 2024 with two months, the first is 1 January, one month on is 1 February, and
// the end is 29 February 2024.
QDate gstPeriodEnd(const QDate& start, int months)
{
    if (!start.isValid())
        return {};
    // Counting from the first of the month keeps addMonths from shortening the day, as it would
    // when going from the 31st into a month of 30 days.
    const QDate first(start.year(), start.month(), 1);
    const QDate last = first.addMonths(std::max(months, 1) - 1);
    return QDate(last.year(), last.month(), last.daysInMonth());
}

// Continues from the return saved last, by identity and not by latest end date. With no return for
// the company, or one without a valid end date, there is nothing to continue from and the result
// is empty.
std::optional<GstPeriod> nextGstPeriod(db::Connection& connection, int coy, int months)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT GSTENDDATE FROM CBGST WHERE COYNO = ? ORDER BY %1 DESC LIMIT 1").arg(db::identity()));
    q.bind(1, coy);
    q.open();
    if (q.eof() || !q.asDate(QStringLiteral("GSTENDDATE")).isValid())
        return std::nullopt;
    const QDate last = q.asDate(QStringLiteral("GSTENDDATE"));
    // Goes to the first of the last month before adding one, so the new period starts on a first
    // even if the saved one ended mid-month. An end of 31 December gives 1 January of the next
    // year.
    const QDate start = QDate(last.year(), last.month(), 1).addMonths(1);
    return GstPeriod{start, gstPeriodEnd(start, months)};
}

// Days are counted from the period end, not set to a fixed day of the month: 31 March gives 28
// April, and 30 April gives 28 May.
QDate gstDueDate(const QDate& end)
{
    return end.addDays(28);
}

// Two days later than gstDueDate for the same period: 31 March gives 30 April here.
QDate gstReprintDueDate(const QDate& end)
{
    return end.addDays(30);
}

namespace {

// The sums of `selections`, the selections of each table summed by one query over its rows.
QMap<GstSelection, GstSums> sumGstSelections(db::Connection& connection, const QList<GstSelection>& selections, int coy,
                                             const GstPeriod& period)
{
    // The selections of one table, in the order they were asked for.
    QList<std::pair<QString, QList<GstSelection>>> tables;
    // Groups by the FROM text. The fourteen selections of the invoice basis come down to six
    // queries, and the four of the payments basis to one. A selection asked for twice is kept
    // once.
    for (const GstSelection selection : selections) {
        const QString from = selectionSql(selection).from;
        auto table = std::find_if(tables.begin(), tables.end(), [&](const auto& t) { return t.first == from; });
        if (table == tables.end())
            tables.append({from, {selection}});
        else if (!table->second.contains(selection))
            table->second.append(selection);
    }
    QMap<GstSelection, GstSums> sums;
    for (const auto& [from, members] : tables) {
        QStringList columns;
        QStringList conditions;
        QStringList accounts;
        // The position of a member in its list numbers its result columns, AMT0 and GST0 onwards,
        // and the reading loop below relies on the same numbering.
        for (int i = 0; i < members.size(); ++i) {
            const SelectionSql s = selectionSql(members[i]);
            // Each condition gets its own brackets because they are joined by OR below and some
            // contain an OR themselves.
            conditions << QLatin1Char('(') + s.condition + QLatin1Char(')');
            const QString account = QLatin1Char('(') + s.accounts + QLatin1Char(')');
            if (!s.accounts.isEmpty() && !accounts.contains(account))
                accounts << account;
            // A lone selection needs no CASE: the WHERE clause already leaves only its rows.
            if (members.size() == 1) {
                columns << QStringLiteral("SUM(%1) AS AMT0, SUM(%2) AS GST0").arg(s.amount, s.gst);
            } else {
                // One row may count in several sums. An ordinary invoice of 115 and a zero-rated
                // one of 200 give 315 for all invoices and 200 for the zero-rated. The three texts
                // are filled in by one arg call, and the index goes into the remaining %4
                // afterwards, so a condition must not contain a percent sign followed by a digit.
                columns << QStringLiteral("SUM(CASE WHEN %1 THEN %2 ELSE 0 END) AS AMT%4, "
                                          "SUM(CASE WHEN %1 THEN %3 ELSE 0 END) AS GST%4")
                               .arg(conditions.last(), s.amount, s.gst)
                               .arg(i);
            }
        }
        // The accounts' own part first: an engine that reads the accounts first then reads only
        // their lines.
        const QString accountFilter =
            accounts.isEmpty() ? QString() : QStringLiteral(" AND (") + accounts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        db::Query q(connection);
        // The conditions are repeated in the WHERE clause, joined by OR, so rows that belong to
        // none of the members are not read into the sums. The account filter follows from the
        // conditions and does not change the result.
        q.setSql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QLatin1Char(' ') + from + accountFilter
                 + QStringLiteral(" AND (") + conditions.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
        bindPeriod(q, coy, period);
        q.open();
        for (int i = 0; i < members.size(); ++i)
            sums.insert(members[i], {q.asMoney(QStringLiteral("AMT%1").arg(i)), q.asMoney(QStringLiteral("GST%1").arg(i))});
    }
    return sums;
}

} // namespace

// Works out just the boxes that are sums and differences of others; Boxes 5, 6, 8, 9, 11, 12 and
// 13 must be set first. With Box 8 at 15, Box 9 at 0, Box 12 at 10 and Box 13 at 2, Box 10 is 15,
// Box 14 is 12 and Box 15 is 3.
void completeGstBoxes(GstBoxes& b)
{
    b.box7 = b.box5 - b.box6;
    b.box10 = b.box8 + b.box9;
    b.box14 = b.box12 + b.box13;
    b.box15 = b.box10 - b.box14;
}

// Chooses the selections for each half of the return, reads them together, then fills the boxes.
// The GST in Boxes 8 and 12 is the sum of the GST held on the rows; no rate is applied, which is
// why none is passed in. A basis that is neither invoice nor hybrid is worked as payments.
GstBoxes calculateGstBoxes(db::Connection& connection, int coy, const QString& basis, const GstPeriod& period,
                           const GstEntries& entries)
{
    using S = GstSelection;
    // The two flags differ on the hybrid basis only, where income comes from invoices and expenses
    // from the cash journal.
    const bool invoiceIncome = isInvoiceSide(basis);
    const bool invoiceExpenses = basis == kGstInvoice;
    QList<S> wanted;
    if (invoiceIncome)
        wanted << S::CustomerInvoices << S::ZeroRatedInvoices << S::CustomerDebits << S::SupplierRefunds
               << S::SupplierCredits << S::JournalIncome << S::ZeroRatedJournalIncome;
    else
        wanted << S::CashIncome << S::ZeroRatedCashIncome;
    if (invoiceExpenses)
        wanted << S::SupplierCharges << S::PartPrivateCharges << S::WriteOffs << S::SupplierDebits << S::CustomerCredits
               << S::BankPurchases << S::BankPrivateUse;
    else
        wanted << S::CashExpenses << S::PrivateUseAdjustments;
    // One read of each table the basis counts from.
    const QMap<S, GstSums> sums = sumGstSelections(connection, wanted, coy, period);
    // A selection missing from `wanted` yields an empty sum without any error, so each one used
    // below must also be listed above under the same basis.
    const auto sum = [&](S s) { return sums.value(s); };

    GstBoxes b;
    sys::Money incomeGst;
    if (invoiceIncome) {
        const GstSums invoices = sum(S::CustomerInvoices);
        const GstSums zero = sum(S::ZeroRatedInvoices);
        const GstSums debits = sum(S::CustomerDebits);
        const GstSums refunds = sum(S::SupplierRefunds);
        const GstSums credits = sum(S::SupplierCredits);
        const GstSums journals = sum(S::JournalIncome);
        const GstSums zeroJournals = sum(S::ZeroRatedJournalIncome);
        // Supplier refunds and supplier credits count as income here, as customer credits and
        // write-offs count as expenses below, instead of being taken off the other side.
        b.box5 = invoices.amount + debits.amount + refunds.amount + credits.amount + journals.amount;
        b.box6 = zero.amount + zeroJournals.amount;
        // The zero-rated rows are also part of the invoice and journal sums, so whatever GST they
        // carry is taken off again, in step with Box 6 being taken off Box 5.
        incomeGst = invoices.gst + debits.gst + refunds.gst + credits.gst + journals.gst - zero.gst - zeroJournals.gst;
    } else {
        const GstSums income = sum(S::CashIncome);
        const GstSums zero = sum(S::ZeroRatedCashIncome);
        b.box5 = income.amount;
        b.box6 = zero.amount;
        incomeGst = income.gst - zero.gst;
    }
    // completeGstBoxes works this out again, but the test for Box 8 on the next line needs it
    // already.
    b.box7 = b.box5 - b.box6;
    // When the taxable income comes to nothing, no GST is declared on it, even if the GST of the
    // rows leaves a remainder.
    b.box8 = b.box7.isZero() ? sys::Money() : incomeGst;
    // The typed figure counts on the payments and hybrid bases; on the invoice basis whatever was
    // entered is ignored.
    b.box9 = basis == kGstInvoice ? sys::Money() : entries.box9;

    sys::Money expenseGst;
    if (invoiceExpenses) {
        const GstSums charges = sum(S::SupplierCharges);
        const GstSums writeOffs = sum(S::WriteOffs);
        const GstSums debits = sum(S::SupplierDebits);
        const GstSums credits = sum(S::CustomerCredits);
        const GstSums bank = sum(S::BankPurchases);
        b.box11 = charges.amount + writeOffs.amount + debits.amount + credits.amount + bank.amount;
        expenseGst = charges.gst + writeOffs.gst + debits.gst + credits.gst + bank.gst;
        // Just the GST of the part-private purchases is claimed, together with the typed
        // adjustment; their amounts do not go into Box 11.
        b.box13 = sum(S::PartPrivateCharges).gst + sum(S::BankPrivateUse).gst + entries.manualAdjustment;
    } else {
        const GstSums expenses = sum(S::CashExpenses);
        b.box11 = expenses.amount;
        expenseGst = expenses.gst;
        b.box13 = sum(S::PrivateUseAdjustments).gst + entries.manualAdjustment;
    }
    b.box12 = b.box11.isZero() ? sys::Money() : expenseGst;
    completeGstBoxes(b);
    return b;
}

namespace {

// At 15 % the published form's multiply-by-three words; at any other rate "divide by" the
// divisor that gives the GST inside an amount; at 0 % no division at all.
QString boxCaption(double rate, int box, bool printed)
{
    // `box` is the box the amount is taken from, 7 or 11, not the one the caption belongs to, 8 or
    // 12.
    const QString amount = printed ? QStringLiteral("the amount in Box %1").arg(box) : QStringLiteral("Box %1").arg(box);
    // The fraction 3/23 is 15/115 exactly, whereas the divisor would be 7.666..., which two
    // decimals cannot hold. The comparison needs the rate to be precisely 15.
    if (rate == 15.0)
        return QStringLiteral("Multiply %1 by three (3) and divide by twenty-three (23).").arg(amount);
    // Must come before divisorText, which divides by the rate.
    if (rate <= 0)
        return QStringLiteral("No G.S.T. is charged at a rate of 0 %.");
    // The printed Box 12 caption keeps the form's two blanks before the divisor.
    const QString gap = printed && box == 11 ? QStringLiteral("  ") : QStringLiteral(" ");
    return QStringLiteral("Divide %1 by").arg(amount) + gap + divisorText(rate);
}

} // namespace

QString box8ScreenCaption(double rate)
{
    return boxCaption(rate, 7, false);
}

QString box12ScreenCaption(double rate)
{
    return boxCaption(rate, 11, false);
}

QString box8PrintCaption(double rate)
{
    return boxCaption(rate, 7, true);
}

QString box12PrintCaption(double rate)
{
    return boxCaption(rate, 11, true);
}

QString gstBasisWords(const QString& basis)
{
    if (basis == kGstPayments)
        return QStringLiteral("Payments Basis");
    if (basis == kGstInvoice)
        return QStringLiteral("Invoice Basis");
    if (basis == kGstHybrid)
        return QStringLiteral("Hybrid Basis");
    return {};
}

// One month has its own wording; two gives "TWO MONTHLY". The range test also guards the table
// lookup, so any count outside 1 to 12 gives an empty text.
QString gstPeriodWords(int months)
{
    static const char* const numbers[] = {"ONE",   "TWO",   "THREE", "FOUR",   "FIVE",   "SIX",
                                          "SEVEN", "EIGHT", "NINE",  "TEN", "ELEVEN", "TWELVE"};
    if (months == 1)
        return QStringLiteral("ONE MONTH");
    if (months < 1 || months > 12)
        return {};
    return QString::fromLatin1(numbers[months - 1]) + QStringLiteral(" MONTHLY");
}

namespace {

// Boxes are taken as they were stored and not worked out again, so a saved return keeps its
// figures whatever happens to the rows behind it.
SavedGstReturn readSaved(const db::Query& q, const GstTerms& current)
{
    SavedGstReturn r;
    r.id = q.recordId();
    r.period = {q.asDate(QStringLiteral("GSTBEGDATE")), q.asDate(QStringLiteral("GSTENDDATE"))};
    GstBoxes& b = r.boxes;
    b.box5 = q.asMoney(QStringLiteral("INCOME"));
    b.box6 = q.asMoney(QStringLiteral("ZERORATED"));
    b.box7 = q.asMoney(QStringLiteral("TOTSALES"));
    b.box8 = q.asMoney(QStringLiteral("INCOMEGST"));
    b.box9 = q.asMoney(QStringLiteral("SALEADJGST"));
    b.box10 = q.asMoney(QStringLiteral("GSTCOLLECT"));
    b.box11 = q.asMoney(QStringLiteral("PUREXP"));
    b.box12 = q.asMoney(QStringLiteral("EXPGST"));
    b.box13 = q.asMoney(QStringLiteral("CREDADJ"));
    b.box14 = q.asMoney(QStringLiteral("GSTCREDIT"));
    b.box15 = q.asMoney(QStringLiteral("GSTAMOUNT"));
    r.refund = q.asInt(QStringLiteral("REFUND")) != 0;
    // A data folder in which no return has been finalised since the terms were kept may lack these
    // columns, so their presence is checked before they are read.
    const bool kept = q.fieldNames().contains(QStringLiteral("GSTTYPE"), Qt::CaseInsensitive);
    const QString basis = kept ? q.asString(QStringLiteral("GSTTYPE")).trimmed() : QString();
    // The basis decides for all three terms: when it is missing or blank, the months and the rate
    // come from `current` too, so stored and current terms are not mixed.
    r.terms = basis.isEmpty() ? current
                              : GstTerms{basis, int(q.asInt(QStringLiteral("GSTPERIOD"))), q.asDouble(QStringLiteral("GSTPERCENT"))};
    return r;
}

// Opens the query itself; the caller sets the SQL and binds the values beforehand.
QList<SavedGstReturn> readSavedList(db::Query& q, const GstTerms& current)
{
    QList<SavedGstReturn> out;
    for (q.open(); !q.eof(); q.next())
        out.append(readSaved(q, current));
    return out;
}

} // namespace

QList<SavedGstReturn> savedGstReturns(db::Connection& connection, int coy, const GstTerms& current)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM CBGST WHERE COYNO = ? ORDER BY %1").arg(db::identity()));
    q.bind(1, coy);
    return readSavedList(q, current);
}

// Goes by the start date alone. For a range of February to March, a return of January to February
// is left out although it ends inside the range, and one of March to April is included.
QList<SavedGstReturn> savedGstReturnsStarting(db::Connection& connection, int coy, const GstPeriod& period,
                                              const GstTerms& current)
{
    db::Query q(connection);
    q.setSql(QStringLiteral("SELECT * FROM CBGST WHERE COYNO = ? AND GSTBEGDATE >= ? AND GSTBEGDATE <= ? ORDER BY %1")
                 .arg(db::identity()));
    q.bind(1, coy);
    q.bind(2, period.start);
    q.bind(3, period.end);
    return readSavedList(q, current);
}

// Refuses bad dates, a changed Box 9, an overlapping saved return and changed figures, in that
// order, before it marks any row. The recount has to come before the marking, since marked rows
// are no longer open and would drop out of it. The marks and the CBGST row share one transaction.
void finaliseGstReturn(db::Connection& connection, int coy, const GstWorkings& worked, const GstBoxes& shown,
                       const GstTerms& terms, const std::function<void(int step)>& stepDone)
{
    const GstPeriod& period = worked.period;
    if (!period.start.isValid() || !period.end.isValid() || period.end < period.start)
        throw GstRefusal(GstBadPeriodText);
    // Data folders made before the returns kept their terms get the three columns first, together
    // or not at all, and kept even when the finalising below is undone.
    if (!connection.hasField(QStringLiteral("CBGST"), QStringLiteral("GSTTYPE"))) {
        // Has a transaction of its own, finished before the main one starts. Because the three
        // columns are committed together, testing for GSTTYPE alone is enough to know that all of
        // them exist.
        db::Transaction columns(connection);
        connection.exec(QStringLiteral("ALTER TABLE CBGST ADD GSTTYPE CHAR(1)"));
        connection.exec(QStringLiteral("ALTER TABLE CBGST ADD GSTPERIOD INTEGER"));
        connection.exec(QStringLiteral("ALTER TABLE CBGST ADD GSTPERCENT DOUBLE"));
        columns.commit();
    }
    // Box 9 is typed, and Boxes 10 to 15 were worked out from it: one typed since is no figure of
    // this return until it is worked out again.
    if (shown.box9 != worked.boxes.box9)
        throw GstRefusal(GstFiguresChangedText);
    // COYCODE is compared as text in the marking statements, while COYNO in CBGST takes the number
    // itself.
    const QString company = QString::number(coy);
    const QVariantList keys{company, period.start, period.end};
    // The overlap test below looks for any shared day, not just for equal dates: with January to
    // February saved, February to March is refused, while March to April is accepted.
    db::Transaction transaction(connection);
    // Inside the transaction: a second workstation finalising the same period waits for this
    // one and then finds its return.
    if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM CBGST WHERE COYNO = ? AND GSTBEGDATE <= ? "
                                         "AND GSTENDDATE >= ?"),
                          {coy, period.end, period.start})
            .toInt()
        > 0)
        throw GstRefusal(GstPeriodSavedText);
    // The rows locked below are the rows these figures count: a row entered or changed since the
    // figures were worked out (here or on another workstation) changes them, and nothing is
    // locked that the saved return did not declare.
    if (calculateGstBoxes(connection, coy, terms.basis, period, worked.entries) != worked.boxes)
        throw GstRefusal(GstFiguresChangedText);

    // The cash journal: lines of every GST account that is not wholly private.
    // Its lines are the account's by the account code, as the boxes above counted them. A line
    // counted through the charge it pays is this return's own off the invoice basis only.
    const QString openLines = terms.basis == kGstInvoice
                                  ? QStringLiteral("COALESCE(GSTCALC, 0) = %1").arg(db::GstOpen)
                                  : QStringLiteral("COALESCE(GSTCALC, 0) IN (%1, %2)").arg(db::GstOpen).arg(db::GstThroughDocument);
    // The statement names no alias for the journal, so the open test is written without "L." here.
    // Leaving out just the accounts at 100 covers the wholly business and the partly private ones,
    // both of which the boxes count from.
    company::markJournalLinesCounted(connection,
                                     QStringLiteral("COYCODE = ? AND TRANDATE >= ? AND TRANDATE <= ? "
                                                    "AND %1 AND ACCTCODE IN (SELECT A.ACCTCODE "
                                                    "FROM CBACCDET A WHERE A.COYCODE = ? AND A.GSTAPPLIES = 1 "
                                                    "AND COALESCE(A.ALLOCPER, 0) <> 100)")
                                         .arg(openLines),
                                     {company, period.start, period.end, company}, period.end);
    // The journal is step 1 and the seven tables below are steps 2 to 8. Progress is reported
    // inside the transaction, so a reported step is not yet committed.
    int step = 1;
    if (stepDone)
        stepDone(step);
    // Marks the rows of one table dated within the period, both ends included, that still have
    // GSTCALC 0 or null; any other mark is left as it is. `further` narrows the rows and may be
    // empty. The placeholders must stay in the order of `keys`: company, start, end.
    auto mark = [&](const QString& table, const QString& dateField, const QString& further) {
        connection.exec(QStringLiteral("UPDATE %1 SET GSTCALC = 1 WHERE COYCODE = ? AND %2 >= ? AND %2 <= ? "
                                       "AND COALESCE(GSTCALC, 0) = 0%3")
                            .arg(table, dateField, further.isEmpty() ? QString() : QStringLiteral(" AND ") + further),
                        keys);
        if (stepDone)
            stepDone(++step);
    };
    // The cheque headers and details are marked along with the rest, although no selection sums
    // them. The tables marked do not depend on the basis.
    mark(QStringLiteral("CBCHHDR"), QStringLiteral("CHQDATE"), QStringLiteral("AMOUNT <> 0"));
    mark(QStringLiteral("CBCHQDET"), QStringLiteral("CHQDATE"), {});
    // The same condition as the write-offs selection, so a write-off without an invoice number
    // stays open.
    mark(QStringLiteral("WRITEOFF"), QStringLiteral("ENT_DATE"), notEmpty(QStringLiteral("INVOICENO")));
    mark(QStringLiteral("CBNOTES"), QStringLiteral("CRDR_DATE"), {});
    mark(QStringLiteral("CREDITORS"), QStringLiteral("ENTRYDATE"), {});
    // Every invoice the return counted, whichever screen made it.
    mark(QStringLiteral("CBINVOICE"), QStringLiteral("INVDATE"), {});
    mark(QStringLiteral("TRANJOU"), QStringLiteral("PAY_DATE"), {});

    const GstBoxes& boxes = shown;
    // The column names must match those readSaved looks up, since reprints are made from this row.
    // The last three keep the terms of this return, so a later change of the company's basis or
    // rate does not alter how it prints.
    QVariantMap row{{QStringLiteral("COYNO"), coy},
                    {QStringLiteral("GSTBEGDATE"), period.start},
                    {QStringLiteral("GSTENDDATE"), period.end},
                    {QStringLiteral("INCOME"), QVariant::fromValue(boxes.box5)},
                    {QStringLiteral("ZERORATED"), QVariant::fromValue(boxes.box6)},
                    {QStringLiteral("TOTSALES"), QVariant::fromValue(boxes.box7)},
                    {QStringLiteral("INCOMEGST"), QVariant::fromValue(boxes.box8)},
                    {QStringLiteral("SALEADJGST"), QVariant::fromValue(boxes.box9)},
                    {QStringLiteral("GSTCOLLECT"), QVariant::fromValue(boxes.box10)},
                    {QStringLiteral("PUREXP"), QVariant::fromValue(boxes.box11)},
                    {QStringLiteral("EXPGST"), QVariant::fromValue(boxes.box12)},
                    {QStringLiteral("CREDADJ"), QVariant::fromValue(boxes.box13)},
                    {QStringLiteral("GSTCREDIT"), QVariant::fromValue(boxes.box14)},
                    {QStringLiteral("GSTAMOUNT"), QVariant::fromValue(boxes.box15)},
                    {QStringLiteral("REFUND"), boxes.box15.isPositive() ? 0 : 1},
                    {QStringLiteral("GSTTYPE"), terms.basis},
                    {QStringLiteral("GSTPERIOD"), terms.months},
                    {QStringLiteral("GSTPERCENT"), terms.rate}};
    connection.insert(QStringLiteral("CBGST"), row);
    // Comes last, so that the rows' marks and the return that declares them are saved together.
    transaction.commit();
}

// Lists the rows behind the boxes, one section per selection, each with its own totals. It reads
// the rows as they stand now, so it leaves out those that finalising has closed to a selection.
// Typed figures, Box 9 and the manual adjustment, are in no section.
GstAudit gstAudit(db::Connection& connection, int coy, const QString& basis, const GstPeriod& period)
{
    struct Def {
        GstSelection selection;
        // Extra SQL put after the selection's own condition; it must start with AND or be empty.
        QString filter;
        QString header;
        QString footer;
        bool income;
    };
    QList<Def> defs;
    // The placeholder takes the alias: "L." for the cash journal, nothing for the invoices. A null
    // ZERORATED counts as not zero-rated, so those rows stay in the list.
    const QString notZero = QStringLiteral(" AND COALESCE(%1ZERORATED, 0) <> 1");
    if (basis == kGstInvoice) {
        // Zero-rated invoices have no section of their own on this basis; they stay among the
        // customer invoices, as that heading says.
        defs = {{GstSelection::SupplierCharges, {}, QStringLiteral("Supplier Invoices "), QStringLiteral("Supplier Totals :"), false},
                {GstSelection::CustomerCredits, {}, QStringLiteral("Credit Notes"), QStringLiteral("Credit Notes Totals :"), false},
                {GstSelection::WriteOffs, {}, QStringLiteral("Write Offs"), QStringLiteral("Write offs totals :"), false},
                {GstSelection::SupplierDebits, {}, QStringLiteral("Supplier debits"), {}, false},
                {GstSelection::PartPrivateCharges, {}, QStringLiteral("Expense adjustments "), QStringLiteral("Adjustment totals :"), false},
                {GstSelection::BankPurchases, {}, QStringLiteral("Purchases paid from the bank or in cash"),
                 QStringLiteral("Bank and cash purchases totals :"), false},
                {GstSelection::BankPrivateUse, {}, QStringLiteral("Bank and cash purchases - business use of private goods and services"),
                 QStringLiteral("Adjustment totals :"), false},
                {GstSelection::CustomerInvoices, {}, QStringLiteral("Customer Invoices (Includes zerorated supplies)"),
                 QStringLiteral("Customer totals :"), true},
                {GstSelection::CustomerDebits, {}, QStringLiteral("Customer debits :"), QStringLiteral("Debit Totals :"), true},
                {GstSelection::JournalIncome, {}, QStringLiteral("Journal adjustments to income :"),
                 QStringLiteral("Journal adjustment totals :"), true},
                {GstSelection::SupplierRefunds, {}, QStringLiteral("Supplier refunds :"), QStringLiteral("Total refunds:"), true},
                {GstSelection::SupplierCredits, {}, QStringLiteral("Supplier credit adjustments:"),
                 QStringLiteral("Total credit adjustments :"), true}};
    } else if (basis == kGstHybrid) {
        // The zero-rated invoices are filtered out of the first section because they have their
        // own below; otherwise the income total would count them twice.
        defs = {{GstSelection::CustomerInvoices, notZero.arg(QString()), QStringLiteral("Sales and Income (Client Invoices)"),
                 QStringLiteral("Total income - client invoices"), true},
                {GstSelection::CustomerDebits, {}, QStringLiteral("Client Debits"), QStringLiteral("Total client debits"), true},
                {GstSelection::ZeroRatedInvoices, {}, QStringLiteral("Zero-rated supplies"), QStringLiteral("Total zero-rated supplies"), true},
                {GstSelection::JournalIncome, {}, QStringLiteral("Journal adjustments to income"),
                 QStringLiteral("Total journal adjustments"), true},
                {GstSelection::SupplierRefunds, {}, QStringLiteral("Supplier refunds:"), {}, true},
                {GstSelection::SupplierCredits, {}, QStringLiteral("Supplier credit notes"), QStringLiteral("Total supplier credit notes"), true},
                {GstSelection::CashExpenses, {}, QStringLiteral("Cash Expenses"), QStringLiteral("Total cash expenses"), false},
                {GstSelection::PrivateUseAdjustments, {}, QStringLiteral("Adjustments - business use of private goods and services"),
                 QStringLiteral("Total - expense adjustments"), false}};
    } else {
        // Also serves any basis that is neither invoice nor hybrid, as calculateGstBoxes does. The
        // filter keeps zero-rated receipts out of the first section, since the second lists them.
        defs = {{GstSelection::CashIncome, notZero.arg(QStringLiteral("L.")), QStringLiteral("Sales and Income "),
                 QStringLiteral("Total - income"), true},
                {GstSelection::ZeroRatedCashIncome, {}, QStringLiteral("Zero-rated supplies"), QStringLiteral("Total zero-rated supplies"), true},
                {GstSelection::CashExpenses, {}, QStringLiteral("Total Purchases and expenses "), QStringLiteral("Totals - expenses"), false},
                {GstSelection::PrivateUseAdjustments, {}, QStringLiteral("Adjustments - business use of private goods and services"),
                 QStringLiteral("Totals - expense adjustments"), false}};
    }
    GstAudit audit;
    audit.basis = basis;
    // The sections follow the order of the definitions, and one without rows is still added, with
    // its heading and empty totals.
    for (const Def& d : defs) {
        const SelectionSql s = selectionSql(d.selection);
        db::Query q(connection);
        // The fixed column names CODE, DESCR, DAY, AMT and GST let one reading loop serve all the
        // tables, whatever their own columns are called.
        q.setSql(QStringLiteral("SELECT %1 AS CODE, %2 AS DESCR, %3 AS DAY, %4 AS AMT, %5 AS GST ")
                     .arg(s.code, s.description, s.date, s.amount, s.gst)
                 + s.rows() + d.filter + QStringLiteral(" ORDER BY %1").arg(s.date));
        bindPeriod(q, coy, period);
        GstAuditSection section{d.header, d.footer, d.income, {}, {}};
        for (q.open(); !q.eof(); q.next()) {
            GstAuditRow r{q.asString(QStringLiteral("CODE")).trimmed(), q.asString(QStringLiteral("DESCR")).trimmed(),
                          q.asDate(QStringLiteral("DAY")), q.asMoney(QStringLiteral("AMT")), q.asMoney(QStringLiteral("GST"))};
            section.totals.amount += r.amount;
            section.totals.gst += r.gst;
            section.rows.append(r);
        }
        // The adjustment sections count on the expense side with their amounts as well as their
        // GST, so the expense amount here can be more than Box 11, which leaves those amounts out.
        GstSums& side = d.income ? audit.income : audit.expenses;
        side.amount += section.totals.amount;
        side.gst += section.totals.gst;
        audit.sections.append(section);
    }
    return audit;
}

} // namespace finreports
