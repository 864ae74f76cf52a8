// Allocators: the default one over malloc, realloc and free, with the test control that makes
// its allocations fail, the allocators that CFAllocatorCreate makes over a context's callbacks,
// and the calls that allocate, reallocate and give back memory through either. The stand-in's
// strings and allocator objects take their memory through these calls, so an allocator sees
// every block of every object made with it.
#include "cf_controls.h"
#include "cf_object.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace hostsim::cf {
namespace {

// The failure control of the default allocator: allocations are numbered from the arming on,
// and from number `failFrom` on (0: never) each gives NULL but those whose bit (number - 1) is
// set in `sparedNumbers`.
std::atomic<std::uint64_t> failFrom{0};
std::atomic<std::uint64_t> sparedNumbers{0};
std::atomic<std::uint64_t> allocationsSinceArmed{0};
std::atomic<std::uint64_t> failedSinceArmed{0};

bool isSpared(std::uint64_t number) {
    return number <= kMostSpared &&
           (sparedNumbers.load(std::memory_order_relaxed) >> (number - 1) & 1U) != 0;
}

bool defaultAllocationFails() {
    const std::uint64_t from = failFrom.load(std::memory_order_relaxed);
    if (from == 0) {
        return false;
    }
    const std::uint64_t number = allocationsSinceArmed.fetch_add(1, std::memory_order_relaxed) + 1;
    if (number < from || isSpared(number)) {
        return false;
    }
    failedSinceArmed.fetch_add(1, std::memory_order_relaxed);
    return true;
}

void* defaultAllocate(CFIndex size) {
    return defaultAllocationFails() ? nullptr : std::malloc(static_cast<std::size_t>(size));
}

void* defaultReallocate(void* ptr, CFIndex newsize) {
    return defaultAllocationFails() ? nullptr
                                    : std::realloc(ptr, static_cast<std::size_t>(newsize));
}

} // namespace

void failAllocationsFrom(std::uint64_t first, const std::vector<std::uint64_t>& spared) {
    std::uint64_t bits = 0;
    for (const std::uint64_t number : spared) {
        if (number >= 1 && number <= kMostSpared) {
            bits |= std::uint64_t{1} << (number - 1);
        }
    }
    allocationsSinceArmed.store(0, std::memory_order_relaxed);
    failedSinceArmed.store(0, std::memory_order_relaxed);
    sparedNumbers.store(bits, std::memory_order_relaxed);
    failFrom.store(first, std::memory_order_relaxed);
}

std::uint64_t failedAllocations() {
    return failedSinceArmed.load(std::memory_order_relaxed);
}

} // namespace hostsim::cf

namespace cf = hostsim::cf;

void __CFAllocator::destroy() const {
    const CFAllocatorRef from = parent;
    if (context.release != nullptr) {
        context.release(context.info);
    }
    auto* block = const_cast<__CFAllocator*>(this);
    this->~__CFAllocator();
    CFAllocatorDeallocate(from, block);
    CFRelease(from);
}

extern "C" {

const CFAllocatorRef kCFAllocatorDefault = nullptr;

CFAllocatorRef CFAllocatorCreate(CFAllocatorRef allocator, CFAllocatorContext* context) {
    if (context == nullptr) {
        return nullptr;
    }
    void* block = CFAllocatorAllocate(allocator, sizeof(__CFAllocator), 0);
    if (block == nullptr) {
        return nullptr;
    }
    CFAllocatorContext kept = *context;
    if (kept.retain != nullptr) {
        kept.info = const_cast<void*>(kept.retain(kept.info));
    }
    return new (block) __CFAllocator(allocator, kept);
}

void* CFAllocatorAllocate(CFAllocatorRef allocator, CFIndex size, CFOptionFlags hint) {
    if (size <= 0) {
        return nullptr;
    }
    if (allocator == nullptr) {
        return cf::defaultAllocate(size);
    }
    const __CFAllocator* custom = cf::allocatorOf(allocator);
    if (custom == nullptr || custom->context.allocate == nullptr) {
        return nullptr;
    }
    return custom->context.allocate(size, hint, custom->context.info);
}

void* CFAllocatorReallocate(CFAllocatorRef allocator, void* ptr, CFIndex newsize,
                            CFOptionFlags hint) {
    if (ptr == nullptr) {
        return CFAllocatorAllocate(allocator, newsize, hint);
    }
    if (newsize <= 0) {
        CFAllocatorDeallocate(allocator, ptr);
        return nullptr;
    }
    if (allocator == nullptr) {
        return cf::defaultReallocate(ptr, newsize);
    }
    const __CFAllocator* custom = cf::allocatorOf(allocator);
    if (custom == nullptr || custom->context.reallocate == nullptr) {
        return nullptr;
    }
    return custom->context.reallocate(ptr, newsize, hint, custom->context.info);
}

void CFAllocatorDeallocate(CFAllocatorRef allocator, void* ptr) {
    if (ptr == nullptr) {
        return;
    }
    if (allocator == nullptr) {
        std::free(ptr);
        return;
    }
    const __CFAllocator* custom = cf::allocatorOf(allocator);
    if (custom != nullptr && custom->context.deallocate != nullptr) {
        custom->context.deallocate(ptr, custom->context.info);
    }
}

} // extern "C"
