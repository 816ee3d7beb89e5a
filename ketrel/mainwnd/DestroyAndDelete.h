// A child window the main window made with new: its window goes before the
// object, and the pointer is left null so nothing reaches it afterwards.
#pragma once

template <class T>
void DestroyAndDelete(T*& pWnd)
{
    if (pWnd && pWnd->GetSafeHwnd())
        pWnd->DestroyWindow();
    delete pWnd;
    pWnd = nullptr;
}
