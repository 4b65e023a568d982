// Keeps a Wine session's desktop process alive between test programs: one
// message-only window, then it waits until the session ends. Without it, the
// desktop process ends about a second after each program and starts again
// with the next one (a second per test).
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    CreateWindowW(L"STATIC", L"vorlane-keepalive", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                  nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return 0;
}
