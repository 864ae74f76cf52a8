/* The host boundary as a plain C header: the FM_ functions of the host's plug-in library, the
 * error block that each takes last, the handler type of external functions, and the host call
 * block of the entry point. Both sides of the boundary include it: the plug-in calls these
 * functions, the stand-in host implements them.
 *
 * Ownership: an object returned by an FM_..._Constructor function belongs to the caller until it
 * hands it to the matching FM_..._Delete, which accepts a null object and never fails. Every
 * other object that the host hands over (parameters, their texts, a value's text and locale, the
 * expression environment, the call block) stays the host's and is only borrowed for the call in
 * which it was handed over. */
#ifndef TGLOT_SHELL_HOST_FMX_HOST_H
#define TGLOT_SHELL_HOST_FMX_HOST_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <cstdint>
namespace fmx {
class Text;
class Data;
class DataVect;
class ExprEnv;
class FixPt;
class QuadChar;
class Locale;
} // namespace fmx
typedef fmx::Text FMX_Text;
typedef fmx::Data FMX_Data;
typedef fmx::DataVect FMX_DataVect;
typedef fmx::ExprEnv FMX_ExprEnv;
typedef fmx::FixPt FMX_FixPt;
typedef fmx::QuadChar FMX_QuadChar;
typedef fmx::Locale FMX_Locale;
#else
#include <stdbool.h>
typedef struct FMX_Text FMX_Text;
typedef struct FMX_Data FMX_Data;
typedef struct FMX_DataVect FMX_DataVect;
typedef struct FMX_ExprEnv FMX_ExprEnv;
typedef struct FMX_FixPt FMX_FixPt;
typedef struct FMX_QuadChar FMX_QuadChar;
typedef struct FMX_Locale FMX_Locale;
#endif

#if defined(_WIN32)
#if defined(FMX_BUILDING_HOST)
#define FMX_HOST_API __declspec(dllexport)
#else
#define FMX_HOST_API __declspec(dllimport)
#endif
#define FMX_PLUGIN_EXPORT __declspec(dllexport)
#else
#define FMX_HOST_API __attribute__((visibility("default")))
#define FMX_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One UTF-16 code unit of host text. */
typedef uint16_t FMX_UniChar;

/* The error block: two 32-bit words, the block's version (always 1) and the code that the call
 * leaves (0 none, 1 out of memory, 2 general failure). */
typedef struct FMX_Error {
    int32_t version;
    int32_t code;
} FMX_Error;

enum {
    FMX_ErrorBlockVersion = 1,
    FMX_ErrorNone = 0,
    FMX_ErrorOutOfMemory = 1,
    FMX_ErrorGeneral = 2
};

/* Sizes and positions in host text count UTF-16 code units; this value means "to the end" as a
 * size and "not found" as the result of a search. */
#define FMX_TEXT_END 0xFFFFFFFFu

/* Host data types. */
enum { FMX_DataTypeText = 1, FMX_DataTypeNumber = 2 };

/* A handler of an external function: the function number, the calling calculation's expression
 * environment, its parameters and the result value to fill, all borrowed for the call. It returns
 * 0 when it filled the result, a non-zero code when the calculation must fail. */
#ifdef __cplusplus
typedef int16_t (*FMX_ExtPluginType)(int16_t functionId, const fmx::ExprEnv& env,
                                     const fmx::DataVect& parameters, fmx::Data& result);
#else
typedef int16_t (*FMX_ExtPluginType)(int16_t functionId, const FMX_ExprEnv* env,
                                     const FMX_DataVect* parameters, FMX_Data* result);
#endif

/* Text: a sequence of UTF-16 code units. Encodings are the host's numbers 0 to 36. */
FMX_HOST_API FMX_Text* FM_Text_Constructor1(FMX_Error* err);
FMX_HOST_API void FM_Text_Delete(FMX_Text* self, FMX_Error* err);
FMX_HOST_API void FM_Text_Assign(FMX_Text* self, const char* bytes, int32_t encoding,
                                 FMX_Error* err);
