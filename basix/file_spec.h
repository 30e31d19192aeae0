// Basix::FileSpec: a file's path.
#pragma once

#include "basix/string.h"

namespace Basix {

class FileSpec {
public:
    FileSpec() = default;
    // Stores the path as given; `resolve` is accepted for compatibility and
    // ignored (no file system access).
    void setPath(const String& path, bool resolve);
    const String& getPath() const { return path_; }

private:
    String path_;
};

}  // namespace Basix
