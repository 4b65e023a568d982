// Test fixture: a tray host (trayer) on an Xvfb display.
#include "testing/tray_host.h"
