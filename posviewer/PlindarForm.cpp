// The form as its designer laid it out, and its handlers; what the handlers
// decide comes from ViewerRules.
#include "PlindarForm.h"

#include "ViewerRules.h"

// Builds the form in code and connects its controls' events to handlers that ask ViewerRules what
// to do. Showing the form reads the site setting and opens the login page; from then on the page
// steers the window through its title alone. Right-clicks take another path, through an
// application-wide message hook. WinMain creates the form through this pointer, deletes it after
// the message loop and clears it.
TPlindarForm* PlindarForm = nullptr;

TPlindarForm::TPlindarForm(std::unique_ptr<IWebBrowserEngine> browser) : TForm("TPlindarForm")
{
    Name = "PlindarForm";
    SetBorderStyle(bsSingle);
    SetClientSize(820, 604);
    SetPosition(poDesktopCenter);
    SetCaption("Geovane V1.0");

    Panel2 = new TPanel(this);
    Panel2->Name = "Panel2";
    Panel2->SetBevelOuter(bvNone);
    Panel2->SetColor(clHighlight);
    Panel2->SetAlign(alClient);

    // The form passes the engine on and keeps no reference to it. The handlers below capture this,
    // which holds because the destructor deletes the browser along with the form.
    WebNav = new TWebBrowser(Panel2, std::move(browser));
    WebNav->Name = "WebNav";
    WebNav->SetAlign(alClient);
    WebNav->OnTitleChange = [this](TObject* s, const std::wstring& t) { WebNavTitleChange(s, t); };
    WebNav->OnDocumentComplete = [this](TObject* s, const std::wstring& u) { WebNavDocumentComplete(s, u); };
    WebNav->OnDownloadComplete = [this](TObject* s) { WebNavDownloadComplete(s); };
    WebNav->OnProgressChange = [this](TObject* s, long p, long m) { WebNavProgressChange(s, p, m); };
    WebNav->OnDownloadBegin = [this](TObject* s) { WebNavDownloadBegin(s); };

    ApplicationEvents1 = new TApplicationEvents();
    ApplicationEvents1->Name = "ApplicationEvents1";
    ApplicationEvents1->OnMessage = [this](MSG& m, bool& h) { ApplicationEvents1Message(m, h); };

    OnShow = [this](TObject* s) { FormShow(s); };
}

TPlindarForm::~TPlindarForm()
{
    // The hook goes first because its handler uses WebNav, then the browser before the panel that
    // contains it.
    delete ApplicationEvents1;
    delete WebNav;
    delete Panel2;
}

void TPlindarForm::FormShow(TObject*)
{
    // Set before any navigation, so that the first page already loads with the browser's dialogs
    // suppressed.
    WebNav->SetSilent(true);
    std::string address = LoginPageAddress(ReadTrackingSiteSetting());
    // No site set: the window stays on its blank page.
    if (address.empty())
        return;
    WebNav->Navigate(std::wstring(address.begin(), address.end()));
}

void TPlindarForm::WebNavTitleChange(TObject*, const std::wstring& text)
{
    // A title that matches neither page keeps the current state, so a maximised form stays
    // maximised while a blank title passes by.
    switch (ActionForTitle(text)) {
    case TitleAction::Maximise:
        SetWindowState(wsMaximized);
        break;
    case TitleAction::Restore:
        SetWindowState(wsNormal);
        break;
    case TitleAction::None:
        break;
    }
}

void TPlindarForm::WebNavDocumentComplete(TObject*, const std::wstring&) {}

void TPlindarForm::WebNavDownloadComplete(TObject*) {}

void TPlindarForm::WebNavProgressChange(TObject*, long, long) {}

void TPlindarForm::WebNavDownloadBegin(TObject*) {}

void TPlindarForm::ApplicationEvents1Message(MSG& msg, bool& handled)
{
    // Only ever set to true, never to false, so a message already marked as handled stays so.
    if (IsBrowserRightClick(msg, WebNav->Handle()))
        handled = true;
}
