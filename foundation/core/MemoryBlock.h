// An owned, growable byte buffer behind an interface, so that readers can fill a block that
// the caller keeps.
#pragma once

#include <cstdint>

#include "foundation/core/CharEncoding.h"

namespace tolv {

// Addresses from getData stay valid only until the next call that may reallocate: setCapacity,
// and ensureCapacity, setSize and setData when they grow the block.
class IMemoryBlock : public virtual IBase {
public:
    // Reallocates to exactly `count` bytes (no buffer for 0 or less); keeps the first bytes in
    // use and lowers the size to the new capacity.
    virtual void setCapacity(std::int32_t count) = 0;
    // Grows to `count` bytes when the capacity is smaller; answers `count`.
    virtual std::int32_t ensureCapacity(std::int32_t count) = 0;
    virtual std::int32_t getCapacity() const = 0;
    // Bytes that become part of the block are not cleared.
    virtual void setSize(std::int32_t count) = 0;
    virtual std::int32_t getSize() const = 0;
    // Null when there is no buffer.
    virtual const Byte* getData() const = 0;
    virtual Byte* getData() = 0;
    // The block becomes a copy of `count` bytes at `bytes`, which may lie in the block itself.
    virtual void setData(const void* bytes, std::int32_t count) = 0;
};

class CMemoryBlock : public CObject, public IMemoryBlock {
public:
    // Capacity and size both become `size`.
    explicit CMemoryBlock(std::int32_t size = 0);
    ~CMemoryBlock() override;
    CMemoryBlock(const CMemoryBlock&) = delete;
    CMemoryBlock& operator=(const CMemoryBlock&) = delete;

    static P<CMemoryBlock> create(std::int32_t size);

    void setCapacity(std::int32_t count) override;
    std::int32_t ensureCapacity(std::int32_t count) override;
    std::int32_t getCapacity() const override { return m_capacity; }
    void setSize(std::int32_t count) override;
    std::int32_t getSize() const override { return m_size; }
    const Byte* getData() const override { return m_data; }
    Byte* getData() override { return m_data; }
    void setData(const void* bytes, std::int32_t count) override;

private:
    Byte* m_data = nullptr;
    std::int32_t m_capacity = 0;
    std::int32_t m_size = 0;
};

}  // namespace tolv
