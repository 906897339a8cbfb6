#include "cli/CliApp.h"
#include "cli/IniSettingsReader.h"
#include "store/SystemClock.h"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <unistd.h>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const qv::SystemClock clock;
    std::optional<qv::IniSettingsReader> settings;
    qv::cli::CliContext context{std::cin,
                                std::cout,
                                std::cerr,
                                clock,
                                [] {
                                    return qv::ReadDataDirectorySetting(
                                        qv::IniSettingsReader::DefaultPath(), std::cerr);
                                },
                                [](const char* name) -> std::optional<std::string> {
                                    const char* value = std::getenv(name);
                                    if (value == nullptr)
                                        return std::nullopt;
                                    return std::string(value);
                                },
                                ::isatty(STDOUT_FILENO) == 1,
                                {},
                                [&settings](const std::string& section, const std::string& key) {
                                    if (!settings)
                                        settings.emplace(qv::IniSettingsReader::DefaultPath());
                                    return settings->GetString(section, key, "");
                                }};
    return qv::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
