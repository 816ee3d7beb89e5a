// The object and class tables of one CArchive: what was written so far
// (address to index) or read so far (index to class or object).
#pragma once

#include <afx.h>

#include <stdint.h>

#include <vector>

// Address to index of what a storing archive has written, by open
// addressing in two arrays: a node of a hash map per entry cost a heap
// allocation and a free for each record of a store, the larger part of
// saving it once its bytes were gathered. Two arrays rather than one of
// pairs keep each under the size from which the heap maps fresh pages.
class StoredMap {
public:
    // 0 when p has not been written.
    UINT Find(const void* p) const
    {
        if (m_keys.empty())
            return 0;
        for (size_t i = Slot(p);; i = (i + 1) & (m_keys.size() - 1)) {
            if (m_keys[i] == p)
                return m_indices[i];
            if (!m_keys[i])
                return 0;
        }
    }
    // p is not null and not in the map yet.
    void Add(const void* p, UINT index)
    {
        if ((m_count + 1) * 4 > m_keys.size() * 3)
            Grow();
        Place(p, index);
        ++m_count;
    }
    size_t size() const { return m_count; }

private:
    // The top bits of a multiplicative hash: the addresses of records
    // differ mostly in their middle bits, which it spreads over all of them.
    size_t Slot(const void* p) const
    {
        return (size_t)(((uint64_t)(uintptr_t)p * 0x9E3779B97F4A7C15ull) >> m_nShift);
    }
    void Place(const void* p, UINT index)
    {
        size_t i = Slot(p);
        while (m_keys[i])
            i = (i + 1) & (m_keys.size() - 1);
        m_keys[i] = p;
        m_indices[i] = index;
    }
    void Grow()
    {
        std::vector<const void*> keys(m_keys.empty() ? 64 : m_keys.size() * 2, nullptr);
        m_nShift = 64;
        for (size_t n = keys.size(); n > 1; n >>= 1)
            --m_nShift;
        std::vector<UINT> indices(keys.size(), 0);
        keys.swap(m_keys);
        indices.swap(m_indices);
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i])
                Place(keys[i], indices[i]);
    }

    std::vector<const void*> m_keys;  // a power of two in size, at most 3/4 full
    std::vector<UINT> m_indices;
    size_t m_count = 0;
    int m_nShift = 64;  // 64 less the power of two of the size
};

struct CArchive::Maps {
    struct Loaded {
        void* p;       // CRuntimeClass* or CObject*; NULL for a freed object
        bool isClass;
        UINT nSchema;  // the schema the file gave a class
    };
    StoredMap stored;
    std::vector<Loaded> loaded;  // index 0 is the null object

    Maps() { loaded.push_back({nullptr, false, 0}); }
};

// Tags of the object references, as MFC's archives write them.
enum : WORD {
    wNullTag = 0x0000,
    wNewClassTag = 0xFFFF,
    wClassTag = 0x8000,
    wBigObjectTag = 0x7FFF,
};
enum : DWORD {
    dwBigClassTag = 0x80000000,
    nMaxMapCount = 0x3FFFFFFE,
};
