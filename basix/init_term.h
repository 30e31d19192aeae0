// Basix::InitTerm: the library's one-time initialisation.
#pragma once

namespace Basix {

class InitTerm {
public:
    // Idempotent; call once before the library serves the first event.
    static void init();
    static bool isInitialized();
};

}  // namespace Basix
