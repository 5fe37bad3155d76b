// A set of named buckets behind one interface.
#pragma once

#include <cstdint>

#include "foundation/core/IArray.h"

namespace tolv {

class CValueList;

// Every bucket operation with a partition name first; the null string as the name means all
// partitions at once. Names ignore case. A partition comes into being with the first element
// added to it and goes only when it is cleared; missing partitions count as empty.
class IPartitionedBucket : public virtual IBase {
public:
    // Adding always names its partition: the null string is refused.
    virtual void add(const String& name, const P<IBase>& element) = 0;
    virtual void addAll(const String& name, const P<IEnum>& elements) = 0;
    // All partitions: one occurrence from each; true when any partition removed one.
    virtual bool remove(const String& name, const P<IBase>& element) = 0;
    virtual void removeAll(const String& name, const P<IEnum>& elements) = 0;
    // Drops the partition (or all of them) with its elements.
    virtual void clear(const String& name) = 0;
    virtual std::int32_t getCount(const String& name) const = 0;
    virtual bool contains(const String& name, const P<IBase>& element) const = 0;
    virtual P<IEnum> getEnum(const String& name) = 0;
    virtual P<IConstEnum> getConstEnum(const String& name) = 0;
    virtual bool isEmpty(const String& name) const = 0;
    virtual void clearAll(const String& name) = 0;
    virtual void trimToSize(const String& name) = 0;
};

class CPartitionedBucket : public CObject, public IPartitionedBucket {
public:
    CPartitionedBucket();

    void add(const String& name, const P<IBase>& element) override;
    void addAll(const String& name, const P<IEnum>& elements) override;
    bool remove(const String& name, const P<IBase>& element) override;
    void removeAll(const String& name, const P<IEnum>& elements) override;
    void clear(const String& name) override;
    std::int32_t getCount(const String& name) const override;
    bool contains(const String& name, const P<IBase>& element) const override;
    P<IEnum> getEnum(const String& name) override;
    P<IConstEnum> getConstEnum(const String& name) override;
    bool isEmpty(const String& name) const override;
    void clearAll(const String& name) override;
    void trimToSize(const String& name) override;

protected:
    ~CPartitionedBucket() override;

private:
    P<IArray> findPartition(const String& name) const;
    P<IArray> makePartition(const String& name);
    // Calls `visit` with each partition in the order of the partition names until it
    // answers true; true when one did.
    template <class Visit>
    bool anyPartition(Visit&& visit) const;
    template <class Multi, class Enum>
    P<Enum> enumerate(const String& name, P<Enum> (IBucket::*take)());

    P<CValueList> m_partitions;
};

}  // namespace tolv
