// The object and class tables of one CArchive: what was written so far
// (address to index) or read so far (index to class or object).
#pragma once

#include <afx.h>

#include <unordered_map>
#include <vector>

struct CArchive::Maps {
    struct Loaded {
        void* p;       // CRuntimeClass* or CObject*; NULL for a freed object
        bool isClass;
        UINT nSchema;  // the schema the file gave a class
    };
    std::unordered_map<const void*, UINT> stored;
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
