#include "cli/CliApp.h"
#include "cli/IniSettingsReader.h"
#include "store/SystemClock.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const qv::SystemClock clock;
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
                                {}};
    return qv::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
