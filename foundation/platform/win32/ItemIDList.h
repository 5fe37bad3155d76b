// Item-id lists name shell objects as packed items, each one step below its parent, starting at
// the desktop: a 16-bit little-endian count (its own two bytes included) and count - 2 data bytes
// per item, ended by a zero count. Here each item carries one path segment. The lists travel as
// "shellid" URIs, one hexadecimal path segment per item.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/MemoryBlock.h"
#include "foundation/core/URI.h"

namespace tolv::win32 {

class CShellFolder;

class CItemIDList : public CObject {
public:
    // The largest count of data bytes one item can hold, its count being 16 bits wide.
    static constexpr std::int32_t MaxItemDataSize = 0xFFFF - 2;

    // A null list, which names the desktop as the empty list does.
    CItemIDList() = default;
    // With `copy` the object holds a copy of the list; otherwise it takes over the block, which
    // must come from std::malloc and is freed with std::free.
    CItemIDList(Byte* list, bool copy);
    CItemIDList(const CItemIDList& other);
    CItemIDList& operator=(const CItemIDList&) = delete;
    ~CItemIDList() override;

    // Each change builds a new block, so a list may be joined with itself.
    void assign(const Byte* list);
    void append(const CItemIDList& other);
    // `item` points at one item, whose count is at least 2.
    void appendItem(const Byte* item);
    // False for a null or empty list.
    bool removeLast();
    // The icon of the item that this relative list names in the folder; null when it has none.
    P<IURI> getIcon(CShellFolder& folder, bool open) const;

    // Null for a null list.
    const Byte* getList() const { return m_list; }
    // The bytes of the items and the terminator; 0 for a null list.
    std::int32_t getSize() const;
    bool isEmpty() const { return getSize() <= 2; }
    // Where each item starts, in order.
    std::vector<const Byte*> getItems() const;
    // The count of the item's bytes, its own two included.
    static std::int32_t itemSize(const Byte* item) { return item[0] | (item[1] << 8); }

private:
    Byte* m_list = nullptr;
};

// Parent and last item of a list: for an empty (or null) list the parent is null and the last is
// an empty copy.
struct ItemIDListSplit {
    P<CItemIDList> parent;
    P<CItemIDList> last;
};
ItemIDListSplit splitItemIDList(const CItemIDList& list);

// The "shellid" URI of a list: "shellid:/" for the desktop, else "/" and the item's data in
// lower-case hexadecimal for each item; a folder ends with "/".
P<IURI> makeShellIDURI(const CItemIDList& list, bool folder);
// Another scheme raises CURITypeNotSupportedError; a path that does not start with "/", or a
// segment with more data than one item holds, CURIFormatError; a character that is no
// hexadecimal digit CParseError.
P<CItemIDList> parseShellIDURI(const IURI& uri);

}  // namespace tolv::win32
