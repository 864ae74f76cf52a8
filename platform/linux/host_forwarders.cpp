// The plug-in's own definitions of the host's FM_ functions in the Linux server build, which the
// fmx classes call: each forwards to the host's function that host_binding.cpp found, and, when
// none was found, leaves code 2 (general failure) in the error block and answers as a failed
// host call does (0, null, false) without calling anything, so that the fmx class raises its
// exception and no call ever goes through a missing function; a release, which never fails,
// then does nothing. They are local to the plug-in (its export list names
// FMExternCallProc alone), so they never stand in for the host's own functions in the process.
// Compiled into the plug-in module alone: the test programs that link the plug-in's objects
// take the FM_ functions from the stand-in host's library itself.
#include "host_binding.h"

#include "../../shell/platform.h"

namespace {

// The bound address of `which` as the function type of its declaration, or null after leaving
// the general failure in the error block (when there is one to leave it in). A call that comes
// while nothing is bound (a shutdown before any initialise, which still withdraws the
// functions) has the host's functions looked for first.
template <typename Function>
Function HostFunctionOrFailure(HostFunction which, FMX_Error* err) {
    if (gHostFunctions[which] == nullptr) {
        BindHostFunctions();
    }
    Function bound = reinterpret_cast<Function>(gHostFunctions[which]);
    if (bound == nullptr && err != nullptr) {
        err->code = FMX_ErrorGeneral;
    }
    return bound;
}

} // namespace

#define TGLOT_HOST(name, err) HostFunctionOrFailure<decltype(&name)>(kHost_##name, err)

FMX_Text* FM_Text_Constructor1(FMX_Error* err) {
    auto host = TGLOT_HOST(FM_Text_Constructor1, err);
    return host != nullptr ? host(err) : nullptr;
}

void FM_Text_Delete(FMX_Text* self, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_Delete, nullptr)) {
        host(self, err);
    }
}

void FM_Text_Assign(FMX_Text* self, const char* bytes, int32_t encoding, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_Assign, err)) {
        host(self, bytes, encoding, err);
    }
}

void FM_Text_AssignWithLength(FMX_Text* self, const char* bytes, uint32_t byteCount,
                              int32_t encoding, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_AssignWithLength, err)) {
        host(self, bytes, byteCount, encoding, err);
    }
}

void FM_Text_AssignUnicode(FMX_Text* self, const FMX_UniChar* units, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_AssignUnicode, err)) {
        host(self, units, err);
    }
}

void FM_Text_AssignUnicodeWithLength(FMX_Text* self, const FMX_UniChar* units, uint32_t count,
                                     FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_AssignUnicodeWithLength, err)) {
        host(self, units, count, err);
    }
}

uint32_t FM_Text_GetSize(const FMX_Text* self, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_Text_GetSize, err);
    return host != nullptr ? host(self, err) : 0;
}

void FM_Text_GetBytes(const FMX_Text* self, char* buffer, uint32_t bufferSize, uint32_t position,
                      uint32_t size, int32_t encoding, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_GetBytes, err)) {
        host(self, buffer, bufferSize, position, size, encoding, err);
    }
}

void FM_Text_GetUnicode(const FMX_Text* self, FMX_UniChar* buffer, uint32_t position, uint32_t size,
                        FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_GetUnicode, err)) {
        host(self, buffer, position, size, err);
    }
}

void FM_Text_AppendText(FMX_Text* self, const FMX_Text* other, uint32_t position, uint32_t size,
                        FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_AppendText, err)) {
        host(self, other, position, size, err);
    }
}

void FM_Text_InsertText(FMX_Text* self, const FMX_Text* other, uint32_t position, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_InsertText, err)) {
        host(self, other, position, err);
    }
}

void FM_Text_DeleteText(FMX_Text* self, uint32_t position, uint32_t size, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_DeleteText, err)) {
        host(self, position, size, err);
    }
}

uint32_t FM_Text_Find(const FMX_Text* self, const FMX_Text* other, uint32_t position,
                      FMX_Error* err) {
    auto host = TGLOT_HOST(FM_Text_Find, err);
    return host != nullptr ? host(self, other, position, err) : 0;
}

void FM_Text_Lowercase(FMX_Text* self, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_Text_Lowercase, err)) {
        host(self, err);
    }
}

