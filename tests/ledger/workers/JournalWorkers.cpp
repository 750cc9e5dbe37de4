// Journal work in processes of their own: a second workstation at the same journals, and a
// posting to be killed half-way.
#include <chrono>
#include <cstdio>
#include <thread>

#include "ledger/Journals.h"
#include "platform/db/Connection.h"
#include "support/Workers.h"

namespace {

// Saves until the data is free (the other workstation may hold it for a moment).
ledger::LineSave save(db::Connection& connection, const QString& journal, qint64 id, const ledger::AdjustmentLine& line)
{
    for (int attempt = 0;; ++attempt) {
        const ledger::LineSave saved = ledger::saveAdjustment(connection, 1, journal, id, line);
        if (saved.outcome == ledger::LineSave::Saved || attempt == 50)
            return saved;
    }
}

} // namespace

// journalWork FOLDER SHARED OWN ROUNDS: in each round adds two lines to the shared journal
// account, changes one into a debit and deletes the other; then starts a journal on its own
// account OWN, balances it and posts it, printing "JOURNAL n" for the number it drew.
ZRC_TEST_WORKER(journalWork)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const QString shared = arguments.at(1);
    const QString own = arguments.at(2);
    const int rounds = arguments.at(3).toInt();
    const QDate day(2028, 2, 29);
    int failures = 0;
    for (int r = 1; r <= rounds; ++r) {
        const sys::Money amount = sys::Money::fromCents(1000 + r);
        const ledger::LineSave kept = save(*connection, shared, 0, {true, "400", "kept", day, amount});
        const ledger::LineSave dropped = save(*connection, shared, 0, {true, "700", "dropped", day, amount});
        if (save(*connection, shared, kept.id, {false, "700", "changed", day, amount + amount}).outcome
            != ledger::LineSave::Saved)
            ++failures;
        bool deleted = false;
        for (int attempt = 0; !deleted && attempt < 50; ++attempt)
            deleted = ledger::deleteAdjustment(*connection, 1, shared, dropped.id);
        if (!deleted)
            ++failures;

        const ledger::LineSave first = save(*connection, own, 0, {true, "400", "credit", day, amount});
        save(*connection, own, 0, {false, "700", "debit", day, amount});
        std::printf("JOURNAL %lld\n", first.journalNumber);
        ledger::PostResult posted;
        for (int attempt = 0; posted.outcome != ledger::PostResult::Posted && attempt < 50; ++attempt)
            posted = ledger::postJournal(*connection, 1, own);
        if (posted.outcome != ledger::PostResult::Posted)
            ++failures;
    }
    std::printf(failures == 0 ? "DONE\n" : "FAILED %d\n", failures);
    std::fflush(stdout);
    return 0;
}

// postSlowly FOLDER JOURNAL PAUSE: posts the journal account, printing "LINE n" after each line
// written and waiting PAUSE milliseconds after the second.
ZRC_TEST_WORKER(postSlowly)
{
    auto connection = db::Connection::openFolder(arguments.at(0));
    const int pause = arguments.at(2).toInt();
    const ledger::PostResult result = ledger::postJournal(*connection, 1, arguments.at(1), [&](int done, int) {
        std::printf("LINE %d\n", done);
        std::fflush(stdout);
        if (done == 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    });
    std::printf(result.outcome == ledger::PostResult::Posted ? "DONE\n" : "FAILED\n");
    std::fflush(stdout);
    return 0;
}
