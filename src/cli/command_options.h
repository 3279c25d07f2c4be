#pragma once

// How a zorvane-cli command reads its options, and the one form of its usage errors: the line
// "zorvane-cli COMMAND: MESSAGE", then the command's usage text, on the error stream, with exit
// code 2.

#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvane::cli {

class CommandOptions {
 public:
  // How the options are written.
  enum class Form {
    // "--name VALUE" or "--name=VALUE", in any order. A name not known is refused as
    // "unknown argument ARG" before its value is looked for; a value missing at the end is
    // "NAME needs a value". Where the command offers help, "--help" or "-h" in place of a name
    // prints the usage text on standard output (exit code 0).
    named,
    // "FLAG VALUE" pairs, each flag taking the argument after it before the flag itself is
    // checked: a value missing at the end is "missing value after FLAG", a flag not known
    // "unknown argument FLAG". "--help" or "-h" in place of a flag prints the usage text on
    // standard output (exit code 0).
    pairs,
  };

  // What a command does with one option's value: nothing when it is accepted, else the error.
  using Taker =
      std::function<std::optional<std::string>(const std::string& name, const std::string& value)>;

  CommandOptions(std::string_view command, std::string_view usage, Form form,
                 std::initializer_list<std::string_view> names, bool offersHelp = false);

  // Reads `args` left to right, handing each option with its value to `take`. None when the
  // command may run; otherwise the exit code, after the usage error on `err` (the first error:
  // the form's own or what `take` returned) or the help on `out`.
  std::optional<int> read(const std::vector<std::string>& args, const Taker& take, std::ostream& out,
                          std::ostream& err) const;

  // Writes the usage error for `message` to `err`; returns its exit code, 2.
  int usageError(std::ostream& err, const std::string& message) const;
  // Writes the line "zorvane-cli COMMAND: MESSAGE" to `err` (a failure that is not about usage).
  void error(std::ostream& err, const std::string& message) const;

 private:
  std::optional<std::string> _readNamed(const std::vector<std::string>& args, const Taker& take,
                                        bool& help) const;
  std::optional<std::string> _readPairs(const std::vector<std::string>& args, const Taker& take,
                                        bool& help) const;
  bool _known(const std::string& name) const;

  std::string_view command_;
  std::string_view usage_;
  Form form_;
  std::vector<std::string_view> names_;
  bool offersHelp_;
};

}  // namespace zorvane::cli
