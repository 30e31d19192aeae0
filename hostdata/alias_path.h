// Conversion of a file alias that a read has just received into a path.
#pragma once

#include "basix/file_spec.h"
#include "hostapi/types.h"

// No alias raises Basix::Error 1200 and leaves `path` untouched. Otherwise
// the alias is disposed of exactly once before this returns, also when an
// exception leaves the conversion.
void aliasToPath(AliasHandle received, Basix::FileSpec& path);
