// The value type codes and reference forms the data access layer knows.
#pragma once

#include "hostapi/types.h"

namespace typecode {
inline constexpr TypeId integer = fourCharCode("long");
inline constexpr TypeId floating = fourCharCode("doub");
inline constexpr TypeId unitFloat = fourCharCode("UntF");
inline constexpr TypeId boolean = fourCharCode("bool");
inline constexpr TypeId text = fourCharCode("TEXT");
inline constexpr TypeId enumerated = fourCharCode("enum");
// The trailing space belongs to the code: a code is four characters long, and "obj" alone would be
// only three. The same holds for "Pth " below.
inline constexpr TypeId reference = fourCharCode("obj ");
inline constexpr TypeId object = fourCharCode("Objc");
inline constexpr TypeId globalObject = fourCharCode("GlbO");
inline constexpr TypeId type = fourCharCode("type");
inline constexpr TypeId globalClass = fourCharCode("GlbC");
inline constexpr TypeId list = fourCharCode("VlLs");
inline constexpr TypeId alias = fourCharCode("alis");
inline constexpr TypeId path = fourCharCode("Pth ");
inline constexpr TypeId rawData = fourCharCode("tdta");
// The reads in value_reads.h start type, unit, enum and class results at a null code before they
// ask the host, so a failed read reports this rather than 0.
inline constexpr TypeId null = fourCharCode("null");
}  // namespace typecode

namespace referenceform {
inline constexpr TypeId byClass = fourCharCode("Clss");
// Spelled differently from the value type 'enum' although both constants are called enumerated, so
// the namespace decides which code a comparison means.
inline constexpr TypeId enumerated = fourCharCode("Enmr");
inline constexpr TypeId identifier = fourCharCode("Idnt");
inline constexpr TypeId index = fourCharCode("indx");
inline constexpr TypeId name = fourCharCode("name");
inline constexpr TypeId property = fourCharCode("prop");
inline constexpr TypeId offset = fourCharCode("rele");
}  // namespace referenceform

// Error codes of the layer itself.
inline constexpr int32_t missingKeyCode = 8500;
inline constexpr int32_t untranslatableCode = 1200;
