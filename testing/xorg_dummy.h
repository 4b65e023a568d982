// Test fixture: an Xorg server with the dummy video driver, for real RandR mode switches.
#pragma once
