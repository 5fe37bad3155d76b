#include "model/IdGenerator.h"

namespace jek {

tolv::P<CIdGenerator> CIdGenerator::NewInstance() {
    return tolv::newObject<CIdGenerator>();
}

}  // namespace jek
