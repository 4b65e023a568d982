// lumoset's load handler: save the size in effect, then switch to the size in fResol.ini.
#pragma once

#include "resolution/rules/form1.h"
#include "resolution/rules/run_outcome.h"

namespace vorlane::lumoset {

// A saved value: the number after one blank where its sign would go (" 1024").
std::string valueText(int number);

resolution::RunOutcome Form_Load(resolution::Form1& form);

} // namespace vorlane::lumoset
