// TForm and TApplication of our small VCL: a top-level window with the
// border, position and state the form asks for, and the application that
// owns the main form, its title and the message loop with its hooks.
#pragma once

#include "Controls.h"

#include <functional>

enum TBorderStyle { bsSizeable, bsSingle };
enum TPosition { poDesigned, poDesktopCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

typedef std::function<void(TObject* sender)> TNotifyEvent;
typedef std::function<void(MSG& msg, bool& handled)> TMessageEvent;

class TForm : public TWinControl {
public:
    explicit TForm(const char* className);

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    void SetBorderStyle(TBorderStyle style);
    void SetClientSize(int width, int height);
    void SetPosition(TPosition position) { m_position = position; }

    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    // Places the form, runs OnShow, then shows the window.
    void Show();
    void Close();

    TNotifyEvent OnShow;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    TPosition m_position = poDesigned;
    TWindowState m_state = wsNormal;
};

class TApplication : public TObject {
public:
    TApplication();
    ~TApplication();

    // Starts COM for the ActiveX controls of the forms.
    void Initialize();

    // The application's own hidden window carries the title, as the
    // taskbar and the task list read it.
    std::string Title() const;
    void SetTitle(const std::string& title);
    HWND Handle() const { return m_handle; }

    // The first form created is the main form; closing it ends Run.
    template <class T>
    void CreateForm(T*& form)
    {
        form = new T();
        if (!m_mainForm)
            m_mainForm = form;
    }
    TForm* MainForm() const { return m_mainForm; }

    // Shows the main form and runs the message loop until it is closed.
    void Run();
    // Handles every message waiting, as the loop does, and returns.
    void ProcessMessages();
    // One message through the hooks, then to its window unless handled.
    void DispatchOne(MSG& msg);

    // Application-wide hooks, called for each message the loop takes.
    void AddMessageHook(TObject* owner, TMessageEvent hook);
    void RemoveMessageHooks(TObject* owner);

private:
    HWND m_handle = nullptr;
    TForm* m_mainForm = nullptr;
    bool m_comStarted = false;
    std::vector<std::pair<TObject*, TMessageEvent>> m_hooks;
};

extern TApplication* Application;
