#pragma once

// How deeply the readers let arrays and objects nest.

#include <cstddef>

namespace zorvane::store {

// Deepest nesting of arrays and objects accepted in any file that is read. Decoded values are
// copied, compared and destroyed recursively, so an absurdly deep document would exhaust the
// stack.
inline constexpr std::size_t maxJsonDepth = 1000;

}  // namespace zorvane::store
