// Hands a 32-bit plug-in's unwind tables to the unwinder linked into it. The plug-in carries
// its own static libgcc, and it throws and catches inside itself (the host classes report a
// failed host call as an exception). At load, libgcc's start-up code registers the module's
// .eh_frame with libgcc_s_dw2-1.dll instead whenever that DLL is already in the process (the
// stand-in host shares it; so may another plug-in in a real host), and the plug-in's own
// unwinder, knowing no frame of it, would end the process at the first exception. So when that
// DLL is present the tables are registered with the plug-in's unwinder too, for as long as the
// module is loaded. 64-bit builds unwind through the system (SEH) and need none of this.
#include <windows.h>

#include <cstddef>

#if !defined(__i386__) || defined(__SEH__) || defined(__USING_SJLJ_EXCEPTIONS__)
#error "unwind_tables.cpp belongs only to 32-bit DWARF-2 builds"
#endif

extern "C" {
// libgcc's registry of unwind tables; the object is libgcc's bookkeeping, opaque here.
void __register_frame_info(const void* begin, void* object);
void* __deregister_frame_info(const void* begin);
// The start of this module's image, provided by the linker.
extern IMAGE_DOS_HEADER __ImageBase;
// A record of this module's .eh_frame, defined below, found only to learn which of the image's
// sections holds the tables.
extern const char tglotEhFrameMarker[] __asm__("tglot_eh_frame_marker");
}

// A well-formed, unreferenced CIE (no FDE names it): the unwinder steps over it.
__asm__(".section .eh_frame,\"dr\"\n"
        ".p2align 2\n"
        "tglot_eh_frame_marker:\n"
        ".long 12\n"      // length of what follows
        ".long 0\n"       // CIE id
        ".byte 1\n"       // version
        ".byte 0\n"       // no augmentation
        ".byte 1\n"       // code alignment factor
        ".byte 0x7c\n"    // data alignment factor, -4
        ".byte 8\n"       // return address register (eip)
        ".byte 0, 0, 0\n" // DW_CFA_nop padding
        ".text\n");

namespace {

// The shared libgcc that libgcc's start-up code prefers when it finds it loaded.
constexpr const char* kSharedLibgcc = "libgcc_s_dw2-1.dll";

// Room for libgcc's struct object (six or seven pointers), kept for the module's lifetime.
alignas(void*) unsigned char unwinderObject[16 * sizeof(void*)];

const unsigned char* imageBase() {
    return reinterpret_cast<const unsigned char*>(&__ImageBase);
}

// The start of the image section that holds address, or null when none does.
const unsigned char* sectionHolding(const void* address) {
    const unsigned char* base = imageBase();
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + __ImageBase.e_lfanew);
    const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        reinterpret_cast<const unsigned char*>(&nt->OptionalHeader) +
        nt->FileHeader.SizeOfOptionalHeader);
    const std::size_t offset =
        static_cast<std::size_t>(reinterpret_cast<const unsigned char*>(address) - base);
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
        const IMAGE_SECTION_HEADER& section = sections[i];
        if (offset >= section.VirtualAddress &&
            offset < section.VirtualAddress + section.Misc.VirtualSize) {
            return base + section.VirtualAddress;
        }
    }
    return nullptr;
}

class OwnUnwinderRegistration {
public:
    OwnUnwinderRegistration() {
        if (GetModuleHandleA(kSharedLibgcc) == nullptr) {
            return; // the start-up code registered the tables with this module's unwinder
        }
        tables_ = sectionHolding(tglotEhFrameMarker);
        if (tables_ != nullptr) {
            __register_frame_info(tables_, unwinderObject);
        }
    }
    ~OwnUnwinderRegistration() {
        if (tables_ != nullptr) {
            __deregister_frame_info(tables_);
        }
    }
    OwnUnwinderRegistration(const OwnUnwinderRegistration&) = delete;
    OwnUnwinderRegistration& operator=(const OwnUnwinderRegistration&) = delete;

private:
    const unsigned char* tables_ = nullptr;
};

// Constructed at load, after the start-up code's own registration (which runs first among the
// module's constructors), destroyed at unload.
const OwnUnwinderRegistration registration;

} // namespace
