/*
 * Turns a tree of keys and typed values into XML text and back, and converts numbers and strings
 * to and from the bytes a value holds. Writing goes from writeKeyStoreText down through writeNode
 * and writeValue, which choose readable text only when encoding that text again gives the same
 * bytes, and hex otherwise. Reading feeds the text to CKeyTreeBuilder, whose handlers follow the
 * open elements on a stack and rebuild the bytes with the same helpers the writer checked against.
 * The two directions therefore depend on each other: a change to an escape, an attribute or a byte
 * helper on one side has to be matched on the other.
 */
#include "foundation/platform/SettingsTree.h"

#include <glib.h>

#include <cstring>
#include <utility>

#include "foundation/platform/XmlReader.h"

namespace tolv::settings {

namespace {

const char* const Header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// A settings file is read whole into memory; none comes near this.
constexpr std::size_t MaxFileBytes = std::size_t{64} << 20;

// Valid UTF-8, where a NUL counts as a character like any other.
bool isUTF8(const std::string& text) {
    // With a length given, g_utf8_validate refuses a NUL, so each run between NULs is checked on
    // its own. The <= admits the empty run after a trailing NUL; the last run moves start past the
    // size and ends the loop.
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\0', start);
        if (end == std::string::npos) end = text.size();
        if (!g_utf8_validate(text.data() + start, static_cast<gssize>(end - start), nullptr))
            return false;
        start = end + 1;
    }
    return true;
}

// Whether the UTF-8 text holds only characters an XML document can carry (no NUL, no other
// control character than tab and line ends, no U+FFFE or U+FFFF).
bool isXmlText(const std::string& text) {
    // This must come first: g_utf8_get_char and g_utf8_next_char below are only defined on valid
    // UTF-8. It also refuses an embedded NUL.
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return false;
    for (const char* p = text.data(); p != text.data() + text.size(); p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        const bool allowed = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
                             (c >= 0xE000 && c <= 0xFFFD) || c >= 0x10000;
        if (!allowed) return false;
    }
    return true;
}

bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Takes a length because the parser hands over character data without a terminating NUL.
bool isXmlSpaceOnly(const char* text, int length) {
    for (int i = 0; i < length; ++i)
        if (!isXmlSpace(text[i])) return false;
    return true;
}

enum class Escape { Attribute, Content };

// Escapes what XML gives a meaning to; in an attribute also the white space that a reader would
// turn into plain spaces, in content the carriage return that a reader would turn into a line
// feed.
void appendEscaped(std::string& out, const std::string& text, Escape where) {
    // Going byte by byte is enough for UTF-8: the bytes of a multi-byte character are all 0x80 or
    // above and match none of the cases.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            // Escaped in content too, because XML does not allow the sequence "]]>" to stand there
            // as plain text.
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += where == Escape::Attribute ? "&quot;" : "\"";
                break;
            case '\t':
                out += where == Escape::Attribute ? "&#x9;" : "\t";
                break;
            case '\n':
                out += where == Escape::Attribute ? "&#xA;" : "\n";
                break;
            case '\r':
                out += "&#xD;";
                break;
            default:
                out += c;
        }
    }
}

// The high half of each byte comes first, so 0x2A becomes "2a", the order in which decodeHex joins
// the digits again.
void appendHex(std::string& out, const std::uint8_t* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = bytes[i];
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
}

