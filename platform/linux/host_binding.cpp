// Finding the host's FM_ functions when the host initialises the plug-in, in the Linux server
// build. They are taken all from one place, tried in this order: the process's global scope
// (a host program linked against its plug-in library, or one that opened it RTLD_GLOBAL); the
// host's library already loaded under its name, libFMWrapper.so, whatever its visibility and
// folder; any other object already loaded that holds them all (the library under another
// name). Nothing is loaded that the process does not already hold: a library that is not there
// is not searched for on disk. When none has them all, the table stays empty and the
// initialise is refused; the forwarders then fail every call cleanly.
#include "host_binding.h"

#include "../../shell/platform.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

const char* const gHostFunctionNames[kHostFunctionCount] = {
#define TGLOT_HOST_FUNCTION_NAME(name) #name,
    TGLOT_HOST_FUNCTIONS(TGLOT_HOST_FUNCTION_NAME)
#undef TGLOT_HOST_FUNCTION_NAME
};
void* gHostFunctions[kHostFunctionCount] = {};

namespace {

// The host's plug-in library as the host's processes name it.
constexpr char kHostLibraryName[] = "libFMWrapper.so";

void ClearHostFunctions() {
    for (void*& address : gHostFunctions) {
        address = nullptr;
    }
}

// Takes every host function from `scope` (RTLD_DEFAULT or a handle), or none of them.
bool BindFrom(void* scope) {
    void* found[kHostFunctionCount] = {};
    for (int i = 0; i < kHostFunctionCount; ++i) {
        found[i] = dlsym(scope, gHostFunctionNames[i]);
        if (found[i] == nullptr) {
            return false;
        }
    }
    for (int i = 0; i < kHostFunctionCount; ++i) {
        gHostFunctions[i] = found[i];
    }
    return true;
}

// Takes the host functions from the object of this name when the process already holds it.
// The handle only names the object: the reference it adds is given back at once, and the
// object stays as long as the host keeps it, which is as long as the host runs.
bool BindFromLoaded(const char* name) {
    void* object = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (object == nullptr) {
        return false;
    }
    const bool bound = BindFrom(object);
    dlclose(object);
    return bound;
}

int CollectObjectName(dl_phdr_info* info, size_t /*size*/, void* names) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        static_cast<std::vector<std::string>*>(names)->emplace_back(info->dlpi_name);
    }
    return 0;
}

// The paths of the objects loaded in the process (the program itself, which has no name here,
// is in the global scope already). Gathered first and opened afterwards, so that no object is
// opened while the loader's list is being walked.
std::vector<std::string> LoadedObjectNames() {
    std::vector<std::string> names;
    dl_iterate_phdr(CollectObjectName, &names);
    return names;
}

bool BindFromAnyLoadedObject() {
    try {
        for (const std::string& name : LoadedObjectNames()) {
            if (BindFromLoaded(name.c_str())) {
                return true;
            }
        }
    } catch (...) {
        // No memory for the list: the functions are not found.
    }
    return false;
}

} // namespace

bool BindHostFunctions() {
    ClearHostFunctions();
    return BindFrom(RTLD_DEFAULT) || BindFromLoaded(kHostLibraryName) || BindFromAnyLoadedObject();
}
