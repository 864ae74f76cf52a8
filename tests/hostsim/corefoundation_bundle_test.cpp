// Tests of bundles and their strings tables: finding a bundle's folder, the entries of a table in
// each of its places and forms, what the lookup gives back when there is no entry (the value
// object itself, retained), tables read once per bundle, and no object left alive afterwards.
#include <CoreFoundation/CoreFoundation.h>

#include "cf_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using hostsim::cf::characters;
using hostsim::cf::liveCounts;

CFURLRef urlFor(const std::string& path) {
    return CFURLCreateFromFileSystemRepresentation(nullptr,
                                                   reinterpret_cast<const UInt8*>(path.data()),
                                                   static_cast<CFIndex>(path.size()), true);
}

CFBundleRef bundleAt(const fs::path& folder) {
    CFURLRef url = urlFor(folder.string());
    CFBundleRef bundle = CFBundleCreate(nullptr, url);
    CFRelease(url);
    return bundle;
}

// A bundle folder of its own for each test, removed afterwards, and a check that the test left
// no object of the stand-in alive.
class CFBundleTest : public testing::Test {
protected:
    void SetUp() override {
        before_ = liveCounts().total();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("tglot-cf-" + std::to_string(::getpid()) + "-" + info->name() + ".fmplugin");
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "Contents" / "Resources");
    }
    void TearDown() override {
        fs::remove_all(folder_);
        EXPECT_EQ(liveCounts().total(), before_) << "objects leaked";
    }

    void writeTable(const std::string& language, const std::string& table,
                    const std::string& bytes) {
        const fs::path dir = folder_ / "Contents" / "Resources" / (language + ".lproj");
        fs::create_directories(dir);
        std::ofstream(dir / (table + ".strings"), std::ios::binary) << bytes;
    }

    // The text for key in table, or "<value>" when the lookup gave the value object back.
    std::u16string lookUp(CFBundleRef bundle, const char* key, CFStringRef table) {
        CFStringRef keyString = CFStringCreateWithCString(nullptr, key, kCFStringEncodingUTF8);
        CFStringRef value = CFSTR("<value>");
        CFStringRef text = CFBundleCopyLocalizedString(bundle, keyString, value, table);
        std::u16string result = text == value ? u"<value>" : characters(text);
        CFRelease(text);
        CFRelease(keyString);
        return result;
    }

    fs::path folder_;

private:
    long before_ = 0;
};

TEST_F(CFBundleTest, BundleNeedsAnExistingFolder) {
    const long bundlesBefore = liveCounts().bundles;
    CFBundleRef bundle = bundleAt(folder_);
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(liveCounts().bundles, bundlesBefore + 1);
    CFRelease(bundle);
    EXPECT_EQ(liveCounts().bundles, bundlesBefore);

    EXPECT_EQ(bundleAt(folder_ / "missing"), nullptr);
    std::ofstream(folder_ / "file") << "x";
    EXPECT_EQ(bundleAt(folder_ / "file"), nullptr);
    EXPECT_EQ(CFBundleCreate(nullptr, nullptr), nullptr);
    EXPECT_EQ(CFURLCreateFromFileSystemRepresentation(nullptr, nullptr, 3, true), nullptr);
    EXPECT_EQ(urlFor(""), nullptr);
    EXPECT_EQ(urlFor(std::string("/tmp\0x", 6)), nullptr);
}

TEST_F(CFBundleTest, RelativePathIsTakenFromTheCurrentFolder) {
    const fs::path previous = fs::current_path();
    fs::current_path(folder_.parent_path());
    CFURLRef url = urlFor(folder_.filename().string());
    fs::current_path("/");
    CFBundleRef bundle = CFBundleCreate(nullptr, url);
    fs::current_path(previous);
    EXPECT_NE(bundle, nullptr);
    CFRelease(bundle);
    CFRelease(url);
}

