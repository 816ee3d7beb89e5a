// The collections of the class library: arrays, lists and maps of objects,
// pointers, strings and numbers, with MFC's names and members. One template
// of each kind does the work; the named classes fix its element type. An
// index or position outside the collection throws CInvalidArgException
// instead of reaching memory it does not own.
#pragma once

#include <afx.h>

#include <type_traits>
#include <vector>

namespace AfxColl {

// Frees an object that an archive made, and, when it is an object array or
// list, the objects it holds, at any depth: collections own nothing, but
// nothing else knows what a load that failed had read into them.
void DeleteLoaded(CObject* object);

// Reads count elements. A load that fails halfway leaves nothing behind:
// objects read so far were made by this load and no one else will ever see
// them, so they are freed before the error goes on to the caller.
template <class TYPE>
std::vector<TYPE> LoadElements(CArchive& ar, DWORD_PTR count)
{
    // Grows with each element actually read rather than being reserved from count, so memory
    // follows what the archive delivers. A count of 0 skips the loop and returns an empty vector.
    std::vector<TYPE> loaded;
    try {
        while (count--) {
            // Value-initialized, so a pointer starts as NULL and a number as 0 before the archive
            // fills it.
            TYPE value{};
            ar >> value;
            loaded.push_back(value);
        }
    } catch (...) {
        // Only object pointers need freeing by hand; strings and numbers go with the vector. The
        // test is made at compile time because DeleteLoaded takes nothing but a CObject pointer.
        if constexpr (std::is_same_v<TYPE, CObject*>)
            for (CObject* object : loaded)
                DeleteLoaded(object);
        throw;
    }
    return loaded;
}

[[noreturn]] void ThrowBadIndex();

// TYPE is what is stored and ARG_TYPE what callers pass in: a CStringArray keeps CString but
// accepts LPCSTR. Anything that can reallocate m_data (SetSize, Add, Append, InsertAt, FreeExtra)
// invalidates references from ElementAt and pointers from GetData.
template <class TYPE, class ARG_TYPE>
class Array {
public:
    INT_PTR GetSize() const { return (INT_PTR)m_data.size(); }
    INT_PTR GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_data.empty(); }
    // Gives -1 for an empty array, so a loop running from 0 up to and including the upper bound
    // does nothing.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }

    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1)
    {
        if (nNewSize < 0)
            ThrowBadIndex();
        // The default of -1 leaves the earlier growth step in force; 0 or more replaces it, even
        // when the size stays the same.
        if (nGrowBy >= 0)
            m_nGrowBy = nGrowBy;
        // The growth step adds spare room only when the current capacity is too small. With a step
        // of 10, going from an empty, unallocated array to size 5 reserves 15, so the next ten
        // additions need no reallocation.
        if ((size_t)nNewSize > m_data.capacity() && m_nGrowBy > 0)
            m_data.reserve((size_t)nNewSize + (size_t)m_nGrowBy);
        // New slots hold NULL, 0 or an empty string. Shrinking drops the last elements but does
        // not delete objects they point to.
        m_data.resize((size_t)nNewSize);
    }
    void FreeExtra() { m_data.shrink_to_fit(); }
    void RemoveAll() { m_data.clear(); }

    TYPE GetAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { m_data[Checked(nIndex)] = newElement; }
    TYPE& ElementAt(INT_PTR nIndex) { return m_data[Checked(nIndex)]; }
    const TYPE& ElementAt(INT_PTR nIndex) const { return m_data[Checked(nIndex)]; }
    TYPE operator[](INT_PTR nIndex) const { return GetAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }
    const TYPE* GetData() const { return m_data.data(); }
    TYPE* GetData() { return m_data.data(); }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
    {
        if (nIndex < 0)
            ThrowBadIndex();
        TYPE value = newElement;  // may live in this array
        // Indexes past the end extend the array: with 2 elements, setting index 5 makes the size 6
        // and leaves 2, 3 and 4 at their default value.
        if (nIndex >= GetSize())
            SetSize(nIndex + 1);
        m_data[(size_t)nIndex] = value;
    }
    INT_PTR Add(ARG_TYPE newElement)
    {
        TYPE value = newElement;
        m_data.push_back(value);
        return GetSize() - 1;
    }
    INT_PTR Append(const Array& src)
    {
        // The old size is also the index of the first appended element, which is what the caller
        // gets back.
        INT_PTR old = GetSize();
        std::vector<TYPE> copy(src.m_data);  // src may be this array
        m_data.insert(m_data.end(), copy.begin(), copy.end());
        return old;
    }
    void Copy(const Array& src)
    {
        if (this != &src)
            m_data = src.m_data;
    }
    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1)
    {
        if (nIndex < 0 || nCount < 0)
            ThrowBadIndex();
        // Copied before SetSize or insert can move the storage, since newElement may be text or a
        // pointer reached through an element of this array.
        TYPE value = newElement;
        // A gap before nIndex is filled with default elements first, because the vector can insert
        // no further than its end. With 3 elements, inserting one at 5 first grows the array to 5,
        // then puts the new one at index 5, for a size of 6.
        if (nIndex > GetSize())
            SetSize(nIndex);
        m_data.insert(m_data.begin() + nIndex, (size_t)nCount, value);
    }
    void InsertAt(INT_PTR nStartIndex, const Array* pNewArray)
    {
        if (nStartIndex < 0 || !pNewArray)
            ThrowBadIndex();
        // A snapshot, so an array can be inserted into itself although SetSize and insert both
        // change m_data.
        std::vector<TYPE> copy(pNewArray->m_data);
        if (nStartIndex > GetSize())
            SetSize(nStartIndex);
        m_data.insert(m_data.begin() + nStartIndex, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1)
    {
        // Comparing with GetSize() - nIndex avoids the sum nIndex + nCount, which could overflow.
        // With 5 elements, removing 3 from index 3 throws because only 2 are left; removing 0 at
        // index 5 is accepted and changes nothing.
        if (nIndex < 0 || nCount < 0 || nCount > GetSize() - nIndex)
            ThrowBadIndex();
        m_data.erase(m_data.begin() + nIndex, m_data.begin() + nIndex + nCount);
    }

protected:
    // A count, then the elements; a loading array takes the count first,
    // which the archive has checked against the bytes left.
    void SerializeElements(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD_PTR)GetSize());
            for (TYPE& element : m_data)
                ar << element;
        } else {
            // Loading replaces the contents, and only once every element has been read: if
            // LoadElements throws, the swap is never reached and the array keeps what it had.
            std::vector<TYPE> loaded = LoadElements<TYPE>(ar, ar.ReadCount());
            m_data.swap(loaded);
        }
    }

