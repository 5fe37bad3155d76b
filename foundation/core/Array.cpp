/*
 * Implements the reference array on top of TObjectArray: the bulk inserts share insertFromArray,
 * and the enumerators are built over the shared storage, with a flag that selects the reverse
 * direction.
 */
#include "foundation/core/Array.h"

namespace tolv {

P<CArray> CArray::create() {
    return newObject<CArray>();
}

P<IArray> newArray() {
    return CArray::create();
}

void CArray::appendAll(const P<IArray>& other) {
    // Index -1 stands for the end; the name passed along is that of the public method called.
    insertFromArray(-1, other, "appendAll");
}

void CArray::insertAll(std::int32_t index, const P<IArray>& other) {
    insertFromArray(index, other, "insertAll");
}

void CArray::insertAllBefore(const P<IBase>& reference, const P<IArray>& other) {
    insertFromArray(indexOf(reference), other, "insertAllBefore");
}

void CArray::removeAll(const P<IArray>& other) {
    containers::requireArgument(other, "removeAll");
    // Counting down keeps the index in range even if other is this array and shrinks with each
    // removal. The temporary P holds the element while it is being removed.
    for (std::int32_t i = other->getCount() - 1; i >= 0; --i) remove(P<IBase>(other->get(i)));
}

P<IEnum> CArray::getEnum() {
    return newObject<CEnum>(storage(), false);
}

P<IConstEnum> CArray::getConstEnum() {
    return newObject<CConstEnum>(storage(), false);
}

P<IEnum> CArray::getReverseEnum() {
    return newObject<CEnum>(storage(), true);
}

P<IConstEnum> CArray::getReverseConstEnum() {
    return newObject<CConstEnum>(storage(), true);
}

IBase* CArray::get(std::int32_t index) {
    return (*storage())[index].get();
}

const IBase* CArray::get(std::int32_t index) const {
    return (*storage())[index].get();
}

}  // namespace tolv
