/*
 * Makes generators whose first TakeId answers the number passed in.
 */
#include "model/IdGenerator.h"

namespace jek {

tolv::P<CIdGenerator> CIdGenerator::NewInstance(std::int32_t first) {
    return tolv::newObject<CIdGenerator>(first);
}

}  // namespace jek
