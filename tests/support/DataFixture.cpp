// The fixture base of data-folder tests.
#include "support/DataFixture.h"

#include <optional>

#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include "platform/db/Error.h"
#include "platform/db/Schema.h"

namespace testing_support {

// The first call names its folder "data"; the counter has already been raised when a later name is
// built, so the second call gives "data2", the third "data3".
void DataFixture::makeFolder(const db::CreateOptions& options)
{
    // Dropped before the new folder is made: if making or opening it throws, the pointer stays
    // null, which expectWholeCents() takes as nothing to check.
    connection.reset();
    folder = folders.makeDataFolder(options, folderCount_++ == 0 ? QStringLiteral("data")
                                                                 : QStringLiteral("data%1").arg(folderCount_));
    connection = db::Connection::openFolder(folder);
}

void DataFixture::insert(const QString& table, const QVariantMap& values)
{
    // The three lists are filled in one pass over the map, so the nth "?" belongs to the nth
    // column. Only values are bound; table and column names go into the SQL as they stand, and at
    // least one field is needed.
    QStringList names;
    QStringList marks;
    QVariantList bound;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        bound << it.value();
    }
    connection->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(',')),
                     bound);
}

void DataFixture::twoCompanies(const QVariantMap& fields)
{
    const QList<std::pair<int, QString>> companies{{1, QStringLiteral("Harbour Marine")},
                                                  {2, QStringLiteral("Other Company")}};
    for (const auto& [coy, name] : companies) {
        // The insert runs only where the row is lacking, so the update below finds a row for both
        // companies and a second call adds none.
        if (count(QStringLiteral("CBCNTRL"), QStringLiteral("COYCODE = ?"), {coy}) == 0)
            insert(QStringLiteral("CBCNTRL"), {{QStringLiteral("COYCODE"), coy}});
        // The name goes in after the copy, so it replaces any BUSNAME the caller passed in
        // `fields`.
        QVariantMap row = fields;
        row.insert(QStringLiteral("BUSNAME"), name);
        QStringList sets;
        QVariantList bound;
        for (auto it = row.begin(); it != row.end(); ++it) {
            sets << it.key() + QStringLiteral(" = ?");
            bound << it.value();
        }
        // The company code is bound last because its "?" stands after those of the SET list: with
        // one extra field X the values are name, X, code.
        bound << coy;
        connection->exec(QStringLiteral("UPDATE CBCNTRL SET %1 WHERE COYCODE = ?").arg(sets.join(QStringLiteral(", "))),
                         bound);
    }
}

int DataFixture::count(const QString& table, const QString& condition, const QVariantList& values)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(table);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return connection->scalar(sql, values).toInt();
}

QVariant DataFixture::scalar(const QString& sql, const QVariantList& values)
{
    return connection->scalar(sql, values);
}

namespace {

// Runs `tool` (a Debian package's program) and returns its output; a missing tool or a failed
// run is a test failure, never an empty answer a check might accept.
QString runTool(const QString& tool, const QString& package, const QStringList& arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        // ADD_FAILURE does not stop the test: the caller goes on with an empty text, and the test
        // is already marked failed.
        ADD_FAILURE() << tool.toStdString() << " is not installed (Debian package " << package.toStdString() << ")";
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    // Waits at most 60 seconds. A program that could not start also ends up here, and the exit
    // status is asked before the exit code because a crashed process has no meaningful code.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& pdf, bool layout)
{
    QStringList arguments;
    if (layout)
        arguments << QStringLiteral("-layout");
    // The "-" sends the text to standard output, which is what runTool() returns.
    arguments << pdf << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), QStringLiteral("poppler-utils"), arguments);
}

QString pageImage(const QString& pdf, int page)
{
    // Cuts the four characters of ".pdf": "bill.pdf" with page 2 gives "bill-page2", to which
    // pdftoppm adds ".png" itself. The image lies beside the PDF.
    const QString png = pdf.chopped(4) + QStringLiteral("-page%1").arg(page);
    runTool(QStringLiteral("pdftoppm"), QStringLiteral("poppler-utils"),
            {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
             QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, png});
    return png + QStringLiteral(".png");
}

QStringList scannedCodes(const QString& pdf, int page)
{
    return runTool(QStringLiteral("zbarimg"), QStringLiteral("zbar-tools"),
                   {QStringLiteral("--quiet"), QStringLiteral("--raw"), pageImage(pdf, page)})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The fixture's destructor calls this, while the connection and folders still exist but the
// members of the derived test class are already gone.
void DataFixture::expectWholeCents()
{
    if (!connection)
        return;
    // An exception leaving a destructor would end the whole test program, so database errors must
    // be caught here.
    try {
        // On the server, the tables that have ever held a row (a table is given its first page
        // with its first row): asking every table of the schema whether it is there, what it
        // holds and what its money adds up to was most of what a test cost the server.
        std::optional<QSet<QString>> written;
        if (onServer()) {
            const QString names = connection
                                      ->scalar(QStringLiteral(
                                          "SELECT string_agg(upper(c.relname), ',') FROM pg_class c "
                                          "JOIN pg_namespace n ON n.oid = c.relnamespace "
                                          "WHERE n.nspname = current_schema() AND c.relkind = 'r' AND pg_relation_size(c.oid) > 0"))
                                      .toString();
            // With no table written the query gives null, hence an empty list: the set then exists
            // but is empty, and every table is skipped. Off the server it stays unset and no table
            // is skipped on its account.
            const QStringList list = names.split(QLatin1Char(','), Qt::SkipEmptyParts);
            written = QSet<QString>(list.begin(), list.end());
        }
        for (const db::TableDef* table : db::Schema::instance().tables()) {
            if (written && !written->contains(table->name.toUpper()))
                continue;
            // A folder may have been made without some modules, so the schema can name tables it
            // lacks.
            if (!connection->hasTable(table->name))
                continue;
            QStringList untidy;
            for (const db::Field& field : table->fields) {
                // 10.125 differs from its rounded value and is counted, 10.25 is not; a null
                // amount compares as unknown and is passed over.
                if (field.type == db::FieldType::Money && connection->hasField(table->name, field.name))
                    untidy.append(QStringLiteral("%1 <> ROUND(%1, 2)").arg(field.name));
            }
            if (untidy.isEmpty())
                continue;
            // The columns are joined with OR, so a row with several such amounts counts once.
            const int rows = connection
                                 ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                              .arg(table->name, untidy.join(QStringLiteral(" OR "))))
                                 .toInt();
            EXPECT_EQ(rows, 0) << table->name.toStdString() << " holds amounts with a fraction of a cent";
        }
    } catch (const db::Error&) {
        // A test that took its data folder away (a broken or closed database) leaves nothing to check.
    }
}

} // namespace testing_support
