// Suppliers, supplier charges with their lines, and supplier credit and debit notes.
#include "purchasing/Payables.h"

#include <algorithm>

#include <QVariantList>
#include <QVariantMap>

#include "company/CompanySettings.h"
#include "company/LedgerAccounts.h"
#include "platform/db/GstLock.h"
#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/Schema.h"
#include "platform/system/NamesAndAddresses.h"

namespace purchasing {

namespace {

// Reads and writes suppliers, their charges with the charge lines, and the credit and debit notes
// against those charges. A CREDITORS row carries running totals, so adding, changing or deleting a
// line or note reads the charge, adjusts the totals in memory and stores them with
// writeChargeTotals. Each such change runs in one transaction, and a refused request returns a
// result code before the commit. Text keys built from company, supplier code and invoice number
// tie the tables together, which is why codes are trimmed and cut before keys are made from them.
QVariant money(sys::Money amount)
{
    return QVariant::fromValue(amount);
}

// `text` trimmed and cut to what the column holds, so that a key built from it is the key stored.
QString asStored(const QString& table, const QString& field, const QString& text)
{
    // The second trim matters when the cut falls just after a space: with a width of 6, "ABCDE FG"
    // is cut to "ABCDE " and stored as "ABCDE". An unknown column, or one with no width, only has
    // its text trimmed.
    const db::Field* column = db::Schema::instance().get(table).field(field);
    const QString trimmed = text.trimmed();
    return column && column->width > 0 ? trimmed.left(column->width).trimmed() : trimmed;
}

// The first row, in the order rows were added, of `table` that `condition` picks, read by `from`.
template <class T>
std::optional<T> firstRow(db::Connection& connection, const QString& table, const QString& condition,
                          const QVariantList& values, T (*from)(const db::Query&))
{
    db::Query q(connection);
    // The table and condition become part of the SQL text, so callers pass fixed wording there and
    // put data in values, with one value for each question mark.
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY %3 LIMIT 1").arg(table, condition, db::identity()));
    // Bind positions count from 1 while the list counts from 0.
    for (int i = 0; i < values.size(); ++i)
        q.bind(i + 1, values.at(i));
    q.open();
    if (q.eof())
        return std::nullopt;
    return from(q);
}

// Row `id` of `table`, read by `from`.
template <class T>
std::optional<T> rowById(db::Connection& connection, const QString& table, qint64 id, T (*from)(const db::Query&))
{
    db::Query q(connection);
    db::openRow(q, table, id);
    if (q.eof())
        return std::nullopt;
    return from(q);
}

// A table the database does not have counts as empty, so the deletion checks also work without it.
// Otherwise a valid scalar means that at least one row matched.
bool anyRow(db::Connection& connection, const QString& table, const QString& condition, const QVariantList& values)
{
    if (!connection.hasTable(table))
        return false;
    return connection.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(table, condition), values).isValid();
}

// ---- Suppliers

Supplier supplierFrom(const db::Query& q)
{
    Supplier s;
    s.id = q.recordId();
    s.coyCode = int(q.asInt(QStringLiteral("COYNO")));
    s.code = q.asString(QStringLiteral("SUPPCODE")).trimmed();
    s.key = q.asString(QStringLiteral("SUPPCOY")).trimmed();
    s.name = q.asString(QStringLiteral("BUSNAME")).trimmed();
    s.gstRegistered = q.asInt(QStringLiteral("GSTREG")) != 0;
    s.transactionNo = q.asString(QStringLiteral("SUPTRNO")).trimmed();
    s.email = q.asString(QStringLiteral("EMAIL")).trimmed();
    return s;
}

std::optional<Supplier> firstSupplier(db::Connection& connection, const QString& condition, const QVariantList& values)
{
    return firstRow(connection, QStringLiteral("CBSUPP"), condition, values, &supplierFrom);
}

// Holds only what an edit may change. The code, company, key and transaction counter are left out,
// so updateSupplier cannot break the links that charges and notes have to the supplier;
// addSupplier inserts those four itself.
QVariantMap supplierFields(const SupplierEntry& e)
{
    return {{QStringLiteral("GSTREG"), e.gstRegistered ? 1 : 0},
            {QStringLiteral("BANKACCT"), e.bankAccount},
            {QStringLiteral("CONFNAME"), e.firstName},
            {QStringLiteral("CONINITIAL"), e.initials},
            {QStringLiteral("CONLNAME"), e.lastName},
            {QStringLiteral("FULLNAME"), contactFullName(e.firstName, e.initials, e.lastName)},
            {QStringLiteral("BUSNAME"), e.name},
            {QStringLiteral("DESCR"), e.notes},
            {QStringLiteral("PHY_ADDR1"), e.physical1},
            {QStringLiteral("PHY_ADDR2"), e.physical2},
            {QStringLiteral("PHY_ADDR3"), e.physical3},
            {QStringLiteral("POST_ADDR1"), e.postal1},
            {QStringLiteral("POST_ADDR2"), e.postal2},
            {QStringLiteral("POST_ADDR3"), e.postal3},
            {QStringLiteral("POSTCODE"), e.postCode},
            {QStringLiteral("PHONENO"), e.phone},
            {QStringLiteral("MOBNO"), e.mobile},
            {QStringLiteral("FAXNO"), e.fax},
            {QStringLiteral("EMAIL"), e.email}};
}

// A supplier of another company is reported as not found, so an id alone is not enough to change
// or delete it.
std::optional<Supplier> companySupplier(db::Connection& connection, int coyCode, qint64 id)
{
    auto supplier = supplierById(connection, id);
    if (!supplier || supplier->coyCode != coyCode)
        return std::nullopt;
    return supplier;
}

// ---- Charges and lines

Charge chargeFrom(const db::Query& q)
{
    Charge c;
    c.id = q.recordId();
    c.coyCode = int(q.asInt(QStringLiteral("COYCODE")));
    c.key = q.asString(QStringLiteral("INVSUPCOY")).trimmed();
    c.invoiceNo = q.asString(QStringLiteral("INVOICENO")).trimmed();
    c.suppCode = q.asString(QStringLiteral("SUPPCODE")).trimmed();
    c.suppKey = q.asString(QStringLiteral("SUPPCOY")).trimmed();
    c.transactionNo = q.asString(QStringLiteral("SUPTRNO")).trimmed();
    c.description = q.asString(QStringLiteral("DESC"));
    c.entryDate = q.asDate(QStringLiteral("ENTRYDATE"));
    c.dueDate = q.asDate(QStringLiteral("DUEDATE"));
    c.deptLink = q.asString(QStringLiteral("LINKCODE")).trimmed();
    c.amount = q.asMoney(QStringLiteral("AMOUNT"));
    c.gst = q.asMoney(QStringLiteral("GSTAMOUNT"));
    c.business = q.asMoney(QStringLiteral("BUSAMT"));
    c.credits = q.asMoney(QStringLiteral("TOTCREDIT"));
    c.debits = q.asMoney(QStringLiteral("TOTDEBIT"));
    c.paid = q.asMoney(QStringLiteral("AMTPAID"));
    // GSTCALC decides the lock. The functions that change a charge or its lines test this flag
    // before they write.
    c.locked = db::gstLocked(q.asInt(QStringLiteral("GSTCALC")));
    c.hasGst = q.asInt(QStringLiteral("HASGST")) != 0;
    return c;
}

std::optional<Charge> firstCharge(db::Connection& connection, const QString& condition, const QVariantList& values)
{
    return firstRow(connection, QStringLiteral("CREDITORS"), condition, values, &chargeFrom);
}

// Stores the totals exactly as the caller holds them, so the charge must have been read in the
// same transaction or another change could be overwritten. MINUSGST is worked out here: an amount
// of 115.00 with 15.00 GST gives 100.00. AMTPAID is not touched.
void writeChargeTotals(db::Connection& connection, const Charge& charge)
{
    db::updateRow(connection, QStringLiteral("CREDITORS"), charge.id,
                  {{QStringLiteral("AMOUNT"), money(charge.amount)},
                   {QStringLiteral("BUSAMT"), money(charge.business)},
                   {QStringLiteral("GSTAMOUNT"), money(charge.gst)},
                   {QStringLiteral("MINUSGST"), money(charge.amount - charge.gst)},
                   {QStringLiteral("TOTCREDIT"), money(charge.credits)},
                   {QStringLiteral("TOTDEBIT"), money(charge.debits)}});
}

// The part of a stored line that a change or deletion needs: its old amounts, to take back out of
// the charge totals, and its status, to see whether a payment holds it.
struct StoredLine {
    qint64 id = 0;
    int lineNo = 0;
    QString status;
    LineAmounts amounts;