bool FM_Text_operatorEQ(const FMX_Text* self, const FMX_Text* other, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_Text_operatorEQ, err);
    return host != nullptr ? host(self, other, err) : false;
}

const FMX_Text* FM_Data_GetAsText(const FMX_Data* self, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_Data_GetAsText, err);
    return host != nullptr ? host(self, err) : nullptr;
}

const FMX_Locale* FM_Data_GetLocale(const FMX_Data* self, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_Data_GetLocale, err);
    return host != nullptr ? host(self, err) : nullptr;
}

int32_t FM_Data_GetNativeType(const FMX_Data* self, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_Data_GetNativeType, err);
    return host != nullptr ? host(self, err) : 0;
}

int16_t FM_Data_SetAsText(FMX_Data* self, const FMX_Text* text, const FMX_Locale* locale,
                          int32_t nativeType, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_Data_SetAsText, err);
    return host != nullptr ? host(self, text, locale, nativeType, err) : 0;
}

int16_t FM_Data_SetAsNumber(FMX_Data* self, const FMX_FixPt* number, int32_t nativeType,
                            FMX_Error* err) {
    auto host = TGLOT_HOST(FM_Data_SetAsNumber, err);
    return host != nullptr ? host(self, number, nativeType, err) : 0;
}

uint32_t FM_DataVect_Size(const FMX_DataVect* self, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_DataVect_Size, err);
    return host != nullptr ? host(self, err) : 0;
}

const FMX_Text* FM_DataVect_AtAsText(const FMX_DataVect* self, uint32_t position, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_DataVect_AtAsText, err);
    return host != nullptr ? host(self, position, err) : nullptr;
}

const FMX_Data* FM_DataVect_At(const FMX_DataVect* self, uint32_t position, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_DataVect_At, err);
    return host != nullptr ? host(self, position, err) : nullptr;
}

FMX_FixPt* FM_FixPt_Constructor1(int32_t value, int32_t precision, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_FixPt_Constructor1, err);
    return host != nullptr ? host(value, precision, err) : nullptr;
}

void FM_FixPt_Delete(FMX_FixPt* self, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_FixPt_Delete, nullptr)) {
        host(self, err);
    }
}

void FM_FixPt_AssignInt(FMX_FixPt* self, int32_t value, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_FixPt_AssignInt, err)) {
        host(self, value, err);
    }
}

int32_t FM_FixPt_AsLong(const FMX_FixPt* self, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_FixPt_AsLong, err);
    return host != nullptr ? host(self, err) : 0;
}

FMX_QuadChar* FM_QuadChar_Constructor2(char c0, char c1, char c2, char c3, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_QuadChar_Constructor2, err);
    return host != nullptr ? host(c0, c1, c2, c3, err) : nullptr;
}

void FM_QuadChar_Delete(FMX_QuadChar* self, FMX_Error* err) {
    if (auto host = TGLOT_HOST(FM_QuadChar_Delete, nullptr)) {
        host(self, err);
    }
}

int16_t FM_ExprEnv_Evaluate(const FMX_ExprEnv* self, const FMX_Text* expression, FMX_Data* result,
                            FMX_Error* err) {
    auto host = TGLOT_HOST(FM_ExprEnv_Evaluate, err);
    return host != nullptr ? host(self, expression, result, err) : 0;
}

int16_t FM_ExprEnv_RegisterExternalFunction(const FMX_QuadChar* pluginId, int16_t functionId,
                                            const FMX_Text* name, const FMX_Text* prototype,
                                            int16_t minArgs, int16_t maxArgs, uint32_t typeFlags,
                                            FMX_ExtPluginType handler, FMX_Error* err) {
    auto host = TGLOT_HOST(FM_ExprEnv_RegisterExternalFunction, err);
    return host != nullptr ? host(pluginId, functionId, name, prototype, minArgs, maxArgs,
                                  typeFlags, handler, err)
                           : 0;
}

int16_t FM_ExprEnv_UnRegisterExternalFunction(const FMX_QuadChar* pluginId, int16_t functionId,
                                              FMX_Error* err) {
    auto host = TGLOT_HOST(FM_ExprEnv_UnRegisterExternalFunction, err);
    return host != nullptr ? host(pluginId, functionId, err) : 0;
}