TEST_F(CFBundleTest, ReadsThePluginsOwnLocalizableStrings) {
    const fs::path source = TGLOT_LOCALIZABLE_STRINGS;
    std::string bytes(fs::file_size(source), '\0');
    ASSERT_TRUE(std::ifstream(source, std::ios::binary).read(bytes.data(), bytes.size())) << source;
    writeTable("English", "Localizable", bytes);
    CFBundleRef bundle = bundleAt(folder_);
    const CFStringRef table = CFSTR("Localizable");
    EXPECT_EQ(lookUp(bundle, "String1", table), u"Korvane Transglot Plug-In");
    EXPECT_EQ(lookUp(bundle, "String3", table), u"2.2");
    EXPECT_EQ(lookUp(bundle, "String104", table),
              u"TGlot_External( functionName ; functionParameter ; theEncoding )");
    EXPECT_EQ(lookUp(bundle, "String4", table), u"<value>");
    CFRelease(bundle);
}

TEST_F(CFBundleTest, MissingEntryGivesTheValueObjectItselfRetained) {
    writeTable("English", "Localizable", "\"String1\" = \"Name\";");
    CFBundleRef bundle = bundleAt(folder_);
    CFStringRef key = CFStringCreateWithFormat(nullptr, nullptr, CFSTR("String%d"), 2);

    // As the plug-in asks: the key is also the value to give back.
    CFStringRef text = CFBundleCopyLocalizedString(bundle, key, key, CFSTR("Localizable"));
    EXPECT_EQ(text, key);
    EXPECT_EQ(CFGetRetainCount(key), 2);
    CFRelease(text);
    EXPECT_EQ(CFGetRetainCount(key), 1);

    CFStringRef other = CFStringCreateWithCString(nullptr, "fallback", kCFStringEncodingUTF8);
    text = CFBundleCopyLocalizedString(bundle, key, other, CFSTR("Localizable"));
    EXPECT_EQ(text, other);
    EXPECT_EQ(CFGetRetainCount(other), 2);
    CFRelease(text);

    // No value, or an empty one: the key itself.
    for (CFStringRef value : {static_cast<CFStringRef>(nullptr), CFSTR("")}) {
        text = CFBundleCopyLocalizedString(bundle, key, value, CFSTR("Localizable"));
        EXPECT_EQ(text, key);
        EXPECT_EQ(CFGetRetainCount(key), 2);
        CFRelease(text);
    }
    // No key: the value, or an empty string of the caller's own.
    text = CFBundleCopyLocalizedString(bundle, nullptr, other, CFSTR("Localizable"));
    EXPECT_EQ(text, other);
    CFRelease(text);
    text = CFBundleCopyLocalizedString(bundle, nullptr, nullptr, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(CFStringGetLength(text), 0);
    CFRelease(text);
    // No bundle: as for a missing entry.
    text = CFBundleCopyLocalizedString(nullptr, key, key, CFSTR("Localizable"));
    EXPECT_EQ(text, key);
    CFRelease(text);

    CFRelease(other);
    CFRelease(key);
    CFRelease(bundle);
}

TEST_F(CFBundleTest, FoundTextOutlivesItsBundle) {
    writeTable("English", "Localizable", "\"String1\" = \"Name\";");
    CFBundleRef bundle = bundleAt(folder_);
    CFStringRef text =
        CFBundleCopyLocalizedString(bundle, CFSTR("String1"), nullptr, CFSTR("Localizable"));
    CFRelease(bundle);
    EXPECT_EQ(characters(text), u"Name");
    CFRelease(text);
}

TEST_F(CFBundleTest, TableWithoutEntriesAndNothingPrinted) {
    struct Row {
        const char* name;
        const char* language; // nullptr: no file at all
        const char* bytes;
    };
    const Row rows[] = {
        {"NoFile", nullptr, ""},
        {"Malformed", "English", "\"String1\" = \"Name\""},
        {"NotText", "English", "\"String1\" = \"\xFF\xFF\";"},
        {"OtherLanguageOnly", "French", "\"String1\" = \"Nom\";"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(folder_ / "Contents" / "Resources");
        if (row.language != nullptr) {
            writeTable(row.language, "Localizable", row.bytes);
        }
        CFBundleRef bundle = bundleAt(folder_);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const std::u16string text = lookUp(bundle, "String1", CFSTR("Localizable"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(text, u"<value>");
        CFRelease(bundle);
    }
}

TEST_F(CFBundleTest, TableIsLookedForInEnglishThenEn) {
    writeTable("en", "Localizable", "\"a\" = \"en a\"; \"b\" = \"en b\";");
    CFBundleRef enOnly = bundleAt(folder_);
    EXPECT_EQ(lookUp(enOnly, "a", CFSTR("Localizable")), u"en a");
    CFRelease(enOnly);

    // English has the table: it alone is read, even for keys only en has.
    writeTable("English", "Localizable", "\"a\" = \"English a\";");
    CFBundleRef both = bundleAt(folder_);
    EXPECT_EQ(lookUp(both, "a", CFSTR("Localizable")), u"English a");
    EXPECT_EQ(lookUp(both, "b", CFSTR("Localizable")), u"<value>");
    CFRelease(both);
}

TEST_F(CFBundleTest, TablesAreKeptApartAndNamedLocalizableByDefault) {
    writeTable("English", "Localizable", "\"k\" = \"from Localizable\";");
    writeTable("English", "Other", "\"k\" = \"from Other\";");
    CFBundleRef bundle = bundleAt(folder_);
    EXPECT_EQ(lookUp(bundle, "k", CFSTR("Other")), u"from Other");
    EXPECT_EQ(lookUp(bundle, "k", CFSTR("Localizable")), u"from Localizable");
    EXPECT_EQ(lookUp(bundle, "k", nullptr), u"from Localizable");
    EXPECT_EQ(lookUp(bundle, "k", CFSTR("")), u"from Localizable");
    EXPECT_EQ(lookUp(bundle, "k", CFSTR("Missing")), u"<value>");
    CFRelease(bundle);
}

TEST_F(CFBundleTest, TableIsReadOncePerBundle) {
    writeTable("English", "Localizable", "\"k\" = \"first\";");
    CFBundleRef early = bundleAt(folder_);
    EXPECT_EQ(lookUp(early, "k", CFSTR("Localizable")), u"first");

    writeTable("English", "Localizable", "\"k\" = \"second\";");
    EXPECT_EQ(lookUp(early, "k", CFSTR("Localizable")), u"first");
    CFBundleRef late = bundleAt(folder_);
    EXPECT_EQ(lookUp(late, "k", CFSTR("Localizable")), u"second");
    CFRelease(late);
    CFRelease(early);
}

TEST_F(CFBundleTest, FirstLookupsFromManyThreadsShareOneTable) {
    constexpr int kThreads = 8;
    writeTable("English", "Localizable", "\"String1\" = \"Name\"; \"String2\" = \"Text\";");
    const long stringsBefore = liveCounts().strings;
    CFBundleRef bundle = bundleAt(folder_);
    std::vector<std::u16string> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] { seen[t] = lookUp(bundle, "String1", CFSTR("Localizable")); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::u16string& text : seen) {
        EXPECT_EQ(text, u"Name");
    }
    EXPECT_EQ(liveCounts().strings, stringsBefore + 2); // read once: two texts, not sixteen
    CFRelease(bundle);
}

TEST_F(CFBundleTest, TableStringsAreFreedWithTheirBundle) {
    writeTable("English", "Localizable", "\"a\" = \"1\"; \"b\" = \"2\"; \"c\" = \"3\";");
    const long stringsBefore = liveCounts().strings;
    CFBundleRef bundle = bundleAt(folder_);
    EXPECT_EQ(lookUp(bundle, "a", CFSTR("Localizable")), u"1");
    EXPECT_EQ(liveCounts().strings, stringsBefore + 3); // the table's three texts
    CFRelease(bundle);
    EXPECT_EQ(liveCounts().strings, stringsBefore);
}

} // namespace
