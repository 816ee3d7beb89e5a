// The exported interface of VyxYmr.dll. Plain C names and the C calling
// convention, so that GetProcAddress finds them by their bare names.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

int __cdecl Ymr_Init(const char* path, int checkOnly);
int __cdecl Ymr_Close(void);

#ifdef __cplusplus
}
#endif
