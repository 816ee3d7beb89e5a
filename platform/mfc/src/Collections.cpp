// Run-time classes of the collections; their members are the templates in
// afxcoll.h. The schema numbers are those MFC gives its own collections.
#include <afxcoll.h>

// Gives the collections their run-time classes and frees object trees read from an archive.
// DeleteLoaded goes down through object arrays and lists, while the IMPLEMENT_SERIAL entries let
// an archive create a collection by its class name. The collections with IMPLEMENT_DYNAMIC get
// type information only.
[[noreturn]] void AfxColl::ThrowBadIndex()
{
    AfxThrowInvalidArgException();
}

// Elements go before their container, at whatever depth. Only CObArray and CObList are followed;
// another object is deleted without a look at what it points to. An object held twice in the tree
// would be deleted twice.
void AfxColl::DeleteLoaded(CObject* object)
{
    if (!object)
        return;
    if (object->IsKindOf(RUNTIME_CLASS(CObArray))) {
        CObArray* array = static_cast<CObArray*>(object);
        for (INT_PTR i = 0; i < array->GetSize(); ++i)
            DeleteLoaded(array->GetAt(i));
    } else if (object->IsKindOf(RUNTIME_CLASS(CObList))) {
        CObList* list = static_cast<CObList*>(object);
        for (POSITION position = list->GetHeadPosition(); position;)
            DeleteLoaded(list->GetNext(position));
    }
    delete object;
}

IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)
IMPLEMENT_DYNAMIC(CMapStringToString, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
