// The dialog mode a step is played with: JavaScript's DialogModes.ALL, ERROR
// and NO; the automation server's 1, 2 and 3.
#pragma once

namespace logs {

enum class DialogMode { all, error, no };

}  // namespace logs
