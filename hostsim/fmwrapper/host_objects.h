// The host's own objects behind the opaque fmx handles (a handle that a plug-in holds is a
// pointer to one of these), the live count of each kind, and the casts between handles and
// objects at the FM_ boundary.
#ifndef TGLOT_HOSTSIM_FMWRAPPER_HOST_OBJECTS_H
#define TGLOT_HOSTSIM_FMWRAPPER_HOST_OBJECTS_H

#include "decimal.h"
#include "shell/host/fmx_host.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hostsim::detail {

// The locale that text literals, results and new values carry unless a function sets another.
constexpr const char* kDefaultLocaleName = "en_US";

enum class ObjectKind { Text, Data, DataVect, FixPt, QuadChar, Locale, ExprEnv };
constexpr std::size_t kObjectKindCount = 7;

// Process-wide by nature: every object of the host, wherever it was made, is counted here;
// inline, so that making and releasing an object costs no calls for its count.
inline std::array<long, kObjectKindCount>& liveCounts() noexcept {
    static std::array<long, kObjectKindCount> counts{};
    return counts;
}

inline void noteCreated(ObjectKind kind) noexcept {
    ++liveCounts()[static_cast<std::size_t>(kind)];
}
inline void noteDestroyed(ObjectKind kind) noexcept {
    --liveCounts()[static_cast<std::size_t>(kind)];
}
inline long liveCount(ObjectKind kind) noexcept {
    return liveCounts()[static_cast<std::size_t>(kind)];
}

// Counts every object of its kind from construction (copies included) to destruction.
template <ObjectKind Kind>
class LiveCounted {
protected:
    LiveCounted() noexcept { noteCreated(Kind); }
    LiveCounted(const LiveCounted&) noexcept { noteCreated(Kind); }
    LiveCounted& operator=(const LiveCounted&) noexcept = default;
    ~LiveCounted() { noteDestroyed(Kind); }
};

// The code units of a text, in one of three forms: its own string; a string shared with other
// texts, copied only when one of them is changed (a value that stores a text keeps the text's
// storage, as a host whose texts share storage does, instead of copying a 16 MiB result); or a
// string lent by the caller of a registered function for that call alone (the parameters, which
// plug-ins only read). Readers see the same units in every form; the first change makes them the
// text's own.
class TextUnits {
public:
    const std::u16string& get() const noexcept {
        if (lent_ != nullptr) {
            return *lent_;
        }
        return shared_ ? *shared_ : own_;
    }

    // The units to change in place, made the text's own first.
    std::u16string& edit();

    void assign(std::u16string units);

    // These units become the ASCII characters, in the text's own room when it has enough (a
    // number's text, stored again and again); on failure they are as they were.
    void assignAscii(std::string_view ascii);

    // These units become those of source: shared with it; or copied when source only borrows its
    // units, whose lender outlives the call but not necessarily this text, or when they are at
    // most kCopiedUnits, which cost no more to copy than to share (one allocation either way,
    // without the shared storage's counts).
    void shareFrom(const TextUnits& source);
    static constexpr std::size_t kCopiedUnits = 256;

    // Borrows units that outlive this text and do not change while it reads them.
    void lend(const std::u16string& units) noexcept;

    // The units, moved out where no other text shares them, and the text left empty.
    std::u16string take();

private:
    // These units become a copy of units, in the text's own room when it has enough.
    void copy(const std::u16string& units);

    // Changing the form of a text changes none of its units, so a text that is only read (the
    // source of a share) may take the shared form.
    mutable std::u16string own_;
    mutable std::shared_ptr<std::u16string> shared_;
    const std::u16string* lent_ = nullptr;
};

struct HostText : LiveCounted<ObjectKind::Text> {
    TextUnits units;
};

struct HostLocale : LiveCounted<ObjectKind::Locale> {
    std::string name = kDefaultLocaleName;
};

struct HostFixPt : LiveCounted<ObjectKind::FixPt> {
    Decimal value;
    std::int32_t precision = 0; // kept as given; it rounds nothing
};

struct HostQuadChar : LiveCounted<ObjectKind::QuadChar> {
    std::array<char, 4> chars{};
    std::string id() const { return std::string(chars.begin(), chars.end()); }
};

