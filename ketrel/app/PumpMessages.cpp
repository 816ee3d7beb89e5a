// One pump for every long wait: a wait that dispatched a single message per
// pass would fall behind a sender that posts two per pass, and a window
// would read a shared status after later codes had overwritten it.
#include "PumpMessages.h"

void PumpWaitingMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage((int)msg.wParam);
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}