    // STATUS "B": a payment of the cash book took the line (it gives it back as "U").
    bool takenByPayment() const { return status == QLatin1String("B"); }
};

std::optional<StoredLine> readLine(db::Connection& connection, const QString& chargeKey, qint64 id)
{
    db::Query q(connection);
    db::openRow(q, QStringLiteral("CBCRDET"), id);
    // A line of another charge counts as missing, which keeps its amounts from being taken out of
    // the wrong totals. The stored key is trimmed here, so the caller must pass a trimmed one.
    if (q.eof() || q.asString(QStringLiteral("INVSUPCOY")).trimmed() != chargeKey)
        return std::nullopt;
    StoredLine line;
    line.id = id;
    line.lineNo = int(q.asInt(QStringLiteral("LINENO")));
    line.status = q.asString(QStringLiteral("STATUS")).trimmed();
    line.amounts.charge = q.asMoney(QStringLiteral("CHAR_AMT"));
    line.amounts.business = q.asMoney(QStringLiteral("BUS_AMT"));
    line.amounts.gst = q.asMoney(QStringLiteral("GSTAMT"));
    return line;
}

// What a line needs before it is written: its charge, open to change, and an expense account.
struct LineCheck {
    // Saved means no objection so far. checkLine replaces it at the first test that fails, and
    // callers write only while it is still Saved.
    LineSave result = LineSave::Saved;
    Charge charge;
    LineAccount account;
    bool supplierRegistered = false;
    bool companyGst = false;
};

// Shared by adding and changing a line, and writes nothing. On a refusal the later fields keep
// their defaults, so callers must look at result before they use the account or the GST flags.
LineCheck checkLine(db::Connection& connection, const QString& chargeKey, const ChargeLineEntry& entry)
{
    LineCheck check;
    const auto charge = readCharge(connection, chargeKey);
    if (!charge) {
        check.result = LineSave::Missing;
        return check;
    }
    check.charge = *charge;
    if (charge->locked) {
        check.result = LineSave::Locked;
        return check;
    }
    // The first failing test decides the result: unknown account, then one that is not an expense
    // account, then the amounts. The business amount must be positive, and with a private share so
    // must the whole line charge, because that is the figure the charge total takes.
    check.account = lineAccount(connection, charge->coyCode, entry.account);
    if (!check.account.found)
        check.result = LineSave::NoAccount;
    else if (!check.account.expense)
        check.result = LineSave::IncomeAccount;
    else if (!entry.business.isPositive() || (check.account.privateShare && !entry.lineCharge.isPositive()))
        check.result = LineSave::NotPositive;
    if (check.result != LineSave::Saved)
        return check;
    // A supplier that cannot be found counts as not registered, so the line then gets no GST.
    const auto supplier = supplierByKey(connection, charge->suppKey);
    check.supplierRegistered = supplier && supplier->gstRegistered;
    check.companyGst = company::companySettings(connection, charge->coyCode).gstEnabled;
    return check;
}

// Gives the columns written both for a new line and for a changed one. STATUS and LINENO are left
// to addChargeLine, so that a change does not reset them. HASGST reflects only the supplier and
// the company, so it can be 1 on a line whose account carries no GST and whose GSTAMT is zero.
QVariantMap lineFields(const Charge& charge, const LineCheck& check, const ChargeLineEntry& entry, int lineNo,
                       const LineAmounts& amounts)
{
    return {{QStringLiteral("INVSUPCOY"), charge.key},
            {QStringLiteral("INVSUPLINE"), chargeLineKey(charge.invoiceNo, charge.suppCode, lineNo)},
            {QStringLiteral("LINKCODE"), check.account.lineLinkCode(charge.coyCode)},
            {QStringLiteral("ACCTNO"), entry.account.trimmed()},
            {QStringLiteral("UNITS"), entry.units.toDouble()},
            {QStringLiteral("INVOICENO"), charge.invoiceNo},
            {QStringLiteral("NARRATIVE"), entry.narrative},
            {QStringLiteral("GSTAMT"), money(amounts.gst)},
            {QStringLiteral("BUS_AMT"), money(amounts.business)},
            {QStringLiteral("CHAR_AMT"), money(amounts.charge)},
            {QStringLiteral("TOT_AMT"), money(amounts.charge)},
            {QStringLiteral("DOM_AMT"), 0},
            {QStringLiteral("HASGST"), check.supplierRegistered && check.companyGst ? 1 : 0}};
}

// ---- Notes

struct StoredNote {
    // What is needed of a stored note to undo its effect on the charge, and to tell whether it may
    // still be changed.
    qint64 id = 0;
    QString chargeKey;
    bool credit = true;
    sys::Money amount;
    QDate date;
    bool counted = false;
};

std::optional<StoredNote> readNote(db::Connection& connection, qint64 id)
{
    db::Query q(connection);
    db::openRow(q, QStringLiteral("CBNOTES"), id);
    // CBNOTES holds customer notes too. A row without a supplier code is treated as not found, so
    // the supplier functions leave it alone.
    if (q.eof() || q.asString(QStringLiteral("SUPPCODE")).trimmed().isEmpty())
        return std::nullopt;
    StoredNote note;
    note.id = id;
    note.chargeKey = q.asString(QStringLiteral("INVCODECOY")).trimmed();
    // Anything other than "CR" is read as a debit note.
    note.credit = q.asString(QStringLiteral("CRDR")).trimmed() == QLatin1String("CR");
    note.amount = q.asMoney(QStringLiteral("CRDRAMOUNT"));
    note.date = q.asDate(QStringLiteral("CRDR_DATE"));
    note.counted = db::gstLocked(q.asInt(QStringLiteral("GSTCALC")));
    return note;
}

// Moves the total in memory only; the caller must store it with writeChargeTotals. A negative
// amount takes a note back out. The charge's own amount stays as it is, since notes are kept in
// separate credit and debit totals.
void moveNoteTotal(Charge& charge, bool credit, sys::Money amount)
{
    (credit ? charge.credits : charge.debits) += amount;
}

// The tax a note keeps: none unless the company has GST on and the supplier is registered.
sys::Money keptNoteTax(db::Connection& connection, const Charge& charge, sys::Money tax)
{
    const auto supplier = supplierByKey(connection, charge.suppKey);
    const bool companyGst = company::companySettings(connection, charge.coyCode).gstEnabled;
    return companyGst && supplier && supplier->gstRegistered ? tax : sys::Money();
}

// Shared by new and changed notes. It sets GSTCALC to 0, so saveSupplierNote has to turn counted
// notes away first, or the mark that they are counted would be overwritten.
QVariantMap noteFields(const SupplierNoteEntry& e, sys::Money tax)
{
    return {{QStringLiteral("CRDR"), e.credit ? QStringLiteral("CR") : QStringLiteral("DR")},
            {QStringLiteral("CRDRAMOUNT"), money(e.amount)},
            {QStringLiteral("BUSAMT"), money(e.business)},
            {QStringLiteral("GSTAMT"), money(tax)},
            {QStringLiteral("CRDR_DATE"), e.date},
            {QStringLiteral("DESC"), e.description},
            {QStringLiteral("GSTCALC"), 0}};
}

} // namespace