FMX_HOST_API void FM_Text_AssignWithLength(FMX_Text* self, const char* bytes, uint32_t byteCount,
                                           int32_t encoding, FMX_Error* err);
FMX_HOST_API void FM_Text_AssignUnicode(FMX_Text* self, const FMX_UniChar* units, FMX_Error* err);
FMX_HOST_API void FM_Text_AssignUnicodeWithLength(FMX_Text* self, const FMX_UniChar* units,
                                                  uint32_t count, FMX_Error* err);
FMX_HOST_API uint32_t FM_Text_GetSize(const FMX_Text* self, FMX_Error* err);
/* Writes whole characters only, at most bufferSize - 1 bytes, then a zero byte. */
FMX_HOST_API void FM_Text_GetBytes(const FMX_Text* self, char* buffer, uint32_t bufferSize,
                                   uint32_t position, uint32_t size, int32_t encoding,
                                   FMX_Error* err);
FMX_HOST_API void FM_Text_GetUnicode(const FMX_Text* self, FMX_UniChar* buffer, uint32_t position,
                                     uint32_t size, FMX_Error* err);
FMX_HOST_API void FM_Text_AppendText(FMX_Text* self, const FMX_Text* other, uint32_t position,
                                     uint32_t size, FMX_Error* err);
FMX_HOST_API void FM_Text_InsertText(FMX_Text* self, const FMX_Text* other, uint32_t position,
                                     FMX_Error* err);
FMX_HOST_API void FM_Text_DeleteText(FMX_Text* self, uint32_t position, uint32_t size,
                                     FMX_Error* err);
FMX_HOST_API uint32_t FM_Text_Find(const FMX_Text* self, const FMX_Text* other, uint32_t position,
                                   FMX_Error* err);
FMX_HOST_API void FM_Text_Lowercase(FMX_Text* self, FMX_Error* err);
FMX_HOST_API bool FM_Text_operatorEQ(const FMX_Text* self, const FMX_Text* other, FMX_Error* err);

/* Data: a value, text with a locale or a number. The text and locale returned are the value's
 * own and live as long as the value is unchanged. */
FMX_HOST_API const FMX_Text* FM_Data_GetAsText(const FMX_Data* self, FMX_Error* err);
FMX_HOST_API const FMX_Locale* FM_Data_GetLocale(const FMX_Data* self, FMX_Error* err);
FMX_HOST_API int32_t FM_Data_GetNativeType(const FMX_Data* self, FMX_Error* err);
FMX_HOST_API int16_t FM_Data_SetAsText(FMX_Data* self, const FMX_Text* text,
                                       const FMX_Locale* locale, int32_t nativeType,
                                       FMX_Error* err);
FMX_HOST_API int16_t FM_Data_SetAsNumber(FMX_Data* self, const FMX_FixPt* number,
                                         int32_t nativeType, FMX_Error* err);

/* DataVect: the parameters of a call, indexed from 0. */
FMX_HOST_API uint32_t FM_DataVect_Size(const FMX_DataVect* self, FMX_Error* err);
FMX_HOST_API const FMX_Text* FM_DataVect_AtAsText(const FMX_DataVect* self, uint32_t position,
                                                  FMX_Error* err);
FMX_HOST_API const FMX_Data* FM_DataVect_At(const FMX_DataVect* self, uint32_t position,
                                            FMX_Error* err);

/* FixPt: a decimal number with a precision in digits. */
FMX_HOST_API FMX_FixPt* FM_FixPt_Constructor1(int32_t value, int32_t precision, FMX_Error* err);
FMX_HOST_API void FM_FixPt_Delete(FMX_FixPt* self, FMX_Error* err);
FMX_HOST_API void FM_FixPt_AssignInt(FMX_FixPt* self, int32_t value, FMX_Error* err);
FMX_HOST_API int32_t FM_FixPt_AsLong(const FMX_FixPt* self, FMX_Error* err);

