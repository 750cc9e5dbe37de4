// The schema registry: every table of the system is declared once in code, with its fields,
// index tags and the module it belongs to. Data folders are created from it.
//
// Each subsystem folder declares its tables in one unit, Schema.cpp, with a registration object:
//
//     namespace {
//     const db::SchemaRegistration tables([](db::Schema& s) {
//         s.add({.name = "CLIENTS", .fileName = "Clients.DBF",
//                .fields = {{"CLICODE", db::Text, 10}, {"PAYREF", db::Numeric, 10, 0}, ...},
//                .tags = {{"CLIENTCOY"}, {"COYCODE"}}});
//     });
//     }
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {

enum class FieldType {
    Text,      // fixed-width character field: stored without trailing blanks, cut to width
    Memo,      // text of any length
    Numeric,   // number(width, decimals): rounded to `decimals` on write
    Integer,   // whole number
    Double,    // floating point; rounded on write only when decimals > 0
    Currency,  // money with four decimals
    Money,     // an amount in whole cents, stored as a double (other programs read the column);
               // a value with a fraction of a cent is refused on write
    Date,      // ISO text YYYY-MM-DD; the empty date is empty text and sorts first
    DateTime,  // ISO text YYYY-MM-DDTHH:MM:SS; empty when none
    Logical,   // 0 / 1
    AutoInc,   // integer handed out by the table on append (1, 2, 3 ...)
};
inline constexpr FieldType Text = FieldType::Text;
inline constexpr FieldType Memo = FieldType::Memo;
inline constexpr FieldType Numeric = FieldType::Numeric;
inline constexpr FieldType Integer = FieldType::Integer;
inline constexpr FieldType Double = FieldType::Double;
inline constexpr FieldType Currency = FieldType::Currency;
inline constexpr FieldType Money = FieldType::Money;
inline constexpr FieldType Date = FieldType::Date;
inline constexpr FieldType DateTime = FieldType::DateTime;
inline constexpr FieldType Logical = FieldType::Logical;
inline constexpr FieldType AutoInc = FieldType::AutoInc;

struct Field {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0;     // Text: characters; Numeric/Double: total width
    int decimals = 0;  // Numeric/Double/Currency
};

// An index tag. `keys` are field names or SQLite expressions over fields (e.g. "UPPER(LNAME)");
// when empty the tag indexes the field of the same name as the tag.
struct IndexTag {
    QString name;
    QStringList keys;
    bool unique = false;
    QStringList keyFields() const { return keys.isEmpty() ? QStringList{name} : keys; }
};

// Optional modules: a data folder may be created without the tables of any of these.
namespace module {
inline const QString Core = QString();
inline const QString JobCosting = QStringLiteral("jobcosting");
inline const QString Recurring = QStringLiteral("recurring");
inline const QString PointOfSale = QStringLiteral("pos");
inline const QString Bookings = QStringLiteral("bookings");
inline const QString Loyalty = QStringLiteral("loyalty");
inline const QString LayBy = QStringLiteral("layby");
inline const QString Ledger = QStringLiteral("ledger");
// Tables of the companion point-of-sale product: declared for tests, never created in a new folder.
inline const QString Companion = QStringLiteral("companion");
} // namespace module

struct TableDef {
    QString name;                 // SQL name, upper case as the system writes it ("CLIENTS")
    QString fileName;             // file name as the system writes it ("Clients.DBF")
    QList<Field> fields;
    QList<IndexTag> tags;
    QString module;               // module::Core unless the table belongs to an optional module
    QStringList upgradeColumns;   // columns that the start-up upgrades add to old data folders
    QList<QVariantMap> initialRows;  // rows a new data folder starts with
    QStringList retiredTags;      // tags of earlier folders that a wider tag replaces: dropped on opening

    const Field* field(const QString& fieldName) const;  // case-insensitive; nullptr when absent
    const IndexTag* tag(const QString& tagName) const;   // case-insensitive; nullptr when absent
};

// Every stored table has a row identity besides its declared fields, handed out by the database
// when a row is added and never changed: the name that SQL uses for it ("ORDER BY ROW_ID" keeps
// the order rows were added in; "WHERE ROW_ID = :id" finds one row). Cursors and queries give it
// as recordId(); it is not among a table's field names, nor among the fields of "SELECT *".
inline const QString RecordIdField = QStringLiteral("ROW_ID");

// The registry of all tables. Lookup by table name or file name, without regard to case,
// with or without ".dbf".
class Schema {
public:
    static Schema& instance();

    void add(TableDef table);  // throws db::Error when a table of that name is already declared
    const TableDef* find(const QString& nameOrFile) const;
    const TableDef& get(const QString& nameOrFile) const;  // throws db::Error when unknown
    QList<const TableDef*> tables() const;                   // in declaration order

    // "Clients.DBF", "clients", "CLIENTS.dbf" -> "CLIENTS"
    static QString normalName(const QString& nameOrFile);

private:
    std::vector<std::unique_ptr<TableDef>> tables_;
    // Each table by its name and by its file's name as normalName() gives them; a name two
    // tables answer to finds the one declared first.
    QHash<QString, const TableDef*> byName_;
};

// Declares tables when the program starts (see the example at the top of this file).
struct SchemaRegistration {
    explicit SchemaRegistration(const std::function<void(Schema&)>& declare) { declare(Schema::instance()); }
};

} // namespace db
