#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The stored description of the display font: the numeric fields of a logical font record and
// its face name. Sizes are in pixels (negative: character height, positive: cell height, 0: the
// font size in points decides); the weight is 0 (any), 400 (normal) or 700 (bold) and so on.
struct FontDescription {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t weight = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;

    // The face-name field holds at most this many bytes (longer names are cut at a character
    // boundary).
    static constexpr std::size_t kMaxFaceName = 31;

    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

} // namespace qv
