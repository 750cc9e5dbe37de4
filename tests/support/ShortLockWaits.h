// For a test that holds rows or tables from a second connection only to make a write fail as
// busy: while it lives, connections opened give up on another connection's lock after a moment
// instead of the engines' few seconds (the connections the pool kept are closed, so a form opened
// meanwhile opens a new one). Declare it before the form that is to fail opens; the connections
// opened meanwhile keep the short wait.
//
// A test about the wait itself, or about writers that must be let through in turn, keeps the
// real wait.
//
// Use: testing_support::ShortLockWaits shortWaits; auto form = open(); ...
#pragma once

#include "platform/db/ConnectionPool.h"
#include "platform/db/Engine.h"

namespace testing_support {

class ShortLockWaits {
public:
    static constexpr int kMilliseconds = 200;
    ShortLockWaits() : saved_(db::detail::lockWaitForTests.exchange(kMilliseconds)) { db::closeKeptConnections(); }
    ~ShortLockWaits()
    {
        db::detail::lockWaitForTests.store(saved_);
        db::closeKeptConnections();
    }
    ShortLockWaits(const ShortLockWaits&) = delete;
    ShortLockWaits& operator=(const ShortLockWaits&) = delete;

private:
    int saved_;
};

} // namespace testing_support
