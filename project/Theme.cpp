/*
 * Reads, writes and holds themes, each a zip package with an XML document, a thumbnail and one
 * design per kind of sheet item, and lists the packages of a folder. A theme starts with an empty
 * item for each kind it knows, and reading a package puts the designs found into these places.
 * Loading works in three depths: the thumbnail alone for the list, one design for applying it, or
 * everything for the editor, which keeps what a later save has to write back. Loading fills a
 * scratch theme first and hands its state over at the end, so a failed load leaves the caller's
 * theme untouched. The manager loads its folder once and adds one image per theme it lists.
 */
#include "project/Theme.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>

#include "formats/SheetItemFormat.h"
#include "formats/TranslationManager.h"
#include "foundation/core/Exception.h"
#include "foundation/platform/LogManager.h"
#include "model/PackageFile.h"
#include "model/PackageLimits.h"
#include "model/XmlHelpers.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "project/Item.h"
#include "wxutil/Placeholders.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

const wxString ThemeEntry = wxS("theme.xml");
// Names the thumbnail's element for writing, reading and skipping it among the designs. The scan
// in Load spells the same name as a narrow literal, so the two must change together.
const wxString ThumbnailChild = wxS("attachment-thumbnail");
// Designs nest at most 256 levels; the theme adds its own two above them.
constexpr int MaxThemeDepth = 256;

// Does nothing while no log manager is set, so loading works without one.
void LogThemeWarning(const wxString& text) {
    if (!tolv::ILogManager::global) return;
    tolv::ILogManager::global->warning(tolv::String("jek"), FromWxString(text));
}

// The identity of an item within a theme: measures do not count, so a design made for other
// measures of the same type still matches. A flat and a folded format of one type are two kinds.
bool SameKind(const CSheetItemFormat& a, const CSheetItemFormat& b) {
    return a.GetType() == b.GetType() && a.m_folded == b.m_folded;
}

// A copy of the bitmap at the thumbnail size, scaled when it has another one.
wxBitmap ThumbnailSized(const wxBitmap& bitmap) {
    if (bitmap.GetWidth() == CTheme::ThumbnailWidth &&
        bitmap.GetHeight() == CTheme::ThumbnailHeight) {
        return bitmap;
    }
    // Rescaling goes to exactly the thumbnail's width and height, so a picture of other
    // proportions is stretched, not cropped or padded.
    wxImage image = bitmap.ConvertToImage();
    image.Rescale(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight, wxIMAGE_QUALITY_HIGH);
    return wxBitmap(image);
}

}  // namespace

// Makes the places that FromXml fills later; a design of a kind without a place here is dropped
// when read. The loop relies on the item types being consecutive numbers. Types from the booklet
// to the jewel case front get a second, folded item.
CTheme::CTheme() {
    for (std::int32_t type = ItemDVDCase; type <= ItemBluRayCase; ++type) {
        AddItem(CSheetItemFormat::NewInstance(type));
        if (type < ItemBooklet || type > ItemJewelCaseFront) continue;
        const tolv::P<CSheetItemFormat> folded = CSheetItemFormat::NewInstance(type);
        folded->m_folded = true;
        // The fold must be taken before the width is doubled: a format 120 wide folds at 120 and
        // becomes 240 wide, while the reverse order would put the fold on the outer edge.
        folded->m_widthFold = folded->m_width;
        folded->m_width *= 2;
        AddItem(folded);
    }
}

CTheme::~CTheme() = default;

tolv::P<CTheme> CTheme::NewInstance() {
    return tolv::newObject<CTheme>();
}

// The file name gets no folder, just the name GetName reads back; Save replaces it with the full
// one.
tolv::P<CTheme> CTheme::NewInstance(const wxString& name) {
    tolv::P<CTheme> theme = NewInstance();
    theme->m_fileName = wxFileName(wxString(), name, wxS("jektheme"));
    return theme;
}

void CTheme::AddItem(const tolv::P<CSheetItemFormat>& format) {
    const tolv::P<CThemeItem> item = CThemeItem::NewInstance();
    item->SetFormat(format);
    m_items.push_back(item);
}

tolv::P<CThemeItem> CTheme::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) {
        throw tolv::CInvalidArgError(tolv::String("index"), tolv::String("CTheme::GetItem"));
    }
    return m_items[static_cast<std::size_t>(index)];
}

