// How the Linux server plug-in meets the host's FM_ functions wherever a host keeps them. Each
// row is one process (a death test's child: a library once in the global scope can never leave
// it) that holds the host library in one way, opens the plug-in with RTLD_LAZY or RTLD_NOW and
// speaks the entry-point protocol to it. Where the host's functions are in the process, global or
// not, under the library's own name or another, the plug-in initialises and its registrations
// land in that library's registry; where they are nowhere, it still loads and answers its
// strings, refuses to initialise, loads nothing itself, and shuts down without a crash. This
// program links no host library: each child opens it itself.
#include "shell/host/fmx_host.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr int16_t kHostVersion = 50;
constexpr intptr_t kInitialised = 51;
constexpr intptr_t kRefused = -2;
constexpr int16_t kNotRegistered = 12; // the stand-in registry's answer for nothing to withdraw
// The library's own name, as the plug-in asks for it, and a name of the same length that the
// renamed copy carries as its file name and its soname instead.
constexpr char kHostLibraryName[] = "libFMWrapper.so";
constexpr char kRenamedLibraryName[] = "libTglotHost.so";
static_assert(sizeof(kHostLibraryName) == sizeof(kRenamedLibraryName), "patched in place");

enum class Holding {
    kGlobal,    // in the global scope, as a host program linked against it has it
    kLocal,     // opened RTLD_LOCAL from its own folder
    kElsewhere, // a copy in another folder, opened RTLD_LOCAL
    kRenamed,   // a copy under another file name and soname, opened RTLD_LOCAL
    kAbsent     // nowhere in the process
};

struct Row {
    const char* name;
    int openFlags; // of the plug-in
    Holding host;  // how the process holds the host library
};

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.name;
}

const Row kRows[] = {
    {"LazyGlobal", RTLD_LAZY, Holding::kGlobal},
    {"NowGlobal", RTLD_NOW, Holding::kGlobal},
    {"LazyLocal", RTLD_LAZY, Holding::kLocal},
    {"NowLocal", RTLD_NOW, Holding::kLocal},
    {"LazyElsewhere", RTLD_LAZY, Holding::kElsewhere},
    {"NowElsewhere", RTLD_NOW, Holding::kElsewhere},
    {"LazyRenamed", RTLD_LAZY, Holding::kRenamed},
    {"NowRenamed", RTLD_NOW, Holding::kRenamed},
    {"LazyAbsent", RTLD_LAZY, Holding::kAbsent},
    {"NowAbsent", RTLD_NOW, Holding::kAbsent},
};

// The copies of the host library, made once by the parent process.
std::filesystem::path gScratch;
std::filesystem::path gElsewhere;
std::filesystem::path gRenamed;

std::string LastDlError() {
    const char* why = dlerror();
    return why != nullptr ? why : "no message";
}

// What one child found wrong, a line each.
class Findings {
public:
    bool expect(bool holds, const std::string& what) {
        if (!holds) {
            lines_ += what + "\n";
        }
        return holds;
    }
    const std::string& lines() const { return lines_; }

private:
    std::string lines_;
};

void* OpenHostLibrary(Holding host) {
    switch (host) {
    case Holding::kGlobal:
        return dlopen(TGLOT_FMWRAPPER_PATH, RTLD_NOW | RTLD_GLOBAL);
    case Holding::kLocal:
        return dlopen(TGLOT_FMWRAPPER_PATH, RTLD_NOW | RTLD_LOCAL);
    case Holding::kElsewhere:
        return dlopen(gElsewhere.c_str(), RTLD_NOW | RTLD_LOCAL);
    case Holding::kRenamed:
        return dlopen(gRenamed.c_str(), RTLD_NOW | RTLD_LOCAL);
    case Holding::kAbsent:
        break;
    }
    return nullptr;
}

// The process holds the library as the row says, and in no other way.
void CheckTheScene(const Row& row, void* host, Findings& findings) {
    const bool absent = row.host == Holding::kAbsent;
    if (!absent &&
        !findings.expect(host != nullptr, "the host library did not load: " + LastDlError())) {
        return;
    }
    const bool global = dlsym(RTLD_DEFAULT, "FM_Text_Constructor1") != nullptr;
    findings.expect(global == (row.host == Holding::kGlobal),
                    global ? "the host's functions are in the global scope"
                           : "the host's functions are not in the global scope");
    void* byName = dlopen(kHostLibraryName, RTLD_LAZY | RTLD_NOLOAD);
    const bool expectedByName = row.host != Holding::kAbsent && row.host != Holding::kRenamed;
    findings.expect((byName != nullptr) == expectedByName,
                    byName != nullptr ? "a library of the host's name is loaded"
                                      : "no library of the host's name is loaded");
    if (byName != nullptr) {
        dlclose(byName);
    }
}

intptr_t Send(FMX_ExternCallProc entry, uint8_t message, void* buffer = nullptr,
              uint32_t capacity = 0) {
    FMX_ExternCallStruct block{};
    block.hostVersion = kHostVersion;
    block.messageCode = message;
    block.stringKind = FMX_StringKindName;
    block.bufferCapacity = capacity;
    block.resultOrBuffer = reinterpret_cast<intptr_t>(buffer);
    entry(&block);
    return block.resultOrBuffer;
}

