// What list shows of an event beside its id, so that one can pick steps:
// its target ("HstS by index 3", "Lyr by name \"Sky\"") and a few of its
// main values ("Rds=2.5 #Pxl, Nm=\"Sky\""). Neither holds a tab or a line
// break, so list's columns stay columns whatever the log holds.
#pragma once

#include <string>

#include "model/action_model.h"

namespace logs {

class NamesTable;

// The first element of the reference under the event's `null` key: its
// class and how it is found; empty when the event has no such reference.
std::string targetSummary(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds);

// The first few top-level values of simple types (numbers, booleans, texts,
// enumerations, paths) other than the target, as KEY=VALUE, long texts
// shortened; ", ..." where more follow. Empty when there are none.
std::string valuesSummary(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds);

// A combined script's step as its comment shows it: the event, its target
// and its first few simple values at any depth of objects and lists, every
// id by its readable name where `names` has one ("Gaussian Blur: Radius=2.5
// Pixels"). Texts and names are as they are, not escaped: the comment
// escapes whatever could end it (comment_text.h).
std::string stepSummary(const simhost::Event& event, const simhost::RuntimeIdRegistry& runtimeIds,
                        const NamesTable& names);

}  // namespace logs