// A name as readable text, or as the hex of its UTF-8 bytes when it holds characters that XML
// cannot carry.
void appendName(std::string& out, const std::string& name) {
    if (isXmlText(name)) {
        out += " name=\"";
        appendEscaped(out, name, Escape::Attribute);
    } else {
        out += " hex-name=\"";
        appendHex(out, reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
    }
    out += '"';
}

// The kinds that may be written without a size; startValue refuses the text form for the others.
bool isTextKind(std::uint32_t kind) {
    return kind == KindString || kind == KindExpandString || kind == KindMultiString;
}

// The bytes of a multi-string value: each string with its terminator, then an empty one.
std::vector<std::uint8_t> multiStringValueData(const std::vector<std::string>& texts) {
    // The list {"a"} gives 61 00 00 00 00 00: the unit of "a", its terminator and the closing
    // empty string. An empty list gives just 00 00.
    std::vector<std::uint8_t> data;
    for (const std::string& text : texts) {
        const std::vector<std::uint8_t> one = stringValueData(text);
        data.insert(data.end(), one.begin(), one.end());
    }
    data.push_back(0);
    data.push_back(0);
    return data;
}

// The text of a string value when writing it as text gives back exactly its bytes.
std::optional<std::string> readableString(const std::vector<std::uint8_t>& data) {
    // The comparison with the encoded text catches what decoding forgives. The bytes 61 00, with
    // no terminator, decode to "a" but encode to 61 00 00 00, so such a value is kept as hex; so
    // is one with an odd last byte.
    std::optional<std::string> text = textOfValueData(data);
    if (!text || !isXmlText(*text) || stringValueData(*text) != data) return std::nullopt;
    return text;
}

// The texts of a multi-string value when writing them as texts gives back exactly its bytes.
std::optional<std::vector<std::string>> readableStrings(const std::vector<std::uint8_t>& data) {
    // Walks the data by 16-bit units; each zero unit closes the string that began at start.
    if (data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
    std::vector<std::string> texts;
    std::size_t start = 0;
    for (std::size_t at = 0; at < data.size(); at += 2) {
        if (data[at] != 0 || data[at + 1] != 0) continue;
        // A zero unit right at the start of a string is the empty string that ends the list. In 61
        // 00 00 00 00 00 the zero at 2 closes "a" and moves start to 4, where the next zero stops
        // the loop.
        if (at == start) break;
        std::optional<std::string> text = readableString(
            std::vector<std::uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(start),
                                      data.begin() + static_cast<std::ptrdiff_t>(at + 2)));
        if (!text) return std::nullopt;
        texts.push_back(std::move(*text));
        start = at + 2;
    }
    // Refuses a list without its closing empty string as well as one with bytes after it: the loop
    // accepts both, but they would not be given back.
    if (multiStringValueData(texts) != data) return std::nullopt;
    return texts;
}

void writeValue(std::string& out, const KeyValue& value, std::size_t indent) {
    out.append(indent, ' ');
    out += "<value";
    appendName(out, value.name);
    out += " kind=\"" + std::to_string(value.kind) + '"';
    if (value.kind == KindString || value.kind == KindExpandString) {
        if (const std::optional<std::string> text = readableString(value.data)) {
            // Nothing may be added between the tags here, not even a line break: the reader keeps
            // every character of a string value as part of it.
            out += '>';
            appendEscaped(out, *text, Escape::Content);
            out += "</value>\n";
            return;
        }
    } else if (value.kind == KindMultiString) {
        if (const std::optional<std::vector<std::string>> texts = readableStrings(value.data)) {
            out += '>';
            // The line breaks and indentation around <string> elements are harmless, as the reader
            // drops white space directly inside a multi-string value. An empty list gets none and
            // is written as an empty element.
            if (!texts->empty()) out += '\n';
            for (const std::string& text : *texts) {
                out.append(indent + 2, ' ');
                out += "<string>";
                appendEscaped(out, text, Escape::Content);
                out += "</string>\n";
            }
            if (!texts->empty()) out.append(indent, ' ');
            out += "</value>\n";
            return;
        }
    }
    // Any other kind, and text whose bytes its text form would not give back, is kept as hex.
    out += " size=\"" + std::to_string(value.data.size()) + "\">";
    // The size attribute written before is what tells the reader that hex follows, so it is needed
    // even for a value with no bytes. A KindDWord of 42 is written with size 4 and the digits
    // 2a000000.
    appendHex(out, value.data.data(), value.data.size());
    out += "</value>\n";
}

void writeNode(std::string& out, const KeyNode& node, std::size_t depth) {
    // The maps are ordered by folded name, so the same tree gives the same text whatever the order
    // in which its entries were added.
    for (const auto& [folded, value] : node.values) writeValue(out, value, depth * 2);
    // The keys written below lie depth levels under the root. A call with 256 still writes keys;
    // the call for each of those has 257 and writes its values but no further keys.
    if (depth > MaxKeyDepth) return;
    for (const auto& [folded, child] : node.children) {
        out.append(depth * 2, ' ');
        out += "<key";
        appendName(out, child->name);
        out += ">\n";
        writeNode(out, *child, depth + 1);
        out.append(depth * 2, ' ');
        out += "</key>\n";
    }
}

// Builds the tree from the bounded reader's events. The file's XML may be spelled in any way
// (quotes, comments, white space between elements, character references, CDATA); its shape is
// fixed: <registry> holding <key> and <value> elements, a key holding the same, a value holding
// its data as hex (with a size) or a text value its text (a multi-string value one <string> per
// text).
class CKeyTreeBuilder final : public xml::CReader {
public:
    // The three levels beyond the keys are <registry> around them and a <value> with its <string>
    // inside the deepest one. If the document gains another level of elements, this number has to
    // grow with it.
    explicit CKeyTreeBuilder(KeyNode& root)
        : xml::CReader(xml::Limits{.maxDepth = static_cast<int>(MaxKeyDepth) + 3,
                                   .maxAttributes = 4,
                                   .maxBytes = MaxFileBytes}),
          m_root(root) {}

private:
    // The kind of each open element; the innermost one decides which elements and which text may
    // come next.
    enum class Frame { Registry, Key, Value, String };

    // Answers false so that a check returning bool can refuse and leave in one statement. The
    // handlers return nothing and have to leave by themselves after calling it.
    bool fail(const std::string& what) {
        refuse(what + " at line " + std::to_string(line()));
        return false;
    }

    // The key that new entries go into: the innermost open one, or the root directly under
    // <registry>.
    KeyNode& openKey() { return m_keys.empty() ? m_root : *m_keys.back(); }

    void startElement(const XML_Char* name, const XML_Char** attributes) override {
        const std::string element = name;
        if (m_frames.empty()) {
            // The parser passes attributes as name and value pointers in turn, ended by a null, so
            // a non-null first entry means there is at least one.
            if (element != "registry" || attributes[0]) {
                fail("the document is not a <registry>");
                return;
            }
            m_frames.push_back(Frame::Registry);
            return;
        }
        switch (m_frames.back()) {
            case Frame::Registry:
            case Frame::Key:
                if (element == "key") {
                    startKey(attributes);
                } else if (element == "value") {
                    startValue(attributes);
                } else {
                    fail("unexpected element <" + element + ">");
                }
                return;
            case Frame::Value:
                // Strings are accepted only in a multi-string value without a size; with a size
                // the content has to be hex.
                if (element == "string" && !attributes[0] && !m_hexForm &&
                    m_value.kind == KindMultiString) {
                    // The buffer is shared with the text of whole values, so each string starts
                    // from an empty one.
                    m_chars.clear();
                    m_frames.push_back(Frame::String);
                } else {
                    fail("unexpected element <" + element + "> in a value");
                }
                return;
            case Frame::String:
                fail("unexpected element <" + element + "> in a string");
                return;
        }
    }

    // Reads name or hex-name, and kind and size where they are allowed; each present is marked.
    bool readAttributes(const XML_Char** attributes, std::string& name,
                        std::optional<std::uint64_t>* kind, std::optional<std::uint64_t>* size) {
        bool named = false;
        // Steps over name and value together until the null that ends the array.
        for (const XML_Char** a = attributes; a[0]; a += 2) {
            const std::string attribute = a[0];
            if (attribute == "name" || attribute == "hex-name") {
                // The flag covers both spellings, so an element cannot give its name twice in
                // different forms.
                if (named) return fail("both name and hex-name");
                named = true;
                if (attribute == "name") {
                    // Assigned only after the duplicate check; the parser has already resolved the
                    // character references, which brings back the tabs and line ends that
                    // appendEscaped wrote.
                    name = a[1];
                } else if (!decodeHex(a[1], name) || !isUTF8(name)) {
                    return fail("bad hex-name");
                }
            } else if (attribute == "kind" && kind) {
                // A null kind or size pointer means the element may not carry that attribute.
                // startKey passes null for both, so a key with a kind ends in the refusal below.
                if (!readNumber(a[1], 0xFFFFFFFFu, *kind)) return false;
            } else if (attribute == "size" && size) {
                if (!readNumber(a[1], 0x7FFFFFFFu, *size)) return false;
            } else {
                return fail("unexpected attribute " + attribute);
            }
        }
        return named || fail("missing attribute name");
    }

    bool readNumber(const std::string& text, std::uint64_t limit,
                    std::optional<std::uint64_t>& number) {
        // The largest number of 19 digits, 9999999999999999999, is still below 2 to the 64th, so
        // the sum below cannot overflow before the limit is checked.
        if (text.empty() || text.size() > 19) return fail("bad number");
        std::uint64_t result = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return fail("bad number");
            result = result * 10 + static_cast<unsigned>(c - '0');
        }
        if (result > limit) return fail("number out of range");
        number = result;
        return true;
    }

    // Hex digits, white space between them allowed, into bytes.
    static bool decodeHex(const std::string& text, std::string& bytes) {
        bytes.clear();
        // Holds the first digit of a pair until its second arrives, -1 when none is pending. White
        // space may even split a pair: "4 1" gives the byte 0x41.
        int high = -1;
        for (char c : text) {
            if (isXmlSpace(c)) continue;
            const int digit = g_ascii_xdigit_value(c);
            if (digit < 0) return false;
            if (high < 0) {
                high = digit;
            } else {
                bytes += static_cast<char>(high * 16 + digit);
                high = -1;
            }
        }
        // A digit still pending means an odd number of digits, which is refused. Empty text is
        // accepted and gives no bytes.
        return high < 0;
    }

    void startKey(const XML_Char** attributes) {
        // The size is the number of keys already open, so the 256th level is accepted and the
        // 257th refused.
        if (m_keys.size() >= MaxKeyDepth) {
            fail("keys nested too deeply");
            return;
        }
        auto child = std::make_unique<KeyNode>();
        if (!readAttributes(attributes, child->name, nullptr, nullptr)) return;
        const std::string folded = foldKeyName(child->name);
        // Taken before the child is moved into the map. The node itself stays where it is, so the
        // pointer on m_keys remains valid while more entries are added.
        KeyNode* node = child.get();
        // emplace leaves an existing entry alone and reports it, so names that differ only in
        // case, such as "Font" and "FONT", are refused as duplicates.
        if (!openKey().children.emplace(folded, std::move(child)).second) {
            fail("duplicate key name");
            return;
        }
        m_keys.push_back(node);
        m_frames.push_back(Frame::Key);
    }

    void startValue(const XML_Char** attributes) {
        // Starts from a fresh value, since endValue moved the parts of the last one into the tree.
        m_value = KeyValue{};
        std::optional<std::uint64_t> kind;
        std::optional<std::uint64_t> size;
        if (!readAttributes(attributes, m_value.name, &kind, &size)) return;
        if (!kind) {
            fail("missing attribute kind");
            return;
        }
        m_value.kind = static_cast<std::uint32_t>(*kind);
        // The presence of size, not its number, selects the hex form: size 0 with no content is a
        // valid value without bytes.
        m_hexForm = size.has_value();
        m_size = size.value_or(0);
        if (!m_hexForm && !isTextKind(m_value.kind)) {
            fail("a value of kind " + std::to_string(m_value.kind) + " without its size");
            return;
        }
        m_chars.clear();
        m_texts.clear();
        m_frames.push_back(Frame::Value);
    }

    // Runs once the value's element has closed, when all its characters or strings have been
    // collected, and stores it in the innermost open key.
    void endValue() {
        if (m_hexForm) {
            std::string bytes;
            if (!decodeHex(m_chars, bytes)) {
                fail("bad hex data");
                return;
            }
            // The size counts bytes, not digits: 2a000000 matches size 4. This catches digits lost
            // or added when the file was edited by hand.
            if (bytes.size() != m_size) {
                fail("value size does not match its data");
                return;
            }
            m_value.data.assign(bytes.begin(), bytes.end());
        } else if (m_value.kind == KindMultiString) {
            m_value.data = multiStringValueData(m_texts);
        } else {
            m_value.data = stringValueData(m_chars);
        }
        // Folded before the move in the next statement takes the name away.
        const std::string folded = foldKeyName(m_value.name);
        if (!openKey().values.emplace(folded, std::move(m_value)).second)
            fail("duplicate value name");
    }

    void endElement() override {
        const Frame frame = m_frames.back();
        // The frame goes first, so its kind is copied beforehand; endValue does not look at the
        // stack of frames.
        m_frames.pop_back();
        switch (frame) {
            case Frame::Key:
                // The key was put into its parent when it opened, so closing it only makes the
                // parent the current key again.
                m_keys.pop_back();
                break;
            case Frame::Value:
                endValue();
                break;
            case Frame::String:
                // An empty string would end the list early; it is left out, as the registry
                // leaves it out.
                if (!m_chars.empty()) m_texts.push_back(std::move(m_chars));
                // After a move the string's content is unspecified, so it is emptied explicitly.
                m_chars.clear();
                break;
            case Frame::Registry:
                break;
        }
    }

    // The parser may deliver one run of text in several pieces, for example around a character
    // reference, so the pieces are appended and judged only when the element closes.
    void text(const XML_Char* characters, int length) override {
        // Text is kept inside a <string> and directly inside a value, except in a multi-string
        // value in text form, where only white space may stand between the strings.
        const bool kept = !m_frames.empty() &&
                          (m_frames.back() == Frame::String ||
                           (m_frames.back() == Frame::Value &&
                            (m_hexForm || m_value.kind != KindMultiString)));
        if (kept) {
            m_chars.append(characters, static_cast<std::size_t>(length));
        } else if (!isXmlSpaceOnly(characters, length)) {
            fail("text outside a value");
        }
    }

    // The caller's tree, filled while parsing goes on, so after a refusal it holds whatever was
    // read up to then; parseKeyStoreText empties it.
    KeyNode& m_root;
    std::vector<Frame> m_frames;
    // The keys open below the root, innermost last.
    std::vector<KeyNode*> m_keys;
    // The value being read; it enters the tree only when its element closes without an error.
    KeyValue m_value;
    // Whether the open value gave a size, and so holds hex digits instead of text.
    bool m_hexForm = false;
    std::uint64_t m_size = 0;
    // The characters of the open value or string.
    std::string m_chars;
    // The strings of the open multi-string value, in document order.
    std::vector<std::string> m_texts;
};

}  // namespace

