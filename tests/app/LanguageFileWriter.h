// Makes chunk files and language files for the tests and the fuzz seeds: a table of keys and
// texts in, the file's bytes out. The program itself only reads these files.
#pragma once

#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testlang {

inline std::string UInt32(std::uint32_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>(value >> (8 * i));
    return out;
}

inline std::string UInt64(std::uint64_t value) {
    std::string out(8, '\0');
    for (int i = 0; i < 8; ++i) out[i] = static_cast<char>(value >> (8 * i));
    return out;
}

// A chunk: the four tag bytes, the data size (the real one unless given), the data.
inline std::string Chunk(std::string_view tag, const std::string& data,
                         std::optional<std::uint64_t> size = std::nullopt) {
    return std::string(tag.substr(0, 4)) + UInt64(size.value_or(data.size())) + data;
}

// A chunk file: the type padded to eight bytes with zeros, the region length, the chunks.
inline std::string ChunkFile(std::string_view type, const std::string& chunks,
                             std::optional<std::uint64_t> length = std::nullopt) {
    std::string header(type.substr(0, 8));
    header.resize(8, '\0');
    return header + UInt64(length.value_or(chunks.size())) + chunks;
}

// A counted string: the count of units including the terminator, the units, the terminator.
inline std::string Counted(const std::u16string& text) {
    std::string out = UInt32(static_cast<std::uint32_t>(text.size() + 1));
    for (const char16_t unit : text + u'\0') {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

// A count and exactly these units (no terminator added), for broken strings.
inline std::string CountedRaw(std::int32_t count, const std::u16string& units) {
    std::string out = UInt32(static_cast<std::uint32_t>(count));
    for (const char16_t unit : units) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
    return out;
}

inline std::u16string U16(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

using Entries = std::vector<std::pair<std::u16string, std::u16string>>;

// A "data" chunk's table: the count, then per entry a value, key, text and two unused strings.
inline std::string Table(const Entries& entries) {
    std::string out = UInt32(static_cast<std::uint32_t>(entries.size()));
    std::int32_t value = 0;
    for (const auto& [key, text] : entries) {
        out += UInt32(static_cast<std::uint32_t>(value++)) + Counted(key) + Counted(text) +
               Counted(u"") + Counted(u"");
    }
    return out;
}

struct LanguageFile {
    std::string tag = "de-de";
    std::u16string nativeLanguage = u"Deutsch";
    std::u16string nativeCountry = u"Deutschland";
    std::string applicationId = "Zindarex";
    std::u16string comment = u"";
    Entries entries;
};

inline std::string LangChunk(const LanguageFile& file) {
    return Chunk("lang", Counted(U16(file.tag)) + Counted(file.nativeLanguage) +
                             Counted(file.nativeCountry));
}

inline std::string ApidChunk(const LanguageFile& file) {
    return Chunk("apid", Counted(U16(file.applicationId)) + Counted(u"1.0"));
}

inline std::string StmpChunk(const Entries& entries) {
    return Chunk("STMP", Chunk("data", Table(entries)));
}

// The bytes of a whole language file: RSID, lang, apid, cmnt, STMP with the table.
inline std::string Bytes(const LanguageFile& file) {
    return ChunkFile("URESFILE", Chunk("RSID", UInt32(1)) + LangChunk(file) + ApidChunk(file) +
                                     Chunk("cmnt", Counted(file.comment)) +
                                     StmpChunk(file.entries));
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace testlang
