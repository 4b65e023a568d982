// lumora's load handler: restore the size saved in fResolution.txt.
#pragma once

#include "resolution/rules/form1.h"
#include "resolution/rules/run_outcome.h"

namespace vorlane::lumora {

resolution::RunOutcome Form_Load(resolution::Form1& form);

} // namespace vorlane::lumora
