// Scoped owners of nested host objects, each given back through its suite's
// free slot (slot 1).
#pragma once

#include "hostdata/host_object_holder.h"
#include "hostdata/host_suites.h"

using DescriptorHolder = HostObjectHolder<DescriptorHandle, descriptorSuite, &DescriptorSuite::free>;
using ListHolder = HostObjectHolder<ListHandle, listSuite, &ListSuite::free>;
using ReferenceHolder = HostObjectHolder<ReferenceHandle, referenceSuite, &ReferenceSuite::free>;
