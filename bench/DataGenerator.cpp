// The data generator: each column gets a value from its name (company code, customer code,
// the links between customers, jobs and ledgers) or, failing that, from its type.
#include "bench/DataGenerator.h"

#include <random>

#include <QDate>
#include <QElapsedTimer>
#include <QVariant>

#include "platform/db/Connection.h"
#include "platform/db/Schema.h"

namespace datagen {

namespace {

// Fills the tables of a data folder with made-up but connected business rows. generate walks a
// list of plans, and for each row a plan's function works out a Context: which company, customer,
// job and item the row belongs to. valueFor then turns that Context into one value per column, by
// column name first and by type otherwise. Links between tables hold because the keys are computed
// from the same indexes wherever they occur, not looked up. Random numbers serve only columns
// without a name rule.
const QStringList kSurnames{"Smith", "Jones", "Williams", "Brown", "Taylor", "Wilson", "Johnson", "White",
                            "Martin", "Anderson", "Thompson", "Nguyen", "Thomas", "Walker", "Harris", "Lee",
                            "Ryan", "Robinson", "Kelly", "King", "Davis", "Wright", "Evans", "Roberts"};
const QStringList kFirstNames{"Anna", "Ben", "Carla", "Dev", "Erin", "Finn", "Grace", "Hemi", "Isla", "Jack",
                              "Kiri", "Liam", "Mia", "Noah", "Olivia", "Pita", "Quinn", "Ruby", "Sam", "Tui"};
const QStringList kWords{"service", "repair", "brake", "filter", "pump", "hose", "valve", "belt", "bearing",
                         "seal", "battery", "light", "cable", "switch", "motor", "panel"};

// What one generated row stands for: the company, customer, job and stock item it belongs to.
struct Context {
    // The plans fill this struct by position, so the order of the fields must not change without
    // changing them too.
    int row = 0;
    int company = 1;
    int customer = 0;
    int job = 0;
    int item = 0;
};

// The keys as the system writes them: a customer's link key is "CODE-coy", a job card's link
// "JOBNO-coy-0" (cards are made at company level).
QString clientCoy(const Context& c) { return QStringLiteral("%1-%2").arg(customerCode(c.customer)).arg(c.company); }
// Job 7 of company 1 gives J000007-1-0.
QString jobLink(const Context& c) { return QStringLiteral("%1-%2-0").arg(jobNumber(c.job)).arg(c.company); }

// The name rules come first and use no random numbers, so key columns depend on the Context alone.
// Names are compared exactly, in capitals, and a match wins over the column's type.
QVariant valueFor(const db::Field& field, const Context& c, std::mt19937& random)
{
    const QString& name = field.name;
    if (name == QLatin1String("COYCODE"))
        return c.company;
    if (name == QLatin1String("CLICODE") || name == QLatin1String("ACCTNO"))
        return customerCode(c.customer);
    if (name == QLatin1String("CLIENTCOY"))
        return clientCoy(c);
    if (name == QLatin1String("JOBNO") || name == QLatin1String("CLIJOBNO"))
        return jobNumber(c.job);
    if (name == QLatin1String("LINKCODE"))
        return QStringLiteral("%1-0").arg(c.company);
    if (name == QLatin1String("CLIJOBLINK") || name == QLatin1String("LNKCLIJOB"))
        return jobLink(c);
    if (name == QLatin1String("LNAME") || name == QLatin1String("LASTNAME"))
        return surname(c.customer);
    if (name == QLatin1String("FNAME") || name == QLatin1String("FIRSTNAME"))
        return kFirstNames[c.customer % kFirstNames.size()];
    if (name == QLatin1String("FULLNAME") || name == QLatin1String("BUSNAME"))
        return kFirstNames[c.customer % kFirstNames.size()] + QLatin1Char(' ') + surname(c.customer);
    if (name == QLatin1String("MATCODE"))
        return QStringLiteral("M%1").arg(c.item, 6, 10, QLatin1Char('0'));
    if (name == QLatin1String("MATCODECOY"))
        // The item's link key as the stock screens make it: code, "-", company.
        return QStringLiteral("M%1-%2").arg(c.item, 6, 10, QLatin1Char('0')).arg(c.company);
    // Built from the job index, so a cash line for job 12 and the invoice with index 12 both carry
    // 100012.
    if (name == QLatin1String("INVOICENO") || name == QLatin1String("INVNUM"))
        return QString::number(100000 + c.job);
    if (name == QLatin1String("INVCLICOY") || name == QLatin1String("INVCLILNK"))
        // An invoice's link key as invoicing makes it: number, customer, company.
        return QStringLiteral("%1-%2").arg(100000 + c.job).arg(clientCoy(c));
    if (name == QLatin1String("PAYEE"))
        return QStringLiteral("C");  // receipts from customers
    if (name == QLatin1String("REF"))
        return QStringLiteral("R%1").arg(c.row, 7, 10, QLatin1Char('0'));
    // The .invalid domain is reserved and never resolves, so mail sent from generated data reaches
    // nobody.
    if (name == QLatin1String("EMAILID") || name == QLatin1String("EMAIL"))
        return QStringLiteral("%1@example.invalid").arg(customerCode(c.customer).toLower());
    switch (field.type) {
    case db::FieldType::Text: {
        QString text = kWords[random() % kWords.size()] + QLatin1Char(' ') + kWords[random() % kWords.size()];
        // A width of 0 means no limit; otherwise the two words are cut to fit the column.
        return field.width > 0 ? text.left(field.width) : text;
    }
    case db::FieldType::Memo:
        return kWords[random() % kWords.size()];
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        // Dates fall on the 2000 days from 1 January 2020 to 22 June 2025.
        return QDate(2020, 1, 1).addDays(int(random() % 2000));
    case db::FieldType::Logical:
        return int(random() % 2);
    case db::FieldType::Integer:
        // Integer columns without a name rule hold just 0 or 1, like the logical ones.
        return int(random() % 2);
    case db::FieldType::AutoInc:
        return c.row + 1;
    default:
        // Amounts from 0.00 to 999.99 in whole cents.
        return double(random() % 100000) / 100.0;
    }
}

} // namespace

QString customerCode(int i) { return QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')); }
QString jobNumber(int i) { return QStringLiteral("J%1").arg(i, 6, 10, QLatin1Char('0')); }
// The number goes up after each round of the 24 surnames: customer 30 is Johnson1. After 2400
// customers the names repeat, so a surname does not identify a customer.
QString surname(int i) { return kSurnames[i % kSurnames.size()] + QString::number(i / kSurnames.size() % 100); }

Result generate(db::Connection& connection, const Options& options, const std::function<void(const QString&)>& progress)
{
    struct Plan {
        const char* table;
        int rows;
        std::function<Context(int)> context;
    };
    // These counts are used as divisors below, and a count of 0 is allowed, so they are raised to
    // at least 1. The plans take their row counts from the options themselves, so asking for 0
    // customers still leaves that table unfilled.
    const int companies = qMax(1, options.companies);
    const int customers = qMax(1, options.customers);
    const int jobs = qMax(1, options.jobs);
    const int lines = qMax(1, options.invoiceLines);
    auto byCustomer = [=](int i) { return Context{i, i % companies + 1, i, 0, 0}; };
    // The company comes from the customer, not from the job, to agree with byCustomer. With 3
    // companies and 10 customers, job 17 belongs to customer 7, and 7 % 3 + 1 gives company 2, as
    // in the customer's own row. Taking 17 % 3 + 1 would give 3 and a link key that no customer
    // has.
    auto byJob = [=](int i) { return Context{i, i % customers % companies + 1, i % customers, i, 0}; };
    // Lines go round the jobs in turn and take customer and company from the job, by the same rule
    // as byJob.
    auto byLine = [=](int i) {
        const int job = i % jobs;
        return Context{i, job % customers % companies + 1, job % customers, job, i % qMax(1, options.stockItems)};
    };
    auto byItem = [=](int i) { return Context{i, i % companies + 1, 0, 0, i}; };
    // For INVDETAIL, dividing by lines gives neighbouring rows the same invoice: with 3 lines
    // each, rows 0 to 2 belong to 100000 and row 3 starts 100001.
    const QList<Plan> plans{
        {"CBCNTRL", companies, [](int i) { return Context{i, i + 1, 0, 0, 0}; }},
        {"CLIENTS", options.customers, byCustomer},
        {"CLIWIP", options.customers, byCustomer},
        {"CLILEDG", options.customers, byCustomer},
        {"CLIJOBS", options.jobs, byJob},
        {"TSLEDGER", options.timesheetLines, byLine},
        {"MATLEDG", options.materialLines, byLine},
        {"PLTLEDGER", options.plantLines, byLine},
        {"CBINVOICE", options.invoices, byJob},
        {"DEBTORS", options.invoices, byJob},
        {"INVDETAIL", options.invoices * lines, [=](int i) { return byJob(i / lines); }},
        {"CBACTTR", options.cashLines, byLine},
        {"TRANJOU", options.cashLines, byLine},
        {"MATERIALS", options.stockItems, byItem},
    };

    Result result;
    std::mt19937 random(options.seed);
    for (const Plan& plan : plans) {
        const QString table = QString::fromLatin1(plan.table);
        // A table the folder does not have is noted for the caller and passed over, so the rest is
        // still filled.
        if (!connection.hasTable(table)) {
            result.skipped.append(table);
            continue;
        }
        const db::TableDef* declared = db::Schema::instance().find(table);
        QList<db::Field> fields;
        // The columns come from the database itself, the schema only adding their types. A column
        // the schema does not know is treated as text of up to 10 characters.
        for (const QString& column : connection.fieldNames(table)) {
            const db::Field* field = declared ? declared->field(column) : nullptr;
            fields.append(field ? *field : db::Field{column, db::FieldType::Text, 10});
        }
        QStringList names;
        QStringList marks;
        for (const db::Field& field : fields) {
            names.append(field.name);
            marks.append(QStringLiteral("?"));
        }
        // The names are joined into the statement because SQL cannot bind identifiers. The values
        // are bound by position, so they must be appended in the order of fields.
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, names.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        QElapsedTimer timer;
        timer.start();
        // One transaction per table spares a commit for each row. If a later table fails, those
        // already committed stay filled.
        db::Transaction transaction(connection);
        for (int i = 0; i < plan.rows; ++i) {
            const Context context = plan.context(i);
            QVariantList values;
            values.reserve(fields.size());
            for (const db::Field& field : fields)
                values.append(valueFor(field, context, random));
            connection.exec(sql, values);
        }
        transaction.commit();
        connection.refreshStatistics({table});
        result.filled.append(QStringLiteral("%1 %2").arg(table).arg(plan.rows));
        // An empty callback is allowed and skips the report.
        if (progress)
            progress(QStringLiteral("%1: %2 rows in %3 s").arg(table).arg(plan.rows).arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    }
    return result;
}

} // namespace datagen
