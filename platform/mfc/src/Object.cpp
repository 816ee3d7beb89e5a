// CObject and run-time classes. Every IMPLEMENT_* macro registers its class
// in one process-wide list while its module is loaded, so the archive can
// create objects by the class name stored in a file.
#include <afx.h>

#include <cstring>

CRuntimeClass CObject::classCObject = {"CObject", (int)sizeof(CObject), 0xFFFF, NULL, NULL, NULL};
static AFX_CLASSINIT _init_CObject(&CObject::classCObject);

namespace {

// The class list is built by static initialisers of every module; its lock
// is made on first use so the order of those initialisers does not matter.
struct ClassList {
    CRITICAL_SECTION lock;
    CRuntimeClass* pHead = nullptr;
    ClassList() { InitializeCriticalSection(&lock); }
};

ClassList& Classes()
{
    static ClassList* list = new ClassList;  // outlives every module's static destructors
    return *list;
}

}  // namespace

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) : m_pClass(pNewClass)
{
    ClassList& list = Classes();
    EnterCriticalSection(&list.lock);
    pNewClass->m_pNextClass = list.pHead;
    list.pHead = pNewClass;
    LeaveCriticalSection(&list.lock);
}

// Runs when the class's module unloads, so the list never points into it.
AFX_CLASSINIT::~AFX_CLASSINIT()
{
    ClassList& list = Classes();
    EnterCriticalSection(&list.lock);
    for (CRuntimeClass** pp = &list.pHead; *pp; pp = &(*pp)->m_pNextClass) {
        if (*pp == m_pClass) {
            *pp = m_pClass->m_pNextClass;
            break;
        }
    }
    LeaveCriticalSection(&list.lock);
}

CObject* CRuntimeClass::CreateObject()
{
    return m_pfnCreateObject ? m_pfnCreateObject() : NULL;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    for (const CRuntimeClass* p = this; p; p = p->m_pfnGetBaseClass ? p->m_pfnGetBaseClass() : NULL)
        if (p == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName)
{
    if (!lpszClassName)
        return NULL;
    ClassList& list = Classes();
    CRuntimeClass* found = NULL;
    EnterCriticalSection(&list.lock);
    for (CRuntimeClass* p = list.pHead; p && !found; p = p->m_pNextClass)
        if (strcmp(p->m_lpszClassName, lpszClassName) == 0)
            found = p;
    LeaveCriticalSection(&list.lock);
    return found;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName)
{
    CRuntimeClass* pClass = FromName(lpszClassName);
    return pClass ? pClass->CreateObject() : NULL;
}

CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

CRuntimeClass* PASCAL CObject::GetThisClass()
{
    return &classCObject;
}

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

BOOL CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != 0xFFFF;
}

void CObject::Serialize(CArchive&) {}
