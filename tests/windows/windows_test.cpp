// Tests of what only the Windows builds have: the string loaders over the real LoadStringW (a
// text of capacity - 1 units is supplied whole, a longer one is cut to capacity - 1, and the
// name-only cut works on the cut text), the DLL's version resource, and the host call block as
// the DLL reads and writes it, byte by byte, at the offsets of this word size.
#include "long_strings.h"

#include "shell/entry.h"
#include "shell/platform.h"
#include "shell/strings.h"
#include "tests/shell_test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::u16string kDescription = u"This plug-in extends FileMaker applications by adding "
                                    u"functions for character set conversion.";
constexpr fmx::uint32 kMissingString = 50;
constexpr char16_t kUntouched = 0xFFFF;

// The letters a to z over and over, as the long strings of long_strings.rc hold them.
std::u16string letters(std::size_t count) {
    std::u16string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += static_cast<char16_t>(u'a' + i % 26);
    }
    return out;
}

// A message that the entry point ignores: it only takes the block's module reference.
constexpr uint8_t kIgnoredMessage = 6;

// The loaders find their module through the module reference of the most recent entry call;
// here it names this program, which carries the plug-in's string table and the long strings.
class WindowsLoaders : public testing::Test {
protected:
    void SetUp() override { useModule(GetModuleHandleW(nullptr)); }
    void TearDown() override {
        gFMX_ExternCallPtr = nullptr;
        gModuleRef = nullptr;
    }
    void useModule(HMODULE module) {
        block_.moduleRef = module;
        block_.messageCode = kIgnoredMessage;
        FMExternCallProc(&block_);
    }

    FMX_ExternCallStruct block_{};
};

std::u16string bufferText(const std::vector<fmx::unichar16>& buffer) {
    std::u16string out;
    for (fmx::unichar16 unit : buffer) {
        if (unit == 0) {
            return out;
        }
        out += static_cast<char16_t>(unit);
    }
    ADD_FAILURE() << "no terminating zero in the buffer";
    return out;
}

TEST_F(WindowsLoaders, BufferLoaderSuppliesCapacityMinusOneUnitsAndCutsLongerTexts) {
    const auto length = static_cast<fmx::int32>(kDescription.size());
    struct Row {
        fmx::int32 capacity;
        std::u16string expected;
    };
    for (const Row& row : std::vector<Row>{
             {length + 2, kDescription}, // room to spare
             {length + 1, kDescription}, // exactly capacity - 1 units
             {length, kDescription.substr(0, kDescription.size() - 1)}, // cut by one
             {2, kDescription.substr(0, 1)},
             {1, u""},
         }) {
        SCOPED_TRACE("capacity " + std::to_string(row.capacity));
        std::vector<fmx::unichar16> buffer(static_cast<std::size_t>(row.capacity) + 4, kUntouched);
        ReadString(buffer.data(), row.capacity, kStringDescription);
        EXPECT_EQ(bufferText(buffer), row.expected);
        EXPECT_EQ(buffer[static_cast<std::size_t>(row.capacity)], kUntouched)
            << "wrote beyond the capacity";
    }
}

TEST_F(WindowsLoaders, BufferLoaderGivesTheEmptyStringForAMissingNumberOrModule) {
    std::vector<fmx::unichar16> buffer(16, kUntouched);
    ReadString(buffer.data(), 16, kMissingString);
    EXPECT_EQ(bufferText(buffer), u"");

    useModule(nullptr); // never the host program's own table
    std::fill(buffer.begin(), buffer.end(), kUntouched);
    ReadString(buffer.data(), 16, kStringName);
    EXPECT_EQ(bufferText(buffer), u"");
}

std::u16string textOf(const fmx::TextAutoPtr& text) {
    std::u16string out(text->GetSize(), u'\0');
    if (!out.empty()) {
        text->GetUnicode(reinterpret_cast<fmx::unichar16*>(out.data()), 0, text->GetSize());
    }
    return out;
}

TEST_F(WindowsLoaders, TextLoaderCutsLongTextsToItsBufferThenTakesTheName) {
    constexpr std::size_t kKept = kTextLoaderCapacity - 1;
    struct Row {
        fmx::uint32 stringId;
        bool nameOnly;
        std::u16string expected;
    };
    for (const Row& row : std::vector<Row>{
             {kLongPlain, false, letters(kKept)},
             {kLongPlain, true, letters(kKept)},
             {kLongParenInside, false, (letters(1000) + u"(" + letters(100)).substr(0, kKept)},
             {kLongParenInside, true, letters(1000)},
             {kLongParenBeyond, false, letters(kKept)}, // the "(" was cut away with the rest
             {kLongParenBeyond, true, letters(kKept)},
             {kPrototypeStringBase + 4, true, u"TGlot_External"},
             {kMissingString, false, u""},
         }) {
        SCOPED_TRACE("string " + std::to_string(row.stringId) + (row.nameOnly ? " name" : ""));
        fmx::TextAutoPtr text;
        Do_GetString(row.stringId, text, row.nameOnly);
        EXPECT_EQ(textOf(text), row.expected);
    }
}