// ---- Keys

QString supplierKey(int coyCode, const QString& suppCode)
{
    // Company 3 and code " ABC " give "3-ABC". This is the value stored in SUPPCOY, so changing
    // the form would cut existing rows off from their supplier.
    return QString::number(coyCode) + QLatin1Char('-') + suppCode.trimmed();
}

// Invoice 1001 of supplier ABC in company 3 gives "1001-ABC-3". It is stored as INVSUPCOY on the
// charge and its lines, and as INVCODECOY on its notes.
QString chargeKey(const QString& invoiceNo, const QString& suppCode, int coyCode)
{
    return invoiceNo.trimmed() + QLatin1Char('-') + suppCode.trimmed() + QLatin1Char('-') + QString::number(coyCode);
}

// The same shape as a charge key, but the last part is the line number and not the company. The
// two belong in different columns, INVSUPLINE and INVSUPCOY, and must not be swapped.
QString chargeLineKey(const QString& invoiceNo, const QString& suppCode, int lineNo)
{
    return invoiceNo.trimmed() + QLatin1Char('-') + suppCode.trimmed() + QLatin1Char('-') + QString::number(lineNo);
}

// ---- Suppliers

std::optional<Supplier> findSupplier(db::Connection& connection, int coyCode, const QString& code)
{
    // A blank code finds no supplier and runs no query. Other codes are trimmed but not cut to the
    // column width.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return firstSupplier(connection, QStringLiteral("COYNO = ? AND SUPPCODE = ?"), {coyCode, trimmed});
}

