// Scans over runs of text units that need no special treatment: the ASCII
// stretch at the start of a text, or its stretch of printable ASCII other than
// two characters that a literal escapes. Script text is made of such runs, so
// the encoders and the literal writers skip them whole and look at the units
// between them one by one. Eight or sixteen units at a time where the target
// has SSE2 (every x86-64), a unit at a time elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>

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

// Writes the low bytes of `count` units (all below 0x100) to `out`, which
// may be the storage of the units themselves: each step reads its units
// before it writes their bytes, at or before them.
inline void narrowUnits(const char16_t* units, std::size_t count, char* out) {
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

// The position of the lowest set bit of a word that has one.
inline unsigned lowestSet(uint64_t word) {
#if defined(__GNUC__)
    return unsigned(__builtin_ctzll(word));
#else
    unsigned bit = 0;
    while (!(word & (uint64_t(1) << bit))) ++bit;
    return bit;
#endif
}

// The OR of the units, or of those up to the first sixteen-unit step that
// holds one from 0x100: below 0x100 when every unit fits in a byte, below
// 0x80 when all are ASCII.
inline char16_t unitsOr(const char16_t* units, std::size_t count) {
    std::size_t i = 0;
    char16_t all = 0;
#ifdef BASIX_SCAN_SSE2
    if (count >= 16) {
        __m128i any = _mm_setzero_si128();
        const __m128i zero = _mm_setzero_si128();
        const __m128i aboveByte = _mm_set1_epi16(static_cast<short>(0xFF00));
        for (; i + 16 <= count; i += 16) {
            any = _mm_or_si128(any, _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i)),
                                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i + 8))));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(any, aboveByte), zero)) != 0xFFFF) return 0x100;
        }
        const __m128i aboveAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(any, aboveAscii), zero)) != 0xFFFF) all = 0x80;
    }
#endif
    for (; i < count; ++i) all = char16_t(all | units[i]);
    return all;
}

// The length of the stretch at the start of `units` that holds no zero unit
// (`count` when there is none): where a text that arrives ended by a zero
// unit ends. Thirty-two units at a time while none is zero, then sixteen.
inline std::size_t zeroFreeRun(const char16_t* units, std::size_t count) {
    std::size_t i = 0;
#ifdef BASIX_SCAN_SSE2
    const __m128i zero = _mm_setzero_si128();
    for (; i + 32 <= count; i += 32) {
        const __m128i* at = reinterpret_cast<const __m128i*>(units + i);
        const __m128i any = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi16(_mm_loadu_si128(at), zero), _mm_cmpeq_epi16(_mm_loadu_si128(at + 1), zero)),
            _mm_or_si128(_mm_cmpeq_epi16(_mm_loadu_si128(at + 2), zero), _mm_cmpeq_epi16(_mm_loadu_si128(at + 3), zero)));
        if (_mm_movemask_epi8(any) != 0) break;
    }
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

// All ones in each of sixteen bytes that is not plain: outside printable
// ASCII (0x20..0x7E), or `a` or `b`. Inlined into the loops, where the
// constants stay in registers.
BASIX_SCAN_INLINE __m128i notPlainBytes(__m128i v, char a, char b) {
    // Adding one turns 0x7F and every byte from 0x80 negative and the
    // controls into 0x01..0x20, so one signed comparison finds them all.
    const __m128i up = _mm_add_epi8(v, _mm_set1_epi8(1));
    const __m128i outside = _mm_cmpgt_epi8(_mm_set1_epi8(0x21), up);
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(up, _mm_set1_epi8(static_cast<char>(a + 1))),
                                         _mm_cmpeq_epi8(up, _mm_set1_epi8(static_cast<char>(b + 1))));
    return _mm_or_si128(outside, special);
}

// Sixteen units as sixteen bytes: a byte unit as it is, a 16-bit one
// narrowed with saturation. A unit that does not fit turns into 0xFF (from
// 0x100) or 0x00 (from 0x8000, taken as negative): neither is plain, so one
// test of the narrowed bytes classifies the units themselves.
template <class Unit>
BASIX_SCAN_INLINE __m128i load16(const Unit* units) {
    if constexpr (sizeof(Unit) == 2) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8));
        return _mm_packus_epi16(v0, v1);
    } else {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    }
}

// Bit k set when unit k of sixteen is not plain in the sense of plainRun.
template <class Unit>
BASIX_SCAN_INLINE unsigned notPlainMask16(const Unit* units, char a, char b) {
    return unsigned(_mm_movemask_epi8(notPlainBytes(load16(units), a, b)));
}
#endif

// Whether one unit is plain in the sense of plainRun.
template <class Unit>
bool isPlain(Unit unit, char a, char b) {
    const unsigned u = unit;
    return u >= 0x20 && u < 0x7F && u != static_cast<unsigned char>(a) && u != static_cast<unsigned char>(b);
}

// The length of the stretch at the start of `units` of printable ASCII
// (0x20..0x7E) that holds neither `a` nor `b`.
template <class Unit>
std::size_t plainRun(const Unit* units, std::size_t count, char a, char b) {
    std::size_t i = 0;
#ifdef BASIX_SCAN_SSE2
    for (; i + 16 <= count; i += 16) {
        const unsigned notPlain = notPlainMask16(units + i, a, b);
        if (notPlain != 0) return i + lowestSet(notPlain);
    }
#endif
    while (i < count && isPlain(units[i], a, b)) ++i;
    return i;
}

#ifdef BASIX_SCAN_SSE2
// Sixteen units at once for the literal writers: writes the low byte of each
// of `units[0..15]` to `out[0..15]` and returns a mask whose bit k is set
// when unit k is not plain in the sense of plainRun. The caller keeps the
// bytes up to the first such unit, so a stretch is found and copied in one
// pass over it.
template <class Unit>
BASIX_SCAN_INLINE unsigned storePlain16(const Unit* units, char a, char b, char* out) {
    const __m128i bytes = load16(units);
    // A unit that does not fit a byte is never plain, so its byte is never kept.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    return unsigned(_mm_movemask_epi8(notPlainBytes(bytes, a, b)));
}
#endif

// Sets bit k % 64 of `marks[k / 64]` for each unit k that is not plain in
// the sense of plainRun, and clears the others; every word that holds a
// unit is written, so (count + 63) / 64 of them. The classes of a long text
// found once, for writers that then go from mark to mark.
template <class Unit>
void markNotPlain(const Unit* units, std::size_t count, char a, char b, uint64_t* marks) {
    std::size_t i = 0;
#ifdef BASIX_SCAN_SSE2
    for (; i + 64 <= count; i += 64) {
        marks[i / 64] = uint64_t(notPlainMask16(units + i, a, b)) | uint64_t(notPlainMask16(units + i + 16, a, b)) << 16 |
                        uint64_t(notPlainMask16(units + i + 32, a, b)) << 32 |
                        uint64_t(notPlainMask16(units + i + 48, a, b)) << 48;
    }
#endif
    for (; i < count; i += 64) {
        uint64_t word = 0;
        const std::size_t end = count - i < 64 ? count - i : 64;
        for (std::size_t k = 0; k < end; ++k) {
            if (!isPlain(units[i + k], a, b)) word |= uint64_t(1) << k;
        }
        marks[i / 64] = word;
    }
}

}  // namespace Basix::scan
