// Scans over runs of text units that need no special treatment: the ASCII
// stretch at the start of a text, or its stretch of printable ASCII other than
// two characters that a literal escapes. Script text is made of such runs, so
// the encoders and the literal writers skip them whole and look at the units
// between them one by one. Eight or sixteen units at a time where the target
// has SSE2 (every x86-64), a unit at a time elsewhere.
#pragma once

#include <cstddef>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define BASIX_SCAN_SSE2 1
#endif

namespace Basix::scan {

// The length of the stretch at the start of `units` whose units are all below 0x80.
inline std::size_t asciiRun(const char16_t* units, std::size_t count) {
    std::size_t i = 0;
#ifdef BASIX_SCAN_SSE2
    const __m128i high = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i outside = _mm_and_si128(v, high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(outside, _mm_setzero_si128())) != 0xFFFF) break;
    }
#endif
    while (i < count && units[i] < 0x80) ++i;
    return i;
}

// Writes the low bytes of `count` units (all below 0x80) to `out`.
inline void narrowAscii(const char16_t* units, std::size_t count, char* out) {
    std::size_t i = 0;
#ifdef BASIX_SCAN_SSE2
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
    }
    if (i + 8 <= count) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, a));
        i += 8;
    }
#endif
    for (; i < count; ++i) out[i] = static_cast<char>(units[i]);
}

#ifdef BASIX_SCAN_SSE2
// The position of the lowest zero bit of a 16-bit mask that has one.
inline unsigned firstClear(int mask) {
#if defined(__GNUC__)
    return unsigned(__builtin_ctz(~unsigned(mask)));
#else
    unsigned bit = 0;
    while (mask & (1 << bit)) ++bit;
    return bit;
#endif
}
#endif

// The length of the stretch at the start of `units` that holds no zero unit
// (`count` when there is none): where a text that arrives ended by a zero
// unit ends. Sixteen units at a time.
inline std::size_t zeroFreeRun(const char16_t* units, std::size_t count) {
    std::size_t i = 0;
#ifdef BASIX_SCAN_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= count; i += 16) {
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i)), zero);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8)), zero);
        // One bit per unit, set where the unit is not zero.
        const int nonZero = _mm_movemask_epi8(_mm_packs_epi16(a, b)) ^ 0xFFFF;
        if (nonZero != 0xFFFF) return i + firstClear(nonZero);
    }
#endif
    while (i < count && units[i] != 0) ++i;
    return i;
}

#ifdef BASIX_SCAN_SSE2
#if defined(__GNUC__)
#define BASIX_SCAN_INLINE inline __attribute__((always_inline))
#else
#define BASIX_SCAN_INLINE inline
#endif

// All ones in each unit that is plain: printable ASCII (0x20..0x7E) and
// neither `a` nor `b`; eight 16-bit units or sixteen bytes. Inlined into the
// loops, where the constants stay in registers.
BASIX_SCAN_INLINE __m128i plainUnits16(__m128i v, char a, char b) {
    // Unsigned order through the sign bit: 0x20 <= unit < 0x7F.
    const __m128i biased = _mm_xor_si128(v, _mm_set1_epi16(static_cast<short>(0x8000)));
    const __m128i inside = _mm_and_si128(_mm_cmpgt_epi16(biased, _mm_set1_epi16(static_cast<short>(0x1F ^ 0x8000))),
                                         _mm_cmplt_epi16(biased, _mm_set1_epi16(static_cast<short>(0x7F ^ 0x8000))));
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(a))),
                                         _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(b))));
    return _mm_andnot_si128(special, inside);
}
BASIX_SCAN_INLINE __m128i plainUnits8(__m128i v, char a, char b) {
    const __m128i biased = _mm_xor_si128(v, _mm_set1_epi8(static_cast<char>(0x80)));
    const __m128i inside = _mm_and_si128(_mm_cmpgt_epi8(biased, _mm_set1_epi8(static_cast<char>(0x1F ^ 0x80))),
                                         _mm_cmplt_epi8(biased, _mm_set1_epi8(static_cast<char>(0x7F ^ 0x80))));
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(a)), _mm_cmpeq_epi8(v, _mm_set1_epi8(b)));
    return _mm_andnot_si128(special, inside);
}
#endif

// The length of the stretch at the start of `units` of printable ASCII
// (0x20..0x7E) that holds neither `a` nor `b`.
template <class Unit>
std::size_t plainRun(const Unit* units, std::size_t count, char a, char b) {
    std::size_t i = 0;
#ifdef BASIX_SCAN_SSE2
    if constexpr (sizeof(Unit) == 2) {
        for (; i + 8 <= count; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const int plain = _mm_movemask_epi8(plainUnits16(v, a, b));
            if (plain != 0xFFFF) return i + firstClear(plain) / 2;
        }
    } else {
        for (; i + 16 <= count; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const int plain = _mm_movemask_epi8(plainUnits8(v, a, b));
            if (plain != 0xFFFF) return i + firstClear(plain);
        }
    }
#endif
    for (; i < count; ++i) {
        const unsigned unit = units[i];
        if (unit < 0x20 || unit >= 0x7F || unit == static_cast<unsigned char>(a) ||
            unit == static_cast<unsigned char>(b))
            break;
    }
    return i;
}

#ifdef BASIX_SCAN_SSE2
// Sixteen units at once for the literal writers: writes the low byte of each
// of `units[0..15]` to `out[0..15]` and returns a mask whose bit k is set
// when unit k is plain in the sense of plainRun. The caller keeps the bytes
// up to the first unit that is not, so a stretch is found and copied in one
// pass over it.
template <class Unit>
BASIX_SCAN_INLINE unsigned storePlain16(const Unit* units, char a, char b, char* out) {
    if constexpr (sizeof(Unit) == 2) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8));
        // A unit above 0xFF saturates to 0xFF here: it is never plain, so
        // its byte is never kept.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v0, v1));
        return unsigned(_mm_movemask_epi8(_mm_packs_epi16(plainUnits16(v0, a, b), plainUnits16(v1, a, b))));
    } else {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
        return unsigned(_mm_movemask_epi8(plainUnits8(v, a, b)));
    }
}
#endif

}  // namespace Basix::scan