// Compares by kind, not by object, so a format of a document finds the theme's matching item. The
// answer is an empty pointer when the theme has no such kind.
tolv::P<CThemeItem> CTheme::FindItem(const CSheetItemFormat& format) const {
    for (const tolv::P<CThemeItem>& item : m_items) {
        if (SameKind(*item->GetFormat(), format)) return item;
    }
    return tolv::P<CThemeItem>();
}

wxString CTheme::GetName() const {
    return m_fileName.GetName();
}

// The name itself stays the theme's key; a translation is for display, and the name stands in
// where there is none.
wxString CTheme::GetDisplayName() const {
    const wxString name = GetName();
    wxString translation;
    return CTranslationManager::GetInstance()->TranslateWord(name, translation) ? translation
                                                                                : name;
}

void CTheme::SetThumbnail(const wxBitmap& bitmap) {
    SetThumbnail(bitmap, {});
}

// The encoded bytes are kept only beside a valid bitmap, which ToXml hands over together with
// them. The unshown picture is dropped in either case: otherwise an invalid bitmap, which removes
// the thumbnail, would let ToXml write the old one back.
void CTheme::SetThumbnail(const wxBitmap& bitmap, std::vector<std::uint8_t> encoded) {
    m_thumbnail = bitmap.IsOk() ? std::make_unique<wxBitmap>(bitmap) : nullptr;
    m_thumbnailEncoded = m_thumbnail ? std::move(encoded) : std::vector<std::uint8_t>();
    m_thumbnailUnshown = CPictureBytes();
}

// Returns false on failure instead of throwing for a damaged package. A theme loaded with a filter
// or for its thumbnail alone lacks the other designs, so it is for showing or applying, not for
// saving over its package.
bool CTheme::Load(const wxFileName& fileName, CTheme& theme, const CSheetItemFormat* filter,
                  bool thumbnailOnly) {
    const wxString path = fileName.GetFullPath();
    wxLogNull quiet;
    // Only a regular file is read: the themes folder may hold a FIFO under a theme's name, which
    // would wait for a writer.
    int error = 0;
    const int descriptor = OpenRegularFile(path, error);
    if (descriptor < 0) {
        LogThemeWarning(wxS("Theme \"") + path + wxS("\" not read: ") +
                        (error == 0 ? wxString(wxS("it is no regular file"))
                                    : wxSysErrorMsgStr(static_cast<unsigned long>(error))));
        return false;
    }
    // The wxFile owns the descriptor and closes it on every return; the streams below merely
    // borrow it, so they must be declared after it and go first.
    wxFile opened(descriptor);
    wxFileInputStream file(opened);
    if (!file.IsOk()) return false;
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip, path);
    // The theme the editor opens keeps its package, as a project does: its pictures are read
    // when first needed, and one that cannot be read or shown stays in its design, so that a
    // save writes it back or stops rather than lose it. The list and a design being applied
    // read the little they show at once.
    if (!thumbnailOnly && !filter) {
        if (std::shared_ptr<const CKeptPackage> kept =
                CKeptPackage::Duplicate(file.GetFile()->fd(), path))
            catalogue->KeepPackage(std::move(kept));
    }
    if (!catalogue->FindEntry(ThemeEntry)) return false;
    wxString reason;
    // Thumbnails alone need one attribute of the document, which is checked all the same.
    std::unique_ptr<wxXmlDocument> document;
    // The scan's result is wrapped in a small document of the same shape, so FromXml serves both
    // ways of reading. A package without a thumbnail gives a bare root and still loads; a failed
    // scan leaves the document null and its reason is logged below.
    if (thumbnailOnly) {
        bool found = false;
        wxString thumbnail;
        if (ScanPackageXml(*catalogue, ThemeEntry, MaxThemeDepth, "attachment-thumbnail", "name",
                           found, thumbnail, reason)) {
            document = std::make_unique<wxXmlDocument>();
            document->SetRoot(new wxXmlNode(wxXML_ELEMENT_NODE, wxS("theme")));
            if (found) {
                AddXmlChild(document->GetRoot(), ThumbnailChild)
                    ->AddAttribute(wxS("name"), thumbnail);
            }
        }
    } else {
        document = ReadPackageXml(*catalogue, ThemeEntry, MaxThemeDepth, reason);
    }
    if (!document) {
        LogThemeWarning(wxS("Theme \"") + path + wxS("\" not read: ") + reason);
        return false;
    }
    // All reading goes into this separate theme, as FromXml clears and fills its object step by
    // step and may stop halfway.
    const tolv::P<CTheme> scratch = NewInstance();
    try {
        if (!scratch->FromXml(document->GetRoot(), &zip, catalogue.get(), filter, thumbnailOnly)) {
            LogThemeWarning(wxS("Theme \"") + path + wxS("\" not read: the thumbnail is damaged"));
            return false;
        }
        // As a project's: the file may be overwritten while the theme is open.
        catalogue->KeepEntriesPrivately();
    } catch (const std::exception& error) {
        LogThemeWarning(wxS("Theme \"") + path + wxS("\" not read: ") +
                        wxString::FromUTF8(error.what()));
        return false;
    }
    // A thumbnail that is too large does not fail the load: the designs are still good, so this is
    // a warning alone.
    if (scratch->m_thumbnailLeftOut != wxSize()) {
        LogThemeWarning(wxString::Format(
            wxS("Theme \"%s\": its thumbnail of %d x %d pixels is left out, larger than %d x %d"),
            path, scratch->m_thumbnailLeftOut.x, scratch->m_thumbnailLeftOut.y, MaxThumbnailSide,
            MaxThumbnailSide));
    }
    // Set before the handover, because TakeOver copies the file name from the scratch theme.
    scratch->m_fileName = fileName;
    theme.TakeOver(*scratch);
    return true;
}

