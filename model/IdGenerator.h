// Numbers the entries of one package, from 0 on.
#pragma once

#include <cstdint>

#include "foundation/core/Object.h"

namespace jek {

class CIdGenerator : public tolv::CObject {
public:
    static tolv::P<CIdGenerator> NewInstance();

    // The current number; the next call answers one more.
    std::int32_t TakeId() { return m_next++; }

protected:
    ~CIdGenerator() override = default;

private:
    std::int32_t m_next = 0;
};

}  // namespace jek
