// TApplicationEvents: a component that puts its OnMessage into the
// application's message loop for as long as it lives.
#pragma once

#include "Forms.h"

class TApplicationEvents : public TObject {
public:
    TApplicationEvents();
    ~TApplicationEvents();
    TApplicationEvents(const TApplicationEvents&) = delete;
    TApplicationEvents& operator=(const TApplicationEvents&) = delete;

    TMessageEvent OnMessage;
};
