#pragma once

#include <functional>

namespace qv {

// The desktop program: the Qt application, the settings store, message boxes and the system
// clock around the application object, then the event loop. `prepared` runs once the Qt
// application exists, before the start-up (a seam for measuring the start-up).
int RunQuorvane(int argc, char** argv, const std::function<void()>& prepared = {});

} // namespace qv