// The item objects themselves are exchanged, so an item fetched from the theme before a load is no
// longer one of its items afterwards. The state counts as unchanged, since it equals what was just
// read.
void CTheme::TakeOver(CTheme& other) {
    m_items.swap(other.m_items);
    m_fileName = other.m_fileName;
    m_thumbnailOnly = other.m_thumbnailOnly;
    m_thumbnail = std::move(other.m_thumbnail);
    m_thumbnailEncoded = std::move(other.m_thumbnailEncoded);
    m_thumbnailUnshown = std::move(other.m_thumbnailUnshown);
    m_changed = false;
}

// The file name, the changed flag and the histories are touched only after the write succeeded.
// When it throws, the theme still counts as changed and keeps its former file.
void CTheme::Save(CTheme& theme, const wxFileName& fileName) {
    const wxString path = fileName.GetFullPath();
    WrittenEntries pictures;
    try {
        pictures =
            WritePackageFile(path, wxS("theme"), ThemeEntry, true,
                             [&theme](wxXmlNode* root, wxZipOutputStream&,
                                      CZipResources& resources) { theme.ToXml(root, resources); });
    } catch (const wxutil::CWXError& error) {
        LogThemeWarning(wxS("Theme \"") + path + wxS("\" not saved: ") + error.GetWxMessage());
        throw;
    }
    // The pictures read from the file the theme was opened from (or last saved to) are read from
    // the one just written from now on.
    MoveEntriesToFile(path, pictures);
    theme.m_fileName = fileName;
    theme.m_changed = false;
    for (const tolv::P<CThemeItem>& item : theme.m_items) {
        // A design may have no history, so the pointer is tested first.
        if (const tolv::P<IDocumentHistory>& history = item->GetGraphicDocument()->GetHistory()) {
            history->MarkSaved();
        }
    }
}

// Two sources count: the flag for what the theme itself records and each design's own state. Save
// therefore has to settle both.
bool CTheme::IsChanged() const {
    return m_changed ||
           std::any_of(m_items.begin(), m_items.end(), [](const tolv::P<CThemeItem>& item) {
               return item->GetGraphicDocument()->IsModified();
           });
}

// Names the designs that reach more than half a unit beyond their content box on any side; empty
// designs are passed over. With a box starting at 0, a design starting at -0.4 is exact and one
// starting at -3 is not. A design smaller than its box is exact, as the minimum and maximum then
// give the box's own edges.
std::vector<wxString> CTheme::FindInexactItems() const {
    constexpr double Tolerance = 0.5;
    std::vector<wxString> names;
    for (const tolv::P<CThemeItem>& item : m_items) {
        const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
        if (design->GetCount() == 0) continue;
        // The bounding box is cached in the design, so a stale one is measured anew before it is
        // read.
        if (!design->IsBoundingBoxValid()) design->UpdateBoundingBox();
        const CDoubleRect bounds = design->GetBoundingBox();
        // The design's edge must stay the first argument below: std::min and std::max return the
        // first one when a comparison with a NaN fails. The NaN then reaches the tolerance test
        // and makes it false; swapped, the box's edge would win and the design would pass as
        // exact.
        const CDoubleRect area = design->GetContentBox();
        const double left = std::min(bounds.x, area.x);
        const double top = std::min(bounds.y, area.y);
        const double right = std::max(bounds.x + bounds.width, area.x + area.width);
        const double bottom = std::max(bounds.y + bounds.height, area.y + area.height);
        // A design that is not a number anywhere is no exact one either.
        const bool exact = area.x - left <= Tolerance && area.y - top <= Tolerance &&
                           right - (area.x + area.width) <= Tolerance &&
                           bottom - (area.y + area.height) <= Tolerance;
        if (!exact) names.push_back(item->GetDisplayName());
    }
    return names;
}

