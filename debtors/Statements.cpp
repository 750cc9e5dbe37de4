// The statement family's layout. The listings and the sums of a statement take the same rows,
// so a section's footer always equals the rows above it: a statement that lists every section
// adds its sums up from the rows it lists, any other reads each sum as one SQL aggregate.
#include "debtors/Statements.h"

#include <cmath>
#include <memory>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "company/CompanySettings.h"
#include "company/LinkKeys.h"
#include "invoicing/Receivables.h"
#include "layouts/DocumentHeader.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/db/RowById.h"
#include "platform/db/StraightRead.h"
#include "platform/report/Format.h"
#include "platform/report/Preview.h"
#include "platform/report/Report.h"
#include "platform/system/Clock.h"
#include "platform/system/Money.h"

namespace debtors {

namespace {

using layouts::documentFont;

const QString kMoney = QStringLiteral("0.00");
const QString kRowDate = QStringLiteral("dd mmmm yyyy");
constexpr double kWidth = 180;
constexpr double kLine = 5;
// Columns of the sections: number, description, amount, tax, date.
constexpr double kDescX = 22, kDescW = 68;
constexpr double kAmountX = 90, kAmountW = 28;
constexpr double kTaxX = 120, kTaxW = 22;
constexpr double kDateX = 146, kDateW = 34;
constexpr double kSlipHeight = 52;

QString money(sys::Money value) { return report::formatNumber(value.toDouble(), kMoney); }
// The comparison of a date rule; chosen from the rule, never from typed text.
QString dateTest(const QString& column, DateRule rule)
{
    return column + (rule == DateRule::After ? QStringLiteral(" > :dDate") : QStringLiteral(" <= :dDate"));
}

// The invoices a statement takes. Up to a date: those entered up to it, due or not, so that the
// statement owes what the customer owed that day (its receipts, notes and write-offs up to the
// date are taken too); a receivable without an entry date stands on its due date. Since a date:
// those falling due after it.
QString invoiceDateTest(const QString& row, DateRule rule)
{
    if (rule == DateRule::After)
        return dateTest(row + QStringLiteral("DUEDATE"), rule);
    return dateTest(QStringLiteral("COALESCE(NULLIF(%1ENTRYDATE, ''), %1DUEDATE)").arg(row), rule);
}

// Supplier refunds are kept in the same journal; they are never a customer's payments.
const QString kCustomerReceipt = QStringLiteral("COALESCE(PAYEE, '') <> 'S'");

// The overdue rows: not settled to the cent and due strictly before the statement date.
const QString kOverdueRows = QStringLiteral("WHERE D.COYCODE = :sCoy AND D.CLIENTCOY = :sClientCoy AND D.DUEDATE < :dDate AND ")
                             + invoicing::outstandingNotZeroSql(QStringLiteral("D"));
// 1 when the overdue row's invoice is zero-rated: what it still owes carries no GST.
const QString kOverdueZeroRated =
    QStringLiteral("COALESCE((SELECT MAX(I.ZERORATED) FROM CBINVOICE I WHERE I.INVCLICOY = D.INVCLILNK), 0)");

// The sums of StatementTotals in its order, each one aggregate over the account's rows.
QString totalsSql(DateRule rule)
{
    const QString account = QStringLiteral("WHERE COYCODE = :sCoy AND CLIENTCOY = :sClientCoy AND ");
    QStringList sums;
    sums << QStringLiteral("(SELECT COALESCE(SUM(AMOUNT), 0) FROM DEBTORS ") + account + invoiceDateTest(QString(), rule) + QStringLiteral(")");
    sums << QStringLiteral("(SELECT COALESCE(SUM(GSTAMOUNT), 0) FROM DEBTORS ") + account + invoiceDateTest(QString(), rule) + QStringLiteral(")");
    const QString receipts = account + kCustomerReceipt + QStringLiteral(" AND ") + dateTest(QStringLiteral("PAY_DATE"), rule);
    sums << QStringLiteral("(SELECT COALESCE(SUM(AMOUNT), 0) FROM TRANJOU ") + receipts + QStringLiteral(")");
    sums << QStringLiteral("(SELECT COALESCE(SUM(GSTAMT), 0) FROM TRANJOU ") + receipts + QStringLiteral(")");
    const QString writeOffs = account + dateTest(QStringLiteral("ENT_DATE"), rule);
    sums << QStringLiteral("(SELECT COALESCE(SUM(AMOUNT), 0) FROM WRITEOFF ") + writeOffs + QStringLiteral(")");
    sums << QStringLiteral("(SELECT COALESCE(SUM(GSTAMT), 0) FROM WRITEOFF ") + writeOffs + QStringLiteral(")");
    const QString notes = account + dateTest(QStringLiteral("CRDR_DATE"), rule);
    for (const char* kind : {"CR", "DR"}) {
        const QString side = notes + QStringLiteral(" AND CRDR = '") + QLatin1String(kind) + QStringLiteral("')");
        sums << QStringLiteral("(SELECT COALESCE(SUM(CRDRAMOUNT), 0) FROM CBNOTES ") + side;
        sums << QStringLiteral("(SELECT COALESCE(SUM(GSTAMT), 0) FROM CBNOTES ") + side;
    }
    return QStringLiteral("SELECT ") + sums.join(QStringLiteral(", "));
}

// The account's statements are read straight, each text taken apart and prepared once for the
// whole run and run again with each customer's key: the company and the date are bound once and
// stay bound, so a customer's opening binds its key and nothing else is made again.
void bindRun(db::StraightRead& read, int coyCode, const QDate& date)
{
    read.bind(QStringLiteral("sCoy"), QString::number(coyCode));
    read.bind(QStringLiteral("dDate"), date);
}

void openAccount(db::StraightRead& read, int coyCode, const QString& cliCode)
{
    read.bind(QStringLiteral("sClientCoy"), company::linkKey(cliCode, coyCode));
    read.open();
}

StatementTotals readTotals(db::StraightRead& read)
{
    StatementTotals t;
    if (!read.next())
        return t;
    sys::Money* out[] = {&t.billed, &t.billedTax, &t.paid, &t.paidTax, &t.writtenOff, &t.writeOffTax,
                         &t.credits, &t.creditTax, &t.debits, &t.debitTax};
    for (int i = 0; i < 10; ++i)
        *out[i] = sys::Money::fromDouble(read.value(i).toDouble());
    read.next();  // past the one row: the read ends
    return t;
}

// Which statement of the family a layout draws.
enum class Kind { Customer, AgeingRun, Overdue };

struct Options {
    Kind kind = Kind::Customer;
    int coyCode = 0;
    DateRule rule = DateRule::UpTo;
    QDate date;
    bool payments = false;
    bool slip = false;
    bool clearLetterhead = false;
    bool notes = false;
};

// The running state of one layout: the customer whose statement is printing and its sums.
struct State {
    QString cliCode;
    QStringList address;  // the customer's address lines, as the band prints them
    StatementTotals totals;
    sys::Money overdueDue;
    sys::Money overdueTax;
    bool slipDue = false;    // the customer's first page has not ended yet
    bool slipShown = false;  // the page ending now carries the slip
    // The rows of the settlement sections, read with the customer's header when every section
    // prints (the totals are then summed from them), else empty and each section reads its own.
    std::vector<report::RowSet> sectionRows;
};

class StatementLayout {
public:
    StatementLayout(db::Connection& c, const Options& o)
        : c_(c), o_(o), header_(c, o.coyCode, o.clearLetterhead), company_(company::companySettings(c, o.coyCode))
    {
    }

