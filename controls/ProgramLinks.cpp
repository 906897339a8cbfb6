/*
 * Works out where the local help page is and tells web addresses apart from local file targets for
 * the program's links.
 */
#include "controls/ProgramLinks.h"

#include "store/DataDirectory.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace qv::links {

// An empty folder gives the relative help path with nothing in front of it.
std::string LocalHelpTarget(const std::string& sharedFolder) {
    if (sharedFolder.empty())
        return kLocalHelpFile;
    return DataDirectory::Normalise(sharedFolder) + kLocalHelpFile;
}

bool IsWebAddress(const std::string& target) {
    const auto startsWith = [&target](std::string_view prefix) {
        return target.size() > prefix.size() &&
               std::equal(prefix.begin(), prefix.end(), target.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    return startsWith("http://") || startsWith("https://");
}

} // namespace qv::links
