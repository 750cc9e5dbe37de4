// What the posting and debtor benches share: the company and the customer their postings are
// made for, and their main program, which runs the benchmarks offscreen on data made in a
// temporary folder and prints the ratios of the system's runs to the hand-written ones.
#pragma once

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "bench/RatioReporter.h"
#include "platform/db/Connection.h"
#include "platform/system/Folders.h"

namespace bench {

// Company 1 charging 15 % GST on top, its last invoice number 1000 (the row is added when the
// new data folder has none).
inline void postingCompany(db::Connection& c)
{
    if (c.scalar("SELECT COUNT(*) FROM CBCNTRL WHERE COYCODE = 1").toInt() == 0)
        c.exec("INSERT INTO CBCNTRL (COYCODE) VALUES (1)");
    c.exec("UPDATE CBCNTRL SET GSTENABLED = 1, GSTPERCENT = 15, GSTEXCL = 0, LASTINV = 1000 WHERE COYCODE = 1");
}

// The customer SMI01 (John Smith) of company 1 that may be billed, with its ledger row.
inline void postingCustomer(db::Connection& c)
{
    c.exec("INSERT INTO CLIENTS (CLICODE, COYCODE, CLIENTCOY, FULLNAME, LNAME, CANBILL) "
           "VALUES ('SMI01', '1', 'SMI01-1', 'John Smith', 'Smith', 1)");
    c.exec("INSERT INTO CLILEDG (CLICODE, COYCODE, CLIENTCOY) VALUES ('SMI01', '1', 'SMI01-1')");
}

// A new data folder `folder` holding the posting company and customer; its connection.
inline std::unique_ptr<db::Connection> newPostingFolder(const QString& folder)
{
    db::Connection::createDataFolder(folder);
    auto c = db::Connection::openFolder(folder);
    postingCompany(*c);
    postingCustomer(*c);
    return c;
}

// A new data folder `folder` holding the posting company with its depreciation control for the
// year 1 April 2016 to 31 March 2017, ready for the assets of a benchmark.
inline void newDepreciationFolder(const QString& folder)
{
    db::Connection::createDataFolder(folder);
    auto c = db::Connection::openFolder(folder);
    postingCompany(*c);
    c->exec("INSERT INTO CBDEPCNTR (COYCODE, DEPCODE, CAPCODE1, FINYRBEG_D, FINYRBEG_M, FINYREND_D, FINYREND_M, "
            "CURR_YEAR) VALUES (1, '0-700', '700', 1, 4, 31, 3, '2016/2017')");
}

// One ratio printed after the runs: `label`, then the time of benchmark `of` over that of `to`
// (benchmarks that did not run print nothing).
struct Ratio {
    const char* label;
    const char* of;
    const char* to;
};

// The main program: offscreen, with window placements kept out of the user's settings;
// `prepare` makes the data in the temporary folder it is given and returns the data folder the
// forms are to read (none when empty). After the runs, `heading` and the ratios.
inline int runWithRatios(int argc, char** argv, const std::function<QString(const QString& temporary)>& prepare,
                         const char* heading, std::initializer_list<Ratio> ratios)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    sys::setUserRootForTests(dir.filePath("user"));
    const QString dataFolder = prepare(dir.path());
    if (!dataFolder.isEmpty())
        sys::setDataFolderOverride(dataFolder);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("%s", heading);
    for (const Ratio& ratio : ratios) {
        const double of = reporter.times[ratio.of];
        const double to = reporter.times[ratio.to];
        if (of > 0 && to > 0)
            std::printf("%-40s %6.2fx\n", ratio.label, of / to);
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
