// lumoset: saves the screen size into fResolution.txt and switches to the size in fResol.ini, then
// ends.
#include "resolution/lumoset/form_load.h"
#include "resolution/platform/program_main.h"

int main() {
    return vorlane::resolution::runProgram(vorlane::lumoset::Form_Load);
}