// The text "a" gives 61 00 00 00. Text that is not valid UTF-8 cannot be converted; count then
// stays 0 and the result is the terminator alone.
std::vector<std::uint8_t> stringValueData(const std::string& utf8) {
    glong count = 0;
    gunichar2* units =
        g_utf8_to_utf16(utf8.data(), static_cast<glong>(utf8.size()), nullptr, &count, nullptr);
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(count + 1) * 2);
    for (glong i = 0; i < count; ++i) {
        // The low byte goes first by arithmetic, not by copying memory, so the stored order does
        // not depend on the machine.
        data.push_back(static_cast<std::uint8_t>(units[i] & 0xFF));
        data.push_back(static_cast<std::uint8_t>(units[i] >> 8));
    }
    g_free(units);
    data.push_back(0);
    data.push_back(0);
    return data;
}

// Drops at most one zero unit from the end: 61 00 00 00 gives "a", while 00 00 gives an empty
// string, which is different from no value.
std::optional<std::u16string> stringOfValueData(const std::vector<std::uint8_t>& data) {
    if (data.size() < 2) return std::nullopt;
    std::u16string units(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    if (units.back() == 0) units.pop_back();
    return units;
}

// The lowest byte comes first: 0x12345678 with size 4 gives 78 56 34 12. The size must not exceed
// 8, as a shift by 64 bits or more is undefined.
std::vector<std::uint8_t> littleEndianData(std::uint64_t bits, std::size_t size) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return data;
}

