#include "basix/init_term.h"

namespace Basix {
namespace {
bool initialized = false;
}

// Nothing in the library needs setting up today; the flag lets start-up call
// this unconditionally and lets tests see that it was called.
void InitTerm::init() { initialized = true; }

bool InitTerm::isInitialized() { return initialized; }

}  // namespace Basix
