/*
 * Holds the titles and the item list of a project's content, fills them from a disc, a provider or
 * XML, and writes them back as XML. An item keeps its values beside presence flags, and only
 * flagged values are written. The size of that XML is also computed without building it, by code
 * that follows the writing code attribute by attribute, so the two must change together. An item
 * caches its cost, and whatever alters its written data has to drop that cache. Both imports go
 * through AddItem, which supplies a fallback title, while loading and copying keep items as they
 * are.
 */
#include "project/Content.h"

#include <wx/xml/xml.h>

#include <string>
#include <utility>

#include "foundation/core/Exception.h"
#include "foundation/platform/LogManager.h"
#include "foundation/platform/System.h"
#include "media/disc/FerrokDisc.h"
#include "media/id3tag/MP3FileTag.h"
#include "media/mpeg/MpegDecoder.h"
#include "model/XmlCost.h"
#include "model/XmlHelpers.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "project/ContentProvider.h"
#include "wxutil/FileNameText.h"
#include "wxutil/Placeholders.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Writing, reading and the cost estimate share this one name, so a change here also decides which
// stored pictures are found again.
const wxString ThumbChild = wxS("attachment-thumb");
// Where an item's element stands in a project's XML: project, content, items, the item.
constexpr int ItemLevel = 3;

// A provider may hand out null for a text it lacks; it is treated like an empty one.
wxString TextOf(const wchar_t* text) {
    return text ? wxString(text) : wxString();
}

// Without a log manager the warning is dropped, so callers need not check for one.
void LogContentWarning(const wxString& text) {
    if (!tolv::ILogManager::global) return;
    tolv::ILogManager::global->warning(tolv::String("jek"), FromWxString(text));
}

// The caller's status window, or none.
void ReportRange(IStatusDisplay* progress, int range) {
    if (progress) progress->SetRange(range);
}

void ReportStep(IStatusDisplay* progress, int value) {
    if (progress) progress->SetValue(value);
}

}  // namespace

CContentItem::CContentItem() = default;
CContentItem::~CContentItem() = default;

tolv::P<CContentItem> CContentItem::NewInstance() {
    return tolv::newObject<CContentItem>();
}

// Like the other setters of written values, this marks the field as present even when the value is
// empty, and drops the cached cost, which would otherwise still describe the old text.
void CContentItem::SetTitle(const wxString& title) {
    m_title = title;
    m_present[DataTitle] = true;
    m_xmlCost.reset();
}

void CContentItem::SetDisplayFileName(const wxString& name) {
    m_displayFileName = name;
    m_present[DataDisplayFilename] = true;
    m_xmlCost.reset();
}

void CContentItem::SetFileName(const wxFileName& fileName) {
    m_fileName = fileName;
    m_present[DataFilename] = true;
    m_xmlCost.reset();
}

void CContentItem::SetDuration(double seconds) {
    m_duration = seconds;
    m_present[DataDuration] = true;
    m_xmlCost.reset();
}

void CContentItem::SetSize(std::int64_t bytes) {
    m_size = bytes;
    m_present[DataSize] = true;
    m_xmlCost.reset();
}

// The type has no presence flag because it is written as the element's name, not as an attribute.
// The name's length still counts, hence the dropped cost.
void CContentItem::SetItemType(ContentType type) {
    m_itemType = type;
    m_xmlCost.reset();
}

void CContentItem::SetThumbnail(const wxBitmap* bitmap) {
    // The copy is made before the old bitmap is deleted, so the item's own thumbnail may be passed
    // in. A null or invalid bitmap removes the thumbnail.
    m_thumbnail.reset(bitmap && bitmap->IsOk() ? new wxBitmap(*bitmap) : nullptr);
    // These bytes belonged to the previous picture and must not be stored with the new one.
    m_thumbnailEncoded.clear();
    m_present[PresentThumbnail] = m_thumbnail != nullptr;
    m_xmlCost.reset();
}

void CContentItem::SetThumbnail(const wxBitmap& bitmap, std::vector<std::uint8_t> encoded) {
    SetThumbnail(&bitmap);
    // Has to follow the call above, which clears the encoded bytes. If the bitmap was refused, the
    // bytes are dropped too, so they never stand without a picture.
    if (m_thumbnail) m_thumbnailEncoded = std::move(encoded);
}