std::optional<Supplier> supplierByKey(db::Connection& connection, const QString& key)
{
    if (key.trimmed().isEmpty())
        return std::nullopt;
    return firstSupplier(connection, QStringLiteral("SUPPCOY = ?"), {key.trimmed()});
}

std::optional<Supplier> supplierById(db::Connection& connection, qint64 id)
{
    return rowById(connection, QStringLiteral("CBSUPP"), id, &supplierFrom);
}

QString contactFullName(const QString& firstName, const QString& initials, const QString& lastName)
{
    return sys::joinedName({firstName, initials, lastName});
}

bool supplierCodeInUse(db::Connection& connection, int coyCode, const QString& code)
{
    const QString trimmed = code.trimmed();
    return !trimmed.isEmpty()
        && connection.scalar(QStringLiteral("SELECT 1 FROM CBSUPP WHERE COYNO = ? AND SUPPCODE = ? LIMIT 1"),
                             {coyCode, trimmed})
               .isValid();
}

// The tests and the insert share one transaction. They run in order, so a missing name is reported
// before a missing code, and a missing code before a duplicate.
SupplierSaved addSupplier(db::Connection& connection, int coyCode, const SupplierEntry& entry)
{
    db::Transaction transaction(connection);
    SupplierSaved saved;
    // The code is cut to the column width before the duplicate test. Otherwise a long code could
    // pass as new and then be stored under the same shortened code as an existing supplier.
    const QString code = asStored(QStringLiteral("CBSUPP"), QStringLiteral("SUPPCODE"), entry.code);
    if (entry.name.trimmed().isEmpty())
        saved.result = SupplierSave::NoName;
    else if (code.isEmpty())
        saved.result = SupplierSave::NoCode;
    else if (supplierCodeInUse(connection, coyCode, code))
        saved.result = SupplierSave::Duplicate;
    if (saved.result != SupplierSave::Saved)
        return saved;
    QVariantMap row = supplierFields(entry);
    row.insert(QStringLiteral("SUPPCODE"), code);
    row.insert(QStringLiteral("COYNO"), coyCode);
    // The counter starts at 0, so the supplier's first charge gets transaction number 1 from
    // takeSupplierTransactionNo.
    row.insert(QStringLiteral("SUPTRNO"), QStringLiteral("0"));
    row.insert(QStringLiteral("SUPPCOY"), supplierKey(coyCode, code));
    saved.id = connection.insert(QStringLiteral("CBSUPP"), row);
    transaction.commit();
    return saved;
}

// The code in the entry is ignored: a supplier keeps the code and key it was added with. The id
// must belong to the given company, or the result is Missing.
SupplierSave updateSupplier(db::Connection& connection, int coyCode, qint64 id, const SupplierEntry& entry)
{
    db::Transaction transaction(connection);
    if (!companySupplier(connection, coyCode, id))
        return SupplierSave::Missing;
    if (entry.name.trimmed().isEmpty())
        return SupplierSave::NoName;
    db::updateRow(connection, QStringLiteral("CBSUPP"), id, supplierFields(entry));
    transaction.commit();
    return SupplierSave::Saved;
}

QString supplierDeletionText(SupplierDeletion result)
{
    switch (result) {
    case SupplierDeletion::Deleted: return {};
    case SupplierDeletion::Missing: return NoSupplierToDeleteText;
    case SupplierDeletion::HasCharges: return SupplierHasChargesText;
    case SupplierDeletion::HasNotes: return SupplierHasNotesText;
    case SupplierDeletion::HasPayments: return SupplierHasPaymentsText;
    case SupplierDeletion::HasRefunds: return SupplierHasRefundsText;
    case SupplierDeletion::HasOrders: return SupplierHasOrdersText;
    }
    return {};
}

// Only reads, so it can be asked before the user confirms. Deleted here means that nothing stands
// in the way. The first table with a matching row decides the answer, so a supplier with both
// charges and orders is reported as having charges.
SupplierDeletion checkSupplierDeletion(db::Connection& connection, int coyCode, qint64 id)
{
    const auto supplier = companySupplier(connection, coyCode, id);
    if (!supplier)
        return SupplierDeletion::Missing;
    // Charges, notes, payments and refunds refer to the supplier by its key, so one value serves
    // all these tests.
    const QVariantList key{supplier->key};
    if (anyRow(connection, QStringLiteral("CREDITORS"), QStringLiteral("SUPPCOY = ?"), key))
        return SupplierDeletion::HasCharges;
    if (anyRow(connection, QStringLiteral("CBNOTES"), QStringLiteral("SUPPCOY = ?"), key))
        return SupplierDeletion::HasNotes;
    if (anyRow(connection, QStringLiteral("CBCHHDR"), QStringLiteral("SUPPCOY = ?"), key)
        || anyRow(connection, QStringLiteral("CBCHQDET"), QStringLiteral("SUPPCOY = ?"), key))
        return SupplierDeletion::HasPayments;
    if (anyRow(connection, QStringLiteral("TRANJOU"), QStringLiteral("SUPPCOY = ?"), key))
        return SupplierDeletion::HasRefunds;
    // An order names its supplier by code: saving it again, or invoicing it, needs the supplier.
    if (anyRow(connection, QStringLiteral("STKORDER"), QStringLiteral("COYCODE = ? AND SUPPCODE = ?"),
               {QString::number(coyCode), supplier->code}))
        return SupplierDeletion::HasOrders;
    return SupplierDeletion::Deleted;
}

