#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace qv::fuzz {

// A property the code under test must hold; a violation aborts so the fuzzer keeps the input.
#define QV_FUZZ_CHECK(condition)                                                                   \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property violated: %s (%s:%d)\n", #condition, __FILE__,          \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// Splits fuzz input into parts at a two-byte separator "\xff\xfe", so one input can carry
// several files and texts.
class InputParts {
public:
    InputParts(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}
    std::string Next();
    // A small number taken from the front of the next part's first byte.
    unsigned Byte();

private:
    std::string_view rest_;
};

// A scratch data directory for the whole fuzzing process, ending in '/'.
const std::string& ScratchDirectory();
void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);

} // namespace qv::fuzz
