/*
 * Keeps one array per partition name in a value list and routes each bucket operation to it. A
 * named call looks its partition up and treats a missing one as empty; only the adding calls
 * create one. With the null string, every operation but clearing goes through anyPartition, which
 * walks the names and hands each array to a visitor. Results gather in variables the visitor
 * captures, or in a multi-enumerator that chains the partitions' own enumerators.
 */
#include "foundation/core/PartitionedBucket.h"

#include <vector>

#include "foundation/core/MultiEnum.h"
#include "foundation/core/ObjectArray.h"
#include "foundation/core/ValueList.h"

namespace tolv {

namespace {

// A partition stored under the null string would make every all-partitions operation visit
// itself.
void refuseAllPartitions(const String& name, const char* method) {
    if (name->isNull()) throw CInvalidArgError("null partition name", method);
}

}  // namespace

CPartitionedBucket::CPartitionedBucket() : m_partitions(newObject<CValueList>(false)) {}

CPartitionedBucket::~CPartitionedBucket() = default;

P<IArray> CPartitionedBucket::findPartition(const String& name) const {
    // A null value, like one that provides no IArray, comes back as null, so callers need a single
    // test.
    return queryInterface<IArray>(m_partitions->get(name).get());
}

P<IArray> CPartitionedBucket::makePartition(const String& name) {
    P<IArray> partition = findPartition(name);
    if (!partition) {
        partition = newArray();
        // Stored before the caller has added anything, so a partition can exist without elements;
        // the queries answer the same for it as for a missing one.
        m_partitions->set(name, partition);
    }
    return partition;
}

template <class Visit>
bool CPartitionedBucket::anyPartition(Visit&& visit) const {
    const P<IConstEnum> names = m_partitions->getNameEnum();
    while (names->hasMore()) {
        const String name(queryInterface<IString>(names->next().get()));
        // A name whose value is no array is skipped and does not end the walk. A visitor that has
        // to reach every partition must therefore answer false each time.
        if (const P<IArray> partition = findPartition(name); partition && visit(*partition)) {
            return true;
        }
    }
    return false;
}

void CPartitionedBucket::add(const String& name, const P<IBase>& element) {
    refuseAllPartitions(name, "CPartitionedBucket::add");
    makePartition(name)->add(element);
}

void CPartitionedBucket::addAll(const String& name, const P<IEnum>& elements) {
    refuseAllPartitions(name, "CPartitionedBucket::addAll");
    makePartition(name)->addAll(elements);
}

bool CPartitionedBucket::remove(const String& name, const P<IBase>& element) {
    if (!name->isNull()) {
        const P<IArray> partition = findPartition(name);
        return partition && partition->remove(element);
    }
    bool removed = false;
    anyPartition([&](IArray& partition) {
        // The call stands left of the || so that it runs even after an earlier partition has
        // removed its element; the other way round, removal would stop at the first success.
        removed = partition.remove(element) || removed;
        return false;
    });
    return removed;
}

void CPartitionedBucket::removeAll(const String& name, const P<IEnum>& elements) {
    if (!name->isNull()) {
        if (const P<IArray> partition = findPartition(name)) partition->removeAll(elements);
        return;
    }
    // An enumerator can be read only once, and every partition needs all of its elements.
    containers::requireArgument(elements, "CPartitionedBucket::removeAll");
    std::vector<P<IBase>> taken;
    while (elements->hasMore()) taken.push_back(elements->next());
    anyPartition([&](IArray& partition) {
        // Each entry takes at most one occurrence from a partition: a list naming the same object
        // twice leaves one of three.
        for (const P<IBase>& element : taken) partition.remove(element);
        return false;
    });
}

void CPartitionedBucket::clear(const String& name) {
    // All partitions go at once rather than one by one while their names are walked.
    if (name->isNull()) {
        m_partitions->clear();
    } else {
        m_partitions->remove(name);
    }
}

std::int32_t CPartitionedBucket::getCount(const String& name) const {
    if (!name->isNull()) {
        const P<IArray> partition = findPartition(name);
        return partition ? partition->getCount() : 0;
    }
    std::int32_t total = 0;
    anyPartition([&](IArray& partition) {
        total += partition.getCount();
        return false;
    });
    return total;
}

bool CPartitionedBucket::contains(const String& name, const P<IBase>& element) const {
    if (!name->isNull()) {
        const P<IArray> partition = findPartition(name);
        return partition && partition->contains(element);
    }
    return anyPartition([&](IArray& partition) { return partition.contains(element); });
}

// One partition's enumerator of the given kind, or one that chains every partition's.
template <class Multi, class Enum>
P<Enum> CPartitionedBucket::enumerate(const String& name, P<Enum> (IBucket::*take)()) {
    if (!name->isNull()) {
        const P<IArray> partition = findPartition(name);
        // A missing partition gives an enumerator without elements rather than null, so callers
        // can loop without a test.
        return partition ? ((*partition).*take)() : P<Enum>(newObject<CEmptyEnum>());
    }
    const P<Multi> all = newObject<Multi>();
    // The partitions are collected now, so one created after this call is not part of the chain.
    anyPartition([&](IArray& partition) {
        all->add((partition.*take)());
        return false;
    });
    return all;
}

P<IEnum> CPartitionedBucket::getEnum(const String& name) {
    return enumerate<CMultiEnum>(name, &IBucket::getEnum);
}

P<IConstEnum> CPartitionedBucket::getConstEnum(const String& name) {
    return enumerate<CConstMultiEnum>(name, &IBucket::getConstEnum);
}

bool CPartitionedBucket::isEmpty(const String& name) const {
    if (!name->isNull()) {
        const P<IArray> partition = findPartition(name);
        return !partition || partition->isEmpty();
    }
    // The walk ends at the first partition that holds something: counts of 0, 2 and 5 stop at the
    // second and give false, while no partitions at all give true.
    return !anyPartition([](IArray& partition) { return !partition.isEmpty(); });
}

void CPartitionedBucket::clearAll(const String& name) {
    // The partitions themselves go too; they are not kept as empty arrays.
    clear(name);
}

void CPartitionedBucket::trimToSize(const String& name) {
    if (!name->isNull()) {
        if (const P<IArray> partition = findPartition(name)) partition->trimToSize();
        return;
    }
    anyPartition([](IArray& partition) {
        partition.trimToSize();
        return false;
    });
}

}  // namespace tolv
