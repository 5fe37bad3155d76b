/*
 * Exercises the boxes for numbers and flags and the list that keeps such values under names: which
 * stored kind answers which typed getter, how names compare, and who holds the stored objects.
 * Values go in through the typed setters or as bare objects, and come back converted, as the
 * caller's default, or as the very object stored. Reference counts serve as the evidence of
 * ownership: a count of one means that just the test's own pointer is left. Lists that are cloned,
 * or enumerated beyond their scope, are created with newObject so that counting can manage their
 * lifetime.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "foundation/core/URI.h"
#include "foundation/core/Value.h"
#include "foundation/core/ValueList.h"

namespace tolv {
namespace {

// Carries no value of its own, so tests can follow identity and reference counts without a
// conversion coming into play.
struct Item : CObject {};

// Collects the names in a sorted set, so that comparisons do not depend on the order in which the
// list yields them.
std::set<std::string> names(const IValueList& list) {
    std::set<std::string> result;
    P<IConstEnum> enumerator = list.getNameEnum();
    while (enumerator->hasMore()) result.insert(toStdString(String(nextString(enumerator))));
    return result;
}

TEST(ValueTest, BoxesStoreAndAnswer) {
    P<CInt> number = newObject<CInt>(3);
    EXPECT_EQ(number->set(-4), -4);
    EXPECT_EQ(number->get(), -4);
    P<CInt64> big = newObject<CInt64>(1);
    // The smallest 64-bit value would be lost if the box passed it through 32 bits.
    EXPECT_EQ(big->set(INT64_MIN), INT64_MIN);
    P<CBool> flag = newObject<CBool>(false);
    EXPECT_TRUE(flag->set(true));
    EXPECT_TRUE(flag->get());
    P<CDouble> real = newObject<CDouble>(0.5);
    // -0.25 and the 2.5 below are exact in binary, so plain equality works without a tolerance.
    real->set(-0.25);
    EXPECT_EQ(real->get(), -0.25);
    P<CFloat> single = newObject<CFloat>(0.5f);
    single->set(2.5f);
    EXPECT_EQ(single->get(), 2.5f);
}

// Each case stores under "n" and reads back with a default that differs from what a wrong
// conversion would give. NaN read as int, for example, must give 0 and not the default 9: it
// counts as a conversion, while a bool read as int falls back to 9.
TEST(ValueListTest, TypedGettersConvertBetweenNumberKindsOnly) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(IValueList&)> store;
        // All kinds are returned as double so that one expected field fits them. INT64_MAX itself
        // is not a double; both sides round to 2^63 and still compare equal.
        std::function<double(const IValueList&)> read;
        double expected;
    };
    // Integers are cut to their low bits, floating values are clamped: 2^32 + 5 read as int gives
    // 5, but 1e300 gives INT_MAX. Fractions are dropped towards zero, so -2.7 becomes -2 and not
    // -3.
    const Case cases[] = {
        {"int as double", [](auto& l) { l.setInt("n", 7); },
         [](auto& l) { return l.getDouble("n", 0); }, 7.0},
        {"int as float", [](auto& l) { l.setInt("n", 7); },
         [](auto& l) { return l.getFloat("n", 0); }, 7.0},
        {"int as int64", [](auto& l) { l.setInt("n", -7); },
         [](auto& l) { return static_cast<double>(l.getInt64("n", 0)); }, -7.0},
        {"int is no bool", [](auto& l) { l.setInt("n", 0); },
         [](auto& l) { return l.getBool("n", true); }, 1.0},
        {"double truncated to int", [](auto& l) { l.setDouble("n", -2.7); },
         [](auto& l) { return l.getInt("n", 0); }, -2.0},
        {"double truncated to int64", [](auto& l) { l.setDouble("n", 2.7); },
         [](auto& l) { return static_cast<double>(l.getInt64("n", 0)); }, 2.0},
        {"double rounded to float", [](auto& l) { l.setDouble("n", 0.1); },
         [](auto& l) { return l.getFloat("n", 0); }, static_cast<double>(0.1f)},
        {"int64 low 32 bits as int", [](auto& l) { l.setInt64("n", (std::int64_t{1} << 32) + 5); },
         [](auto& l) { return l.getInt("n", 0); }, 5.0},
        {"int64 as double", [](auto& l) { l.setInt64("n", (std::int64_t{1} << 32) + 5); },
         [](auto& l) { return l.getDouble("n", 0); }, 4294967301.0},
        {"float truncated to int", [](auto& l) { l.setFloat("n", 1.5f); },
         [](auto& l) { return l.getInt("n", 0); }, 1.0},
        {"float widened", [](auto& l) { l.setFloat("n", 1.5f); },
         [](auto& l) { return l.getDouble("n", 0); }, 1.5},
        {"NaN as int", [=](auto& l) { l.setDouble("n", nan); },
         [](auto& l) { return l.getInt("n", 9); }, 0.0},
        {"huge double as int", [](auto& l) { l.setDouble("n", 1e300); },
         [](auto& l) { return l.getInt("n", 0); }, static_cast<double>(INT_MAX)},
        {"huge negative double as int", [](auto& l) { l.setDouble("n", -1e300); },
         [](auto& l) { return l.getInt("n", 0); }, static_cast<double>(INT_MIN)},
        {"huge float as int64", [](auto& l) { l.setFloat("n", 1e30f); },
         [](auto& l) { return static_cast<double>(l.getInt64("n", 0)); },
         static_cast<double>(INT64_MAX)},
        {"bool", [](auto& l) { l.setBool("n", true); },
         [](auto& l) { return l.getBool("n", false); }, 1.0},
        {"bool is no number", [](auto& l) { l.setBool("n", true); },
         [](auto& l) { return l.getInt("n", 9); }, 9.0},
        {"text is never parsed", [](auto& l) { l.setString("n", "5"); },
         [](auto& l) { return l.getInt("n", 9); }, 9.0},
        {"missing name", [](auto&) {}, [](auto& l) { return l.getDouble("n", 3.5); }, 3.5},
        {"foreign object", [](auto& l) { l.set("n", newObject<Item>()); },
         [](auto& l) { return l.getFloat("n", 2); }, 2.0},
    };
    for (const Case& c : cases) {
        // A fresh list for each case keeps "n" absent where the case stores nothing.
        CValueList list(true);
        c.store(list);
        EXPECT_EQ(c.read(list), c.expected) << c.name;
    }
}

TEST(ValueListTest, StringsAndURIsAreTakenAsTheyAre) {
    CValueList list(true);
    const String text = makeUTF8String("5", -1);
    list.setString("text", text);
    // A stored null string reads as the default, so getString does not tell it from a missing
    // name.
    list.setString("null", String());
    list.setInt("number", 5);
    const P<IURI> uri = newURIFromText("http://host/a");
    list.set("uri", uri);

    // Compares identity, not text: the list hands back the same object that was stored. The cast
    // brings both pointers to the common base.
    EXPECT_EQ(list.get("text").get(), static_cast<const IBase*>(text.get()));
    EXPECT_EQ(toStdString(list.getString("text", "default")), "5");
    EXPECT_EQ(toStdString(list.getString("null", "default")), "default");
    EXPECT_EQ(toStdString(list.getString("number", "default")), "default");
    EXPECT_EQ(toStdString(list.getString("missing", "default")), "default");

    const P<IURI> fallback = newURIFromText("file:///x");
    EXPECT_EQ(list.getURI("uri", fallback).get(), uri.get());
    // Text is not parsed into a URI on the way out, just as a number is not formatted as text
    // above.
    EXPECT_EQ(list.getURI("text", fallback).get(), fallback.get());
    EXPECT_EQ(list.getURI("missing", nullptr), nullptr);
}

TEST(ValueListTest, CaseInsensitiveListKeepsTheFirstSpelling) {
    CValueList list(false);
    // Two distinct objects show which one a lookup finds after the replacement.
    P<Item> v = newObject<Item>(), w = newObject<Item>();
    EXPECT_TRUE(list.set("Content-Type", v));
    EXPECT_TRUE(list.contains("content-type"));
    EXPECT_EQ(list.get("CONTENT-TYPE").get(), v.get());
    EXPECT_EQ(names(list), std::set<std::string>{"Content-Type"});

    // False means that the name was already there. The value is replaced, but the name keeps the
    // spelling of the first set, as the enumeration below confirms.
    EXPECT_FALSE(list.set("content-type", w));
    EXPECT_EQ(list.get("Content-Type").get(), w.get());
    // Back to one: the list released the old value when it was replaced.
    EXPECT_EQ(v->referenceCount(), 1);
    EXPECT_EQ(names(list), std::set<std::string>{"Content-Type"});

    EXPECT_FALSE(list.remove("Accept"));
    EXPECT_TRUE(list.remove("CONTENT-type"));
    EXPECT_FALSE(list.contains("Content-Type"));
    EXPECT_EQ(w->referenceCount(), 1);
}

// The counterpart of the case-insensitive test: both sets answer true, because "A" and "a" are two
// new names.
TEST(ValueListTest, CaseSensitiveListKeepsNamesApart) {
    CValueList list(true);
    EXPECT_TRUE(list.setInt("A", 1));
    EXPECT_TRUE(list.setInt("a", 2));
    EXPECT_EQ(list.getInt("A", 0), 1);
    EXPECT_EQ(list.getInt("a", 0), 2);
    EXPECT_EQ(names(list), (std::set<std::string>{"A", "a"}));
    list.clear();
    EXPECT_TRUE(names(list).empty());
}

// A clone takes over the case rule, the spelling of the names and the same value objects, without
// copying the objects themselves.
TEST(ValueListTest, CloneAndCopyShareTheValues) {
    P<CValueList> list = newObject<CValueList>(false);
    P<Item> value = newObject<Item>();
    list->set("Name", value);
    list->setInt("count", 3);

    P<IValueList> clone = list->clone();
    EXPECT_FALSE(clone->isCaseSensitive());
    EXPECT_EQ(clone->get("NAME").get(), value.get());
    EXPECT_EQ(names(*clone), (std::set<std::string>{"Name", "count"}));

    // The target starts with the opposite case rule and an entry of its own, to show that copyFrom
    // replaces both and does not merge.
    CValueList target(true);
    target.setInt("old", 1);
    target.copyFrom(*list);
    EXPECT_FALSE(target.isCaseSensitive());
    EXPECT_FALSE(target.contains("old"));
    EXPECT_EQ(target.get("name").get(), value.get());
    EXPECT_EQ(target.getInt("COUNT", 0), 3);
}

// A copy that emptied its target before reading the source would lose everything here, since the
// two are the same list.
TEST(ValueListTest, CopyOntoItselfKeepsEveryEntry) {
    P<CValueList> list = newObject<CValueList>(false);
    P<Item> value = newObject<Item>();
    for (int i = 0; i < 20; ++i) list->setInt(makeUTF8String(std::to_string(i).c_str(), -1), i);
    list->set("Item", value);

    // The cast is needed because the interface part of the object may lie at another address than
    // the object itself.
    EXPECT_EQ(&list->copyFrom(*list), static_cast<IValueList*>(list.get()));
    EXPECT_FALSE(list->isCaseSensitive());
    EXPECT_EQ(list->get("item").get(), value.get());
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(list->getInt(makeUTF8String(std::to_string(i).c_str(), -1), -1), i);
    }
    // Twenty numbers and "Item" make 21 names.
    EXPECT_EQ(names(*list).size(), 21u);
}

TEST(ValueListTest, NameEnumerator) {
    P<CValueList> list = newObject<CValueList>(true);
    P<IConstEnum> empty = list->getNameEnum();
    EXPECT_FALSE(empty->hasMore());
    // The count is -1 for the empty list and for the filled one below, so callers must go by
    // hasMore.
    EXPECT_EQ(empty->getCount(), -1);
    EXPECT_THROW(empty->next(), CEndOfEnumError);

    list->setInt("one", 1);
    list->setInt("two", 2);
    P<IConstEnum> enumerator = list->getNameEnum();
    EXPECT_EQ(enumerator->getCount(), -1);
    // The first name is remembered instead of assumed, as the order of "one" and "two" is left
    // open; reset must lead back to it.
    const String first(nextString(enumerator));
    nextString(enumerator);
    EXPECT_FALSE(enumerator->hasMore());
    EXPECT_THROW(enumerator->next(), CEndOfEnumError);
    enumerator->reset();
    EXPECT_EQ(toStdString(String(nextString(enumerator))), toStdString(first));
}

TEST(ValueListTest, NameEnumeratorKeepsItsListAlive) {
    P<IConstEnum> enumerator;
    P<Item> value = newObject<Item>();
    {
        // The list's own pointer ends with this block, so afterwards the enumerator alone keeps
        // the list.
        P<CValueList> list = newObject<CValueList>(true);
        list->set("kept", value);
        enumerator = list->getNameEnum();
    }
    // One count is the test's and one the list's, which proves that the list still exists.
    // Releasing the enumerator below must bring it down to one.
    EXPECT_EQ(value->referenceCount(), 2);
    EXPECT_EQ(toStdString(String(nextString(enumerator))), "kept");
    enumerator.reset();
    EXPECT_EQ(value->referenceCount(), 1);
}

}  // namespace
}  // namespace tolv
