// lumoset's load handler: save the size in effect, then switch to the size in fResol.ini.
#pragma once

#include "resolution/form1.h"
#include "resolution/run_outcome.h"

namespace vorlane::resolution::lumoset {

// A saved value: the number after one blank where its sign would go (" 1024").
std::string valueText(int number);

RunOutcome Form_Load(Form1& form);

} // namespace vorlane::resolution::lumoset
