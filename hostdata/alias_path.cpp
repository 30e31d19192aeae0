#include "hostdata/alias_path.h"

#include <algorithm>
#include <array>

#include "basix/string.h"
#include "hostdata/host_call.h"
#include "hostdata/host_result.h"
#include "hostdata/host_suites.h"
#include "hostdata/type_codes.h"

namespace {

constexpr int32_t pathCapacity = 600;

class AliasGuard {
public:
    explicit AliasGuard(AliasHandle alias) : alias_(alias) {}
    AliasGuard(const AliasGuard&) = delete;
    AliasGuard& operator=(const AliasGuard&) = delete;
    ~AliasGuard() {
        HostResult result = callSlot(handleSuite(), &HandleSuite::dispose, alias_);
        if (result != 0) checkHostResult(result);
    }

private:
    AliasHandle alias_;
};

}  // namespace

void aliasToPath(HostResult fetched, AliasHandle received, Basix::FileSpec& path) {
    if (fetched != 0) checkHostResult(fetched);
    if (received == nullptr) throwLocalizedError(untranslatableCode);
    AliasGuard guard(received);

    // Cleared, so that a failed conversion gives the empty path rather than
    // whatever the stack held.
    std::array<char16_t, pathCapacity> buffer{};
    HostResult converted =
        callSlot(aliasPathSuite(), &AliasPathSuite::pathOfAlias, received, buffer.data(), pathCapacity);
    if (converted != 0) checkHostResult(converted);

    // A host that fills all 600 units without a zero gives all 600.
    auto end = std::find(buffer.begin(), buffer.end(), u'\0');
    path.setPath(Basix::String(buffer.data(), end - buffer.begin()), false);
}
