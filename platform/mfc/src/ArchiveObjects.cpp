// CArchive's objects: each class and object gets a running index (from 1)
// the first time it is written; later it is written as a reference. On
// reading, a class is made by the name in its record, and a record whose
// class is unknown, of another schema or not of the kind asked for throws.
#include <afx.h>

#include <cstring>

#include "ArchiveMaps.h"

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLength = (WORD)strlen(m_lpszClassName);
    ar << (WORD)m_wSchema << nLength;
    ar.Write(m_lpszClassName, nLength);
}

// The class of a record, or NULL when no loaded module knows its name.
CRuntimeClass* PASCAL CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    WORD wSchema, nLength;
    ar >> wSchema >> nLength;
    char name[64];
    if (nLength >= sizeof name)
        return NULL;
    if (ar.Read(name, nLength) != nLength)
        AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    name[nLength] = 0;
    if (pwSchemaNum)
        *pwSchemaNum = wSchema;
    return FromName(name);
}

UINT CArchive::FindStored(const void* p) const
{
    return m_pMaps->stored.Find(p);
}

void CArchive::AddLoaded(void* p, bool isClass, UINT nSchema)
{
    if (m_pMaps->loaded.size() >= nMaxMapCount)
        Fail(CArchiveException::badIndex);
    m_pMaps->loaded.push_back({p, isClass, nSchema});
}

void CArchive::MapObject(const CObject* pOb)
{
    if (IsStoring()) {
        if (pOb && !FindStored(pOb)) {
            UINT index = (UINT)m_pMaps->stored.size() + 1;
            if (index >= nMaxMapCount)
                Fail(CArchiveException::badIndex);
            m_pMaps->stored.Add(pOb, index);
        }
    } else {
        AddLoaded(const_cast<CObject*>(pOb), false, 0);
    }
}

void CArchive::WriteClass(const CRuntimeClass* pClassRef)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (pClassRef->m_wSchema == 0xFFFF)
        AfxThrowNotSupportedException();
    UINT index = FindStored(pClassRef);
    if (index) {
        if (index < wBigObjectTag) {
            *this << (WORD)(wClassTag | index);
        } else {
            *this << (WORD)wBigObjectTag;
            *this << (DWORD)(dwBigClassTag | index);
        }
        return;
    }
    *this << (WORD)wNewClassTag;
    pClassRef->Store(*this);
    index = (UINT)m_pMaps->stored.size() + 1;
    if (index >= nMaxMapCount)
        Fail(CArchiveException::badIndex);
    m_pMaps->stored.Add(pClassRef, index);
}

void CArchive::WriteObject(const CObject* pOb)
{
    if (!IsStoring())
        Fail(CArchiveException::readOnly);
    if (!pOb) {
        *this << (WORD)wNullTag;
        return;
    }
    UINT index = FindStored(pOb);
    if (index) {
        if (index < wBigObjectTag) {
            *this << (WORD)index;
        } else {
            *this << (WORD)wBigObjectTag;
            *this << (DWORD)index;
        }
        return;
    }
    WriteClass(pOb->GetRuntimeClass());
    MapObject(pOb);
    const_cast<CObject*>(pOb)->Serialize(*this);
}

CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* pClassRefRequested, UINT* pSchema,
                                   DWORD* pObTag)
{
    if (!IsLoading())
        Fail(CArchiveException::writeOnly);
    WORD wTag;
    *this >> wTag;
    DWORD obTag;
    if (wTag == wBigObjectTag)
        *this >> obTag;
    else
        obTag = ((DWORD)(wTag & wClassTag) << 16) | (wTag & ~wClassTag);

    CRuntimeClass* pClassRef;
    UINT nSchema;
    if (wTag == wNewClassTag) {
        pClassRef = CRuntimeClass::Load(*this, &nSchema);
        if (!pClassRef)
            Fail(CArchiveException::badClass);
        UINT wanted = pClassRef->m_wSchema & ~VERSIONABLE_SCHEMA;
        if (wanted != nSchema && !(pClassRef->m_wSchema & VERSIONABLE_SCHEMA))
            Fail(CArchiveException::badSchema);
        AddLoaded(pClassRef, true, nSchema);
    } else if (obTag & dwBigClassTag) {
        DWORD index = obTag & ~dwBigClassTag;
        if (index == 0 || index >= m_pMaps->loaded.size() || !m_pMaps->loaded[index].isClass)
            Fail(CArchiveException::badIndex);
        pClassRef = static_cast<CRuntimeClass*>(m_pMaps->loaded[index].p);
        nSchema = m_pMaps->loaded[index].nSchema;
    } else {
        // Not a class but a reference to an object (or the null object).
        if (pObTag)
            *pObTag = obTag;
        return NULL;
    }
    if (pClassRefRequested && !pClassRef->IsDerivedFrom(pClassRefRequested))
        Fail(CArchiveException::badClass);
    if (pSchema)
        *pSchema = nSchema;
    if (pObTag)
        *pObTag = obTag;
    return pClassRef;
}

void CArchive::SerializeClass(const CRuntimeClass* pClassRef)
{
    if (IsStoring()) {
        WriteClass(pClassRef);
        return;
    }
    UINT nSchema = (UINT)-1;
    DWORD obTag = 0;
    if (!ReadClass(pClassRef, &nSchema, &obTag))
        Fail(CArchiveException::badClass);
    m_nObjectSchema = nSchema;
}

// A reference back to an object already read would hand the caller one
// object twice, and its owner would free it twice: our files never hold
// one, so it is taken as damage like an unknown index.
CObject* CArchive::ReadObject(const CRuntimeClass* pClassRefRequested)
{
    UINT nSchema = 0;
    DWORD obTag = 0;
    CRuntimeClass* pClassRef = ReadClass(pClassRefRequested, &nSchema, &obTag);
    if (!pClassRef) {
        if (obTag == wNullTag)
            return NULL;
        Fail(CArchiveException::badIndex);
    }
    CObject* pOb = pClassRef->CreateObject();
    if (!pOb)
        Fail(CArchiveException::badClass);
    size_t slot = m_pMaps->loaded.size();
    try {
        AddLoaded(pOb, false, 0);
        UINT saved = m_nObjectSchema;
        m_nObjectSchema = nSchema;
        pOb->Serialize(*this);
        m_nObjectSchema = saved;
    } catch (...) {
        if (slot < m_pMaps->loaded.size())
            m_pMaps->loaded[slot].p = NULL;
        delete pOb;
        throw;
    }
    return pOb;
}

CArchive& AFXAPI operator<<(CArchive& ar, const CObject* pOb)
{
    ar.WriteObject(pOb);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, CObject*& pOb)
{
    pOb = ar.ReadObject(NULL);
    return ar;
}

CArchive& AFXAPI operator>>(CArchive& ar, const CObject*& pOb)
{
    pOb = ar.ReadObject(NULL);
    return ar;
}
