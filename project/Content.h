// What is on the disc whose packaging is designed: a title, a sub-title, a content type and the
// ordered items (tracks, files or folders). Every field of an item has a presence flag; writers,
// the grid and the content ids use only the fields an item has.
#pragma once

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/core/Object.h"
#include "model/Enumerations.h"
#include "model/XmlCost.h"
#include "model/ZipStore.h"

class wxXmlNode;

namespace jek {

class CFerrokDisc;
class CFerrokDiscItem;
class IContentProvider;
class IStatusDisplay;

class CContentItem : public tolv::CObject {
public:
    // The flag of the thumbnail, after the five of DataType.
    static constexpr int PresentThumbnail = 5;

    CContentItem();
    static tolv::P<CContentItem> NewInstance();

    wxString GetTitle() const { return m_title; }
    void SetTitle(const wxString& title);
    wxString GetDisplayFileName() const { return m_displayFileName; }
    void SetDisplayFileName(const wxString& name);
    wxFileName GetFileName() const { return m_fileName; }
    void SetFileName(const wxFileName& fileName);
    double GetDuration() const { return m_duration; }
    void SetDuration(double seconds);
    std::int64_t GetSize() const { return m_size; }
    void SetSize(std::int64_t bytes);
    ContentType GetItemType() const { return m_itemType; }
    void SetItemType(ContentType type);
    // Null without a thumbnail; the item keeps it.
    const wxBitmap* GetThumbnail() const { return m_thumbnail.get(); }
    // Keeps a copy; null drops the thumbnail. The flag tells whether one is held.
    void SetThumbnail(const wxBitmap* bitmap);
    // A copy with the PNG or JPEG bytes it was decoded from, which are saved as they are.
    void SetThumbnail(const wxBitmap& bitmap, std::vector<std::uint8_t> encoded);

    // A DataType value (0 to 4) or PresentThumbnail; false for any other index.
    bool IsPresent(int field) const;
    void SetPresent(int field, bool present);

    // Every field, a copy of the thumbnail and the six flags.
    void CopyFrom(const CContentItem& other);
    // The fields an import takes from an item of a disc (its tags not read yet), of that type;
    // every other field absent.
    void AssignFromDisc(const CFerrokDiscItem& item, ContentType type);
    // Whether an import makes an item of the disc's item: the folders "AUDIO_TS" and "VIDEO_TS"
    // it leaves out.
    static bool IsImportedFromDisc(const CFerrokDiscItem& item);
    // The file name is set and its extension is exactly "mp3".
    bool IsMP3() const;

    // The present fields as attributes (title, display-filename, duration, filename, size) and
    // the thumbnail as a package entry named by the child "attachment-thumb".
    void WriteXml(wxXmlNode* node, CZipResources* resources) const;
    // A missing attribute keeps its field and clears its flag; the item type is the element's
    // name.
    void ReadXml(const wxXmlNode* node, CZipCatalogue* catalogue);
    // What WriteXml makes of the item in a project's XML, counted without writing it (the
    // thumbnail's entry named without its number, which depends on the items before it: the
    // content's count adds it). Worked out once for each version of the item and kept until a
    // field changes, as the texts keep their entries.
    CXmlCost GetXmlCost() const;
    // The same for the item as CContent::AddItem keeps it: titled by its display file name when
    // it has no title.
    CXmlCost GetAddedXmlCost() const;

    // The ID3 title of the file when it has one. A file whose tags do not read keeps its title
    // and leaves one log line.
    void ReadMP3Title();
    // The play length in whole seconds, the rest dropped, when the decoder reads one above 0.
    void ReadMP3Duration();

protected:
    ~CContentItem() override;

private:
    // GetXmlCost with that title, none for an item without one.
    CXmlCost XmlCostWithTitle(const wxString* title) const;

    wxString m_title;
    wxString m_displayFileName;
    ContentType m_itemType = ContentAudio;
    std::unique_ptr<wxBitmap> m_thumbnail;
    std::vector<std::uint8_t> m_thumbnailEncoded;
    double m_duration = 0;
    std::int64_t m_size = 0;
    std::array<bool, 6> m_present{};
    wxFileName m_fileName;
    // GetXmlCost's, until a field changes.
    mutable std::optional<CXmlCost> m_xmlCost;
};

class CContent : public tolv::CObject {
public:
    CContent();
    static tolv::P<CContent> NewInstance();
    // The import's steps go to progress when there is one (the caller's status window).
    static tolv::P<CContent> NewFromDisc(CFerrokDisc& disc, IStatusDisplay* progress = nullptr);
    static tolv::P<CContent> NewFromProvider(IContentProvider& provider,
                                             IStatusDisplay* progress = nullptr);

    // Empty texts, no items, audio.
    void Clear();

    wxString GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }
    wxString GetSubTitle() const { return m_subTitle; }
    void SetSubTitle(const wxString& subTitle) { m_subTitle = subTitle; }
    ContentType GetContentType() const { return m_contentType; }
    void SetContentType(ContentType type) { m_contentType = type; }

    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    // The row must lie below the count.
    tolv::P<CContentItem> GetItem(std::int32_t row) const;
    // An item without a title but with a display file name takes that name as its title.
    void AddItem(const tolv::P<CContentItem>& item);
    void RemoveAllItems() { m_items.clear(); }

    // "title", "sub-title", "type" and the child "items" with one element per item.
    void ToXml(wxXmlNode* node, CZipResources* resources) const;
    // What ToXml makes of the content in a project's XML, counted from what its items keep
    // (CContentItem::GetXmlCost) without writing anything.
    CXmlCost GetXmlCost() const;
    // The same for a content of those texts and type whose items take `items` together, or that
    // has none: a content that is yet to be made of rows or of a disc's items. The items'
    // pictures are the first entries of a package: their names' numbers are counted here.
    static CXmlCost XmlCost(const wxString& title, const wxString& subTitle, ContentType type,
                            const CXmlCost& items, bool hasItems);
    // Present attributes replace their fields; the items are those of the first child "items"
    // whose names are content types.
    void FromXml(const wxXmlNode* node, CZipCatalogue* catalogue);

    // Replace the items (and title and type) by those of an opened disc or of a provider,
    // telling progress, when there is one, how many items there are and which one is read.
    void ImportFromDisc(CFerrokDisc& disc, IStatusDisplay* progress = nullptr);

    // Counts what the items of an import of the disc would take in a project's XML, one item after
    // another, without making them: after each, `more` is given the items counted and what they
    // take together (CContentItem::GetAddedXmlCost), and the count stops when it answers false.
    // Nothing is read beyond what the disc layer gives: an MP3 file counts as the least that
    // its tags could make of it (a title of one character), and the items of a data disc as
    // data items, so that an import counted past a limit is past it whatever the tags hold.
    // False when the count was stopped.
    using CountedItems = std::function<bool(std::int32_t items, const CXmlCost& cost)>;
    static bool CountDiscItems(CFerrokDisc& disc, const CountedItems& more);
    void ImportFromProvider(IContentProvider& provider, IStatusDisplay* progress = nullptr);

    // Every field and a copy of every item.
    void CopyFrom(const CContent& other);
    // Every field and the other content's items themselves, which it no longer holds.
    void TakeOver(CContent& other);

protected:
    ~CContent() override;

private:
    wxString m_title;
    wxString m_subTitle;
    std::vector<tolv::P<CContentItem>> m_items;
    ContentType m_contentType = ContentAudio;
};

}  // namespace jek
