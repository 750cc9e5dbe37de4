// Rows for tests, written the way the screens write them: a customer through the customer
// record routine, a job card through the job card routine (numbered from the customer's
// counter), an invoice through the invoice posting (number, lines, stock, receivable and the
// customer's and job card's totals), a receipt through the receipt posting. The keys, numbers
// and running totals are then the product's own, and a test states only what matters to it:
//
//     testing_support::Rows rows(*connection);
//     rows.company().name("Harbour Marine").gst(15).add();
//     rows.customer("SMITH").name("John", "Smith").lastJobNo("2").add();
//     const QString jobNo = rows.jobCard("SMITH").description("Outboard service").add();  // SMITH-3
//     rows.stockItem("OIL").retail(115.00).onHand(50).add();
//     const QString invoiceNo = rows.invoice("SMITH").job(jobNo).line("Oil change", 115.00, 15.00).add();
//     rows.receipt("SMITH", invoiceNo).amount(50.00).account("4000").add();
//     rows.ledgerAccount("6100").description("Parts").expense().gst().add();
//     rows.supplier("ACME").name("Acme Ltd").add();
//     const QString charge = rows.supplierCharge("ACME", "INV1").line("6100", 115.00).add();
//     rows.bankAccount("BNZ", "12-3456").isDefault().add();
//
// Every builder starts from sensible defaults (today is the system's day: the fixture's fixed
// clock), takes overrides by name, and writes with add(), in one transaction. Fields that no
// screen box sets are stored with set() after the routine has written the row. A routine's
// refusal (a duplicate code, an unknown invoice) throws db::Error, which fails the test.
#pragma once

#include <optional>

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "cashbook/BankRecords.h"
#include "company/LedgerAccounts.h"
#include "customers/ContactRecords.h"
#include "customers/CustomerRecords.h"
#include "invoicing/InvoicePosting.h"
#include "purchasing/Payables.h"

namespace db {
class Connection;
}

namespace testing_support {

// What every builder shares: the connection, the company, and the fields stored as given.
template <class Builder>
class RowBuilder {
public:
    // Any other field of the row, stored as given once the routine has written it.
    Builder& set(const QString& field, const QVariant& value)
    {
        extra_.insert(field, value);
        return static_cast<Builder&>(*this);
    }

protected:
    RowBuilder(db::Connection& connection, int coyCode) : connection_(connection), coyCode_(coyCode) {}

    // One entry of the routine's input.
    template <class Field, class Value>
    Builder& assign(Field& field, const Value& value)
    {
        field = value;
        return static_cast<Builder&>(*this);
    }

