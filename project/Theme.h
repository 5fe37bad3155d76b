// Themes: ready-made sets of cover designs, one per kind of printed item, stored as packages
// "*.jektheme" that hold "theme.xml" with the designs and the pictures and texts they use. The
// theme manager reads the thumbnails of the packages in the themes folder once at start-up; a
// design is read from its package only when it is applied or edited. Projects remember the theme
// last applied to an item by its name, the package's file name without folder and extension.
#pragma once

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/core/Object.h"
#include "model/PackageEntry.h"
#include "model/ZipStore.h"

class wxImageList;
class wxXmlNode;

namespace jek {

class CSheetItemFormat;
class CThemeItem;
struct CPackageAdditions;

class CTheme : public tolv::CObject {
public:
    static constexpr int ThumbnailWidth = 128;
    static constexpr int ThumbnailHeight = 96;
    static constexpr int ItemCount = 10;
    // A thumbnail whose header claims more pixels than this on a side is left out (the theme
    // loads without it): decoding a picture costs up to about seven bytes a pixel while it lasts
    // (a PNG with transparency), which this keeps near 64 MiB.
    static constexpr int MaxThumbnailSide = 3072;

    // Ten empty items on the default measures: dvd-case, booklet, booklet folded, slim-case,
    // slim-case folded, jewel-case-front, jewel-case-front folded, jewel-case-back, disc and
    // blu-ray-case; the folded ones twice the width with the fold at the default width.
    CTheme();
    static tolv::P<CTheme> NewInstance();
    // The same, known by that name as if read from "<name>.jektheme".
    static tolv::P<CTheme> NewInstance(const wxString& name);

    // A new item with that format (which sets its design's content box), appended.
    void AddItem(const tolv::P<CSheetItemFormat>& format);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // An index out of range is tolv::CInvalidArgError.
    tolv::P<CThemeItem> GetItem(int index) const;
    // The first item whose format has the same type and folded flag, or null.
    tolv::P<CThemeItem> FindItem(const CSheetItemFormat& format) const;

    // The file name without folder and extension.
    wxString GetName() const;
    // The name's translation as a table word, or the name itself.
    wxString GetDisplayName() const;
    wxFileName GetFileName() const { return m_fileName; }
    bool IsThumbnailOnly() const { return m_thumbnailOnly; }

    // The theme keeps its own copy; an invalid bitmap drops the thumbnail.
    void SetThumbnail(const wxBitmap& bitmap);
    // The same with the PNG bytes the bitmap was decoded from (a chosen file's), saved as they
    // are; bytes a lossless package does not keep are ignored and the bitmap is encoded.
    void SetThumbnail(const wxBitmap& bitmap, std::vector<std::uint8_t> encoded);
    // Null when the theme has none, or none it shows.
    const wxBitmap* GetThumbnail() const { return m_thumbnail.get(); }

    // Reads the package into the theme: with thumbnailOnly the thumbnail alone, with a filter
    // only the first design of the filter's type and folded flag. False, the theme untouched,
    // when the file is no package, its "theme.xml" is missing, damaged, nested too deep or not
    // well-formed, the thumbnail it names cannot be decoded, or a reader fails. On success the
    // theme's items are new objects and its file name is the given one. The thumbnail comes at
    // 128 x 96 (decoded at that size, never held whole) with thumbnailOnly or a filter, at its
    // own size otherwise; one claimed larger than MaxThumbnailSide is left out with a log line
    // (loaded in full, the theme keeps its bytes and saves them back). Loaded in full, the theme
    // keeps its package open, as a project does: a picture of a design that cannot be read or
    // shown stays in the design and draws nothing.
    static bool Load(const wxFileName& fileName, CTheme& theme,
                     const CSheetItemFormat* filter = nullptr, bool thumbnailOnly = false);
    // Writes the package over a temporary file that replaces the old one only when all of it
    // was written (pictures as PNG, "theme.xml" last; a picture that does not decode as the bytes
    // it was read as); the file name then becomes the given one, the changed flag is cleared and
    // the designs' histories are marked saved. When it cannot be written, a picture the load
    // could not read included: wxutil::CWXError with the reason, a log line, and the old file and
    // the theme's file name as they were.
    static void Save(CTheme& theme, const wxFileName& fileName);

    // The display names of the items whose designs reach more than 0.5 mm out of their area.
    std::vector<wxString> FindInexactItems() const;
    // Throws CPackageLimitError when a save could not write the designs' texts as they are now,
    // with the elements a command is about to add when given.
    void CheckTexts() const;
    void CheckTexts(const CPackageAdditions& added) const;

    // "attachment-thumbnail" when there is a thumbnail, then one child per item with a design.
    void ToXml(wxXmlNode* root, CZipResources& resources) const;
    // See Load; the items must be fresh. False when the thumbnail cannot be read; one too large
    // is left out, for Load to name in the log.
    bool FromXml(const wxXmlNode* root, wxZipInputStream* stream, CZipCatalogue* catalogue,
                 const CSheetItemFormat* filter, bool thumbnailOnly);

    // True while the thumbnail changed or a design differs from its saved state: what the
    // designs' histories hold is theirs to tell, so that an undo back to the saved design is no
    // change.
    bool IsChanged() const;

    // Set by the theme editor when the thumbnail changes; the designs' edits are in their
    // histories.
    bool m_changed = false;

protected:
    ~CTheme() override;

private:
    void TakeOver(CTheme& other);

    std::vector<tolv::P<CThemeItem>> m_items;
    wxFileName m_fileName;
    bool m_thumbnailOnly = false;
    std::unique_ptr<wxBitmap> m_thumbnail;
    // Empty unless the thumbnail came with bytes to save as they are.
    std::vector<std::uint8_t> m_thumbnailEncoded;
    // A thumbnail the editor's load left out for its size: not shown, saved back as its bytes
    // until another one is set.
    CPictureBytes m_thumbnailUnshown;
    // The claimed size of a thumbnail the last FromXml left out, else 0 x 0.
    wxSize m_thumbnailLeftOut;
};

class CThemeManager : public tolv::CObject {
public:
    CThemeManager();

    // The process-wide manager, made on first use (GUI thread only); the caller takes no
    // reference.
    static CThemeManager& GetInstance();

    // Reads the "*.jektheme" files of the folder, thumbnails only, in the order of their names
    // (letter case aside);
    // only the first call does anything. A package that does not load is left out with a log
    // line; a thumbnail of another size is scaled to 128 x 96, a theme without one shows the
    // skin's "theme_empty_thumb.PNG", so the skin is installed first.
    void Load(const wxFileName& folder);

    // The first theme of that name, letter case aside, or none.
    tolv::P<CTheme> FindTheme(const wxString& name) const;
    // Adds a theme at the end, without an image.
    void AddTheme(const tolv::P<CTheme>& theme);
    // Takes that very theme out; nothing when it is not held.
    void RemoveTheme(const CTheme* theme);
    std::size_t GetThemeCount() const { return m_themes.size(); }
    // An index out of range is tolv::CInvalidArgError.
    tolv::P<CTheme> GetTheme(std::size_t index) const;
    // Image i for theme i, 128 x 96 pixels; the manager keeps it.
    wxImageList* GetImageList();

protected:
    ~CThemeManager() override;

private:
    std::vector<tolv::P<CTheme>> m_themes;
    std::unique_ptr<wxImageList> m_images;
    bool m_loaded = false;
};

}  // namespace jek
