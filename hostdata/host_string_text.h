// Conversion of a host string object that a read has just received into text.
#pragma once

#include "basix/string.h"
#include "hostapi/types.h"

// Takes ownership of `received`: it is released through the host string suite
// before this returns, also when an exception leaves it. `fetched` is the
// result of the call that produced it; on failure, on a zero length or a
// failed copy `text` stays as it was. A length whose buffer cannot be had
// raises std::bad_alloc.
void hostStringToText(HostResult fetched, HostString received, Basix::String& text);
