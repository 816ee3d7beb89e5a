// The position viewer's start: the application, its title, the one form,
// and the message loop until the form is closed.
#include "PlindarForm.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    TApplication application;
    Application->Initialize();
    Application->SetTitle("Geovane");
    Application->CreateForm(PlindarForm);
    Application->Run();
    delete PlindarForm;
    PlindarForm = nullptr;
    return 0;
}
