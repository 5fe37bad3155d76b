// Typed lookup of an interface on an object, following the object's provider answer.
#pragma once

#include <typeinfo>

#include "foundation/core/Exception.h"

namespace tolv {

// The object's T, or null when the object is null or provides no T.
template <class T>
P<T> queryInterface(const IBase* object) {
    return providerCast<T>(object);
}

// The object's T; a non-null object that provides no T raises CCastError. Null gives null.
template <class T>
P<T> mustQueryInterface(const IBase* object) {
    P<T> found = providerCast<T>(object);
    if (!found && object) throw CCastError(typeid(T), object);
    return found;
}

}  // namespace tolv
