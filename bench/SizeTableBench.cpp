// Whether the customer screens cost the same at any size: for 1 000 and 100 000 customers in one
// run, the time of opening the customer hub at the last customer of its list, saving a customer
// while a list is open (a query, and the hub's own list), one arrow-key move in a grid over a
// table, one step of the billing screen's customer navigator, and one keystroke of the customer
// search (beside the same search on bare SQLite), with each size's peak memory.
// Each size runs in a process of its own so that its peak memory is its own.
//
//   zrc-bench-sizes            (both sizes, then the table)
//   zrc-bench-sizes --customers N [--folder DIR]
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include "bench/DataGenerator.h"
#include "bench/SizeRuns.h"
#include "customers/ClientListForm.h"
#include "customers/CustomerForm.h"
#include "invoicing/ClientBillingForm.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Folders.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordNavigator.h"

namespace {

const char* const kKeystrokes[] = {"s", "sm", "smi", "smit", "smith", "smith1"};

// The median time of `runs` runs of `work`, in milliseconds.
double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void prepare(const QString& folder, int customers)
{
    if (QFileInfo::exists(db::Connection::databaseFile(folder)))
        return;
    std::fprintf(stderr, "Generating %d customers in %s ...\n", customers, qPrintable(folder));
    db::Connection::createDataFolder(folder);
    auto connection = db::Connection::openFolder(folder);
    datagen::Options options;
    options.customers = customers;
    options.jobs = options.timesheetLines = options.materialLines = options.plantLines = 100;
    options.invoices = options.cashLines = options.stockItems = 100;
    datagen::generate(*connection, options);
}

// One size: prints "name value" lines that the parent gathers.
int measure(int customers, QString folder)
{
    QTemporaryDir temporary;
    sys::setUserRootForTests(temporary.path());
    if (folder.isEmpty())
        folder = temporary.filePath(QStringLiteral("data"));
    prepare(folder, customers);
    sys::setDataFolderOverride(folder);
    const QString lastCode = datagen::customerCode(0);  // the hub lists codes in descending order

    const double hub = medianMs(5, [&] {
        customers::TCustomerForm form;
        form.iCoyCode = 1;
        form.sCliCode = lastCode;
        form.runShow();
        if (form.currentCode() != lastCode)
            std::fprintf(stderr, "the hub did not open at %s\n", qPrintable(lastCode));
        form.runClose();
    });

    double save = 0;
    {
        auto connection = db::Connection::openFolder(folder);
        db::Query list(*connection);
        list.setSql(QStringLiteral("SELECT * FROM CLIENTS WHERE COYCODE = :coy ORDER BY CLICODE DESC"));
        list.bind(QStringLiteral("coy"), 1);
        list.open();
        int n = 0;
        save = medianMs(21, [&] {
            list.moveTo(50);  // the list is open and read a screenful or two
            db::Transaction transaction(*connection);
            connection->update(QStringLiteral("CLIENTS"), {{QStringLiteral("INITIALS"), QString::number(++n % 100)}},
                               QStringLiteral("CLIENTCOY = ?"), {datagen::customerCode(7) + QStringLiteral("-1")});
            transaction.commit();
        });
    }

    // The same save through the connection of the customer hub, open at a customer with its
    // list shown, as the entry screen saves.
    double hubSave = 0;
    {
        customers::TCustomerForm form;
        form.iCoyCode = 1;
        form.sCliCode = datagen::customerCode(7);
        form.runShow();
        db::Connection& connection = form.connection();
        int n = 0;
        hubSave = medianMs(21, [&] {
            db::Transaction transaction(connection);
            connection.update(QStringLiteral("CLIENTS"), {{QStringLiteral("INITIALS"), QString::number(++n % 100)}},
                              QStringLiteral("CLIENTCOY = ?"), {datagen::customerCode(7) + QStringLiteral("-1")});
            transaction.commit();
        });
        form.runClose();
    }

    double arrow = 0;
    {
        auto connection = db::Connection::openFolder(folder);
        db::Table clients(*connection, QStringLiteral("CLIENTS"));
        clients.setIndexName(QStringLiteral("CLICODE"));
        clients.open();
        clients.findKey({datagen::customerCode(customers / 2)});
        ui::DataGrid grid;
        grid.resize(600, 400);
        grid.setSource(&clients);
        grid.show();
        arrow = medianMs(41, [&] {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(&grid, &down);
        });
    }

    // A step of the billing screen's customer navigator near the end of the code order, back and
    // forth (each step shows the customer with its job cards).
    double step = 0;
    {
        invoicing::TClientBillingForm form;
        form.iCoyCode = 1;
        form.runShow();
        form.ClientDBNavigator->last();
        bool back = false;
        step = medianMs(21, [&] {
            back = !back;
            back ? form.ClientDBNavigator->prior() : form.ClientDBNavigator->next();
        });
        form.runClose();
    }

    customers::TClientListForm list;
    list.iCoyCode = 1;
    list.runShow();
    const double search = medianMs(5, [&] {
        for (const char* typed : kKeystrokes)
            list.NameSrchEdit->setText(QString::fromLatin1(typed));
        list.NameSrchEdit->clear();
    }) / double(std::size(kKeystrokes) + 1);
    list.runClose();

    double bareSearch = 0;
    {
        sqlite3* bare = nullptr;
        sqlite3_open_v2(QFile::encodeName(db::Connection::databaseFile(folder)).constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(bare,
                           "SELECT * FROM CLIENTS C, CLIWIP W WHERE UPPER(C.LNAME) LIKE UPPER(?1) ESCAPE '\\' "
                           "AND C.COYCODE = ?2 AND C.CLIENTCOY = W.CLIENTCOY ORDER BY C.LNAME DESC LIMIT 100",
                           -1, &s, nullptr);
        bareSearch = medianMs(5, [&] {
            for (const char* typed : kKeystrokes) {
                const std::string pattern = std::string("%") + typed + "%";
                sqlite3_bind_text(s, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(s, 2, "1", -1, SQLITE_STATIC);
                while (sqlite3_step(s) == SQLITE_ROW)
                    for (int c = 0; c < sqlite3_column_count(s); ++c)
                        sqlite3_column_text(s, c);
                sqlite3_reset(s);
            }
        }) / double(std::size(kKeystrokes));
        sqlite3_finalize(s);
        sqlite3_close_v2(bare);
    }
    std::printf("hub %.3f\nsave %.3f\nhubsave %.3f\narrow %.3f\nstep %.3f\nsearch %.3f\nbaresearch %.3f\npeak %ld\n", hub,
                save, hubSave, arrow, step, search, bareSearch, peakKb());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int customers = 0;
    QString folder;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--customers" && i + 1 < argc)
            customers = std::atoi(argv[++i]);
        else if (std::string(argv[i]) == "--folder" && i + 1 < argc)
            folder = QString::fromLocal8Bit(argv[++i]);
    }
    try {
        if (customers > 0)
            return measure(customers, folder);
    } catch (const db::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    const QList<int> sizes{1000, 100000};
    const QList<QMap<QString, double>> results = bench::runSizes(QStringLiteral("--customers"), sizes);
    const auto row = [&](const char* title, const char* key, const char* unit) {
        const double small = results[0].value(QLatin1String(key));
        const double large = results[1].value(QLatin1String(key));
        std::printf("| %-44s | %10.3f %-2s | %10.3f %-2s | %6.2fx |\n", title, small, unit, large, unit,
                    small > 0 ? large / small : 0.0);
    };
    std::printf("| %-44s | %13s | %13s | %7s |\n", "customers", "1 000", "100 000", "ratio");
    std::printf("|%s|%s|%s|%s|\n", std::string(46, '-').c_str(), std::string(15, '-').c_str(), std::string(15, '-').c_str(),
                std::string(9, '-').c_str());
    row("opening the hub at the last customer", "hub", "ms");
    row("saving a customer with the list open", "save", "ms");
    row("saving a customer with the hub's list open", "hubsave", "ms");
    row("one arrow key in a grid over a table", "arrow", "ms");
    row("one step of the billing customer navigator", "step", "ms");
    row("one search keystroke", "search", "ms");
    row("one search keystroke, bare SQLite", "baresearch", "ms");
    std::printf("| %-44s | %10.0f MB | %10.0f MB | %6.2fx |\n", "peak memory", results[0].value("peak") / 1024,
                results[1].value("peak") / 1024,
                results[0].value("peak") > 0 ? results[1].value("peak") / results[0].value("peak") : 0.0);
    for (int i = 0; i < sizes.size(); ++i) {
        const double bare = results[i].value("baresearch");
        std::printf("search keystroke against bare SQLite at %d customers: %.2fx\n", sizes[i],
                    bare > 0 ? results[i].value("search") / bare : 0.0);
    }
    return 0;
}
