// Basix::FileSpec: a file's path.
#pragma once

#include "basix/string.h"

namespace Basix {

class FileSpec {
public:
    FileSpec() = default;
    // Stores the path as given; the file system is never asked.
    void setPath(const String& path);
    const String& getPath() const { return path_; }

private:
    String path_;
};

}  // namespace Basix
