// Writes saved, as user actions see them (EndedWrites.h); the writes an error ended are counted
// by db::Transaction (Connection.cpp).
#include "platform/db/EndedWrites.h"

#include <atomic>

#include "platform/db/Internal.h"

namespace db {

namespace {

std::atomic<quint64> writesDone{0};
// The innermost user action of this thread: whether one is open, and the saves counted when it began.
thread_local bool actionOpen = false;
thread_local quint64 actionSavedBefore = 0;

} // namespace

namespace detail {

void noteWriteSaved()
{
    ++writesDone;
}

} // namespace detail

UserAction::UserAction() : outerSavedBefore_(actionSavedBefore), outerOpen_(actionOpen)
{
    actionOpen = true;
    actionSavedBefore = writesDone.load();
}

UserAction::~UserAction()
{
    actionOpen = outerOpen_;
    actionSavedBefore = outerSavedBefore_;
}

bool savedInUserAction()
{
    return actionOpen && writesDone.load() != actionSavedBefore;
}

} // namespace db
