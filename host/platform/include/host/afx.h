#pragma once
// The application-framework layer a driver module is written against: one application object
// per module, initialised when the module is attached and exited when it is detached.

#include "host/win.h"

class CWinApp {
public:
    explicit CWinApp(const char16_t* app_name = nullptr) : m_pszAppName(app_name) {}
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Nonzero when the module may finish loading.
    virtual BOOL InitInstance() { return 1; }
    virtual int ExitInstance() { return 0; }

    const char16_t* m_pszAppName;
    HINSTANCE m_hInstance = nullptr;  // the module this application belongs to
};
