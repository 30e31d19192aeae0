#pragma once

#include "hostdata/localized_error.h"
#include "scriptgen/translate.h"

// Host data nested deeper than the limit is untranslatable: the event is
// dropped instead of recursing until the host thread's stack runs out.
inline void checkNestingLevel(int level) {
    if (level > forms::maxNestingLevel) throwLocalizedError(untranslatableCode);
}
