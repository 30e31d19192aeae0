#include "recording/on_host_event.h"

#include <iterator>
#include <optional>
#include <utility>

#include "basix/string.h"
#include "forms/statements.h"
#include "hostdata/lent_descriptor.h"
#include "platform/platform.h"
#include "recording/event_forms.h"
#include "scriptgen/declare_type_id.h"
#include "scriptgen/event_scripts.h"
#include "scriptgen/translate.h"

namespace {

constexpr TypeId notifyEvent = fourCharCode("Ntfy");

// The event-specific form for the event, or none.
EventFormEmitter eventSpecificForm(const EventFormRegistry* forms, TypeId event, DescriptorHandle descriptor) {
    if (!forms || !descriptor) return nullptr;
    return forms->find(event);
}

// An event whose blocks together hold more than this leaves the allocator
// with more freed memory than the host should carry between events. Below it
// the memory stays for the next events, which then touch no fresh pages:
// what the process keeps after any event stays below 20 MiB.
constexpr std::size_t largeEventBytes = 4 * forms::BlockStorage::keptCapacity;

// The VBScript preamble, each line's length a constant where it is written,
// so that its copy is a move or two instead of a call.
template <std::size_t... Line>
void vbPreamble(forms::Printer& vb, std::index_sequence<Line...>) {
    (vb.line(forms::Word<forms::vbPreamble[Line].size()>{forms::vbPreamble[Line].data()}), ...);
}

// Writes both blocks of the event; true when it was such a large one.
bool recordEvent(const ListenerData& data, TypeId event, DescriptorHandle descriptor) {
    EventScripts out;
    vbPreamble(out.vb, std::make_index_sequence<std::size(forms::vbPreamble)>());

    const forms::Name idName = declareTypeId(event, out);

    forms::Name descName;
    if (descriptor) {
        LentDescriptor lent(descriptor);
        EventScripts::Indent nested(out);
        descName = translateDescriptor(lent.holder, out);
    }
    using forms::argumentSeparator;
    out.js.line(forms::executeCall.js, idName, argumentSeparator, descriptor ? descName.view() : forms::noDescriptor.js,
                argumentSeparator, forms::recordedDialogMode.js, forms::callClose.js);
    out.vb.line(forms::executeCall.vb, idName, argumentSeparator, descriptor ? descName.view() : forms::noDescriptor.vb,
                argumentSeparator, forms::recordedDialogMode.vb, forms::callClose.vb);

    // An event-specific form stands in for the generic JavaScript block.
    std::optional<forms::Printer> form;
    if (const EventFormEmitter emitter = eventSpecificForm(data.eventForms, event, descriptor)) {
        form.emplace(ScriptLanguage::JavaScript);
        if (!emitter(descriptor, data.eventForms, *form)) form.reset();
    }

    // Both blocks are complete before either file is touched, so a failure
    // (running out of memory included) leaves both logs without any trace of
    // the event; the appends themselves allocate nothing and cannot throw.
    // A log with no folder to go to, or that cannot be written, loses its
    // block; nobody is told.
    const std::string_view jsBlock = (form ? *form : out.js).finish();
    const std::string_view vbBlock = out.vb.finish();
    platform::LogFolder folder;
    folder.append(platform::javaScriptLogName, jsBlock);
    folder.append(platform::vbScriptLogName, vbBlock);
    return jsBlock.size() + vbBlock.size() > largeEventBytes;
}

}  // namespace

extern "C" void onHostEvent(TypeId event, DescriptorHandle descriptor, intptr_t /*options*/,
                            void* userData) {
    // A call without user data did not come through start-up's registration.
    if (event == notifyEvent || !userData) return;
    bool largeEvent = false;
    try {
        largeEvent = recordEvent(*static_cast<const ListenerData*>(userData), event, descriptor);
    } catch (...) {
        // The host must never see a failure of ours: the event's output is dropped.
    }
    // Once everything the event built is freed.
    if (largeEvent) platform::releaseFreedMemory();
}
