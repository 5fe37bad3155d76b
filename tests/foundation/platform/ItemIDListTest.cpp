/*
 * Checks how item ID lists are turned into shellid URIs and back, and how lists are joined,
 * shortened and split. Expected lists are laid out by hand as raw bytes, then compared with the
 * bytes copied out of the list under test, so a mismatch in counts or terminator shows up as well
 * as one in data. The URI tests go from list to text, from text to list, through both, and finally
 * through input that must raise a particular error.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/NumberText.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/URIFormatError.h"
#include "foundation/platform/win32/ItemIDList.h"
#include "tests/foundation/platform/RaisedError.h"

namespace tolv::win32 {
namespace {

using Bytes = std::vector<Byte>;

// A list made of items with the given data, built byte by byte so that the test does not rely on
// the code it checks.
Bytes listBytes(const std::vector<Bytes>& items) {
    Bytes bytes;
    for (const Bytes& data : items) {
        // The count covers its own two bytes and is stored low byte first, so {0xAB} becomes 03 00
        // AB. An item without data has count 2, which keeps it distinct from the terminator.
        const std::size_t count = data.size() + 2;
        bytes.push_back(static_cast<Byte>(count & 0xFF));
        bytes.push_back(static_cast<Byte>(count >> 8));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    // A zero count ends the list; a list without items is just these two bytes.
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

// Keeps a null list apart from an empty one: null gives no bytes, empty gives the two terminator
// bytes.
Bytes bytesOf(const CItemIDList& list) {
    const Byte* data = list.getList();
    return data ? Bytes(data, data + list.getSize()) : Bytes();
}

std::string uriText(const CItemIDList& list, bool folder) {
    return toStdString(makeShellIDURI(list, folder)->toString());
}

// Returns a copy of the bytes, because the URI and the list are temporaries that end with the
// statement.
Bytes parsed(const char* text) {
    return bytesOf(*parseShellIDURI(*newURIFromText(text)));
}

TEST(ItemIDListTest, WritesShellIDURIs) {
    Bytes twoItems = listBytes({{0x1F, 0x50}, {0x2F, 0x43, 0x3A, 0x5C}});
    Bytes empty = listBytes({});
    // Null and empty lists share one text, with or without the folder mark, so a null list cannot
    // be recovered from its URI.
    CItemIDList null;
    CItemIDList desktop(empty.data(), true);
    CItemIDList drive(twoItems.data(), true);
    EXPECT_EQ(uriText(null, false), "shellid:/");
    EXPECT_EQ(uriText(null, true), "shellid:/");
    EXPECT_EQ(uriText(desktop, false), "shellid:/");
    EXPECT_EQ(uriText(desktop, true), "shellid:/");
    EXPECT_EQ(uriText(drive, false), "shellid:/1f50/2f433a5c");
    EXPECT_EQ(uriText(drive, true), "shellid:/1f50/2f433a5c/");
    Bytes leadingEmpty = listBytes({{}, {0xAB}});
    EXPECT_EQ(uriText(CItemIDList(leadingEmpty.data(), true), false), "shellid:////ab");
}

TEST(ItemIDListTest, ReadsShellIDURIs) {
    struct Case {
        const char* uri;
        Bytes list;
    };
    // Digits may be in either case or percent-encoded, and an odd last digit is dropped: "abc"
    // gives {0xAB}. One trailing slash is only the folder mark, so "ab/" has one item while "ab//"
    // has a second, empty one.
    const Case cases[] = {
        {"shellid:/", listBytes({})},
        {"shellid:/ab", listBytes({{0xAB}})},
        {"shellid:/AB", listBytes({{0xAB}})},
        {"SHELLID:/ab/", listBytes({{0xAB}})},
        {"shellid:/abc", listBytes({{0xAB}})},
        {"shellid:/ab//cd", listBytes({{0xAB}, {}, {0xCD}})},
        {"shellid:/ab//", listBytes({{0xAB}, {}})},
        {"shellid:/%61b", listBytes({{0xAB}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(parsed(c.uri), c.list);
    }
}

TEST(ItemIDListTest, RoundTripsThroughShellIDURIs) {
    Bytes big(CItemIDList::MaxItemDataSize, 0x5A);
    const std::vector<std::vector<Bytes>> lists = {
        {},
        {{0x07}},
        {{0x1F, 0x50}, {0x2F, 0x43, 0x3A, 0x5C}},
        {{0xFF, 0x00, 0x80}, {}, {0x01}},
        {big, {0x10}},
        // Items without data at the start and at the end: neither may turn into a host or
        // into a folder's mark.
        {{}, {0xF7, 0x57}},
        {{0xAB}, {}},
        {{}, {0x01}, {}},
    };
    for (const auto& items : lists) {
        Bytes bytes = listBytes(items);
        CItemIDList list(bytes.data(), true);
        // The folder mark must not alter the list that is read back, even when the last item is
        // itself empty.
        for (bool folder : {false, true}) {
            SCOPED_TRACE(uriText(list, folder));
            EXPECT_EQ(bytesOf(*parseShellIDURI(*makeShellIDURI(list, folder))), bytes);
        }
    }
}

TEST(ItemIDListTest, RefusesWhatIsNoShellIDList) {
    // Two hex digits make one byte, so this is a single item of exactly the largest size; the next
    // text is one byte over.
    std::string longest = "shellid:/" + std::string(2 * CItemIDList::MaxItemDataSize, 'a');
    std::string tooLong = "shellid:/" + std::string(2 * (CItemIDList::MaxItemDataSize + 1), 'a');
    // The extra bytes are the item's two-byte count and the two-byte terminator.
    EXPECT_EQ(parsed(longest.c_str()).size(),
              static_cast<std::size_t>(CItemIDList::MaxItemDataSize) + 2 + 2);

    struct Case {
        std::string uri;
        // One function type holds the checks for different error classes, so they fit in one
        // table.
        std::function<P<CException>(std::function<void()>)> expect;
        std::string message;
    };
    // Bad digits are a parse error, even in a later item. A missing slash or an oversized item is
    // a format error, and another scheme is an unsupported type.
    const Case cases[] = {
        {"shellid:/zz", raisedBy<CParseError>, "Error parsing hex data."},
        {"shellid:/ab/x1", raisedBy<CParseError>, "Error parsing hex data."},
        {"shellid:ab", raisedBy<CURIFormatError>, "The URI ('shellid:ab') has an invalid format."},
        {"shellid:", raisedBy<CURIFormatError>, "The URI ('shellid:') has an invalid format."},
        {tooLong + "/ab", raisedBy<CURIFormatError>,
         "The URI ('" + tooLong + "/ab') has an invalid format."},
        {"file:/x", raisedBy<CURITypeNotSupportedError>,
         "This type of URI ('file:/x') is not supported."},
    };
    for (const Case& c : cases) {
        // Shortened because the oversized URI would flood the failure output.
        SCOPED_TRACE(c.uri.substr(0, 40));
        P<IURI> uri = newURIFromText(makeUTF8String(c.uri.data(), static_cast<int>(c.uri.size())));
        P<CException> error = c.expect([&] { parseShellIDURI(*uri); });
        // Stops the test before a null error is dereferenced below.
        ASSERT_TRUE(error);
        EXPECT_EQ(toStdString(error->getMessage()), c.message);
    }
}

TEST(ItemIDListTest, JoinsAndSplitsLists) {
    Bytes a = listBytes({{0x01}, {0x02, 0x03}});
    Bytes b = listBytes({{0x04}});
    Bytes empty = listBytes({});

    CItemIDList joined(a.data(), true);
    joined.append(CItemIDList(b.data(), true));
    EXPECT_EQ(bytesOf(joined), listBytes({{0x01}, {0x02, 0x03}, {0x04}}));
    // Source and target are the same list, so the append must take the three original items
    // exactly once while the list grows.
    joined.append(joined);
    EXPECT_EQ(bytesOf(joined),
              listBytes({{0x01}, {0x02, 0x03}, {0x04}, {0x01}, {0x02, 0x03}, {0x04}}));

    // Appending an empty list to a null one leaves an empty list, not a null one.
    CItemIDList emptyJoin;
    emptyJoin.append(CItemIDList(empty.data(), true));
    EXPECT_EQ(bytesOf(emptyJoin), empty);

    CItemIDList items;
    items.appendItem(b.data());
    // The first item of a is 03 00 01, so offset 3 is where the second begins. Only that one item
    // is taken, up to its own count.
    items.appendItem(a.data() + 3);
    EXPECT_EQ(bytesOf(items), listBytes({{0x04}, {0x02, 0x03}}));
    EXPECT_TRUE(items.removeLast());
    EXPECT_EQ(bytesOf(items), b);
    EXPECT_TRUE(items.removeLast());
    EXPECT_EQ(bytesOf(items), empty);
    // With no item left to remove the answer is false, for an empty list and a null one alike.
    EXPECT_FALSE(items.removeLast());
    EXPECT_FALSE(CItemIDList().removeLast());

    CItemIDList copy(a.data(), true);
    // Overwrites the first item's data byte in the source buffer; the list built from it earlier
    // must still hold 0x01.
    a[2] = 0x7F;
    EXPECT_EQ(bytesOf(CItemIDList(copy)), listBytes({{0x01}, {0x02, 0x03}}));
    copy.assign(nullptr);
    EXPECT_EQ(copy.getList(), nullptr);
}

TEST(ItemIDListTest, SplitsOffTheLastItem) {
    Bytes two = listBytes({{0x01}, {0x02, 0x03}});
    Bytes one = listBytes({{0x09}});
    Bytes empty = listBytes({});

    ItemIDListSplit split = splitItemIDList(CItemIDList(two.data(), true));
    EXPECT_EQ(bytesOf(*split.parent), listBytes({{0x01}}));
    EXPECT_EQ(bytesOf(*split.last), listBytes({{0x02, 0x03}}));

    // The parent of a single item is an empty list, not a null pointer.
    split = splitItemIDList(CItemIDList(one.data(), true));
    EXPECT_EQ(bytesOf(*split.parent), empty);
    EXPECT_EQ(bytesOf(*split.last), one);

    // Without items there is no parent at all, so callers must test it before use; last is still a
    // valid empty list.
    split = splitItemIDList(CItemIDList(empty.data(), true));
    EXPECT_FALSE(split.parent);
    EXPECT_EQ(bytesOf(*split.last), empty);
}

}  // namespace
}  // namespace tolv::win32