    db::Connection& connection_;
    int coyCode_;
    QVariantMap extra_;
};

// The company's control row (CBCNTRL): the data folder's own company is changed, another
// company is made. Only the fields named are written.
class CompanyRow : public RowBuilder<CompanyRow> {
public:
    CompanyRow(db::Connection& connection, int coyCode) : RowBuilder(connection, coyCode) {}
    CompanyRow& name(const QString& name) { return set(QStringLiteral("BUSNAME"), name); }
    CompanyRow& code(const QString& code) { return set(QStringLiteral("BUSCODE"), code); }
    // Sales tax charged at `percent`, prices including it unless `exclusive`.
    CompanyRow& gst(double percent, bool exclusive = false);
    CompanyRow& lastInvoice(qint64 number) { return set(QStringLiteral("LASTINV"), number); }
    // Returns the company number.
    int add();
};

// A customer with its three rows (CLIENTS, CLIWIP, CLILEDG), saved as the customer screens
// add one (customers::SaveCustomer). By default its last name is its code and it is opened
// today.
class CustomerRow : public RowBuilder<CustomerRow> {
public:
    CustomerRow(db::Connection& connection, int coyCode, const QString& code);
    CustomerRow& name(const QString& first, const QString& last);
    // A customer known by one name, a business as a rule: LNAME and FULLNAME are that name
    // (stored as it stands, even empty, as customers carried over from older files can be).
    CustomerRow& fullName(const QString& name);
    CustomerRow& lastJobNo(const QString& suffix) { return assign(entries_.lastJobNo, suffix); }
    CustomerRow& address(const QString& line1, const QString& line2 = {}, const QString& line3 = {});
    CustomerRow& postal(const QString& line1, const QString& line2 = {}, const QString& line3 = {},
                        const QString& zone = {});
    CustomerRow& phone(const QString& phone) { return assign(entries_.phone, phone); }
    CustomerRow& email(const QString& email) { return assign(entries_.email, email); }
    // Closed: it can no longer be billed (CANBILL 0).
    CustomerRow& closed() { return set(QStringLiteral("CANBILL"), 0); }
    CustomerRow& opened(const QDate& day) { return set(QStringLiteral("OPENDATE"), day); }
    CustomerRow& payRef(qint64 lastReceipt) { return set(QStringLiteral("PAYREF"), lastReceipt); }
    // Any other field of its CLIWIP row (addresses, phones, balances), stored as given.
    CustomerRow& setWip(const QString& field, const QVariant& value)
    {
        wip_.insert(field, value);
        return *this;
    }
    // Returns the customer's code.
    QString add();

private:
    customers::CustomerEntries entries_;
    std::optional<QString> fullName_;
    QVariantMap wip_;
};

// A contact person of a customer, saved as the contact screens add one (customers::SaveContact).
// By default the last name is the code.
class ContactRow : public RowBuilder<ContactRow> {
public:
    ContactRow(db::Connection& connection, int coyCode, const QString& cliCode, const QString& code);
    ContactRow& name(const QString& first, const QString& last);
    ContactRow& role(const QString& role) { return assign(entries_.role, role); }
    ContactRow& postal(const QString& line1, const QString& line2 = {}, const QString& line3 = {},
                       const QString& zone = {});
    ContactRow& phone(const QString& phone) { return assign(entries_.phone, phone); }
    ContactRow& email(const QString& email) { return assign(entries_.email, email); }
    ContactRow& reminder(const QDate& day) { return assign(entries_.reminderDate, day); }
    ContactRow& notes(const QString& notes) { return assign(entries_.notes, notes); }
    // Returns the contact's code.
    QString add();

private:
    QString cliCode_;
    customers::ContactEntries entries_;
};

// A job card of a customer, added as the job card screen adds one (jobs::addJobCard): numbered
// from the customer's counter (customer code, "-", LASTJOBNO advanced) unless a number is
// typed, open, starting today and ending 30 days later.
class JobCardRow : public RowBuilder<JobCardRow> {
public:
    JobCardRow(db::Connection& connection, int coyCode, const QString& cliCode);
    // A number typed instead of the one offered: kept as typed, and a number of the counter
    // is used up all the same, as on the screen.
    JobCardRow& number(const QString& jobNo) { return assign(jobNo_, jobNo); }
    JobCardRow& barCode(const QString& barCode) { return assign(barCode_, barCode); }
    JobCardRow& description(const QString& description) { return assign(description_, description); }
    JobCardRow& starts(const QDate& day) { return assign(starts_, day); }
    // An unset day leaves the end date empty.
    JobCardRow& ends(const QDate& day) { return assign(ends_, day); }
    JobCardRow& closed() { return assign(closed_, true); }
    // Returns the card's job number.
    QString add();

private:
    QString cliCode_;
    QString jobNo_;
    QString barCode_;
    QString description_;
    QDate starts_;
    std::optional<QDate> ends_;
    bool closed_ = false;
};

// A stock item (MATERIALS) with the keys of the stock routines (stock::itemLinkKey) and the
// values a new item starts with: active, a stock item, nothing on hand, described as
// "<code> item". Written directly rather than through the item form's save, which refuses the
// codes under four characters that older stock files hold and the tests use.
class StockItemRow : public RowBuilder<StockItemRow> {
public:
    StockItemRow(db::Connection& connection, int coyCode, const QString& code);
    StockItemRow& description(const QString& description) { return set(QStringLiteral("MATDESC"), description); }
    StockItemRow& retail(double price) { return set(QStringLiteral("MATPRICE"), price); }
    StockItemRow& buy(double price) { return set(QStringLiteral("MATBUY"), price); }
    StockItemRow& trade(double price) { return set(QStringLiteral("MATCOST"), price); }
    StockItemRow& onHand(double units) { return set(QStringLiteral("NOITEMS"), units); }
    StockItemRow& barCode(const QString& barCode) { return set(QStringLiteral("BARCODE"), barCode); }
    StockItemRow& units(const QString& unit) { return set(QStringLiteral("UNITS"), unit); }
    // A package (or combo deal) of component rows the test adds.
    StockItemRow& package();
    StockItemRow& combo();
    // Sales move no stock.
    StockItemRow& nonStock() { return set(QStringLiteral("NONSTOCK"), 1); }
    StockItemRow& discontinued() { return set(QStringLiteral("MATACTIVE"), 0); }
    // Returns the item's code.
    QString add();

private:
    QString code_;
};

// An invoice of a customer posted whole (invoicing::createInvoice): header, lines, the stock
// they sell, the receivable, and the customer's and job card's totals. By default it takes the
// company's next number, is dated today and due 30 days later, is made as the invoice form
// makes one (invoicing::kStatusEntered, kMadeInInvoiceForm) and is entered on its date.
class InvoiceRow : public RowBuilder<InvoiceRow> {
public:
    InvoiceRow(db::Connection& connection, int coyCode, const QString& cliCode);
    // A number of the test's own (the counter is not touched; a number the company has used is
    // refused, as by the invoice form).
    InvoiceRow& number(const QString& invoiceNo) { return assign(invoice_.ref.invoiceNo, invoiceNo); }
    InvoiceRow& dated(const QDate& day) { return assign(invoice_.billingDate, day); }
    InvoiceRow& due(const QDate& day) { return assign(due_, day); }
    InvoiceRow& description(const QString& description) { return assign(invoice_.description, description); }
    // For the customer's job card `jobNo`: its number as the order number and the card's link.
    InvoiceRow& job(const QString& jobNo) { return assign(jobNo_, jobNo); }
    InvoiceRow& orderNo(const QString& orderNo) { return assign(invoice_.orderNo, orderNo); }
    // A free line of one unit.
    InvoiceRow& line(const QString& description, double amount, double gst);
    InvoiceRow& line(const invoicing::LineEntry& line)
    {
        invoice_.lines.append(line);
        return *this;
    }
    // The header's totals when they are not the lines' (an invoice kept without lines).
    InvoiceRow& total(double amount, double gst)
    {
        return assign(invoice_.totals, std::make_pair(sys::Money::fromDouble(amount), sys::Money::fromDouble(gst)));
    }
    InvoiceRow& status(const QString& status) { return assign(invoice_.status, status); }
    // Zero-rated supplies (ZERORATED 1): give it a GST total of 0.
    InvoiceRow& zeroRated() { return assign(invoice_.zeroRated, true); }
    // ENTRYDATE of the receivable.
    InvoiceRow& entered(const QDate& day) { return assign(invoice_.entryDate, day); }
    // Returns the invoice's number.
    QString add();

private:
    invoicing::NewInvoice invoice_;
    std::optional<QDate> due_;
    QString jobNo_;
};

// A receipt of a customer for one of its invoices, recorded as the receipts form records one
// (debtors::recordReceipt): the cash-journal line, the invoice's amount paid, the customer's and
// job card's totals and the customer's receipt number move with it. By default it is paid today
// in cash into the company's first income account, says "Payment for  " and the invoice's
// description, is for the invoice's job card, and its tax is what the receipts form proposes.
class ReceiptRow : public RowBuilder<ReceiptRow> {
public:
    ReceiptRow(db::Connection& connection, int coyCode, const QString& cliCode, const QString& invoiceNo);
    ReceiptRow& amount(double amount) { return assign(amount_, amount); }
    ReceiptRow& tax(double tax) { return assign(tax_, tax); }
    ReceiptRow& account(const QString& account) { return assign(account_, account); }
    ReceiptRow& paid(const QDate& day) { return assign(paid_, day); }
    // Position in debtors::payMethods().
    ReceiptRow& method(int position) { return assign(method_, position); }
    ReceiptRow& narrative(const QString& narrative) { return assign(narrative_, narrative); }
    // Returns the receipt's reference.
    QString add();

private:
    QString cliCode_;
    QString invoiceNo_;
    double amount_ = 0;
    std::optional<double> tax_;
    QString account_;
    QDate paid_;
    int method_ = 2;
    std::optional<QString> narrative_;
};

// A ledger account of the chart (CBACCDET), saved as the account screen saves one
// (company::saveAccount): a company-level income account without GST, active, described as
// "<code> account". A type other than income or expense and a private share, which no box of
// that screen sets, are stored after it.
class LedgerAccountRow : public RowBuilder<LedgerAccountRow> {
public:
    LedgerAccountRow(db::Connection& connection, int coyCode, const QString& code);
    LedgerAccountRow& description(const QString& description) { return assign(entry_.description, description); }
    LedgerAccountRow& income() { return type(QStringLiteral("INC")); }
    LedgerAccountRow& expense() { return type(QStringLiteral("EXP")); }
    // TYPECODE as the chart holds it ("INC", "EXP", or any other the test needs).
    LedgerAccountRow& type(const QString& typeCode) { return assign(type_, typeCode); }
    LedgerAccountRow& gst(bool applies = true) { return assign(entry_.gst, applies); }
    LedgerAccountRow& inactive() { return assign(entry_.active, false); }
    LedgerAccountRow& affectsTax() { return assign(entry_.affectsTax, true); }
    // An account of the department whose link code is `linkCode` (a department on file).
    LedgerAccountRow& department(const QString& linkCode) { return assign(deptLink_, linkCode); }
    // A private share of `percent` (DOMESTIC 1, ALLOCPER): the business takes the rest.
    LedgerAccountRow& share(int percent) { return assign(share_, percent); }
    // Returns the account's full code.
    QString add();

private:
    company::AccountEntry entry_;
    QString type_ = QStringLiteral("INC");
    QString deptLink_;
    int share_ = 0;
};

// A supplier (CBSUPP), added as the supplier screen adds one (purchasing::addSupplier): registered
// for GST and named "<code> Ltd" unless told otherwise.
class SupplierRow : public RowBuilder<SupplierRow> {
public:
    SupplierRow(db::Connection& connection, int coyCode, const QString& code);
    SupplierRow& name(const QString& name) { return assign(entry_.name, name); }
    SupplierRow& contact(const QString& first, const QString& last);
    SupplierRow& registered(bool gstRegistered) { return assign(entry_.gstRegistered, gstRegistered); }
    SupplierRow& email(const QString& email) { return assign(entry_.email, email); }
    SupplierRow& phone(const QString& phone) { return assign(entry_.phone, phone); }
    SupplierRow& postal(const QString& line1, const QString& line2 = {}, const QString& line3 = {},
                        const QString& postCode = {});
    // Returns the supplier's key (SUPPCOY).
    QString add();

private:
    purchasing::SupplierEntry entry_;
};

// A charge of a supplier (CREDITORS) with its lines (CREDLINE), added as the supplier charges
// screen adds them (purchasing::addCharge, then purchasing::addChargeLine for each line, which
// raises the header's totals): entered today, due 30 days later, described "Parts for " and its
// invoice number. A line's business share and GST are what the screen computes from the amount
// typed on its account.
class SupplierChargeRow : public RowBuilder<SupplierChargeRow> {
public:
    SupplierChargeRow(db::Connection& connection, int coyCode, const QString& suppCode, const QString& invoiceNo);
    SupplierChargeRow& description(const QString& description) { return assign(header_.description, description); }
    SupplierChargeRow& entered(const QDate& day) { return assign(header_.entryDate, day); }
    SupplierChargeRow& due(const QDate& day) { return assign(due_, day); }
    SupplierChargeRow& department(const QString& linkCode) { return assign(header_.deptLink, linkCode); }
    // A line of `typed` (GST included unless `addTax`) on expense account `account`.
    SupplierChargeRow& line(const QString& account, double typed, bool addTax = false);
    // A line exactly as given.
    SupplierChargeRow& line(const purchasing::ChargeLineEntry& entry);
    // Returns the charge's key (INVSUPCOY).
    QString add();

private:
    struct TypedLine {
        QString account;
        double typed = 0;
        bool addTax = false;
        std::optional<purchasing::ChargeLineEntry> entry;
    };
    purchasing::ChargeHeader header_;
    std::optional<QDate> due_;
    QList<TypedLine> lines_;
};

// A bank account of the company (CBBNKACT), added as the bank screen adds one
// (cashbook::addBankAccount), its bank (CBBANKS) added first when it is not on file.
class BankAccountRow : public RowBuilder<BankAccountRow> {
public:
    BankAccountRow(db::Connection& connection, int coyCode, const QString& bankCode, const QString& acctNo);
    BankAccountRow& description(const QString& description) { return assign(entry_.description, description); }
    BankAccountRow& isDefault() { return assign(entry_.isDefault, true); }
    BankAccountRow& lastCheque(const QString& number) { return assign(entry_.lastCheque, number); }
    BankAccountRow& lastRef(const QString& number) { return assign(entry_.lastRef, number); }
    // Returns the account's bank link (company-bank-account).
    QString add();

private:
    cashbook::BankAccountEntry entry_;
};

// The builders of one company's rows (company 1 unless given).
class Rows {
public:
    explicit Rows(db::Connection& connection, int coyCode = 1) : connection_(connection), coyCode_(coyCode) {}

