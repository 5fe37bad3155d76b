#include "foundation/platform/SettingsTree.h"

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tolv::settings {

namespace {

// Deep enough for any real settings tree, shallow enough that the recursive reader and writer
// cannot run out of stack on a hostile file.
constexpr int MaxDepth = static_cast<int>(MaxKeyDepth);

const char* const Header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

void appendEscaped(std::string& out, const std::string& text) {
    for (unsigned char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "&#x%X;", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

void writeNode(std::string& out, const KeyNode& node, int depth) {
    for (const auto& [folded, value] : node.values) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += "<value name=\"";
        appendEscaped(out, value.name);
        out += "\" kind=\"" + std::to_string(value.kind) + "\" size=\"" +
               std::to_string(value.data.size()) + "\">";
        static const char digits[] = "0123456789abcdef";
        for (std::uint8_t byte : value.data) {
            out += digits[byte >> 4];
            out += digits[byte & 15];
        }
        out += "</value>\n";
    }
    if (depth > MaxDepth) return;
    for (const auto& [folded, child] : node.children) {
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += "<key name=\"";
        appendEscaped(out, child->name);
        out += "\">\n";
        writeNode(out, *child, depth + 1);
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += "</key>\n";
    }
}

// Valid UTF-8, where a NUL counts as a character like any other.
bool isUTF8(const std::string& text) {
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

class Reader {
public:
    explicit Reader(const std::string& text) : m_text(text) {}

    bool parse(KeyNode& root) {
        if (m_text.compare(0, std::char_traits<char>::length(Header), Header) != 0)
            return fail("missing XML declaration");
        m_pos = std::char_traits<char>::length(Header);
        skipSpace();
        if (!expect("<registry>")) return fail("missing <registry>");
        if (!readContent(root, 0)) return false;
        if (!expect("</registry>")) return fail("missing </registry>");
        skipSpace();
        if (m_pos != m_text.size()) return fail("data after </registry>");
        return true;
    }

    std::string error;

private:
    bool fail(const std::string& what) {
        if (error.empty()) error = what + " at byte " + std::to_string(m_pos);
        return false;
    }

    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\n' ||
                                         m_text[m_pos] == '\t' || m_text[m_pos] == '\r'))
            ++m_pos;
    }

    bool peek(const char* token) const {
        return m_text.compare(m_pos, std::strlen(token), token) == 0;
    }

    bool expect(const char* token) {
        if (!peek(token)) return false;
        m_pos += std::strlen(token);
        return true;
    }

    // The content of a key up to (not including) its end tag.
    bool readContent(KeyNode& node, int depth) {
        if (depth > MaxDepth) return fail("keys nested too deeply");
        for (;;) {
            skipSpace();
            if (peek("<value ")) {
                m_pos += 7;
                if (!readValue(node)) return false;
            } else if (peek("<key ")) {
                m_pos += 5;
                auto child = std::make_unique<KeyNode>();
                if (!readAttribute("name", child->name) || !expect(">"))
                    return fail("malformed <key>");
                if (!readContent(*child, depth + 1)) return false;
                if (!expect("</key>")) return fail("missing </key>");
                std::string folded = foldKeyName(child->name);
                if (!node.children.emplace(folded, std::move(child)).second)
                    return fail("duplicate key name");
            } else {
                return true;
            }
        }
    }

    bool readNumber(const char* attribute, std::uint64_t limit, std::uint64_t& number) {
        std::string text;
        if (!readAttribute(attribute, text)) return false;
        if (text.empty() || text.size() > 19) return fail("bad number");
        number = 0;
        for (char c : text) {
            if (c < '0' || c > '9') return fail("bad number");
            number = number * 10 + static_cast<unsigned>(c - '0');
        }
        return number <= limit || fail("number out of range");
    }

    bool readValue(KeyNode& node) {
        KeyValue value;
        std::uint64_t kind = 0;
        std::uint64_t size = 0;
        if (!readAttribute("name", value.name) || !readNumber("kind", 0xFFFFFFFFu, kind) ||
            !readNumber("size", 0x7FFFFFFFu, size) || !expect(">"))
            return fail("malformed <value>");
        value.kind = static_cast<std::uint32_t>(kind);
        std::size_t end = m_text.find('<', m_pos);
        if (end == std::string::npos) return fail("unterminated <value>");
        // The size is checked against the hex actually present before anything is allocated.
        if (end - m_pos != size * 2) return fail("value size does not match its data");
        value.data.reserve(size);
        for (std::size_t i = m_pos; i < end; i += 2) {
            int high = g_ascii_xdigit_value(m_text[i]);
            int low = g_ascii_xdigit_value(m_text[i + 1]);
            if (high < 0 || low < 0) return fail("bad hex data");
            value.data.push_back(static_cast<std::uint8_t>(high * 16 + low));
        }
        m_pos = end;
        if (!expect("</value>")) return fail("missing </value>");
        std::string folded = foldKeyName(value.name);
        if (!node.values.emplace(folded, std::move(value)).second)
            return fail("duplicate value name");
        return true;
    }

    // ` name="text"` with a leading space except for the first attribute of a tag.
    bool readAttribute(const char* name, std::string& out) {
        skipSpace();
        if (!expect(name) || !expect("=\"")) return fail(std::string("missing attribute ") + name);
        out.clear();
        while (m_pos < m_text.size() && m_text[m_pos] != '"') {
            char c = m_text[m_pos];
            if (c == '<' || c == '>') return fail("unescaped character in attribute");
            if (c != '&') {
                out += c;
                ++m_pos;
                continue;
            }
            std::size_t semicolon = m_text.find(';', m_pos);
            if (semicolon == std::string::npos || semicolon - m_pos > 10)
                return fail("bad character reference");
            std::string entity = m_text.substr(m_pos + 1, semicolon - m_pos - 1);
            m_pos = semicolon + 1;
            if (entity == "amp")
                out += '&';
            else if (entity == "lt")
                out += '<';
            else if (entity == "gt")
                out += '>';
            else if (entity == "quot")
                out += '"';
            else if (entity == "apos")
                out += '\'';
            else if (entity.size() > 2 && entity[0] == '#' && entity[1] == 'x') {
                char* stop = nullptr;
                unsigned long code = std::strtoul(entity.c_str() + 2, &stop, 16);
                if (*stop != '\0' || code > 0x7F) return fail("bad character reference");
                out += static_cast<char>(code);
            } else {
                return fail("unknown entity");
            }
        }
        if (!expect("\"")) return fail("unterminated attribute");
        if (!isUTF8(out)) return fail("name is not UTF-8");
        return true;
    }

    const std::string& m_text;
    std::size_t m_pos = 0;
};

}  // namespace

