// The host's type codes for action values, the forms of a reference element,
// and the event id that stands for every event. Both the plug-in and the
// simulated host read them from here.
#pragma once

#include "hostapi/types.h"

// What a descriptor's or list's value type slot reports for a value.
namespace typecode {
inline constexpr TypeId integer = fourCharCode("long");
inline constexpr TypeId floating = fourCharCode("doub");
inline constexpr TypeId unitFloat = fourCharCode("UntF");
inline constexpr TypeId boolean = fourCharCode("bool");
inline constexpr TypeId text = fourCharCode("TEXT");
inline constexpr TypeId enumerated = fourCharCode("enum");
inline constexpr TypeId reference = fourCharCode("obj ");
inline constexpr TypeId object = fourCharCode("Objc");
inline constexpr TypeId globalObject = fourCharCode("GlbO");
inline constexpr TypeId typeClass = fourCharCode("type");
inline constexpr TypeId globalClass = fourCharCode("GlbC");
inline constexpr TypeId list = fourCharCode("VlLs");
inline constexpr TypeId alias = fourCharCode("alis");
inline constexpr TypeId path = fourCharCode("Pth ");
inline constexpr TypeId rawData = fourCharCode("tdta");
inline constexpr TypeId null = fourCharCode("null");
}  // namespace typecode

// What the reference suite's form slot reports: how an element picks its object.
namespace referenceform {
inline constexpr TypeId byClass = fourCharCode("Clss");
inline constexpr TypeId enumerated = fourCharCode("Enmr");
inline constexpr TypeId identifier = fourCharCode("Idnt");
inline constexpr TypeId index = fourCharCode("indx");
inline constexpr TypeId name = fourCharCode("name");
inline constexpr TypeId property = fourCharCode("prop");
inline constexpr TypeId offset = fourCharCode("rele");
}  // namespace referenceform

// A notifier added for this event id hears every event.
inline constexpr TypeId allEventsId = fourCharCode("All ");