    CompanyRow company() const { return CompanyRow(connection_, coyCode_); }
    CustomerRow customer(const QString& code) const { return CustomerRow(connection_, coyCode_, code); }
    ContactRow contact(const QString& cliCode, const QString& code) const
    {
        return ContactRow(connection_, coyCode_, cliCode, code);
    }
    JobCardRow jobCard(const QString& cliCode) const { return JobCardRow(connection_, coyCode_, cliCode); }
    StockItemRow stockItem(const QString& code) const { return StockItemRow(connection_, coyCode_, code); }
    InvoiceRow invoice(const QString& cliCode) const { return InvoiceRow(connection_, coyCode_, cliCode); }
    ReceiptRow receipt(const QString& cliCode, const QString& invoiceNo) const
    {
        return ReceiptRow(connection_, coyCode_, cliCode, invoiceNo);
    }
    LedgerAccountRow ledgerAccount(const QString& code) const { return LedgerAccountRow(connection_, coyCode_, code); }
    SupplierRow supplier(const QString& code) const { return SupplierRow(connection_, coyCode_, code); }
    SupplierChargeRow supplierCharge(const QString& suppCode, const QString& invoiceNo) const
    {
        return SupplierChargeRow(connection_, coyCode_, suppCode, invoiceNo);
    }
    BankAccountRow bankAccount(const QString& bankCode, const QString& acctNo) const
    {
        return BankAccountRow(connection_, coyCode_, bankCode, acctNo);
    }

private:
    db::Connection& connection_;
    int coyCode_;
};

} // namespace testing_support
