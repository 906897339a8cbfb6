#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

// Calls found(offset) for the offset of every LF in data[0, size), in order, until found
// returns false. Returns false when it was stopped that way.
//
// Data file lines are short (a few dozen bytes), so a library search per line pays its set-up
// cost for every line. Here one pass compares 64 bytes at a time and walks the bits of the
// matches, which keeps the whole block's scan at memory speed.
template <typename Found> bool ForEachLineFeed(const char* data, std::size_t size, Found&& found) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const auto matches = [&](std::size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        return static_cast<std::uint64_t>(
            static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed))));
    };
    for (; i + 64 <= size; i += 64) {
        std::uint64_t mask =
            matches(i) | matches(i + 16) << 16 | matches(i + 32) << 32 | matches(i + 48) << 48;
        while (mask != 0) {
            if (!found(i + static_cast<std::size_t>(std::countr_zero(mask))))
                return false;
            mask &= mask - 1;
        }
    }
#endif
    while (i < size) {
        const void* next = std::memchr(data + i, '\n', size - i);
        if (next == nullptr)
            break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(next) - data);
        if (!found(at))
            return false;
        i = at + 1;
    }
    return true;
}

// The offset of the first empty line ("" before its LF or CR LF) that starts after an LF in
// data[0, size) and ends within it; size when there is none. An empty line ends a data file's
// entries, so a reader that passes over many lines without looking at each must not pass one.
inline std::size_t FindEmptyLine(const char* data, std::size_t size) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const auto load = [&](std::size_t at) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    };
    // An LF followed by LF, or by CR LF: the three loads overlap, sixteen places at a time.
    for (; i + 18 <= size; i += 16) {
        const __m128i first = load(i);
        const __m128i second = load(i + 1);
        const __m128i third = load(i + 2);
        const __m128i empty =
            _mm_and_si128(_mm_cmpeq_epi8(first, lineFeed),
                          _mm_or_si128(_mm_cmpeq_epi8(second, lineFeed),
                                       _mm_and_si128(_mm_cmpeq_epi8(second, carriageReturn),
                                                     _mm_cmpeq_epi8(third, lineFeed))));
        if (const int mask = _mm_movemask_epi8(empty); mask != 0)
            return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask))) + 1;
    }
#endif
    for (; i + 1 < size; ++i) {
        if (data[i] != '\n')
            continue;
        if (data[i + 1] == '\n' || (data[i + 1] == '\r' && i + 2 < size && data[i + 2] == '\n'))
            return i + 1;
    }
    return size;
}

} // namespace qv
