// The thin C++ layer over the host's FM_ functions: the fmx classes, whose objects are the host's
// own (a pointer to one is the host's handle), the error block with its Check(), and the owning
// holders that release what the plug-in creates on every exit. Each operation calls its FM_
// function with a fresh error block and then checks it: code 1 throws std::bad_alloc, code 2 a
// generic exception, any other code passes.
#ifndef TGLOT_SHELL_HOST_FMX_H
#define TGLOT_SHELL_HOST_FMX_H

#include "fmx_host.h"

#include <cstdint>
#include <exception>
#include <new>

namespace fmx {

using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using unichar16 = FMX_UniChar;
using errcode = std::int16_t;
using ExtPluginType = FMX_ExtPluginType;

// The generic exception for a host call that failed with code 2.
class HostFailure : public std::exception {
public:
    const char* what() const noexcept override { return "host call failed"; }
};

// The error block handed to every FM_ function: version 1, then the code the call leaves.
class _fmxcpt : public FMX_Error {
public:
    _fmxcpt() : FMX_Error{FMX_ErrorBlockVersion, FMX_ErrorNone} {}
    void Check() const {
        if (code == FMX_ErrorOutOfMemory) {
            throw std::bad_alloc();
        }
        if (code == FMX_ErrorGeneral) {
            throw HostFailure();
        }
    }
};

// Host objects: never constructed or destroyed by the plug-in itself; it reaches them through
// pointers that the host hands over or that the owning holders below obtain.
class Locale {
public:
    Locale() = delete;
};

class Text {
public:
    Text() = delete;
    enum { kSize_End = FMX_TEXT_END };
    void Assign(const char* bytes, int32 encoding = 0) {
        _fmxcpt err;
        FM_Text_Assign(this, bytes, encoding, &err);
        err.Check();
    }
    void AssignWithLength(const char* bytes, uint32 byteCount, int32 encoding = 0) {
        _fmxcpt err;
        FM_Text_AssignWithLength(this, bytes, byteCount, encoding, &err);
        err.Check();
    }
    void AssignUnicode(const unichar16* units) {
        _fmxcpt err;
        FM_Text_AssignUnicode(this, units, &err);
        err.Check();
    }
    void AssignUnicodeWithLength(const unichar16* units, uint32 count) {
        _fmxcpt err;
        FM_Text_AssignUnicodeWithLength(this, units, count, &err);
        err.Check();
    }
    uint32 GetSize() const {
        _fmxcpt err;
        uint32 size = FM_Text_GetSize(this, &err);
        err.Check();
        return size;
    }
    void GetBytes(char* buffer, uint32 bufferSize, uint32 position = 0, uint32 size = kSize_End,
                  int32 encoding = 0) const {
        _fmxcpt err;
        FM_Text_GetBytes(this, buffer, bufferSize, position, size, encoding, &err);
        err.Check();
    }
    void GetUnicode(unichar16* buffer, uint32 position, uint32 size) const {
        _fmxcpt err;
        FM_Text_GetUnicode(this, buffer, position, size, &err);
        err.Check();
    }
    void AppendText(const Text& other, uint32 position = 0, uint32 size = kSize_End) {
        _fmxcpt err;
        FM_Text_AppendText(this, &other, position, size, &err);
        err.Check();
    }
    void InsertText(const Text& other, uint32 position) {
        _fmxcpt err;
        FM_Text_InsertText(this, &other, position, &err);
        err.Check();
    }
    void DeleteText(uint32 position, uint32 size = kSize_End) {
        _fmxcpt err;
        FM_Text_DeleteText(this, position, size, &err);
        err.Check();
    }
    uint32 Find(const Text& other, uint32 position) const {
        _fmxcpt err;
        uint32 found = FM_Text_Find(this, &other, position, &err);
        err.Check();
        return found;
    }
    void Lowercase() {
        _fmxcpt err;
        FM_Text_Lowercase(this, &err);
        err.Check();
    }
    bool operator==(const Text& other) const {
        _fmxcpt err;
        bool equal = FM_Text_operatorEQ(this, &other, &err);
        err.Check();
        return equal;
    }
};

class FixPt {
public:
    FixPt() = delete;
    void AssignInt(int32 value) {
        _fmxcpt err;
        FM_FixPt_AssignInt(this, value, &err);
        err.Check();
    }
    int32 AsLong() const {
        _fmxcpt err;
        int32 value = FM_FixPt_AsLong(this, &err);
        err.Check();
        return value;
    }
};

class QuadChar {
public:
    QuadChar() = delete;
};

class Data {
public:
    Data() = delete;
    enum DataType { kDTText = FMX_DataTypeText, kDTNumber = FMX_DataTypeNumber };
    const Text& GetAsText() const {
        _fmxcpt err;
        const Text* text = FM_Data_GetAsText(this, &err);
        err.Check();
        return *text;
    }
    const Locale& GetLocale() const {
        _fmxcpt err;
        const Locale* locale = FM_Data_GetLocale(this, &err);
        err.Check();
        return *locale;
    }
    int32 GetNativeType() const {
        _fmxcpt err;
        int32 type = FM_Data_GetNativeType(this, &err);
        err.Check();
        return type;
    }
    errcode SetAsText(const Text& text, const Locale& locale, int32 nativeType = kDTText) {
        _fmxcpt err;
        errcode code = FM_Data_SetAsText(this, &text, &locale, nativeType, &err);
        err.Check();
        return code;
    }
    errcode SetAsNumber(const FixPt& number, int32 nativeType = kDTNumber) {
        _fmxcpt err;
        errcode code = FM_Data_SetAsNumber(this, &number, nativeType, &err);
        err.Check();
        return code;
    }
};

class DataVect {
public:
    DataVect() = delete;
    uint32 Size() const {
        _fmxcpt err;
        uint32 size = FM_DataVect_Size(this, &err);
        err.Check();
        return size;
    }
    const Text& AtAsText(uint32 position) const {
        _fmxcpt err;
        const Text* text = FM_DataVect_AtAsText(this, position, &err);
        err.Check();
        return *text;
    }
    const Data& At(uint32 position) const {
        _fmxcpt err;
        const Data* data = FM_DataVect_At(this, position, &err);
        err.Check();
        return *data;
    }
};

class ExprEnv {
public:
    ExprEnv() = delete;
    errcode Evaluate(const Text& expression, Data& result) const {
        _fmxcpt err;
        errcode code = FM_ExprEnv_Evaluate(this, &expression, &result, &err);
        err.Check();
        return code;
    }
    static errcode RegisterExternalFunction(const QuadChar& pluginId, int16 functionId,
                                            const Text& name, const Text& prototype, int16 minArgs,
                                            int16 maxArgs, uint32 typeFlags,
                                            ExtPluginType handler) {
        _fmxcpt err;
        errcode code = FM_ExprEnv_RegisterExternalFunction(
            &pluginId, functionId, &name, &prototype, minArgs, maxArgs, typeFlags, handler, &err);
        err.Check();
        return code;
    }
    static errcode UnRegisterExternalFunction(const QuadChar& pluginId, int16 functionId) {
        _fmxcpt err;
        errcode code = FM_ExprEnv_UnRegisterExternalFunction(&pluginId, functionId, &err);
        err.Check();
        return code;
    }
};

// Owning holders: each obtains a new host object, is never copied, and releases the object when
// it goes out of scope, whichever way the scope is left, unless it gave the object up with
// release(). Releasing never fails, and releasing nothing (an empty holder) does nothing.
template <typename T>
class AutoPtrBase {
public:
    AutoPtrBase(const AutoPtrBase&) = delete;
    AutoPtrBase& operator=(const AutoPtrBase&) = delete;
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    // Gives the object up without releasing it: it is the caller's from now on, to hand to a
    // holder again later. The holder is left empty.
    T* release() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

protected:
    explicit AutoPtrBase(T* object) : object_(object) {}
    ~AutoPtrBase() = default;
    T* object_;
};

class TextAutoPtr : public AutoPtrBase<Text> {
public:
    TextAutoPtr() : AutoPtrBase(Construct()) {}
    ~TextAutoPtr() {
        _fmxcpt err;
        FM_Text_Delete(object_, &err);
    }

private:
    static Text* Construct() {
        _fmxcpt err;
        Text* text = FM_Text_Constructor1(&err);
        err.Check();
        return text;
    }
};

class FixPtAutoPtr : public AutoPtrBase<FixPt> {
public:
    FixPtAutoPtr(int32 value, int32 precision) : AutoPtrBase(Construct(value, precision)) {}
    ~FixPtAutoPtr() {
        _fmxcpt err;
        FM_FixPt_Delete(object_, &err);
    }

private:
    static FixPt* Construct(int32 value, int32 precision) {
        _fmxcpt err;
        FixPt* number = FM_FixPt_Constructor1(value, precision, &err);
        err.Check();
        return number;
    }
};

class QuadCharAutoPtr : public AutoPtrBase<QuadChar> {
public:
    QuadCharAutoPtr(char c0, char c1, char c2, char c3) : AutoPtrBase(Construct(c0, c1, c2, c3)) {}
    // Takes back an ID that an earlier holder gave up with release().
    explicit QuadCharAutoPtr(QuadChar* released) : AutoPtrBase(released) {}
    ~QuadCharAutoPtr() {
        _fmxcpt err;
        FM_QuadChar_Delete(object_, &err);
    }

private:
    static QuadChar* Construct(char c0, char c1, char c2, char c3) {
        _fmxcpt err;
        QuadChar* id = FM_QuadChar_Constructor2(c0, c1, c2, c3, &err);
        err.Check();
        return id;
    }
};

} // namespace fmx

#endif // TGLOT_SHELL_HOST_FMX_H
