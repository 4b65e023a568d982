// Test fixture: a tray host (trayer) on an Xvfb display.
#pragma once
