/*
 * Exercises the arrays, their enumerators and the sorting with elements that print as single
 * letters. element() hands out one shared object per letter, arrayOf() builds an array from a
 * string of letters, and text() turns an array back into such a string, so a case reads as text
 * before and after. drain() does the same for enumerators, and ScriptedEnum plays an enumerator
 * whose reported count can be wrong. Sorting uses Number objects instead, through numbers() and
 * values().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/core/Array.h"
#include "foundation/core/ConstArray.h"

namespace tolv {
namespace {

struct Named : CObject {
    explicit Named(char n) : name(n) {}
    char name;
};

// The letters a..z and x, y as shared objects, so that identity can be checked by name.
P<IBase> element(char name) {
    static std::map<char, P<IBase>> elements;
    // The reference writes into the map, so a new letter stays there and the next call with it
    // returns the same object. Tests that count references must not use these objects, as the map
    // holds a reference of its own.
    P<IBase>& slot = elements[name];
    if (!slot) slot = newObject<Named>(name);
    return slot;
}

char nameOf(const IBase* object) {
    // A null slot prints as "-" and an object of another type as "?", so neither can pass for a
    // letter.
    if (!object) return '-';
    const auto* named = dynamic_cast<const Named*>(object);
    return named ? named->name : '?';
}

template <class Array>
std::string text(const Array& array) {
    std::string result;
    for (int i = 0; i < array.getCount(); ++i) result += nameOf(array.get(i));
    return result;
}

P<CArray> arrayOf(const std::string& names) {
    P<CArray> array = CArray::create();
    for (char name : names) array->add(name == '-' ? P<IBase>() : element(name));
    return array;
}

// Hands out given elements; reports the given count, which may be -1 or wrong.
struct ScriptedEnum : CObject, IEnum {
    ScriptedEnum(const std::string& names, int reportedCount)
        : names(names), reportedCount(reportedCount) {}
    bool hasMore() override { return position < names.size(); }
    // The count stays as scripted whatever the position, so a test can promise more elements than
    // there are or give -1 for unknown.
    std::int32_t getCount() override { return reportedCount; }
    PC<IBase> nextConst() override { return nextChangeable(); }
    P<IBase> nextChangeable() override {
        if (!hasMore()) throw CEndOfEnumError(this);
        return element(names[position++]);
    }
    void reset() override { position = 0; }

    std::string names;
    int reportedCount;
    std::size_t position = 0;
};

// The enumerator is left at its end, so a second drain() gives an empty string unless reset()
// comes between.
std::string drain(const P<IConstEnum>& enumerator) {
    std::string result;
    while (enumerator->hasMore()) result += nameOf(enumerator->next().get());
    return result;
}

TEST(ArrayTest, InsertPlaceMoveAndRemove) {
    struct Case {
        const char* name;
        std::string start;
        std::function<void(CArray&)> change;
        std::string expected;
    };
    const auto xy = [] { return arrayOf("xy"); };
    // move(to, from) counts the target before the element is taken out: move(3, 0) on "abc" puts a
    // behind c and gives "bca". An array inserted into itself contributes its content from before
    // the call, so "abc" at 1 gives a, abc, bc. removeAll takes out one occurrence per element
    // handed in: "abcab" without a and b is "cab".
    const Case cases[] = {
        {"insert -1 appends", "abc", [](CArray& a) { a.insert(-1, element('d')); }, "abcd"},
        {"insert 0 puts first", "abc", [](CArray& a) { a.insert(0, element('d')); }, "dabc"},
        {"insertBefore absent appends", "abc",
         [](CArray& a) { a.insertBefore(element('x'), element('d')); }, "abcd"},
        {"insertBefore present", "abc",
         [](CArray& a) { a.insertBefore(element('b'), element('d')); }, "adbc"},
        {"insertAll array", "abc", [&](CArray& a) { a.insertAll(1, P<IArray>(xy())); }, "axybc"},
        {"insertAll counted enum", "abc", [&](CArray& a) { a.insertAll(1, xy()->getEnum()); },
         "axybc"},
        {"insertAll uncounted enum", "abc",
         [](CArray& a) { a.insertAll(1, P<IEnum>(newObject<ScriptedEnum>("xy", -1))); }, "axybc"},
        {"insertAll -1 uncounted appends", "abc",
         [](CArray& a) { a.insertAll(-1, P<IEnum>(newObject<ScriptedEnum>("xy", -1))); }, "abcxy"},
        {"insertAllBefore array", "abc",
         [&](CArray& a) { a.insertAllBefore(element('b'), P<IArray>(xy())); }, "axybc"},
        {"insertAllBefore absent enum appends", "abc",
         [&](CArray& a) { a.insertAllBefore(element('z'), xy()->getEnum()); }, "abcxy"},
        {"addAll", "ab", [&](CArray& a) { a.addAll(xy()->getEnum()); }, "abxy"},
        {"appendAll", "ab", [&](CArray& a) { a.appendAll(xy()); }, "abxy"},
        {"appendAll itself", "abc", [](CArray& a) { a.appendAll(P<IArray>(&a)); }, "abcabc"},
        {"insertAll itself", "abc", [](CArray& a) { a.insertAll(1, P<IArray>(&a)); }, "aabcbc"},
        {"place present", "abc", [](CArray& a) { a.place(0, element('c')); }, "cab"},
        {"place absent", "abc", [](CArray& a) { a.place(0, element('d')); }, "dabc"},
        {"move(0, 2)", "abc", [](CArray& a) { a.move(0, 2); }, "cab"},
        {"move(3, 0)", "abc", [](CArray& a) { a.move(3, 0); }, "bca"},
        {"remove first occurrence", "aba", [](CArray& a) { EXPECT_TRUE(a.remove(element('a'))); },
         "ba"},
        {"remove absent", "ab", [](CArray& a) { EXPECT_FALSE(a.remove(element('c'))); }, "ab"},
        {"removeAt", "abc", [](CArray& a) { a.removeAt(1); }, "ac"},
        {"removeAll enum", "abcab",
         [](CArray& a) { a.removeAll(P<IEnum>(newObject<ScriptedEnum>("ab", -1))); }, "cab"},
        {"removeAll array", "abcab", [](CArray& a) { a.removeAll(P<IArray>(arrayOf("ba"))); },
         "cab"},
        {"removeAll itself", "abc", [](CArray& a) { a.removeAll(P<IArray>(&a)); }, ""},
        {"set", "abc", [](CArray& a) { a.set(1, element('x')); }, "axc"},
        {"setCount grows with nulls", "ab", [](CArray& a) { a.setCount(4); }, "ab--"},
        {"clear", "abc", [](CArray& a) { a.clear(); }, ""},
    };
    for (const Case& c : cases) {
        P<CArray> array = arrayOf(c.start);
        // Some cases wrap &a in a second counted pointer; that works because array holds a
        // reference of its own throughout the call.
        c.change(*array);
        EXPECT_EQ(text(*array), c.expected) << c.name;
    }
}

TEST(ArrayTest, SearchesByIdentity) {
    P<CArray> array = arrayOf("abab");
    EXPECT_EQ(array->indexOf(element('b')), 1);
    // A search from 2 passes over the b at 1. Starting at the count, 4, is allowed and finds
    // nothing.
    EXPECT_EQ(array->indexOf(2, element('b')), 3);
    EXPECT_EQ(array->indexOf(4, element('a')), -1);
    EXPECT_EQ(array->indexOf(newObject<Named>('a')), -1);
    EXPECT_TRUE(array->contains(element('a')));
    EXPECT_FALSE(array->contains(element('c')));
    EXPECT_FALSE(array->isEmpty());
    EXPECT_TRUE(arrayOf("")->isEmpty());
}

TEST(ArrayTest, ReleasesWhatItGivesUp) {
    P<Named> kept = newObject<Named>('k');
    P<CArray> array = CArray::create();
    for (int i = 0; i < 5; ++i) array->add(kept);
    // Five slots and the variable kept hold the object, which makes 6.
    EXPECT_EQ(kept->referenceCount(), 6);
    array->removeAt(4);
    array->move(0, 3);
    array->remove(kept);
    // removeAt and remove each gave up one reference; move only shifted one and must neither add
    // nor drop any.
    EXPECT_EQ(kept->referenceCount(), 4);
    array->setCount(1);
    EXPECT_EQ(kept->referenceCount(), 2);
    array->clearAll();
    EXPECT_EQ(kept->referenceCount(), 1);

    // The slots given up above must come back as nulls, not as their former pointers.
    array->setCount(5);
    EXPECT_EQ(text(*array), "-----");
    array->setCount(0);
    EXPECT_EQ(array->getCount(), 0);
}

TEST(ArrayTest, RefusesIndicesOutsideTheArray) {
    struct Case {
        const char* name;
        std::function<void(CArray&)> call;
    };
    // An index equal to the count, here 3, is outside for get, set and removeAt; for insert it is
    // the position behind the last element, so that case uses 4. The count INT32_MAX is refused
    // because adding it to the 3 elements would pass the 32-bit range.
    const Case cases[] = {
        {"get past the end", [](CArray& a) { a.get(3); }},
        {"get negative", [](CArray& a) { a.get(-1); }},
        {"set past the end", [](CArray& a) { a.set(3, element('x')); }},
        {"removeAt past the end", [](CArray& a) { a.removeAt(3); }},
        {"insert past the end", [](CArray& a) { a.insert(4, element('x')); }},
        {"insertAll past the end", [](CArray& a) { a.insertAll(5, arrayOf("x")->getEnum()); }},
        {"move from past the end", [](CArray& a) { a.move(0, 3); }},
        {"place past the end", [](CArray& a) { a.place(5, element('x')); }},
        {"indexOf negative start", [](CArray& a) { a.indexOf(-1, element('a')); }},
        {"setCount negative", [](CArray& a) { a.setCount(-1); }},
        {"enumerator count overflowing",
         [](CArray& a) { a.addAll(P<IEnum>(newObject<ScriptedEnum>("x", INT32_MAX))); }},
        {"null enumerator", [](CArray& a) { a.addAll(P<IEnum>()); }},
        {"null array", [](CArray& a) { a.appendAll(P<IArray>()); }},
    };
    for (const Case& c : cases) {
        P<CArray> array = arrayOf("abc");
        EXPECT_THROW(c.call(*array), CInvalidArgError) << c.name;
        // The check must come before any change: a refused call leaves all three elements as they
        // were.
        EXPECT_EQ(text(*array), "abc") << c.name;
    }
}

TEST(ArrayTest, EnumeratorThatFallsShortOfItsCountLeavesNullSlots) {
    P<CArray> array = arrayOf("ab");
    EXPECT_THROW(array->insertAll(1, P<IEnum>(newObject<ScriptedEnum>("xy", 4))), CEndOfEnumError);
    // The insert opens four slots at 1 from the reported count, x and y fill two, and the third
    // read throws; the other two slots stay null.
    EXPECT_EQ(text(*array), "axy--b");
}

TEST(ArrayTest, EnumeratorsWalkBothWaysAndStartAgain) {
    P<CArray> array = arrayOf("abc");
    struct Case {
        const char* name;
        P<IConstEnum> enumerator;
        std::string expected;
    };
    const Case cases[] = {
        {"forward", array->getEnum(), "abc"},
        {"forward const", array->getConstEnum(), "abc"},
        {"reverse", array->getReverseEnum(), "cba"},
        {"reverse const", array->getReverseConstEnum(), "cba"},
        {"helper", getEnum(P<IBucket>(array)), "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.enumerator->getCount(), 3) << c.name;
        EXPECT_EQ(drain(c.enumerator), c.expected) << c.name;
        // getCount() is the size of the whole, not of what is left, so it is still 3 at the end.
        EXPECT_EQ(c.enumerator->getCount(), 3) << c.name;
        try {
            c.enumerator->next();
            ADD_FAILURE() << c.name << ": no error past the end";
        } catch (const CEndOfEnumError& error) {
            // Both sides are compared as IBase pointers, because the address of an object may
            // differ between its base classes.
            EXPECT_EQ(error.getObject().get(), static_cast<const IBase*>(c.enumerator.get()))
                << c.name;
        }
        c.enumerator->reset();
        EXPECT_EQ(drain(c.enumerator), c.expected) << c.name << " after reset";
    }

    const P<IEnum> changeable = array->getEnum();
    EXPECT_EQ(changeable->next().get(), element('a').get());
    EXPECT_EQ(changeable->nextConst().get(), element('b').get());
}

TEST(ArrayTest, EnumeratorSeesChangesToTheArray) {
    P<CArray> array = arrayOf("abcd");
    P<IEnum> forward = array->getEnum();
    EXPECT_EQ(nameOf(forward->next().get()), 'a');
    array->removeAt(0);  // b moves into the index the enumerator reads next
    // b moved to index 0 while the enumerator goes on at 1, so b is passed over.
    EXPECT_EQ(drain(forward), "cd");

    P<IEnum> reverse = array->getReverseEnum();
    array->setCount(1);  // the reverse position now lies past the count
    EXPECT_FALSE(reverse->hasMore());
    EXPECT_THROW(reverse->next(), CEndOfEnumError);
}

TEST(ArrayTest, EnumeratorKeepsTheElementsAliveAfterTheArrayIsGone) {
    P<Named> first = newObject<Named>('1');
    P<IEnum> enumerator;
    {
        P<CArray> array = CArray::create();
        array->add(first);
        array->add(newObject<Named>('2'));
        enumerator = array->getEnum();
    }
    // One reference is the variable first, the other the array's, which the enumerator keeps
    // alive.
    EXPECT_EQ(first->referenceCount(), 2);
    EXPECT_EQ(enumerator->getCount(), 2);
    std::string names;
    while (enumerator->hasMore()) names += nameOf(enumerator->next().get());
    EXPECT_EQ(names, "12");
    enumerator.reset();
    EXPECT_EQ(first->referenceCount(), 1);
}

struct Number : CObject, IComparable {
    explicit Number(int v) : value(v) {}
    int compare(const IBase& other) const override {
        const auto* number = dynamic_cast<const Number*>(&other);
        if (!number) return 1;
        // The difference of the two comparisons is -1, 0 or 1 and cannot overflow as value minus
        // value could: 5 against 3 gives 1 - 0.
        return (value > number->value) - (value < number->value);
    }
    int value;
};

// Nulls come out as -1, the same mark numbers() takes for them, so real values must not be
// negative.
std::vector<int> values(const IArray& array) {
    std::vector<int> result;
    for (int i = 0; i < array.getCount(); ++i) {
        const auto* number = dynamic_cast<const Number*>(array.get(i));
        result.push_back(number ? number->value : -1);
    }
    return result;
}

P<CArray> numbers(const std::vector<int>& list) {
    P<CArray> array = CArray::create();
    for (int value : list) array->add(value < 0 ? P<IBase>() : P<IBase>(newObject<Number>(value)));
    return array;
}

TEST(ArrayTest, SortsByComparableWithNullsFirstAscending) {
    P<CArray> array = numbers({3, -1, 1, 2});
    array->sort(true);
    EXPECT_EQ(values(*array), (std::vector<int>{-1, 1, 2, 3}));
    array->sort(false);
    EXPECT_EQ(values(*array), (std::vector<int>{3, 2, 1, -1}));

    // Named has no compare(), so sorting has to fail on the cast; the order after that is left
    // open.
    array->add(newObject<Named>('x'));
    EXPECT_THROW(array->sort(true), CCastError);
}

// Second minus first gives the descending order: 3 against 7 yields 4, so 3 comes after 7. Both
// elements must be Numbers, since the casts are not checked for null. calls points to the caller's
// counter.
std::int32_t byValueDescending(const IBase* first, const IBase* second, void* calls) {
    ++*static_cast<int*>(calls);
    return dynamic_cast<const Number*>(second)->value - dynamic_cast<const Number*>(first)->value;
}

TEST(ArrayTest, HeapSortOrdersEverySizeLikeTheStandardSort) {
    std::mt19937 random(7);
    for (int size = 0; size <= 40; ++size) {
        std::vector<int> list(size);
        // With only ten different values, lists longer than ten must hold duplicates.
        for (int& value : list) value = static_cast<int>(random() % 10);
        P<CArray> array = numbers(list);
        array->sort(true);
        std::vector<int> expected = list;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(values(*array), expected) << size << " elements ascending";

        int calls = 0;
        array->sort(&byValueDescending, &calls);
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(values(*array), expected) << size << " elements by function";
        // Sizes 0 and 1 need no comparison, and the function must then not be called.
        EXPECT_EQ(calls > 0, size > 1) << size << " elements: user data reaches the function";
    }
}

TEST(ConstArrayTest, SharesTheArrayOperations) {
    P<IConstArray> array = newConstArray();
    array->add(element('a'));
    array->add(element('b'));
    array->insertAll(1, P<IArray>(arrayOf("xy")));
    EXPECT_EQ(text(*array), "axyb");

    P<IConstArray> other = newConstArray();
    other->insertAll(0, array->getConstEnum());
    // y is at 2 in "axyb", so the whole array goes in there: ax, axyb, yb.
    other->insertAllBefore(element('y'), P<IConstArray>(array));
    EXPECT_EQ(text(*other), "axaxybyb");
    EXPECT_TRUE(other->remove(element('x')));
    other->place(0, element('b'));
    // Without its first x the text is "aaxybyb"; place then moves the first b, at 4, to the front
    // instead of adding another.
    EXPECT_EQ(text(*other), "baaxyyb");
    EXPECT_EQ(drain(getEnum(P<IConstBucket>(array))), "axyb");
    EXPECT_THROW(array->get(4), CInvalidArgError);
}

TEST(EmptyEnumTest, HasNothing) {
    P<CEmptyEnum> empty = newObject<CEmptyEnum>();
    EXPECT_FALSE(empty->hasMore());
    EXPECT_EQ(empty->getCount(), 0);
    EXPECT_THROW(empty->nextConst(), CEndOfEnumError);
    EXPECT_THROW(empty->nextChangeable(), CEndOfEnumError);
    empty->reset();
    EXPECT_FALSE(empty->hasMore());
}

TEST(EnumTest, NextStringAndTheEndOfEnumerationError) {
    const String word = makeUTF8String("word", -1);
    P<CArray> array = CArray::create();
    // The array takes changeable elements, hence the cast; it holds the pointer itself, as the
    // comparison below shows.
    array->add(P<IBase>(const_cast<IString*>(word.get())));
    array->add(element('a'));
    P<IEnum> enumerator = array->getEnum();
    EXPECT_EQ(nextString(enumerator).get(), word.get());
    // An element that is no string gives null but is still consumed, which is why next() below is
    // past the end.
    EXPECT_EQ(nextString(enumerator), nullptr);

    try {
        enumerator->next();
        FAIL() << "no error past the end";
    } catch (const CEndOfEnumError& error) {
        const std::string message = toStdString(error.getMessage());
        // rfind with position 0 tests for a prefix; the object's own text in between is left open.
        EXPECT_EQ(message.rfind("The object is in an invalid state (object: ", 0), 0u) << message;
        EXPECT_NE(message.find("): end of enumeration already reached."), std::string::npos)
            << message;
        P<CException> copy = error.clone();
        EXPECT_NE(dynamic_cast<CEndOfEnumError*>(copy.get()), nullptr);
        EXPECT_EQ(toStdString(copy->getMessage()), message);
    }
}

}  // namespace
}  // namespace tolv
