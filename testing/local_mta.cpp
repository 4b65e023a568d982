// Test fixture: the local MTA (dma) that mail tests deliver through, and reading a mailbox back.
#include "testing/local_mta.h"
