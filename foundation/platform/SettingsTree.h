// The settings of one registry root: a tree of keys holding typed values, kept as a small XML
// document of our own that a user can read and edit. Values keep their registry kind and their
// exact bytes, so nothing is lost or reinterpreted between a write and a read: string,
// expandable-string and multi-string values are written as their text when that text gives their
// bytes back, everything else as hex.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tolv::settings {

// The deepest a key may lie below the root: the depth the reader accepts, so whatever is written
// reads back. Deeper keys are refused before anything changes.
inline constexpr std::size_t MaxKeyDepth = 256;

// Registry value kinds as the stored type numbers.
inline constexpr std::uint32_t KindString = 1;
inline constexpr std::uint32_t KindExpandString = 2;
inline constexpr std::uint32_t KindBinary = 3;
inline constexpr std::uint32_t KindDWord = 4;
inline constexpr std::uint32_t KindMultiString = 7;
inline constexpr std::uint32_t KindQWord = 11;

struct KeyValue {
    std::string name;  // UTF-8, spelled as when it was first written
    std::uint32_t kind = 0;
    std::vector<std::uint8_t> data;
};

// Names are looked up without case, as the registry does; the maps are keyed by the folded name
// and the node keeps the spelling it was created with.
struct KeyNode {
    std::string name;
    std::map<std::string, KeyValue> values;
    std::map<std::string, std::unique_ptr<KeyNode>> children;
};

// The bytes of a string value: UTF-16 units, little-endian, with one terminating NUL unit.
std::vector<std::uint8_t> stringValueData(const std::string& utf8);
// The units of a string value without its terminator; a value stored without one keeps its last
// unit (an odd final byte is ignored). No value for fewer than 2 bytes.
std::optional<std::u16string> stringOfValueData(const std::vector<std::uint8_t>& data);
// The UTF-8 text of a string value; no value for fewer than 2 bytes or for units that are no
// UTF-16 text.
std::optional<std::string> textOfValueData(const std::vector<std::uint8_t>& data);
// Numbers as the registry keeps them: `size` bytes (4 or 8), little-endian.
std::vector<std::uint8_t> littleEndianData(std::uint64_t bits, std::size_t size);
std::uint64_t numberOfValueData(const std::vector<std::uint8_t>& data);
// The values of the program's own types: a 32-bit number (KindDWord, bools too), a 64-bit one
// (KindQWord) and a double as its 8 bytes (KindBinary).
std::vector<std::uint8_t> int32ValueData(std::int32_t value);
std::vector<std::uint8_t> int64ValueData(std::int64_t value);
std::vector<std::uint8_t> doubleValueData(double value);
// The value when it is of the kind and size the type is stored as.
std::optional<std::int32_t> int32OfValue(const KeyValue& value);
std::optional<std::int64_t> int64OfValue(const KeyValue& value);
std::optional<double> doubleOfValue(const KeyValue& value);

// The number of levels of a key path of names separated by "" (empty parts skipped).
std::size_t keyPathDepth(const std::string& keyPath);
// Whether no key of the tree lies deeper than MaxKeyDepth below it.
bool fitsKeyDepth(const KeyNode& root);

// The form of a name that lookups compare.
std::string foldKeyName(const std::string& name);

// The document of the tree. Names are escaped so that any UTF-8 text reads back unchanged; a name
// holding characters that XML cannot carry (NUL, other control characters) is written as the hex
// of its bytes. Keys deeper than MaxKeyDepth are left out: a tree that does not fit (see
// fitsKeyDepth) is never to be written.
std::string writeKeyStoreText(const KeyNode& root);

// Parses a settings document into `root` (emptied first) through the bounded XML reader: any
// well-formed spelling of the shape writeKeyStoreText writes is read (either quote style,
// comments, white space, character references), and so is the older form that kept every value
// as hex. False with a description in `error` when the text is not such a document: malformed
// XML, unknown elements or attributes, bad hex, a size that does not match the data, duplicate
// names, too deep a tree, too large a file.
bool parseKeyStoreText(const std::string& text, KeyNode& root, std::string& error);

}  // namespace tolv::settings
