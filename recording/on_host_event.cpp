#include "recording/on_host_event.h"

#include "basix/string.h"
#include "hostdata/lent_descriptor.h"
#include "platform/platform.h"
#include "recording/event_forms.h"
#include "recording/write_log.h"
#include "scriptgen/declare_type_id.h"
#include "scriptgen/line_list.h"
#include "scriptgen/translate.h"

namespace {

constexpr TypeId notifyEvent = fourCharCode("Ntfy");

// Every VBScript block carries its own preamble, so any one block runs alone.
constexpr const char* vbPreamble[] = {
    "DIM objApp",
    "SET objApp = CreateObject(\"Lumavex.Application\")",
    "REM Use dialog mode 3 for show no dialogs",
    "DIM dialogMode",
    "dialogMode = 3",
};

// True when an event-specific form has produced the event's JavaScript lines
// into `formLines`.
bool produceEventSpecificForm(TypeId event, DescriptorHandle descriptor, LineList& formLines) {
    if (!useEventSpecificForms() || !eventFormRegistry || !descriptor) return false;
    const EventFormEmitter emitter = eventFormRegistry->find(event);
    return emitter && emitter(descriptor, eventFormRegistry, formLines);
}

void recordEvent(TypeId event, DescriptorHandle descriptor) {
    LineList jsLines(ScriptLanguage::JavaScript);
    LineList vbLines(ScriptLanguage::VBScript);
    for (const char* line : vbPreamble) vbLines.appendPresetLine(line, 0);

    Basix::String idName;
    declareTypeId(event, idName, jsLines, vbLines, 0);

    ScriptLine jsCall(0, ScriptLanguage::JavaScript);
    ScriptLine vbCall(0, ScriptLanguage::VBScript);
    jsCall.appendText("executeAction( ").append(idName);
    vbCall.appendText("Call objApp.ExecuteAction( ").append(idName);
    if (descriptor) {
        LentDescriptor lent(descriptor);
        Basix::String descName;
        translateDescriptor(lent.holder, descName, jsLines, vbLines, 1);
        jsCall.appendText(", ").append(descName);
        vbCall.appendText(", ").append(descName);
    } else {
        jsCall.appendText(", undefined");
        vbCall.appendText(", ");
    }
    jsCall.appendText(", DialogModes.NO );");
    vbCall.appendText(", dialogMode )");
    jsLines.appendLine(std::move(jsCall));
    vbLines.appendLine(std::move(vbCall));

    // An event-specific form stands in for the generic JavaScript lines.
    LineList formLines(ScriptLanguage::JavaScript);
    LineList& jsBlockLines = produceEventSpecificForm(event, descriptor, formLines) ? formLines : jsLines;

    // Both blocks are converted and both paths built before either file is
    // touched, so a failure (running out of memory included) leaves both logs
    // without any trace of the event: once the first block is on disk,
    // nothing is left that could throw before the second is.
    const Block jsBlock = encodeBlock(std::move(jsBlockLines));
    const std::optional<std::string> jsPath = logPath(ScriptLanguage::JavaScript);
    const Block vbBlock = encodeBlock(std::move(vbLines));
    const std::optional<std::string> vbPath = logPath(ScriptLanguage::VBScript);
    // A log that cannot be written, or has no folder to go to, loses its
    // block; nobody is told.
    if (jsPath) platform::appendBlock(*jsPath, jsBlock);
    if (vbPath) platform::appendBlock(*vbPath, vbBlock);
}

}  // namespace

extern "C" void onHostEvent(TypeId event, DescriptorHandle descriptor, intptr_t /*options*/,
                            void* userData) {
    if (event == notifyEvent || !userData) return;
    try {
        recordEvent(event, descriptor);
    } catch (...) {
        // The host must never see a failure of ours: the event's output is dropped.
    }
}
