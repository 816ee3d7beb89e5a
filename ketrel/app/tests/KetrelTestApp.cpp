// The application object of the in-process test program; start-up gives
// the real program its registry key the same way.
#include <afxwin.h>

#include <stdlib.h>

#include "KetrelTestEnv.h"

namespace {

class TestApp : public CWinApp {
public:
    void SetKey(LPCSTR lpszKey)
    {
        if (lpszKey) {
            SetRegistryKey(lpszKey);
        } else {
            free(const_cast<char*>(m_pszRegistryKey));
            m_pszRegistryKey = NULL;
        }
    }
};

TestApp s_app;

}  // namespace

namespace ketreltest {

void SetAppRegistryKey(LPCSTR lpszKey)
{
    s_app.SetKey(lpszKey);
}

}  // namespace ketreltest
