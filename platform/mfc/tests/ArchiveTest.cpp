// The archive's bytes: a phone-book file of two object arrays of contact
// records written and compared byte for byte with hand-made fixtures, read
// back, and damaged or cut files that must fail with an exception and
// leave nothing behind.
#include <gtest/gtest.h>

#include <afxcoll.h>

#include <memory>
#include <string>
#include <vector>

#include "TestFiles.h"

// Compares what CArchive writes with bytes put together by hand in a ByteBuilder, and checks what
// it makes of the same bytes whole, cut short or altered. Book tests go through SaveBook and
// LoadBook, which turns exceptions into a number; the others store with StoreTo and open a loading
// archive themselves. CContactStruct counts its living objects in this variable. Tests compare it
// with 0, so a contact leaked by one test also upsets later ones in the same run. Classes and
// objects share one index table per archive, starting at 1, and most expected tags follow from
// that.
static int g_liveRecords = 0;

// The contact record as the phone book stores it: id, state, entry id and
// fifteen fields.
class CContactStruct : public CObject {
    // Lets the archive create a record from the class name found in a file, which is why the class
    // needs a constructor without arguments.
    DECLARE_SERIAL(CContactStruct)
public:
    CContactStruct() { ++g_liveRecords; }
    ~CContactStruct() override { --g_liveRecords; }

    // Both branches must keep the same order, and it isn't the order of declaration: m_syncState
    // goes before m_entryId. A record with empty strings takes 4 + 4 + 1 + 15 = 24 bytes.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << m_id << m_syncState << m_entryId;
            for (CString& field : m_fields)
                ar << field;
        } else {
            ar >> m_id >> m_syncState >> m_entryId;
            for (CString& field : m_fields)
                ar >> field;
        }
    }

    // NewContact leaves this at -1, so the fixtures show the id as 0xFFFFFFFF.
    LONG m_id = -1;
    CString m_entryId;
    CString m_fields[15];
    // Not serialized: a loaded record has the 0 from its construction.
    LONG m_reserved = 0;
    LONG m_syncState = 0;
};

// Another record class.
class COtherRecord : public CObject {
    // Registered like the contact record, so the archive can read it where the book expects
    // contacts. Its objects aren't counted in g_liveRecords.
    DECLARE_SERIAL(COtherRecord)
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
    DWORD m_value = 0;
};

// The 1 is the schema number; it appears in the fixtures as the word after 0xFFFF, and a file with
// another number is refused.
IMPLEMENT_SERIAL(CContactStruct, CObject, 1)
IMPLEMENT_SERIAL(COtherRecord, CObject, 1)

namespace {

// The array holds bare pointers, and RemoveAll drops them without freeing the objects, so they are
// deleted first. A NULL element does no harm to delete.
void DeleteAll(CObArray& array)
{
    for (INT_PTR i = 0; i < array.GetSize(); ++i)
        delete array[i];
    array.RemoveAll();
}

// The phone book's save and load, as its owner does them.
void SaveBook(const std::string& path, CObArray& contacts, CObArray& syncBase)
{
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
    // With bNoFlushOnDelete an exception on the way out writes no half-finished buffer; the data
    // still buffered reaches the file through Close.
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
    // Both arrays go through one archive, so the second can refer to a class the first has
    // written. LoadBook has to read them in this order.
    contacts.Serialize(ar);
    syncBase.Serialize(ar);
    // The archive closes before the file because closing it still writes to the file.
    ar.Close();
    file.Close();
}

// Answers the exception's cause, or -1 when the load succeeded.
int LoadBook(const std::string& path, CObArray& contacts, CObArray& syncBase)
{
    // Old records go before anything can fail, so an unopened or empty file also leaves both
    // arrays empty.
    DeleteAll(contacts);
    DeleteAll(syncBase);
    CFile file;
    // modeCreate with modeNoTruncate opens an existing file as it is and creates a missing one
    // empty. The result 1000 stands for a failed open.
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::modeCreate | CFile::modeNoTruncate |
                                     CFile::shareDenyWrite))
        return 1000;
    // A file of no bytes counts as an empty book; the archive would fail on the missing count. A
    // saved empty book isn't empty: it has two zero counts, 4 bytes.
    if (file.GetLength() == 0)
        return -1;
    CArchive ar(&file, CArchive::load, 4096);
    try {
        contacts.Serialize(ar);
        syncBase.Serialize(ar);
        ar.Close();
        file.Close();
        return -1;
    } catch (CArchiveException* e) {
        // Copied before Delete frees the exception.
        int cause = e->m_cause;
        e->Delete();
        // Abort closes without flushing and without throwing, so the cleanup below is reached. The
        // archive goes first because it uses the file.
        ar.Abort();
        file.Abort();
        // Frees the records read before the failure: a load gives the whole book or nothing.
        DeleteAll(contacts);
        DeleteAll(syncBase);
        return cause;
    } catch (CFileException* e) {
        // File errors come out as 100 whatever their cause.
        e->Delete();
        ar.Abort();
        file.Abort();
        DeleteAll(contacts);
        DeleteAll(syncBase);
        return 100;
    }
}

