#pragma once

#include <functional>

namespace qv {

class CQuorvaneApp;

// The desktop program: the Qt application, the settings store, message boxes and the system
// clock around the application object, then the event loop. `started` runs once start-up has
// finished, before the event loop (a seam for measuring the start-up).
int RunQuorvane(int argc, char** argv, const std::function<void(CQuorvaneApp&)>& started = {});

} // namespace qv
