// The program binds VyxYmr by name at run time, so the export table is the
// interface: exactly the 44 plain names, none decorated, none missing.
#include "YmrTest.h"

#include <set>

using YmrExportsTest = YmrTest;

TEST_F(YmrExportsTest, AreFoundByTheirBareNames)
{
    // FARPROC is cast to a plain pointer so that the test macro can compare and print it.
    for (const char* name : kYmrExports) {
        SCOPED_TRACE(name);
        EXPECT_NE(nullptr, reinterpret_cast<void*>(GetProcAddress(m_dll, name)));
    }
}

TEST_F(YmrExportsTest, TableHoldsExactlyTheFortyFourNames)
{
    // A loaded module's handle is its base address, so every offset in the headers is added to it.
    auto base = reinterpret_cast<const BYTE*>(m_dll);
    auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    // A zero address means no export table, and reading on would take the module's first bytes for
    // one.
    ASSERT_NE(0u, entry.VirtualAddress);
    auto exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    auto names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);

    std::set<std::string> found;
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        found.insert(reinterpret_cast<const char*>(base + names[i]));
    std::set<std::string> expected(std::begin(kYmrExports), std::end(kYmrExports));
    // A set drops repeats, so 44 here proves the expected list has no duplicate name.
    EXPECT_EQ(44u, expected.size());
    EXPECT_EQ(expected, found);
    // This count also includes exports by ordinal alone, which the name table would not show.
    EXPECT_EQ(44u, exports->NumberOfFunctions);
}
