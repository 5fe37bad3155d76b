// Numbers the entries of one package, from 0 on, or from a given number.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"

namespace jek {

class CIdGenerator : public tolv::CObject {
public:
    explicit CIdGenerator(std::int32_t first = 0) : m_next(first) {}
    static tolv::P<CIdGenerator> NewInstance(std::int32_t first = 0);

    // The current number; the next call answers one more.
    std::int32_t TakeId() { return m_next++; }

protected:
    ~CIdGenerator() override = default;

private:
    std::int32_t m_next;
};

}  // namespace jek
