// The three translators: host action data to script lines in both languages.
// Each allocates its variable name into `name` and appends its lines at `level`.
// Data that cannot be translated raises Basix::Error 1200.
#pragma once

#include "basix/string.h"
#include "hostdata/holders.h"
#include "scriptgen/line_list.h"

// Deepest indentation level a nested value may have; deeper host data is
// dropped as untranslatable rather than recursing without bound.
inline constexpr int maxNestingLevel = 64;

void translateDescriptor(const DescriptorHolder& descriptor, Basix::String& name,
                         LineList& jsLines, LineList& vbLines, int level);
void translateList(const ListHolder& list, Basix::String& name, LineList& jsLines,
                   LineList& vbLines, int level);
void translateReference(const ReferenceHolder& reference, Basix::String& name,
                        LineList& jsLines, LineList& vbLines, int level);
// Writes one element and all its containers under `refName`.
void emitReferenceChain(const ReferenceHolder& element, const Basix::String& refName,
                        LineList& jsLines, LineList& vbLines, int level);
