// The cash book's keys, amounts, locks, counters and balances.
#include "cashbook/CashBook.h"

#include "company/CompanySettings.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"

namespace cashbook {

namespace {

// An empty part is kept, not dropped, so the number of separators stays fixed: "1", "" and "400"
// give 1--400. A part may hold a hyphen itself, as 1234567-00 does, so a key is for building and
// comparing, not for splitting back into its parts.
QString joined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char('-'));
}

const QString kAccountCondition = QStringLiteral("BANKLINK = ?");

// The field goes into SQL text as a column name, which cannot be bound as a value. The callers in
// this file pass only the literals LASTREFNO and LASTCHQ; the bank link is bound.
db::Counter counterOf(const QString& field, const QString& bankLink)
{
    return {QStringLiteral("CBBNKACT"), field, kAccountCondition, {bankLink}};
}

qint64 takeNumber(db::Connection& connection, const QString& field, const QString& bankLink)
{
    return db::nextNumber(connection, counterOf(field, bankLink));
}

void settleNumber(db::Connection& connection, const QString& field, const QString& bankLink, qint64 used)
{
    const QVariant stored = connection.scalar(QStringLiteral("SELECT %1 FROM CBBNKACT WHERE BANKLINK = ?").arg(field),
                                              {bankLink});
    // An invalid value would read as 0 below and pass for a counter that is behind, so an account
    // not on file is refused before the comparison.
    if (!stored.isValid())
        throw db::Error(QStringLiteral("No bank account %1.").arg(bankLink), db::ErrorKind::Missing);
    // A counter already at or past the used number is left alone: with 1000010 stored, a used
    // 1000007 writes nothing, while a used 1000015 goes on to be written.
    if (qint64(stored.toDouble()) >= used)
        return;
    // The callback ignores the value it is given and returns the used number, so the rule that the
    // counter only rises rests on the check above. The caller's write transaction has to span both
    // steps.
    db::advanceCounter(connection, counterOf(field, bankLink), [used](const QVariant&) { return QVariant(used); });
}

// Test and write are one UPDATE, with no separate read that could go stale in between. With
// 1000005 reserved, the column becomes 1000004 only if it still holds 1000005; otherwise no row
// matches and the result is false.
bool handBackNumber(db::Connection& connection, const QString& field, const QString& bankLink, qint64 reserved)
{
    // Only the number the counter still holds goes back: once another workstation took the next
    // one, the reserved number stays used, so no number is ever handed out twice.
    return connection.update(QStringLiteral("CBBNKACT"), {{field, reserved - 1}},
                             QStringLiteral("BANKLINK = ? AND %1 = ?").arg(field), {bankLink, double(reserved)})
        > 0;
}

} // namespace

// ---- Keys

QString coyText(int coyCode)
{
    return QString::number(coyCode);
}

QString accountKey(int coyCode, const QString& bankCode, const QString& acctNo)
{
    return joined({coyText(coyCode), bankCode.trimmed(), acctNo.trimmed()});
}

QString entryLink(const QString& bankCode, const QString& acctNo, const QString& ref)
{
    return joined({bankCode.trimmed(), acctNo.trimmed(), ref.trimmed()});
}

// The number is written in plain decimal digits without padding or grouping, so 1000001 gives the
// same link as the text "1000001" passed to the other overload.
QString entryLink(const QString& bankCode, const QString& acctNo, qint64 ref)
{
    return entryLink(bankCode, acctNo, QString::number(ref));
}

// The first part must be a finished entryLink; it is joined as it stands, without trimming. Inside
// this function the parameter hides the function of the same name.
QString lineLink(const QString& entryLink, int coyCode)
{
    return joined({entryLink, coyText(coyCode)});
}

QString fullLink(const QString& bankCode, const QString& acctNo, const QString& linkCode)
{
    return joined({bankCode.trimmed(), acctNo.trimmed(), linkCode.trimmed()});
}

QString fullCode(const QString& linkCode, const QString& account)
{
    return company::fullCode(linkCode, account);
}

QString entrySearchCode(const QString& linkCode, const QString& account, qint64 ref)
{
    return joined({linkCode.trimmed(), account.trimmed(), QString::number(ref)});
}

QString paymentSearchCode(const QString& linkCode, const QString& account, const QString& chequeNo, int lineNo)
{
    return joined({linkCode.trimmed(), account.trimmed(), chequeNo.trimmed(), QString::number(lineNo)});
}

QString cashSearchCode(const QString& account, const QString& number, int coyCode)
{
    return joined({account.trimmed(), number.trimmed(), coyText(coyCode)});
}

QString receiptSearchCode(const QString& payerCode, const QString& account, const QString& invoiceNo, qint64 n)
{
    return joined({payerCode.trimmed(), account.trimmed(), invoiceNo.trimmed(), QString::number(n)});
}

QString entryLineCondition()
{
    return QStringLiteral("COYCODE = ? AND SRCHCODE = ? AND BANKACCT = ?");
}

QString entrySplitCondition()
{
    return QStringLiteral("COYCODE = ? AND SPLITLINK = ? AND BANKACCT = ?");
}

