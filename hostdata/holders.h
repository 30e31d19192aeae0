// Scoped owners of nested host objects. Move-only; the destructor releases
// through the host, an empty holder releases nothing.
#pragma once

#include "hostapi/types.h"

class DescriptorHolder {
public:
    DescriptorHandle handle = nullptr;

    DescriptorHolder() = default;
    explicit DescriptorHolder(DescriptorHandle lent) : handle(lent) {}
    DescriptorHolder(const DescriptorHolder&) = delete;
    DescriptorHolder& operator=(const DescriptorHolder&) = delete;
    DescriptorHolder(DescriptorHolder&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    ~DescriptorHolder() { release(); }
    // Frees through descriptorSuite slot 1; the result goes to checkHostResult.
    // Never lets an exception out.
    void release() noexcept;
};

class ListHolder {
public:
    ListHandle handle = nullptr;

    ListHolder() = default;
    ListHolder(const ListHolder&) = delete;
    ListHolder& operator=(const ListHolder&) = delete;
    ListHolder(ListHolder&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    ~ListHolder() { release(); }
    // Frees through listSuite slot 1; the result is not looked at.
    void release() noexcept;
};

class ReferenceHolder {
public:
    ReferenceHandle handle = nullptr;

    ReferenceHolder() = default;
    ReferenceHolder(const ReferenceHolder&) = delete;
    ReferenceHolder& operator=(const ReferenceHolder&) = delete;
    ReferenceHolder(ReferenceHolder&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    ~ReferenceHolder() { release(); }
    // Frees through referenceSuite slot 1; the result is not looked at.
    void release() noexcept;
};