// Appends the bytes of a record that has just its first field filled; the 14 zeros are the lengths
// of the empty fields. The lengths are written as one byte, so the texts must be shorter than 255.
ByteBuilder& ContactBody(ByteBuilder& b, LONG id, LONG state, const std::string& entry,
                         const std::string& first)
{
    b.u32((unsigned long)id).u32((unsigned long)state).u8((unsigned)entry.size()).text(entry);
    b.u8((unsigned)first.size()).text(first);
    return b.fill(14, 0);
}

// The caller owns the record and frees it, mostly through DeleteAll on the array it was added to.
CContactStruct* NewContact(const char* first, LONG state = 0, const char* entry = "")
{
    CContactStruct* c = new CContactStruct;
    c->m_fields[0] = first;
    c->m_syncState = state;
    c->m_entryId = entry;
    return c;
}

TEST(ArchiveTest, PhoneBookWithOneContactIsTheFortyNineBytesOfTheExample)
{
    const std::string path = TestPath("wab1.dat");
    CObArray contacts, syncBase;
    contacts.Add(NewContact("A"));
    SaveBook(path, contacts, syncBase);

    ByteBuilder expected;
    // Count of contacts, then the tag 0xFFFF for a class not seen before, its schema, and its name
    // with a two-byte length: 8 + 14 = 22 bytes.
    expected.u16(1).u16(0xFFFF).u16(1).u16(14).text("CContactStruct");
    // The record takes 4 + 4 + 1 + 2 + 14 = 25 bytes and the zero count of the second array 2,
    // which makes 49 with the 22 above.
    expected.u32(0xFFFFFFFF).u32(0).u8(0).u8(1).text("A").fill(14, 0).u16(0);
    ASSERT_EQ(49u, expected.bytes.size());
    EXPECT_EQ(expected.bytes, ReadBytes(path));

    CObArray loaded, loadedBase;
    ASSERT_EQ(-1, LoadBook(path, loaded, loadedBase));
    ASSERT_EQ(1, loaded.GetSize());
    EXPECT_EQ(0, loadedBase.GetSize());
    CContactStruct* c = static_cast<CContactStruct*>(loaded[0]);
    ASSERT_TRUE(c->IsKindOf(RUNTIME_CLASS(CContactStruct)));
    EXPECT_EQ(-1, c->m_id);
    EXPECT_STREQ("A", c->m_fields[0]);
    EXPECT_EQ(0, c->m_reserved);
    DeleteAll(contacts);
    DeleteAll(loaded);
    DeleteFileA(path.c_str());
    EXPECT_EQ(0, g_liveRecords);
}