void CTheme::CheckTexts() const {
    CheckTexts(CPackageAdditions());
}

// One counter takes every design and then the additions, so they are measured together as one
// package. Nothing is returned, so a refusal reaches the caller as an exception.
void CTheme::CheckTexts(const CPackageAdditions& added) const {
    CPackageTexts texts;
    for (const tolv::P<CThemeItem>& item : m_items) texts.Add(*item->GetGraphicDocument());
    texts.Add(added);
}

void CTheme::ToXml(wxXmlNode* root, CZipResources& resources) const {
    // At most one thumbnail element is written: the bitmap shown, or else the package's picture
    // that could not be shown, passed on unchanged. With neither the element is missing, which
    // FromXml accepts.
    if (m_thumbnail) {
        resources.AddBitmap(*m_thumbnail, root, ThumbnailChild, m_thumbnailEncoded);
    } else if (!m_thumbnailUnshown.IsEmpty()) {
        resources.AddUnchanged(root, ThumbnailChild, *m_thumbnailUnshown.GetForSave(),
                               m_thumbnailUnshown);
    }
    for (const tolv::P<CThemeItem>& item : m_items) {
        // Empty items need no element, because reading starts from empty places anyway. The flat
        // and the folded item of a type share one element name; the format inside tells them
        // apart.
        if (item->GetGraphicDocument()->GetCount() == 0) continue;
        // A limit the design's entries pass names the design.
        resources.GetBudget().SetPlace(ItemTypeToStr(item->GetFormat()->GetType()));
        item->ToXml(AddXmlChild(root, ItemTypeToXml(item->GetFormat()->GetType())), nullptr,
                    &resources);
    }
    // Cleared so that a limit passed later is not blamed on the last design.
    resources.GetBudget().SetPlace(wxString());
}

// False means a thumbnail that is named but cannot be read; trouble in the designs comes as an
// exception from their readers. Everything held is cleared first, so nothing of an earlier read
// remains.
bool CTheme::FromXml(const wxXmlNode* root, wxZipInputStream* stream, CZipCatalogue* catalogue,
                     const CSheetItemFormat* filter, bool thumbnailOnly) {
    m_thumbnailOnly = thumbnailOnly;
    m_thumbnail.reset();
    m_thumbnailEncoded.clear();
    m_thumbnailUnshown = CPictureBytes();
    m_thumbnailLeftOut = wxSize();
    for (const tolv::P<CThemeItem>& item : m_items) item->Clear();
    if (FindXmlChild(root, ThumbnailChild)) {
        if (!catalogue) return false;
        // The list and a design being applied show the thumbnail at the list's size at most;
        // the editor keeps the package's own, which it writes back.
        const wxSize size =
            thumbnailOnly || filter ? wxSize(ThumbnailWidth, ThumbnailHeight) : wxSize();
        m_thumbnail = catalogue->LoadBoundedBitmap(root, ThumbnailChild, MaxThumbnailSide, size,
                                                   &m_thumbnailLeftOut);
        // No bitmap and no size left out means a damaged picture. A recorded size means it was
        // merely too large, and reading goes on.
        if (!m_thumbnail && m_thumbnailLeftOut == wxSize()) return false;
        // The editor writes the theme back: the thumbnail it does not show goes with it.
        if (!m_thumbnail && size == wxSize())
            m_thumbnailUnshown = catalogue->PictureOnNeed(root, ThumbnailChild);
    }
    if (thumbnailOnly) return true;
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE) continue;
        if (child->GetName().CmpNoCase(ThumbnailChild) == 0) continue;
        if (filter) {
            // The format is read alone into a temporary object first, so a design that does not
            // match is skipped before its content and pictures are read.
            const wxXmlNode* formatNode = FindXmlChild(child, wxS("format"));
            if (!formatNode) continue;
            const tolv::P<CSheetItemFormat> format =
                CSheetItemFormat::NewInstance(ItemTypeFromXml(child->GetName()));
            format->FromXml(formatNode);
            if (!SameKind(*format, *filter)) continue;
        }
        const tolv::P<CThemeItem> item = CThemeItem::NewInstance();
        item->FromXml(child, stream, catalogue);
        // The item read replaces the place of its kind, so the order of the items stays the
        // constructor's whatever the order in the package. Of two elements of one kind the later
        // one stays when no filter is given.
        for (tolv::P<CThemeItem>& held : m_items) {
            if (!SameKind(*held->GetFormat(), *item->GetFormat())) continue;
            held = item;
            break;
        }
        // One design is all a filter asks for, so the rest of the document is not walked.
        if (filter) break;
    }
    return true;
}

