// Stands for a downloaded update program: started with "-go" it writes its
// command line to "update-ran.txt" in the folder above its own (the
// program folder of the copy that started it) and ends.
#include <windows.h>

#include <string.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpszCmdLine, int)
{
    if (!strstr(lpszCmdLine, "-go"))
        return 1;
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return 2;
    // <program folder>bin2\update.exe: two names up.
    for (int cut = 0; cut < 2; cut++) {
        char* slash = strrchr(path, '\\');
        if (!slash)
            return 3;
        *slash = '\0';
    }
    strcat(path, "\\update-ran.txt");
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return 4;
    const char* line = GetCommandLineA();
    DWORD written;
    WriteFile(file, line, (DWORD)strlen(line), &written, NULL);
    CloseHandle(file);
    return 0;
}
