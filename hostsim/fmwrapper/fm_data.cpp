// The FM_ functions of values, parameter vectors, numbers and plug-in IDs. A value is a text with
// its locale or a number; the text that a number reads as is its plain decimal form. Storing
// with a data type that the value cannot have answers code::kDataTypeRefused and changes nothing.
#include "boundary.h"
#include "host_objects.h"

#include <string>

using namespace hostsim::detail;

namespace {

const HostData& parameterAt(const FMX_DataVect* self, std::uint32_t position) {
    const HostDataVect& vect = host(self);
    if (position >= vect.items.size()) {
        throw CallFailure("parameter " + std::to_string(position) + " of " +
                          std::to_string(vect.items.size()));
    }
    return vect.items[position];
}

// Text stored as a number must read as one.
std::int16_t storeText(HostData& data, const HostText& text, const HostLocale& locale,
                       std::int32_t nativeType) {
    if (nativeType == FMX_DataTypeText) {
        data.shareText(text, locale.name);
        return 0;
    }
    const auto number = Decimal::parse(std::u16string_view(text.units.get()));
    if (nativeType != FMX_DataTypeNumber || !number) {
        return hostsim::code::kDataTypeRefused;
    }
    std::string localeName = locale.name;
    data.setNumber(*number);
    data.locale.name.swap(localeName);
    return 0;
}

// A number stored as text is the text of its decimal form, in the value's locale.
std::int16_t storeNumber(HostData& data, const HostFixPt& number, std::int32_t nativeType) {
    if (nativeType == FMX_DataTypeNumber) {
        data.setNumber(number.value);
        return 0;
    }
    if (nativeType == FMX_DataTypeText) {
        data.setText(number.value.text16(), data.locale.name);
        return 0;
    }
    return hostsim::code::kDataTypeRefused;
}

} // namespace

extern "C" {

const FMX_Text* FM_Data_GetAsText(const FMX_Data* self, FMX_Error* err) {
    return hostCall(err, [&] { return handle(host(self).text); });
}

const FMX_Locale* FM_Data_GetLocale(const FMX_Data* self, FMX_Error* err) {
    return hostCall(err, [&] { return handle(host(self).locale); });
}

int32_t FM_Data_GetNativeType(const FMX_Data* self, FMX_Error* err) {
    return hostCall(err, [&] {
        return host(self).kind == HostData::Kind::Number ? int32_t{FMX_DataTypeNumber}
                                                         : int32_t{FMX_DataTypeText};
    });
}

int16_t FM_Data_SetAsText(FMX_Data* self, const FMX_Text* text, const FMX_Locale* locale,
                          int32_t nativeType, FMX_Error* err) {
    return hostCall(err,
                    [&] { return storeText(host(self), host(text), host(locale), nativeType); });
}

int16_t FM_Data_SetAsNumber(FMX_Data* self, const FMX_FixPt* number, int32_t nativeType,
                            FMX_Error* err) {
    return hostCall(err, [&] { return storeNumber(host(self), host(number), nativeType); });
}

uint32_t FM_DataVect_Size(const FMX_DataVect* self, FMX_Error* err) {
    return hostCall(err, [&] { return static_cast<uint32_t>(host(self).items.size()); });
}

const FMX_Text* FM_DataVect_AtAsText(const FMX_DataVect* self, uint32_t position, FMX_Error* err) {
    return hostCall(err, [&] { return handle(parameterAt(self, position).text); });
}

const FMX_Data* FM_DataVect_At(const FMX_DataVect* self, uint32_t position, FMX_Error* err) {
    return hostCall(err, [&] { return handle(parameterAt(self, position)); });
}

FMX_FixPt* FM_FixPt_Constructor1(int32_t value, int32_t precision, FMX_Error* err) {
    return hostCall(err, [&] {
        auto number = std::make_unique<HostFixPt>();
        number->value.setInteger(value);
        number->precision = precision;
        return handOver(std::move(number));
    });
}

void FM_FixPt_Delete(FMX_FixPt* self, FMX_Error* err) {
    releaseCall(err, [self] { takeBack<HostFixPt>(self); });
}

void FM_FixPt_AssignInt(FMX_FixPt* self, int32_t value, FMX_Error* err) {
    hostCall(err, [&] {
        HostFixPt& number = host(self);
        number.value.setInteger(value);
    });
}

int32_t FM_FixPt_AsLong(const FMX_FixPt* self, FMX_Error* err) {
    return hostCall(err, [&] { return host(self).value.toInt32Saturated(); });
}

FMX_QuadChar* FM_QuadChar_Constructor2(char c0, char c1, char c2, char c3, FMX_Error* err) {
    return hostCall(err, [&] {
        auto id = std::make_unique<HostQuadChar>();
        id->chars = {c0, c1, c2, c3};
        return handOver(std::move(id));
    });
}

void FM_QuadChar_Delete(FMX_QuadChar* self, FMX_Error* err) {
    releaseCall(err, [self] { takeBack<HostQuadChar>(self); });
}

} // extern "C"
