// The Linux server build's string loaders, linked in directly: the compiled-in table agrees with
// the bundle's Localizable.strings (every string number, the same text), the copy rule of a
// table inside the binary (a text too long for the buffer is cut to capacity - 1 units, as the
// Windows string table's loader cuts it), the buffers left alone when nothing is supplied, and
// strings found with no module reference at all.
#include "platform/linux/compiled_strings.h"
#include "shell/entry.h"
#include "shell/platform.h"

#include <CoreFoundation/CoreFoundation.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr char16_t kUnwritten = u'\uFFFF';
// String numbers are 16-bit in a string table; every one of them is looked up in the strings file.
constexpr fmx::uint32 kGreatestStringNumber = 0xFFFF;

std::u16string CharactersOf(CFStringRef text) {
    std::u16string units(static_cast<std::size_t>(CFStringGetLength(text)), u'\0');
    CFStringGetCharacters(text, CFRangeMake(0, CFStringGetLength(text)),
                          reinterpret_cast<UniChar*>(units.data()));
    return units;
}

// resources/Localizable.strings in a scratch bundle of its own, read through the Core Foundation
// stand-in as the Mac build reads it (UTF-16 or UTF-8, comments, escapes).
class StringsFile {
public:
    StringsFile() {
        folder_ = fs::temp_directory_path() /
                  ("tglot-linux-strings-" + std::to_string(::getpid()) + ".fmplugin");
        const fs::path lproj = folder_ / "Contents" / "Resources" / "English.lproj";
        fs::create_directories(lproj);
        fs::copy_file(fs::path(TGLOT_SOURCE_DIR) / "resources" / "Localizable.strings",
                      lproj / "Localizable.strings", fs::copy_options::overwrite_existing);
        const std::string path = folder_.string();
        CFURLRef url = CFURLCreateFromFileSystemRepresentation(
            nullptr, reinterpret_cast<const UInt8*>(path.data()), static_cast<CFIndex>(path.size()),
            true);
        bundle_ = CFBundleCreate(nullptr, url);
        CFRelease(url);
    }
    ~StringsFile() {
        if (bundle_ != nullptr) {
            CFRelease(bundle_);
        }
        fs::remove_all(folder_);
    }
    StringsFile(const StringsFile&) = delete;
    StringsFile& operator=(const StringsFile&) = delete;

    bool opened() const { return bundle_ != nullptr; }
    // The entry under String<number>, or nothing when the file has none.
    std::optional<std::u16string> entry(fmx::uint32 number) const {
        CFStringRef key =
            CFStringCreateWithFormat(nullptr, nullptr, CFSTR("String%d"), static_cast<int>(number));
        CFStringRef text = CFBundleCopyLocalizedString(bundle_, key, key, CFSTR("Localizable"));
        std::optional<std::u16string> found;
        if (text != key) {
            found = CharactersOf(text);
        }
        CFRelease(text);
        CFRelease(key);
        return found;
    }

private:
    fs::path folder_;
    CFBundleRef bundle_ = nullptr;
};

TEST(CompiledStrings, AgreeWithTheBundlesStringsFileOnEveryNumber) {
    std::map<fmx::uint32, std::u16string> compiled;
    for (std::size_t i = 0; i < gCompiledStringCount; ++i) {
        EXPECT_TRUE(compiled.emplace(gCompiledStrings[i].number, gCompiledStrings[i].text).second)
            << "string " << gCompiledStrings[i].number << " appears twice";
    }
    EXPECT_EQ(compiled.at(1), u"Korvane Transglot Plug-In");
    EXPECT_EQ(compiled.at(104),
              u"TGlot_External( functionName ; functionParameter ; theEncoding )");

    const StringsFile file;
    ASSERT_TRUE(file.opened());
    for (fmx::uint32 number = 0; number <= kGreatestStringNumber; ++number) {
        const auto entry = file.entry(number);
        const auto it = compiled.find(number);
        if (it == compiled.end()) {
            EXPECT_FALSE(entry.has_value()) << "String" << number << " is only in the strings file";
        } else if (!entry.has_value()) {
            ADD_FAILURE() << "string " << number << " is missing from the strings file";
        } else if (*entry != it->second) {
            ADD_FAILURE() << "string " << number << " differs between the two";
        }
    }
}

// A table with texts around the limits of small buffers.
const CompiledString kFixture[] = {
    {1, u"abcd"},
    {2, u""},
    {7, u"\u00E9t\u00E9"},
};

struct CopyRow {
    const char* label;
    fmx::uint32 number;
    fmx::int32 capacity;
    std::u16string written; // the units written, before the unwritten rest of the buffer
    fmx::int32 copied;
};

TEST(CompiledStrings, CutATextTooLongForTheBufferToCapacityLessOne) {
    const CopyRow rows[] = {
        {"room to spare", 1, 8, u"abcd\0"s, 4},
        {"capacity - 2 units", 1, 6, u"abcd\0"s, 4},
        {"capacity - 1 units: whole with its zero", 1, 5, u"abcd\0"s, 4},
        {"one unit too long: cut", 1, 4, u"abc\0"s, 3},
        {"room for one unit", 1, 2, u"a\0"s, 1},
        {"room for the zero alone", 1, 1, u"\0"s, 0},
        {"no room at all: nothing written", 1, 0, u"", 0},
        {"a negative capacity: nothing written", 1, -1, u"", 0},
        {"an empty text", 2, 4, u"\0"s, 0},
        {"units beyond ASCII, cut between them", 7, 3, u"\u00E9t\0"s, 2},
        {"a number the table lacks: nothing written", 3, 8, u"", 0},
    };
    for (const CopyRow& row : rows) {
        SCOPED_TRACE(row.label);
        std::u16string buffer(16, kUnwritten);
        const fmx::int32 copied =
            CopyCompiledString(kFixture, std::size(kFixture), row.number,
                               reinterpret_cast<fmx::unichar16*>(buffer.data()), row.capacity);
        EXPECT_EQ(copied, row.copied);
        EXPECT_EQ(buffer, row.written + std::u16string(16 - row.written.size(), kUnwritten));
    }
}

// The two loaders of the shared code over the plug-in's own table, with no entry call made and
// so no module reference: the strings are in the binary.
TEST(CompiledStrings, AreLoadedWithNoModuleReference) {
    ASSERT_EQ(gModuleRef, nullptr);
    std::u16string buffer(32, kUnwritten);
    auto* units = reinterpret_cast<fmx::unichar16*>(buffer.data());

    ReadString(units, 4, 1);
    EXPECT_EQ(buffer.substr(0, 5), u"Kor\0"s + kUnwritten) << "the buffer loader cuts";
    ReadString(units, 32, 9999);
    EXPECT_EQ(buffer.substr(0, 2), u"\0o"s) << "a number the table lacks: the empty string";

    buffer.assign(32, kUnwritten);
    EXPECT_EQ(Do_GetString(3, 0, 32, units), 3);
    EXPECT_EQ(buffer.substr(0, 5), u"2.2\0"s + kUnwritten);
    buffer.assign(32, kUnwritten);
    EXPECT_EQ(Do_GetString(9999, 0, 32, units), 0);
    EXPECT_EQ(buffer, std::u16string(32, kUnwritten)) << "the text loader's buffer is left alone";
}

} // namespace
