// Test controls of the Core Foundation stand-in: how many of its objects are alive, so that a
// test can check that everything created was released, a way to read a string's code units in
// one call, and failures of the default allocator, as a machine out of memory gives them. Not part
// of Core Foundation's API; plug-in code never includes this.
#ifndef TGLOT_HOSTSIM_COREFOUNDATION_CF_CONTROLS_H
#define TGLOT_HOSTSIM_COREFOUNDATION_CF_CONTROLS_H

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>
#include <string>
#include <vector>

#define TGLOT_CF_CONTROL __attribute__((visibility("default")))

namespace hostsim::cf {

// Objects created and not yet freed, by kind. Constant strings (CFSTR) are never counted; the
// strings that a bundle keeps for its tables are, until the bundle is freed.
struct LiveCounts {
    long strings = 0;
    long bundles = 0;
    long urls = 0;
    long allocators = 0;
    long total() const { return strings + bundles + urls + allocators; }
};

TGLOT_CF_CONTROL LiveCounts liveCounts();

// The code units of a string; empty for NULL.
TGLOT_CF_CONTROL std::u16string characters(CFStringRef string);

// Failures of the default allocator (kCFAllocatorDefault, and every allocator made over it): its
// allocations and reallocations are numbered from this call on, and number `first` and every
// one after it give NULL, except the numbers in `spared` (each 1 to kMostSpared), which get
// their memory, as on a machine where a little memory comes back now and then; 0 disarms. Each
// call starts the count again. The strings and allocator objects of the stand-in take their
// memory from their allocator, so a call that creates one then gives NULL; URLs and bundles take
// theirs elsewhere and never fail so.
constexpr std::uint64_t kMostSpared = 64;
TGLOT_CF_CONTROL void failAllocationsFrom(std::uint64_t first,
                                          const std::vector<std::uint64_t>& spared = {});
// How many allocations have failed since the last failAllocationsFrom.
TGLOT_CF_CONTROL std::uint64_t failedAllocations();

} // namespace hostsim::cf

#endif // TGLOT_HOSTSIM_COREFOUNDATION_CF_CONTROLS_H
