// CCmdTarget: finding a command's or notification's handler in the chain of
// message maps, and the wait cursor that long commands show.
#include <afxwin.h>

// Routes a command or notification to a handler by searching the object's own message map and then
// its base maps, and keeps a nested wait cursor for each thread. OnCmdMsg drives the search and
// FindMessageEntry looks through one map. The wait functions of CCmdTarget and the CWaitCursor
// object share one counter, so the two ways of waiting can be mixed as long as each begin has its
// end.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    // The root map holds just the end mark and has no base, which is what stops the walk in
    // OnCmdMsg.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

// The first match wins, so an earlier entry hides a later one for the same ID. Both ends of the ID
// range count; the table must close with AfxSig_end.
const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg,
                                                            UINT nCode, UINT nID)
{
    for (; lpEntry->nSig != AfxSig_end; ++lpEntry) {
        if (lpEntry->nMessage == nMsg && lpEntry->nCode == nCode && nID >= lpEntry->nID &&
            nID <= lpEntry->nLastID)
            return lpEntry;
    }
    return NULL;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The high word carries the message and the low word the code: 0x004E0005 is message 0x4E
    // (WM_NOTIFY) with code 5, while plain 0 becomes WM_COMMAND with code 0.
    UINT nMsg = HIWORD((DWORD)nCode);
    UINT nNotifyCode = LOWORD((DWORD)nCode);
    if (nMsg == 0)
        nMsg = WM_COMMAND;

    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != NULL;
         pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : NULL) {
        const AFX_MSGMAP_ENTRY* lpEntry = FindMessageEntry(pMap->lpEntries, nMsg, nNotifyCode, nID);
        if (lpEntry == NULL)
            continue;
        AFX_MSGCALL call{};
        call.nMsg = nMsg;
        call.nID = nID;
        if (lpEntry->nSig == AfxSig_notify) {
            AFX_NOTIFY* pNotify = (AFX_NOTIFY*)pExtra;
            if (pNotify == NULL)
                return FALSE;
            call.pNMHDR = pNotify->pNMHDR;
            call.pResult = pNotify->pResult;
        }
        // With pHandlerInfo the caller only asks who would handle the command: the handler is
        // reported but not run.
        if (pHandlerInfo != NULL) {
            pHandlerInfo->pTarget = this;
            pHandlerInfo->pfn = lpEntry->pfn;
            return TRUE;
        }
        lpEntry->pfn(this, call);
        return TRUE;
    }
    return FALSE;
}

namespace {

// Nested waits show one cursor; the first one remembers what to go back to.
struct WaitCursorState {
    int nCount = 0;
    HCURSOR hPrevious = NULL;
};

WaitCursorState& WaitState()
{
    static thread_local WaitCursorState state;
    return state;
}

void BeginWait()
{
    WaitCursorState& state = WaitState();
    HCURSOR hPrevious = ::SetCursor(::LoadCursorA(NULL, (LPCSTR)IDC_WAIT));
    // The cursor is set at each level, but only the outermost wait saves the earlier one; an inner
    // wait would save the hourglass itself.
    if (state.nCount++ == 0)
        state.hPrevious = hPrevious;
}

void EndWait()
{
    WaitCursorState& state = WaitState();
    // An end without a begin leaves the count at 0 and changes nothing. The arrow stands in when
    // there was no cursor to go back to.
    if (state.nCount > 0 && --state.nCount == 0)
        ::SetCursor(state.hPrevious ? state.hPrevious : ::LoadCursorA(NULL, (LPCSTR)IDC_ARROW));
}

void RestoreWait()
{
    if (WaitState().nCount > 0)
        ::SetCursor(::LoadCursorA(NULL, (LPCSTR)IDC_WAIT));
}

}  // namespace

void CCmdTarget::BeginWaitCursor()
{
    BeginWait();
}

void CCmdTarget::EndWaitCursor()
{
    EndWait();
}

void CCmdTarget::RestoreWaitCursor()
{
    RestoreWait();
}

CWaitCursor::CWaitCursor()
{
    BeginWait();
}

CWaitCursor::~CWaitCursor()
{
    EndWait();
}

void CWaitCursor::Restore()
{
    RestoreWait();
}
