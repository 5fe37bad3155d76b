// Finding the object of a given class behind any foundation object, following the object's own
// answer to where that class may be found: a delegate, or sub-objects, or the object itself.
#pragma once

#include <typeinfo>
#include <vector>

#include "foundation/core/Exception.h"
#include "foundation/core/Object.h"

namespace jek {

// The T behind the object, or null. A named delegate is searched instead of the object when
// followDelegate is set; otherwise the object itself and then its sub-objects (each without
// following delegates) are tried.
template <class T>
T* queryObject(const tolv::IBase* object, bool followDelegate) {
    if (!object) return nullptr;
    tolv::P<tolv::IBase> delegate;
    std::vector<tolv::P<tolv::IBase>> subObjects;
    if (!object->queryProvider(typeid(T), delegate, subObjects)) return nullptr;
    if (delegate && followDelegate) return queryObject<T>(delegate.get(), true);
    if (T* self = dynamic_cast<T*>(const_cast<tolv::IBase*>(object))) return self;
    for (const tolv::P<tolv::IBase>& sub : subObjects) {
        if (T* found = queryObject<T>(sub.get(), false)) return found;
    }
    return nullptr;
}

// The T behind the object, following delegates; a non-null object without one raises
// tolv::CCastError. Null gives null.
template <class T>
T* objectCast(const tolv::IBase* object) {
    T* found = queryObject<T>(object, true);
    if (!found && object) throw tolv::CCastError(typeid(T), object);
    return found;
}

}  // namespace jek
