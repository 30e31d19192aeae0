// The three translators: host action data to the lines of both blocks of an
// event. Each allocates its variable name into `name` and writes its lines at
// the blocks' current level. Data that cannot be translated raises
// Basix::Error 1200.
#pragma once

#include "basix/string.h"
#include "hostdata/holders.h"
#include "scriptgen/bounds.h"
#include "scriptgen/event_scripts.h"

void translateDescriptor(const DescriptorHolder& descriptor, Basix::String& name, EventScripts& out);
void translateList(const ListHolder& list, Basix::String& name, EventScripts& out);
void translateReference(const ReferenceHolder& reference, Basix::String& name, EventScripts& out);
// Writes one element and all its containers under `refName`.
void emitReferenceChain(const ReferenceHolder& element, const Basix::String& refName, EventScripts& out);