TEST(ArchiveTest, LaterRecordsOfBothArraysReferToTheClassByIndex)
{
    const std::string path = TestPath("wab3.dat");
    CObArray contacts, syncBase;
    contacts.Add(NewContact("Ann", 1));
    contacts.Add(NewContact("Bob", 2, "EID1"));
    contacts.Add(NewContact("Cy", 3, "EID2"));
    syncBase.Add(NewContact("Bo", 0, "EID1"));
    // Fills the last field, so this record doesn't fit ContactBody and is spelled out below, with
    // 13 empty fields between the first and the last.
    static_cast<CContactStruct*>(contacts[1])->m_fields[14] = "spare";
    SaveBook(path, contacts, syncBase);

    ByteBuilder b;
    b.u16(3).u16(0xFFFF).u16(1).u16(14).text("CContactStruct");
    ContactBody(b, -1, 1, "", "Ann");
    // 0x8000 marks a reference to a class and 1 is its index: the class was the first entry in the
    // table, and Ann's record took 2.
    b.u16(0x8001);
    b.u32(0xFFFFFFFF).u32(2).u8(4).text("EID1").u8(3).text("Bob").fill(13, 0).u8(5).text("spare");
    b.u16(0x8001);
    ContactBody(b, -1, 3, "EID2", "Cy");
    // The second array's count, then again class 1: the table goes on across the two arrays.
    b.u16(1).u16(0x8001);
    ContactBody(b, -1, 0, "EID1", "Bo");
    EXPECT_EQ(b.bytes, ReadBytes(path));

    CObArray loaded, loadedBase;
    ASSERT_EQ(-1, LoadBook(path, loaded, loadedBase));
    ASSERT_EQ(3, loaded.GetSize());
    ASSERT_EQ(1, loadedBase.GetSize());
    const LONG states[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CContactStruct* c = static_cast<CContactStruct*>(loaded[i]);
        EXPECT_STREQ(static_cast<CContactStruct*>(contacts[i])->m_fields[0], c->m_fields[0]);
        EXPECT_STREQ(static_cast<CContactStruct*>(contacts[i])->m_entryId, c->m_entryId);
        EXPECT_EQ(states[i], c->m_syncState);
    }
    EXPECT_STREQ("spare", static_cast<CContactStruct*>(loaded[1])->m_fields[14]);
    EXPECT_STREQ("EID1", static_cast<CContactStruct*>(loadedBase[0])->m_entryId);
    DeleteAll(contacts);
    DeleteAll(syncBase);
    DeleteAll(loaded);
    DeleteAll(loadedBase);
    DeleteFileA(path.c_str());
    EXPECT_EQ(0, g_liveRecords);
}

TEST(ArchiveTest, EmptyFileLoadsAsEmptyArraysAndMissingFileIsCreated)
{
    const std::string path = TestPath("wab0.dat");
    CObArray contacts, syncBase;
    // Has to be gone after the load, even though the file has nothing to put in its place.
    contacts.Add(NewContact("stale"));
    EXPECT_EQ(-1, LoadBook(path, contacts, syncBase));
    EXPECT_EQ(0, contacts.GetSize());
    // The load itself created the file, and it stays empty.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str()));
    EXPECT_TRUE(ReadBytes(path).empty());
    DeleteFileA(path.c_str());
}

// The prefix is what must stand before the text in the file.
struct StringCase {
    int length;
    Bytes prefix;
};

