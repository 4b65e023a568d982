// Test fixture: a private cupsd on its own socket and server root.
#pragma once
