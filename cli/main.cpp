#include "cli/CliApp.h"
#include "cli/IniSettingsReader.h"
#include "store/DataFileAccess.h"
#include "store/SystemClock.h"

#include <cerrno>
#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const qv::SystemClock clock;
    qv::cli::CliContext context{std::cin, std::cout, std::cerr, clock, [] {
                                    const std::string path = qv::IniSettingsReader::DefaultPath();
                                    auto settings = std::make_unique<qv::IniSettingsReader>(path);
                                    // A missing file is a fresh installation; anything else the
                                    // user should hear of.
                                    if (settings->Error() != 0 && settings->Error() != ENOENT)
                                        std::cerr << "quorvane-cli: the settings file " << path
                                                  << " is not read: "
                                                  << qv::DescribeError(settings->Error()) << ".\n";
                                    return settings;
                                }};
    return qv::cli::RunCli(std::vector<std::string>(argv + 1, argv + argc), context);
}
