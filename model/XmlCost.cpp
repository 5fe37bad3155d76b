#include "model/XmlCost.h"

namespace jek {

namespace {

// Names are written as they are, in UTF-8.
std::uint64_t Utf8Bytes(const wxString& text) {
    std::uint64_t bytes = 0;
    for (const wxUniChar c : text) {
        const auto code = static_cast<std::uint32_t>(c.GetValue());
        bytes += code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    }
    return bytes;
}

}  // namespace

std::uint64_t EntryNumberDigits(std::uint64_t entries) {
    // Each power of ten below the last number adds a digit to every number from it on.
    std::uint64_t digits = entries;
    for (std::uint64_t from = 10; from < entries; from *= 10) digits += entries - from;
    return digits;
}

CXmlElementCost::CXmlElementCost(const wxString& name, int level)
    : m_nameBytes(Utf8Bytes(name)), m_level(level) {}

void CXmlElementCost::AddAttribute(std::string_view name, std::uint64_t valueBytes) {
    ++m_attributes;
    // ' name="value"'
    m_attributeBytes += 1 + name.size() + 2 + valueBytes + 1;
}

void CXmlElementCost::AddEntryName(std::uint64_t nameBytes) {
    AddAttribute("name", nameBytes);
    ++m_entries;
}

void CXmlElementCost::AddChild(const CXmlCost& child) {
    m_hasChildren = true;
    m_children += child;
}

CXmlCost CXmlElementCost::Get() const {
    // The line break and the blanks of the level, which the parent writes before each child.
    const std::uint64_t indent = m_level > 0 ? 1 + std::uint64_t(m_level) : 0;
    CXmlCost cost;
    cost.nodes = 1 + m_attributes + m_children.nodes;
    cost.entries = m_entries + m_children.entries;
    // "<name" and the attributes, then "/>"; or ">", the children, the line break and the
    // indent before "</name>".
    cost.bytes =
        indent + 1 + m_nameBytes + m_attributeBytes +
        (m_hasChildren ? 1 + m_children.bytes + 1 + std::uint64_t(m_level) + 2 + m_nameBytes + 1
                       : 2);
    return cost;
}

}  // namespace jek
