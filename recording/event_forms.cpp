#include "recording/event_forms.h"

#include "hostdata/descriptor_access.h"
#include "hostdata/lent_descriptor.h"
#include "scriptgen/line_list.h"

namespace {

constexpr TypeId gaussianBlurEvent = fourCharCode("GsnB");
constexpr TypeId dustAndScratchesEvent = fourCharCode("DstS");
constexpr TypeId radiusKey = fourCharCode("Rds ");
constexpr TypeId thresholdKey = fourCharCode("Thsh");

bool useForms = false;

}  // namespace

EventFormRegistry* eventFormRegistry = nullptr;

EventFormRegistry::EventFormRegistry() {
    emitters_.emplace(gaussianBlurEvent, &emitGaussianBlurForm);
    emitters_.emplace(dustAndScratchesEvent, &emitDustAndScratchesForm);
}

EventFormEmitter EventFormRegistry::find(TypeId event) const {
    const auto found = emitters_.find(event);
    return found == emitters_.end() ? nullptr : found->second;
}

bool emitGaussianBlurForm(DescriptorHandle descriptor, const EventFormRegistry*, LineList& jsLines) {
    LentDescriptor lent(descriptor);
    ScriptLine line(0, ScriptLanguage::JavaScript);
    line.appendText("app.activeDocument.activeLayer.applyGaussianBlur( ")
        .appendDouble(readFloat(lent.holder, radiusKey))
        .appendText(" );");
    jsLines.appendLine(std::move(line));
    return true;
}

bool emitDustAndScratchesForm(DescriptorHandle descriptor, const EventFormRegistry*,
                              LineList& jsLines) {
    LentDescriptor lent(descriptor);
    ScriptLine line(0, ScriptLanguage::JavaScript);
    line.appendText("app.activeDocument.activeLayer.applyDustAndScratches( ")
        .appendInteger(readInteger(lent.holder, radiusKey))
        .appendText(", ")
        .appendInteger(readInteger(lent.holder, thresholdKey))
        .appendText(" );");
    jsLines.appendLine(std::move(line));
    return true;
}

void createEventFormRegistry() {
    destroyEventFormRegistry();
    eventFormRegistry = new EventFormRegistry();
}

void destroyEventFormRegistry() noexcept {
    delete eventFormRegistry;
    eventFormRegistry = nullptr;
}

bool useEventSpecificForms() { return useForms; }

void setUseEventSpecificFormsForTesting(bool on) { useForms = on; }
