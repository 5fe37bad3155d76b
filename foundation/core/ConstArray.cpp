/*
 * Fills in the const-reference array on top of its template base: insertion from either array
 * interface, the forward enumerator and element access. The insert overloads all end in
 * insertFromArray and pass their own method name along.
 */
#include "foundation/core/ConstArray.h"

namespace tolv {

P<IConstArray> newConstArray() {
    return newObject<CConstArray>();
}

void CConstArray::insertAll(std::int32_t index, const P<IConstArray>& other) {
    insertFromArray(index, other, "insertAll");
}

void CConstArray::insertAll(std::int32_t index, const P<IArray>& other) {
    insertFromArray(index, other, "insertAll");
}

void CConstArray::insertAllBefore(const PC<IBase>& reference, const P<IConstArray>& other) {
    insertFromArray(indexOf(reference), other, "insertAllBefore");
}

void CConstArray::insertAllBefore(const PC<IBase>& reference, const P<IArray>& other) {
    insertFromArray(indexOf(reference), other, "insertAllBefore");
}

P<IConstEnum> CConstArray::getConstEnum() {
    return newObject<CConstEnum>(storage());
}

const IBase* CConstArray::get(std::int32_t index) const {
    return (*storage())[index].get();
}

}  // namespace tolv