std::optional<std::string> textOfValueData(const std::vector<std::uint8_t>& data) {
    const std::optional<std::u16string> units = stringOfValueData(data);
    if (!units) return std::nullopt;
    glong length = 0;
    // The length is passed because the terminator has been taken off. A surrogate without its
    // partner makes the conversion answer null, which becomes no value.
    gchar* bytes = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(units->data()),
                                   static_cast<glong>(units->size()), nullptr, &length, nullptr);
    if (!bytes) return std::nullopt;
    std::string text(bytes, static_cast<std::size_t>(length));
    g_free(bytes);
    return text;
}

// The bit pattern is stored, so negative numbers survive: -2 becomes fe ff ff ff.
std::vector<std::uint8_t> int32ValueData(std::int32_t value) {
    return littleEndianData(static_cast<std::uint32_t>(value), 4);
}

std::vector<std::uint8_t> int64ValueData(std::int64_t value) {
    return littleEndianData(static_cast<std::uint64_t>(value), 8);
}

std::vector<std::uint8_t> doubleValueData(double value) {
    std::uint64_t bits = 0;
    // Copies the bit pattern without converting the number: 1.0 has the bits 0x3FF0000000000000
    // and is stored as 00 00 00 00 00 00 f0 3f.
    std::memcpy(&bits, &value, 8);
    return littleEndianData(bits, 8);
}

