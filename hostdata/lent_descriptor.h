// A descriptor the plug-in does not own (the event's own), lent to the readers
// through a holder that is emptied before it ends, so it is never freed.
#pragma once

#include "hostdata/holders.h"

class LentDescriptor {
public:
    explicit LentDescriptor(DescriptorHandle descriptor) { holder.handle = descriptor; }
    LentDescriptor(const LentDescriptor&) = delete;
    LentDescriptor& operator=(const LentDescriptor&) = delete;
    // Runs before the holder's own destructor, on every path.
    ~LentDescriptor() { holder.handle = nullptr; }

    DescriptorHolder holder;
};
