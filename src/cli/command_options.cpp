/*
 * Parses a subcommand's arguments in one of two forms and turns the outcome into an exit code.
 * read lets the form's reader walk the arguments once, handing each accepted name and value to the
 * caller's taker and stopping at the first error or help request; read then prints help to out and
 * returns 0, prints the usage error to err and returns 2, or returns nothing so the command runs.
 */
#include "cli/command_options.h"

#include <algorithm>
#include <ostream>

namespace zorvane::cli {

CommandOptions::CommandOptions(std::string_view command, std::string_view usage, Form form,
                               std::initializer_list<std::string_view> names, bool offersHelp)
    : command_(command), usage_(usage), form_(form), names_(names), offersHelp_(offersHelp) {}

std::optional<int> CommandOptions::read(const std::vector<std::string>& args, const Taker& take,
                                        std::ostream& out, std::ostream& err) const {
  bool help = false;
  const std::optional<std::string> error =
      form_ == Form::named ? _readNamed(args, take, help) : _readPairs(args, take, help);
  // Help is checked first; the readers return no error when they set it.
  if (help) {
    out << usage_;
    return 0;
  }
  if (error) {
    return usageError(err, *error);
  }
  return std::nullopt;
}

int CommandOptions::usageError(std::ostream& err, const std::string& message) const {
  error(err, message);
  err << usage_;
  return 2;
}

void CommandOptions::error(std::ostream& err, const std::string& message) const {
  err << "zorvane-cli " << command_ << ": " << message << "\n";
}

bool CommandOptions::_known(const std::string& name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

std::optional<std::string> CommandOptions::_readNamed(const std::vector<std::string>& args,
                                                      const Taker& take, bool& help) const {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (offersHelp_ && (arg == "--help" || arg == "-h")) {
      help = true;
      return std::nullopt;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Only an argument starting with "--" is split, at its first '=': "--root=a=b" gives name
    // --root and value "a=b", and "--root=" an empty value.
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (!_known(name)) {
      return "unknown argument " + arg;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        return name + " needs a value";
      }
      // The next argument is taken as the value whatever it looks like, so in "--root --help" the
      // help flag becomes the root.
      value = args[++i];
    }
    if (auto error = take(name, *value)) {
      return error;
    }
  }
  return std::nullopt;
}

std::optional<std::string> CommandOptions::_readPairs(const std::vector<std::string>& args,
                                                      const Taker& take, bool& help) const {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // This form offers help whether or not offersHelp_ is set.
    if (flag == "--help" || flag == "-h") {
      help = true;
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      return "missing value after " + flag;
    }
    // The value is consumed before the flag is checked, so a lone unknown last argument reports
    // the missing value, not the unknown flag.
    const std::string& value = args[++i];
    if (!_known(flag)) {
      return "unknown argument " + flag;
    }
    if (auto error = take(flag, value)) {
      return error;
    }
  }
  return std::nullopt;
}

}  // namespace zorvane::cli