std::u16string PluginName(FMX_ExternCallProc entry) {
    char16_t buffer[64] = {};
    Send(entry, FMX_MessageGetString, buffer, 64);
    return buffer;
}

// Withdraws function `functionId` of the plug-in's ID through the host library's own calls;
// gives the registry's answer (0 when it was registered there).
int16_t WithdrawThroughTheHost(void* host, int16_t functionId) {
    auto makeId = reinterpret_cast<decltype(&FM_QuadChar_Constructor2)>(
        dlsym(host, "FM_QuadChar_Constructor2"));
    auto withdraw = reinterpret_cast<decltype(&FM_ExprEnv_UnRegisterExternalFunction)>(
        dlsym(host, "FM_ExprEnv_UnRegisterExternalFunction"));
    auto release =
        reinterpret_cast<decltype(&FM_QuadChar_Delete)>(dlsym(host, "FM_QuadChar_Delete"));
    FMX_Error error{FMX_ErrorBlockVersion, FMX_ErrorNone};
    FMX_QuadChar* id = makeId('T', 'G', 'L', 'T', &error);
    const int16_t answer = withdraw(id, functionId, &error);
    release(id, &error);
    return answer;
}

void SpeakToThePlugin(const Row& row, void* host, void* plugin, Findings& findings) {
    auto entry = reinterpret_cast<FMX_ExternCallProc>(dlsym(plugin, "FMExternCallProc"));
    if (!findings.expect(entry != nullptr, "no FMExternCallProc")) {
        return;
    }
    findings.expect(PluginName(entry) == u"Korvane Transglot Plug-In",
                    "the name is not supplied before initialise");
    const intptr_t result = Send(entry, FMX_MessageInit);
    if (row.host == Holding::kAbsent) {
        findings.expect(result == kRefused,
                        "initialise answered " + std::to_string(result) + ", not -2");
        findings.expect(dlopen(TGLOT_FMWRAPPER_PATH, RTLD_LAZY | RTLD_NOLOAD) == nullptr,
                        "the plug-in loaded the host library itself");
        Send(entry, FMX_MessageShutdown); // a host may shut down what it could not initialise
        findings.expect(Send(entry, FMX_MessageInit) == kRefused, "a second initialise differs");
        return;
    }
    findings.expect(result == kInitialised,
                    "initialise answered " + std::to_string(result) + ", not 51");
    // TGlot_Repair, the last function registered, is in this library's registry: withdrawn here
    // once, it is gone when the plug-in withdraws it again at shutdown.
    findings.expect(WithdrawThroughTheHost(host, 9) == 0,
                    "function 9 is not registered in the host library");
    Send(entry, FMX_MessageShutdown);
    findings.expect(WithdrawThroughTheHost(host, 1) == kNotRegistered,
                    "shutdown left function 1 registered");
}

// The child's whole run; exits 0 when nothing was wrong, 1 after naming each finding.
[[noreturn]] void RunRowAndExit(const Row& row) {
    Findings findings;
    void* host = OpenHostLibrary(row.host);
    CheckTheScene(row, host, findings);
    dlerror();
    void* plugin = dlopen(TGLOT_PLUGIN_PATH, row.openFlags | RTLD_LOCAL);
    if (findings.expect(plugin != nullptr, "the plug-in did not load: " + LastDlError())) {
        SpeakToThePlugin(row, host, plugin, findings);
        findings.expect(dlclose(plugin) == 0, "the plug-in did not unload");
    }
    std::fputs(findings.lines().c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(findings.lines().empty() ? 0 : 1);
}

// A copy of the host library whose file name and soname are both kRenamedLibraryName, so that
// only a walk over the loaded objects finds it.
void WriteRenamedCopy(const std::filesystem::path& copy) {
    std::ostringstream read;
    read << std::ifstream(TGLOT_FMWRAPPER_PATH, std::ios::binary).rdbuf();
    std::string bytes = read.str();
    const std::string name(kHostLibraryName, sizeof(kHostLibraryName)); // with its zero
    const std::size_t at = bytes.find(name);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(name, at + 1), std::string::npos) << "the soname is its one mention";
    bytes.replace(at, name.size(), std::string(kRenamedLibraryName, sizeof(kRenamedLibraryName)));
    std::ofstream(copy, std::ios::binary) << bytes;
}

class HostLibrary : public testing::TestWithParam<Row> {
protected:
    static void SetUpTestSuite() {
        gScratch = std::filesystem::path(testing::TempDir()) /
                   ("host_library_test-" + std::to_string(getpid()));
        std::filesystem::create_directories(gScratch / "elsewhere");
        std::filesystem::create_directories(gScratch / "renamed");
        gElsewhere = gScratch / "elsewhere" / kHostLibraryName;
        gRenamed = gScratch / "renamed" / kRenamedLibraryName;
        std::filesystem::copy_file(TGLOT_FMWRAPPER_PATH, gElsewhere);
        WriteRenamedCopy(gRenamed);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(gScratch); }
};

TEST_P(HostLibrary, EitherServesThePluginOrHasItRefuseInitialiseCleanly) {
    ASSERT_EQ(dlopen(TGLOT_FMWRAPPER_PATH, RTLD_LAZY | RTLD_NOLOAD), nullptr)
        << "the test process itself must not hold the host library";
    EXPECT_EXIT(RunRowAndExit(GetParam()), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, HostLibrary, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& row) { return row.param.name; });

} // namespace
