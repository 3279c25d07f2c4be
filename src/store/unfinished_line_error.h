#pragma once

// A load failure that lies only in the last line of a JSON Lines file, a line without its line
// end: a writer may still be appending it. The snapshot rules count it as any bad line; the
// live paths (the window's re-reads, `zorvane-cli watch`) give the writer a moment first.

#include "store/report_error.h"

namespace zorvane::store {

class UnfinishedLineError : public ReportError {
 public:
  using ReportError::ReportError;
};

}  // namespace zorvane::store
