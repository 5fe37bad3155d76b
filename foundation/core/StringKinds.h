// The one string implementation and the kinds that fix its encoding.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "foundation/core/String.h"

namespace tolv {

enum class BufferMode {
    Copy,       // a new buffer with a terminator; the string owns it
    Adopt,      // the caller's heap buffer becomes the string's
    Reference,  // the caller keeps the bytes alive and unchanged for the string's lifetime
};

class CString : public CObject, public IString {
public:
    // How an adopted buffer is given back: each adopting factory knows the element type its
    // caller allocated with new[].
    using Deleter = void (*)(const Byte*);

    // A byte size of -1 means the text is NUL-terminated; a length of -1 means the encoding
    // counts the characters.
    CString(const void* data, int byteSize, int length, bool terminated,
            const P<ICharEncoding>& encoding, BufferMode mode, Deleter deleter = nullptr);
    ~CString() override;

    int compare(const IBase& other) const override;
    using IString::compare;
    TOLV_STRING_OPERATIONS(override)

    bool isNull() const override { return false; }
    std::uint32_t getEncodingId() const override { return m_encodingId; }
    bool hasEncoding(std::uint32_t id) const override { return m_encodingId == id; }
    P<ICharEncoding> getEncoding() const override { return P<ICharEncoding>(m_encoding); }
    int getLength() const override { return m_length; }
    bool isEmpty() const override { return m_length == 0; }
    bool isTerminated() const override { return m_terminated; }
    P<IString> toTerminated() const override;
    const Byte* getData() const override { return m_data; }
    int getByteSize() const override { return m_byteSize; }

    // The encoding without a reference added, for the algorithms.
    const ICharEncoding& encoding() const { return *m_encoding; }

protected:
    // An encoding as a string holds it. The process-wide encodings are immortal: holding one
    // needs no count, which spares every string two virtual calls on the shared object.
    struct HeldEncoding {
        ICharEncoding* encoding;
        std::uint32_t id;
        bool counted;
    };
    // The process-wide encoding with that id (one of EncodingId), held without a count. Inline,
    // so that a constant id leaves one load and a test.
    static HeldEncoding builtinEncoding(std::uint32_t id) {
        if (ICharEncoding* encoding = immortalBuiltin(id)) return {encoding, id, false};
        return holdBuiltin(id);
    }
    // The immortal process-wide encoding with that id, or null.
    static ICharEncoding* immortalBuiltin(std::uint32_t id) {
        switch (id) {
            case EncodingUTF8:
                return immortal<utf8Encoding>();
            case EncodingUTF16:
                return immortal<utf16Encoding>();
            case EncodingUTF32:
                return immortal<utf32Encoding>();
            case EncodingLatin1:
                return immortal<latin1Encoding>();
            case EncodingCodePage:
                return immortal<cpEncoding>();
            default:
                return nullptr;
        }
    }
    // The accessor's encoding when it is immortal, looked at once.
    template <P<ICharEncoding>& (*Accessor)()>
    static ICharEncoding* immortal() {
        static ICharEncoding* const encoding = ifImmortal(Accessor());
        return encoding;
    }

    // Whether destroying the string would do nothing but free its memory: it owns no buffer
    // and holds no counted encoding.
    bool holdsNothing() const noexcept { return !m_ownsData && !m_countsEncoding; }

    // Text a kind has laid out itself: terminated, referenced, not owned.
    CString(const Byte* text, int byteSize, int length, HeldEncoding encoding)
        : m_data(text),
          m_byteSize(byteSize),
          m_terminated(true),
          m_countsEncoding(encoding.counted),
          m_encoding(encoding.encoding),
          m_encodingId(encoding.id),
          m_length(length >= 0 ? length : m_encoding->countChars(text, byteSize, 0)) {}

