#pragma once

// The options of a command: "--name VALUE" or "--name=VALUE", in any order.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::cli {

// What a command does with one option's value: nothing when it is accepted, else the error.
using OptionTaker =
    std::function<std::optional<std::string>(const std::string& name, const std::string& value)>;

// Reads `args` left to right, handing each option in `names` with its value to `take`. Returns the
// first error: "unknown argument ARG", "NAME needs a value", or what `take` returned.
std::optional<std::string> _readOptions(const std::vector<std::string>& args,
                                        std::initializer_list<std::string_view> names,
                                        const OptionTaker& take);

}  // namespace zorvane::cli
