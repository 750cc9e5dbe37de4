// zrc-datagen: makes (or adds to) a data folder filled with generated business data.
//   zrc-datagen --folder DIR [--companies N] [--customers N] [--jobs N] [--timesheet-lines N]
//               [--material-lines N] [--plant-lines N] [--invoices N] [--cash-lines N] [--stock-items N] [--seed N]
#include <cstdio>

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>

#include "bench/DataGenerator.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

// Turns the command line into datagen::Options, opens or creates the data folder and has
// datagen::generate fill it, printing each progress line as it comes. Bad arguments and a missing
// folder end with code 2 before anything on disk is touched, a database error ends with 1, and
// success with 0.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    datagen::Options options;
    QString folder;
    // Each flag points at the option it sets, so a new count needs only an entry here. Flags not
    // given leave the defaults of Options in place.
    const QHash<QString, int*> counts{{"--companies", &options.companies},       {"--customers", &options.customers},
                                      {"--jobs", &options.jobs},                 {"--timesheet-lines", &options.timesheetLines},
                                      {"--material-lines", &options.materialLines}, {"--plant-lines", &options.plantLines},
                                      {"--invoices", &options.invoices},
                                      {"--cash-lines", &options.cashLines},      {"--stock-items", &options.stockItems}};
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (arg == QLatin1String("--folder") && hasValue)
            folder = args[++i];
        else if (arg == QLatin1String("--seed") && hasValue)
            options.seed = args[++i].toUInt(&ok);
        else if (counts.contains(arg) && hasValue)
            *counts[arg] = args[++i].toInt(&ok);
        else
            ok = false;
        // Catches an unknown flag, a flag without its value, text that is not a number, and a
        // negative count. Zero is accepted.
        if (!ok || (counts.contains(arg) && *counts[arg] < 0)) {
            std::fprintf(stderr, "zrc-datagen: bad argument %s\n", qPrintable(arg));
            return 2;
        }
    }
    if (folder.isEmpty()) {
        std::fprintf(stderr, "usage: zrc-datagen --folder DIR [--customers N] [--jobs N] ...\n");
        return 2;
    }
    try {
        // An existing database is kept and added to.
        if (!db::Connection::holdsDatabase(folder))
            db::Connection::createDataFolder(folder);
        auto connection = db::Connection::openFolder(folder);
        const datagen::Result result = datagen::generate(*connection, options, [](const QString& line) {
            std::printf("%s\n", qPrintable(line));
            // Flushed line by line so that progress shows at once when the output goes to a pipe.
            std::fflush(stdout);
        });
        if (!result.skipped.isEmpty())
            std::printf("not in this data folder: %s\n", qPrintable(result.skipped.join(", ")));
    } catch (const db::Error& e) {
        std::fprintf(stderr, "zrc-datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