bool CContentItem::IsPresent(int field) const {
    return field >= 0 && field < static_cast<int>(m_present.size()) && m_present[field];
}

// Changes only the flag: a value marked absent stays in the item but is left out of the XML. An
// index out of range is ignored.
void CContentItem::SetPresent(int field, bool present) {
    if (field < 0 || field >= static_cast<int>(m_present.size())) return;
    m_present[field] = present;
    m_xmlCost.reset();
}

void CContentItem::CopyFrom(const CContentItem& other) {
    if (&other == this) return;
    m_title = other.m_title;
    m_displayFileName = other.m_displayFileName;
    m_fileName = other.m_fileName;
    m_itemType = other.m_itemType;
    m_duration = other.m_duration;
    m_size = other.m_size;
    m_thumbnail.reset(other.m_thumbnail ? new wxBitmap(*other.m_thumbnail) : nullptr);
    m_thumbnailEncoded = other.m_thumbnailEncoded;
    m_present = other.m_present;
    // The cached cost stays valid for the copy, since everything it was computed from has been
    // copied as well.
    m_xmlCost = other.m_xmlCost;
}

// Leaves out the two standard folders of a DVD by their exact names. The import and CountDiscItems
// both ask here, so that they agree on which entries count.
bool CContentItem::IsImportedFromDisc(const CFerrokDiscItem& item) {
    const wxString name = item.GetTitle();
    return name != wxS("AUDIO_TS") && name != wxS("VIDEO_TS");
}

void CContentItem::AssignFromDisc(const CFerrokDiscItem& item, ContentType type) {
    // The item may be used again for another disc entry, as CountDiscItems does, so flags, picture
    // and cost of the previous one go first. The setters below then flag only what this entry
    // provides.
    m_present = {};
    m_thumbnail.reset();
    m_thumbnailEncoded.clear();
    m_xmlCost.reset();
    SetFileName(item.GetFileName());
    // The name as people read it; the file name keeps the disc's bytes.
    SetDisplayFileName(DisplayFileName(FileNameBytes(m_fileName.GetFullName())));
    SetTitle(item.GetTitle());
    SetItemType(type);
    // A negative size or length means unknown and leaves the field absent; zero is a value and is
    // kept.
    if (item.GetSize() >= 0) SetSize(item.GetSize());
    if (item.GetLength() >= 0) SetDuration(item.GetLength());
}

bool CContentItem::IsMP3() const {
    const bool named = m_fileName.IsAbsolute() || m_fileName.GetDirCount() > 0 ||
                       !m_fileName.GetName().empty() || m_fileName.HasExt();
    return named && m_fileName.GetExt() == wxS("mp3");
}

// The type is not written here, as the caller has already named the element after it. Without
// resources there is nowhere to put the picture, so it is left out. XmlCostWithTitle mirrors these
// conditions.
void CContentItem::WriteXml(wxXmlNode* node, CZipResources* resources) const {
    if (m_present[DataTitle]) SetXmlAttrText(node, wxS("title"), m_title);
    if (m_present[DataDisplayFilename]) {
        SetXmlAttrText(node, wxS("display-filename"), m_displayFileName);
    }
    if (m_present[DataDuration]) SetXmlAttrDouble(node, wxS("duration"), m_duration);
    if (m_present[DataFilename]) {
        SetXmlAttrText(node, wxS("filename"), m_fileName.GetFullPath());
    }
    if (m_present[DataSize]) SetXmlAttrInt64(node, wxS("size"), m_size);
    if (m_present[PresentThumbnail] && m_thumbnail && resources) {
        resources->AddBitmap(*m_thumbnail, node, ThumbChild, m_thumbnailEncoded);
    }
}

