// The other processes of the data-layer tests: one that holds a table open, one that tries to
// open a data folder, one that takes counter numbers, one that changes a table's structure.
#include <iostream>
#include <string>

#include "platform/db/Connection.h"
#include "platform/db/Counters.h"
#include "platform/db/Error.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "support/Workers.h"

// holdTable FOLDER TABLE shared|exclusive: opens the table, says "LOCK-HELD" on stdout and keeps
// it open until stdin closes.
ZRC_TEST_WORKER(holdTable)
{
    if (arguments.size() != 3)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    db::Table table(*connection, arguments.at(1));
    if (arguments.at(2) == QStringLiteral("exclusive"))
        table.openExclusive();
    else
        table.open();
    std::cout << "LOCK-HELD" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    return 0;
}

// openFolder FOLDER: opens the folder and prints "OPENED", or "REFUSED: " and the error.
ZRC_TEST_WORKER(openFolder)
{
    if (arguments.size() != 1)
        return 2;
    try {
        db::Connection::openFolder(arguments.at(0));
        std::cout << "OPENED" << std::endl;
    } catch (const db::Error& e) {
        std::cout << "REFUSED: " << e.what() << std::endl;
    }
    return 0;
}

// takeNumbers FOLDER FIELD COUNT: takes COUNT numbers of the ITEMS counter FIELD (the row whose
// CODE is INV), each in a transaction of its own, and prints each on a line of its own.
ZRC_TEST_WORKER(takeNumbers)
{
    if (arguments.size() != 3)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    for (int i = 0; i < arguments.at(2).toInt(); ++i) {
        db::Transaction transaction(*connection);
        const qint64 number = db::nextNumber(*connection, {"ITEMS", arguments.at(1), "CODE = ?", {"INV"}});
        transaction.commit();
        std::cout << number << std::endl;
    }
    return 0;
}

// changeStructure FOLDER CHANGE: changes the structure of the ITEMS table (CHANGE: "add" a column
// and fill it in one row, "widen" NAME, "drop" NOTE, "table": make NEWITEMS, "undone": add a
// column in a transaction rolled back) and prints "CHANGED".
ZRC_TEST_WORKER(changeStructure)
{
    if (arguments.size() != 2)
        return 2;
    auto connection = db::Connection::openFolder(arguments.at(0));
    const QString change = arguments.at(1);
    if (change == QStringLiteral("add")) {
        connection->exec("ALTER TABLE ITEMS ADD PHOTOLOC CHAR(5)");
        connection->exec("UPDATE ITEMS SET PHOTOLOC = 'p1' WHERE CODE = 'A' AND COYCODE = 2");
    } else if (change == QStringLiteral("widen")) {
        connection->widenColumns("ITEMS", {{"NAME", db::Text, 30}});
    } else if (change == QStringLiteral("drop")) {
        connection->exec("ALTER TABLE ITEMS DROP COLUMN NOTE");
    } else if (change == QStringLiteral("table")) {
        connection->exec("CREATE TABLE NEWITEMS (CODE CHAR(6), NAME CHAR(20))");
    } else if (change == QStringLiteral("undone")) {
        db::Transaction transaction(*connection);
        connection->exec("ALTER TABLE ITEMS ADD SPARE CHAR(4)");
        transaction.rollback();
    } else {
        return 2;
    }
    std::cout << "CHANGED" << std::endl;
    return 0;
}
