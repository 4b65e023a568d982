// What both programs' main() does: open the session's display, run the load handler, report and
// end.
#pragma once

#include "resolution/rules/form1.h"
#include "resolution/rules/run_outcome.h"

namespace vorlane::resolution {

using LoadHandler = RunOutcome (*)(Form1&);

// The exit status for the host; the outcome's message, if any, goes to standard error.
int runProgram(LoadHandler load);

} // namespace vorlane::resolution
