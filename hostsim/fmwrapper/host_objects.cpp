// The forms of a text's units (its own, shared, lent) and the value operations that keep a
// value's text in step with its number.
#include "host_objects.h"

#include <algorithm>
#include <utility>

namespace hostsim::detail {

std::u16string& TextUnits::edit() {
    if (lent_ != nullptr) {
        own_ = *lent_;
        lent_ = nullptr;
    } else if (shared_) {
        own_ = shared_.use_count() == 1 ? std::move(*shared_) : *shared_;
        shared_.reset();
    }
    return own_;
}

void TextUnits::assign(std::u16string units) {
    own_ = std::move(units);
    shared_.reset();
    lent_ = nullptr;
}

void TextUnits::assignAscii(std::string_view ascii) {
    if (lent_ == nullptr && !shared_ && own_.capacity() >= ascii.size()) {
        own_.resize(ascii.size());
        std::copy(ascii.begin(), ascii.end(), own_.begin());
        return;
    }
    assign(std::u16string(ascii.begin(), ascii.end()));
}

void TextUnits::shareFrom(const TextUnits& source) {
    if (&source == this) {
        return;
    }
    if (source.lent_ != nullptr || source.get().size() <= kCopiedUnits) {
        copy(source.get());
        return;
    }
    if (!source.shared_) {
        source.shared_ = std::make_shared<std::u16string>(std::move(source.own_));
        source.own_ = std::u16string();
    }
    shared_ = source.shared_;
    own_ = std::u16string();
    lent_ = nullptr;
}

void TextUnits::copy(const std::u16string& units) {
    own_ = units; // the one step that may fail, and then it changes nothing
    shared_.reset();
    lent_ = nullptr;
}

void TextUnits::lend(const std::u16string& units) noexcept {
    own_ = std::u16string();
    shared_.reset();
    lent_ = &units;
}

std::u16string TextUnits::take() {
    std::u16string units = std::move(edit());
    assign(std::u16string());
    return units;
}

void HostData::setText(std::u16string units, std::string localeName) {
    text.units.assign(std::move(units));
    locale.name = std::move(localeName);
    number = Decimal();
    kind = Kind::Text;
}

void HostData::shareText(const HostText& source, std::string localeName) {
    text.units.shareFrom(source.units);
    locale.name = std::move(localeName);
    number = Decimal();
    kind = Kind::Text;
}

void HostData::setNumber(const Decimal& value) {
    Decimal copy = value;
    text.units.assignAscii(value.text());
    number = std::move(copy);
    kind = Kind::Number;
}

} // namespace hostsim::detail
