// lumora: switches the screen back to the size lumoset saved in fResolution.txt, then ends.
#include "resolution/lumora/form_load.h"
#include "resolution/platform/program_main.h"

int main() {
    return vorlane::resolution::runProgram(vorlane::lumora::Form_Load);
}
