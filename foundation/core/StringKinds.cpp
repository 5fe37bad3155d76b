/*
 * Builds strings over raw bytes in one of several encodings and converts text between them. The
 * copying factories end in CInlineString::copy, which puts object and text in one allocation,
 * while literals and adopted buffers go through the CString constructor. Conversions pass through
 * convertTo, which hands back the same string when its encoding already fits and otherwise has
 * convert encode a new buffer. The process-wide encodings and the null strings are shared by all
 * of this and made on first use. Sizes are in bytes and lengths in characters, and a negative
 * value asks for measuring or counting.
 */
#include "foundation/core/StringKinds.h"

#include <cstring>
#include <cwchar>

#include "foundation/core/Singleton.h"
#include "foundation/core/TextView.h"
#include "foundation/core/Transcode.h"

namespace tolv {

namespace {

// Casts back to the element type the buffer was allocated with, because delete[] through another
// type than the one given to new[] is undefined. T must therefore match the allocation.
template <class T>
void deleteArray(const Byte* data) {
    delete[] reinterpret_cast<const T*>(data);
}

// Character 0 is encoded as the terminator, so its encoded size is the room to reserve behind the
// text: 2 bytes in UTF-16, 4 in UTF-32.
int terminatorSize(const ICharEncoding& encoding) {
    return encoding.getEncodedSize(0);
}

}  // namespace

// The returned record must be stored together with its counted flag: ~CString releases the
// encoding exactly when that flag is set, so dropping or altering it leaks or over-releases the
// reference.
CString::HeldEncoding CString::hold(const P<ICharEncoding>& encoding) noexcept {
    const std::uint32_t id = encoding->getId();
    // Another encoding object may carry a built-in id; only the shared object itself is spared.
    const bool counted = encoding.get() != immortalBuiltin(id);
    if (counted) encoding->addRef();
    return {encoding.get(), id, counted};
}

// An encoding that is not a CReferencable cannot be asked whether it is immortal. The cast then
// yields null and the encoding is counted like an ordinary object.
ICharEncoding* CString::ifImmortal(const P<ICharEncoding>& encoding) {
    const auto* counted = dynamic_cast<const CReferencable*>(encoding.get());
    return counted && counted->isImmortal() ? encoding.get() : nullptr;
}

// The slower path of builtinEncoding, taken when the encoding for the id is not immortal. An id
// outside the listed ones ends at the code page encoding, and the record then carries that
// encoding's own id, not the one passed in.
CString::HeldEncoding CString::holdBuiltin(std::uint32_t id) {
    switch (id) {
        case EncodingUTF8:
            return hold(utf8Encoding());
        case EncodingUTF16:
            return hold(utf16Encoding());
        case EncodingUTF32:
            return hold(utf32Encoding());
        case EncodingLatin1:
            return hold(latin1Encoding());
        default:
            return hold(cpEncoding());
    }
}

// m_encoding starts as a bare pointer without a reference, since measuring and counting need it
// early. The caller's P keeps it alive until hold runs at the end.
CString::CString(const void* data, int byteSize, int length, bool terminated,
                 const P<ICharEncoding>& encoding, BufferMode mode, Deleter deleter)
    : m_encoding(encoding.get()) {
    const Byte* bytes = static_cast<const Byte*>(data);
    // Measuring relies on a terminator, so the text counts as terminated whatever the caller
    // passed. Null data measures as 0 bytes.
    if (byteSize < 0) {
        byteSize = bytes ? m_encoding->getTerminatedSize(bytes) : 0;
        terminated = true;
    }
    switch (mode) {
        case BufferMode::Copy: {
            // The source needs no terminator here, as one is appended to the copy. UTF-16 "ab" has
            // 4 bytes, so 6 are allocated and the terminator is written at offset 4. The deleter
            // argument is ignored, because the buffer is allocated as Byte[].
            const int terminator = terminatorSize(*m_encoding);
            Byte* buffer = new Byte[static_cast<std::size_t>(byteSize) + terminator];
            if (byteSize > 0) std::memcpy(buffer, bytes, static_cast<std::size_t>(byteSize));
            m_encoding->encode(0, buffer, byteSize + terminator, byteSize);
            m_data = buffer;
            m_terminated = true;
            m_ownsData = true;
            m_deleter = &deleteArray<Byte>;
            break;
        }
        // Without a deleter the buffer must have come from new Byte[]. Whether it is terminated is
        // taken on the caller's word unless the size was measured above.
        case BufferMode::Adopt:
            m_data = bytes;
            m_terminated = terminated;
            m_ownsData = true;
            m_deleter = deleter ? deleter : &deleteArray<Byte>;
            break;
        // m_ownsData stays false, so the destructor leaves these bytes alone.
        case BufferMode::Reference:
            m_data = bytes;
            m_terminated = terminated;
            break;
    }
    m_byteSize = byteSize;
    // Counts through m_data and m_byteSize, so both must be set before this point.
    m_length = length >= 0 ? length : m_encoding->countChars(m_data, m_byteSize, 0);
    // Held last: a constructor that throws runs no destructor to give the reference back.
    const HeldEncoding held = hold(encoding);
    m_encodingId = held.id;
    m_countsEncoding = held.counted;
}

CString::~CString() {
    if (m_ownsData && m_deleter) m_deleter(m_data);
    if (m_countsEncoding) m_encoding->release();
}

// A terminated string returns itself, not a copy. Otherwise the known length is passed on, which
// saves counting the characters again.
P<IString> CString::toTerminated() const {
    if (m_terminated) return P<IString>(const_cast<CString*>(this));
    return CInlineString::copy(m_data, m_byteSize, m_length, getEncoding());
}

CUTF8String::CUTF8String(const unsigned char* data, int byteSize, int length, bool terminated,
                         BufferMode mode, Deleter deleter)
    : CString(data, byteSize, length, terminated, utf8Encoding(), mode, deleter) {}

CUTF16String::CUTF16String(const char16_t* data, int byteSize, int length, bool terminated,
                           BufferMode mode, Deleter deleter)
    : CString(data, byteSize, length, terminated, utf16Encoding(), mode, deleter) {}

CWCharString::CWCharString(const wchar_t* data, int byteSize, int length, bool terminated,
                           BufferMode mode, Deleter deleter)
    : CString(data, byteSize, length, terminated, utf32Encoding(), mode, deleter) {}

// Turns characters into bytes: a length of 3 becomes 12 bytes. A negative length stays -1, so the
// base measures up to the terminator. The copy is terminated in both cases.
CUTF32String::CUTF32String(const char32_t* data, int length)
    : CString(data, length < 0 ? -1 : length * 4, length, length < 0, utf32Encoding(),
              BufferMode::Copy) {}

CLatin1String::CLatin1String(const char* data, int byteSize, int length, bool terminated,
                             BufferMode mode, Deleter deleter)
    : CString(data, byteSize, length, terminated, latin1Encoding(), mode, deleter) {}

CCPString::CCPString(const unsigned char* data, int byteSize, int length, bool terminated,
                     BufferMode mode, Deleter deleter)
    : CString(data, byteSize, length, terminated, cpEncoding(), mode, deleter) {}

// Given a byte size, the source may be unterminated, since make adds the terminator. Null data
// with a negative size gives an empty text.
P<IString> CInlineString::copy(const void* data, int byteSize, int length,
                               const P<ICharEncoding>& encoding) {
    const auto* bytes = static_cast<const Byte*>(data);
    if (byteSize < 0) byteSize = bytes ? encoding->getTerminatedSize(bytes) : 0;
    return make(byteSize, length, encoding, [&](Byte* text) {
        // The test keeps a null source away from memcpy, which does not allow null even for zero
        // bytes.
        if (byteSize > 0) std::memcpy(text, bytes, static_cast<std::size_t>(byteSize));
    });
}

// The base is initialized before m_owner, so owner is still intact when its data is read and is
// moved from only afterwards. Offsets give the byte size and indices the length: the "é" in UTF-8
// "aéb" runs from offset 1 to 3 and index 1 to 2, hence 2 bytes and 1 character. The slice is
// marked unterminated because the owner's text may continue behind it. m_owner is released before
// ~CString runs, which works because a referencing string never touches its bytes there.
CStringSlice::CStringSlice(P<const IString> owner, StringPosition start, StringPosition end)
    : CString(owner->getData() + start.offset, end.offset - start.offset, end.index - start.index,
              false, owner->getEncoding(), BufferMode::Reference),
      m_owner(std::move(owner)) {}

// The shared strings. Each null string is the empty text of its kind.

namespace {
// All the singletons below have the type IString, so a tag of its own for each keeps them apart.
// Reusing a tag would make two accessors share one string.
struct NullUTF8Tag {};
struct NullUTF16Tag {};
struct NullWCharTag {};
struct NullUTF32Tag {};
struct NullLatin1Tag {};
struct NullCPTag {};
struct EmptyTag {};

// Has static storage because the strings below refer to it without copying and live as long as the
// process.
const unsigned char emptyBytes[4] = {0, 0, 0, 0};
}  // namespace

const P<IString>& nullString() {
    return InitImmortalSingleton<NullUTF8Tag, IString>([] {
        return P<IString>(new TNullString<unsigned char, CUTF8String>(emptyBytes, 0, 0, true,
                                                                      BufferMode::Reference),
                          adopt);
    });
}

const P<IString>& utf16NullString() {
    return InitImmortalSingleton<NullUTF16Tag, IString>([] {
        return P<IString>(
            new TNullString<unsigned char, CUTF16String>(reinterpret_cast<const char16_t*>(u""), 0,
                                                         0, true, BufferMode::Reference),
            adopt);
    });
}

const P<IString>& wcharNullString() {
    return InitImmortalSingleton<NullWCharTag, IString>([] {
        return P<IString>(
            new TNullString<wchar_t, CWCharString>(L"", 0, 0, true, BufferMode::Reference), adopt);
    });
}

// Unlike the other null strings this one owns a small buffer, because CUTF32String copies its
// text.
const P<IString>& utf32NullString() {
    return InitImmortalSingleton<NullUTF32Tag, IString>(
        [] { return P<IString>(new TNullString<unsigned int, CUTF32String>(U"", 0), adopt); });
}

const P<IString>& latin1NullString() {
    return InitImmortalSingleton<NullLatin1Tag, IString>([] {
        return P<IString>(
            new TNullString<char, CLatin1String>("", 0, 0, true, BufferMode::Reference), adopt);
    });
}

const P<IString>& cpNullString() {
    return InitImmortalSingleton<NullCPTag, IString>([] {
        return P<IString>(new TNullString<unsigned char, CCPString>(emptyBytes, 0, 0, true,
                                                                    BufferMode::Reference),
                          adopt);
    });
}

// Not a TNullString, so isNull is false: convertTo treats it as ordinary text and does not replace
// it with the null string of the target kind.
const P<IString>& emptyString() {
    return InitImmortalSingleton<EmptyTag, IString>([] {
        return P<IString>(new CUTF8String(emptyBytes, 0, 0, true, BufferMode::Reference), adopt);
    });
}

// Factories.

namespace {
// adopt lets the pointer take over the new object's first reference instead of adding a second
// one, which would never be released.
template <class Kind, class... Args>
String make(Args&&... args) {
    return String(P<IString>(new Kind(std::forward<Args>(args)...), adopt));
}

// The result is a CInlineString whatever the encoding, so code must tell strings apart by encoding
// id and not by casting to a kind such as CLatin1String.
String copyText(const void* data, int byteSize, int length, const P<ICharEncoding>& encoding) {
    return String(CInlineString::copy(data, byteSize, length, encoding));
}
}  // namespace

String makeLatin1StringCopy(const char* text) {
    if (!text) return String(latin1NullString());
    return copyText(text, -1, -1, latin1Encoding());
}

// Latin-1 uses one byte per character, so one number serves as both size and length. A negative
// one makes both be found from the terminator.
String makeLatin1String(const char* text, int length) {
    if (!text) return String(latin1NullString());
    return copyText(text, length, length, latin1Encoding());
}

// The buffer must come from new char[] and be NUL-terminated, as its size is measured. The string
// owns it from here on, and the caller must not free it.
String adoptLatin1String(char* buffer) {
    return make<CLatin1String>(buffer, -1, -1, true, BufferMode::Adopt, &deleteArray<char>);
}

// byteLength counts bytes, and the characters are left to the encoding because one may take up to
// four bytes in UTF-8.
String makeUTF8String(const char* bytes, int byteLength) {
    if (!bytes) return String(nullString());
    return copyText(bytes, byteLength, -1, utf8Encoding());
}

String makeUTF8String(const char8_t* bytes, int byteLength) {
    return makeUTF8String(reinterpret_cast<const char*>(bytes), byteLength);
}

String makeWCharStringCopy(const wchar_t* text) {
    if (!text) return String(wcharNullString());
    return copyText(text, -1, -1, utf32Encoding());
}

// length counts wchar_t elements of 4 bytes each, so 3 becomes 12 bytes.
String makeWCharString(const wchar_t* text, int length) {
    if (!text) return String(wcharNullString());
    return copyText(text, length < 0 ? -1 : length * 4, -1, utf32Encoding());
}

String adoptWCharString(wchar_t* buffer) {
    return make<CWCharString>(buffer, -1, -1, true, BufferMode::Adopt, &deleteArray<wchar_t>);
}

// Takes bytes, whereas makeUTF16String takes 16-bit units. With an explicit size the string is
// marked unterminated even if a NUL follows, so a later toTerminated makes a copy.
String adoptUTF16String(char16_t* buffer, int byteLength) {
    return make<CUTF16String>(buffer, byteLength, -1, byteLength < 0, BufferMode::Adopt,
                              &deleteArray<char16_t>);
}

// length counts 16-bit units: 3 becomes 6 bytes. It is not passed on as the character count, since
// a surrogate pair is two units but one character.
String makeUTF16String(const char16_t* text, int length) {
    if (!text) return String(utf16NullString());
    return copyText(text, length < 0 ? -1 : length * 2, -1, utf16Encoding());
}

String makeUTF32String(const char32_t* text) {
    if (!text) return String(utf32NullString());
    return copyText(text, -1, -1, utf32Encoding());
}

String makeUTF32StringTerminated(const char32_t* text) {
    return makeUTF32String(text);
}

String makeCPString(const char* text) {
    if (!text) return String(cpNullString());
    return copyText(text, -1, -1, cpEncoding());
}

// Refers to the characters without copying, so they must outlive the string, as literals do. For a
// buffer that may change or be freed use fromNarrowCopy.
String String::fromNarrowLiteral(const char* literal) {
    if (!literal) return String();
    return make<CLatin1String>(literal, -1, -1, true, BufferMode::Reference);
}

String String::fromNarrowCopy(const char* text) {
    if (!text) return String();
    return copyText(text, -1, -1, latin1Encoding());
}

String String::fromWideLiteral(const wchar_t* literal) {
    if (!literal) return String(wcharNullString());
    return make<CWCharString>(literal, -1, -1, true, BufferMode::Reference);
}

String String::fromWideCopy(const wchar_t* text) {
    return makeWCharStringCopy(text);
}

// Conversions.

namespace {

// Optional lets a conversion return an unterminated string of the right encoding, such as a slice,
// without copying it. The caller must then go by the byte size.
enum class Termination { Required, Optional };

// Measures, allocates once and encodes; characters the target cannot hold are left out.
P<IString> convert(const IString& source, const P<ICharEncoding>& target) {
    // For encoding pairs that transcode handles directly. Its buffer is adopted without a deleter,
    // so it must be terminated and come from new Byte[].
    if (detail::canTranscode(source.getEncodingId(), target->getId())) {
        const detail::TranscodeResult r = detail::transcode(
            source.getData(), source.getByteSize(), source.getEncodingId(), target->getId());
        return newObject<CString>(r.buffer, r.byteSize, r.length, true, target, BufferMode::Adopt);
    }
    const detail::TextView view = detail::TextView::of(source);
    // The first pass adds up sizes and counts only characters the target can hold: sizes 1, 0 and
    // 2 give a total of 3 and a count of 2.
    int total = 0;
    int count = 0;
    view.forEach([&](std::int32_t cp, int) {
        const int n = target->getEncodedSize(cp);
        if (n > 0) {
            total += n;
            ++count;
        }
    });
    const int terminator = terminatorSize(*target);
    Byte* buffer = new Byte[static_cast<std::size_t>(total) + terminator];
    int offset = 0;
    // The second pass must write just the bytes the first one announced. The limit is total,
    // without the terminator's room, which the next call adds when it writes character 0 behind
    // the text.
    view.forEach([&](std::int32_t cp, int) { offset = target->encode(cp, buffer, total, offset); });
    target->encode(0, buffer, total + terminator, total);
    return newObject<CString>(buffer, total, count, true, target, BufferMode::Adopt);
}

// Null is tested first, so that it stays null across a conversion and takes on the target's kind.
// Text already in the encoding is returned as it is, except that an unterminated one is copied
// when a terminator is required: a UTF-8 slice is copied by toUTF8String but not by
// toUTF8StringUnterminated. Whatever convert makes is terminated.
String convertTo(const String& text, std::uint32_t id, const P<ICharEncoding>& encoding,
                 const P<IString>& kindNull, Termination termination) {
    if (text->isNull()) return String(kindNull);
    if (text->hasEncoding(id)) {
        if (termination == Termination::Optional || text->isTerminated()) return text;
        return String(text->toTerminated());
    }
    return String(convert(*text, encoding));
}

}  // namespace

String toWCharString(const String& text) {
    return convertTo(text, EncodingUTF32, utf32Encoding(), wcharNullString(),
                     Termination::Required);
}

String toUTF16String(const String& text) {
    return convertTo(text, EncodingUTF16, utf16Encoding(), utf16NullString(),
                     Termination::Required);
}

String toUTF8String(const String& text) {
    return convertTo(text, EncodingUTF8, utf8Encoding(), nullString(), Termination::Required);
}

String toUTF8StringUnterminated(const String& text) {
    return convertTo(text, EncodingUTF8, utf8Encoding(), nullString(), Termination::Optional);
}

String toLatin1String(const String& text) {
    return convertTo(text, EncodingLatin1, latin1Encoding(), latin1NullString(),
                     Termination::Required);
}

String toLatin1StringUnterminated(const String& text) {
    return convertTo(text, EncodingLatin1, latin1Encoding(), latin1NullString(),
                     Termination::Optional);
}

String toCPString(const String& text) {
    return convertTo(text, EncodingCodePage, cpEncoding(), cpNullString(), Termination::Required);
}

// Differs from toWCharString only in the null string it returns, as both use UTF-32.
String toUTF32String(const String& text) {
    return convertTo(text, EncodingUTF32, utf32Encoding(), utf32NullString(),
                     Termination::Required);
}

// Tells beforehand whether converting would drop or alter a character. For Latin-1 the code point
// is compared as well, so U+20AC, above 0xFF, counts as a loss whatever size the encoding reports.
// An empty text is lossless.
bool convertsWithoutLoss(const IString& text, const ICharEncoding& target) {
    bool lossless = true;
    const bool latin1 = target.getId() == EncodingLatin1;
    detail::TextView::of(text).forEach([&](std::int32_t cp, int) {
        if (target.getEncodedSize(cp) == 0 || (latin1 && cp > 0xFF)) lossless = false;
    });
    return lossless;
}

// Copies by byte size, so no terminator is needed and embedded NULs are kept. The local string
// keeps the bytes alive during the copy, and a null string gives an empty result.
std::string toStdString(const String& text) {
    const String utf8 = toUTF8StringUnterminated(text);
    return std::string(reinterpret_cast<const char*>(utf8->getData()),
                       static_cast<std::size_t>(utf8->getByteSize()));
}

}  // namespace tolv
