#pragma once

// How a state reads to the trader, after the Chinese market convention. The core names the tone
// of a signal, an alert, an advice or a step; the application's palette alone gives it a colour.

namespace zorvane::store {

enum class Tone {
  positive,  // rise, gain, the healthy state
  negative,  // fall, loss, failure
  caution,   // caution and running work
  neutral,   // neutral information
};

}  // namespace zorvane::store
