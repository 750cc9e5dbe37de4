// The row builders of the tests, on the product's own routines.
#include "support/Rows.h"

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "debtors/ReceiptPosting.h"
#include "invoicing/InvoiceRecords.h"
#include "jobs/JobCards.h"
#include "jobs/JobNumbers.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/RowById.h"
#include "platform/system/Clock.h"
#include "platform/ui/Controls.h"
#include "stock/StockItems.h"

namespace testing_support {

namespace {

// Collects the fields of one row through chained setters and writes nothing until add(). A typical
// add() opens a transaction, calls the save routine the screens' entries go to, turns a refusal
// into a db::Error here, then lays the fields in extra_ directly over the stored row and commits.
// Those extras come after the save, so its checks do not see them, and a test can put on file what
// the routine would not write itself. What add() returns is the code, number or key by which the
// test finds the row, so customers come before their job cards, invoices and receipts.
[[noreturn]] void refused(const QString& what, int result)
{
    throw db::Error(QStringLiteral("%1 was refused (result %2)").arg(what).arg(result));
}

// Stores `fields` on the rows of `table` that `condition` picks.
void storeFields(db::Connection& connection, const QString& table, const QVariantMap& fields,
                 const QString& condition, const QVariantList& values)
{
    // An UPDATE needs at least one column to set, so a builder with no extras must stop here.
    if (!fields.isEmpty())
        connection.update(table, fields, condition, values);
}

// The postal address boxes, which the customer and contact screens both have.
template <class Entries>
void setPostal(Entries& entries, const QString& line1, const QString& line2, const QString& line3,
               const QString& zone)
{
    // Fits any type with these four members. The supplier's entry calls its last one postCode, so
    // SupplierRow fills its own boxes.
    entries.postal1 = line1;
    entries.postal2 = line2;
    entries.postal3 = line3;
    entries.postZone = zone;
}

} // namespace

// ---- Company

CompanyRow& CompanyRow::gst(double percent, bool exclusive)
{
    set(QStringLiteral("GSTENABLED"), 1);
    set(QStringLiteral("GSTPERCENT"), percent);
    // Calling gst() turns the tax on whatever the percentage: gst(0, false) stores GSTENABLED 1
    // with a rate of 0. A company without tax is one built without this call.
    return set(QStringLiteral("GSTEXCL"), exclusive ? 1 : 0);
}

// Makes the company or changes it. The row is inserted only when no row has the code, and the
// extras are stored either way, so a second builder for company 1 keeps the one row, named
// "Company 1", and updates just the fields it was given.
int CompanyRow::add()
{
    db::Transaction transaction(connection_);
    const QString condition = QStringLiteral("COYCODE = ?");
    if (connection_.scalar(QStringLiteral("SELECT COUNT(*) FROM CBCNTRL WHERE COYCODE = ?"), {coyCode_}).toInt() == 0) {
        const QString name = QStringLiteral("Company %1").arg(coyCode_);
        connection_.insert(QStringLiteral("CBCNTRL"),
                           {{QStringLiteral("COYCODE"), coyCode_}, {QStringLiteral("BUSNAME"), name}});
    }
    storeFields(connection_, QStringLiteral("CBCNTRL"), extra_, condition, {coyCode_});
    transaction.commit();
    return coyCode_;
}

// ---- Customer

CustomerRow::CustomerRow(db::Connection& connection, int coyCode, const QString& code)
    : RowBuilder(connection, coyCode)
{
    // The code doubles as the last name until name() or fullName() gives another.
    entries_.code = code;
    entries_.lastName = code;
}

CustomerRow& CustomerRow::name(const QString& first, const QString& last)
{
    entries_.firstName = first;
    entries_.lastName = last;
    // The later of name() and fullName() wins. Without this reset, add() would write the earlier
    // full name over the one given here.
    fullName_.reset();
    return *this;
}

CustomerRow& CustomerRow::fullName(const QString& name)
{
    entries_.firstName.clear();
    // The save is given the code when the name is blank, while fullName_ keeps the name exactly as
    // passed for add() to write afterwards. So fullName("") on customer C1 is saved with the last
    // name C1 and then ends with empty FULLNAME and LNAME.
    entries_.lastName = name.trimmed().isEmpty() ? entries_.code : name;
    fullName_ = name;
    return *this;
}

CustomerRow& CustomerRow::address(const QString& line1, const QString& line2, const QString& line3)
{
    entries_.address1 = line1;
    entries_.address2 = line2;
    entries_.address3 = line3;
    return *this;
}

CustomerRow& CustomerRow::postal(const QString& line1, const QString& line2, const QString& line3,
                                 const QString& zone)
{
    setPostal(entries_, line1, line2, line3, zone);
    return *this;
}

QString CustomerRow::add()
{
    db::Transaction transaction(connection_);
    const customers::SaveResult result = customers::SaveCustomer(connection_, customers::SaveMode::Add, entries_,
                                                                 coyCode_, customers::DuplicateScope::Company);
    if (result != customers::SaveResult::Saved)
        refused(QStringLiteral("The customer ") + entries_.code, int(result));
    // The row is looked up by the normalised code, not by the code as the test typed it, and that
    // form is also what the caller gets back to use in other builders.
    const QString code = ui::normaliseCode(entries_.code);
    const QVariantList key{company::linkKey(code, coyCode_)};
    // Works on a copy so that extra_ stays as the test set it. A full name goes in last and
    // therefore replaces a FULLNAME or LNAME among the extras.
    QVariantMap clients = extra_;
    if (fullName_) {
        clients.insert(QStringLiteral("FULLNAME"), *fullName_);
        clients.insert(QStringLiteral("LNAME"), *fullName_);
    }
    storeFields(connection_, QStringLiteral("CLIENTS"), clients, QStringLiteral("CLIENTCOY = ?"), key);
    // The customer's figures in CLIWIP hang on the same key as CLIENTS. This is an update, so it
    // relies on the CLIWIP row being there once the customer is saved.
    storeFields(connection_, QStringLiteral("CLIWIP"), wip_, QStringLiteral("CLIENTCOY = ?"), key);
    transaction.commit();
    return code;
}

// ---- Contact

ContactRow::ContactRow(db::Connection& connection, int coyCode, const QString& cliCode, const QString& code)
    : RowBuilder(connection, coyCode)
    , cliCode_(cliCode)
{
    entries_.code = code;
    entries_.lastName = code;
}

ContactRow& ContactRow::name(const QString& first, const QString& last)
{
    entries_.firstName = first;
    entries_.lastName = last;
    return *this;
}

ContactRow& ContactRow::postal(const QString& line1, const QString& line2, const QString& line3,
                               const QString& zone)
{
    setPostal(entries_, line1, line2, line3, zone);
    return *this;
}

QString ContactRow::add()
{
    db::Transaction transaction(connection_);
    const customers::ContactSaveResult result = customers::SaveContact(connection_, true, entries_, coyCode_, cliCode_);
    if (result != customers::ContactSaveResult::Saved)
        refused(QStringLiteral("The contact ") + entries_.code, int(result));
    const QString code = ui::normaliseCode(entries_.code);
    // The customer's key alone would match every contact of that customer; CONTCODE narrows the
    // update to this one. The contact's code is normalised first, while the customer's code is
    // used as it was given to the builder.
    storeFields(connection_, QStringLiteral("CONTACTS"), extra_, QStringLiteral("CLIENTCOY = ? AND CONTCODE = ?"),
                {company::linkKey(cliCode_, coyCode_), code});
    transaction.commit();
    return code;
}

// ---- Job card

JobCardRow::JobCardRow(db::Connection& connection, int coyCode, const QString& cliCode)
    : RowBuilder(connection, coyCode)
    , cliCode_(cliCode)
    , starts_(sys::today())
{
}

QString JobCardRow::add()
{
    jobs::JobCardEntries entries;
    entries.jobNo = jobNo_;
    entries.barCode = barCode_;
    entries.description = description_;
    entries.closed = closed_;
    entries.startDate = starts_;
    // Without an end date the card runs 30 days from its start, whatever start was set: a start of
    // 1 March ends on 31 March.
    entries.endDate = ends_ ? *ends_ : starts_.addDays(30);
    db::Transaction transaction(connection_);
    // An empty code box is the number offered at New: the card takes the counter's next number.
    const jobs::JobCardSaveResult result =
        jobs::addJobCard(connection_, {.coyCode = coyCode_, .cliCode = cliCode_}, entries, QString(), sys::today());
    if (result.outcome != jobs::JobCardSave::Saved)
        refused(QStringLiteral("The job card of ") + cliCode_, int(result.outcome));
    // The number was not known before the save, so the extras are stored by the one in its result,
    // which is also what the caller gets.
    storeFields(connection_, QStringLiteral("CLIJOBS"), extra_, QStringLiteral("CLIENTCOY = ? AND JOBNO = ?"),
                {company::linkKey(cliCode_, coyCode_), result.jobNo});
    transaction.commit();
    return result.jobNo;
}

// ---- Stock item

StockItemRow::StockItemRow(db::Connection& connection, int coyCode, const QString& code)
    : RowBuilder(connection, coyCode)
    , code_(code.trimmed())
{
}

StockItemRow& StockItemRow::package()
{
    return set(QStringLiteral("SUBGROUP"), stock::kPackage);
}

// package() sets the same field, so an item is one or the other, not both.
StockItemRow& StockItemRow::combo()
{
    return set(QStringLiteral("SUBGROUP"), stock::kCombo);
}

// Writes the MATERIALS row directly rather than through a save routine, so nothing is checked
// beyond what the database itself enforces. One insert needs no transaction around it.
QString StockItemRow::add()
{
    QVariantMap row{{QStringLiteral("COYCODE"), coyCode_},
                    {QStringLiteral("MATCODE"), code_},
                    {QStringLiteral("MATCODECOY"), stock::itemLinkKey(code_, coyCode_)},
                    {QStringLiteral("MATDESC"), code_ + QStringLiteral(" item")},
                    {QStringLiteral("MATACTIVE"), 1},
                    {QStringLiteral("NONSTOCK"), 0},
                    {QStringLiteral("HASITEMS"), 0},
                    {QStringLiteral("NOITEMS"), 0.0},
                    {QStringLiteral("ITEMSOLD"), 0.0},
                    {QStringLiteral("LAST_SOLD"), sys::today()}};
    // Inserting one map into another replaces equal keys, so an extra MATACTIVE of 0 beats the
    // default 1 above. The link key was already built from code_, so an extra MATCODE would change
    // neither MATCODECOY nor the returned code.
    row.insert(extra_);
    connection_.insert(QStringLiteral("MATERIALS"), row);
    return code_;
}

// ---- Invoice

InvoiceRow::InvoiceRow(db::Connection& connection, int coyCode, const QString& cliCode)
    : RowBuilder(connection, coyCode)
{
    // The number stays empty here, which tells add() to take the company's next one.
    invoice_.ref = {coyCode, cliCode.trimmed(), QString()};
    invoice_.billingDate = sys::today();
    invoice_.status = invoicing::kStatusEntered;
    invoice_.linkCode = invoicing::kMadeInInvoiceForm;
}

InvoiceRow& InvoiceRow::line(const QString& description, double amount, double gst)
{
    // One unit makes the unit price equal to the amount. The tax is stored as passed, not worked
    // out from the company's rate: line("Labour", 100, 15) gives 1 unit at 100, amount 100, tax
    // 15.
    invoicing::LineEntry entry;
    entry.description = description;
    entry.units = sys::Quantity::whole(1);
    entry.unitPrice = sys::Money::fromDouble(amount);
    entry.amount = sys::Money::fromDouble(amount);
    entry.gst = sys::Money::fromDouble(gst);
    return line(entry);
}

QString InvoiceRow::add()
{
    // Number and dates are filled in on a copy. The builder keeps its empty number, so a second
    // add() takes a fresh one instead of repeating the first.
    invoicing::NewInvoice made = invoice_;
    // Both missing dates follow the billing date, so a test that moves it moves them too: billed
    // on 1 March, the invoice is due on 31 March and entered on 1 March.
    made.dueDate = due_ ? *due_ : made.billingDate.addDays(30);
    if (!made.entryDate.isValid())
        made.entryDate = made.billingDate;
    if (!jobNo_.isEmpty()) {
        // The card's own link, as job billing writes it.
        made.orderNo = jobNo_;
        made.jobLink = jobs::jobCardKeys(made.ref.coyCode, made.ref.cliCode, jobNo_).cliJobLink;
    }
    db::Transaction transaction(connection_);
    // The number is taken inside the transaction that stores the invoice, so the two are committed
    // together. A number chosen by the test is checked against the whole company, not just this
    // customer.
    if (made.ref.invoiceNo.isEmpty()) {
        made.ref.invoiceNo = invoicing::takeInvoiceNumber(connection_, made.ref.coyCode);
    } else if (connection_.scalar(QStringLiteral("SELECT COUNT(*) FROM CBINVOICE WHERE COYCODE = ? AND INVOICENO = ?"),
                                  {QString::number(made.ref.coyCode), made.ref.invoiceNo.trimmed()}).toInt() > 0) {
        // The invoice form refuses a number the company has used; createInvoice trusts its caller.
        refused(QStringLiteral("The invoice ") + made.ref.invoiceNo, int(invoicing::HeaderSave::DuplicateNumber));
    }
    invoicing::createInvoice(connection_, made);
    // The key must come from the copy, as only that holds a number taken above.
    storeFields(connection_, QStringLiteral("CBINVOICE"), extra_, QStringLiteral("INVCLICOY = ?"),
                {made.ref.linkKey()});
    transaction.commit();
    return made.ref.invoiceNo;
}

// ---- Receipt

ReceiptRow::ReceiptRow(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo)
    : RowBuilder(connection, coyCode)
    , cliCode_(cliCode)
    , invoiceNo_(invoiceNo)
    , paid_(sys::today())
{
}

QString ReceiptRow::add()
{
    debtors::ReceiptEntry e;
    e.coyCode = coyCode_;
    e.payerCode = cliCode_;
    e.invoiceNo = invoiceNo_;
    e.account = account_;
    // A test that names no account gets the company's lowest account code. With no accounts on
    // file MIN gives NULL, and the account stays empty.
    if (e.account.isEmpty())
        e.account = connection_.scalar(QStringLiteral("SELECT MIN(ACCTCODE) FROM CBACCDET WHERE COYCODE = ?"),
                                       {QString::number(coyCode_)}).toString();
    e.payDate = paid_;
    e.amount = sys::Money::fromDouble(amount_);
    e.payMethod = method_;
    const std::optional<debtors::InvoiceFacts> invoice =
        debtors::invoiceFacts(connection_, coyCode_, cliCode_, invoiceNo_);
    // An invoice that is not found is no error at this point: the entry keeps its own defaults and
    // the narrative ends after "Payment for". Whether such a receipt is accepted is left to
    // recordReceipt.
    if (invoice) {
        e.zeroRated = invoice->zeroRated;
        e.jobNo = invoice->jobNo;
    }
    // As the receipts form fills the narrative in when the invoice is chosen.
    e.narrative = narrative_ ? *narrative_
                             : QStringLiteral("Payment for  ") + (invoice ? invoice->description : QString());
    // A tax of 0 given by the test counts as given and is kept. Otherwise the tax is proposed from
    // the amount, the account and the company's settings, which needs zeroRated filled in from the
    // invoice first. If the account has no facts on file, the entry's default tax stands.
    if (tax_) {
        e.tax = sys::Money::fromDouble(*tax_);
    } else if (const auto account = debtors::accountFacts(connection_, coyCode_, e.account)) {
        e.tax = debtors::taxProposal(e.amount, *account, company::companySettings(connection_, coyCode_), e.zeroRated);
    }
    db::Transaction transaction(connection_);
    const debtors::ReceiptPosted posted = debtors::recordReceipt(connection_, e);
    if (posted.result != debtors::ReceiptSave::Saved)
        refused(QStringLiteral("The receipt for invoice ") + invoiceNo_, int(posted.result));
    // The reference comes from the posting, so the extras can only be stored once the receipt is
    // recorded.
    storeFields(connection_, QStringLiteral("TRANJOU"), extra_, QStringLiteral("CLIENTCOY = ? AND REF = ?"),
                {company::linkKey(cliCode_, coyCode_), posted.ref});
    transaction.commit();
    return posted.ref;
}

// ---- Ledger account

LedgerAccountRow::LedgerAccountRow(db::Connection& connection, int coyCode, const QString& code)
    : RowBuilder(connection, coyCode)
{
    entry_.code = code;
    entry_.description = code + QStringLiteral(" account");
}

QString LedgerAccountRow::add()
{
    // The department must be on file before the account is added. The check comes before the
    // transaction, so a wrong link stops the test with nothing written.
    if (!deptLink_.isEmpty()) {
        entry_.department = company::departmentByLink(connection_, coyCode_, deptLink_);
        if (!entry_.department)
            throw db::Error(QStringLiteral("No department %1 for the account %2").arg(deptLink_, entry_.code));
    }
    // The entry knows only income or not, so every type but EXP is saved as income.
    entry_.income = type_ != QStringLiteral("EXP");
    db::Transaction transaction(connection_);
    company::saveAccount(connection_, coyCode_, entry_, true);
    QVariantMap fields = extra_;
    // A type other than these two cannot be carried by the income flag, so it is written over
    // TYPECODE after the save.
    if (type_ != QStringLiteral("INC") && type_ != QStringLiteral("EXP"))
        fields.insert(QStringLiteral("TYPECODE"), type_);
    // A share of 25 stores DOMESTIC 1 and ALLOCPER 25. A share of 0 leaves both columns as the
    // save wrote them.
    if (share_ > 0) {
        fields.insert(QStringLiteral("DOMESTIC"), 1);
        fields.insert(QStringLiteral("ALLOCPER"), share_);
    }
    storeFields(connection_, QStringLiteral("CBACCDET"), fields, QStringLiteral("COYCODE = ? AND ACCTCODE = ?"),
                {QString::number(coyCode_), entry_.code});
    transaction.commit();
    return company::accountFullCode(entry_.department, entry_.code);
}

// ---- Supplier

SupplierRow::SupplierRow(db::Connection& connection, int coyCode, const QString& code)
    : RowBuilder(connection, coyCode)
{
    entry_.code = code;
    entry_.name = code + QStringLiteral(" Ltd");
}

SupplierRow& SupplierRow::contact(const QString& first, const QString& last)
{
    entry_.firstName = first;
    entry_.lastName = last;
    return *this;
}

SupplierRow& SupplierRow::postal(const QString& line1, const QString& line2, const QString& line3,
                                 const QString& postCode)
{
    entry_.postal1 = line1;
    entry_.postal2 = line2;
    entry_.postal3 = line3;
    entry_.postCode = postCode;
    return *this;
}

QString SupplierRow::add()
{
    const purchasing::SupplierSaved saved = purchasing::addSupplier(connection_, coyCode_, entry_);
    if (saved.result != purchasing::SupplierSave::Saved)
        refused(QStringLiteral("The supplier ") + entry_.code, int(saved.result));
    // The row is found by the id the save returned, not by a condition, so storeFields and its
    // test for an empty map are not used here.
    if (!extra_.isEmpty())
        db::updateRow(connection_, QStringLiteral("CBSUPP"), saved.id, extra_);
    // Unlike CustomerRow::add(), this returns the key joining company and code, not the bare code.
    return purchasing::supplierKey(coyCode_, entry_.code.trimmed());
}

// ---- Supplier charge

SupplierChargeRow::SupplierChargeRow(db::Connection& connection, int coyCode, const QString& suppCode,
                                     const QString& invoiceNo)
    : RowBuilder(connection, coyCode)
{
    header_.coyCode = coyCode;
    header_.suppCode = suppCode;
    header_.invoiceNo = invoiceNo;
    header_.description = QStringLiteral("Parts for ") + invoiceNo;
    header_.entryDate = sys::today();
}

SupplierChargeRow& SupplierChargeRow::line(const QString& account, double typed, bool addTax)
{
    // Keeps only what was typed. The narrative, business share and tax depend on the account and
    // the company's settings, which are read in add(), so the account may be created after this
    // call.
    lines_.append({account, typed, addTax, std::nullopt});
    return *this;
}

SupplierChargeRow& SupplierChargeRow::line(const purchasing::ChargeLineEntry& entry)
{
    // With a whole entry given, add() uses that entry and ignores the typed amount, hence the 0.
    lines_.append({entry.account, 0, entry.addTax, entry});
    return *this;
}

QString SupplierChargeRow::add()
{
    header_.dueDate = due_.value_or(header_.entryDate.addDays(30));
    db::Transaction transaction(connection_);
    // The header goes first because each line is added under the key it returns.
    const purchasing::ChargeSaved saved = purchasing::addCharge(connection_, header_);
    if (saved.result != purchasing::ChargeSave::Saved)
        refused(QStringLiteral("The charge ") + header_.invoiceNo, int(saved.result));
    const std::optional<purchasing::Supplier> supplier =
        purchasing::findSupplier(connection_, coyCode_, header_.suppCode.trimmed());
    const company::CompanySettings company = company::companySettings(connection_, coyCode_);
    for (const TypedLine& typed : lines_) {
        purchasing::ChargeLineEntry entry;
        if (typed.entry) {
            // A whole entry goes in untouched, so a test can store a tax or business share that
            // the computation below would not give.
            entry = *typed.entry;
        } else {
            // As the charge screen computes a line from the amount typed on its account.
            const purchasing::LineAccount account = purchasing::lineAccount(connection_, coyCode_, typed.account);
            const sys::Money amount = sys::Money::fromDouble(typed.typed);
            entry.account = typed.account;
            entry.narrative = account.description;
            entry.units = sys::Quantity::whole(1);
            entry.lineCharge = amount;
            entry.business = purchasing::businessShare(amount, account);
            // The tax is worked out on the business share, not on the full amount typed, so the
            // share has to be set before this.
            entry.tax = purchasing::lineTax(entry.business, typed.addTax,
                                            purchasing::gstAppliesToLine(company.gstEnabled, supplier && supplier->gstRegistered, account),
                                            company.rate);
            entry.addTax = typed.addTax;
        }
        const purchasing::LineSaved line = purchasing::addChargeLine(connection_, saved.key, entry);
        if (line.result != purchasing::LineSave::Saved)
            refused(QStringLiteral("A line of the charge ") + header_.invoiceNo, int(line.result));
    }
    // The extras go in after the lines, so a field that adding a line also changes ends with the
    // test's value.
    storeFields(connection_, QStringLiteral("CREDITORS"), extra_, QStringLiteral("INVSUPCOY = ?"), {saved.key});
    transaction.commit();
    return saved.key;
}

// ---- Bank account

BankAccountRow::BankAccountRow(db::Connection& connection, int coyCode, const QString& bankCode, const QString& acctNo)
    : RowBuilder(connection, coyCode)
{
    entry_.bankCode = bankCode;
    entry_.acctNo = acctNo;
    entry_.description = acctNo + QStringLiteral(" account");
}

QString BankAccountRow::add()
{
    db::Transaction transaction(connection_);
    // The check takes no company, so accounts of several companies can share one bank. The first
    // account at bank B1 creates it as "B1 Bank", and later ones find it there.
    if (!cashbook::bankExists(connection_, entry_.bankCode)) {
        cashbook::Bank bank;
        bank.code = entry_.bankCode;
        bank.name = entry_.bankCode + QStringLiteral(" Bank");
        const cashbook::BankSave bankSaved = cashbook::addBank(connection_, bank);
        if (bankSaved != cashbook::BankSave::Saved)
            refused(QStringLiteral("The bank ") + entry_.bankCode, int(bankSaved));
    }
    const cashbook::AccountSaved saved = cashbook::addBankAccount(connection_, coyCode_, entry_);
    if (saved.result != cashbook::AccountSave::Saved)
        refused(QStringLiteral("The bank account ") + entry_.acctNo, int(saved.result));
    // The link is made by the save, so it is taken from the result rather than built here.
    storeFields(connection_, QStringLiteral("CBBNKACT"), extra_, QStringLiteral("BANKLINK = ?"), {saved.bankLink});
    transaction.commit();
    return saved.bankLink;
}

} // namespace testing_support
