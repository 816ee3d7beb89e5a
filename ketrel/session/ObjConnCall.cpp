// The record of a call seen only through the modem's call notifications.
#include "ObjConnCall.h"

// Keeps the record of one notified call: Start clears it and marks it started, SetState moves it
// on and repaints, and End clears it again.
BEGIN_MESSAGE_MAP(CObjConnCall, CObjConn)
END_MESSAGE_MAP()

CObjConnCall::CObjConnCall() : m_dwCallType(0)
{
    CObjConnCall::Reset();
    m_nState = 1;
}

CObjConnCall::~CObjConnCall() {}

void CObjConnCall::Reset()
{
    m_strText1.Empty();
    m_strText2.Empty();
    m_strText3.Empty();
    m_strText4.Empty();
    m_dwValue1 = m_dwValue2 = m_dwValue3 = 0;
    m_dwValue4 = 1;
    m_bStarted = 0;
    CObjConn::Reset();
}

void CObjConnCall::Start(DWORD dwCallType)
{
    // Reset leaves the call type and state alone, so both are set after it.
    Reset();
    m_nState = 1;
    m_dwCallType = dwCallType;
    m_bStarted = 1;
}

void CObjConnCall::SetState(int nState)
{
    m_nState = nState;
    PostStateChanged();
}

void CObjConnCall::End()
{
    // Texts and values are gone after this, so GetCallInfo has to be read earlier; the call type
    // survives.
    Reset();
    m_nState = 2;
}

CallObjInfo& CObjConnCall::GetCallInfo(CallObjInfo& info) const
{
    info.strText2 = m_strText2;
    info.strText3 = m_strText3;
    info.strText4 = m_strText4;
    info.dwValue1 = m_dwValue1;
    info.dwValue2 = m_dwValue2;
    info.dwValue3 = m_dwValue3;
    info.dwValue4 = m_dwValue4;
    info.dwCallType = m_dwCallType;
    return info;
}
