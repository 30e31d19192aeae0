#include "basix/file_spec.h"

namespace Basix {

// The plug-in only carries paths into script text, so the path is kept as
// given: resolving it against the file system would add nothing and could
// block on a slow or missing volume.
void FileSpec::setPath(const String& path) { path_ = path; }

}  // namespace Basix
