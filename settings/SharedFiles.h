#pragma once

#include <string>

namespace qv {

// The files the programs read at run time but never change (the help page, the demo almanac)
// live in share/quorvane/ beside the folder of the running program, and the modules it loads in
// lib/quorvane/modules/: /usr/share/quorvane/ for /usr/bin/quorvane, and build/share/quorvane/ for
// build/app/quorvane in a build tree, which mirrors the installed layout.

// The shared folder of the program at `programPath`, ending in '/'.
std::string SharedFolderOf(const std::string& programPath);

// The path of the running program (empty when the system does not tell).
std::string RunningProgramPath();

// The shared folder of the running program.
std::string SharedFolder();

// The folder of the running program's loadable modules, lib/quorvane/modules/ beside its own
// folder, ending in '/'.
std::string ModuleFolderOf(const std::string& programPath);
std::string ModuleFolder();

// The message catalogs of the running program, share/locale/ beside its own folder, ending in '/'.
std::string LocaleFolderOf(const std::string& programPath);
std::string LocaleFolder();

// The demo almanac installed with the running program, ending in '/'.
std::string DemoAlmanacFolder();

} // namespace qv
