// The objects behind Core Foundation references: one base with the kind and the reference count
// that CFRetain and CFRelease change, the four kinds of object, and the casts from references
// that check the kind. Every object that is not immortal is counted alive from construction to
// destruction. Strings and allocators live in memory of an allocator, strings with their code
// units behind them in the same block, and give it back there when they go.
#ifndef TGLOT_HOSTSIM_COREFOUNDATION_CF_OBJECT_H
#define TGLOT_HOSTSIM_COREFOUNDATION_CF_OBJECT_H

#include <CoreFoundation/CoreFoundation.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

// The class reference of the constant strings that clang lays out for CFSTR; only its address
// matters, and its size keeps room for what code may assume of a class object.
constexpr int kConstantStringClassWords = 12;
extern "C" __attribute__((
    visibility("default"))) void* __CFConstantStringClassReference[kConstantStringClassWords];

namespace hostsim::cf {

enum class Kind { String, Url, Bundle, Allocator };

class Object {
public:
    enum class Lifetime { Counted, Immortal };
    Object(Kind kind, Lifetime lifetime);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Kind kind() const { return kind_; }
    bool immortal() const { return lifetime_ == Lifetime::Immortal; }
    void retain() const;
    void release() const; // frees the object when its last reference goes
    CFIndex retainCount() const;

protected:
    // Frees the object once its last reference has gone.
    virtual void destroy() const { delete this; }

private:
    Kind kind_;
    Lifetime lifetime_;
    mutable std::atomic<CFIndex> references_{1};
};

// The string object that stands for a constant string the compiler laid out
// (cf_constant_string.cpp), made on its first use; nullptr when there is no memory for it.
const Object* compiledConstantObject(CFTypeRef ref);

// Whether a reference is such a constant: its first word is the constants' class reference,
// which no object of the stand-in's begins with.
inline bool isCompiledConstant(CFTypeRef ref) {
    const void* isa = nullptr;
    std::memcpy(&isa, ref, sizeof isa);
    return isa == static_cast<const void*>(__CFConstantStringClassReference);
}

// The object of a reference, or nullptr for NULL. Every call that takes a reference asks, so
// the common answer, the reference itself, is had inline.
inline const Object* objectOf(CFTypeRef ref) {
    if (ref == nullptr || !isCompiledConstant(ref)) {
        return static_cast<const Object*>(ref);
    }
    return compiledConstantObject(ref);
}

// Gives up one reference when it goes: what the stand-in uses to hold objects of its own.
struct Releaser {
    void operator()(const Object* object) const {
        if (object != nullptr) {
            object->release();
        }
    }
};
template <class T>
using Held = std::unique_ptr<T, Releaser>;

} // namespace hostsim::cf

// Made only by newString, in one block of its allocator's memory that holds its code units too.
struct __CFString : hostsim::cf::Object {
    __CFString(CFAllocatorRef from, std::u16string_view text, Lifetime lifetime)
        : Object(hostsim::cf::Kind::String, lifetime), allocator(from), units(text) {
        CFRetain(allocator);
    }
    const CFAllocatorRef allocator; // the block's, with a reference until the string goes
    const std::u16string_view units;

protected:
    void destroy() const override;
};

// Made only by CFAllocatorCreate, in a block of its parent allocator's memory.
struct __CFAllocator : hostsim::cf::Object {
    __CFAllocator(CFAllocatorRef from, const CFAllocatorContext& callbacks)
        : Object(hostsim::cf::Kind::Allocator, Lifetime::Counted), parent(from),
          context(callbacks) {
        CFRetain(parent);
    }
    const CFAllocatorRef parent; // the block's, with a reference until the allocator goes
    const CFAllocatorContext context;

protected:
    void destroy() const override;
};

struct __CFURL : hostsim::cf::Object {
    explicit __CFURL(std::filesystem::path where)
        : Object(hostsim::cf::Kind::Url, Lifetime::Counted), path(std::move(where)) {}
    const std::filesystem::path path;
};

struct __CFBundle : hostsim::cf::Object {
    using Table = std::unordered_map<std::u16string, hostsim::cf::Held<const __CFString>>;
    explicit __CFBundle(std::filesystem::path where)
        : Object(hostsim::cf::Kind::Bundle, Lifetime::Counted), folder(std::move(where)) {}
    const std::filesystem::path folder;
    std::mutex tablesMutex;
    std::map<std::u16string, Table> tables; // by table name, each read on first use
};

namespace hostsim::cf {

// The string, URL or bundle a reference designates; nullptr for NULL or an object of another
// kind.
const __CFString* stringOf(CFTypeRef ref);
const __CFURL* urlOf(CFTypeRef ref);
const __CFAllocator* allocatorOf(CFTypeRef ref);
__CFBundle* bundleOf(CFBundleRef ref);

// How many counted objects of a kind are alive.
long liveObjects(Kind kind);

// A new string of these units in memory of the allocator (NULL: the default one), or NULL when
// that memory cannot be had. Immortal strings are never freed.
CFStringRef newString(std::u16string_view units, CFAllocatorRef from = nullptr,
                      Object::Lifetime lifetime = Object::Lifetime::Counted) noexcept;

} // namespace hostsim::cf

#endif // TGLOT_HOSTSIM_COREFOUNDATION_CF_OBJECT_H
