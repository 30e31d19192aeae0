#pragma once

#include <cstdint>

// The two languages every event is written in.
enum class ScriptLanguage : int32_t { JavaScript = 0, VBScript = 1 };