/* QuadChar: a four-character plug-in ID. */
FMX_HOST_API FMX_QuadChar* FM_QuadChar_Constructor2(char c0, char c1, char c2, char c3,
                                                    FMX_Error* err);
FMX_HOST_API void FM_QuadChar_Delete(FMX_QuadChar* self, FMX_Error* err);

/* ExprEnv: evaluation in a calculation's environment, and the registry of external functions.
 * Registration copies the name and prototype; the handler must stay callable until the function
 * is unregistered. Both registry calls are class-level: they take no environment object. */
FMX_HOST_API int16_t FM_ExprEnv_Evaluate(const FMX_ExprEnv* self, const FMX_Text* expression,
                                         FMX_Data* result, FMX_Error* err);
FMX_HOST_API int16_t FM_ExprEnv_RegisterExternalFunction(const FMX_QuadChar* pluginId,
                                                         int16_t functionId, const FMX_Text* name,
                                                         const FMX_Text* prototype, int16_t minArgs,
                                                         int16_t maxArgs, uint32_t typeFlags,
                                                         FMX_ExtPluginType handler, FMX_Error* err);
FMX_HOST_API int16_t FM_ExprEnv_UnRegisterExternalFunction(const FMX_QuadChar* pluginId,
                                                           int16_t functionId, FMX_Error* err);

/* The host call block of the entry point: owned and filled by the host, borrowed by the plug-in
 * for the call (the host keeps its last block readable between calls). On 32-bit targets the
 * fields lie at the offsets below; on 64-bit targets moduleRef and resultOrBuffer are
 * pointer-wide at their natural alignment, since resultOrBuffer carries a buffer address on the
 * get-string message. The reserved bytes are the host's. */
typedef struct FMX_ExternCallStruct {
    int16_t hostVersion;     /* offset 0: the plug-in interface version the host speaks */
    uint8_t reserved2[7];    /* offsets 2 to 8 */
    uint8_t messageCode;     /* offset 9: FMX_Message... */
    uint8_t reserved10;      /* offset 10 */
    uint8_t stringKind;      /* offset 11: FMX_StringKind... on the get-string message */
    uint8_t reserved12[4];   /* offsets 12 to 15 */
    uint32_t bufferCapacity; /* offset 16: capacity of the string buffer in UTF-16 units */
    void* moduleRef;         /* offset 20, 64-bit 24: the plug-in's own module */
    intptr_t resultOrBuffer; /* offset 24, 64-bit 32: initialise result, or buffer address */
} FMX_ExternCallStruct;

enum {
    FMX_MessageInit = 0,
    FMX_MessageShutdown = 4,
    FMX_MessagePreferences = 5,
    FMX_MessageGetString = 7
};

enum { FMX_StringKindName = 128, FMX_StringKindPreferences = 129, FMX_StringKindOptions = 131 };

/* The plug-in's one exported entry point. */
typedef void (*FMX_ExternCallProc)(FMX_ExternCallStruct* block);

#ifdef __cplusplus
} /* extern "C" */

static_assert(offsetof(FMX_ExternCallStruct, hostVersion) == 0, "hostVersion offset");
static_assert(offsetof(FMX_ExternCallStruct, messageCode) == 9, "messageCode offset");
static_assert(offsetof(FMX_ExternCallStruct, stringKind) == 11, "stringKind offset");
static_assert(offsetof(FMX_ExternCallStruct, bufferCapacity) == 16, "bufferCapacity offset");
static_assert(offsetof(FMX_ExternCallStruct, moduleRef) == (sizeof(void*) == 4 ? 20 : 24),
              "moduleRef offset");
static_assert(offsetof(FMX_ExternCallStruct, resultOrBuffer) == (sizeof(void*) == 4 ? 24 : 32),
              "resultOrBuffer offset");
static_assert(sizeof(FMX_ExternCallStruct::resultOrBuffer) == sizeof(void*),
              "resultOrBuffer is pointer-wide");
#endif

#endif /* TGLOT_SHELL_HOST_FMX_HOST_H */
