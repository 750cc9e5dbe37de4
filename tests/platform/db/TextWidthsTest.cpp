// Text columns that an older version declared narrower: widened once by the start-up upgrade,
// with their rows, row identities, indexes and triggers, on both engines.
#include "platform/db/Error.h"
#include "platform/db/TextWidths.h"
#include "tests/platform/db/DbFixture.h"

namespace {

class TextWidths : public dbtest::DataFolder {};

db::TableDef keysTable(int codeWidth, int linkWidth)
{
    return db::TableDef{.name = QStringLiteral("OLDKEYS"),
                        .fileName = QStringLiteral("OldKeys.dbf"),
                        .fields = {{"CODE", db::Text, codeWidth}, {"LINK", db::Text, linkWidth},
                                   {"AMOUNT", db::Money}, {"NOTE", db::Memo}},
                        .tags = {{"CODE"}, {"CODELINK", {"CODE", "LINK"}}}};
}

TEST_F(TextWidths, AnOlderFoldersNarrowKeysAreWidenedOnceKeepingRowsAndIndexes)
{
    // The table as an older version made it: a customer code of 10 and a link key of 22.
    connection->createTable(keysTable(10, 22));
    connection->exec(QStringLiteral("INSERT INTO OLDKEYS (CODE, LINK, AMOUNT, NOTE) VALUES (?, ?, ?, ?)"),
                     {"HARBOURMAR", "HARBOURMAR-1", 12.50, "first"});
    connection->exec(QStringLiteral("INSERT INTO OLDKEYS (CODE, LINK, AMOUNT, NOTE) VALUES (?, ?, ?, ?)"),
                     {"HARBOURMARI", "HARBOURMARI-12-1-0-XYZAB", 3.00, "second"});
    const QString before = dbtest::joined(*connection, "SELECT ROW_ID AS N, CODE, LINK, AMOUNT, NOTE FROM OLDKEYS ORDER BY ROW_ID");
    EXPECT_EQ(before.toStdString(), "1:HARBOURMAR:HARBOURMAR-1:12.5:first,2:HARBOURMAR:HARBOURMARI-12-1-0-XYZ:3:second")
        << "the narrow columns cut the keys";
    const QStringList tags = connection->indexTags("OLDKEYS");
    testing_support::failWrites(*connection, "OLDKEYS", "DELETE");

    // This version declares the columns wider.
    db::Schema::instance().add(keysTable(11, 25));
    auto now = connect();
    EXPECT_EQ(db::widenTextColumns(*now), (QStringList{"OLDKEYS.CODE", "OLDKEYS.LINK"}));
    EXPECT_EQ(dbtest::joined(*now, "SELECT ROW_ID AS N, CODE, LINK, AMOUNT, NOTE FROM OLDKEYS ORDER BY ROW_ID"), before);
    EXPECT_EQ(now->indexTags("OLDKEYS"), tags);
    EXPECT_THROW(now->exec(QStringLiteral("DELETE FROM OLDKEYS")), db::Error) << "its trigger stays";
    testing_support::allowWrites(*now, "OLDKEYS", "DELETE");

    // A connection opened before the widening writes whole keys too, and finds them by index.
    connection->exec(QStringLiteral("UPDATE OLDKEYS SET CODE = ?, LINK = ? WHERE ROW_ID = 2"),
                     {"HARBOURMARI", "HARBOURMARI-12-1-0-XYZAB"});
    EXPECT_EQ(dbtest::joined(*connection, "SELECT CODE, LINK FROM OLDKEYS WHERE CODE = 'HARBOURMARI'"),
              "HARBOURMARI:HARBOURMARI-12-1-0-XYZAB");
    const qint64 added = now->insert("OLDKEYS", {{"CODE", "SMITHJOHN01X"}, {"LINK", "L"}});
    EXPECT_EQ(added, 3);
    EXPECT_EQ(now->scalar("SELECT CODE FROM OLDKEYS WHERE ROW_ID = 3").toString(), "SMITHJOHN01") << "cut at the new width";

    EXPECT_TRUE(db::widenTextColumns(*now).isEmpty()) << "a second start changes nothing";
}

} // namespace