SupplierDeletion deleteSupplier(db::Connection& connection, int coyCode, qint64 id)
{
    db::Transaction transaction(connection);
    // The check is repeated inside the deleting transaction, as rows may have been added since a
    // screen last asked.
    const SupplierDeletion result = checkSupplierDeletion(connection, coyCode, id);
    if (result != SupplierDeletion::Deleted)
        return result;
    db::removeRow(connection, QStringLiteral("CBSUPP"), id);
    transaction.commit();
    return result;
}

// ---- The supplier's transaction counter

QString takeSupplierTransactionNo(db::Connection& connection, const QString& supplierKey)
{
    // The last number is kept as text and raised by one: "41" becomes "42". Blank or unreadable
    // text converts to 0 and so gives "1". Call it inside the transaction that stores the charge,
    // so that the number and its charge are kept together.
    return db::advanceCounter(connection, {QStringLiteral("CBSUPP"), QStringLiteral("SUPTRNO"),
                                           QStringLiteral("SUPPCOY = ?"), {supplierKey.trimmed()}},
                              [](const QVariant& last) {
                                  return QVariant(QString::number(last.toString().trimmed().toLongLong() + 1));
                              })
        .toString();
}

// ---- What decides the GST of a line

QString LineAccount::lineLinkCode(int coyCode) const
{
    // A company level account has no department to point to, so the line is linked to the company
    // number instead.
    return companyLevel() ? QString::number(coyCode) : linkCode;
}

// Copies the ledger account into the form the line rules use. For an unknown code only the trimmed
// code is filled in and found stays false, which checkLine turns into NoAccount.
LineAccount lineAccount(db::Connection& connection, int coyCode, const QString& code)
{
    LineAccount a;
    a.code = code.trimmed();
    const company::LedgerAccount account = company::ledgerAccount(connection, coyCode, a.code);
    if (!account.found)
        return a;
    a.found = true;
    a.description = account.description;
    a.expense = account.expense();
    a.privateShare = account.domestic;
    a.privatePercent = sys::Percent::whole(account.allocPer);
    a.businessPercent = sys::Percent::whole(account.businessPercent());
    a.gstApplies = account.gstApplies;
    a.linkCode = account.accountLink;
    a.departmentGst = account.deptGst;
    a.deptCode = account.deptCode;
    a.deptName = account.deptName;
    return a;
}

// All the conditions must hold. An account that belongs to a department also needs GST on in that
// department, while a company level account skips that last test.
bool gstAppliesToLine(bool companyGst, bool supplierRegistered, const LineAccount& account)
{
    return companyGst && supplierRegistered && account.gstApplies && (account.companyLevel() || account.departmentGst);
}

// With a business percentage of 60, a line charge of 200.00 gives 120.00. Without a private share
// the whole charge is business.
sys::Money businessShare(sys::Money lineCharge, const LineAccount& account)
{
    return account.privateShare ? lineCharge.percent(account.businessPercent) : lineCharge;
}

// With addTax the amount is net and the tax comes on top; without it the tax is the part already
// inside. At 15 percent, 100.00 net and 115.00 including tax both give 15.00. The result is zero
// when GST does not apply to the line.
sys::Money lineTax(sys::Money business, bool addTax, bool applies, sys::Percent rate)
{
    if (!applies)
        return {};
    return addTax ? business.addedTax(rate) : business.gstContent(rate);
}

// ---- Charges

std::optional<Charge> readCharge(db::Connection& connection, const QString& chargeKey)
{
    if (chargeKey.trimmed().isEmpty())
        return std::nullopt;
    return firstCharge(connection, QStringLiteral("INVSUPCOY = ?"), {chargeKey.trimmed()});
}

std::optional<Charge> chargeById(db::Connection& connection, qint64 id)
{
    return rowById(connection, QStringLiteral("CREDITORS"), id, &chargeFrom);
}

// Looks up by supplier and invoice number, not by the joined key. A blank invoice number finds
// nothing, so charges stored without one cannot match by accident.
std::optional<Charge> findCharge(db::Connection& connection, const QString& supplierKey, const QString& invoiceNo)
{
    if (invoiceNo.trimmed().isEmpty())
        return std::nullopt;
    return firstCharge(connection, QStringLiteral("SUPPCOY = ? AND INVOICENO = ?"), {supplierKey.trimmed(), invoiceNo.trimmed()});
}

