// TWebBrowser: a child window that hosts the system's WebBrowser control.
// The control itself sits behind IWebBrowserEngine, so that a test can put
// a fake browser in its place and send the events a page would.
#pragma once

#include "Controls.h"

#include <functional>
#include <memory>

// What the browser reports back to its wrapper.
class IWebBrowserEvents {
public:
    virtual ~IWebBrowserEvents() {}
    virtual void TitleChange(const std::wstring& text) = 0;
    virtual void DocumentComplete(const std::wstring& url) = 0;
    virtual void DownloadBegin() = 0;
    virtual void DownloadComplete() = 0;
    virtual void ProgressChange(long progress, long progressMax) = 0;
};

// The browser as the wrapper drives it.
class IWebBrowserEngine {
public:
    virtual ~IWebBrowserEngine() {}
    // Creates the browser inside the host window; events go to the sink
    // until Detach.
    virtual HRESULT Attach(HWND host, IWebBrowserEvents* events) = 0;
    virtual void Detach() = 0;
    virtual void Resize(const RECT& rect) = 0;
    // The Silent property (dispatch id 551): no dialogs for script errors.
    virtual HRESULT PutSilent(bool silent) = 0;
    virtual HRESULT Navigate(const std::wstring& url) = 0;
};

// The system's WebBrowser control (CLSID_WebBrowser), hosted in place.
std::unique_ptr<IWebBrowserEngine> CreateSystemWebBrowser();

class TWebBrowser : public TWinControl, private IWebBrowserEvents {
public:
    // Without an engine, the system's control.
    explicit TWebBrowser(TWinControl* parent, std::unique_ptr<IWebBrowserEngine> engine = nullptr);
    ~TWebBrowser();

    // The result of creating the browser inside the wrapper's window.
    HRESULT CreateResult() const { return m_created; }

    bool Silent() const { return m_silent; }
    HRESULT SetSilent(bool silent);
    HRESULT Navigate(const std::wstring& url);

    std::function<void(TObject* sender, const std::wstring& text)> OnTitleChange;
    std::function<void(TObject* sender, const std::wstring& url)> OnDocumentComplete;
    std::function<void(TObject* sender)> OnDownloadBegin;
    std::function<void(TObject* sender)> OnDownloadComplete;
    std::function<void(TObject* sender, long progress, long progressMax)> OnProgressChange;

protected:
    void Resized() override;

private:
    void TitleChange(const std::wstring& text) override;
    void DocumentComplete(const std::wstring& url) override;
    void DownloadBegin() override;
    void DownloadComplete() override;
    void ProgressChange(long progress, long progressMax) override;

    std::unique_ptr<IWebBrowserEngine> m_engine;
    HRESULT m_created = E_FAIL;
    bool m_silent = false;
};
