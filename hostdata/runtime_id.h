// The host's string name of a runtime identifier (a TypeId below 0x20202020).
#pragma once

#include "basix/string.h"
#include "hostapi/types.h"

// At most forms::maxRuntimeNameBytes bytes of name are used, decoded with the
// default encoding.
void typeIdToStringId(TypeId id, Basix::String& text);
