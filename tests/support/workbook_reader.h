#pragma once

// Reads an Excel workbook back the way a spreadsheet sees it, through python3-openpyxl: the first
// sheet's name, frozen cell, autofilter range and every cell's value, type ('s' text, 'n'
// number), number format, boldness and font colour ("FFRRGGBB", empty when none).

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

namespace zorvane::testing {

inline nlohmann::json readWorkbook(const std::string& path) {
  static const char* script = R"PY(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def colour(cell):
    c = cell.font.color if cell.font is not None else None
    return c.rgb if c is not None and isinstance(c.rgb, str) else ""
rows = [[{"v": cell.value, "t": cell.data_type, "f": cell.number_format,
          "b": bool(cell.font is not None and cell.font.b), "c": colour(cell)} for cell in row]
        for row in ws.iter_rows()]
print(json.dumps({"sheets": len(wb.worksheets), "title": ws.title, "freeze": ws.freeze_panes,
                  "filter": ws.auto_filter.ref, "rows": rows}, ensure_ascii=False))
)PY";
  // Debian's own interpreter: its python3-openpyxl is what the bootstrap installs, whatever
  // other python3 comes first on the PATH.
  std::string command = std::string(access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3") +
                        " -c '";
  command += script;
  command += "' '" + path + "' 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string output;
  if (pipe) {
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) {
      output.append(buffer.data(), n);
    }
  }
  const nlohmann::json parsed = nlohmann::json::parse(output, nullptr, false);
  if (parsed.is_discarded()) {
    return nlohmann::json{{"error", output}};
  }
  return parsed;
}

}  // namespace zorvane::testing
