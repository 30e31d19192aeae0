// What list shows of an event beside its id, so that one can pick steps:
// its target ("HstS by index 3", "Lyr by name \"Sky\"") and a few of its
// main values ("Rds=2.5 #Pxl, Nm=\"Sky\""). Neither holds a tab or a line
// break, so list's columns stay columns whatever the log holds.
#pragma once

#include <string>

#include "model/action_model.h"

namespace logs {

// The first element of the reference under the event's `null` key: its
// class and how it is found; empty when the event has no such reference.
std::string targetSummary(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds);

// The first few top-level values of simple types (numbers, booleans, texts,
// enumerations, paths) other than the target, as KEY=VALUE, long texts
// shortened; ", ..." where more follow. Empty when there are none.
std::string valuesSummary(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds);

}  // namespace logs