TEST(WindowsPlatform, NameIsWindows) {
    EXPECT_STREQ(gPlatformName, "Windows");
}

// One string of the version resource's English (United States), Unicode block.
std::wstring versionString(const std::vector<char>& info, const wchar_t* name) {
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), key.c_str(), &value, &length) || value == nullptr) {
        return L"<missing>";
    }
    return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(WindowsVersionResource, CarriesTheFileVersionAndItsTexts) {
    const std::wstring path = tglot_test::PluginBundlePath().wstring();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource";
    std::vector<char> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    void* fixed = nullptr;
    UINT fixedLength = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", &fixed, &fixedLength));
    const auto* version = static_cast<const VS_FIXEDFILEINFO*>(fixed);
    EXPECT_EQ(version->dwFileVersionMS, 0x00020002u); // 2.2
    EXPECT_EQ(version->dwFileVersionLS, 0x00000000u); // .0.0

    EXPECT_EQ(versionString(info, L"FileVersion"), L"2.2");
    EXPECT_EQ(versionString(info, L"FileDescription"), L"Korvane Transglot Plug-In 2.2");
}

// The call block as raw bytes at the offsets of this word size, independent of the header's
// declaration: 32-bit moduleRef at 20 and a 32-bit result at 24; 64-bit at 24 and 32, both
// pointer-wide.
constexpr std::size_t kHostVersionOffset = 0;
constexpr std::size_t kMessageCodeOffset = 9;
constexpr std::size_t kStringKindOffset = 11;
constexpr std::size_t kCapacityOffset = 16;
constexpr std::size_t kModuleRefOffset = sizeof(void*) == 4 ? 20 : 24;
constexpr std::size_t kResultOffset = sizeof(void*) == 4 ? 24 : 32;
constexpr std::size_t kBlockSize = kResultOffset + sizeof(void*);
constexpr unsigned char kFill = 0xA5;

class RawCallBlock : public testing::Test {
protected:
    void SetUp() override {
        module_ = LoadLibraryW(tglot_test::PluginBundlePath().wstring().c_str());
        ASSERT_NE(module_, nullptr);
        entry_ = reinterpret_cast<FMX_ExternCallProc>(
            reinterpret_cast<void*>(GetProcAddress(module_, "FMExternCallProc")));
        ASSERT_NE(entry_, nullptr);
        bytes_.fill(kFill);
        put(kModuleRefOffset, module_);
    }
    void TearDown() override {
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
    }

    template <typename T>
    void put(std::size_t offset, T value) {
        std::memcpy(bytes_.data() + offset, &value, sizeof value);
    }
    template <typename T>
    T get(std::size_t offset) const {
        T value;
        std::memcpy(&value, bytes_.data() + offset, sizeof value);
        return value;
    }
    void send() { entry_(reinterpret_cast<FMX_ExternCallStruct*>(bytes_.data())); }
    // Every byte outside the result field is as the host left it.
    void expectOnlyResultWritten(const std::array<unsigned char, kBlockSize>& before) const {
        for (std::size_t i = 0; i < kBlockSize; ++i) {
            if (i < kResultOffset || i >= kResultOffset + sizeof(void*)) {
                EXPECT_EQ(bytes_[i], before[i]) << "byte " << i;
            }
        }
    }

    HMODULE module_ = nullptr;
    FMX_ExternCallProc entry_ = nullptr;
    alignas(8) std::array<unsigned char, kBlockSize> bytes_{};
};

TEST_F(RawCallBlock, InitialiseResultFillsTheWholeFieldAndNothingElse) {
    struct Row {
        std::int16_t hostVersion;
        std::intptr_t result;
    };
    for (const Row& row : std::vector<Row>{{49, -1}, {256, -1}, {-5, -1}, {50, 51}}) {
        SCOPED_TRACE("hostVersion " + std::to_string(row.hostVersion));
        put(kHostVersionOffset, row.hostVersion);
        put(kMessageCodeOffset, static_cast<std::uint8_t>(FMX_MessageInit));
        const auto before = bytes_;
        send();
        EXPECT_EQ(get<std::intptr_t>(kResultOffset), row.result);
        expectOnlyResultWritten(before);
    }
    put(kMessageCodeOffset, static_cast<std::uint8_t>(FMX_MessageShutdown));
    send();
}

TEST_F(RawCallBlock, GetStringReadsKindCapacityBufferAndModuleAtTheirOffsets) {
    std::vector<fmx::unichar16> buffer(64, kUntouched);
    put(kStringKindOffset, static_cast<std::uint8_t>(FMX_StringKindName));
    put(kCapacityOffset, static_cast<std::uint32_t>(buffer.size()));
    put(kResultOffset, reinterpret_cast<std::intptr_t>(buffer.data()));
    put(kMessageCodeOffset, static_cast<std::uint8_t>(FMX_MessageGetString));
    const auto before = bytes_;
    send();
    EXPECT_EQ(bufferText(buffer), u"Korvane Transglot Plug-In");
    EXPECT_EQ(bytes_, before) << "the get-string message writes nothing into the block";
}

} // namespace
