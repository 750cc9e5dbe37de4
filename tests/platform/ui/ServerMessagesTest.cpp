// What the forms say when the database server does not answer or cannot be reached: the prompt
// to wait on or end, and one plain message for a failed action, whatever statement failed.
#include <csignal>

#include <gtest/gtest.h>

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NoAnswerPrompt.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/WriteFailure.h"
#include "support/TestFolders.h"

namespace {

using namespace std::chrono_literals;

TEST(ServerMessages, ASilentServerIsPutToTheUserAndAFailedActionSaysTheServerIsAway)
{
    if (!testing_support::onServer())
        GTEST_SKIP() << "a silent server: tried on the server run";
    testing_support::TempFolders temp;
    auto connection = db::Connection::openFolder(temp.makeDataFolder());
    ui::ScriptedDialogs dialogs;
    struct PromptReset {
        ~PromptReset() { db::setNoAnswerPrompt(nullptr); }
    } reset;
    ui::installNoAnswerPrompt(50ms);
    const pid_t backend = pid_t(connection->scalar("SELECT pg_backend_pid() LIMIT 1").toLongLong());
    ASSERT_EQ(::kill(backend, SIGSTOP), 0);
    dialogs.answer(ui::Answer::Retry);
    dialogs.answer(ui::Answer::Cancel);
    try {
        connection->scalar("SELECT 1 LIMIT 1");
        ADD_FAILURE() << "the statement ran while the server was stopped";
    } catch (const db::Error& e) {
        ::kill(backend, SIGCONT);
        ui::showWriteFailure(e, "Could not save the customer.");
    }
    ::kill(backend, SIGCONT);
    EXPECT_EQ(dialogs.texts(), (QStringList{ui::NoAnswerText, ui::NoAnswerText, ui::ServerAwayText}));
    EXPECT_EQ(dialogs.messages().first().buttons, ui::Buttons::RetryCancel);

    // A save the server did not confirm is said as such; other failures keep the form's text.
    dialogs.clear();
    ui::showWriteFailure(db::Error("lost", db::ErrorKind::OutcomeUnknown), "Could not save the customer.");
    ui::showWriteFailure(db::Error("disk full", db::ErrorKind::Io), "Could not save the customer.");
    EXPECT_EQ(dialogs.texts(), (QStringList{ui::OutcomeUnknownText, "Could not save the customer."}));
}

} // namespace
