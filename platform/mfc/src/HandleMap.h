// Handles to objects: a process-wide map of the objects that own a handle
// (windows, device contexts, GDI objects, menus, image lists) and, per
// thread, the temporary wrappers FromHandle makes for handles nobody owns.
// A temporary lives until a message loop at or below the depth where it was
// made goes idle, so a handler may keep one across a nested modal loop.
#pragma once

#include <afxwin.h>

enum AfxHandleKind {
    afxMapWnd,
    afxMapDC,
    afxMapGdi,
    afxMapMenu,
    afxMapImageList,
    afxMapKinds
};

// How one kind of object is made around, and parted from, a handle.
struct AFX_HANDLE_KIND_OPS {
    CObject* (*pfnNew)(HANDLE h);      // a wrapper that holds h
    void (*pfnRelease)(CObject* pOb);  // lets go of the handle, then deletes
};

CObject* AfxLookupPermanent(AfxHandleKind kind, HANDLE h);
void AfxSetPermanent(AfxHandleKind kind, HANDLE h, CObject* pOb);
// Removes h only while it still maps to pOb.
void AfxRemovePermanent(AfxHandleKind kind, HANDLE h, CObject* pOb);

// The owning object, else this thread's temporary, else a new temporary;
// NULL for a NULL handle.
CObject* AfxFromHandle(AfxHandleKind kind, HANDLE h, const AFX_HANDLE_KIND_OPS& ops);

// The wrapper kind of a class whose one handle member is pHandle.
template <class TObject, class THandle, THandle TObject::*pHandle>
struct AfxTempWrapper {
    static CObject* New(HANDLE h)
    {
        TObject* pObject = new TObject;
        pObject->*pHandle = (THandle)h;
        return pObject;
    }
    static void Release(CObject* pOb)
    {
        TObject* pObject = (TObject*)pOb;
        pObject->*pHandle = NULL;
        delete pObject;
    }
    static constexpr AFX_HANDLE_KIND_OPS ops = {New, Release};
};

// Makes pOb the owner of h (held in member); FALSE for a NULL handle.
template <class THandle>
BOOL AfxAttachHandle(AfxHandleKind kind, THandle& member, THandle h, CObject* pOb)
{
    if (h == NULL)
        return FALSE;
    member = h;
    AfxSetPermanent(kind, (HANDLE)h, pOb);
    return TRUE;
}

// Lets go of the handle in member and answers it.
template <class THandle>
THandle AfxDetachHandle(AfxHandleKind kind, THandle& member, CObject* pOb)
{
    THandle h = member;
    if (h != NULL)
        AfxRemovePermanent(kind, (HANDLE)h, pOb);
    member = NULL;
    return h;
}

// Message loops of this thread that are running; temporaries made while
// n loops run belong to loop n.
int AfxEnterMessageLoop();
void AfxLeaveMessageLoop();
int AfxMessageLoopDepth();
// Called when the loop at depth nDepth goes idle: deletes the temporaries
// that its handlers made.
void AfxDeleteTempObjects(int nDepth);
// Deletes every temporary of this thread (at the thread's end).
void AfxDeleteAllTempObjects();
// Frees this thread's temporary maps, releasing what is left in them; for a
// thread about to end. Threads that never call it keep theirs.
void AfxReleaseThreadTemps();
