/*
 * Checks the core library's arrays and hash table with small scripted operations, comparing
 * contents, capacities and reference counts. Object lifetime is read off referenceCount(): a count
 * one too high means a slot still holds an object, one too low that a reference was lost. The
 * listener tests walk a TFrailArray through notifyAll while entries leave it, and visitOrder makes
 * the order of the hash table's buckets and chains visible. Listener::notified is shared by the
 * listeners, so a test that reads it sets it to zero first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "StringTestKinds.h"
#include "foundation/core/Exception.h"
#include "foundation/core/FrailArray.h"
#include "foundation/core/SimpleArray.h"
#include "foundation/core/SimpleHashTable.h"

namespace tolv {
namespace {

struct Item : CObject {};

// Built from a range because the characters are stored without a terminator.
std::string letters(const TSimpleArray<char>& array) {
    return std::string(array.begin(), array.end());
}

// Index 0 of an empty array is also its end, so the insert is within bounds.
TSimpleArray<char> arrayOf(const std::string& text) {
    TSimpleArray<char> array;
    array.insertValues(text.data(), static_cast<int>(text.size()), 0);
    return array;
}

// One append past a full buffer adds ten slots: the 11th value takes the capacity from 10 to 20
// and the 21st to 30. A bulk insert that needs more than one step gets just what it needs, so 25
// values in an empty array give 25 slots, not 30.
TEST(SimpleArrayTest, GrowsInStepsOfTenOrToWhatIsNeeded) {
    TSimpleArray<int> array;
    EXPECT_EQ(array.getBuffer(), nullptr);
    EXPECT_EQ(array.getCapacity(), 0);
    struct Step {
        int appendsSoFar;
        int capacity;
    };
    const Step steps[] = {{1, 10}, {10, 10}, {11, 20}, {20, 20}, {21, 30}};
    int appended = 0;
    // The count of appends carries on from step to step, so a step adds only what is missing up to
    // its own number.
    for (const Step& step : steps) {
        while (appended < step.appendsSoFar) array.add(appended++);
        EXPECT_EQ(array.getCapacity(), step.capacity) << "after " << appended << " appends";
    }
    for (int i = 0; i < appended; ++i) EXPECT_EQ(array[i], i);

    TSimpleArray<int> bulk;
    const std::vector<int> values(25, 7);
    bulk.insertValues(values.data(), 25, 0);
    EXPECT_EQ(bulk.getCapacity(), 25);
    EXPECT_EQ(bulk.getCount(), 25);
}

// The two moving calls take their arguments in opposite order. move(to, from) names the target
// first, as an index counted before the element is taken out: move(4, 1) on "abcde" puts b in
// front of e and gives "acdbe", and a target equal to the count means the end. copyRange(from, to,
// count) names the source first and overwrites: copyRange(0, 1, 3) lays abc over bcd and gives
// "aabce". Both overlap directions are tried, since a plain copy loop in the wrong direction would
// read values it has already overwritten.
TEST(SimpleArrayTest, InsertsMovesAndRemoves) {
    struct Case {
        const char* name;
        std::string start;
        std::function<void(TSimpleArray<char>&)> change;
        std::string expected;
    };
    const Case cases[] = {
        {"insertValues -1 appends", "abc", [](auto& a) { a.insertValues("xy", 2, -1); }, "abcxy"},
        {"insertValues 0 prepends in order", "abc", [](auto& a) { a.insertValues("xy", 2, 0); },
         "xyabc"},
        {"insertValues in the middle", "abc", [](auto& a) { a.insertValues("xy", 2, 1); }, "axybc"},
        {"move(2, 5)", "abcdefg", [](auto& a) { a.move(2, 5); }, "abfcdeg"},
        {"move(4, 1)", "abcde", [](auto& a) { a.move(4, 1); }, "acdbe"},
        {"move(0, 2)", "abc", [](auto& a) { a.move(0, 2); }, "cab"},
        {"move(3, 0) to the end", "abc", [](auto& a) { a.move(3, 0); }, "bca"},
        {"move onto itself", "abc", [](auto& a) { a.move(1, 1); }, "abc"},
        {"removeAt first", "abcd", [](auto& a) { a.removeAt(0); }, "bcd"},
        {"removeAt last", "abcd", [](auto& a) { a.removeAt(3); }, "abc"},
        {"copyRange overlapping upward", "abcde", [](auto& a) { a.copyRange(0, 1, 3); }, "aabce"},
        {"copyRange overlapping downward", "abcde", [](auto& a) { a.copyRange(2, 1, 3); }, "acdee"},
        {"setCount shorter", "abcde", [](auto& a) { a.setCount(2); }, "ab"},
    };
    for (const Case& c : cases) {
        TSimpleArray<char> array = arrayOf(c.start);
        c.change(array);
        EXPECT_EQ(letters(array), c.expected) << c.name;
    }
}

// A refused call must leave no trace: the contents and the buffer address are the same afterwards,
// so the check has to come before any reallocation or shifting. The limits differ by use. With
// three elements, index 3 is refused for reading, removing and as the source of a move, while as
// the target of a move only 4 is too far. The last case asks for INT_MAX slots on top of three, a
// sum that does not fit in an int.
TEST(SimpleArrayTest, RefusesIndicesAndCountsOutsideItsSlots) {
    struct Case {
        const char* name;
        std::function<void(TSimpleArray<char>&)> call;
    };
    const Case cases[] = {
        {"read past the count", [](auto& a) { (void)a[3]; }},
        {"read before the start", [](auto& a) { (void)a[-1]; }},
        {"removeAt past the count", [](auto& a) { a.removeAt(3); }},
        {"insert past the end", [](auto& a) { a.insertValues("x", 1, 4); }},
        {"insert below -1", [](auto& a) { a.insertValues("x", 1, -2); }},
        {"negative insert count", [](auto& a) { a.insertValues("x", -1, 0); }},
        {"move from past the count", [](auto& a) { a.move(0, 3); }},
        {"move to past the end", [](auto& a) { a.move(4, 0); }},
        {"copyRange reading past the count", [](auto& a) { a.copyRange(2, 0, 2); }},
        {"negative count", [](auto& a) { a.setCount(-1); }},
        {"negative capacity", [](auto& a) { a.setCapacity(-1); }},
        {"count overflowing", [](auto& a) { a.makeRoom(INT_MAX, 1); }},
    };
    for (const Case& c : cases) {
        TSimpleArray<char> array = arrayOf("abc");
        const char* buffer = array.getBuffer();
        EXPECT_THROW(c.call(array), CInvalidArgError) << c.name;
        EXPECT_EQ(letters(array), "abc") << c.name;
        EXPECT_EQ(array.getBuffer(), buffer) << c.name;
    }
}

// The array is full when it is handed values that lie in its own buffer, so it has to get a new
// buffer while the source still points into the old one. Releasing the old buffer before the
// values are copied would read freed memory.
TEST(SimpleArrayTest, ValuesTakenFromItsOwnBufferSurviveGrowth) {
    TSimpleArray<int> numbers;
    for (int i = 0; i < 10; ++i) numbers.add(i);
    ASSERT_EQ(numbers.getCapacity(), 10);
    // Takes 5 to 9 from the upper half and puts them in front. The old values also move up by
    // five, so the source cannot be read at its old place after the shift.
    numbers.insertValues(numbers.getBuffer() + 5, 5, 0);
    ASSERT_EQ(numbers.getCount(), 15);
    const int expected[] = {5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(numbers[i], expected[i]);

    TSimpleArray<P<Item>> items;
    for (int i = 0; i < 10; ++i) items.add(newObject<Item>());
    // Passes a reference to slot 0 of a full array. The object ends with two references, one from
    // slot 0 and one from slot 10, which shows that moving to the larger buffer neither leaks nor
    // drops one.
    items.add(items[0]);
    EXPECT_EQ(items[10].get(), items[0].get());
    EXPECT_EQ(items[0]->referenceCount(), 2);
}

// The local pointer and three slots make four references, and the copy's three slots make seven.
// The copy gets a capacity of 3 although its source has spare slots. Setting the capacity to 0
// destroys the elements as well as the buffer, which leaves only the local reference.
TEST(SimpleArrayTest, CopyHoldsNoSpareSlotsAndReleasingFreesEverything) {
    P<Item> item = newObject<Item>();
    TSimpleArray<P<Item>> array;
    for (int i = 0; i < 3; ++i) array.add(item);
    EXPECT_EQ(item->referenceCount(), 4);
    {
        TSimpleArray<P<Item>> copy(array);
        EXPECT_EQ(copy.getCount(), 3);
        EXPECT_EQ(copy.getCapacity(), 3);
        EXPECT_EQ(item->referenceCount(), 7);
    }
    EXPECT_EQ(item->referenceCount(), 4);
    array.setCapacity(0);
    EXPECT_EQ(array.getBuffer(), nullptr);
    EXPECT_EQ(array.getCount(), 0);
    EXPECT_EQ(item->referenceCount(), 1);
}

// Removing or shortening keeps the buffer, so a vacated slot would go on holding its object unless
// it is reset. The counts of a, b and c show that the slot's reference is given up at once.
TEST(CleaningSimpleArrayTest, NothingPastTheCountKeepsAnObjectAlive) {
    P<Item> a = newObject<Item>(), b = newObject<Item>(), c = newObject<Item>();
    TCleaningSimpleArray<P<IBase>> array;
    for (Item* item : {a.get(), b.get(), c.get()}) array.add(P<IBase>(item));
    array.removeAt(2);
    EXPECT_EQ(array.getCapacity(), 10);
    EXPECT_EQ(c->referenceCount(), 1);

    array.add(c);
    array.move(0, 2);  // c a b
    // Two references each, the local one and one slot: the move has neither duplicated nor lost a
    // pointer.
    for (Item* item : {a.get(), b.get(), c.get()}) EXPECT_EQ(item->referenceCount(), 2);
    EXPECT_EQ(array[0].get(), c.get());

    array.setCount(1);
    EXPECT_EQ(a->referenceCount(), 1);
    EXPECT_EQ(b->referenceCount(), 1);
    // Lengthening exposes slots used before. They must read as null, not as the objects that were
    // there before the array was shortened.
    array.setCount(3);
    EXPECT_EQ(array[1], nullptr);
    array.clear();
    EXPECT_EQ(c->referenceCount(), 1);
}

// A listener that counts notifications and can take itself off a list when it goes.
struct Listener : CObject {
    // One counter for all listeners, Purger included, so a test can still read it after a listener
    // is gone.
    static inline int notified = 0;
    // Not owned. The list must outlive the listener, because the destructor calls into it.
    TFrailArray<Listener>* leaveOnDestruction = nullptr;
    virtual void notify() { ++notified; }
    // The entry met here can only be a frail one, since a holding entry would have kept the
    // listener alive. Removing it must not touch the reference count, as the object is already
    // being destroyed.
    ~Listener() override {
        if (leaveOnDestruction) leaveOnDestruction->remove(this);
    }
};

struct OtherListener : CObject {};

// Walks from the last index down, so that removing the current entry or a later one does not shift
// entries still to come. A listener may also remove earlier ones: the index can then lie past the
// end, where get answers null and the step is skipped. The PFrail keeps the listener alive until
// its notify returns.
void notifyAll(const TFrailArray<Listener>& listeners) {
    for (int i = listeners.getCount() - 1; i >= 0; --i) {
        if (PFrail<Listener> listener = listeners.get(i)) listener->notify();
    }
}

// A holding entry adds a reference and a frail one does not. The list must therefore remember the
// kind of each entry: releasing a frail one on removal, or when the list is destroyed, would take
// away a reference that belongs to someone else.
TEST(FrailArrayTest, HoldingAndFrailEntries) {
    P<Listener> held = newObject<Listener>();
    P<Listener> frail = newObject<Listener>();
    {
        TFrailArray<Listener> listeners;
        listeners.add(held.get());
        listeners.addFrail(frail.get());
        EXPECT_EQ(held->referenceCount(), 2);
        EXPECT_EQ(frail->referenceCount(), 1);
        {
            // Whatever the entry's kind, what `get` hands out holds a reference.
            PFrail<Listener> got = listeners.get(1);
            EXPECT_EQ(got.get(), frail.get());
            EXPECT_EQ(frail->referenceCount(), 2);
        }
        EXPECT_EQ(frail->referenceCount(), 1);
        EXPECT_TRUE(listeners.remove(frail.get()));
        EXPECT_EQ(frail->referenceCount(), 1);
        // Added again so that the end of the scope also tests destroying a list with a frail entry
        // in it.
        listeners.addFrail(frail.get());
    }
    EXPECT_EQ(held->referenceCount(), 1);
    EXPECT_EQ(frail->referenceCount(), 1);
}

// From twice, between, twice the removal takes index 0 and leaves between, twice. The object then
// has two references, the local one and that of the remaining entry.
TEST(FrailArrayTest, RemovesOneOccurrenceAtATimeLowestFirst) {
    P<Listener> twice = newObject<Listener>();
    P<Listener> between = newObject<Listener>();
    P<Listener> absent = newObject<Listener>();
    TFrailArray<Listener> listeners;
    listeners.add(twice.get());
    listeners.add(between.get());
    listeners.add(twice.get());

    EXPECT_FALSE(listeners.remove(absent.get()));
    EXPECT_EQ(listeners.getCount(), 3);
    EXPECT_TRUE(listeners.remove(twice.get()));
    ASSERT_EQ(listeners.getCount(), 2);
    EXPECT_EQ(listeners.get(0).get(), between.get());
    EXPECT_EQ(listeners.get(1).get(), twice.get());
    EXPECT_EQ(twice->referenceCount(), 2);
}

TEST(FrailArrayTest, GetAnswersNullOutsideTheList) {
    TFrailArray<Listener> listeners;
    P<Listener> listener = newObject<Listener>();
    listeners.add(listener.get());
    EXPECT_TRUE(listeners.get(0));
    EXPECT_FALSE(listeners.get(1));
    EXPECT_FALSE(listeners.get(-1));
}

// Two listeners are notified in the first round. When the inner scope ends, the frail entry does
// not keep its listener alive, so the destructor runs and takes the entry out. The second round
// meets one listener, which brings the counter to 3.
TEST(FrailArrayTest, FrailListenerThatLeavesOnDestructionIsNeverNotifiedDead) {
    Listener::notified = 0;
    TFrailArray<Listener> listeners;
    P<Listener> staying = newObject<Listener>();
    listeners.addFrail(staying.get());
    {
        P<Listener> going = newObject<Listener>();
        going->leaveOnDestruction = &listeners;
        listeners.addFrail(going.get());
        notifyAll(listeners);
        EXPECT_EQ(Listener::notified, 2);
    }
    EXPECT_EQ(listeners.getCount(), 1);
    notifyAll(listeners);
    EXPECT_EQ(Listener::notified, 3);
}

// Takes every other listener off the list when notified.
struct Purger : Listener {
    // Not owned, and must be set before the first notification, as notify uses it unchecked.
    TFrailArray<Listener>* list = nullptr;
    void notify() override {
        Listener::notify();
        for (int i = list->getCount() - 1; i >= 0; --i) {
            // The reference held here keeps the entry's object alive through remove, which may
            // give up the last other one. The object then goes at the end of the pass.
            PFrail<Listener> entry = list->get(i);
            if (entry.get() != this) list->remove(entry.get());
        }
    }
};

TEST(FrailArrayTest, WalkSurvivesListenersRemovedDuringNotification) {
    Listener::notified = 0;
    TFrailArray<Listener> listeners;
    // The temporary pointer is gone at the end of the statement, so from then on the list alone
    // keeps the listener alive. This works with add only, as addFrail would leave a dangling
    // entry.
    for (int i = 0; i < 3; ++i) listeners.add(newObject<Listener>().get());
    P<Purger> purger = newObject<Purger>();
    purger->list = &listeners;
    listeners.add(purger.get());

    notifyAll(listeners);
    // The purger, walked first, left only itself, now at index 0, where the walk meets it again.
    EXPECT_EQ(listeners.getCount(), 1);
    EXPECT_EQ(Listener::notified, 2);
}

// The table doubles as soon as an entry fills it to four fifths: the 8th entry turns 10 buckets
// into 20, the 16th turns 20 into 40 and the 32nd turns 40 into 80. Clearing gives up the buckets
// too, so the next entry starts again at 10.
TEST(SimpleHashTableTest, GrowsFromTenBucketsWhenFilledToFourFifths) {
    TSimpleHashTable<int, int> table;
    EXPECT_EQ(table.getBucketCount(), 0);
    struct Step {
        int entries;
        int buckets;
    };
    const Step steps[] = {{1, 10}, {7, 10}, {8, 20}, {15, 20}, {16, 40}, {32, 80}};
    int inserted = 0;
    for (const Step& step : steps) {
        for (; inserted < step.entries; ++inserted) {
            EXPECT_TRUE(table.set(inserted, inserted * 2));
        }
        EXPECT_EQ(table.getBucketCount(), step.buckets) << inserted << " entries";
    }
    EXPECT_EQ(table.getCount(), 32);
    for (int i = 0; i < 32; ++i) {
        int value = -1;
        EXPECT_TRUE(table.get(i, value));
        EXPECT_EQ(value, i * 2);
    }

    table.clear();
    EXPECT_EQ(table.getBucketCount(), 0);
    EXPECT_EQ(table.getCount(), 0);
    table.set(1, 1);
    EXPECT_EQ(table.getBucketCount(), 10);
}

// Looking up and removing must work on a table that has no buckets yet. set answers true for a new
// key and false when it replaces a value, and the replaced value is released at once.
TEST(SimpleHashTableTest, SetsReplacesAndRemoves) {
    TSimpleHashTable<int, P<Item>> table;
    P<Item> first = newObject<Item>(), second = newObject<Item>();
    P<Item> out;
    EXPECT_FALSE(table.get(-1, out));
    EXPECT_FALSE(table.remove(-1));

    EXPECT_TRUE(table.set(-1, first));  // a negative key hashes as an unsigned number
    EXPECT_FALSE(table.set(-1, second));
    EXPECT_EQ(table.getCount(), 1);
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_TRUE(table.get(-1, out));
    EXPECT_EQ(out.get(), second.get());

    EXPECT_FALSE(table.remove(9));
    EXPECT_TRUE(table.remove(-1));
    EXPECT_EQ(table.getCount(), 0);
    EXPECT_EQ(table.find(-1), nullptr);
    // The lookup left a reference in the local variable, which has to go before the table's own
    // release can be seen in the count.
    out.reset();
    EXPECT_EQ(second->referenceCount(), 1);
}

// Setting an existing key replaces the value but keeps the key object stored first, even when the
// second key is a different string with the same text. "key" is a separate entry, as case counts.
TEST(SimpleHashTableTest, StringKeysKeepCaseAndTheFirstKeyObject) {
    TSimpleHashTable<String, int> table;
    const String firstKey = makeUTF8String("Key", -1);
    table.set(firstKey, 1);
    table.set(makeUTF8String("Key", -1), 2);
    table.set("key", 3);
    EXPECT_EQ(table.getCount(), 2);
    auto* node = table.find("Key");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->value, 2);
    EXPECT_EQ(node->key.get(), firstKey.get());
    int value = 0;
    EXPECT_TRUE(table.get("key", value));
    EXPECT_EQ(value, 3);

    TSimpleHashTable<int, String> names;
    names.set(1, "one");
    names.set(1, "uno");
    String name;
    EXPECT_TRUE(names.get(1, name));
    EXPECT_EQ(toStdString(name), "uno");
}

// A key is found under the same text in every other kind, the kept hash of both agreeing.
TEST(SimpleHashTableTest, StringKeysOfDifferentKindsFindEachOther) {
    using testing::allKinds;
    using testing::Kind;
    const std::u32string texts[] = {U"Content-Length", U"gr\u00fc\u00dfe", U"\u20ac\U0001F600",
                                    U""};
    for (Kind stored : allKinds) {
        TSimpleHashTable<String, int> table;
        int value = 0;
        for (const std::u32string& text : texts) {
            // A kind that cannot hold the text yields nothing and uses up no number. The numbers
            // thus count only the stored texts, and the search below has to count in the same way.
            if (std::optional<String> key = testing::makeIn(stored, text)) table.set(*key, ++value);
        }
        for (Kind sought : allKinds) {
            SCOPED_TRACE(std::string(testing::kindName(stored)) + " / " +
                         testing::kindName(sought));
            int expected = 0;
            for (const std::u32string& text : texts) {
                const std::optional<String> storedKey = testing::makeIn(stored, text);
                if (!storedKey) continue;
                // Counted before the sought key is made: the text is in the table even if the
                // sought kind cannot hold it.
                ++expected;
                const std::optional<String> key = testing::makeIn(sought, text);
                if (!key) continue;
                auto* node = table.find(*key);
                ASSERT_NE(node, nullptr) << testing::utf8Bytes(text);
                EXPECT_EQ(node->value, expected);
                EXPECT_EQ(node->hash, static_cast<std::uint32_t>((*key)->hashCode()));
            }
            // One letter short of a stored key. The result is dereferenced unchecked, so each kind
            // has to be able to hold ASCII.
            EXPECT_EQ(table.find(*testing::makeIn(sought, U"Content-Lengt")), nullptr);
        }
    }
}

// A new cursor already stands on the first entry, or on null in an empty table, so current is read
// before the first step. step answers false when there is no further entry.
std::vector<int> visitOrder(const TSimpleHashTable<int, int>& table) {
    std::vector<int> keys;
    TSimpleHashTable<int, int>::Cursor cursor(table);
    for (bool more = cursor.current() != nullptr; more; more = cursor.step()) {
        keys.push_back(cursor.current()->key);
    }
    return keys;
}

TEST(SimpleHashTableTest, CursorGoesBucketByBucketNewestFirst) {
    TSimpleHashTable<int, int> table;
    EXPECT_TRUE(visitOrder(table).empty());
    // Seven entries stay just below the growth limit, so 5, 15 and 25 share bucket 5 of ten. New
    // entries go to the head of the chain, which puts 25 first.
    for (int key : {5, 15, 25, 1, 2, 3, 4}) table.set(key, 0);
    EXPECT_EQ(visitOrder(table), (std::vector<int>{1, 2, 3, 4, 25, 15, 5}));
    // Growing to 20 buckets moves chain 5 head first, which reverses what stays together.
    table.set(6, 0);
    ASSERT_EQ(table.getBucketCount(), 20);
    // Modulo 20, the keys 25 and 5 stay in bucket 5 while 15 goes to bucket 15. Taken in the order
    // 25, 15, 5 and put in at the head, 5 ends up before 25.
    EXPECT_EQ(visitOrder(table), (std::vector<int>{1, 2, 3, 4, 5, 25, 6, 15}));

    TSimpleHashTable<int, int>::Cursor cursor(table);
    while (cursor.step()) {
    }
    EXPECT_TRUE(cursor.reset());
    EXPECT_EQ(cursor.current()->key, 1);
}

}  // namespace
}  // namespace tolv
