// An output stream that appends what is written to bytes, which grow as a vector does. The
// rich-text writer hands over many small pieces, and a wxMemoryOutputStream grows its buffer by
// each piece alone: a document of many pieces was copied again and again as it grew.
#pragma once

#include <wx/stream.h>

#include <cstdint>
#include <vector>

namespace jek {

class CBytesOutputStream : public wxOutputStream {
public:
    explicit CBytesOutputStream(std::vector<std::uint8_t>& bytes) : m_bytes(bytes) {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override {
        const auto* from = static_cast<const std::uint8_t*>(buffer);
        m_bytes.insert(m_bytes.end(), from, from + size);
        return size;
    }
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_bytes.size()); }

private:
    std::vector<std::uint8_t>& m_bytes;
};

}  // namespace jek
