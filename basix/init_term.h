// Basix::InitTerm: the library's one-time initialisation.
#pragma once

namespace Basix {

class InitTerm {
public:
    // Call once before the library serves the first event. Nothing in the
    // library needs setting up today, so it does nothing; start-up calls it
    // so that anything that comes to need it is set up in time.
    static void init() {}
};

}  // namespace Basix