QString journalSearchCode(const QString& linkCode, const QString& account, qint64 journalNo)
{
    return entrySearchCode(linkCode, account, journalNo);
}

QString splitLink(const QString& linkCode, const QString& domesticAccount, const QString& ref)
{
    return joined({linkCode.trimmed(), domesticAccount.trimmed(), ref.trimmed()});
}

QString chequeKey(const QString& chequeNo, const QString& acctNo, int coyCode)
{
    return joined({chequeNo.trimmed(), acctNo.trimmed(), coyText(coyCode)});
}

QString chequePayeeKey(const QString& chequeNo, const QString& payee, int coyCode)
{
    return joined({chequeNo.trimmed(), payee.trimmed(), coyText(coyCode)});
}

// ---- Ledger accounts

// ---- Amounts

sys::Money businessShare(sys::Money amount, int percent)
{
    // Percentages outside 0 to 100 are clamped by these two tests, so a share never exceeds the
    // amount or changes its sign. In between, 250.00 at 40 gives 100.00.
    if (percent >= 100)
        return amount;
    if (percent <= 0)
        return {};
    return amount.scaled(percent, 100);
}

sys::Money gstInside(sys::Money amount, sys::Percent rate)
{
    // At a rate of 15, 115.00 holds 15.00 of GST: 100 / 15 + 1 is about 7.667, and 115.00 divided
    // by that is 15.00. The amount passed in must already include the GST.
    return amount.gstContent(rate);
}

bool lineGstOn(const company::CompanySettings& company, const LedgerAccount& account)
{
    return company.gstEnabled && account.deptGst;
}

// Stricter than lineGstOn, which looks only at the company's switch and the department: here the
// account must also be on file and subject to GST, and the payee registered. One failed condition
// is enough to refuse.
bool lineTakesGst(bool companyGst, const LedgerAccount& account, bool payeeRegistered)
{
    return companyGst && account.found && account.deptGst && account.gstApplies && payeeRegistered;
}

sys::Money receiptTaxProposal(sys::Money amount, const LedgerAccount& account, const company::CompanySettings& company,
                              bool zeroRated)
{
    if (zeroRated || !account.gstApplies || !lineGstOn(company, account))
        return {};
    // The business share is taken first and the GST is worked out from the share. For 230.00 at a
    // business share of 50 and a rate of 15, the share is 115.00 and the proposal 15.00.
    return gstInside(businessShare(amount, account.businessPercent()), company.rate);
}

LineTax receiptLineTax(sys::Money amount, sys::Money tax, const LedgerAccount& account,
                       const company::CompanySettings& company, bool zeroRated)
{
    LineTax t;
    const int share = account.businessPercent();
    // Set before the zero-rated exit, so a zero-rated receipt still stores its business share
    // while its GST amount, HASGST and GSTCALC stay 0.
    t.busAmt = businessShare(amount, share);
    if (zeroRated) {
        t.zeroRated = 1;
        return t;
    }
    const bool on = lineGstOn(company, account);
    // This depends on the company and department switches, not on whether GST applies to the
    // account. A line on an account without GST can therefore have GSTCALC 1 and HASGST 0.
    t.gstCalc = on && !company.paymentsBasis() ? 1 : 0;
    if (on && account.gstApplies) {
        t.hasGst = 1;
        // The tax is stored as entered, not worked out again from the amount. A business share of
        // 0 drops the tax but leaves HASGST at 1.
        t.gstAmt = share > 0 ? tax : sys::Money();
    }
    return t;
}

// The business share plays no part here, unlike in receiptLineTax: on an account with a share of 0
// the receipt row keeps the tax while its journal line stores 0.
sys::Money receiptRowTax(sys::Money tax, const LedgerAccount& account, const company::CompanySettings& company,
                         bool zeroRated)
{
    if (zeroRated || !account.gstApplies || !lineGstOn(company, account))
        return {};
    return tax;
}

sys::Money cashTaxProposal(sys::Money amount, bool gstApplies, sys::Percent rate)
{
    if (!gstApplies || !amount.isPositive())
        return {};
    return gstInside(amount, rate);
}

LineTax cashLineTax(sys::Money amount, sys::Money tax, bool gstApplies, bool zeroRated)
{
    LineTax t;
    // No business share is applied at this point: the whole amount passed in becomes BUSAMT, also
    // when the line is zero-rated.
    t.busAmt = amount;
    t.zeroRated = zeroRated ? 1 : 0;
    if (gstApplies && !zeroRated) {
        t.hasGst = 1;
        t.gstAmt = tax;
    }
    return t;
}

// ---- Bank accounts

