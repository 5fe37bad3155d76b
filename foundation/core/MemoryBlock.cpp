#include "foundation/core/MemoryBlock.h"

#include <cstring>

#include "foundation/core/Exception.h"

namespace tolv {

namespace {

void requireNonNegative(std::int32_t count, const char* method) {
    // A negative size would make every later copy of the block read or write out of bounds.
    if (count < 0) throw CInvalidArgError(String("count < 0"), String(method));
}

}  // namespace

CMemoryBlock::CMemoryBlock(std::int32_t size) {
    if (size > 0) {
        m_data = new Byte[static_cast<std::size_t>(size)];
        m_capacity = size;
        m_size = size;
    }
}

CMemoryBlock::~CMemoryBlock() {
    delete[] m_data;
}

P<CMemoryBlock> CMemoryBlock::create(std::int32_t size) {
    return newObject<CMemoryBlock>(size);
}

void CMemoryBlock::setCapacity(std::int32_t count) {
    if (count <= 0) {
        delete[] m_data;
        m_data = nullptr;
        m_capacity = 0;
        m_size = 0;
        return;
    }
    Byte* buffer = new Byte[static_cast<std::size_t>(count)];
    const std::int32_t kept = m_size < count ? m_size : count;
    if (kept > 0) std::memcpy(buffer, m_data, static_cast<std::size_t>(kept));
    delete[] m_data;
    m_data = buffer;
    m_capacity = count;
    m_size = kept;
}

std::int32_t CMemoryBlock::ensureCapacity(std::int32_t count) {
    if (m_capacity < count) setCapacity(count);
    return count;
}

void CMemoryBlock::setSize(std::int32_t count) {
    requireNonNegative(count, "setSize");
    ensureCapacity(count);
    m_size = count;
}

void CMemoryBlock::setData(const void* bytes, std::int32_t count) {
    requireNonNegative(count, "setData");
    if (count > m_capacity) {
        // The source may be this block's own buffer: fill the new buffer before the old one
        // goes.
        Byte* buffer = new Byte[static_cast<std::size_t>(count)];
        std::memcpy(buffer, bytes, static_cast<std::size_t>(count));
        delete[] m_data;
        m_data = buffer;
        m_capacity = count;
    } else if (count > 0) {
        std::memmove(m_data, bytes, static_cast<std::size_t>(count));
    }
    m_size = count;
}

}  // namespace tolv