    report::Document build(std::unique_ptr<db::Query> customers);

private:
    void letterhead(report::Report& r);
    void customerBand(report::Report& r);
    void sections(report::Report& r);
    void overdueSection(report::Report& r);
    void totals(report::Group& customer);
    // The customer's sums: from the rows of the sections when they all print, else by SQL.
    void readAccount();
    void slip(report::Report& r);
    // The rows of `sql` for one customer, all read before they print.
    report::RowSet rows(const QString& sql, const QString& cliCode);
    db::StraightRead& read(const QString& sql, const QString& cliCode);
    // The tax inside an outstanding amount at the company's rate (none without GST).
    sys::Money overdueTax(sys::Money outstanding) const { return company_.gstInside(outstanding); }
    QString companyLine(const char* field) const
    {
        return o_.clearLetterhead ? QString() : header_.companyText(field);
    }

    db::Connection& c_;
    Options o_;
    layouts::DocumentHeader header_;
    company::CompanySettings company_;
    std::shared_ptr<State> s_ = std::make_shared<State>();
    // The reads of the run, prepared and bound to the company and the date once: a few texts,
    // each asked for once per customer, found by the text itself before its letters are compared.
    struct KeptRead {
        QString sql;
        std::unique_ptr<db::StraightRead> read;
    };
    std::vector<KeptRead> reads_;
    const QString totalsSql_ = totalsSql(o_.rule);
    QStringList sectionSql_;  // the settlement sections' rows, in the order they print
    QString linkedCliCode_;   // the customer whose account linkKey_ names
    QString linkKey_;
    bool gst_ = false;
    QString taxLabel_;
};

report::Document StatementLayout::build(std::unique_ptr<db::Query> customers)
{
    header_.LoadLogo(o_.kind == Kind::Customer ? layouts::LogoRule::Switch : layouts::LogoRule::None);
    header_.ApplyInvoiceFormat(o_.kind == Kind::Overdue ? layouts::TaxCaptionKey::None : layouts::TaxCaptionKey::Label);
    taxLabel_ = header_.sTaxType;
    gst_ = header_.companyInt("GSTENABLED") == 1;

    report::Report r;
    r.setPage(o_.kind == Kind::Customer ? report::PageSize::A4 : report::PageSize::Letter, report::Orientation::Portrait,
              {15, 10, o_.kind == Kind::Customer ? 15.0 : 20.9, 10});
    r.setTitle(QStringLiteral("Clientdebt"));
    r.setSource(std::move(customers));

    letterhead(r);
    // One customer's statement per group; each one starts on a page of its own.
    auto& customer = r.group(QStringLiteral("CLICODE"));
    customer.pageBreakAfter(1);
    customer.header().onPrint([this](const db::Row& row) {
        s_->cliCode = row.value(QStringLiteral("CLICODE")).toString().trimmed();
        readAccount();
        s_->overdueDue = s_->overdueTax = sys::Money();
        if (o_.kind == Kind::Overdue) {
            // The slip at the foot of the first page needs the whole amount before the rows print.
            const QString outstanding = invoicing::outstandingSql(QStringLiteral("D"));
            const report::RowSet sum =
                rows(QStringLiteral("SELECT COALESCE(SUM(%1), 0), COALESCE(SUM(CASE WHEN %2 = 1 THEN %1 ELSE 0 END), 0) "
                                    "FROM DEBTORS D ")
                             .arg(outstanding, kOverdueZeroRated)
                         + kOverdueRows,
                     s_->cliCode);
            s_->overdueDue = sys::Money::fromDouble(sum.row(0).value(0).toDouble());
            s_->overdueTax = overdueTax(s_->overdueDue - sys::Money::fromDouble(sum.row(0).value(1).toDouble()));
        }
        s_->slipDue = true;
    });
    customerBand(r);
    if (o_.kind == Kind::Overdue)
        overdueSection(r);
    else
        sections(r);
    totals(customer);
    if (o_.slip)
        slip(r);
    return r.build();
}

void StatementLayout::letterhead(report::Report& r)
{
    const layouts::LetterheadElement& name = header_.name;
    r.pageHeader().setHeight(9).label(name.text, 0, 0, kWidth, 7).font(name.font).align(name.alignment);
    if (o_.kind == Kind::AgeingRun)
        return;  // the run's statements carry their heading and addresses in the customer band
    auto& title = r.title().setHeight(36);
    const layouts::LetterheadElement& desc = header_.description;
    title.label(o_.clearLetterhead ? QString() : QStringLiteral("Client Statement."), 0, 0, kWidth, 6)
        .font(desc.font).align(desc.alignment);
    double y = 8;
    for (const char* field : {"ADDRESS1", "ADDRESS2", "ADDRESS3", "PHONENO"}) {
        title.label(companyLine(field), 0, y, kWidth, kLine).font(header_.address1.font).align(header_.address1.alignment);
        y += kLine;
    }
    if (o_.kind == Kind::Customer && header_.logoVisible && !header_.logo.isNull()) {
        const QSizeF size = layouts::pictureSizeMm(header_.logo);
        title.image(header_.logo, header_.logoLeftMm, 0, size.width(), size.height());
    }
}

void StatementLayout::customerBand(report::Report& r)
{
    auto& band = r.detail();
    double top = 0;
    if (o_.kind == Kind::AgeingRun) {
        // The run's statements print the data folder's logo whenever it loads, also on a clear
        // letterhead; a picture that does not load is left out without a message.
        // (A folder without one is told apart before the picture readers are looked for.)
        const QString logoFile = QDir(header_.dataPath()).filePath(QStringLiteral("images/logo.bmp"));
        const QImage logo = QFileInfo::exists(logoFile) ? QImage(logoFile) : QImage();
        if (!logo.isNull()) {
            const QSizeF size = layouts::pictureSizeMm(logo);
            band.image(logo, 0, 0, std::min(size.width(), 40.0), std::min(size.height(), 20.0));
        }
        const QFont headingFont = header_.name.font;
        band.label(QStringLiteral("Statement"), 0, 0, kWidth, 8).font(headingFont).align(header_.name.alignment);
        double y = 9;
        for (const char* field : {"ADDRESS1", "ADDRESS2", "ADDRESS3"}) {
            band.label(companyLine(field), 0, y, kWidth, kLine).font(header_.address1.font).align(header_.address1.alignment);
            y += kLine;
        }
        top = 26;
    }
    double y = top;
    band.onPrint([this](const db::Row& row) { s_->address = layouts::customerAddress(row); });
    band.field(QStringLiteral("FULLNAME"), 0, y, 95, kLine).font(documentFont());
    for (int line = 0; line < 3; ++line)
        band.text([this, line](const db::Row&) { return s_->address.value(line); }, 0,
                  y + (line + 1) * kLine, 95, kLine)
            .font(documentFont());
    y += 5 * kLine;
    const QString period = o_.kind == Kind::AgeingRun ? QStringLiteral("Invoices due for the period to : ")
                                                      : QStringLiteral("For the period to : ");
    band.label(period + report::shortDate(o_.date), 98, top, 82, kLine).font(documentFont(10, true));
    band.label(o_.kind == Kind::Overdue ? QStringLiteral("Tax invoice if payment made ")
                                        : QStringLiteral("Tax Invoice if Payment made "),
               98, top + 6, 82, kLine)
        .font(documentFont());
    QString taxCaption;
    if (o_.kind == Kind::Overdue)
        taxCaption = QStringLiteral("G.S.T. Number :");
    else if (gst_)
        taxCaption = taxLabel_.isEmpty() ? QStringLiteral("G.S.T. number:") : taxLabel_;
    band.label(taxCaption, 98, top + 12, 40, kLine).font(documentFont());
    band.label(header_.companyText("GSTNUMBER"), 138, top + 12, 42, kLine).font(documentFont());
    y += 2;
    if (o_.kind == Kind::AgeingRun) {
        band.label(QString(82, u'_'), 0, y, kWidth, kLine).font(documentFont());
        y += kLine + 1;
    }
    band.setHeight(y + 2);
}

db::StraightRead& StatementLayout::read(const QString& sql, const QString& cliCode)
{
    db::StraightRead* kept = nullptr;
    for (const KeptRead& k : reads_)
        if ((k.sql.constData() == sql.constData() && k.sql.size() == sql.size()) || k.sql == sql) {
            kept = k.read.get();
            break;
        }
    if (!kept) {
        reads_.push_back({sql, std::make_unique<db::StraightRead>(c_, sql)});
        kept = reads_.back().read.get();
        bindRun(*kept, o_.coyCode, o_.date);
    }
    // The customer's key to its account, made once for the sections read with it.
    if (cliCode != linkedCliCode_ || linkKey_.isEmpty()) {
        linkedCliCode_ = cliCode;
        linkKey_ = company::linkKey(cliCode, o_.coyCode);
    }
    kept->bind(QStringLiteral("sClientCoy"), linkKey_);
    kept->open();
    return *kept;
}

void StatementLayout::readAccount()
{
    s_->sectionRows.clear();
    if (o_.kind == Kind::Overdue || !o_.payments || sectionSql_.size() != 4) {
        s_->totals = readTotals(read(totalsSql_, s_->cliCode));
        return;
    }
    // Every section prints, and each takes the rows its sums take: the sums are added up from
    // the rows, in doubles and rounded to cents once as the SQL sums are, instead of reading
    // the account a second time. The notes' rows carry debits negated; their sums do not.
    for (const QString& sql : std::as_const(sectionSql_))
        s_->sectionRows.push_back(rows(sql, s_->cliCode));
    double sums[10] = {};
    for (int section = 0; section < 3; ++section) {
        const report::RowSet& set = s_->sectionRows[size_t(section)];
        for (int i = 0; i < set.size(); ++i) {
            sums[section * 2] += set.row(i).at(2).toDouble();
            sums[section * 2 + 1] += set.row(i).at(3).toDouble();
        }
    }
    const report::RowSet& notes = s_->sectionRows[3];
    for (int i = 0; i < notes.size(); ++i) {
        const QVariantList& note = notes.row(i);
        const QString kind = note.at(0).toString();
        const int at = kind == QLatin1String("CR") ? 6 : kind == QLatin1String("DR") ? 8 : -1;
        if (at < 0)
            continue;  // neither a credit nor a debit: listed, as the section lists it, but not summed
        const double sign = at == 8 ? -1 : 1;
        sums[at] += sign * note.at(2).toDouble();
        sums[at + 1] += sign * note.at(3).toDouble();
    }
    StatementTotals& t = s_->totals;
    sys::Money* out[] = {&t.billed, &t.billedTax, &t.paid, &t.paidTax, &t.writtenOff, &t.writeOffTax,
                         &t.credits, &t.creditTax, &t.debits, &t.debitTax};
    for (int i = 0; i < 10; ++i)
        *out[i] = sys::Money::fromDouble(sums[i]);
}

report::RowSet StatementLayout::rows(const QString& sql, const QString& cliCode)
{
    db::StraightRead& q = read(sql, cliCode);
    const int columns = int(q.fieldNames().size());
    report::RowSet set(q.fieldNames());
    QVariantList values;
    while (q.next()) {
        values.clear();
        for (int i = 0; i < columns; ++i)
            values.append(q.value(i));
        set.add(values);
    }
    return set;
}

// One section of the settlement family: its heading row, its rows and its total.
struct SectionDef {
    QString sql;          // rows with NUM, DESCR, AMT, TAX, DAY
    QString heading;      // over the number column
    QString amountTitle;
    QString taxTitle;
    QString dateTitle;
    QString amountMask;
    QString totalCaption;
    sys::Money StatementTotals::*total;
    sys::Money StatementTotals::*less = nullptr;  // the notes' total: credits less debits, as the rows print
};

void StatementLayout::sections(report::Report& r)
{
    const QString op = o_.rule == DateRule::After ? QStringLiteral(">") : QStringLiteral("<=");
    // Rows of one table that are equal in the section's order print in the order entered.
    const QString invoices = QStringLiteral(
        "SELECT D.INVOICENO AS NUM, (SELECT MAX(I.DESC) FROM CBINVOICE I WHERE I.INVCLICOY = D.INVCLILNK) AS DESCR, "
        "D.AMOUNT AS AMT, D.GSTAMOUNT AS TAX, D.DUEDATE AS DAY FROM DEBTORS D "
        "WHERE D.COYCODE = :sCoy AND D.CLIENTCOY = :sClientCoy AND %1 ORDER BY D.DUEDATE, D.INVOICENO")
                                 .arg(invoiceDateTest(QStringLiteral("D."), o_.rule));
    const QString receipts = QStringLiteral(
        "SELECT INVOICENO AS NUM, NARRATIVE AS DESCR, AMOUNT AS AMT, GSTAMT AS TAX, PAY_DATE AS DAY FROM TRANJOU "
        "WHERE COYCODE = :sCoy AND CLIENTCOY = :sClientCoy AND %1 AND PAY_DATE %2 :dDate ORDER BY PAY_DATE, REF, %3")
                                 .arg(kCustomerReceipt, op, db::identity());
    const QString writeOffs = QStringLiteral(
        "SELECT INVOICENO AS NUM, NARRATIVE AS DESCR, AMOUNT AS AMT, GSTAMT AS TAX, ENT_DATE AS DAY FROM WRITEOFF "
        "WHERE COYCODE = :sCoy AND CLIENTCOY = :sClientCoy AND ENT_DATE %1 :dDate ORDER BY ENT_DATE, INVOICENO, %2").arg(op, db::identity());
    // A debit note adds to what is owed: it prints negated, as the credits' opposite.
    const QString notes = QStringLiteral(
        "SELECT CRDR AS NUM, DESC AS DESCR, "
        "CASE WHEN CRDR = 'DR' THEN -CRDRAMOUNT ELSE CRDRAMOUNT END AS AMT, "
        "CASE WHEN CRDR = 'DR' THEN -GSTAMT ELSE GSTAMT END AS TAX, CRDR_DATE AS DAY FROM CBNOTES "
        "WHERE COYCODE = :sCoy AND CLIENTCOY = :sClientCoy AND CRDR_DATE %1 :dDate ORDER BY CRDR_DATE, CRDR, %2").arg(op, db::identity());

    const SectionDef defs[] = {
        {invoices, o_.kind == Kind::AgeingRun ? QStringLiteral("Invoices") : QStringLiteral("Invoice"),
         QStringLiteral("Amount"), QStringLiteral("Tax"), QStringLiteral("Due date"), kMoney,
         QStringLiteral("Total billed :"), &StatementTotals::billed},
        {receipts, QStringLiteral("Payments "), QStringLiteral("Amount paid"), QString(), QStringLiteral("Pay Date"),
         kMoney, QStringLiteral("Total Paid :"), &StatementTotals::paid},
        {writeOffs, QStringLiteral("Write Offs "), QStringLiteral("Amount Written Off"), QString(),
         QStringLiteral("Entry Date"), QStringLiteral("00.00"), QStringLiteral("Total Written off :"),
         &StatementTotals::writtenOff},
        {notes, QStringLiteral("Credits/Debits"), QStringLiteral("Credit/Debit Amount"), QString(),
         QStringLiteral("Credit/Debit Date"), kMoney, QStringLiteral("Total Credits/Debits"), &StatementTotals::credits,
         &StatementTotals::debits},
    };
    const int count = o_.payments ? 4 : 1;
    for (int i = 0; i < count; ++i) {
        const SectionDef& d = defs[i];
        sectionSql_ << d.sql;
        auto& section = r.subDetail([this, i, sql = d.sql](const db::Row&) -> report::Source {
            if (size_t(i) < s_->sectionRows.size())
                return report::Source(s_->sectionRows[size_t(i)]);
            return report::Source(rows(sql, s_->cliCode));
        });
        auto& head = section.header().setHeight(8);
        head.label(d.heading, 0, 2, kDescX + kDescW, kLine).font(documentFont(10, true));
        head.label(d.amountTitle, kAmountX - 12, 2, kAmountW + 12, kLine).font(documentFont(10, true)).right();
        head.label(d.taxTitle, kTaxX, 2, kTaxW, kLine).font(documentFont(10, true)).right();
        head.label(d.dateTitle, kDateX + 4, 2, kDateW - 4, kLine).font(documentFont(10, true));
        head.line(0, 7.5, kWidth, 7.5).pen(0.2);
        auto& row = section.detail().setHeight(kLine);
        row.field(QStringLiteral("NUM"), 0, 0, kDescX - 2, kLine).font(documentFont());
        row.field(QStringLiteral("DESCR"), kDescX, 0, kDescW, kLine).font(documentFont()).wrap();
        row.field(QStringLiteral("AMT"), kAmountX, 0, kAmountW, kLine).font(documentFont()).mask(d.amountMask).right();
        row.field(QStringLiteral("TAX"), kTaxX, 0, kTaxW, kLine).font(documentFont()).mask(kMoney).right();
        row.field(QStringLiteral("DAY"), kDateX + 4, 0, kDateW - 4, kLine).font(documentFont()).date(kRowDate);
        auto& foot = section.footer().setHeight(7);
        foot.line(kAmountX, 0.5, kAmountX + kAmountW, 0.5).pen(0.2);
        foot.label(d.totalCaption, 0, 1, kAmountX - 2, kLine).font(documentFont(10, true)).right();
        foot.text([this, d](const db::Row&) -> QVariant {
                return money(s_->totals.*d.total - (d.less ? s_->totals.*d.less : sys::Money()));
            }, kAmountX, 1, kAmountW, kLine)
            .font(documentFont(10, true)).right();
    }
}

void StatementLayout::overdueSection(report::Report& r)
{
    const QString sql = QStringLiteral(
        "SELECT D.INVOICENO AS NUM, (SELECT MAX(I.DESC) FROM CBINVOICE I WHERE I.INVCLICOY = D.INVCLILNK) AS DESCR, ")
        + invoicing::outstandingSql(QStringLiteral("D")) + QStringLiteral(" AS AMT, ") + kOverdueZeroRated
        + QStringLiteral(" AS ZR, D.DUEDATE AS DAY FROM DEBTORS D ")
        + kOverdueRows
        + QStringLiteral(" ORDER BY D.DUEDATE, D.INVOICENO");
    auto& section = r.subDetail([this, sql](const db::Row&) -> report::Source {
        return report::Source(rows(sql, s_->cliCode));
    });
    const auto taxOf = [this](sys::Money outstanding) { return overdueTax(outstanding); };
    auto& head = section.header().setHeight(8);
    head.label(QStringLiteral("Invoice"), 0, 2, kDescX + kDescW, kLine).font(documentFont(10, true));
    head.label(QStringLiteral("Amount due"), kAmountX, 2, kAmountW, kLine).font(documentFont(10, true)).right();
    head.label(QStringLiteral("Tax "), kTaxX, 2, kTaxW, kLine).font(documentFont(10, true)).right();
    head.label(QStringLiteral("Due date"), kDateX + 4, 2, kDateW - 4, kLine).font(documentFont(10, true));
    head.line(0, 7.5, kWidth, 7.5).pen(0.2);
    auto& row = section.detail().setHeight(kLine);
    row.field(QStringLiteral("NUM"), 0, 0, kDescX - 2, kLine).font(documentFont());
    row.field(QStringLiteral("DESCR"), kDescX, 0, kDescW, kLine).font(documentFont()).wrap();
    row.field(QStringLiteral("AMT"), kAmountX, 0, kAmountW, kLine).font(documentFont()).mask(kMoney).right();
    const auto rowTax = [taxOf](const db::Row& line) -> QVariant {
        const bool zeroRated = line.asInt(QStringLiteral("ZR")) == 1;
        return money(zeroRated ? sys::Money() : taxOf(line.asMoney(QStringLiteral("AMT"))));
    };
    row.text(rowTax, kTaxX, 0, kTaxW, kLine).font(documentFont()).right();
    row.field(QStringLiteral("DAY"), kDateX + 4, 0, kDateW - 4, kLine).font(documentFont()).date(kRowDate);
    section.footer().setHeight(3);
}

void StatementLayout::totals(report::Group& customer)
{
    auto& band = customer.footer();
    const QFont plain = documentFont(10, true);
    const bool overdue = o_.kind == Kind::Overdue;
    const auto due = [this, overdue] { return overdue ? s_->overdueDue : s_->totals.due(o_.payments); };
    const auto tax = [this, overdue] { return overdue ? s_->overdueTax : s_->totals.tax(o_.payments); };
    double y = 3;
    if (!overdue) {
        const auto thanked = [this] { return !o_.payments && !s_->totals.paid.isZero(); };
        band.text([thanked](const db::Row&) -> QVariant {
                return thanked() ? QStringLiteral("Payments received (thank you):") : QString();
            }, 40, y, 76, kLine).font(plain).right();
        band.text([this, thanked](const db::Row&) -> QVariant { return thanked() ? money(s_->totals.paid) : QString(); },
                  kAmountX + 30, y, kAmountW, kLine).font(plain).right();
        y += 6;
    }
    QString exclCaption = QStringLiteral("Amount (Excl tax) :");
    QString taxCaption = QStringLiteral("Total tax :");
    if (!overdue) {
        exclCaption = gst_ ? (taxLabel_.isEmpty() ? QStringLiteral("Amount (excl G.S.T.):")
                                                  : QStringLiteral("Amount (excl ") + taxLabel_ + QStringLiteral("):"))
                           : QString();
        taxCaption = gst_ ? (taxLabel_.isEmpty() ? QStringLiteral("Total G.S.T.") : QStringLiteral("Total ") + taxLabel_)
                          : QString();
    }
    band.label(exclCaption, 40, y, 76, kLine).font(plain).right();
    band.text([due, tax](const db::Row&) -> QVariant { return due().isZero() ? money({}) : money(due() - tax()); },
              kAmountX + 30, y, kAmountW, kLine).font(plain).right();
    y += 6;
    band.label(taxCaption, 40, y, 76, kLine).font(plain).right();
    // A negative tax part (more credited than billed) prints as it is, as the amount before
    // tax already counts it.
    band.text([tax](const db::Row&) -> QVariant { return money(tax()); }, kAmountX + 30, y, kAmountW, kLine)
        .font(plain).right();
    y += 6;
    band.line(kAmountX + 30, y, kAmountX + 30 + kAmountW, y).pen(0.3);
    band.label(o_.kind == Kind::AgeingRun ? QStringLiteral("Total due :") : QStringLiteral("Total due:"), 40, y + 1, 76, 6)
        .font(documentFont(12, true)).right();
    band.text([due](const db::Row&) -> QVariant { return money(due()); }, kAmountX + 20, y + 1, kAmountW + 10, 6)
        .font(documentFont(12, true)).right();
    y += 9;
    if (o_.notes && o_.kind != Kind::AgeingRun) {
        const QStringList notes = header_.FillNotesFooter(QString());
        band.label(notes.join(u'\n'), 0, y, kWidth, kLine).font(documentFont()).wrap();
        y += kLine + 1;
    }
    band.setHeight(y);
}

void StatementLayout::slip(report::Report& r)
{
    // The slip belongs to the customer's first page: the page footer keeps its place on every
    // page and prints its texts only on the page where the customer's statement began.
    auto& band = r.pageFooter().setHeight(kSlipHeight);
    band.onPrint([this](const db::Row&) {
        s_->slipShown = s_->slipDue;
        s_->slipDue = false;
    });
    const auto put = [this, &band](const QString& text, double x, double y, double w, double h, const QFont& font) {
        return band.text([this, text](const db::Row&) -> QVariant { return s_->slipShown ? text : QString(); }, x, y, w, h)
            .font(font);
    };
    QString rule;
    while (rule.size() < 100)
        rule += QStringLiteral("- . ");
    put(rule, 0, 0, kWidth, kLine, documentFont(8)).clip();
    put(QStringLiteral("PLEASE DETACH AND RETURN WITH PAYMENT"), 0, 6, kWidth, kLine, documentFont()).center();
    put(QStringLiteral("PAYMENT SLIP"), 0, 12, kWidth, 6, documentFont(12, true)).center();
    double y = 20;
    for (const char* field : {"BUSNAME", "ADDRESS1", "ADDRESS2", "ADDRESS3"}) {
        put(header_.companyText(field), 0, y, 95, kLine, documentFont(10, field[0] == 'B'));
        y += kLine + 0.5;
    }
    put(QStringLiteral("Client Code : "), 100, 20, 40, kLine, documentFont());
    band.text([this](const db::Row&) -> QVariant { return s_->slipShown ? s_->cliCode : QString(); }, 140, 20, 40, kLine)
        .font(documentFont()).right();
    put(QStringLiteral("Date printed :"), 100, 26, 40, kLine, documentFont());
    put(report::formatDate(sys::today(), QStringLiteral("d mmmm yyyy")), 140, 26, 40, kLine, documentFont()).right();
    put(QStringLiteral("Total due :"), 100, 33, 40, 6, documentFont(12, true));
    const bool overdue = o_.kind == Kind::Overdue;
    band.text([this, overdue](const db::Row&) -> QVariant {
            if (!s_->slipShown)
                return QString();
            return money(overdue ? s_->overdueDue : s_->totals.due(o_.payments));
        }, 140, 33, 40, 6)
        .font(documentFont(12, true)).right();
    put(QStringLiteral("Amount paid : ____________________"), 100, 42, 80, 6, documentFont(12, true));
}

} // namespace

sys::Money StatementTotals::due(bool withSettlements) const
{
    if (!withSettlements)
        return billed - paid;
    return (billed + debits) - (writtenOff + credits + paid);
}

sys::Money StatementTotals::tax(bool withSettlements) const
{
    if (!withSettlements)
        return billedTax - paidTax;
    return (billedTax + debitTax) - (paidTax + writeOffTax + creditTax);
}

StatementTotals statementTotals(db::Connection& connection, int coyCode, const QString& cliCode, DateRule rule,
                                const QDate& date)
{
    db::StraightRead read(connection, totalsSql(rule));
    bindRun(read, coyCode, date);
    openAccount(read, coyCode, cliCode);
    return readTotals(read);
}

namespace {

// The customer rows of a statement: code, name and address.
const QString kCustomerColumns = QStringLiteral(
    "SELECT C.CLICODE, C.FULLNAME, W.POSTADDR1, W.POSTADDR2, W.POSTADDR3, W.POSTZONE, W.ADDRESS1, W.ADDRESS2, "
    "W.ADDRESS3, W.EMAILID");

std::unique_ptr<db::Query> oneCustomer(db::Connection& c, const QString& coy, const QString& cliCode)
{
    auto q = std::make_unique<db::Query>(c);
    q->add(kCustomerColumns);
    q->add(QStringLiteral("FROM CLIENTS C, CLIWIP W"));
    q->add(QStringLiteral("WHERE C.COYCODE = :sCoy AND C.CLICODE = :sCliCode AND W.CLIENTCOY = C.CLIENTCOY"));
    q->add(QStringLiteral("ORDER BY C.FULLNAME"));
    q->bind(QStringLiteral("sCoy"), coy.trimmed());
    q->bind(QStringLiteral("sCliCode"), cliCode.trimmed());
    return q;
}

} // namespace

report::Document TClientInvStatement::build(db::Connection& connection) const
{
    Options o;
    o.kind = Kind::Customer;
    o.coyCode = iCoyCode.toInt();
    o.rule = bFrom ? DateRule::After : DateRule::UpTo;
    o.date = dtDateTo;
    o.payments = bInclPayment;
    o.slip = bInclSlip;
    o.clearLetterhead = bLetterHead;
    o.notes = bInclNotes;
    StatementLayout layout(connection, o);
    return layout.build(oneCustomer(connection, iCoyCode, sCliCode));
}

report::Document TDebtorsStatementForm::build(db::Connection& connection) const
{
    if (sKeyCode.trimmed().isEmpty())
        return {};
    Options o;
    o.kind = Kind::AgeingRun;
    o.coyCode = iCoyCode.toInt();
    o.date = dtToDate;
    o.payments = bInclPayment;
    o.slip = bInclSlip;
    o.clearLetterhead = bLetterHead;
    auto customers = std::make_unique<db::Query>(connection);
    customers->add(kCustomerColumns);
    customers->add(QStringLiteral("FROM QORDEBT Q, CLIENTS C, CLIWIP W"));
    customers->add(QStringLiteral("WHERE Q.COYCODE = :iCoy AND Q.KEYCODE = :sKey"));
    customers->add(QStringLiteral("AND C.COYCODE = :sCoy AND C.CLICODE = Q.CLICODE AND W.CLIENTCOY = C.CLIENTCOY"));
    customers->add(QStringLiteral("ORDER BY Q.CLIENTDESC, C.CLICODE"));
    customers->bind(QStringLiteral("iCoy"), o.coyCode);
    customers->bind(QStringLiteral("sKey"), sKeyCode.trimmed());
    customers->bind(QStringLiteral("sCoy"), QString::number(o.coyCode));
    StatementLayout layout(connection, o);
    return layout.build(std::move(customers));
}

report::Document TOverDueInvStatement::build(db::Connection& connection) const
{
    Options o;
    o.kind = Kind::Overdue;
    o.coyCode = iCoyCode.toInt();
    o.date = dtDateTo;
    o.slip = bInclSlip;
    o.clearLetterhead = bLetterHead;
    o.notes = bInclNotes;
    StatementLayout layout(connection, o);
    return layout.build(oneCustomer(connection, iCoyCode, sCliCode));
}

void previewStatement(report::Document doc, const QString& caption, QWidget* parent)
{
    report::PreviewOptions options;
    options.modal = true;
    options.zoom = report::PreviewOptions::Zoom::Maximised;
    report::Preview::show(std::move(doc), caption, options, parent);
}

} // namespace debtors
