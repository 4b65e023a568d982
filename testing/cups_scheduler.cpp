// Test fixture: a private cupsd on its own socket and server root.
#include "testing/cups_scheduler.h"
