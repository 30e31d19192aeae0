// HandleSuite: disposing of alias handles.
#include "simhost/suite_support.h"

namespace simhost {

using namespace suites;

// C linkage, as the host's own functions have.
extern "C" {

static HostResult handleDispose(AliasHandle handle) {
    return takeBackCall({SuiteId::handle, 2, "dispose"}, handle, HandleKind::alias);
}

}  // extern "C"

const HandleSuite* handleSuite() {
    static const HandleSuite suite = [] {
        auto table = reservedTable<SuiteId::handle, HandleSuite>();
        table.dispose = handleDispose;
        return table;
    }();
    return &suite;
}

}  // namespace simhost