// Lengths up to 254 fit one byte. 0xFF says that a word follows, and 0xFFFF in that word says that
// four bytes follow. 65534 already takes the long form because 0xFFFE in the word is the mark for
// wide text. 70000 is 0x11170, stored as 70 11 01 00.
TEST(ArchiveTest, StringLengthPrefixesTakeOneThreeOrSevenBytes)
{
    const StringCase cases[] = {
        {0, {0x00}},
        {1, {0x01}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    const std::string path = TestPath("strings.dat");
    for (const StringCase& c : cases) {
        SCOPED_TRACE(c.length);
        CString text('x', c.length);
        // A different last character shows up a text that was cut or filled wrongly, which a run
        // of x alone might hide.
        if (c.length)
            text.SetAt(c.length - 1, 'z');
        StoreTo(path, [&](CArchive& ar) {
            ar << text;
        });
        Bytes bytes = ReadBytes(path);
        ASSERT_EQ(c.prefix.size() + c.length, bytes.size());
        EXPECT_EQ(c.prefix, Bytes(bytes.begin(), bytes.begin() + c.prefix.size()));

        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        // Starts with a text so that reading the empty string must be seen to replace it.
        CString back("old");
        ar >> back;
        EXPECT_EQ(c.length, back.GetLength());
        EXPECT_TRUE(back == text);
    }
    DeleteFileA(path.c_str());
}

// 0xFFFF in the first word announces a four-byte count, so 65535 itself can't use the short form:
// it becomes FF FF and then FF FF 00 00.
TEST(ArchiveTest, CountsTakeTwoBytesBelow65535AndSixFromThere)
{
    const struct {
        DWORD count;
        Bytes bytes;
    } cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
    };
    const std::string path = TestPath("counts.dat");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        CByteArray array;
        array.SetSize(c.count);
        // The last byte is marked to prove that the data is read to its end, not just that the
        // size is right.
        if (c.count)
            array[c.count - 1] = 0x5A;
        StoreTo(path, [&](CArchive& ar) {
            array.Serialize(ar);
        });
        Bytes bytes = ReadBytes(path);
        ASSERT_EQ(c.bytes.size() + c.count, bytes.size());
        EXPECT_EQ(c.bytes, Bytes(bytes.begin(), bytes.begin() + c.bytes.size()));

        CFile file(path.c_str(), CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        CByteArray back;
        back.Serialize(ar);
        ASSERT_EQ((INT_PTR)c.count, back.GetSize());
        if (c.count) {
            EXPECT_EQ(0x5A, back[c.count - 1]);
        }
    }
    DeleteFileA(path.c_str());
}

TEST(ArchiveTest, FixedSizeValuesAreLittleEndianOfTheirOwnWidth)
{
    const std::string path = TestPath("values.dat");
    StoreTo(path, [&](CArchive& ar) {
        ar << (BYTE)0x12 << (WORD)0x3456 << (DWORD)0x789ABCDE << (LONG)-2 << (int)-3 << (short)-4
           << 'c' << (unsigned)5 << 1.5f << 2.25 << CTime((__time64_t)0x40000001);
    });
    ByteBuilder b;
    // Negative numbers in two's complement: -2 as LONG is 0xFFFFFFFE, -3 as int 0xFFFFFFFD, and -4
    // as short 0xFFFC, two bytes only.
    b.u8(0x12).u16(0x3456).u32(0x789ABCDE).u32(0xFFFFFFFE).u32(0xFFFFFFFD).u16(0xFFFC).u8('c').u32(5);
    // 1.5f has the bits 0x3FC00000. 2.25 is 0x4002000000000000, written low half first, hence the
    // zero before 0x40020000. The time takes four bytes although it is built from a 64-bit value.
    b.u32(0x3FC00000).u32(0).u32(0x40020000).u32(0x40000001);
    EXPECT_EQ(b.bytes, ReadBytes(path));

    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    BYTE by;
    WORD w;
    DWORD dw;
    LONG l;
    int i;
    short s;
    char ch;
    unsigned u;
    float f;
    double d;
    CTime t;
    ar >> by >> w >> dw >> l >> i >> s >> ch >> u >> f >> d >> t;
    EXPECT_EQ(0x12, by);
    EXPECT_EQ(0x3456, w);
    EXPECT_EQ(0x789ABCDEu, dw);
    EXPECT_EQ(-2, l);
    EXPECT_EQ(-3, i);
    EXPECT_EQ(-4, s);
    EXPECT_EQ('c', ch);
    EXPECT_EQ(5u, u);
    EXPECT_EQ(1.5f, f);
    EXPECT_EQ(2.25, d);
    EXPECT_EQ((__time64_t)0x40000001, t.GetTime());
    // All values have been read, so one more byte must raise an exception and not yield a made-up
    // value.
    EXPECT_THROW(ar >> by, CArchiveException*);
    ar.Abort();
    DeleteFileA(path.c_str());
}

TEST(ArchiveTest, NullAndRepeatedObjectsAreWrittenAsMfcDoes)
{
    const std::string path = TestPath("refs.dat");
    std::unique_ptr<COtherRecord> record(new COtherRecord);
    record->m_value = 7;
    StoreTo(path, [&](CArchive& ar) {
        ar << (CObject*)NULL << record.get() << record.get();
    });
    ByteBuilder b;
    // NULL is the tag 0. The first write of the record adds the class as index 1 and the object as
    // index 2, so the second write is just the word 2.
    b.u16(0).u16(0xFFFF).u16(1).u16(12).text("COtherRecord").u32(7).u16(2);
    EXPECT_EQ(b.bytes, ReadBytes(path));

    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // Not NULL beforehand, so the check below shows that the read stored NULL.
    CObject* first = reinterpret_cast<CObject*>(1);
    CObject* second = NULL;
    ar >> first >> second;
    EXPECT_EQ(NULL, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(7u, static_cast<COtherRecord*>(second)->m_value);
    delete second;
    // One object handed out twice would be freed twice by its owner.
    CObject* third = NULL;
    try {
        ar >> third;
        ADD_FAILURE() << "a reference to an object already read was accepted";
    } catch (CArchiveException* e) {
        EXPECT_EQ(CArchiveException::badIndex, e->m_cause);
        e->Delete();
    }
    ar.Abort();
    DeleteFileA(path.c_str());
}

// Enough objects that the table of what was written grows many times and
// indices pass the short form: references back to the first, a middle and
// the last object, then a second class and a reference to it.
TEST(ArchiveTest, ReferencesAfterManyObjectsTakeTheirIndicesAsMfcDoes)
{
    const std::string path = TestPath("many.dat");
    // The last object gets index 40001. A two-byte tag holds at most 0x7FFE, 32766, because 0x7FFF
    // announces a four-byte index and higher values have the class bit.
    const int kObjects = 40000;
    std::vector<std::unique_ptr<COtherRecord>> records;
    for (int i = 0; i < kObjects; ++i) {
        records.emplace_back(new COtherRecord);
        records.back()->m_value = (DWORD)i;
    }
    CContactStruct first, second;
    StoreTo(path, [&](CArchive& ar) {
        for (const auto& record : records)
            ar << record.get();
        ar << records[0].get() << records[kObjects / 2].get() << records[kObjects - 1].get();
        ar << &first << &second << &first;
    });
    Bytes file = ReadBytes(path);
    ByteBuilder contact;
    // A default contact: id -1, state 0, then 16 zero lengths for the entry id and the fifteen
    // fields.
    contact.u32(0xFFFFFFFF).u32(0).fill(16, 0);
    ByteBuilder tail;
    // Class 1, objects 2 to 40001; the second class 40002, its objects
    // 40003 and 40004.
    tail.u16(2).u16(kObjects / 2 + 2).u16(0x7FFF).u32(kObjects + 1);
    tail.u16(0xFFFF).u16(1).u16(14).text("CContactStruct").text(std::string(contact.bytes.begin(), contact.bytes.end()));
    // In the four-byte form the class bit is 0x80000000 in place of 0x8000. The second contact
    // refers to its class this way, as 40002 is too big for a short tag.
    tail.u16(0x7FFF).u32(0x80000000 | (kObjects + 2)).text(std::string(contact.bytes.begin(), contact.bytes.end()));
    tail.u16(0x7FFF).u32(kObjects + 3);
    // Needed before the next line, which steps back from the end by the size of the tail.
    ASSERT_GT(file.size(), tail.bytes.size());
    EXPECT_EQ(tail.bytes, Bytes(file.end() - tail.bytes.size(), file.end()));
    // Every later object referred to its class by the short tag.
    EXPECT_EQ(0x01, file[6 + 12 + 4]);
    // The first object ends at byte 24 less the 2 of this tag: 6 for tag, schema and name length,
    // 12 for the name, 4 for the value. Bytes 22 and 23 are therefore 01 80, the tag 0x8001.
    EXPECT_EQ(0x80, file[6 + 12 + 5]);
    DeleteFileA(path.c_str());
}

TEST(ArchiveTest, SerializeClassWritesTheClassOnceAndChecksItOnReading)
{
    const std::string path = TestPath("class.dat");
    StoreTo(path, [&](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(COtherRecord));
        ar.SerializeClass(RUNTIME_CLASS(COtherRecord));
    });
    ByteBuilder b;
    // The second call writes only a reference to class 1, with no name or schema.
    b.u16(0xFFFF).u16(1).u16(12).text("COtherRecord").u16(0x8001);
    EXPECT_EQ(b.bytes, ReadBytes(path));

    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    ar.SerializeClass(RUNTIME_CLASS(COtherRecord));
    EXPECT_EQ(1u, ar.GetObjectSchema());
    // The schema can be asked for once per class read; after that the answer is -1.
    EXPECT_EQ((UINT)-1, ar.GetObjectSchema());
    // The next tag is 0x8001, which stands for COtherRecord, so asking for the other class must
    // fail.
    EXPECT_THROW(ar.SerializeClass(RUNTIME_CLASS(CContactStruct)), CArchiveException*);
    ar.Abort();
    DeleteFileA(path.c_str());
}

// A valid two-contact book, then damage of every kind the reader must
// refuse: each case gives the bytes and the cause expected.
Bytes ValidBook()
{
    ByteBuilder b;
    // The whole book is 81 bytes: 22 up to the first record, 27 for Ann, 2 for the class tag, 28
    // for Bob and 2 for the empty second array.
    b.u16(2).u16(0xFFFF).u16(1).u16(14).text("CContactStruct");
    ContactBody(b, -1, 0, "", "Ann");
    b.u16(0x8001);
    ContactBody(b, -1, 2, "E", "Bob");
    b.u16(0);
    return b.bytes;
}

TEST(ArchiveTest, EveryTruncationOfABookFailsAsAWhole)
{
    const Bytes valid = ValidBook();
    const std::string path = TestPath("cut.dat");
    // Starts at 1 because LoadBook takes an empty file as an empty book. The longest cut loses one
    // byte of the second array's count, so both contacts are read and must still be freed.
    for (size_t length = 1; length < valid.size(); ++length) {
        SCOPED_TRACE(length);
        WriteBytes(path, Bytes(valid.begin(), valid.begin() + length));
        CObArray contacts, syncBase;
        EXPECT_EQ(CArchiveException::endOfFile, LoadBook(path, contacts, syncBase));
        EXPECT_EQ(0, contacts.GetSize());
        EXPECT_EQ(0, g_liveRecords) << "a half-read record was left behind";
    }
    // The same bytes uncut load well, which shows that the cuts alone made the loads fail.
    WriteBytes(path, valid);
    CObArray contacts, syncBase;
    EXPECT_EQ(-1, LoadBook(path, contacts, syncBase));
    EXPECT_EQ(2, contacts.GetSize());
    DeleteAll(contacts);
    DeleteFileA(path.c_str());
}

// what names the case in a failure message; cause is what LoadBook should answer, -1 for a load
// that succeeds.
struct DamageCase {
    const char* what;
    Bytes bytes;
    int cause;
};

TEST(ArchiveTest, DamagedBooksFailWithTheExceptionAndAllocateNothingLarge)
{
    auto head = [](unsigned count) { return ByteBuilder().u16(count); };
    // Takes the builder by value, and the deduced return type drops ContactBody's reference, so
    // the caller gets a copy and not a reference to the dead parameter.
    auto record = [](ByteBuilder b) { return ContactBody(b, -1, 0, "", "A"); };
    // Indices in these cases follow from the table: after one contact it holds the class as 1 and
    // the record as 2. So 0x8009 points past it, 0x8002 names an object where a class belongs, and
    // 0x0002 names a record already handed out. In the big form, 0x7FFF and then 0x80001234 is a
    // class index and 0x00001234 an object index, both far beyond the entries read.
    const DamageCase cases[] = {
        {"unknown class",
         ByteBuilder().u16(1).u16(0xFFFF).u16(1).u16(7).text("CNoSuch").bytes,
         CArchiveException::badClass},
        {"class of another record",
         ByteBuilder().u16(1).u16(0xFFFF).u16(1).u16(12).text("COtherRecord").u32(7).u16(0).bytes,
         -1},
        {"wrong schema",
         ByteBuilder().u16(1).u16(0xFFFF).u16(2).u16(14).text("CContactStruct").bytes,
         CArchiveException::badSchema},
        {"class name longer than any class",
         ByteBuilder().u16(1).u16(0xFFFF).u16(1).u16(0xFFF0).fill(100, 'C').bytes,
         CArchiveException::badClass},
        {"count beyond the file", head(0xFFFF).u32(0xFFFFFFF0).fill(40, 0).bytes,
         CArchiveException::endOfFile},
        {"string longer than the file",
         record(head(1).u16(0xFFFF).u16(1).u16(14).text("CContactStruct"))
             .u8(0xFF).u16(0xFFFF).u32(0x7FFFFFFF).u16(0).bytes,
         CArchiveException::endOfFile},
        {"wide-text string mark",
         ByteBuilder().u16(1).u16(0xFFFF).u16(1).u16(14).text("CContactStruct").u32(0).u32(0)
             .u8(0xFF).u16(0xFFFE).fill(40, 0).bytes,
         CArchiveException::generic},
        {"class reference before any class", head(1).u16(0x8001).fill(40, 0).bytes,
         CArchiveException::badIndex},
        {"class reference past the table",
         record(head(2).u16(0xFFFF).u16(1).u16(14).text("CContactStruct")).u16(0x8009).fill(40, 0).bytes,
         CArchiveException::badIndex},
        {"class reference to an object",
         record(head(2).u16(0xFFFF).u16(1).u16(14).text("CContactStruct")).u16(0x8002).fill(40, 0).bytes,
         CArchiveException::badIndex},
        {"reference to an object already read",
         record(head(2).u16(0xFFFF).u16(1).u16(14).text("CContactStruct")).u16(0x0002).u16(0).bytes,
         CArchiveException::badIndex},
        {"reference to an object not yet read", head(1).u16(0x0005).u16(0).bytes,
         CArchiveException::badIndex},
        {"big tag with a bad class index", head(1).u16(0x7FFF).u32(0x80001234).fill(40, 0).bytes,
         CArchiveException::badIndex},
        {"big tag with a bad object index", head(1).u16(0x7FFF).u32(0x00001234).fill(40, 0).bytes,
         CArchiveException::badIndex},
    };
    const std::string path = TestPath("damaged.dat");
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(path, c.bytes);
        CObArray contacts, syncBase;
        int cause = LoadBook(path, contacts, syncBase);
        // The one case whose bytes are well formed: the record is of a kind the book doesn't want,
        // yet the archive has no reason to refuse it.
        if (c.cause == -1) {
            // The archive reads any registered class; the owner checks kinds.
            ASSERT_EQ(-1, cause);
            ASSERT_EQ(1, contacts.GetSize());
            EXPECT_FALSE(contacts[0]->IsKindOf(RUNTIME_CLASS(CContactStruct)));
            DeleteAll(contacts);
            continue;
        }
        EXPECT_EQ(c.cause, cause);
        EXPECT_EQ(0, contacts.GetSize());
        EXPECT_EQ(0, g_liveRecords);
    }
    DeleteFileA(path.c_str());
}