// A value: a text with its locale, or a number whose text is its decimal form. The text and
// locale are the value's own objects, so that plug-ins can borrow them as handles.
struct HostData : LiveCounted<ObjectKind::Data> {
    enum class Kind { Text, Number };
    Kind kind = Kind::Text;
    HostText text;
    HostLocale locale;
    Decimal number;

    void setText(std::u16string units, std::string localeName);
    void shareText(const HostText& source, std::string localeName);
    void setNumber(const Decimal& value);
};

struct HostDataVect : LiveCounted<ObjectKind::DataVect> {
    std::vector<HostData> items;
};

// A calculation's environment: the depth of the call running now (starting from the depth of
// the call that began the calculation), so that calculations nested through plug-ins share one
// nesting limit.
struct HostExprEnv : LiveCounted<ObjectKind::ExprEnv> {
    mutable int depth = 0;
};

// A handle that the boundary cannot use: the FM_ call fails with the general failure code.
class CallFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Handle to object, for every kind: a null handle fails the call rather than the process.
template <typename Host, typename Handle>
Host& hostObject(Handle* handle) {
    if (handle == nullptr) {
        throw CallFailure("null object handed to the host");
    }
    return *reinterpret_cast<Host*>(handle);
}

template <typename Host, typename Handle>
const Host& hostObject(const Handle* handle) {
    if (handle == nullptr) {
        throw CallFailure("null object handed to the host");
    }
    return *reinterpret_cast<const Host*>(handle);
}

inline HostText& host(FMX_Text* h) {
    return hostObject<HostText>(h);
}
inline const HostText& host(const FMX_Text* h) {
    return hostObject<HostText>(h);
}
inline HostData& host(FMX_Data* h) {
    return hostObject<HostData>(h);
}
inline const HostData& host(const FMX_Data* h) {
    return hostObject<HostData>(h);
}
inline const HostDataVect& host(const FMX_DataVect* h) {
    return hostObject<HostDataVect>(h);
}
inline HostFixPt& host(FMX_FixPt* h) {
    return hostObject<HostFixPt>(h);
}
inline const HostFixPt& host(const FMX_FixPt* h) {
    return hostObject<HostFixPt>(h);
}
inline const HostQuadChar& host(const FMX_QuadChar* h) {
    return hostObject<HostQuadChar>(h);
}
inline const HostLocale& host(const FMX_Locale* h) {
    return hostObject<HostLocale>(h);
}
inline const HostExprEnv& host(const FMX_ExprEnv* h) {
    return hostObject<HostExprEnv>(h);
}

// Object to handle.
inline FMX_Text* handle(HostText& o) {
    return reinterpret_cast<FMX_Text*>(&o);
}
inline const FMX_Text* handle(const HostText& o) {
    return reinterpret_cast<const FMX_Text*>(&o);
}
inline FMX_Data* handle(HostData& o) {
    return reinterpret_cast<FMX_Data*>(&o);
}
inline const FMX_Data* handle(const HostData& o) {
    return reinterpret_cast<const FMX_Data*>(&o);
}
inline const FMX_DataVect* handle(const HostDataVect& o) {
    return reinterpret_cast<const FMX_DataVect*>(&o);
}
inline FMX_FixPt* handle(HostFixPt& o) {
    return reinterpret_cast<FMX_FixPt*>(&o);
}
inline FMX_QuadChar* handle(HostQuadChar& o) {
    return reinterpret_cast<FMX_QuadChar*>(&o);
}
inline const FMX_Locale* handle(const HostLocale& o) {
    return reinterpret_cast<const FMX_Locale*>(&o);
}
inline const FMX_ExprEnv* handle(const HostExprEnv& o) {
    return reinterpret_cast<const FMX_ExprEnv*>(&o);
}

// Ownership across the boundary: a constructor hands its new object over as a handle; the
// matching release takes it back (a null handle releases nothing).
template <typename Host>
auto handOver(std::unique_ptr<Host> object) {
    return handle(*object.release());
}

template <typename Host, typename Handle>
std::unique_ptr<Host> takeBack(Handle* h) {
    return std::unique_ptr<Host>(reinterpret_cast<Host*>(h));
}

} // namespace hostsim::detail

#endif // TGLOT_HOSTSIM_FMWRAPPER_HOST_OBJECTS_H
