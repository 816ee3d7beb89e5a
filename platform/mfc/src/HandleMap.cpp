// The handle maps. Permanent entries are shared by every thread and module
// under one lock; temporaries are the calling thread's own and need none.
// The tables are never freed: objects of other modules may still leave the
// map while the process ends.
#include "HandleMap.h"

#include <unordered_map>
#include <vector>

namespace {

struct PermanentMaps {
    CRITICAL_SECTION lock;
    std::unordered_map<HANDLE, CObject*> maps[afxMapKinds];
    PermanentMaps() { InitializeCriticalSection(&lock); }
};

PermanentMaps& Permanent()
{
    static PermanentMaps* maps = new PermanentMaps;
    return *maps;
}

struct Lock {
    CRITICAL_SECTION& cs;
    explicit Lock(CRITICAL_SECTION& section) : cs(section) { EnterCriticalSection(&cs); }
    ~Lock() { LeaveCriticalSection(&cs); }
};

struct TempEntry {
    CObject* pOb;
    void (*pfnRelease)(CObject*);
    int nDepth;
};

// This thread's temporaries; released when the thread ends.
struct TempMaps {
    std::unordered_map<HANDLE, TempEntry> maps[afxMapKinds];
    int nLoopDepth = 0;

    void DeleteFrom(int nDepth)
    {
        // Releasing a wrapper may make more (a window's destruction runs
        // handlers), so collect first, then release.
        std::vector<TempEntry> doomed;
        for (auto& map : maps) {
            for (auto it = map.begin(); it != map.end();) {
                if (it->second.nDepth >= nDepth) {
                    doomed.push_back(it->second);
                    it = map.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (const TempEntry& entry : doomed)
            entry.pfnRelease(entry.pOb);
    }

    ~TempMaps() { DeleteFrom(0); }
};

// Made on first use and freed at the thread's end by AfxReleaseThreadTemps.
// Not a thread-local object with a destructor: in a DLL built with MinGW that
// destructor can run after the thread's storage is freed, which corrupted
// the heap whenever a worker thread ended.
TempMaps*& TemporarySlot()
{
    static thread_local TempMaps* temps = nullptr;
    return temps;
}

TempMaps& Temporary()
{
    TempMaps*& temps = TemporarySlot();
    if (!temps)
        temps = new TempMaps;
    return *temps;
}

}  // namespace

CObject* AfxLookupPermanent(AfxHandleKind kind, HANDLE h)
{
    if (!h)
        return NULL;
    PermanentMaps& p = Permanent();
    Lock lock(p.lock);
    auto it = p.maps[kind].find(h);
    return it == p.maps[kind].end() ? NULL : it->second;
}

void AfxSetPermanent(AfxHandleKind kind, HANDLE h, CObject* pOb)
{
    PermanentMaps& p = Permanent();
    Lock lock(p.lock);
    p.maps[kind][h] = pOb;
}

void AfxRemovePermanent(AfxHandleKind kind, HANDLE h, CObject* pOb)
{
    if (!h)
        return;
    PermanentMaps& p = Permanent();
    Lock lock(p.lock);
    auto it = p.maps[kind].find(h);
    if (it != p.maps[kind].end() && it->second == pOb)
        p.maps[kind].erase(it);
}

CObject* AfxFromHandle(AfxHandleKind kind, HANDLE h, const AFX_HANDLE_KIND_OPS& ops)
{
    if (!h)
        return NULL;
    if (CObject* pOb = AfxLookupPermanent(kind, h))
        return pOb;
    TempMaps& temps = Temporary();
    auto it = temps.maps[kind].find(h);
    if (it != temps.maps[kind].end())
        return it->second.pOb;
    CObject* pOb = ops.pfnNew(h);
    temps.maps[kind][h] = TempEntry{pOb, ops.pfnRelease, temps.nLoopDepth};
    return pOb;
}

int AfxEnterMessageLoop()
{
    return ++Temporary().nLoopDepth;
}

void AfxLeaveMessageLoop()
{
    --Temporary().nLoopDepth;
}

int AfxMessageLoopDepth()
{
    return Temporary().nLoopDepth;
}

void AfxDeleteTempObjects(int nDepth)
{
    Temporary().DeleteFrom(nDepth);
}

void AfxDeleteAllTempObjects()
{
    Temporary().DeleteFrom(0);
}

void AfxReleaseThreadTemps()
{
    TempMaps*& temps = TemporarySlot();
    delete temps;  // its destructor releases what is left
    temps = nullptr;
}
