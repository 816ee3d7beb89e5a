// A VyxYmr.dll that lacks most of its exports, for the binding's test of a
// library that loads but does not offer every entry point. The three it has
// answer values the real store would not give without a file.
extern "C" {

__declspec(dllexport) int __cdecl Ymr_Init(const char*, int)
{
    return 1;
}

__declspec(dllexport) int __cdecl Ymr_Close(void)
{
    return 1;
}

__declspec(dllexport) int __cdecl Ymr_GetYmrMode(void)
{
    return 7;
}
}
