// The test controls: live counts read from the objects' counters, and a string's code units.
#include "cf_controls.h"

#include "cf_object.h"

namespace hostsim::cf {

LiveCounts liveCounts() {
    LiveCounts counts;
    counts.strings = liveObjects(Kind::String);
    counts.bundles = liveObjects(Kind::Bundle);
    counts.urls = liveObjects(Kind::Url);
    return counts;
}

std::u16string characters(CFStringRef string) {
    const __CFString* object = stringOf(string);
    return object != nullptr ? object->units : std::u16string();
}

} // namespace hostsim::cf