// Presence follows from the attributes found. An absent attribute clears the flag but leaves the
// old value in its member, so the flags decide what counts.
void CContentItem::ReadXml(const wxXmlNode* node, CZipCatalogue* catalogue) {
    m_xmlCost.reset();
    m_itemType = ContentTypeFromXml(node->GetName());
    wxString text;
    m_present[DataTitle] = node->GetAttribute(wxS("title"), &text);
    if (m_present[DataTitle]) m_title = text;
    m_present[DataDisplayFilename] = node->GetAttribute(wxS("display-filename"), &text);
    if (m_present[DataDisplayFilename]) m_displayFileName = text;
    m_present[DataDuration] = node->HasAttribute(wxS("duration"));
    if (m_present[DataDuration]) GetXmlAttrDouble(node, wxS("duration"), m_duration);
    m_present[DataFilename] = node->GetAttribute(wxS("filename"), &text);
    // An empty attribute still counts as present, but the file name is then left as it was.
    if (m_present[DataFilename] && !text.empty()) m_fileName = wxFileName(text);
    m_present[DataSize] = node->HasAttribute(wxS("size"));
    if (m_present[DataSize]) GetXmlAttrInt64(node, wxS("size"), m_size);
    m_present[PresentThumbnail] = false;
    if (catalogue && FindXmlChild(node, ThumbChild)) {
        std::vector<std::uint8_t> encoded;
        std::unique_ptr<wxBitmap> thumbnail = catalogue->LoadBitmap(node, ThumbChild, &encoded);
        // Bitmap, bytes and flag are set together, and only once the picture has loaded; a picture
        // that cannot be loaded leaves the item without a thumbnail flag instead of failing the
        // whole read.
        if (thumbnail && thumbnail->IsOk()) {
            m_thumbnail = std::move(thumbnail);
            m_thumbnailEncoded = std::move(encoded);
            m_present[PresentThumbnail] = true;
        }
    }
}

CXmlCost CContentItem::GetXmlCost() const {
    // Computed on first use and kept until a change drops it, so that asking for the cost of a
    // long list again only adds up stored results.
    if (!m_xmlCost) m_xmlCost = XmlCostWithTitle(m_present[DataTitle] ? &m_title : nullptr);
    return *m_xmlCost;
}

// Gives the cost the item will have once AddItem has taken it, without changing the item. With no
// title and the display name "a.txt", AddItem makes "a.txt" the title as well, so the name is
// counted twice. This variant is not cached, because the cache describes the item as it is now.
CXmlCost CContentItem::GetAddedXmlCost() const {
    if (m_title.empty() && !m_displayFileName.empty()) return XmlCostWithTitle(&m_displayFileName);
    return GetXmlCost();
}

// A null title means that no title attribute is written, which differs from an empty title, whose
// attribute is still there.
CXmlCost CContentItem::XmlCostWithTitle(const wxString* title) const {
    // As WriteXml writes it, attribute by attribute.
    CXmlElementCost element(ContentTypeToXml(m_itemType), ItemLevel);
    if (title) element.AddAttribute("title", XmlAttrTextBytes(*title));
    if (m_present[DataDisplayFilename]) {
        element.AddAttribute("display-filename", XmlAttrTextBytes(m_displayFileName));
    }
    if (m_present[DataDuration]) element.AddAttribute("duration", XmlAttrDoubleBytes(m_duration));
    if (m_present[DataFilename]) {
        element.AddAttribute("filename", XmlAttrTextBytes(m_fileName.GetFullPath()));
    }
    if (m_present[DataSize]) element.AddAttribute("size", XmlAttrInt64Bytes(m_size));
    if (m_present[PresentThumbnail] && m_thumbnail) {
        // A picture entry's name: "image", its number and ".png" or ".jpg".
        CXmlElementCost thumbnail(ThumbChild, ItemLevel + 1);
        // "image" has 5 characters and the extension 4, which makes 9. The digits of the number
        // are missing here because an item does not know its place among the pictures;
        // CContent::XmlCost adds them.
        thumbnail.AddEntryName(9);
        element.AddChild(thumbnail.Get());
    }
    return element.Get();
}

// Tags are a bonus: a failure is logged and the title stays as it was, so one unreadable file does
// not stop an import.
void CContentItem::ReadMP3Title() {
    const wxString path = m_fileName.GetFullPath();
    try {
        if (!tolv::ISystem::global) throw tolv::CError(tolv::String("no system object"));
        // Through the path's bytes, as the play length is read: a name that is no UTF-8 has no
        // URI.
        const tolv::P<id3tag::CMP3FileTag> tag =
            tolv::newObject<id3tag::CMP3FileTag>(FileNameBytes(path));
        const wxString title = ToWxString(tag->getTitle());
        // A tag without a title must not wipe out the title the item already has.
        if (!title.empty()) SetTitle(title);
    } catch (const tolv::CException& error) {
        LogContentWarning(wxS("Tags of '") + path + wxS("' not read: ") +
                          ToWxString(error.getMessage()));
    } catch (const std::exception& error) {
        LogContentWarning(wxS("Tags of '") + path + wxS("' not read: ") +
                          wxString::FromUTF8(error.what()));
    }
}