ChargeSaved addCharge(db::Connection& connection, const ChargeHeader& header)
{
    db::Transaction transaction(connection);
    ChargeSaved saved;
    const auto supplier = findSupplier(connection, header.coyCode, header.suppCode);
    // Cut to the column width before the key is built and duplicates are sought, so that both use
    // the number as it will be stored.
    const QString invoiceNo = asStored(QStringLiteral("CREDITORS"), QStringLiteral("INVOICENO"), header.invoiceNo);
    if (!supplier) {
        saved.result = ChargeSave::NoSupplier;
        return saved;
    }
    if (invoiceNo.isEmpty()) {
        saved.result = ChargeSave::NoInvoiceNo;
        return saved;
    }
    saved.key = chargeKey(invoiceNo, supplier->code, header.coyCode);
    // The key must stay one charge's too: invoice "1-X" of supplier Y and invoice 1 of "X-Y" meet.
    if (anyRow(connection, QStringLiteral("CREDITORS"), QStringLiteral("(SUPPCOY = ? AND INVOICENO = ?) OR INVSUPCOY = ?"),
               {supplier->key, invoiceNo, saved.key})) {
        saved.result = ChargeSave::Duplicate;
        return saved;
    }
    // The date is checked before the counter is advanced, so a charge refused for its date does
    // not use up a transaction number.
    db::refuseFinalisedDate(connection, header.coyCode, header.entryDate);
    const bool companyGst = company::companySettings(connection, header.coyCode).gstEnabled;
    saved.transactionNo = takeSupplierTransactionNo(connection, supplier->key);
    // A new charge starts with all its totals at zero. Its header carries no amount: addChargeLine
    // and addSupplierNote build the totals up afterwards.
    connection.insert(QStringLiteral("CREDITORS"),
                      {{QStringLiteral("SUPPCOY"), supplier->key},
                       {QStringLiteral("SUPPCODE"), supplier->code},
                       {QStringLiteral("COYCODE"), QString::number(header.coyCode)},
                       {QStringLiteral("SUPTRNO"), saved.transactionNo},
                       {QStringLiteral("INVSUPCOY"), saved.key},
                       {QStringLiteral("GSTAMOUNT"), 0},
                       {QStringLiteral("AMOUNT"), 0},
                       {QStringLiteral("BUSAMT"), 0},
                       {QStringLiteral("MINUSGST"), 0},
                       {QStringLiteral("TOTCREDIT"), 0},
                       {QStringLiteral("TOTDEBIT"), 0},
                       {QStringLiteral("AMTPAID"), 0},
                       {QStringLiteral("GSTCALC"), 0},
                       {QStringLiteral("HASGST"), supplier->gstRegistered && companyGst ? 1 : 0},
                       {QStringLiteral("LINKCODE"), header.deptLink.trimmed()},
                       {QStringLiteral("INVOICENO"), invoiceNo},
                       {QStringLiteral("DESC"), header.description},
                       {QStringLiteral("DUEDATE"), header.dueDate},
                       {QStringLiteral("ENTRYDATE"), header.entryDate}});
    transaction.commit();
    return saved;
}

// Supplier and invoice number are not updated even if the header holds others, because the charge
// key is made from them and the lines and notes refer to that key.
ChargeSave updateCharge(db::Connection& connection, const QString& chargeKey, const ChargeHeader& header)
{
    db::Transaction transaction(connection);
    const auto charge = readCharge(connection, chargeKey);
    if (!charge)
        return ChargeSave::Missing;
    if (charge->locked)
        return ChargeSave::Locked;
    // Only a change of date involves the finalised periods, and then both dates are checked: the
    // charge leaves one period and enters another. With the date unchanged, the description and
    // due date can still be saved.
    if (header.entryDate != charge->entryDate) {
        db::refuseFinalisedDate(connection, charge->coyCode, charge->entryDate);
        db::refuseFinalisedDate(connection, charge->coyCode, header.entryDate);
    }
    // HASGST is worked out again from the supplier and company as they are now, not kept from when
    // the charge was added.
    const auto supplier = supplierByKey(connection, charge->suppKey);
    const bool companyGst = company::companySettings(connection, charge->coyCode).gstEnabled;
    db::updateRow(connection, QStringLiteral("CREDITORS"), charge->id,
                  {{QStringLiteral("HASGST"), supplier && supplier->gstRegistered && companyGst ? 1 : 0},
                   {QStringLiteral("LINKCODE"), header.deptLink.trimmed()},
                   {QStringLiteral("DESC"), header.description},
                   {QStringLiteral("DUEDATE"), header.dueDate},
                   {QStringLiteral("ENTRYDATE"), header.entryDate}});
    transaction.commit();
    return ChargeSave::Saved;
}

// Only reads; Deleted means the charge may go. Any paid amount other than zero blocks it, and so
// do the supplier's notes. Lines do not block it, because deleteCharge removes them along with the
// charge.
ChargeDeletion checkChargeDeletion(db::Connection& connection, const QString& chargeKey)
{
    const auto charge = readCharge(connection, chargeKey);
    if (!charge)
        return ChargeDeletion::Missing;
    if (charge->locked)
        return ChargeDeletion::Locked;
    if (!charge->paid.isZero())
        return ChargeDeletion::Paid;
    // Customer notes carry invoice keys of the same shape: only the supplier's own count.
    if (anyRow(connection, QStringLiteral("CBNOTES"), QStringLiteral("INVCODECOY = ? AND SUPPCOY = ?"),
               {charge->key, charge->suppKey}))
        return ChargeDeletion::HasNotes;
    return ChargeDeletion::Deleted;
}

