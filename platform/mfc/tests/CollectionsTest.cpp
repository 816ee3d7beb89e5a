// The collections: arrays, lists and maps as the suite's code walks and
// edits them, and indexes or positions outside them that must throw.
#include <gtest/gtest.h>

#include <afxcoll.h>

#include <set>
#include <string>

namespace {

// Each test builds local containers, changes them in small steps and checks contents and counts
// along the way, so an expectation depends on the edits above it in the same test. Arrays are
// addressed by index, lists by a POSITION that stays with its element, and maps by key, with a
// POSITION used only to walk them. Bad indexes and an empty list's head are reported by a thrown
// CInvalidArgException pointer, which the catcher deletes, while a failed search answers NULL or
// FALSE.
TEST(CollectionsTest, ArraysInsertRemoveAndGrow)
{
    CDWordArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(0, a.Add(10));
    EXPECT_EQ(1, a.Add(30));
    a.InsertAt(1, 20);
    // The third argument is a repeat count: two copies of 5 go in front and 10, 20, 30 move up by
    // two.
    a.InsertAt(0, 5, 2);
    EXPECT_EQ(5, a.GetSize());
    EXPECT_EQ(4, a.GetUpperBound());
    const DWORD expected[] = {5, 5, 10, 20, 30};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i], a[i]);
    }
    a.RemoveAt(0, 2);
    EXPECT_EQ(10u, a.GetAt(0));
    // The array holds 10, 20, 30 here, so writing index 5 makes it six long and leaves a gap at
    // indexes 3 and 4 that the next lines fill.
    a.SetAtGrow(5, 60);
    EXPECT_EQ(6, a.GetSize());
    EXPECT_EQ(0u, a[4]) << "grown elements start as zero";
    a.ElementAt(4) = 50;
    a.SetAt(3, 40);
    EXPECT_EQ(40u, a.GetData()[3]);

    CDWordArray b;
    b.Copy(a);
    // Append answers the index of the first appended element, which is the old size, 6. Source and
    // target are the same array, so growing it must not lose the elements still to be copied.
    EXPECT_EQ(6, b.Append(b));
    EXPECT_EQ(12, b.GetSize());
    // This overload inserts a whole array: b keeps its first 10, then come the six elements of a,
    // then the rest of b. That is why b[1] is 10 again and b[2] is 20.
    b.InsertAt(1, &a);
    EXPECT_EQ(18, b.GetSize());
    b.SetSize(3);
    EXPECT_EQ(10u, b[1]) << "the inserted copy starts at index 1";
    EXPECT_EQ(20u, b[2]);
    b.RemoveAll();
    EXPECT_EQ(0, b.GetSize());

    CStringArray strings;
    strings.Add("b");
    strings.InsertAt(0, CString("a"));
    // Two strings are stored, so index 3 leaves index 2 unset, and it must read as an empty
    // string.
    strings.SetAtGrow(3, "d");
    EXPECT_STREQ("a", strings[0]);
    EXPECT_STREQ("", strings[2]);
    EXPECT_STREQ("d", strings.GetAt(3));

    CObArray objects;
    objects.SetSize(3);
    EXPECT_EQ(nullptr, objects[2]);
}

