// A chain of equal-sized data blocks, newest first; the dial-up layer keeps
// the buffers of the system's entry and device enumerations in one.
#pragma once

#include <windows.h>

class CBlockList {
public:
    CBlockList();
    virtual ~CBlockList();

    // 1 when 1 <= nSize <= 65000 (stored), else 0 and unchanged.
    int SetBlockSize(DWORD nSize);
    // Copies the block size's bytes from pData into a new first block.
    int Append(const void* pData);
    BOOL HasBlocks() const;
    // Copies the newest block's bytes into pData (which holds the block
    // size) and frees it; FALSE when there is none.
    BOOL TakeFirst(void* pData);
    void FreeAll();

private:
    struct Node {
        BYTE* pBlock;
        Node* pNext;
    };

    CBlockList(const CBlockList&) = delete;
    CBlockList& operator=(const CBlockList&) = delete;

    DWORD m_nBlockSize;
    Node* m_pHead;
};