// Leaves the duration untouched when there is no path, the file cannot be opened, or no positive
// play length is found.
void CContentItem::ReadMP3Duration() {
    const wxString path = m_fileName.GetFullPath();
    if (path.empty()) return;
    const std::string narrow = FileNameBytes(path);
    mpeg::Decoder* decoder = nullptr;
    if (mpeg::openDecoder(&decoder, narrow.c_str()) != 0) return;
    mpeg::DecoderInfo info;
    const std::int32_t result = mpeg::getDecoderInfo(decoder, &info);
    // Closed before the result is looked at, so the decoder is released whether or not the
    // information could be read.
    mpeg::closeDecoder(decoder);
    // The play length comes in thousandths of the seconds kept here: 215000 becomes 215.
    if (result == 0 && info.playLength > 0) SetDuration(info.playLength / 1000);
}

CContent::CContent() = default;
CContent::~CContent() = default;

tolv::P<CContent> CContent::NewInstance() {
    return tolv::newObject<CContent>();
}

tolv::P<CContent> CContent::NewFromDisc(CFerrokDisc& disc, IStatusDisplay* progress) {
    tolv::P<CContent> content = NewInstance();
    content->ImportFromDisc(disc, progress);
    return content;
}

tolv::P<CContent> CContent::NewFromProvider(IContentProvider& provider, IStatusDisplay* progress) {
    tolv::P<CContent> content = NewInstance();
    content->ImportFromProvider(provider, progress);
    return content;
}

void CContent::Clear() {
    m_title.clear();
    m_subTitle.clear();
    m_items.clear();
    m_contentType = ContentAudio;
}

tolv::P<CContentItem> CContent::GetItem(std::int32_t row) const {
    // A row outside the list throws std::out_of_range; a negative one turns into a huge index and
    // ends the same way.
    return m_items.at(static_cast<std::size_t>(row));
}

void CContent::AddItem(const tolv::P<CContentItem>& item) {
    // Falls back to the display name so that the item has something to show as its title. SetTitle
    // also flags it, so the fallback is saved with the project. An item with neither text stays
    // untitled.
    if (item->GetTitle().empty() && !item->GetDisplayFileName().empty()) {
        item->SetTitle(item->GetDisplayFileName());
    }
    m_items.push_back(item);
}

void CContent::ToXml(wxXmlNode* node, CZipResources* resources) const {
    SetXmlAttrText(node, wxS("title"), m_title);
    SetXmlAttrText(node, wxS("sub-title"), m_subTitle);
    SetXmlAttrText(node, wxS("type"), ContentTypeToXml(m_contentType));
    // The list element is written even when there are no items, and XmlCost counts it in that case
    // too.
    CXmlChildAppender items(AddXmlChild(node, wxS("items")));
    for (const tolv::P<CContentItem>& item : m_items) {
        item->WriteXml(items.Add(ContentTypeToXml(item->GetItemType())), resources);
    }
    // Counted where written, so that a package past what an open reads names the content.
    if (resources) {
        // Must come after the loop, when the node holds all its items.
        resources->GetBudget().AddXmlNodes(
            *node, SubstKey(TranslateToWx("jek.CContent.ItemsCounted",
                                          "the %COUNT% items of the data page"),
                            wxS("COUNT"), wxString::Format(wxS("%zu"), m_items.size())));
    }
}

CXmlCost CContent::GetXmlCost() const {
    CXmlCost items;
    for (const tolv::P<CContentItem>& item : m_items) items += item->GetXmlCost();
    return XmlCost(m_title, m_subTitle, m_contentType, items, !m_items.empty());
}

