/*
 * Entry point of the command-line program. It first loads translations and the date style, so any
 * text printed later is in the user's language and date order. Then it builds the CliContext that
 * every command reads from: the standard streams, the system clock, lookups for the data folder
 * and settings values that read the settings file when they are called, an environment lookup, and
 * whether stdout is a terminal. RunCli gets the arguments without the program name, and its result
 * becomes the exit status.
 */
#include "cli/CliApp.h"
#include "cli/IniSettingsReader.h"
#include "settings/SharedFiles.h"
#include "store/DateWording.h"
#include "store/SystemClock.h"
#include "text/Translation.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <unistd.h>

int main(int argc, char** argv) {
    // Unsynchronised iostreams are faster, but output written through C stdio would then no longer
    // be ordered with std::cout.
    std::ios::sync_with_stdio(false);
    qv::StartTranslations(qv::LocaleFolder());
    // Dates in the order of the user's time locale (LC_TIME=C keeps the classic MM/DD/YY).
    qv::SetDateStyle(qv::SystemDateStyle());
    const qv::SystemClock clock;
    qv::SettingsFile settings(qv::IniSettingsReader::DefaultPath(), std::cerr);
    // The lambdas capture settings by reference; that is sound because settings and context both
    // live until main returns.
    qv::cli::CliContext context{std::cin,
                                std::cout,
                                std::cerr,
                                clock,
                                [&settings] { return settings.DataDirectory(); },
                                [](const char* name) -> std::optional<std::string> {
                                    // A null pointer means the variable is not set, which stays
                                    // distinct from a variable set to an empty string.
                                    const char* value = std::getenv(name);
                                    if (value == nullptr)
                                        return std::nullopt;
                                    return std::string(value);
                                },
                                ::isatty(STDOUT_FILENO) == 1,
                                {},
                                [&settings](const std::string& section, const std::string& key) {
                                    return settings.Value(section, key);
                                }};
    // argv + 1 skips the program name, so running with no arguments passes an empty vector.
    return qv::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
