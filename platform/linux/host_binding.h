// The host's FM_ functions as the Linux server build reaches them: a table of their addresses,
// found when the host initialises the plug-in (host_binding.cpp) wherever the host keeps them,
// and the plug-in's own definitions of the FM_ names (host_forwarders.cpp), which call through
// the table. So the plug-in names no host library and leaves nothing for the dynamic loader to
// resolve on a first call: it loads in any process, and one whose host functions are missing
// refuses to initialise instead of ending the process.
#ifndef TGLOT_PLATFORM_LINUX_HOST_BINDING_H
#define TGLOT_PLATFORM_LINUX_HOST_BINDING_H

#include "../../shell/host/fmx_host.h"

// Every FM_ function of the host boundary, in the order of its declarations.
#define TGLOT_HOST_FUNCTIONS(X)                                                                    \
    X(FM_Text_Constructor1)                                                                        \
    X(FM_Text_Delete)                                                                              \
    X(FM_Text_Assign)                                                                              \
    X(FM_Text_AssignWithLength)                                                                    \
    X(FM_Text_AssignUnicode)                                                                       \
    X(FM_Text_AssignUnicodeWithLength)                                                             \
    X(FM_Text_GetSize)                                                                             \
    X(FM_Text_GetBytes)                                                                            \
    X(FM_Text_GetUnicode)                                                                          \
    X(FM_Text_AppendText)                                                                          \
    X(FM_Text_InsertText)                                                                          \
    X(FM_Text_DeleteText)                                                                          \
    X(FM_Text_Find)                                                                                \
    X(FM_Text_Lowercase)                                                                           \
    X(FM_Text_operatorEQ)                                                                          \
    X(FM_Data_GetAsText)                                                                           \
    X(FM_Data_GetLocale)                                                                           \
    X(FM_Data_GetNativeType)                                                                       \
    X(FM_Data_SetAsText)                                                                           \
    X(FM_Data_SetAsNumber)                                                                         \
    X(FM_DataVect_Size)                                                                            \
    X(FM_DataVect_AtAsText)                                                                        \
    X(FM_DataVect_At)                                                                              \
    X(FM_FixPt_Constructor1)                                                                       \
    X(FM_FixPt_Delete)                                                                             \
    X(FM_FixPt_AssignInt)                                                                          \
    X(FM_FixPt_AsLong)                                                                             \
    X(FM_QuadChar_Constructor2)                                                                    \
    X(FM_QuadChar_Delete)                                                                          \
    X(FM_ExprEnv_Evaluate)                                                                         \
    X(FM_ExprEnv_RegisterExternalFunction)                                                         \
    X(FM_ExprEnv_UnRegisterExternalFunction)

// The position of each host function in the tables below: kHost_FM_Text_Constructor1, ...
enum HostFunction {
#define TGLOT_HOST_FUNCTION_INDEX(name) kHost_##name,
    TGLOT_HOST_FUNCTIONS(TGLOT_HOST_FUNCTION_INDEX)
#undef TGLOT_HOST_FUNCTION_INDEX
        kHostFunctionCount
};

// The names to look the functions up by, and their addresses in the host: all null until
// BindHostFunctions (shell/platform.h) finds every one of them in one place, and again after it
// found them nowhere. Filled on every initialise, and by the forwarders when a call comes while
// the table is empty. Owned by host_binding.cpp.
extern const char* const gHostFunctionNames[kHostFunctionCount];
extern void* gHostFunctions[kHostFunctionCount];

#endif // TGLOT_PLATFORM_LINUX_HOST_BINDING_H