private:
    size_t Checked(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= GetSize())
            ThrowBadIndex();
        return (size_t)nIndex;
    }

    std::vector<TYPE> m_data;
    // Used by SetSize alone; Add, Append and the inserts themselves grow by the vector's own
    // policy.
    INT_PTR m_nGrowBy = 0;
};

// A doubly linked list in which a POSITION is simply the address of a node. Positions therefore
// stay valid while other elements come and go, and die with their own node. The first node has a
// NULL pPrev and the last a NULL pNext; the list is empty exactly when m_pHead and m_pTail are
// both NULL.
template <class TYPE, class ARG_TYPE>
class List {
    struct CNode {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // The block size is accepted for compatibility and ignored, as each node is allocated on its
    // own.
    explicit List(INT_PTR = 10) {}
    ~List() { RemoveAll(); }
    // A member-by-member copy would share the nodes, and both destructors would then free them.
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return Node(m_pHead)->data; }
    const TYPE& GetHead() const { return Node(m_pHead)->data; }
    TYPE& GetTail() { return Node(m_pTail)->data; }
    const TYPE& GetTail() const { return Node(m_pTail)->data; }

    TYPE RemoveHead()
    {
        // The value is copied out first because RemoveAt deletes the node holding it. On an empty
        // list GetHead throws before anything changes.
        TYPE value = GetHead();
        RemoveAt(m_pHead);
        return value;
    }
    TYPE RemoveTail()
    {
        TYPE value = GetTail();
        RemoveAt(m_pTail);
        return value;
    }
    POSITION AddHead(ARG_TYPE newElement) { return InsertBefore(m_pHead, newElement); }
    POSITION AddTail(ARG_TYPE newElement) { return InsertAfter(m_pTail, newElement); }
    void AddHead(List* pNewList)
    {
        // Walking a copy lets a list be added to itself. It is taken backwards because each
        // AddHead goes in front of the last: adding 1, 2, 3 to A, B inserts 3, then 2, then 1,
        // giving 1, 2, 3, A, B.
        std::vector<TYPE> copy = pNewList->Elements();
        for (auto it = copy.rbegin(); it != copy.rend(); ++it)
            AddHead(*it);
    }
    void AddTail(List* pNewList)
    {
        // Without the copy, adding a list to itself would keep appending nodes ahead of the walk
        // and never reach the end.
        std::vector<TYPE> copy = pNewList->Elements();
        for (const TYPE& value : copy)
            AddTail(value);
    }
    void RemoveAll()
    {
        while (m_pHead) {
            // The link must be read before the node that holds it is deleted.
            CNode* next = m_pHead->pNext;
            delete m_pHead;
            m_pHead = next;
        }
        m_pTail = NULL;
        m_nCount = 0;
    }

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* node = Node(rPosition);
        // The position moves on before the element is returned, and becomes NULL after the last
        // one, which ends the usual loop. The caller may then remove the element just returned, if
        // it kept that element's own position, without disturbing the walk.
        rPosition = node->pNext;
        return node->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* node = Node(rPosition);
        rPosition = node->pNext;
        return node->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* node = Node(rPosition);
        rPosition = node->pPrev;
        return node->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* node = Node(rPosition);
        rPosition = node->pPrev;
        return node->data;
    }
    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }

    void RemoveAt(POSITION position)
    {
        // Each neighbour is joined to the other; where there is none, m_pHead or m_pTail takes the
        // link instead. Removing the only node thus sets both to NULL.
        CNode* node = Node(position);
        (node->pPrev ? node->pPrev->pNext : m_pHead) = node->pNext;
        (node->pNext ? node->pNext->pPrev : m_pTail) = node->pPrev;
        delete node;
        --m_nCount;
    }
    // With a NULL position (an empty list), both insert the only element.
    POSITION InsertBefore(POSITION position, ARG_TYPE newElement)
    {
        // NULL falls back to the head here and to the tail in InsertAfter, which is how AddHead
        // and AddTail work on an empty list. The new node takes its links from its neighbours
        // before those are redirected to it.
        CNode* next = position ? Node(position) : m_pHead;
        CNode* node = new CNode{next, next ? next->pPrev : m_pTail, newElement};
        (node->pPrev ? node->pPrev->pNext : m_pHead) = node;
        (next ? next->pPrev : m_pTail) = node;
        ++m_nCount;
        return node;
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement)
    {
        CNode* prev = position ? Node(position) : m_pTail;
        CNode* node = new CNode{prev ? prev->pNext : m_pHead, prev, newElement};
        (node->pNext ? node->pNext->pPrev : m_pTail) = node;
        (prev ? prev->pNext : m_pHead) = node;
        ++m_nCount;
        return node;
    }

    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = NULL) const
    {
        // The search begins after startAfter, so passing back the last match finds the next one
        // instead of the same one again.
        CNode* node = startAfter ? Node(startAfter)->pNext : m_pHead;
        for (; node; node = node->pNext)
            if (node->data == searchValue)
                return node;
        return NULL;
    }
    POSITION FindIndex(INT_PTR nIndex) const
    {
        // A bad index gives NULL here rather than an exception. A good one is reached by stepping
        // from the head, so the cost grows with nIndex.
        if (nIndex < 0 || nIndex >= m_nCount)
            return NULL;
        CNode* node = m_pHead;
        while (nIndex--)
            node = node->pNext;
        return node;
    }

