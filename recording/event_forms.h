// Event-specific JavaScript forms: a one-line call in the style of the host's
// document model for two filter events, in place of the generic block. Only
// consulted where the listener is given a registry (ListenerData), which the
// product's start-up does not give.
#pragma once

#include <map>

#include "hostapi/types.h"

class EventFormRegistry;
namespace forms {
class Printer;
}

// Writes the event's JavaScript lines into `js`, a block of its own that then
// takes the place of the generic JavaScript block, and returns true; or
// returns false to leave the generic block in place. Writes no log itself:
// the listener writes both of the event's blocks once both are complete.
using EventFormEmitter = bool (*)(DescriptorHandle descriptor, const EventFormRegistry* registry,
                                  forms::Printer& js);

class EventFormRegistry {
public:
    EventFormRegistry();  // 'GsnB' and 'DstS'
    // The emitter for `event`, or null.
    EventFormEmitter find(TypeId event) const;

private:
    std::map<TypeId, EventFormEmitter> emitters_;
};

bool emitGaussianBlurForm(DescriptorHandle descriptor, const EventFormRegistry* registry,
                          forms::Printer& js);
bool emitDustAndScratchesForm(DescriptorHandle descriptor, const EventFormRegistry* registry,
                              forms::Printer& js);

// The process-wide registry: built at start-up, destroyed at shut-down, none
// outside that time.
extern EventFormRegistry* eventFormRegistry;
void createEventFormRegistry();
void destroyEventFormRegistry() noexcept;
