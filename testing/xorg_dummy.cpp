// Test fixture: an Xorg server with the dummy video driver, for real RandR mode switches.
#include "testing/xorg_dummy.h"