TEST(ArchiveTest, ReadObjectRefusesAnObjectOfAnotherKind)
{
    const std::string path = TestPath("kind.dat");
    COtherRecord other;
    StoreTo(path, [&](CArchive& ar) {
        ar << &other;
    });
    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    try {
        // Unlike the arrays' reading, this call names the class it wants, so the archive checks
        // the kind itself.
        ar.ReadObject(RUNTIME_CLASS(CContactStruct));
        ADD_FAILURE() << "an object of another class was accepted";
    } catch (CArchiveException* e) {
        EXPECT_EQ(CArchiveException::badClass, e->m_cause);
        // The exception carries the path of the file being read.
        EXPECT_STREQ(file.GetFilePath(), e->m_strFileName);
        e->Delete();
    }
    ar.Abort();
    DeleteFileA(path.c_str());
}

TEST(ArchiveTest, OnlyCloseOrFlushWritesWhenTheDestructorMayNot)
{
    const std::string path = TestPath("flush.dat");
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        // The four bytes stay in the archive's buffer, and its destructor drops them because of
        // bNoFlushOnDelete.
        ar << (DWORD)1;
    }
    EXPECT_TRUE(ReadBytes(path).empty());
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << (DWORD)1;
        // Abort throws the buffer away even though this archive would flush in its destructor.
        ar.Abort();
    }
    EXPECT_TRUE(ReadBytes(path).empty());
    {
        CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store);
        ar << (WORD)0xABCD;
        ar.Flush();
        EXPECT_EQ(2u, file.GetLength());
        // Left in the buffer for the destructor, which runs before the file's because ar was
        // declared later. Two bytes flushed and this one make the 3 expected below.
        ar << (BYTE)1;
    }
    EXPECT_EQ(3u, ReadBytes(path).size());

    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    WORD w;
    ar >> w;
    EXPECT_EQ(&file, ar.GetFile());
    ar.Close();
    // The archive reads ahead into its buffer, so Close has to move the file back to just after
    // the two bytes taken out of it.
    EXPECT_EQ(2u, file.GetPosition()) << "closing a loading archive puts the file where reading stopped";
    EXPECT_THROW(ar.Write(&w, 2), CArchiveException*);
    file.Close();
    DeleteFileA(path.c_str());
}

