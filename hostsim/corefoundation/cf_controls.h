// Test controls of the Core Foundation stand-in: how many of its objects are alive, so that a
// test can check that everything created was released, and a way to read a string's code units
// in one call. Not part of Core Foundation's API; plug-in code never includes this.
#ifndef TGLOT_HOSTSIM_COREFOUNDATION_CF_CONTROLS_H
#define TGLOT_HOSTSIM_COREFOUNDATION_CF_CONTROLS_H

#include <CoreFoundation/CoreFoundation.h>

#include <string>

#define TGLOT_CF_CONTROL __attribute__((visibility("default")))

namespace hostsim::cf {

// Objects created and not yet freed, by kind. Constant strings (CFSTR) are never counted; the
// strings that a bundle keeps for its tables are, until the bundle is freed.
struct LiveCounts {
    long strings = 0;
    long bundles = 0;
    long urls = 0;
    long total() const { return strings + bundles + urls; }
};

TGLOT_CF_CONTROL LiveCounts liveCounts();

// The code units of a string; empty for NULL.
TGLOT_CF_CONTROL std::u16string characters(CFStringRef string);

} // namespace hostsim::cf

#endif // TGLOT_HOSTSIM_COREFOUNDATION_CF_CONTROLS_H
