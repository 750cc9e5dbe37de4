// SQL functions registered on every connection where the system's queries expect a behaviour
// that SQLite's own lacks.
#include <cstdint>

#include "platform/db/Internal.h"

namespace db::detail {

namespace {

// SUM that reads 0 over no rows (SQLite's gives NULL), keeping whole numbers whole and moving
// to floating point on overflow, as the totals on the system's screens expect.
struct SumState {
    bool any;
    bool whole;
    sqlite3_int64 integer;
    double real;
};

void sumStep(sqlite3_context* context, int, sqlite3_value** args)
{
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(context, sizeof(SumState)));
    if (!state)
        return;
    sqlite3_value* value = args[0];
    const int type = sqlite3_value_numeric_type(value);
    if (type == SQLITE_NULL)
        return;
    if (!state->any) {
        state->any = true;
        state->whole = true;
    }
    if (type == SQLITE_INTEGER && state->whole) {
        sqlite3_int64 sum = 0;
        if (!__builtin_add_overflow(state->integer, sqlite3_value_int64(value), &sum)) {
            state->integer = sum;
            return;
        }
    }
    if (state->whole) {
        state->whole = false;
        state->real = double(state->integer);
    }
    state->real += sqlite3_value_double(value);
}

void sumFinal(sqlite3_context* context)
{
    auto* state = static_cast<SumState*>(sqlite3_aggregate_context(context, 0));
    if (!state || !state->any)
        sqlite3_result_int64(context, 0);
    else if (state->whole)
        sqlite3_result_int64(context, state->integer);
    else
        sqlite3_result_double(context, state->real);
}

} // namespace

void registerFunctions(sqlite3* db)
{
    sqlite3_create_function_v2(db, "SUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, sumStep,
                               sumFinal, nullptr);
}

} // namespace db::detail
