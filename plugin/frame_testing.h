// Seams for the plug-in's own tests. Compiled into the static library only,
// so the shipped library cannot reach them.
#pragma once

// Replaces the registry builder used by start-up; null puts the real one back.
void setRegistryBuilderForTesting(void (*builder)());

// Back to the state at load: no broker, no listener, no registry, no suite
// held, the real registry builder.
void resetFrameForTesting();
