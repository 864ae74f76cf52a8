// The Mac OS X build's string loaders, linked in directly: the key of each string, the rule that
// a text is supplied only when it leaves a unit of the buffer free, the buffers left untouched
// when nothing is supplied, the text loader's name-only cut, and the Core Foundation objects
// given back on every path. A scratch bundle holds texts just around the loaders' limits.
#include "platform/mac/mac_strings.h"
#include "shell/entry.h"
#include "shell/platform.h"
#include "shell/strings.h"

#include "shell_test_support.h"

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using tglot_test::Census;
using namespace std::string_literals;

constexpr char16_t kUnwritten = u'\uFFFF';

std::u16string TextOf(const fmx::TextAutoPtr& text) {
    std::u16string units(text->GetSize(), u'\0');
    text->GetUnicode(reinterpret_cast<fmx::unichar16*>(units.data()), 0,
                     static_cast<fmx::uint32>(units.size()));
    return units;
}

// A message that the entry point ignores: it only takes the block's module reference.
constexpr uint8_t kIgnoredMessage = 6;

// A bundle reference for a bundle folder, made current through a call block of the test's own,
// sent to the entry point with a message that does nothing else.
class BundleFixture : public ::testing::Test {
protected:
    void makeCurrent(FMX_ExternCallStruct& block) {
        block.messageCode = kIgnoredMessage;
        FMExternCallProc(&block);
    }
    void useBundle(const std::filesystem::path& folder) {
        const std::string path = folder.string();
        CFURLRef url = CFURLCreateFromFileSystemRepresentation(
            kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.data()),
            static_cast<CFIndex>(path.size()), true);
        bundle_ = CFBundleCreate(kCFAllocatorDefault, url);
        CFRelease(url);
        ASSERT_NE(bundle_, nullptr) << path;
        block_.moduleRef = bundle_;
        makeCurrent(block_);
        // The bundle reads its table at the first lookup and keeps it; counts start after that.
        fmx::unichar16 warm[4];
        ReadString(warm, 4, kStringVersion);
        before_ = Census::take();
    }
    void TearDown() override {
        EXPECT_EQ(Census::take(), before_) << "an object of the loaders was left alive";
        gFMX_ExternCallPtr = nullptr;
        gModuleRef = nullptr;
        if (bundle_ != nullptr) {
            CFRelease(bundle_);
        }
    }

    FMX_ExternCallStruct block_{};
    CFBundleRef bundle_ = nullptr;
    Census before_;
};

class PluginStrings : public BundleFixture {
protected:
    void SetUp() override { useBundle(tglot_test::PluginBundlePath()); }
};

struct KeyRow {
    fmx::uint32 stringId;
    std::u16string text;
};

TEST_F(PluginStrings, EachNumberHasItsText) {
    const std::vector<KeyRow> rows = {
        {1, u"Korvane Transglot Plug-In"},
        {2, u"This plug-in extends FileMaker applications by adding functions for character set "
            u"conversion."},
        {3, u"2.2"},
        {101, u"TGlot_Version( { versionFormat } )"},
        {103, u"TGlot_Transcode( text ; newEncoding { ; intermediateEncoding } )"},
        {104, u"TGlot_External( functionName ; functionParameter ; theEncoding )"},
        {105, u"TGlot_Bytes( text ; encoding )"},
        {106, u"TGlot_FromBytes( hex ; encoding )"},
        {107, u"TGlot_Check( text ; encoding )"},
        {108, u"TGlot_Encodings( { kind } )"},
        {109, u"TGlot_Repair( text { ; encodings } )"},
        {110, u"TGlot_Detect( hex { ; encodings { ; form } } )"},
    };
    for (const KeyRow& row : rows) {
        SCOPED_TRACE("string " + std::to_string(row.stringId));
        std::u16string buffer(300, kUnwritten);
        auto* units = reinterpret_cast<fmx::unichar16*>(buffer.data());
        EXPECT_EQ(Sub_OSXLoadString(row.stringId, units, 300),
                  static_cast<fmx::int32>(row.text.size()));
        EXPECT_EQ(buffer.substr(0, row.text.size() + 2), row.text + u'\0' + kUnwritten);

        ReadString(units, 300, row.stringId);
        EXPECT_EQ(buffer.substr(0, row.text.size() + 1), row.text + u'\0');
    }
}

TEST_F(PluginStrings, AMissingStringGivesNothingAndReleasesTheKey) {
    for (fmx::uint32 stringId : {0u, 4u, 100u, 102u, 109u, 1001u}) {
        SCOPED_TRACE("string " + std::to_string(stringId));
        std::u16string buffer(8, kUnwritten);
        auto* units = reinterpret_cast<fmx::unichar16*>(buffer.data());
        EXPECT_EQ(Sub_OSXLoadString(stringId, units, 8), 0);
        EXPECT_EQ(buffer, std::u16string(8, kUnwritten));
        ReadString(units, 8, stringId);
        EXPECT_EQ(buffer, u'\0' + std::u16string(7, kUnwritten));
        EXPECT_EQ(Census::take(), before_);
    }
}