std::optional<BankAccountRow> bankAccountByKey(db::Connection& connection, const QString& bankLink)
{
    db::Query q(connection);
    // DEFAULT is a reserved word in SQL, so the column name has to stay in quotes.
    q.setSql(QStringLiteral("SELECT COYCODE, BANKCODE, ACCTNO, BANKLINK, DESC, \"DEFAULT\", ALLOWOD, ODAMOUNT, OPENBAL, "
                            "CURRBAL, LASTREFNO, LASTCHQ FROM CBBNKACT WHERE BANKLINK = :link"));
    // Only this look-up trims the link. The counter and balance functions below bind it as given,
    // so pass them a key built by accountKey or the trimmed bankLink of the row returned here.
    q.bind(QStringLiteral("link"), bankLink.trimmed());
    q.open();
    if (q.eof())
        return std::nullopt;
    BankAccountRow a;
    a.coyCode = q.asString(QStringLiteral("COYCODE")).trimmed();
    a.bankCode = q.asString(QStringLiteral("BANKCODE")).trimmed();
    a.acctNo = q.asString(QStringLiteral("ACCTNO")).trimmed();
    a.bankLink = q.asString(QStringLiteral("BANKLINK")).trimmed();
    a.description = q.asString(QStringLiteral("DESC")).trimmed();
    // The two flags are read differently: only exactly 1 marks the default account, while any
    // value other than 0 allows an overdraft.
    a.isDefault = q.asInt(QStringLiteral("DEFAULT")) == 1;
    a.overdraftAllowed = q.asInt(QStringLiteral("ALLOWOD")) != 0;
    a.overdraftLimit = q.asMoney(QStringLiteral("ODAMOUNT"));
    a.openingBalance = q.asMoney(QStringLiteral("OPENBAL"));
    a.currentBalance = q.asMoney(QStringLiteral("CURRBAL"));
    // The counters are read through double, which holds whole numbers exactly up to 2 to the power
    // of 53, so the conversion loses nothing below that.
    a.lastRef = qint64(q.asDouble(QStringLiteral("LASTREFNO")));
    a.lastCheque = qint64(q.asDouble(QStringLiteral("LASTCHQ")));
    return a;
}

qint64 takeTransactionNumber(db::Connection& connection, const QString& bankLink)
{
    return takeNumber(connection, QStringLiteral("LASTREFNO"), bankLink);
}

void settleTransactionNumber(db::Connection& connection, const QString& bankLink, qint64 used)
{
    settleNumber(connection, QStringLiteral("LASTREFNO"), bankLink, used);
}

bool handBackTransactionNumber(db::Connection& connection, const QString& bankLink, qint64 reserved)
{
    return handBackNumber(connection, QStringLiteral("LASTREFNO"), bankLink, reserved);
}

qint64 takeChequeNumber(db::Connection& connection, const QString& bankLink)
{
    return takeNumber(connection, QStringLiteral("LASTCHQ"), bankLink);
}

void settleChequeNumber(db::Connection& connection, const QString& bankLink, qint64 used)
{
    settleNumber(connection, QStringLiteral("LASTCHQ"), bankLink, used);
}

bool handBackChequeNumber(db::Connection& connection, const QString& bankLink, qint64 reserved)
{
    return handBackNumber(connection, QStringLiteral("LASTCHQ"), bankLink, reserved);
}

void moveBalance(db::Connection& connection, const QString& bankLink, sys::Money change)
{
    if (change.isZero())
        return;
    // A NULL balance counts as 0. Without COALESCE, NULL plus the change would stay NULL and the
    // movement would be lost.
    connection.exec(QStringLiteral("UPDATE CBBNKACT SET CURRBAL = COALESCE(CURRBAL, 0) + ? WHERE BANKLINK = ?"),
                    {QVariant::fromValue(change), bankLink});
}

// The account is found by company and account number, not by its bank link. Unlike the settle
// functions, this one writes the given counters without comparing them with those stored, so they
// can also go down.
void moveImportedBalance(db::Connection& connection, const QString& coyCode, const QString& acctNo, sys::Money change,
                         std::optional<qint64> lastCheque, std::optional<qint64> lastRef)
{
    // Each assignment added here needs its value appended to the other list in the same step,
    // because the placeholders are filled by position.
    QStringList sets{QStringLiteral("CURRBAL = COALESCE(CURRBAL, 0) + ?")};
    QVariantList values{QVariant::fromValue(change)};
    if (lastCheque) {
        sets << QStringLiteral("LASTCHQ = ?");
        values << double(*lastCheque);
    }
    if (lastRef) {
        sets << QStringLiteral("LASTREFNO = ?");
        values << double(*lastRef);
    }
    // The two key values come last because their placeholders follow those of the SET list.
    connection.exec(QStringLiteral("UPDATE CBBNKACT SET %1 WHERE COYCODE = ? AND ACCTNO = ?").arg(sets.join(QStringLiteral(", "))),
                    values + QVariantList{coyCode, acctNo});
}

QString overdraftQuestion(const BankAccountRow& account, sys::Money newBalance, bool deposit)
{
    // An empty string means that no question is needed. A deposit passes even if the balance stays
    // below 0, and a balance of exactly 0 passes too.
    if (deposit || !newBalance.isNegative())
        return {};
    if (!account.overdraftAllowed)
        return OverdraftNotPermittedText;
    // Both sides are signed, so an overdraft of 500.00 is held as -500.00: a new balance of
    // -500.00 passes and -500.01 asks. With a limit of 0, every negative balance asks.
    if (newBalance < account.overdraftLimit)
        return OverdraftLimitText;
    return {};
}

} // namespace cashbook