protected:
    void SerializeElements(CArchive& ar)
    {
        if (ar.IsStoring()) {
            ar.WriteCount((DWORD_PTR)m_nCount);
            for (CNode* node = m_pHead; node; node = node->pNext)
                ar << node->data;
        } else {
            // Unlike an array, a list keeps its present elements and appends the loaded ones.
            // LoadElements finishes before the first AddTail, so a failed read leaves the list as
            // it was.
            for (TYPE& value : LoadElements<TYPE>(ar, ar.ReadCount()))
                AddTail(value);
        }
    }

private:
    // NULL, as left by a finished walk or an empty list's head, throws. The cast relies on any
    // other position having come from this list with its node still alive.
    CNode* Node(POSITION position) const
    {
        if (!position)
            ThrowBadIndex();
        return static_cast<CNode*>(position);
    }
    std::vector<TYPE> Elements() const
    {
        std::vector<TYPE> values;
        for (CNode* node = m_pHead; node; node = node->pNext)
            values.push_back(node->data);
        return values;
    }

    CNode* m_pHead = NULL;
    CNode* m_pTail = NULL;
    INT_PTR m_nCount = 0;
};

inline UINT HashKey(LPCSTR key)
{
    // For "ab" the hash is 97 * 33 + 98 = 3299, which falls in bucket 1 of 17. Overflow just
    // wraps, as UINT is unsigned. The BYTE cast keeps characters above 127 positive whether or not
    // char is signed. A NULL key hashes to 0 like an empty string.
    UINT nHash = 0;
    while (key && *key)
        nHash = nHash * 33 + (BYTE)*key++;
    return nHash;
}
inline UINT HashKey(WORD key) { return key; }
// The low four bits are dropped because aligned addresses tend to share them, which would crowd
// the keys into few buckets. Different pointers may hash alike; KeysEqual compares them whole.
inline UINT HashKey(void* key) { return (UINT)((UINT_PTR)key >> 4); }
inline bool KeysEqual(const CString& a, LPCSTR b) { return a == b; }
inline bool KeysEqual(WORD a, WORD b) { return a == b; }
inline bool KeysEqual(void* a, void* b) { return a == b; }