std::vector<std::uint8_t> stringValueData(const std::string& utf8) {
    glong count = 0;
    gunichar2* units =
        g_utf8_to_utf16(utf8.data(), static_cast<glong>(utf8.size()), nullptr, &count, nullptr);
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(count + 1) * 2);
    for (glong i = 0; i < count; ++i) {
        data.push_back(static_cast<std::uint8_t>(units[i] & 0xFF));
        data.push_back(static_cast<std::uint8_t>(units[i] >> 8));
    }
    g_free(units);
    data.push_back(0);
    data.push_back(0);
    return data;
}

std::optional<std::u16string> stringOfValueData(const std::vector<std::uint8_t>& data) {
    if (data.size() < 2) return std::nullopt;
    std::u16string units(data.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    if (units.back() == 0) units.pop_back();
    return units;
}

std::vector<std::uint8_t> littleEndianData(std::uint64_t bits, std::size_t size) {
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return data;
}

std::optional<std::string> textOfValueData(const std::vector<std::uint8_t>& data) {
    const std::optional<std::u16string> units = stringOfValueData(data);
    if (!units) return std::nullopt;
    glong length = 0;
    gchar* bytes = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(units->data()),
                                   static_cast<glong>(units->size()), nullptr, &length, nullptr);
    if (!bytes) return std::nullopt;
    std::string text(bytes, static_cast<std::size_t>(length));
    g_free(bytes);
    return text;
}

std::vector<std::uint8_t> int32ValueData(std::int32_t value) {
    return littleEndianData(static_cast<std::uint32_t>(value), 4);
}

std::vector<std::uint8_t> int64ValueData(std::int64_t value) {
    return littleEndianData(static_cast<std::uint64_t>(value), 8);
}

std::vector<std::uint8_t> doubleValueData(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    return littleEndianData(bits, 8);
}

std::optional<std::int32_t> int32OfValue(const KeyValue& value) {
    if (value.kind != KindDWord || value.data.size() != 4) return std::nullopt;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(numberOfValueData(value.data)));
}

std::optional<std::int64_t> int64OfValue(const KeyValue& value) {
    if (value.kind != KindQWord || value.data.size() != 8) return std::nullopt;
    return static_cast<std::int64_t>(numberOfValueData(value.data));
}

std::optional<double> doubleOfValue(const KeyValue& value) {
    if (value.kind != KindBinary || value.data.size() != 8) return std::nullopt;
    const std::uint64_t bits = numberOfValueData(value.data);
    double number = 0;
    std::memcpy(&number, &bits, 8);
    return number;
}

std::uint64_t numberOfValueData(const std::vector<std::uint8_t>& data) {
    std::uint64_t bits = 0;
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
        if (end > start) ++depth;
        start = end + 1;
    }
    return depth;
}

bool fitsKeyDepth(const KeyNode& root) {
    // Walked with a stack of its own, so a tree of any depth is measured without recursion.
    std::vector<std::pair<const KeyNode*, std::size_t>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > MaxKeyDepth) return false;
        for (const auto& entry : node->children)
            pending.emplace_back(entry.second.get(), depth + 1);
    }
    return true;
}

std::string writeKeyStoreText(const KeyNode& root) {
    std::string out = Header;
    out += "<registry>\n";
    writeNode(out, root, 1);
    out += "</registry>\n";
    return out;
}

bool parseKeyStoreText(const std::string& text, KeyNode& root, std::string& error) {
    root.values.clear();
    root.children.clear();
    Reader reader(text);
    if (reader.parse(root)) return true;
    error = reader.error;
    root.values.clear();
    root.children.clear();
    return false;
}

}  // namespace tolv::settings
