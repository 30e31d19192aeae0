// The three translators: host action data to the lines of both blocks of an
// event. Each takes its variable name, writes its lines at the blocks'
// current level and returns the name. Data that cannot be translated raises
// Basix::Error 1200.
#pragma once

#include "forms/name.h"
#include "hostdata/holders.h"
#include "forms/bounds.h"
#include "scriptgen/event_scripts.h"

forms::Name translateDescriptor(const DescriptorHolder& descriptor, EventScripts& out);
forms::Name translateList(const ListHolder& list, EventScripts& out);
forms::Name translateReference(const ReferenceHolder& reference, EventScripts& out);
// Writes one element and all its containers under `refName`.
void emitReferenceChain(const ReferenceHolder& element, const forms::Name& refName, EventScripts& out);