std::optional<std::int32_t> int32OfValue(const KeyValue& value) {
    // Kind and size must both fit; a 64-bit value is not narrowed, even when its number would fit
    // into 32 bits.
    if (value.kind != KindDWord || value.data.size() != 4) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(numberOfValueData(value.data)));
}

std::optional<std::int64_t> int64OfValue(const KeyValue& value) {
    if (value.kind != KindQWord || value.data.size() != 8) return std::nullopt;
    return static_cast<std::int64_t>(numberOfValueData(value.data));
}

std::optional<double> doubleOfValue(const KeyValue& value) {
    // Nothing marks binary data as a double, so any binary value of exactly 8 bytes is read as
    // one.
    if (value.kind != KindBinary || value.data.size() != 8) return std::nullopt;
    const std::uint64_t bits = numberOfValueData(value.data);
    double number = 0;
    std::memcpy(&number, &bits, 8);
    return number;
}

std::uint64_t numberOfValueData(const std::vector<std::uint8_t>& data) {
    std::uint64_t bits = 0;
    // Runs from the last byte to the first, so the first ends up lowest: 78 56 34 12 gives
    // 0x12345678. No bytes give 0; of more than 8, only the first 8 remain, as the later ones are
    // shifted out.
    for (std::size_t i = data.size(); i-- > 0;) bits = (bits << 8) | data[i];
    return bits;
}

