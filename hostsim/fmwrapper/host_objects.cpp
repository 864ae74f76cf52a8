// The live counts of host objects and the value operations that keep a value's text in step
// with its number.
#include "host_objects.h"

#include <utility>

namespace hostsim::detail {
namespace {

// Process-wide by nature: every object of the host, wherever it was made, is counted here.
std::array<long, kObjectKindCount> gLiveCounts{};

std::size_t slot(ObjectKind kind) {
    return static_cast<std::size_t>(kind);
}

} // namespace

void noteCreated(ObjectKind kind) noexcept {
    ++gLiveCounts[slot(kind)];
}
void noteDestroyed(ObjectKind kind) noexcept {
    --gLiveCounts[slot(kind)];
}
long liveCount(ObjectKind kind) noexcept {
    return gLiveCounts[slot(kind)];
}

void HostData::setText(std::u16string units, std::string localeName) {
    text.units = std::move(units);
    locale.name = std::move(localeName);
    number = Decimal();
    kind = Kind::Text;
}

void HostData::setNumber(const Decimal& value) {
    std::u16string units = value.text16();
    Decimal copy = value;
    text.units = std::move(units);
    number = std::move(copy);
    kind = Kind::Number;
}

} // namespace hostsim::detail