// Takes the items' summed cost instead of the items, so a total can be worked out for items that
// were only counted. The levels come out as 1 for the content and 2 for its list, one above the
// items' 3.
CXmlCost CContent::XmlCost(const wxString& title, const wxString& subTitle, ContentType type,
                           const CXmlCost& items, bool hasItems) {
    // As ToXml writes it: the content below the project's root, its items below it.
    CXmlElementCost element(wxS("content"), ItemLevel - 2);
    element.AddAttribute("title", XmlAttrTextBytes(title));
    element.AddAttribute("sub-title", XmlAttrTextBytes(subTitle));
    element.AddAttribute("type", XmlAttrTextBytes(ContentTypeToXml(type)));
    CXmlElementCost list(wxS("items"), ItemLevel - 1);
    if (hasItems) list.AddChild(items);
    element.AddChild(list.Get());
    // The items' pictures are the package's first entries: their numbers from 0.
    CXmlCost cost = element.Get();
    // Twelve pictures are numbered 0 to 11: ten numbers of one digit and two of two, 14 bytes in
    // all.
    cost.bytes += EntryNumberDigits(items.entries);
    return cost;
}

// An attribute that is missing leaves the current title, subtitle or type in place, whereas the
// items are always replaced; without a list element the content ends up empty.
void CContent::FromXml(const wxXmlNode* node, CZipCatalogue* catalogue) {
    wxString text;
    if (node->GetAttribute(wxS("title"), &text)) m_title = text;
    if (node->GetAttribute(wxS("sub-title"), &text)) m_subTitle = text;
    if (node->GetAttribute(wxS("type"), &text) && !text.empty()) {
        m_contentType = ContentTypeFromXml(text);
    }
    m_items.clear();
    const wxXmlNode* items = FindXmlChild(node, wxS("items"));
    if (!items) return;
    for (const wxXmlNode* child = items->GetChildren(); child; child = child->GetNext()) {
        // Passes over text and comments between the elements, and elements whose name is no
        // content type.
        if (child->GetType() != wxXML_ELEMENT_NODE || !IsContentTypeXml(child->GetName())) {
            continue;
        }
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->ReadXml(child, catalogue);
        // Added directly and not through AddItem, so an item saved without a title comes back
        // without one.
        m_items.push_back(item);
    }
}

void CContent::CopyFrom(const CContent& other) {
    // Without this check, clearing the list below would destroy the items that are about to be
    // copied.
    if (&other == this) return;
    m_title = other.m_title;
    m_subTitle = other.m_subTitle;
    m_contentType = other.m_contentType;
    m_items.clear();
    for (const tolv::P<CContentItem>& item : other.m_items) {
        // Each item is copied into a new object, so that editing an item of one content does not
        // change the other.
        tolv::P<CContentItem> copy = CContentItem::NewInstance();
        copy->CopyFrom(*item);
        m_items.push_back(copy);
    }
}

// Moves the items across without copying them, so pointers to them stay valid. The other content
// keeps its titles and type but loses its items.
void CContent::TakeOver(CContent& other) {
    if (&other == this) return;
    m_title = other.m_title;
    m_subTitle = other.m_subTitle;
    m_contentType = other.m_contentType;
    m_items = std::move(other.m_items);
    // A moved-from list is not guaranteed to be empty, so it is emptied explicitly.
    other.m_items.clear();
}

void CContent::ImportFromDisc(CFerrokDisc& disc, IStatusDisplay* progress) {
    m_title = disc.GetTitle();
    m_subTitle.clear();

    // Video outranks audio, and audio outranks data. The contents are read early only when there
    // are no audio tracks, because only then does it matter whether all files are MP3 files: a
    // data disc holding nothing else becomes audio.
    ContentType type = ContentData;
    if (disc.HasAudio()) {
        type = ContentAudio;
    } else {
        if (!disc.IsContentsRead()) disc.ReadContents();
        if (disc.IsAllMP3()) type = ContentAudio;
    }
    if (disc.HasVideo()) type = ContentVideo;
    m_contentType = type;

    m_items.clear();
    // A disc with audio tracks has skipped the read above and may still need it here.
    if (!disc.IsContentsRead()) disc.ReadContents();
    const int count = disc.GetItemCount();
    ReportRange(progress, count);
    for (int row = 0; row < count; ++row) {
        ReportStep(progress, row);
        const tolv::P<CFerrokDiscItem> discItem = disc.GetItem(row);
        if (!discItem || !CContentItem::IsImportedFromDisc(*discItem)) continue;
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->AssignFromDisc(*discItem, type);
        if (item->IsMP3()) {
            // Runs after the disc's values are assigned, so a title in the tags replaces the
            // disc's, which stays if the tags have none.
            item->ReadMP3Title();
            item->ReadMP3Duration();
        }
        AddItem(item);
    }
    // Puts the caller's display back to an empty range once the work is done.
    ReportRange(progress, 0);
    ReportStep(progress, 0);
}