    // Adds the reference that a counted encoding needs.
    static HeldEncoding hold(const P<ICharEncoding>& encoding) noexcept;
    static HeldEncoding holdBuiltin(std::uint32_t id);
    // The encoding when it is immortal, as the accessors make the process-wide ones; else null,
    // and strings count it like any object.
    static ICharEncoding* ifImmortal(const P<ICharEncoding>& encoding);

private:
    const Byte* m_data = nullptr;
    int m_byteSize = 0;
    bool m_terminated = false;
    bool m_ownsData = false;
    bool m_countsEncoding = false;
    // One reference to it when m_countsEncoding.
    ICharEncoding* m_encoding = nullptr;
    // The encoding's id, asked for by nearly every operation on two strings.
    std::uint32_t m_encodingId = 0;
    int m_length = 0;
    // The hash once computed; 0 while not yet known (the empty text hashes to 0 anyway). The
    // text never changes, so racing threads can only store the same value.
    mutable std::atomic<std::uint32_t> m_hash{0};
    Deleter m_deleter = nullptr;
};

// The kinds only fix the encoding and the element type of their data.
class CUTF8String : public CString {
public:
    CUTF8String(const unsigned char* data, int byteSize, int length, bool terminated,
                BufferMode mode, Deleter deleter = nullptr);
};

class CUTF16String : public CString {
public:
    CUTF16String(const char16_t* data, int byteSize, int length, bool terminated, BufferMode mode,
                 Deleter deleter = nullptr);
};

// Wide text: wchar_t is 32 bits on this platform, so wide strings are UTF-32.
class CWCharString : public CString {
public:
    CWCharString(const wchar_t* data, int byteSize, int length, bool terminated, BufferMode mode,
                 Deleter deleter = nullptr);
};

class CUTF32String : public CString {
public:
    // Takes a length in characters (-1: NUL-terminated) and always copies.
    CUTF32String(const char32_t* data, int length);
};

class CLatin1String : public CString {
public:
    CLatin1String(const char* data, int byteSize, int length, bool terminated, BufferMode mode,
                  Deleter deleter = nullptr);
};

class CCPString : public CString {
public:
    CCPString(const unsigned char* data, int byteSize, int length, bool terminated, BufferMode mode,
              Deleter deleter = nullptr);
};

// A string whose text lives in the same allocation, right behind the object: one allocation
// instead of two, and the text lies next to the object that points at it.
class CInlineString final : public CString {
public:
    // Room for `byteSize` bytes and the terminator; fill(buffer) writes the text, and must not
    // throw. A length of -1 means the encoding counts the characters.
    template <class Fill>
    static P<IString> make(int byteSize, int length, const P<ICharEncoding>& encoding,
                           Fill&& fill) {
        return build(byteSize, length, fill, [&] { return hold(encoding); });
    }
    // The same in one of the process-wide encodings, named by its id.
    template <class Fill>
    static P<IString> make(int byteSize, int length, std::uint32_t builtinEncodingId, Fill&& fill) {
        return build(byteSize, length, fill, [&] { return builtinEncoding(builtinEncodingId); });
    }
    // A copy of the bytes; the arguments are those of a copying CString.
    static P<IString> copy(const void* data, int byteSize, int length,
                           const P<ICharEncoding>& encoding);

    // Frees what make allocated, the text included.
    static void operator delete(void* memory) noexcept { ::operator delete(memory); }

    // The last holder of a string that holds nothing frees its memory without running the
    // destructors, whose only work would be to rewrite the vtable pointers of each base class
    // of the virtual hierarchy, step by step. Ending an object's lifetime by freeing its storage
    // is allowed when nothing depends on its destructor.
    void release() const override {
        if (!dropReference()) return;
        if (holdsNothing()) {
            ::operator delete(const_cast<CInlineString*>(this));
        } else {
            delete this;
        }
    }

private:
    static constexpr std::size_t TerminatorRoom = 4;

    // The encoding is held only once nothing can throw any more, so no reference is lost.
    template <class Fill, class Hold>
    static P<IString> build(int byteSize, int length, Fill& fill, Hold hold) {
        void* memory = ::operator new(sizeof(CInlineString) + static_cast<std::size_t>(byteSize) +
                                      TerminatorRoom);
        Byte* text = static_cast<Byte*>(memory) + sizeof(CInlineString);
        fill(text);
        // Every encoding writes character 0 as zero bytes, four at most.
        std::memset(text + byteSize, 0, TerminatorRoom);
        return P<IString>(new (memory) CInlineString(text, byteSize, length, hold()), adopt);
    }

    CInlineString(const Byte* text, int byteSize, int length, HeldEncoding encoding)
        : CString(text, byteSize, length, encoding) {}
};

// The empty text of a kind, told apart from it only by isNull.
template <class Element, class Kind>
class TNullString : public Kind {
public:
    template <class... Args>
    explicit TNullString(Args&&... args) : Kind(std::forward<Args>(args)...) {}
    bool isNull() const override { return true; }
};

// A range of bytes inside another string; keeps the other string alive.
class CStringSlice : public CString {
public:
    CStringSlice(P<const IString> owner, StringPosition start, StringPosition end);

private:
    P<const IString> m_owner;
};

}  // namespace tolv