ChargeDeletion deleteCharge(db::Connection& connection, const QString& chargeKey)
{
    db::Transaction transaction(connection);
    const ChargeDeletion result = checkChargeDeletion(connection, chargeKey);
    if (result != ChargeDeletion::Deleted)
        return result;
    // This read is used without a test because the check just before found the charge in the same
    // transaction.
    const auto charge = readCharge(connection, chargeKey);
    db::refuseFinalisedDate(connection, charge->coyCode, charge->entryDate);
    // The lines go along with the charge, as they are reached through its key and would otherwise
    // be left without an owner.
    connection.remove(QStringLiteral("CBCRDET"), QStringLiteral("INVSUPCOY = ?"), {charge->key});
    db::removeRow(connection, QStringLiteral("CREDITORS"), charge->id);
    transaction.commit();
    return result;
}

// ---- Lines

int nextChargeLineNo(db::Connection& connection, const QString& chargeKey)
{
    return connection.scalar(QStringLiteral("SELECT MAX(LINENO) FROM CBCRDET WHERE INVSUPCOY = ?"), {chargeKey.trimmed()})
               .toInt()
        + 1;
}

// Turns what was typed into the amounts stored, using the tax in the entry without working it out
// again. With 100.00 business, 15.00 tax and addTax set, the business and charge amounts both
// become 115.00 and the GST 15.00. With a private share the charge is the whole line, say 200.00,
// and the business amount stays as entered, say 120.00.
LineAmounts lineAmounts(const ChargeLineEntry& entry, const LineAccount& account, bool gstApplies)
{
    LineAmounts a;
    a.business = entry.business;
    a.charge = account.privateShare ? entry.lineCharge : entry.business;
    a.gst = gstApplies ? entry.tax : sys::Money();
    // "Add tax" is offered only on accounts without a private share: the amount typed is net.
    if (entry.addTax && gstApplies && !account.privateShare) {
        a.business += a.gst;
        a.charge += a.gst;
    }
    return a;
}

LineSaved addChargeLine(db::Connection& connection, const QString& chargeKey, const ChargeLineEntry& entry)
{
    db::Transaction transaction(connection);
    LineSaved saved;
    const LineCheck check = checkLine(connection, chargeKey, entry);
    saved.result = check.result;
    if (saved.result != LineSave::Saved)
        return saved;
    // A copy is needed because the check is constant and the totals are changed below.
    Charge charge = check.charge;
    db::refuseFinalisedDate(connection, charge.coyCode, charge.entryDate);
    const LineAmounts amounts =
        lineAmounts(entry, check.account, gstAppliesToLine(check.companyGst, check.supplierRegistered, check.account));
    saved.lineNo = nextChargeLineNo(connection, charge.key);
    QVariantMap row = lineFields(charge, check, entry, saved.lineNo, amounts);
    row.insert(QStringLiteral("SUPPCOY"), charge.suppKey);
    row.insert(QStringLiteral("SUPPCODE"), charge.suppCode);
    row.insert(QStringLiteral("COYCODE"), charge.coyCode);
    row.insert(QStringLiteral("LINENO"), saved.lineNo);
    row.insert(QStringLiteral("CRAMT"), 0);
    row.insert(QStringLiteral("DRAMT"), 0);
    // New lines start as "U". readLine later compares this column with "B" to see whether a
    // payment has taken the line.
    row.insert(QStringLiteral("STATUS"), QStringLiteral("U"));
    saved.id = connection.insert(QStringLiteral("CBCRDET"), row);
    // The new line is added to the totals as read in this transaction; the lines already there are
    // not summed again.
    charge.amount += amounts.charge;
    charge.business += amounts.business;
    charge.gst += amounts.gst;
    writeChargeTotals(connection, charge);
    transaction.commit();
    return saved;
}

LineSaved updateChargeLine(db::Connection& connection, const QString& chargeKey, qint64 lineId,
                           const ChargeLineEntry& entry)
{
    db::Transaction transaction(connection);
    LineSaved saved;
    saved.id = lineId;
    // The old line is read before anything is written, since its amounts are needed both for the
    // payment test and for the difference in the totals.
    const auto old = readLine(connection, chargeKey.trimmed(), lineId);
    if (!old) {
        saved.result = LineSave::LineMissing;
        return saved;
    }
    saved.lineNo = old->lineNo;
    const LineCheck check = checkLine(connection, chargeKey, entry);
    saved.result = check.result;
    if (saved.result != LineSave::Saved)
        return saved;
    Charge charge = check.charge;
    db::refuseFinalisedDate(connection, charge.coyCode, charge.entryDate);
    const LineAmounts amounts =
        lineAmounts(entry, check.account, gstAppliesToLine(check.companyGst, check.supplierRegistered, check.account));
    // A payment paid the line's amount: its words may change, its amounts may not.
    if (old->takenByPayment() && (amounts.charge != old->amounts.charge || amounts.business != old->amounts.business
                                  || amounts.gst != old->amounts.gst)) {
        saved.result = LineSave::Paid;
        return saved;
    }
    // A line that a payment has taken stays taken: only a new line starts unpaid.
    db::updateRow(connection, QStringLiteral("CBCRDET"), lineId, lineFields(charge, check, entry, old->lineNo, amounts));
    // Only the difference goes into the totals: a line changed from 100.00 to 130.00 adds 30.00 to
    // the charge. A change of wording alone adds zero.
    charge.amount += amounts.charge - old->amounts.charge;
    charge.business += amounts.business - old->amounts.business;
    charge.gst += amounts.gst - old->amounts.gst;
    writeChargeTotals(connection, charge);
    transaction.commit();
    return saved;
}