bool CContent::CountDiscItems(CFerrokDisc& disc, const CountedItems& more) {
    // "data" is the shortest name of an item's element: a data disc whose files all are MP3
    // files gives audio items.
    const ContentType type = disc.HasVideo()   ? ContentVideo
                             : disc.HasAudio() ? ContentAudio
                                               : ContentData;
    // The least that tags can make of an MP3 file's title; its play length only adds.
    static const wxString shortestTitle(wxS("x"));
    // One item, made anew from each of the disc's: nothing is kept.
    const tolv::P<CContentItem> item = CContentItem::NewInstance();
    std::int32_t items = 0;
    CXmlCost cost;
    // The callback's result tells the disc whether to go on. Entries that the import leaves out
    // answer true without being counted; for the others, the caller's function gets the running
    // count and cost and decides.
    return disc.PeekItems([&](const CFerrokDiscItem& discItem) {
        if (!CContentItem::IsImportedFromDisc(discItem)) return true;
        item->AssignFromDisc(discItem, type);
        if (item->IsMP3()) item->SetTitle(shortestTitle);
        // The cost with the fallback title is used because the import would pass this item through
        // AddItem.
        cost += item->GetAddedXmlCost();
        return more(++items, cost);
    });
}

void CContent::ImportFromProvider(IContentProvider& provider, IStatusDisplay* progress) {
    const std::int32_t type = provider.GetContentType();
    // The provider's number is checked before the cast; one outside the known types counts as
    // data.
    m_contentType = type >= ContentAudio && type <= ContentBackup ? static_cast<ContentType>(type)
                                                                  : ContentData;
    m_items.clear();
    const wxString title = TextOf(provider.GetTitle());
    // An empty title or subtitle from the provider leaves the one already here, unlike the disc
    // import, which replaces both.
    if (!title.empty()) m_title = title;
    const wxString subTitle = TextOf(provider.GetSubTitle());
    if (!subTitle.empty()) m_subTitle = subTitle;

    ReportRange(progress, provider.GetItemCount());
    ReportStep(progress, 0);
    for (std::int32_t i = 0; i < provider.GetItemCount(); ++i) {
        ReportStep(progress, i);
        tolv::P<CContentItem> item = CContentItem::NewInstance();
        item->SetFileName(wxFileName(TextOf(provider.GetItemFileName(i))));
        const wxString displayName = TextOf(provider.GetItemDisplayFileName(i));
        if (!displayName.empty()) item->SetDisplayFileName(displayName);
        const wxString itemTitle = TextOf(provider.GetItemTitle(i));
        if (!itemTitle.empty()) item->SetTitle(itemTitle);
        const double duration = provider.GetItemDuration(i);
        if (duration > 0) item->SetDuration(duration);
        const std::int64_t size = provider.GetItemSize(i);
        // When the provider gives no size, the file itself is asked. If it does not exist or its
        // size cannot be read, the size stays absent.
        if (size > 0) {
            item->SetSize(size);
        } else {
            const wxString path = item->GetFileName().GetFullPath();
            if (!path.empty() && wxFileName::FileExists(path)) {
                const wxULongLong bytes = wxFileName::GetSize(path);
                if (bytes != wxInvalidSize) {
                    item->SetSize(static_cast<std::int64_t>(bytes.GetValue()));
                }
            }
        }
        // Tags only fill gaps here, since what the provider says takes precedence. This has to
        // happen before AddItem, whose fallback would fill an empty title with the display name
        // and keep the tags from being read.
        if (item->IsMP3()) {
            if (item->GetTitle().empty()) item->ReadMP3Title();
            if (item->GetDuration() <= 0) item->ReadMP3Duration();
        }
        AddItem(item);
    }
    ReportRange(progress, 0);
    ReportStep(progress, 0);
}

}  // namespace jek
