// The position viewer's one window: the tracking site in a web browser
// that fills the form, maximised while the tracking page is shown.
#pragma once

#include <AppEvnts.h>
#include <ExtCtrls.h>
#include <Forms.h>
#include <SHDocVw.h>

class TPlindarForm : public TForm {
public:
    // Without an engine, the system's browser control.
    explicit TPlindarForm(std::unique_ptr<IWebBrowserEngine> browser = nullptr);
    ~TPlindarForm();

    TPanel* Panel2;
    TWebBrowser* WebNav;
    TApplicationEvents* ApplicationEvents1;

    // Called when the form is about to show: quiets the browser, then opens
    // the login page.
    void FormShow(TObject* sender);
    // Called when the page's title changes: the tracking page maximises the
    // form, the login page restores it.
    void WebNavTitleChange(TObject* sender, const std::wstring& text);
    void WebNavDocumentComplete(TObject* sender, const std::wstring& url);
    void WebNavDownloadComplete(TObject* sender);
    void WebNavProgressChange(TObject* sender, long progress, long progressMax);
    void WebNavDownloadBegin(TObject* sender);
    // Called for every message the application takes: right-clicks inside
    // the browser are handled here so that it shows no context menu.
    void ApplicationEvents1Message(MSG& msg, bool& handled);
};

extern TPlindarForm* PlindarForm;