TEST(ArchiveTest, CollectionsOfStringsAndNumbersRoundTrip)
{
    const std::string path = TestPath("colls.dat");
    CStringArray strings;
    strings.Add("one");
    strings.Add("");
    CStringList list;
    list.AddTail("x");
    list.AddTail("yz");
    CDWordArray dwords;
    dwords.Add(0x01020304);
    CWordArray words;
    words.Add(0x0506);
    CObList objects;
    objects.AddTail(NewContact("L"));
    // Five collections follow one another with nothing between them to tell them apart, so reading
    // must use the same types in the same order.
    StoreTo(path, [&](CArchive& ar) {
        strings.Serialize(ar);
        list.Serialize(ar);
        dwords.Serialize(ar);
        words.Serialize(ar);
        objects.Serialize(ar);
    });
    ByteBuilder b;
    // A string list has the same form as a string array: a two-byte count and then the strings.
    b.u16(2).u8(3).text("one").u8(0).u16(2).u8(1).text("x").u8(2).text("yz");
    // The object list likewise looks like an object array, with the class written in full since
    // this archive hasn't met it yet.
    b.u16(1).u32(0x01020304).u16(1).u16(0x0506).u16(1).u16(0xFFFF).u16(1).u16(14).text("CContactStruct");
    ContactBody(b, -1, 0, "", "L");
    EXPECT_EQ(b.bytes, ReadBytes(path));

    CFile file(path.c_str(), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CStringArray strings2;
    CStringList list2;
    CDWordArray dwords2;
    CWordArray words2;
    CObList objects2;
    strings2.Serialize(ar);
    list2.Serialize(ar);
    dwords2.Serialize(ar);
    words2.Serialize(ar);
    objects2.Serialize(ar);
    ASSERT_EQ(2, strings2.GetSize());
    EXPECT_STREQ("one", strings2[0]);
    EXPECT_STREQ("yz", list2.GetTail());
    EXPECT_EQ(0x01020304u, dwords2[0]);
    EXPECT_EQ(0x0506, words2[0]);
    ASSERT_EQ(1, objects2.GetCount());
    EXPECT_STREQ("L", static_cast<CContactStruct*>(objects2.GetHead())->m_fields[0]);
    // The lists don't own their records, neither the one made here nor the one the archive
    // created.
    delete objects.RemoveHead();
    delete objects2.RemoveHead();
    ar.Close();
    DeleteFileA(path.c_str());
}

}  // namespace