// Line and charge must both exist before anything is changed. A locked charge is reported ahead of
// a paid line.
LineDeletion deleteChargeLine(db::Connection& connection, const QString& chargeKey, qint64 lineId)
{
    db::Transaction transaction(connection);
    const auto line = readLine(connection, chargeKey.trimmed(), lineId);
    auto charge = readCharge(connection, chargeKey);
    if (!line || !charge)
        return LineDeletion::Missing;
    if (charge->locked)
        return LineDeletion::Locked;
    if (line->takenByPayment())
        return LineDeletion::Paid;
    db::refuseFinalisedDate(connection, charge->coyCode, charge->entryDate);
    charge->amount -= line->amounts.charge;
    charge->business -= line->amounts.business;
    // The GST total stops at zero, so taking 10.01 from 10.00 leaves 0.00 and not a negative tax.
    // The amount and business totals have no such floor.
    charge->gst = std::max(charge->gst - line->amounts.gst, sys::Money());
    writeChargeTotals(connection, *charge);
    db::removeRow(connection, QStringLiteral("CBCRDET"), lineId);
    transaction.commit();
    return LineDeletion::Deleted;
}

// ---- Credit and debit notes

sys::Money noteTax(sys::Money business, bool companyGst, bool supplierRegistered, sys::Percent rate)
{
    // An amount of zero or less carries no tax, and neither does a note when the company or the
    // supplier is outside GST. Otherwise the tax is taken as part of the business amount, not
    // added to it.
    if (!companyGst || !supplierRegistered || !business.isPositive())
        return {};
    return business.gstContent(rate);
}

NotePosted addSupplierNote(db::Connection& connection, const SupplierNoteEntry& entry)
{
    db::Transaction transaction(connection);
    NotePosted posted;
    if (!entry.amount.isPositive()) {
        posted.result = NoteSave::NotPositive;
        return posted;
    }
    auto charge = readCharge(connection, entry.chargeKey);
    if (!charge) {
        posted.result = NoteSave::Missing;
        return posted;
    }
    // The period that matters is that of the note's own date, not the charge's entry date.
    db::refuseFinalisedDate(connection, charge->coyCode, entry.date);
    // The tax entered is stored only if keptNoteTax allows it; otherwise the note is saved with
    // zero tax and is not refused.
    QVariantMap row = noteFields(entry, keptNoteTax(connection, *charge, entry.tax));
    row.insert(QStringLiteral("LINKCODE"), entry.linkCode.trimmed());
    row.insert(QStringLiteral("SUPPCOY"), charge->suppKey);
    row.insert(QStringLiteral("SUPPCODE"), charge->suppCode);
    row.insert(QStringLiteral("COYCODE"), QString::number(charge->coyCode));
    row.insert(QStringLiteral("TRANNUM"), charge->transactionNo.toLongLong());
    row.insert(QStringLiteral("INVCODECOY"), charge->key);
    row.insert(QStringLiteral("INVCODLINE"), charge->invoiceNo);
    posted.id = connection.insert(QStringLiteral("CBNOTES"), row);
    // The full note amount moves the credit or debit total, not its business part or its tax.
    moveNoteTotal(*charge, entry.credit, entry.amount);
    writeChargeTotals(connection, *charge);
    transaction.commit();
    return posted;
}

NotePosted saveSupplierNote(db::Connection& connection, qint64 id, const SupplierNoteEntry& entry)
{
    db::Transaction transaction(connection);
    NotePosted posted;
    posted.id = id;
    const auto old = readNote(connection, id);
    // The charge comes from the key stored with the note. The key in the entry is not used, so an
    // edit cannot move a note to another charge.
    auto charge = old ? readCharge(connection, old->chargeKey) : std::nullopt;
    if (!old || !charge)
        posted.result = NoteSave::Missing;
    else if (old->counted)
        posted.result = NoteSave::Counted;
    else if (!entry.amount.isPositive())
        posted.result = NoteSave::NotPositive;
    if (posted.result != NoteSave::Saved)
        return posted;
    // Changing the amount, date or kind affects the period the note was in and the one it goes to,
    // so both dates are checked. A change of description alone skips this.
    if (entry.amount != old->amount || entry.date != old->date || entry.credit != old->credit) {
        db::refuseFinalisedDate(connection, charge->coyCode, old->date);
        db::refuseFinalisedDate(connection, charge->coyCode, entry.date);
    }
    db::updateRow(connection, QStringLiteral("CBNOTES"), id, noteFields(entry, keptNoteTax(connection, *charge, entry.tax)));
    // The old note is taken out under its old kind before the new one is put in under its new
    // kind. A credit of 50.00 changed to a debit of 30.00 lowers the credits by 50.00 and raises
    // the debits by 30.00.
    moveNoteTotal(*charge, old->credit, -old->amount);
    moveNoteTotal(*charge, entry.credit, entry.amount);
    writeChargeTotals(connection, *charge);
    transaction.commit();
    return posted;
}

NoteDeletion deleteSupplierNote(db::Connection& connection, qint64 id)
{
    db::Transaction transaction(connection);
    const auto old = readNote(connection, id);
    if (!old)
        return NoteDeletion::Missing;
    if (old->counted)
        return NoteDeletion::Counted;
    // If the charge no longer exists there are no totals to correct, and the note is simply
    // removed.
    if (auto charge = readCharge(connection, old->chargeKey)) {
        db::refuseFinalisedDate(connection, charge->coyCode, old->date);
        moveNoteTotal(*charge, old->credit, -old->amount);
        writeChargeTotals(connection, *charge);
    }
    db::removeRow(connection, QStringLiteral("CBNOTES"), id);
    transaction.commit();
    return NoteDeletion::Deleted;
}

} // namespace purchasing
