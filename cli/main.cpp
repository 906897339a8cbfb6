#include "cli/CliApp.h"
#include "cli/IniSettingsReader.h"
#include "store/SystemClock.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const qv::SystemClock clock;
    qv::cli::CliContext context{std::cin, std::cout, std::cerr, clock, [] {
                                    return std::make_unique<qv::IniSettingsReader>(
                                        qv::IniSettingsReader::DefaultPath());
                                }};
    return qv::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
