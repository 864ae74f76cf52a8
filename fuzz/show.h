// Readable forms of what a fuzz run saw, for the message of a failed property: code units and
// bytes in hex, values and outcomes of the host.
#ifndef TGLOT_FUZZ_SHOW_H
#define TGLOT_FUZZ_SHOW_H

#include "hostsim/fmwrapper/hostsim.h"

#include <string>
#include <vector>

namespace tglot_fuzz {

std::string Show(const std::u16string& units); // "[0041 00E9]"
// Printable ASCII as it is, every other unit as \u{XXXX}: "caf\u{00E9}".
std::string Readable(const std::u16string& units);
std::string ShowBytes(const std::string& bytes); // "<41 C3 A9>"
std::string Show(const hostsim::Value& value);
std::string Show(const hostsim::Outcome& outcome);
std::string Show(const std::vector<hostsim::Value>& values);

} // namespace tglot_fuzz

#endif // TGLOT_FUZZ_SHOW_H
