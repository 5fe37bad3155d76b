// printf-style formatting with the arguments pushed one at a time, so that each value is checked
// against the field it fills: a mismatch raises an exception instead of being undefined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/String.h"

namespace tolv {

// Use: construct with the format, push one value per "*" and per field in the order they
// appear, then take `result`. Text between fields is copied as soon as the formatter reaches it;
// an invalid field is therefore reported by the push (or the constructor) before it. A failed
// push leaves the formatter as it was. The result is Latin-1 text when every character fits,
// otherwise UTF-8, so no character of the format or of an argument is lost.
class CStringFormat : public CObject {
public:
    explicit CStringFormat(const String& format);
    ~CStringFormat() override;
    CStringFormat(const CStringFormat&) = delete;
    CStringFormat& operator=(const CStringFormat&) = delete;

    // Integers travel as 64-bit values; `isSigned` tells how "d", "i" and "u" print them.
    CStringFormat& pushInt64(std::int64_t value, bool isSigned);
    CStringFormat& pushInt(std::int32_t value);
    CStringFormat& pushUInt(std::uint32_t value);
    CStringFormat& pushDouble(double value);
    CStringFormat& pushChar(std::int32_t codePoint);
    CStringFormat& pushString(const String& text);

    // Raises CInvalidObjectStateError until every field has its argument.
    String toString() const override;
    String result() const { return toString(); }

private:
    enum FieldClass {
        NoField = 0,
        IntegerField = 1,
        FloatField = 2,
        CharField = 3,
        StringField = 4
    };

    struct Field {
        FieldClass fieldClass = NoField;
        char32_t conversion = 0;
        bool widthPending = false;
        bool precisionPending = false;
        std::int32_t width = -1;
        std::int32_t precision = -1;
        bool zeroFill = false;
        bool leftJustify = false;
        bool alternateForm = false;
        bool alwaysSign = false;
        bool spaceForSign = false;
        // "%" and the flag characters as written.
        std::string directive = "%";
    };

    template <class Step>
    CStringFormat& guarded(Step&& step);
    void parseNextField();
    void finish();
    void formatInteger(std::uint64_t bits, bool isSigned);
    // The field as the C library reads it: flags, width, precision, conversion.
    std::string completedDirective(char conversion, bool withPrecision) const;
    template <class Value>
    void formatWithCLibrary(const std::string& directive, std::size_t capacity, Value value);
    void appendPadded(std::u32string_view text);
    bool setPendingNumber(std::int64_t value);

    std::u32string m_format;
    // Where parsing continues; npos once the format is used up.
    std::size_t m_cursor = 0;
    Field m_field;
    std::u32string m_result;
    String m_text;
    // Reused from field to field for the C library's output; only grows.
    std::vector<char> m_work;
};

}  // namespace tolv
