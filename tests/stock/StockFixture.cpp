// The stock test fixture.
#include "StockFixture.h"

#include <QApplication>

#include "platform/db/Table.h"
#include "platform/report/Preview.h"
#include "stock/StockItems.h"

namespace stock_tests {

// Top-level widgets include hidden ones, so the visibility test passes over a preview that was
// closed earlier under the same caption. The document is copied out before its window is closed.
std::optional<report::Document> takePreview(const QString& caption)
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* preview = dynamic_cast<report::PreviewWindow*>(window);
        if (preview && preview->isVisible() && preview->windowTitle() == caption) {
            report::Document doc = preview->document();
            preview->close();
            return doc;
        }
    }
    return std::nullopt;
}

// The company row is added only when the new folder has none, and the update then names it in
// either case. A test may call this again with other options to start over in a different folder.
void StockTest::makeFolder(const db::CreateOptions& options)
{
    DataFixture::makeFolder(options);
    if (count(QStringLiteral("CBCNTRL"), QStringLiteral("COYCODE = ?"), {coy}) == 0)
        addRow(QStringLiteral("CBCNTRL"), {{"COYCODE", coy}});
    connection->exec(QStringLiteral("UPDATE CBCNTRL SET BUSNAME = ? WHERE COYCODE = ?"),
                     {QStringLiteral("Harbour Marine"), coy});
}

// Fields are set between append and post, and nothing is derived here: the caller supplies link
// keys such as STKCOY.
void StockTest::addRow(const QString& table, const QVariantMap& fields)
{
    db::Table t(*connection, table);
    t.open();
    t.append();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        t.setValue(it.key(), it.value());
    t.post();
}

void StockTest::addItem(const QString& matCode, const QVariantMap& fields, int coyCode)
{
    // The defaults go in first and the caller's fields replace them, so {"HASITEMS", 1} wins over
    // the 0 here. MATCODECOY is built from the arguments and does not follow a MATCODE or COYCODE
    // given in `fields`.
    QVariantMap row{{"COYCODE", coyCode},
                    {"MATCODE", matCode},
                    {"MATCODECOY", stock::itemLinkKey(matCode, coyCode)},
                    {"MATDESC", QStringLiteral("Item ") + matCode},
                    {"MATACTIVE", 1},
                    {"NONSTOCK", 0},
                    {"HASITEMS", 0}};
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        row.insert(it.key(), it.value());
    addRow(QStringLiteral("MATERIALS"), row);
}

QVariant StockTest::itemField(const QString& matCode, const QString& field, int coyCode)
{
    // A placeholder can stand for a value but not for a column, so the field name is joined into
    // the statement and must be a real column name.
    return scalar(QStringLiteral("SELECT ") + field + QStringLiteral(" FROM MATERIALS WHERE COYCODE = ? AND MATCODE = ?"),
                  {coyCode, matCode});
}

void StockTest::addLine(const QString& code, const QString& desc, int coyCode)
{
    addRow(QStringLiteral("STKLINE"), {{"COYCODE", coyCode},
                                       {"CNTRLCODE", code},
                                       {"STKCOY", code + QLatin1Char('-') + QString::number(coyCode)},
                                       {"STKDESC", desc}});
}

void StockTest::addGroup(const QString& line, const QString& group, const QString& desc, int coyCode)
{
    // STKCOY carries the key of the line, not of the group: a group of TOOLS in company 1 gets
    // TOOLS-1. The line itself is not created here.
    addRow(QStringLiteral("STCKGRP"), {{"COYCODE", coyCode},
                                       {"CNTRLCODE", line},
                                       {"STKCOY", line + QLatin1Char('-') + QString::number(coyCode)},
                                       {"STKGRP", group},
                                       {"GRPDESC", desc},
                                       {"STKSUBGRP", QStringLiteral("YES")}});
}

void StockTest::addCompany(int coyCode, const QString& name)
{
    addRow(QStringLiteral("CBCNTRL"), {{"COYCODE", coyCode}, {"BUSNAME", name}});
}

void StockTest::failWrites(const QString& table, const QString& op)
{
    // The qualified name is needed because this member hides the free function of the same name.
    testing_support::failWrites(*connection, table, op);
}

} // namespace stock_tests
