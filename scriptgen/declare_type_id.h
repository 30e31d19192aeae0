// Declares the script variable that holds a host TypeId.
#pragma once

#include "basix/string.h"
#include "forms/name.h"
#include "hostapi/types.h"
#include "scriptgen/event_scripts.h"

// Writes "var {name} = ...;" to the JavaScript block and, to the VBScript
// block, "DIM {name}" (the first time the event declares the id) and
// "{name} = objApp....( ... )", at the current level; returns the id's
// variable name in this event.
forms::Name declareTypeId(TypeId typeId, EventScripts& out);

// The text of an identifier: a four-character code's bytes, one unit each (up
// to the first zero byte), or a runtime identifier's host name.
Basix::String typeIdText(TypeId typeId);
// The cleaned variable name for an identifier text: "id" and the text without
// " #@^-", digits as English words, every other character outside A-Z a-z 0-9 _ as "_",
// cut to the length VBScript takes (forms/variable_name.h).
forms::Name typeIdVariableName(const Basix::String& text);
