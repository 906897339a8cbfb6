#pragma once

#include <dlfcn.h>

#include <string>

namespace qv {

// A system library opened when a command first needs it instead of linked, so that the commands
// that never use it (showing a day, the desktop start) do not pay for loading it. The library
// stays loaded for the rest of the run: its functions are used until the program ends.
class SharedLibrary {
public:
    // Opens `soname`; `what` names it in messages ("the iCalendar library").
    SharedLibrary(const char* soname, std::string what) : soname_(soname), what_(std::move(what)) {
        handle_ = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr)
            problem_ = what_ + " " + soname_ + " cannot be loaded: " + ::dlerror();
    }

    bool Loaded() const { return handle_ != nullptr; }

    // Points `function` at the library's function `name`; false (and Problem() says so) when
    // the library is not loaded or lacks it.
    template <typename Function> bool Bind(const char* name, Function& function) {
        void* symbol = handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
        function = reinterpret_cast<Function>(symbol);
        if (symbol == nullptr && handle_ != nullptr)
            problem_ = what_ + " " + soname_ + " lacks a function: " + name;
        return symbol != nullptr;
    }

    // Why the library cannot be used; empty while it can.
    const std::string& Problem() const { return problem_; }

private:
    std::string soname_;
    std::string what_;
    void* handle_ = nullptr;
    std::string problem_;
};

} // namespace qv
