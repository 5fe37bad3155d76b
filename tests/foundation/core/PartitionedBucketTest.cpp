/*
 * Tests a bucket that keeps objects in named partitions, and the enumerators that chain several
 * enumerators into one. Elements carry a single character, so draining an enumerator gives a
 * string that shows both content and order. A null partition name addresses the whole bucket when
 * reading, removing or clearing, but is refused when adding. A chain is filled first and used
 * afterwards: the first enumerator call on it closes it to further additions. Reference counts
 * show whether cleared partitions really let go of their elements.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/core/Array.h"
#include "foundation/core/MultiEnum.h"
#include "foundation/core/PartitionedBucket.h"

namespace tolv {
namespace {

struct Named : CObject {
    explicit Named(char n) : name(n) {}
    char name;
};

// Reads from the enumerator's current position and uses it up, so a second call on the same one
// gives an empty string. An element that is not a Named makes the reference cast throw
// std::bad_cast.
std::string drain(const P<IConstEnum>& enumerator) {
    std::string result;
    while (enumerator->hasMore()) {
        result += dynamic_cast<const Named&>(*enumerator->next()).name;
    }
    return result;
}

// Makes a fresh object per character, so none is identical to a fixture element of the same name.
// Callers often keep only the enumerator and let the array pointer go, so the enumerator has to
// keep the elements reachable.
P<IArray> arrayOf(const std::string& names) {
    P<IArray> array = newArray();
    for (char name : names) array->add(newObject<Named>(name));
    return array;
}

const String all;  // the null string: every partition

class PartitionedBucketTest : public ::testing::Test {
protected:
    // The fixture holds one reference to each element. A count of 1 later on therefore means that
    // the bucket has released it.
    P<Named> a = newObject<Named>('a'), b = newObject<Named>('b'), c = newObject<Named>('c');
    P<CPartitionedBucket> bucket = newObject<CPartitionedBucket>();
};

TEST_F(PartitionedBucketTest, PartitionNamesIgnoreCase) {
    bucket->add("Type", a);
    bucket->add("type", b);
    EXPECT_EQ(bucket->getCount("TYPE"), 2);
    EXPECT_TRUE(bucket->contains("tYpE", b));
    EXPECT_EQ(drain(bucket->getEnum("type")), "ab");
}

TEST_F(PartitionedBucketTest, MissingPartitionsCountAsEmpty) {
    EXPECT_EQ(bucket->getCount("missing"), 0);
    EXPECT_FALSE(bucket->contains("missing", a));
    EXPECT_TRUE(bucket->isEmpty("missing"));
    EXPECT_FALSE(bucket->remove("missing", a));
    // Removing from or trimming a partition that was never added must pass quietly. Only reading
    // past the end of its enumerator throws.
    bucket->removeAll("missing", arrayOf("x")->getEnum());
    bucket->trimToSize("missing");
    P<IEnum> none = bucket->getEnum("missing");
    EXPECT_FALSE(none->hasMore());
    EXPECT_THROW(none->next(), CEndOfEnumError);
    EXPECT_THROW(bucket->getConstEnum("missing")->next(), CEndOfEnumError);
}

TEST_F(PartitionedBucketTest, NullNameMeansEveryPartition) {
    EXPECT_TRUE(bucket->isEmpty(all));
    bucket->add("one", a);
    bucket->add("one", b);
    bucket->add("two", c);
    bucket->add("two", a);
    bucket->add("two", b);
    EXPECT_EQ(bucket->getCount(all), 5);
    EXPECT_TRUE(bucket->contains(all, c));
    EXPECT_FALSE(bucket->isEmpty(all));

    P<IEnum> everything = bucket->getEnum(all);
    EXPECT_EQ(everything->getCount(), 5);
    const std::string walked = drain(everything);
    // Partition one holds ab and two holds cab. Order within a partition is the order of adding,
    // but either partition may come first.
    EXPECT_TRUE(walked == "abcab" || walked == "cabab") << walked;
    EXPECT_EQ(drain(bucket->getConstEnum(all)), walked);

    // One call takes the element out of both partitions, 5 elements becoming 3. The result tells
    // whether anything was removed, so the repeat returns false.
    EXPECT_TRUE(bucket->remove(all, a));
    EXPECT_EQ(bucket->getCount("one"), 1);
    EXPECT_EQ(bucket->getCount("two"), 2);
    EXPECT_FALSE(bucket->remove(all, a));

    // Every partition loses every enumerated element, though the enumerator is read once.
    P<IArray> gone = newArray();
    // By now one holds b and two holds c and b. An enumerator used up on the first partition would
    // leave elements in the second.
    gone->add(b);
    gone->add(c);
    bucket->removeAll(all, gone->getEnum());
    EXPECT_EQ(bucket->getCount(all), 0);
    EXPECT_TRUE(bucket->isEmpty(all));
}

TEST_F(PartitionedBucketTest, ClearingDropsPartitionsAndTheirElements) {
    bucket->add("one", a);
    bucket->add("two", b);
    bucket->add("three", c);
    // Spelled in another case than when added, and still the same partition. The dropped element
    // falls back to the fixture's single reference.
    bucket->clear("TWO");
    EXPECT_FALSE(bucket->contains("two", b));
    EXPECT_FALSE(bucket->getEnum("two")->hasMore());
    EXPECT_EQ(b->referenceCount(), 1);
    EXPECT_EQ(bucket->getCount(all), 2);

    bucket->clearAll(all);
    EXPECT_EQ(bucket->getCount(all), 0);
    EXPECT_EQ(a->referenceCount(), 1);
    EXPECT_EQ(c->referenceCount(), 1);
    // A bucket cleared as a whole accepts elements again.
    bucket->add("one", a);
    EXPECT_EQ(bucket->getCount(all), 1);
}

TEST_F(PartitionedBucketTest, ClearingEveryPartitionOfAGrownTable) {
    // Enough partitions to rehash the names' table, each holding an element.
    for (int i = 0; i < 30; ++i) {
        bucket->add(makeUTF8String(("p" + std::to_string(i)).c_str(), -1), newObject<Named>('x'));
    }
    // The name p3 exists from the loop, so this adds a second element to that partition: 30 + 1 =
    // 31.
    bucket->add("p3", a);
    EXPECT_EQ(bucket->getCount(all), 31);
    bucket->clear(all);
    EXPECT_TRUE(bucket->isEmpty(all));
    EXPECT_EQ(a->referenceCount(), 1);
}

TEST_F(PartitionedBucketTest, EmptiedPartitionStaysAndAddingNeedsAName) {
    bucket->add("one", a);
    EXPECT_TRUE(bucket->remove("one", a));
    EXPECT_TRUE(bucket->isEmpty(all));
    // The partition is now empty, so enumerating the whole bucket must report 0 and not the -1 of
    // an unknown count.
    EXPECT_EQ(bucket->getEnum(all)->getCount(), 0);

    // An element has to go into one particular partition, so the null name that covers them all
    // elsewhere is an invalid argument here.
    EXPECT_THROW(bucket->add(all, a), CInvalidArgError);
    EXPECT_THROW(bucket->addAll(all, arrayOf("x")->getEnum()), CInvalidArgError);
    bucket->addAll("two", arrayOf("xy")->getEnum());
    EXPECT_EQ(drain(bucket->getEnum("two")), "xy");
}

// Hands out nothing and tells no count.
struct UncountedEnum : CObject, IEnum {
    bool hasMore() override { return false; }
    // Minus one is how an enumerator says that its count is unknown.
    std::int32_t getCount() override { return -1; }
    PC<IBase> nextConst() override { throw CEndOfEnumError(this); }
    P<IBase> nextChangeable() override { throw CEndOfEnumError(this); }
    void reset() override {}
};

TEST(MultiEnumTest, CountsAreSummedUnlessOneIsUnknown) {
    P<CMultiEnum> known = newObject<CMultiEnum>();
    known->add(arrayOf("ab")->getEnum());
    known->add(arrayOf("cde")->getEnum());
    EXPECT_EQ(known->getCount(), 5);

    P<CMultiEnum> unknown = newObject<CMultiEnum>();
    unknown->add(arrayOf("ab")->getEnum());
    unknown->add(newObject<UncountedEnum>());
    unknown->add(arrayOf("c")->getEnum());
    // One unknown count makes the total unknown. Plain addition would give 2 - 1 + 1 = 2, a
    // believable but wrong number. Walking the chain does not depend on the count and still yields
    // every element.
    EXPECT_EQ(unknown->getCount(), -1);
    EXPECT_EQ(drain(unknown), "abc");
}

TEST(MultiEnumTest, SkipsEmptySubEnumeratorsAndEndsWithTheError) {
    P<CMultiEnum> chain = newObject<CMultiEnum>();
    chain->add(newObject<CEmptyEnum>());
    chain->add(arrayOf("ab")->getEnum());
    chain->add(newObject<CEmptyEnum>());
    chain->add(arrayOf("c")->getEnum());
    // The changeable and the const call advance the same position, so b follows a and only c is
    // left to drain. The empty enumerators before a and between b and c must not end the walk
    // early.
    EXPECT_EQ(dynamic_cast<Named&>(*chain->next()).name, 'a');
    EXPECT_EQ(dynamic_cast<const Named&>(*chain->nextConst()).name, 'b');
    EXPECT_EQ(drain(chain), "c");
    try {
        chain->next();
        FAIL() << "no error past the end";
    } catch (const CEndOfEnumError& error) {
        // The error has to name the chain itself, not the sub-enumerator that ran out. The cast
        // makes both sides pointers to the same base type.
        EXPECT_EQ(error.getObject().get(), static_cast<const IBase*>(chain.get()));
    }
    // The sub-enumerators stay at their ends.
    chain->reset();
    EXPECT_FALSE(chain->hasMore());
}

TEST(MultiEnumTest, AddingAfterTheFirstEnumeratorOperationIsRefused) {
    struct Case {
        const char* name;
        // Takes the const interface, so the same operation can be applied to both kinds of chain
        // below.
        void (*use)(IConstEnum&);
    };
    const Case cases[] = {
        {"hasMore", [](IConstEnum& e) { e.hasMore(); }},
        {"getCount", [](IConstEnum& e) { e.getCount(); }},
        {"next", [](IConstEnum& e) { e.next(); }},
        {"reset", [](IConstEnum& e) { e.reset(); }},
    };
    for (const Case& c : cases) {
        // A new chain is needed for each case, because a single operation closes it for good. Even
        // hasMore and getCount, which hand out no element, count as use.
        P<CMultiEnum> chain = newObject<CMultiEnum>();
        chain->add(arrayOf("a")->getEnum());
        c.use(*chain);
        try {
            chain->add(arrayOf("b")->getEnum());
            // Records the failure without leaving the test, so the remaining operations are still
            // tried.
            ADD_FAILURE() << c.name << ": add accepted";
        } catch (const CInvalidObjectStateError& error) {
            EXPECT_NE(toStdString(error.getMessage())
                          .find("No more sub enums can be added to a multi enum after one of "
                                "its IEnum methods has been called."),
                      std::string::npos)
                << c.name;
        }

        P<CConstMultiEnum> constChain = newObject<CConstMultiEnum>();
        constChain->add(arrayOf("a")->getConstEnum());
        c.use(*constChain);
        try {
            constChain->add(arrayOf("b")->getConstEnum());
            ADD_FAILURE() << c.name << ": const add accepted";
        } catch (const CInvalidObjectStateError& error) {
            // The const chain's message names its own interface, which tells it apart from the one
            // checked above.
            EXPECT_NE(toStdString(error.getMessage()).find("its IConstEnum methods"),
                      std::string::npos)
                << c.name;
        }
    }
}

}  // namespace
}  // namespace tolv
