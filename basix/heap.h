// Basix::Heap: base of the library's heap-allocated objects.
#pragma once

namespace Basix {

class Heap {
public:
    virtual ~Heap() = default;
};

}  // namespace Basix
