// lumora's load handler: restore the size saved in fResolution.txt.
#pragma once

#include "resolution/form1.h"
#include "resolution/run_outcome.h"

namespace vorlane::resolution::lumora {

RunOutcome Form_Load(Form1& form);

} // namespace vorlane::resolution::lumora