struct CapacityRow {
    fmx::int32 capacity;
    fmx::int32 copied;    // by Sub_OSXLoadString
    std::u16string units; // what Sub_OSXLoadString wrote
    std::u16string read;  // what ReadString wrote
};

// "2.2" is 3 units: it needs a capacity of 5, one unit more than it and its zero.
TEST_F(PluginStrings, ATextIsSuppliedOnlyWhenAUnitStaysFree) {
    const std::vector<CapacityRow> rows = {
        {6, 3, u"2.2\0"s, u"2.2\0"s},
        {5, 3, u"2.2\0"s, u"2.2\0"s},
        {4, 0, u"", u"\0"s},
        {3, 0, u"", u"\0"s},
        {2, 0, u"", u"\0"s},
        {1, 0, u"", u"\0"s},
        {0, 0, u"", u""},
        {-1, 0, u"", u""},
    };
    for (const CapacityRow& row : rows) {
        SCOPED_TRACE("capacity " + std::to_string(row.capacity));
        std::u16string buffer(8, kUnwritten);
        auto* units = reinterpret_cast<fmx::unichar16*>(buffer.data());
        EXPECT_EQ(Sub_OSXLoadString(kStringVersion, units, row.capacity), row.copied);
        EXPECT_EQ(buffer, row.units + std::u16string(8 - row.units.size(), kUnwritten));

        buffer.assign(8, kUnwritten);
        ReadString(units, row.capacity, kStringVersion);
        EXPECT_EQ(buffer, row.read + std::u16string(8 - row.read.size(), kUnwritten));
    }
}

TEST_F(PluginStrings, NoBufferIsLeftAlone) {
    EXPECT_EQ(Sub_OSXLoadString(kStringName, nullptr, 100), 0);
    ReadString(nullptr, 100, kStringName);
}

TEST_F(PluginStrings, TheTextLoaderCutsTheNameBeforeTheFirstParenthesis) {
    struct Row {
        fmx::uint32 stringId;
        bool nameOnly;
        std::u16string text;
    };
    const std::vector<Row> rows = {
        {104, true, u"TGlot_External"},
        {104, false, u"TGlot_External( functionName ; functionParameter ; theEncoding )"},
        {101, true, u"TGlot_Version"},
        {103, true, u"TGlot_Transcode"},
        // No "(" at all: the name is the whole text.
        {1, true, u"Korvane Transglot Plug-In"},
        {99, true, u""},
        {99, false, u""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("string " + std::to_string(row.stringId) + (row.nameOnly ? ", name" : ""));
        fmx::TextAutoPtr text;
        text->Assign("left from before", 0);
        Do_GetString(row.stringId, text, row.nameOnly);
        EXPECT_EQ(TextOf(text), row.text);
    }
}

// The loaders read the module reference that the most recent entry call carried, copied on that
// call: what the host does to its block afterwards does not reach them.
TEST_F(PluginStrings, TheBundleIsTheOneTheMostRecentEntryCallNamed) {
    EXPECT_EQ(GetPluginBundle(), bundle_);
    block_.moduleRef = nullptr; // the host reuses its block after the call
    EXPECT_EQ(GetPluginBundle(), bundle_);
    fmx::unichar16 buffer[32] = {};
    ReadString(buffer, 32, kStringVersion);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer)), u"2.2");

    FMX_ExternCallStruct other{};
    makeCurrent(other);
    EXPECT_EQ(GetPluginBundle(), nullptr);
    buffer[0] = 1;
    ReadString(buffer, 32, kStringName);
    EXPECT_EQ(buffer[0], 0) << "without a bundle the string is empty";

    FMExternCallProc(nullptr); // no block: nothing changes
    EXPECT_EQ(GetPluginBundle(), nullptr);
    block_.moduleRef = bundle_;
    makeCurrent(block_);
    EXPECT_EQ(GetPluginBundle(), bundle_);
}

// A bundle of the test's own whose texts lie just around the text loader's limit of 1024
// units: 1022 units are loaded whole, 1023 not at all.
class ScratchStrings : public BundleFixture {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tglot-strings-" + std::to_string(::getpid()) + ".fmplugin");
        const auto resources = folder_ / "Contents" / "Resources" / "English.lproj";
        std::filesystem::create_directories(resources);
        std::ofstream table(resources / "Localizable.strings", std::ios::binary);
        table << "\"String3\" = \"x\";\n";
        table << "\"String1022\" = \"" << std::string(1020, 'a') << "(b\";\n";
        table << "\"String1023\" = \"" << std::string(1023, 'a') << "\";\n";
        table.close();
        useBundle(folder_);
    }
    void TearDown() override {
        BundleFixture::TearDown();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path folder_;
};

TEST_F(ScratchStrings, TheTextLoaderTakesUpTo1022Units) {
    fmx::TextAutoPtr text;
    Do_GetString(1022, text, false);
    EXPECT_EQ(TextOf(text), std::u16string(1020, u'a') + u"(b");
    Do_GetString(1022, text, true);
    EXPECT_EQ(TextOf(text), std::u16string(1020, u'a'));
    Do_GetString(1023, text, false);
    EXPECT_EQ(TextOf(text), u"") << "1023 units leave no unit free";
}

} // namespace
