// Keys kept in other tables: every column of the schema registry that holds a copy of a customer
// code, job number, stock code, invoice number, supplier code, plant code, reference or ledger
// account (or of a customer's or job's link key) is at least as wide as the key's own column, so
// that no key is cut and then matches the wrong record or none.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/db/Schema.h"

namespace {

struct Key {
    const char* name;
    const char* table;   // the key's own column
    const char* column;
    QStringList columns;  // the names its copies go by in other tables
};

const Key kKeys[] = {
    {"customer code", "CLIENTS", "CLICODE", {"CLICODE", "CLIENTCODE"}},
    {"customer link", "CLIENTS", "CLIENTCOY", {"CLIENTCOY"}},
    {"job number", "CLIJOBS", "JOBNO", {"JOBNO", "CLIJOBNO"}},
    {"job link", "CLIJOBS", "CLIJOBLINK", {"CLIJOBLINK", "LNKCLIJOB", "CLIJOBCOY", "CLIJOBLNK"}},
    {"stock code", "MATERIALS", "MATCODE", {"MATCODE", "STOCKNO", "STKCODE", "PRODCODE"}},
    {"invoice number", "CBINVOICE", "INVOICENO", {"INVOICENO", "INVNUM", "LASTINVNO"}},
    {"supplier code", "CBSUPP", "SUPPCODE", {"SUPPCODE"}},
    {"plant code", "YUXPLANT", "PLTCODE", {"PLTCODE"}},
    {"reference", "CBACTTR", "SRCHCODE", {"REF"}},
    {"ledger account", "CBACCDET", "FULLCODE", {"FULLCODE"}},
};

// Columns whose name is a key's but which hold something else.
const struct {
    const char* table;
    const char* column;
    const char* holds;
} kOtherMeanings[] = {
    {"CLIJOBS", "CLIJOBNO", "the job card's bar code"},
    {"CREDITORS", "INVOICENO", "a supplier's own charge number"},
    {"CBCRDET", "INVOICENO", "a supplier's own charge number"},
    {"CBCHQDET", "INVOICENO", "a supplier's own charge number"},
    {"CBACTTR", "REF", "the journal line's transaction number"},
    {"CASHMAN", "REF", "the reference as the cash-manager program that reads the file lays it out"},
};

// Copies kept under a name of their own.
const struct {
    const char* table;
    const char* column;
    const char* key;
} kOtherNames[] = {
    {"STKITEMS", "ITEMCODE", "stock code"},       // a package's component item
    {"CBINVRECTR", "WHO", "customer code"},       // the customer a recurring invoice bills
    {"CBINVRECTR", "TRANCODE", "invoice number"}, // its first template invoice
    {"TSLEDGER", "BUSCODE", "invoice number"},    // the invoice that billed the labour row
    {"INVDETAIL", "STOCKNO", "plant code"},       // the plant of a job card's plant line
};

// Columns that join two keys: the customer code, "-" and the job number.
const struct {
    const char* table;
    const char* column;
} kCustomerJobs[] = {
    {"CBACTTR", "CLIJOBNO"},
};

const db::Field& field(const char* table, const char* column)
{
    const db::Field* f = db::Schema::instance().get(QLatin1String(table)).field(QLatin1String(column));
    if (!f)
        throw std::runtime_error(std::string(table) + "." + column + " is not declared");
    return *f;
}

int widthOf(const char* key)
{
    for (const Key& k : kKeys)
        if (qstrcmp(k.name, key) == 0)
            return field(k.table, k.column).width;
    throw std::runtime_error(std::string("no key ") + key);
}

TEST(KeyWidths, EveryCopyOfAKeyIsAsWideAsTheKey)
{
    QStringList narrow;
    const auto check = [&](const db::TableDef& table, const db::Field& f, const char* key, int width) {
        if (f.width < width)
            narrow << QStringLiteral("%1.%2 keeps %3 of a %4 of %5").arg(table.name, f.name).arg(f.width).arg(key).arg(width);
    };
    for (const db::TableDef* table : db::Schema::instance().tables()) {
        // The companion point-of-sale product lays out its own tables.
        if (table->module == db::module::Companion)
            continue;
        for (const db::Field& f : table->fields) {
            bool other = false;
            for (const auto& o : kOtherMeanings)
                other = other || (table->name == QLatin1String(o.table) && f.name == QLatin1String(o.column));
            if (other)
                continue;
            for (const Key& k : kKeys)
                if (k.columns.contains(f.name))
                    check(*table, f, k.name, widthOf(k.name));
            for (const auto& o : kOtherNames)
                if (table->name == QLatin1String(o.table) && f.name == QLatin1String(o.column))
                    check(*table, f, o.key, widthOf(o.key));
            for (const auto& j : kCustomerJobs)
                if (table->name == QLatin1String(j.table) && f.name == QLatin1String(j.column))
                    check(*table, f, "customer code, \"-\" and job number",
                          widthOf("customer code") + 1 + widthOf("job number"));
        }
    }
    EXPECT_TRUE(narrow.isEmpty()) << narrow.join(QLatin1Char('\n')).toStdString();

    // The lists name declared columns, so a renamed column cannot slip past the walk.
    for (const auto& o : kOtherMeanings)
        EXPECT_NO_THROW(field(o.table, o.column)) << o.holds;
    for (const auto& o : kOtherNames)
        EXPECT_NO_THROW(field(o.table, o.column)) << o.key;
    for (const auto& j : kCustomerJobs)
        EXPECT_NO_THROW(field(j.table, j.column));
}

} // namespace
