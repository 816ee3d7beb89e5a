// The wrapper passes the engine's events on to the form's handlers; the
// engine is created in the wrapper's window and detached before it goes.
#include "SHDocVw.h"

// Puts a browser engine into a child window and turns its events into calls to optional handlers.
// The window is created first and the engine attached to it; m_created keeps the result, and
// SetSilent, Navigate and Resized reach the engine only if it is a success. Handlers are tested at
// each event, so they may be set after construction.
TWebBrowser::TWebBrowser(TWinControl* parent, std::unique_ptr<IWebBrowserEngine> engine)
    : TWinControl(parent, "TWebBrowser", WS_VISIBLE, 0), m_engine(std::move(engine))
{
    if (!m_engine)
        m_engine = CreateSystemWebBrowser();
    if (m_engine && m_handle)
        m_created = m_engine->Attach(m_handle, this);
}

TWebBrowser::~TWebBrowser()
{
    // Must run here, while the window still exists: the base destructor destroys it afterwards.
    if (m_engine)
        m_engine->Detach();
}

HRESULT TWebBrowser::SetSilent(bool silent)
{
    if (FAILED(m_created))
        return m_created;
    HRESULT result = m_engine->PutSilent(silent);
    // m_silent follows the engine, so a refused change leaves the old value.
    if (SUCCEEDED(result))
        m_silent = silent;
    return result;
}

HRESULT TWebBrowser::Navigate(const std::wstring& url)
{
    if (FAILED(m_created))
        return m_created;
    return m_engine->Navigate(url);
}

void TWebBrowser::Resized()
{
    if (SUCCEEDED(m_created)) {
        RECT client;
        GetClientRect(m_handle, &client);
        m_engine->Resize(client);
    }
}

void TWebBrowser::TitleChange(const std::wstring& text)
{
    if (OnTitleChange)
        OnTitleChange(this, text);
}

void TWebBrowser::DocumentComplete(const std::wstring& url)
{
    if (OnDocumentComplete)
        OnDocumentComplete(this, url);
}

void TWebBrowser::DownloadBegin()
{
    if (OnDownloadBegin)
        OnDownloadBegin(this);
}

void TWebBrowser::DownloadComplete()
{
    if (OnDownloadComplete)
        OnDownloadComplete(this);
}

void TWebBrowser::ProgressChange(long progress, long progressMax)
{
    if (OnProgressChange)
        OnProgressChange(this, progress, progressMax);
}