CThemeManager::CThemeManager()
    : m_images(std::make_unique<wxImageList>(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight, true,
                                             1)) {}

CThemeManager::~CThemeManager() = default;

// Made on the first call and held by the static pointer until the program ends.
CThemeManager& CThemeManager::GetInstance() {
    static const tolv::P<CThemeManager> manager = tolv::newObject<CThemeManager>();
    return *manager;
}

void CThemeManager::Load(const wxFileName& folder) {
    if (m_loaded) return;
    // Set before the folder is looked at, so a missing folder is not tried again, and a later call
    // with another folder does nothing.
    m_loaded = true;
    const wxString path = folder.GetFullPath();
    wxArrayString files;
    {
        wxLogNull quiet;
        if (!wxDir::Exists(path)) return;
        wxDir::GetAllFiles(path, &files, wxS("*.jektheme"), wxDIR_FILES);
    }
    // The listing's order is the file system's: the names give one that does not change.
    std::sort(files.begin(), files.end(), [](const wxString& a, const wxString& b) {
        // Names differing only in letter case, such as "Blue" and "blue", tie in the first
        // comparison; the exact one then decides, so their order does not depend on the listing.
        const int noCase = a.CmpNoCase(b);
        return noCase != 0 ? noCase < 0 : a.Cmp(b) < 0;
    });
    for (const wxString& file : files) {
        const tolv::P<CTheme> theme = CTheme::NewInstance();
        if (!CTheme::Load(wxFileName(file), *theme, nullptr, true)) {
            LogThemeWarning(wxS("Theme package \"") + file + wxS("\" left out"));
            continue;
        }
        // Each branch adds exactly one image, and a theme left out has already skipped both lists,
        // so image and theme share an index after loading. The skin's placeholder stands in for a
        // missing thumbnail, and a plain bitmap for a missing placeholder.
        if (const wxBitmap* thumbnail = theme->GetThumbnail()) {
            m_images->Add(ThumbnailSized(*thumbnail));
        } else if (const wxBitmap* empty = SkinBitmap(wxS("theme_empty_thumb.PNG"))) {
            m_images->Add(ThumbnailSized(*empty));
        } else {
            m_images->Add(wxBitmap(CTheme::ThumbnailWidth, CTheme::ThumbnailHeight));
        }
        m_themes.push_back(theme);
    }
}

// Letter case is ignored, so "Retro" finds "retro"; the first match in list order wins, and none
// gives an empty pointer.
tolv::P<CTheme> CThemeManager::FindTheme(const wxString& name) const {
    for (const tolv::P<CTheme>& theme : m_themes) {
        if (theme->GetName().CmpNoCase(name) == 0) return theme;
    }
    return tolv::P<CTheme>();
}

// Appends at the end without sorting anew; a null theme is ignored.
void CThemeManager::AddTheme(const tolv::P<CTheme>& theme) {
    if (theme) m_themes.push_back(theme);
}

// Compares the object, not the name, so another theme of the same name stays. Callers that still
// hold the removed theme can go on using it.
void CThemeManager::RemoveTheme(const CTheme* theme) {
    std::erase_if(m_themes, [theme](const tolv::P<CTheme>& held) { return held.get() == theme; });
}

tolv::P<CTheme> CThemeManager::GetTheme(std::size_t index) const {
    if (index >= m_themes.size()) {
        throw tolv::CInvalidArgError(tolv::String("index"),
                                     tolv::String("CThemeManager::GetTheme"));
    }
    return m_themes[index];
}

// The manager keeps ownership, so the caller must not delete the list.
wxImageList* CThemeManager::GetImageList() {
    return m_images.get();
}

}  // namespace jek
