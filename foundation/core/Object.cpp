/*
 * Gives objects their default lookup answer and a printable name built from their run-time type.
 */
#include "foundation/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "foundation/core/String.h"

namespace tolv {

// With both outputs left empty, providerCast goes on to cast this object itself.
bool CObject::queryProvider(const std::type_info&, P<IBase>&, std::vector<P<IBase>>&) const {
    return true;
}

String CObject::toString() const {
    return typeName(typeid(*this)) + " object";
}

String typeName(const std::type_info& type) {
    int status = 0;
    // The demangled buffer comes from malloc, hence std::free as deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const char* name = (status == 0 && demangled) ? demangled.get() : type.name();
    return makeUTF8String(name, -1);
}

}  // namespace tolv
