// Tests of the Core Foundation stand-in's allocators: an allocator made over a context sees every
// block of the strings made with it, given back when they go, and its info retained and released;
// the reallocation rules; and the failure control of the default allocator, under which the calls
// that make strings give NULL but for the allocations it spares.
#include <CoreFoundation/CoreFoundation.h>

#include "cf_controls.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A context's info: what its callbacks were asked for.
struct Ledger {
    long retains = 0;
    long releases = 0;
    long blocks = 0; // allocated and not yet given back
};

const void* Retain(const void* info) {
    ++static_cast<Ledger*>(const_cast<void*>(info))->retains;
    return info;
}
void Release(const void* info) {
    ++static_cast<Ledger*>(const_cast<void*>(info))->releases;
}
void* Allocate(CFIndex size, CFOptionFlags, void* info) {
    ++static_cast<Ledger*>(info)->blocks;
    return std::malloc(static_cast<std::size_t>(size));
}
void Deallocate(void* ptr, void* info) {
    --static_cast<Ledger*>(info)->blocks;
    std::free(ptr);
}

CFAllocatorRef LedgerAllocator(Ledger& ledger) {
    CFAllocatorContext context = {0,        &ledger, Retain,     Release, nullptr,
                                  Allocate, nullptr, Deallocate, nullptr};
    return CFAllocatorCreate(kCFAllocatorDefault, &context);
}

TEST(CFAllocator, HandsEveryBlockOfItsStringsToTheContextAndBackWhenTheyGo) {
    const long alive = hostsim::cf::liveCounts().total();
    Ledger ledger;
    CFAllocatorRef allocator = LedgerAllocator(ledger);
    ASSERT_NE(allocator, nullptr);
    EXPECT_EQ(ledger.retains, 1);
    CFStringRef decoded =
        CFStringCreateWithBytes(allocator, reinterpret_cast<const UInt8*>("\xC3\xA9t\xC3\xA9"), 5,
                                kCFStringEncodingUTF8, false);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(hostsim::cf::characters(decoded), u"\u00E9t\u00E9");
    EXPECT_EQ(ledger.blocks, 1);
    CFRelease(allocator); // the string keeps the allocator
    EXPECT_EQ(ledger.releases, 0);
    CFRelease(decoded);
    EXPECT_EQ(ledger.blocks, 0);
    EXPECT_EQ(ledger.releases, 1);
    EXPECT_EQ(hostsim::cf::liveCounts().total(), alive);
}

TEST(CFAllocator, FollowsTheReallocationRules) {
    EXPECT_EQ(CFAllocatorAllocate(kCFAllocatorDefault, 0, 0), nullptr);
    void* block = CFAllocatorReallocate(kCFAllocatorDefault, nullptr, 8, 0);
    ASSERT_NE(block, nullptr);
    block = CFAllocatorReallocate(kCFAllocatorDefault, block, 64, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(CFAllocatorReallocate(kCFAllocatorDefault, block, 0, 0), nullptr); // freed
    Ledger ledger;
    CFAllocatorRef allocator = LedgerAllocator(ledger);
    void* own = CFAllocatorAllocate(allocator, 16, 0);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(CFAllocatorReallocate(allocator, own, 32, 0), nullptr) << "no reallocate callback";
    CFAllocatorDeallocate(allocator, own);
    CFAllocatorDeallocate(allocator, nullptr);
    EXPECT_EQ(ledger.blocks, 0);
    CFRelease(allocator);
    EXPECT_EQ(CFAllocatorCreate(kCFAllocatorDefault, nullptr), nullptr);
}

TEST(CFAllocator, FailsTheDefaultAllocationsFromTheArmedOneOn) {
    const long alive = hostsim::cf::liveCounts().total();
    const UInt8 bytes[] = {0xC3, 0xA9};
    hostsim::cf::failAllocationsFrom(2);
    CFStringRef first =
        CFStringCreateWithBytes(kCFAllocatorDefault, bytes, 2, kCFStringEncodingUTF8, false);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(CFStringCreateWithBytes(kCFAllocatorDefault, bytes, 2, kCFStringEncodingUTF8, false),
              nullptr);
    Ledger ledger;
    EXPECT_EQ(LedgerAllocator(ledger), nullptr);
    EXPECT_EQ(hostsim::cf::failedAllocations(), 2u);
    hostsim::cf::failAllocationsFrom(0);
    CFStringRef after =
        CFStringCreateWithBytes(kCFAllocatorDefault, bytes, 2, kCFStringEncodingUTF8, false);
    EXPECT_NE(after, nullptr);
    CFRelease(first);
    CFRelease(after);
    EXPECT_EQ(hostsim::cf::liveCounts().total(), alive);
}

TEST(CFAllocator, SparesTheNumberedAllocationsAmongTheFailingOnes) {
    const long alive = hostsim::cf::liveCounts().total();
    const UInt8 bytes[] = {'a'};
    const auto make = [&bytes] {
        return CFStringCreateWithBytes(kCFAllocatorDefault, bytes, 1, kCFStringEncodingUTF8, false);
    };
    hostsim::cf::failAllocationsFrom(1, {2, 4});
    CFStringRef made[5] = {make(), make(), make(), make(), make()};
    EXPECT_EQ(hostsim::cf::failedAllocations(), 3u);
    hostsim::cf::failAllocationsFrom(0);
    EXPECT_EQ(made[0], nullptr);
    ASSERT_NE(made[1], nullptr);
    EXPECT_EQ(made[2], nullptr);
    ASSERT_NE(made[3], nullptr);
    EXPECT_EQ(made[4], nullptr);
    EXPECT_EQ(hostsim::cf::characters(made[1]), u"a");
    CFRelease(made[1]);
    CFRelease(made[3]);
    EXPECT_EQ(hostsim::cf::liveCounts().total(), alive);
}

} // namespace