TEST(CollectionsTest, IndexesOutsideAnArrayThrow)
{
    // One element makes index 0 the only valid one, so index 1 is already past the end.
    CPtrArray a;
    a.Add(&a);
    const struct {
        const char* what;
        void (*call)(CPtrArray&);
    } cases[] = {
        {"GetAt past the end", [](CPtrArray& x) { x.GetAt(1); }},
        {"GetAt before the start", [](CPtrArray& x) { x.GetAt(-1); }},
        {"SetAt past the end", [](CPtrArray& x) { x.SetAt(5, nullptr); }},
        {"RemoveAt too many", [](CPtrArray& x) { x.RemoveAt(0, 2); }},
        {"SetSize negative", [](CPtrArray& x) { x.SetSize(-1); }},
        {"InsertAt negative", [](CPtrArray& x) { x.InsertAt(-1, (void*)nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.call(a);
            ADD_FAILURE() << "no exception";
        } catch (CInvalidArgException* e) {
            e->Delete();
        }
        // The cases share this array, so a call that throws must leave its size alone or the later
        // cases would start from a different state.
        EXPECT_EQ(1, a.GetSize());
    }
}

TEST(CollectionsTest, ListsWalkBothWaysAndEditAtPositions)
{
    // The 10 is the number of nodes allocated at a time; the list itself starts empty.
    CStringList list(10);
    list.AddTail("b");
    list.AddHead("a");
    // The position of "c" is kept and used for two inserts. Adding neighbours does not move or
    // invalidate it.
    POSITION c = list.AddTail("c");
    list.InsertBefore(c, "b2");
    list.InsertAfter(c, "d");
    std::string forward, backward;
    // GetNext returns the element at pos and then advances pos, which becomes NULL after the last
    // element, so the loop has no step of its own.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        forward += (LPCSTR)list.GetNext(pos) + std::string(" ");
    for (POSITION pos = list.GetTailPosition(); pos;)
        backward += (LPCSTR)list.GetPrev(pos) + std::string(" ");
    EXPECT_EQ("a b b2 c d ", forward);
    EXPECT_EQ("d c b2 b a ", backward);
    EXPECT_EQ(5, list.GetCount());

    POSITION found = list.Find("b2");
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(found, list.FindIndex(2));
    EXPECT_EQ(nullptr, list.FindIndex(5));
    // The search begins after the given position. "b" stands before "b2", so it is not found from
    // there.
    EXPECT_EQ(nullptr, list.Find("b", found));
    list.SetAt(found, "B");
    // Removing "a" leaves b, B, c, d, and the two removals below take "d" and "b" off the ends.
    list.RemoveAt(list.Find("a"));
    EXPECT_STREQ("b", list.GetHead());
    EXPECT_STREQ("d", list.RemoveTail());
    EXPECT_STREQ("b", list.RemoveHead());
    EXPECT_STREQ("B", list.GetHead());
    EXPECT_STREQ("c", list.GetTail());

    CStringList other;
    other.AddTail("x");
    // Adding a list copies its elements and leaves the source as it was, so other can be added at
    // both ends: x, B, c, x.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_STREQ("x", list.GetHead());
    EXPECT_STREQ("x", list.GetTail());
    EXPECT_EQ(4, list.GetCount());
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(nullptr, list.GetHeadPosition());

    try {
        list.GetHead();
        ADD_FAILURE() << "the head of an empty list";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }

    CPtrList pointers;
    int x;
    pointers.AddTail(&x);
    EXPECT_EQ(pointers.GetHeadPosition(), pointers.Find(&x));
}

TEST(CollectionsTest, MapsLookUpRemoveAndVisitEachEntryOnce)
{
    CMapStringToPtr map;
    // The table size has to be set before the first entry goes in. With 40 keys in 7 buckets at
    // least one bucket holds six or more, so lookup, removal and the walk must all follow chains.
    map.InitHashTable(7);
    int values[40];
    // Key number i is the letter k repeated i + 1 times, so "kkk" belongs to values[2].
    for (int i = 0; i < 40; ++i)
        map.SetAt(CString('k', i + 1), &values[i]);
    EXPECT_EQ(40, map.GetCount());
    void* got = nullptr;
    EXPECT_TRUE(map.Lookup("kkk", got));
    EXPECT_EQ(&values[2], got);
    EXPECT_FALSE(map.Lookup("KKK", got)) << "string keys are case-sensitive";
    // Assigning through the subscript replaces the value of an existing key and adds no entry, so
    // one removal later the count is 39.
    map["kkk"] = &values[0];
    EXPECT_TRUE(map.Lookup("kkk", got));
    EXPECT_EQ(&values[0], got);
    EXPECT_TRUE(map.RemoveKey("kk"));
    EXPECT_FALSE(map.RemoveKey("kk"));
    EXPECT_EQ(39, map.GetCount());

    // The order of the walk is not defined, so a set collects the keys: a failed insert means a
    // repeated visit, and the final size of 39 means that none was skipped.
    std::set<std::string> seen;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        void* value;
        map.GetNextAssoc(pos, key, value);
        EXPECT_TRUE(seen.insert((LPCSTR)key).second) << "visited twice: " << (LPCSTR)key;
    }
    EXPECT_EQ(39u, seen.size());
    map.RemoveAll();
    EXPECT_EQ(nullptr, map.GetStartPosition());

    CMapWordToPtr words;
    words[7] = &values[7];
    EXPECT_TRUE(words.Lookup(7, got));
    EXPECT_FALSE(words.Lookup(8, got));

    CMapPtrToPtr pointers;
    pointers.SetAt(&values[1], &values[2]);
    EXPECT_TRUE(pointers.Lookup(&values[1], got));
    EXPECT_EQ(&values[2], got);

    CMapStringToString texts;
    texts["a"] = "1";
    CString text;
    EXPECT_TRUE(texts.Lookup("a", text));
    EXPECT_STREQ("1", text);

    CMapStringToOb objects;
    // The map stores a bare pointer and does not own the object, so it can hold its own address.
    // Asking the returned CObject for its class shows that the pointer came back usable.
    objects.SetAt("self", &objects);
    CObject* object = nullptr;
    EXPECT_TRUE(objects.Lookup("self", object));
    EXPECT_TRUE(object->IsKindOf(RUNTIME_CLASS(CMapStringToOb)));
}

TEST(CollectionsTest, RunTimeClassesNameTheCollections)
{
    CObArray array;
    CObList list;
    EXPECT_STREQ("CObArray", array.GetRuntimeClass()->m_lpszClassName);
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(list.IsKindOf(RUNTIME_CLASS(CObArray)));
    EXPECT_TRUE(array.IsSerializable());
    CPtrArray pointers;
    // CObArray can be serialized because its elements are CObjects; an array of bare pointers has
    // nothing it could write out.
    EXPECT_FALSE(pointers.IsSerializable());
}

}  // namespace
