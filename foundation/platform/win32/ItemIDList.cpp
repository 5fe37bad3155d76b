#include "foundation/platform/win32/ItemIDList.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "foundation/core/NumberText.h"
#include "foundation/platform/URIError.h"
#include "foundation/platform/URIFormatError.h"
#include "foundation/platform/win32/ShellIcons.h"

namespace tolv::win32 {

namespace {

std::int32_t itemCount(const Byte* item) {
    return CItemIDList::itemSize(item);
}

// The bytes of the items before the terminator.
std::int32_t itemsSize(const Byte* list) {
    if (!list) return 0;
    std::int32_t size = 0;
    while (const std::int32_t count = itemCount(list + size)) size += count;
    return size;
}

// The offset of the last item; -1 for an empty list.
std::int32_t lastItemOffset(const Byte* list) {
    std::int32_t last = -1;
    std::int32_t size = 0;
    while (const std::int32_t count = itemCount(list + size)) {
        last = size;
        size += count;
    }
    return last;
}

// A new block of the given parts followed by a terminator.
Byte* newList(const Byte* first, std::int32_t firstSize, const Byte* second,
              std::int32_t secondSize) {
    const std::size_t size = static_cast<std::size_t>(firstSize) + secondSize + 2;
    auto* block = static_cast<Byte*>(std::malloc(size));
    if (!block) throw std::bad_alloc();
    if (firstSize > 0) std::memcpy(block, first, static_cast<std::size_t>(firstSize));
    if (secondSize > 0)
        std::memcpy(block + firstSize, second, static_cast<std::size_t>(secondSize));
    block[size - 2] = 0;
    block[size - 1] = 0;
    return block;
}

}  // namespace

CItemIDList::CItemIDList(Byte* list, bool copy) {
    if (copy) {
        assign(list);
    } else {
        m_list = list;
    }
}

CItemIDList::CItemIDList(const CItemIDList& other) : CObject(other) {
    assign(other.m_list);
}

CItemIDList::~CItemIDList() {
    std::free(m_list);
}

std::int32_t CItemIDList::getSize() const {
    return m_list ? itemsSize(m_list) + 2 : 0;
}

std::vector<const Byte*> CItemIDList::getItems() const {
    std::vector<const Byte*> items;
    if (m_list) {
        for (const Byte* item = m_list; const std::int32_t count = itemCount(item); item += count)
            items.push_back(item);
    }
    return items;
}

void CItemIDList::assign(const Byte* list) {
    Byte* block = list ? newList(list, itemsSize(list), nullptr, 0) : nullptr;
    std::free(m_list);
    m_list = block;
}

void CItemIDList::append(const CItemIDList& other) {
    Byte* block = newList(m_list, itemsSize(m_list), other.m_list, itemsSize(other.m_list));
    std::free(m_list);
    m_list = block;
}

void CItemIDList::appendItem(const Byte* item) {
    Byte* block = newList(m_list, itemsSize(m_list), item, itemCount(item));
    std::free(m_list);
    m_list = block;
}

bool CItemIDList::removeLast() {
    if (!m_list) return false;
    const std::int32_t last = lastItemOffset(m_list);
    if (last < 0) return false;
    Byte* block = newList(m_list, last, nullptr, 0);
    std::free(m_list);
    m_list = block;
    return true;
}

P<IURI> CItemIDList::getIcon(CShellFolder& folder, bool open) const {
    return getItemIcon(folder, *this, open);
}

ItemIDListSplit splitItemIDList(const CItemIDList& list) {
    ItemIDListSplit split;
    split.parent = newObject<CItemIDList>(list);
    if (split.parent->removeLast()) {
        split.last = newObject<CItemIDList>();
        split.last->appendItem(list.getList() + lastItemOffset(list.getList()));
    } else {
        split.last = split.parent;
        split.parent = nullptr;
    }
    return split;
}

P<IURI> makeShellIDURI(const CItemIDList& list, bool folder) {
    std::string path;
    const std::vector<const Byte*> items = list.getItems();
    for (const Byte* item : items) {
        path += '/';
        path += toStdString(bytesToHex(itemCount(item) - 2, item + 2));
    }
    // An item without data is an empty segment, which a final '/' would hide: it reads as the
    // mark of a folder. One more '/' keeps it.
    if (!items.empty() && itemCount(items.back()) == 2) path += '/';
    if (path.empty()) path.push_back('/');
    if (folder && !path.ends_with('/')) path += '/';
    // A path that begins with "//" (a first item without data) would read as a host; an empty
    // host in front keeps it a path.
    std::string text = "shellid:";
    if (path.starts_with("//")) text += "//";
    text += path;
    return newURIFromText(makeUTF8String(text.data(), static_cast<int>(text.size())));
}

P<CItemIDList> parseShellIDURI(const IURI& uri) {
    if (!uri.isScheme("shellid")) throw CURITypeNotSupportedError(uri.clone());
    std::string path = toStdString(uri.getPath());
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    if (path.empty() || path[0] != '/') throw CURIFormatError(uri.clone());
    // The items are gathered first and copied into the list once: appending them one by one
    // would copy the list for every segment, which a URI of many segments makes quadratic. The
    // desktop becomes an empty list rather than a null one, so that its bytes survive the trip.
    std::vector<Byte> items;
    CMemoryBlock item;
    for (std::size_t start = 1; path.size() > 1;) {
        const std::size_t end = path.find('/', start);
        const std::string segment =
            path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // A count that wrapped past 16 bits would make the list unreadable, so such a segment
        // is refused.
        if (segment.size() / 2 > static_cast<std::size_t>(CItemIDList::MaxItemDataSize)) {
            throw CURIFormatError(uri.clone());
        }
        hexToBytes(item, makeUTF8String(segment.data(), static_cast<int>(segment.size())));
        const std::int32_t count = item.getSize();
        item.getData()[0] = static_cast<Byte>(count & 0xFF);
        item.getData()[1] = static_cast<Byte>(count >> 8);
        items.insert(items.end(), item.getData(), item.getData() + count);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    items.push_back(0);
    items.push_back(0);
    auto list = newObject<CItemIDList>();
    list->assign(items.data());
    return list;
}

}  // namespace tolv::win32