std::string foldKeyName(const std::string& name) {
    // casefold stops at an embedded NUL: each run between NULs is folded on its own, so distinct
    // names stay distinct.
    std::string result;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = name.find('\0', start);
        if (end == std::string::npos) end = name.size();
        gchar* folded = g_utf8_casefold(name.data() + start, static_cast<gssize>(end - start));
        result += folded;
        g_free(folded);
        // The run that reaches the end of the name returns before a NUL is added, so the result
        // has exactly as many NULs as the name.
        if (end == name.size()) return result;
        result += '\0';
        start = end + 1;
    }
}

std::size_t keyPathDepth(const std::string& keyPath) {
    std::size_t depth = 0;
    std::size_t start = 0;
    while (start <= keyPath.size()) {
        std::size_t end = keyPath.find('\\', start);
        if (end == std::string::npos) end = keyPath.size();
        // Counts only parts that hold characters: a path of A and B with a separator in front, two
        // between them and one at the end has depth 2, and an empty path has depth 0.
        if (end > start) ++depth;
        start = end + 1;
    }
    return depth;
}

bool fitsKeyDepth(const KeyNode& root) {
    // Walked with a stack of its own, so a tree of any depth is measured without recursion.
    std::vector<std::pair<const KeyNode*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        // Copied, not referenced, because the entry is removed from the stack right after.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // The root counts as 0, so a key at level 256 fits and one at 257 does not, the same bound
        // startKey applies.
        if (depth > MaxKeyDepth) return false;
        for (const auto& entry : node->children)
            pending.emplace_back(entry.second.get(), depth + 1);
    }
    return true;
}

std::string writeKeyStoreText(const KeyNode& root) {
    std::string out = Header;
    out += "<registry>\n";
    // Depth 1 stands for the root's own entries, indented by two spaces under <registry>. The
    // root's name is not written.
    writeNode(out, root, 1);
    out += "</registry>\n";
    return out;
}

bool parseKeyStoreText(const std::string& text, KeyNode& root, std::string& error) {
    // Emptied first, because entries left from before would be taken for duplicates of those in
    // the document.
    root.values.clear();
    root.children.clear();
    CKeyTreeBuilder builder(root);
    if (builder.parse(text.data(), text.size())) return true;
    error = builder.error();
    // Entries read before the error are thrown away, so the caller gets either the whole document
    // or an empty tree.
    root.values.clear();
    root.children.clear();
    return false;
}

}  // namespace tolv::settings
