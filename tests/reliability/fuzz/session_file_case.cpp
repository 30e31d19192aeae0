/*
 * Parses arbitrary bytes as a session, then writes, parses and writes it again and compares the
 * two texts. Each outcome that breaks the contract becomes a returned message, so the caller
 * decides how to report it.
 */
#include "tests/reliability/fuzz/session_file_case.h"

#include <exception>
#include <string_view>

#include "model/session_file.h"

namespace reliability {

std::string runSessionFileCase(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    simhost::Session session;
    try {
        session = simhost::parseSession(bytes, "fuzz.json");
    } catch (const simhost::SessionFileError&) {
        // A refusal is a pass, and with no session to write the round trip is skipped.
        return {};
    } catch (const std::exception& error) {
        return std::string("the loader let out something other than its own error: ") + error.what();
    }

    // What the writer makes of an accepted session is what it reads back.
    std::string canonical, again;
    // No separate handler for a refusal here: text that the writer itself produced has to be
    // accepted.
    try {
        canonical = simhost::writeSession(session);
        again = simhost::writeSession(simhost::parseSession(canonical, "canonical.json"));
    } catch (const std::exception& error) {
        return std::string("the canonical text of an accepted session does not read back: ") + error.what();
    }
    if (again != canonical) return "the canonical text changes when it is read back and written again";
    return {};
}

}  // namespace reliability
