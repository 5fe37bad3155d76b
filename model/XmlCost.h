// What a part of a package's XML takes, counted without writing it: the elements and attributes
// an open counts (XmlElementNodes) and the bytes the writer gives the part in a package, indented
// by one blank a level (wxXmlDocument::Save with an indent step of 1). A content of hundreds of
// thousands of items is so checked against what an open reads without making its XML.
//
// The entries of a package are numbered in the order they are written ("text0.xml", "image1.png"),
// texts and pictures alike. A part written before any other entry (the content, whose pictures
// come first) is counted with the numbers from 0; its items' costs, which do not know their
// places, count their pictures' names without the numbers, which the content's count adds
// (EntryNumberDigits of the entries they name).
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string_view>

namespace jek {

struct CXmlCost {
    std::uint64_t nodes = 0;
    std::uint64_t bytes = 0;
    // The package entries it names, each the first time.
    std::uint64_t entries = 0;

    CXmlCost& operator+=(const CXmlCost& other) {
        nodes += other.nodes;
        bytes += other.bytes;
        entries += other.entries;
        return *this;
    }
    // The other must be part of this one.
    CXmlCost& operator-=(const CXmlCost& other) {
        nodes -= other.nodes;
        bytes -= other.bytes;
        entries -= other.entries;
        return *this;
    }
    friend CXmlCost operator+(CXmlCost a, const CXmlCost& b) { return a += b; }
    friend CXmlCost operator-(CXmlCost a, const CXmlCost& b) { return a -= b; }
    bool operator==(const CXmlCost&) const = default;
};

// The digits of the numbers 0 to entries - 1.
std::uint64_t EntryNumberDigits(std::uint64_t entries);

// One element at a level of the document (the root's children are at level 1), counted as it is
// written below its parent: the line break and the indent before it, its start tag with the
// attributes, its children and its end tag, or "/>" without children.
class CXmlElementCost {
public:
    CXmlElementCost(const wxString& name, int level);

    // An attribute of that name (one of the program's own, in ASCII) whose value takes that many
    // bytes (XmlAttrTextBytes and its siblings).
    void AddAttribute(std::string_view name, std::uint64_t valueBytes);
    // The attribute "name" of an element that names a new package entry, whose name without its
    // number takes that many bytes ("image.png"): an entry more, its number left out.
    void AddEntryName(std::uint64_t nameBytes);
    // A child element, counted at the level below this one.
    void AddChild(const CXmlCost& child);

    CXmlCost Get() const;

private:
    std::uint64_t m_nameBytes;
    int m_level;
    std::uint64_t m_attributes = 0;
    std::uint64_t m_attributeBytes = 0;
    std::uint64_t m_entries = 0;
    bool m_hasChildren = false;
    CXmlCost m_children;
};

}  // namespace jek
