#include "cli/command_options.h"

#include <algorithm>

namespace zorvane::cli {

std::optional<std::string> _readOptions(const std::vector<std::string>& args,
                                        std::initializer_list<std::string_view> names,
                                        const OptionTaker& take) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name = arg;
    std::optional<std::string> value;
    if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
    }
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      return "unknown argument " + arg;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        return name + " needs a value";
      }
      value = args[++i];
    }
    if (auto error = take(name, *value)) {
      return error;
    }
  }
  return std::nullopt;
}

}  // namespace zorvane::cli
