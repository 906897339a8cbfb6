#include "dayview/qt/PrintModule.h"

#include "settings/SharedFiles.h"

#include <dlfcn.h>

namespace qv {

PrintModule::PrintModule() : path_(ModuleFolder() + kPrintModuleName) {}

PrintDayFunction PrintModule::Entry() {
    if (entry_ != nullptr)
        return entry_;
    void* handle = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        problem_ = why != nullptr ? why : path_ + " cannot be loaded";
        return nullptr;
    }
    void* entry = ::dlsym(handle, kPrintDayEntry);
    if (entry == nullptr) {
        problem_ = path_ + " has no " + kPrintDayEntry;
        ::dlclose(handle);
        return nullptr;
    }
    entry_ = reinterpret_cast<PrintDayFunction>(entry);
    problem_.clear();
    return entry_;
}

} // namespace qv
