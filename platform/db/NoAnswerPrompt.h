// What a workstation does while the database server does not answer a statement (the server is
// stopped or overloaded, the network is cut without a word): after a while the prompt asks the
// user whether to wait on or to end. Ending fails the statement with ErrorKind::ServerAway (a
// transaction under way is not saved; a commit's outcome is not known) and the next statement
// connects again. The program sets the prompt once at start; without one the layer waits on,
// as a tool without a screen must.
#pragma once

#include <chrono>
#include <functional>

namespace db {

enum class NoAnswer { WaitOn, End };
using NoAnswerPrompt = std::function<NoAnswer()>;

// `after`: how long an answer is waited for before the prompt is asked, and again after each
// WaitOn.
void setNoAnswerPrompt(NoAnswerPrompt prompt, std::chrono::milliseconds after = std::chrono::seconds(15));

} // namespace db
