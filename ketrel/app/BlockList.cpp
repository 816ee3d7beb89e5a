// The block chain; see BlockList.h.
#include "BlockList.h"

#include <new>
#include <string.h>

// Keeps copies of caller data in a singly linked chain that works as a stack: after appending A
// and then B, TakeFirst gives B first. SetBlockSize must succeed before Append will store
// anything.
CBlockList::CBlockList() : m_nBlockSize(0), m_pHead(nullptr) {}

CBlockList::~CBlockList()
{
    FreeAll();
}

// Change the size only while the chain is empty: blocks don't record their own size, and TakeFirst
// copies the current one.
int CBlockList::SetBlockSize(DWORD nSize)
{
    if (nSize < 1 || nSize > 65000)
        return 0;
    m_nBlockSize = nSize;
    return 1;
}

int CBlockList::Append(const void* pData)
{
    // A null source stands for no data; copying from it would crash.
    if (m_nBlockSize == 0 || !pData)
        return 0;
    Node* node = new (std::nothrow) Node;
    if (!node)
        return 0;
    node->pBlock = new (std::nothrow) BYTE[m_nBlockSize];
    if (!node->pBlock) {
        // The node isn't linked yet, so freeing it leaves the chain as it was.
        delete node;
        return 0;
    }
    memcpy(node->pBlock, pData, m_nBlockSize);
    node->pNext = m_pHead;
    m_pHead = node;
    return 1;
}

BOOL CBlockList::HasBlocks() const
{
    return m_pHead != nullptr;
}

BOOL CBlockList::TakeFirst(void* pData)
{
    if (!m_pHead || !pData)
        return FALSE;
    Node* node = m_pHead;
    memcpy(pData, node->pBlock, m_nBlockSize);
    m_pHead = node->pNext;
    delete[] node->pBlock;
    delete node;
    return TRUE;
}

void CBlockList::FreeAll()
{
    while (m_pHead) {
        Node* next = m_pHead->pNext;
        delete[] m_pHead->pBlock;
        delete m_pHead;
        m_pHead = next;
    }
}
