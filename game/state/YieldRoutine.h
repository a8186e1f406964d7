#pragma once

#include <utility>

#include "Engine.h"

// Runs a routine made by `expression` inside the calling routine, as `co_yield expression` would.
// GCC 12 destroys the temporaries of a co_yield expression twice when the routine is torn down while it
// waits there (a level left for a retry in the middle of an ease), and callbacks and routine arguments are
// exactly such temporaries. So the routine is made in a statement of its own, whose temporaries end
// before the suspension, and only the named routine is yielded. Every yield of a routine made from
// temporaries goes through here.
#define CO_YIELD_ROUTINE(expression)             \
    do {                                         \
        Routine yielded_routine_ = (expression); \
        co_yield std::move(yielded_routine_);    \
    } while (false)
