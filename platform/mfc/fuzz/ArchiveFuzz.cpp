// libFuzzer target of the class library's archive reader: any bytes, read as
// the data files are read (object arrays of records with strings, numbers
// and times, counts, class records and references). A read either succeeds
// or throws the library's exception; what it read must write back to bytes
// that read again to the same objects, and nothing may leak.
#include <afxcoll.h>

#include <cstdlib>
#include <vector>

namespace {

int g_liveRecords = 0;

void Require(bool condition)
{
    if (!condition)
        abort();
}

}  // namespace

// A record of every kind of field the data files hold.
class CFuzzRecord : public CObject {
    DECLARE_SERIAL(CFuzzRecord)
public:
    CFuzzRecord() { ++g_liveRecords; }
    ~CFuzzRecord() override { --g_liveRecords; }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_id << m_flags << m_text << m_time << m_word << m_byte;
        } else {
            ar >> m_id >> m_flags >> m_text >> m_time >> m_word >> m_byte;
        }
    }
    LONG m_id = 0;
    DWORD m_flags = 0;
    CString m_text;
    CTime m_time;
    WORD m_word = 0;
    BYTE m_byte = 0;
};
IMPLEMENT_SERIAL(CFuzzRecord, CObject, 1)

// CFile over memory: the archive reads and writes only through these.
namespace {
struct MemoryFile {
    std::vector<unsigned char> bytes;
    size_t position = 0;
};
MemoryFile& Memory(const CFile* file)
{
    return *static_cast<MemoryFile*>(file->m_hFile);
}
}  // namespace

IMPLEMENT_DYNAMIC(CFile, CObject)
CFile::CFile() : m_hFile(hFileNull), m_bCloseOnDelete(FALSE) {}
CFile::CFile(HANDLE hFile) : m_hFile(hFile), m_bCloseOnDelete(FALSE) {}
CFile::~CFile() {}
BOOL CFile::Open(LPCSTR, UINT, CFileException*) { return FALSE; }
UINT CFile::Read(void* lpBuf, UINT nCount)
{
    MemoryFile& m = Memory(this);
    size_t n = m.bytes.size() - m.position;
    if (n > nCount)
        n = nCount;
    if (n) {
        memcpy(lpBuf, m.bytes.data() + m.position, n);
        m.position += n;
    }
    return (UINT)n;
}
void CFile::Write(const void* lpBuf, UINT nCount)
{
    MemoryFile& m = Memory(this);
    const unsigned char* p = static_cast<const unsigned char*>(lpBuf);
    m.bytes.insert(m.bytes.end(), p, p + nCount);
    m.position = m.bytes.size();
}
ULONGLONG CFile::Seek(LONGLONG lOff, UINT nFrom)
{
    MemoryFile& m = Memory(this);
    LONGLONG base = nFrom == end ? (LONGLONG)m.bytes.size() : nFrom == current ? (LONGLONG)m.position : 0;
    Require(base + lOff >= 0 && base + lOff <= (LONGLONG)m.bytes.size());
    m.position = (size_t)(base + lOff);
    return m.position;
}
ULONGLONG CFile::GetPosition() const { return Memory(this).position; }
ULONGLONG CFile::GetLength() const { return Memory(this).bytes.size(); }
void CFile::SetLength(ULONGLONG) {}
void CFile::Flush() {}
void CFile::Close() {}
void CFile::Abort() {}
CString CFile::GetFileName() const { return CString(); }

// The stand-in has no resources.
BOOL CString::LoadString(UINT) { return FALSE; }

namespace {

void DeleteAll(CObArray& array)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        AfxColl::DeleteLoaded(array[i]);
    array.RemoveAll();
}

// Reads the input as one data file: a DWORD header, two object arrays, a
// string array and a string list. Answers whether the read succeeded.
struct Loaded {
    DWORD header = 0;
    CObArray first, second;
    CStringArray strings;
    CDWordArray numbers;
    ~Loaded()
    {
        DeleteAll(first);
        DeleteAll(second);
    }
};

bool Load(const std::vector<unsigned char>& bytes, Loaded& out)
{
    MemoryFile memory{bytes, 0};
    CFile file(static_cast<HANDLE>(&memory));
    CArchive ar(&file, CArchive::load, 128);
    try {
        ar >> out.header;
        out.first.Serialize(ar);
        out.second.Serialize(ar);
        out.strings.Serialize(ar);
        out.numbers.Serialize(ar);
        ar.Close();
        return true;
    } catch (CException* e) {
        Require(e->IsKindOf(RUNTIME_CLASS(CArchiveException)) || e->IsKindOf(RUNTIME_CLASS(CFileException)));
        char message[64];
        e->GetErrorMessage(message, sizeof message);
        e->Delete();
        ar.Abort();
        return false;
    }
}

std::vector<unsigned char> Store(Loaded& in)
{
    MemoryFile memory;
    CFile file(static_cast<HANDLE>(&memory));
    CArchive ar(&file, CArchive::store, 128);
    ar << in.header;
    in.first.Serialize(ar);
    in.second.Serialize(ar);
    in.strings.Serialize(ar);
    in.numbers.Serialize(ar);
    ar.Close();
    return memory.bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> input(data, data + size);
    {
        Loaded loaded;
        if (Load(input, loaded)) {
            // Null elements are written as they were read; everything read
            // is a record of the one class, and writes back the same way.
            std::vector<unsigned char> again = Store(loaded);
            Loaded reread;
            Require(Load(again, reread));
            Require(reread.first.GetSize() == loaded.first.GetSize());
            Require(reread.strings.GetSize() == loaded.strings.GetSize());
            Require(Store(reread) == again);
        }
    }
    Require(g_liveRecords == 0);
    return 0;
}