// A hash table with chained buckets. The bucket of a key is its hash modulo m_nHashTableSize, so
// that size must not change while there are entries. The vector of buckets stays empty until the
// first insertion, and code that indexes it has to check for that.
template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class Map {
    struct CAssoc {
        CAssoc* pNext;
        // Kept so that GetNextAssoc can find the entry's bucket without hashing the key again.
        UINT nHashValue;
        KEY key;
        VALUE value;
    };

public:
    explicit Map(INT_PTR = 10) {}
    ~Map() { RemoveAll(); }
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }

    void InitHashTable(UINT hashSize, BOOL = TRUE)
    {
        // Ignored once there are entries, since they would sit in the wrong buckets. Clearing
        // matters even with no entries: RemoveKey can leave the old buckets allocated, and
        // operator[] only builds a table of the new size when the vector is empty.
        if (m_nCount == 0 && hashSize > 0) {
            m_buckets.clear();
            m_nHashTableSize = hashSize;
        }
    }

    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        // Lookup never adds an entry, and leaves rValue untouched when the key is absent.
        CAssoc* assoc = Find(key);
        if (!assoc)
            return FALSE;
        rValue = assoc->value;
        return TRUE;
    }
    VALUE& operator[](ARG_KEY key)
    {
        // An absent key is inserted with a NULL or empty value, so merely reading through this
        // operator can enlarge the map; Lookup is the way to test for a key.
        if (CAssoc* assoc = Find(key))
            return assoc->value;
        if (m_buckets.empty())
            m_buckets.assign(m_nHashTableSize, nullptr);
        UINT hash = HashKey(key);
        CAssoc*& bucket = m_buckets[hash % m_nHashTableSize];
        // The new entry goes to the front of its chain, taking the old first entry as its pNext.
        // bucket is a reference into the table, so the assignment updates the table itself.
        bucket = new CAssoc{bucket, hash, KEY(key), VALUE()};
        ++m_nCount;
        return bucket->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        if (m_buckets.empty())
            return FALSE;
        // pp points at the link leading to the current entry, be it the bucket or the previous
        // entry's pNext, so the first entry of a chain is unlinked the same way as the others.
        for (CAssoc** pp = &m_buckets[HashKey(key) % m_nHashTableSize]; *pp; pp = &(*pp)->pNext) {
            if (KeysEqual((*pp)->key, key)) {
                CAssoc* gone = *pp;
                *pp = gone->pNext;
                delete gone;
                --m_nCount;
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveAll()
    {
        for (CAssoc*& bucket : m_buckets) {
            while (bucket) {
                CAssoc* next = bucket->pNext;
                delete bucket;
                bucket = next;
            }
        }
        // Returns to the unallocated state; m_nHashTableSize is kept for the next insertion.
        m_buckets.clear();
        m_nCount = 0;
    }

    POSITION GetStartPosition() const { return m_nCount ? FirstFrom(0) : NULL; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        if (!rNextPosition)
            ThrowBadIndex();
        CAssoc* assoc = static_cast<CAssoc*>(rNextPosition);
        rKey = assoc->key;
        rValue = assoc->value;
        // At the end of a chain the walk resumes in the following bucket: hash 3299 with 17
        // buckets means bucket 1, so the search goes on from 2. The position becomes NULL after
        // the last entry. It already points past the returned entry, so the caller may remove that
        // key during the walk.
        rNextPosition = assoc->pNext ? assoc->pNext : FirstFrom(assoc->nHashValue % m_nHashTableSize + 1);
    }

private:
    CAssoc* Find(ARG_KEY key) const
    {
        if (m_buckets.empty())
            return NULL;
        for (CAssoc* assoc = m_buckets[HashKey(key) % m_nHashTableSize]; assoc; assoc = assoc->pNext)
            if (KeysEqual(assoc->key, key))
                return assoc;
        return NULL;
    }
    CAssoc* FirstFrom(UINT bucket) const
    {
        // A start beyond the last bucket, as after the final chain, skips the loop and gives NULL.
        for (; bucket < m_buckets.size(); ++bucket)
            if (m_buckets[bucket])
                return m_buckets[bucket];
        return NULL;
    }

    std::vector<CAssoc*> m_buckets;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
};

}  // namespace AfxColl

// Pointer collections have no Serialize: a pointer means nothing in a file.
#define AFX_SERIAL_COLLECTION(class_name) \
    DECLARE_SERIAL(class_name) \
    void Serialize(CArchive& ar) override { SerializeElements(ar); }

// The declare argument is itself the name of a macro, applied to the class name inside the class.
// It decides whether a collection gets only run-time class information or also a Serialize that
// forwards to the template's protected SerializeElements.
#define AFX_DECLARE_ARRAY(class_name, type, arg_type, declare) \
    class class_name : public CObject, public AfxColl::Array<type, arg_type> { \
        declare(class_name) \
    public: \
        class_name() = default; \
    };

// String collections store CString but take LPCSTR, so they keep their own copy of the text.
// Object and pointer collections store only the address, and the caller remains responsible for
// what it points to.
AFX_DECLARE_ARRAY(CObArray, CObject*, CObject*, AFX_SERIAL_COLLECTION)
AFX_DECLARE_ARRAY(CStringArray, CString, LPCSTR, AFX_SERIAL_COLLECTION)
AFX_DECLARE_ARRAY(CDWordArray, DWORD, DWORD, AFX_SERIAL_COLLECTION)
AFX_DECLARE_ARRAY(CWordArray, WORD, WORD, AFX_SERIAL_COLLECTION)
AFX_DECLARE_ARRAY(CByteArray, BYTE, BYTE, AFX_SERIAL_COLLECTION)
AFX_DECLARE_ARRAY(CPtrArray, void*, void*, DECLARE_DYNAMIC)
AFX_DECLARE_ARRAY(CUIntArray, UINT, UINT, DECLARE_DYNAMIC)

#define AFX_DECLARE_LIST(class_name, type, arg_type, declare) \
    class class_name : public CObject, public AfxColl::List<type, arg_type> { \
        declare(class_name) \
    public: \
        explicit class_name(INT_PTR nBlockSize = 10) : AfxColl::List<type, arg_type>(nBlockSize) {} \
    };

AFX_DECLARE_LIST(CObList, CObject*, CObject*, AFX_SERIAL_COLLECTION)
AFX_DECLARE_LIST(CStringList, CString, LPCSTR, AFX_SERIAL_COLLECTION)
AFX_DECLARE_LIST(CPtrList, void*, void*, DECLARE_DYNAMIC)

#define AFX_DECLARE_MAP(class_name, key, arg_key, value, arg_value) \
    class class_name : public CObject, public AfxColl::Map<key, arg_key, value, arg_value> { \
        DECLARE_DYNAMIC(class_name) \
    public: \
        explicit class_name(INT_PTR nBlockSize = 10) \
            : AfxColl::Map<key, arg_key, value, arg_value>(nBlockSize) {} \
    };

AFX_DECLARE_MAP(CMapStringToPtr, CString, LPCSTR, void*, void*)
AFX_DECLARE_MAP(CMapStringToOb, CString, LPCSTR, CObject*, CObject*)
AFX_DECLARE_MAP(CMapStringToString, CString, LPCSTR, CString, LPCSTR)
AFX_DECLARE_MAP(CMapWordToPtr, WORD, WORD, void*, void*)
AFX_DECLARE_MAP(CMapPtrToPtr, void*, void*, void*, void*)

#undef AFX_SERIAL_COLLECTION
#undef AFX_DECLARE_ARRAY
#undef AFX_DECLARE_LIST
#undef AFX_DECLARE_MAP
