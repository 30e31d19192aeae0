// Suites are tables of function pointers in which every operation has a fixed
// slot number. Slots the plug-in never calls are kept as reserved entries so
// that every used slot sits at its number.
#pragma once

#include <cstddef>

extern "C" typedef void (*ReservedSlot)(void);

#define HOSTAPI_SLOT_AT(Suite, member, slot)                                     \
    static_assert(offsetof(Suite, member) == (slot) * sizeof(void*),           \
                  #Suite "::" #member " must be slot " #slot)
