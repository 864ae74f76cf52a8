// Constant strings that the compiler lays out itself: clang turns CFSTR("...") into a static
// object whose first word is the address of __CFConstantStringClassReference, followed by flags,
// the characters and their count (bytes, or UTF-16 units when the flags say so). The class
// reference is defined here, and objectOf (cf_object.h) recognises every such reference by it:
// such an object stands for an immortal string object of the stand-in's, made here on its first
// use and kept with its address.
// As on the Mac, where the compiler's object is the string, using one never fails for want of
// memory: its string object takes memory that the allocation failures of the tests do not reach
// (and retries on the next use, should even that fail).
#include "cf_object.h"
#include "utf.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>

void* __CFConstantStringClassReference[kConstantStringClassWords] = {};

namespace hostsim::cf {
namespace {

// What clang emits for one CFSTR: the layout of Core Foundation's constant strings.
struct CompiledConstantString {
    const void* isa;
    UInt32 flags;
    const void* characters;
    long count;
};

// The flag of a constant string whose characters are UTF-16 code units, not bytes.
constexpr UInt32 kUnicodeCharacters = 0x10;

std::u16string unitsOf(const CompiledConstantString& constant) {
    const auto count = static_cast<std::size_t>(constant.count);
    if ((constant.flags & kUnicodeCharacters) != 0) {
        const auto* units = static_cast<const char16_t*>(constant.characters);
        return std::u16string(units, count);
    }
    const std::string_view bytes(static_cast<const char*>(constant.characters), count);
    return *utf::toUtf16(bytes, utf::IllFormed::Replace);
}

// An immortal string object of these units in one block of memory of its own, never freed.
const __CFString* newCompiledString(std::u16string_view units) {
    constexpr std::size_t kHeader = sizeof(__CFString);
    void* block = std::malloc(kHeader + units.size() * sizeof(char16_t));
    if (block == nullptr) {
        return nullptr;
    }
    auto* storage = reinterpret_cast<char16_t*>(static_cast<char*>(block) + kHeader);
    std::copy(units.begin(), units.end(), storage);
    return new (block) __CFString(kCFAllocatorDefault, std::u16string_view(storage, units.size()),
                                  Object::Lifetime::Immortal);
}

// The string objects of the compiled constants met so far, by address. Never destroyed, as the
// constants themselves live until the process ends.
class CompiledConstants {
public:
    static CompiledConstants& instance() {
        static CompiledConstants* constants = new CompiledConstants;
        return *constants;
    }

    const __CFString* get(const CompiledConstantString& constant) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = strings_.find(&constant);
        if (found == strings_.end()) {
            const __CFString* made = newCompiledString(unitsOf(constant));
            if (made == nullptr) {
                return nullptr;
            }
            found = strings_.emplace(&constant, made).first;
        }
        return found->second;
    }

private:
    std::mutex mutex_;
    std::unordered_map<const CompiledConstantString*, const __CFString*> strings_;
};

} // namespace

const Object* compiledConstantObject(CFTypeRef ref) {
    try {
        return CompiledConstants::instance().get(*static_cast<const CompiledConstantString*>(ref));
    } catch (const std::exception&) {
        return nullptr; // no memory for the string object
    }
}

} // namespace hostsim::cf
