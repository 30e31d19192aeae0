/*
 * Maps two filter event codes to functions that print a single JavaScript call. The listener looks
 * up an event with find and runs the emitter it gets on a fresh printer. Both emitters lend the
 * descriptor to a holder, read its values by key and return true, so their line replaces the
 * generic block.
 */
#include "recording/event_forms.h"

#include "hostdata/descriptor_access.h"
#include "hostdata/lent_descriptor.h"
#include "forms/fixed_number.h"
#include "forms/printer.h"

namespace {

constexpr TypeId gaussianBlurEvent = fourCharCode("GsnB");
constexpr TypeId dustAndScratchesEvent = fourCharCode("DstS");
constexpr TypeId radiusKey = fourCharCode("Rds ");
constexpr TypeId thresholdKey = fourCharCode("Thsh");

}  // namespace

EventFormRegistry* eventFormRegistry = nullptr;

EventFormRegistry::EventFormRegistry() {
    emitters_.emplace(gaussianBlurEvent, &emitGaussianBlurForm);
    emitters_.emplace(dustAndScratchesEvent, &emitDustAndScratchesForm);
}

// An event without an emitter gives null, on which the listener keeps its generic block.
EventFormEmitter EventFormRegistry::find(TypeId event) const {
    const auto found = emitters_.find(event);
    return found == emitters_.end() ? nullptr : found->second;
}

bool emitGaussianBlurForm(DescriptorHandle descriptor, const EventFormRegistry*, forms::Printer& js) {
    LentDescriptor lent(descriptor);
    const double radius = readFloat(lent.holder, radiusKey);
    js.line("app.activeDocument.activeLayer.applyGaussianBlur( ", forms::FixedNumber(radius), " );");
    return true;
}

bool emitDustAndScratchesForm(DescriptorHandle descriptor, const EventFormRegistry*,
                              forms::Printer& js) {
    LentDescriptor lent(descriptor);
    const int32_t radius = readInteger(lent.holder, radiusKey);
    const int32_t threshold = readInteger(lent.holder, thresholdKey);
    js.line("app.activeDocument.activeLayer.applyDustAndScratches( ", forms::Integer{radius}, ", ",
            forms::Integer{threshold}, " );");
    return true;
}

void createEventFormRegistry() {
    // Makes a repeated call replace the registry instead of leaking it; pointers to the old one
    // are dead afterwards.
    destroyEventFormRegistry();
    eventFormRegistry = new EventFormRegistry();
}

void destroyEventFormRegistry() noexcept {
    delete eventFormRegistry;
    // Lets a second destroy do nothing, since deleting null has no effect.
    eventFormRegistry = nullptr;
}
