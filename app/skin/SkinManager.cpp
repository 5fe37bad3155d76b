/*
 * Supplies the program's pictures, cursors, application icon and gradient colours from one skin
 * folder. Pictures are loaded on first request and kept by name, and the pointers handed out stay
 * owned by the manager. Construction already goes through that cache to fill the item icon list,
 * then draws the key caps into the same cache and reads the optional skin.xml. The application
 * object must know its skin folder before the shared instance is first asked for.
 */
#include "app/skin/SkinManager.h"

#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/xml/xml.h>

#include "app/shell/ZindarexApp.h"
#include "foundation/core/Singleton.h"
#include "model/Enumerations.h"
#include "model/SkinItemBitmap.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

struct SkinManagerTag {};

// Ids 0 to 26 are the toolkit's stock cursors in the same order; 27 is the last one the
// program's cursor numbers name.
static_assert(wxCURSOR_NONE == 0 && wxCURSOR_ARROW == 1 && wxCURSOR_BLANK == 26);
constexpr int BusyArrowCursorId = 27;

// Indexed by item type, like ItemTypeBitmaps below. The order must stay, and types 3 and 4 share
// one picture on purpose of the index, not as a duplicate to be removed.
const wchar_t* const ItemTypeIcons[] = {L"16x16_dvdcase.png",         L"16x16_Booklet.png",
                                        L"16x16_SlimCase.png",        L"16x16_JewelCaseButton.png",
                                        L"16x16_JewelCaseButton.png", L"16x16_Disc.png",
                                        L"16x16_blue_ray_button.png"};
const wchar_t* const ItemTypeBitmaps[] = {
    L"dvdbutton.png",       L"BookletButton.png", L"SlimCase.png",       L"JewelCaseButton.png",
    L"JewelCaseButton.png", L"DiscButton.png",    L"blue_ray_button.png"};
// Indexed by target type, whose order differs from the item types at the end: target 4 is the
// blue_ray picture and 5 the disc, while item type 4 is a jewel case, 5 the disc and 6 the
// blue_ray picture. The two kinds of index cannot be exchanged.
const wchar_t* const TargetBitmaps[] = {L"16x16_dvdcase.png",         L"16x16_Booklet.png",
                                        L"16x16_SlimCase.png",        L"16x16_JewelCaseButton.png",
                                        L"16x16_blue_ray_button.png", L"16x16_Disc.png"};

// The key-cap pictures: cache name, translation key, English label.
struct KeyCap {
    // A cache name without a file extension; GetBitmap finds the drawn picture under it before
    // looking for a file.
    const wchar_t* name;
    const char* key;
    const char* label;
};
const KeyCap KeyCaps[] = {{L"KEY_ALT", "jek.Keyname.Alt", "Alt"},
                          {L"KEY_CONTROL", "jek.Keyname.Ctrl", "Ctrl"},
                          {L"KEY_SHIFT", "jek.Keyname.Shift", "Shift"}};

// The font of the key caps and the labels.
wxFont SmallArial() {
    return wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  wxS("Arial"));
}

// Reads the colours of one gradient element of the root into two slots.
void ReadGradient(const wxXmlNode* root, const wxString& name, wxColour& start, wxColour& end,
                  bool& startSet, bool& endSet) {
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        // The first matching direct child decides. With no match the slots and their flags stay
        // untouched, so GetColour keeps answering the default colour.
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != name) continue;
        start = wxColour(child->GetAttribute(wxS("start"), wxEmptyString));
        end = wxColour(child->GetAttribute(wxS("end"), wxEmptyString));
        startSet = endSet = true;
        return;
    }
}

}  // namespace

tolv::P<CSkinManager>& CSkinManager::GetInstance() {
    return tolv::InitStaticSingleton<SkinManagerTag, CSkinManager>([] {
        tolv::P<CSkinManager> skin = NewInstance(CZindarexApp::GetInstance()->GetSkinFolder());
        // Only the shared instance is installed as the skin services; one made directly through
        // NewInstance is not.
        SetSkinServices(skin.get());
        return skin;
    });
}

tolv::P<CSkinManager> CSkinManager::NewInstance(const wxFileName& skinFolder) {
    return tolv::P<CSkinManager>(new CSkinManager(skinFolder), tolv::adopt);
}

CSkinManager::CSkinManager(const wxFileName& skinFolder)
    : m_folder(skinFolder), m_styleSheet(std::make_unique<wxRichTextStyleSheet>()) {
    m_imageList = std::make_unique<wxImageList>(16, 16, true, 1);
    // Icons are added in ascending type order, since a place in the list is found by its position
    // alone.
    for (int type = 0; type < static_cast<int>(std::size(ItemTypeIcons)); ++type) {
        const wxBitmap* icon = GetItemTypeIcon(type);
        if (icon && icon->IsOk()) {
            m_imageList->Add(*icon);
        } else {
            // A missing picture leaves an empty place, so that the indexes stay the item types.
            wxImage empty(16, 16);
            // The new alpha channel starts opaque; filling it with zeros makes the whole 16 by 16
            // place transparent.
            empty.InitAlpha();
            std::fill_n(empty.GetAlpha(), 16 * 16, 0);
            m_imageList->Add(wxBitmap(empty));
        }
    }
    CreateStyleSheet();
    // The caps are drawn once, with the labels as translated at this moment; CreateKeyBitmap
    // leaves an existing picture alone, so a later change of language does not redraw them.
    for (const KeyCap& cap : KeyCaps) {
        CreateKeyBitmap(TranslateToWx(cap.key, cap.label), cap.name);
    }
    const wxFileName skinXml(m_folder.GetPath(), wxS("skin.xml"));
    if (skinXml.FileExists()) LoadSkinXml(skinXml.GetFullPath());
}

CSkinManager::~CSkinManager() {
    // An instance that is not the installed one leaves the installed services in place when it
    // goes.
    if (GetSkinServices() == this) SetSkinServices(nullptr);
    m_imageList.reset();
    m_icon.reset();
    m_styleSheet.reset();
    // Bitmap pointers given out by the getters end here, so no user may keep one beyond the
    // manager.
    m_bitmaps.clear();
    for (auto& cursor : m_cursors) cursor.reset();
    m_scratchDC.reset();
    m_scratch.reset();
}

void CSkinManager::LoadSkinXml(const wxString& path) {
    wxXmlDocument document;
    // A file that does not load leaves the colour slots as they were.
    if (!document.Load(path, wxS("UTF-8")) || !document.GetRoot()) return;
    const wxXmlNode* root = document.GetRoot();
    // Slots 2 and 3 are the start and end of the view gradient, 0 and 1 those of the editor
    // gradient.
    ReadGradient(root, wxS("view-gradient"), m_colours[2], m_colours[3], m_colourSet[2],
                 m_colourSet[3]);
    ReadGradient(root, wxS("editor-gradient"), m_colours[0], m_colours[1], m_colourSet[0],
                 m_colourSet[1]);
}

wxColour CSkinManager::GetColour(int slot) const {
    // The range is tested before the arrays are indexed; an unknown slot goes to DefaultSkinColour
    // just like an unset one.
    if (slot >= 0 && slot < ColourCount && m_colourSet[slot]) return m_colours[slot];
    return DefaultSkinColour(slot);
}

const wxBitmap* CSkinManager::Cached(const wxString& name) const {
    // Uses find rather than the index operator, so that a mere question adds no entry.
    const auto entry = m_bitmaps.find(name);
    return entry != m_bitmaps.end() ? entry->second.get() : nullptr;
}

const wxBitmap* CSkinManager::GetBitmap(const wxString& name) {
    // Names reach here from the markup of designs that may come from anywhere.
    if (name.empty() || name.Contains(wxS("/")) || name.Contains(wxS(".."))) return nullptr;
    // Indexing adds a null entry for a new name. When the file is missing the entry stays null, so
    // the next request looks at the disk again and finds a picture added meanwhile.
    std::unique_ptr<wxBitmap>& entry = m_bitmaps[name];
    if (entry) return entry.get();
    const wxFileName file(m_folder.GetPath(), name);
    if (!file.FileExists()) return nullptr;
    // A file that exists but cannot be decoded is cached too, as a bitmap whose IsOk is false.
    // Callers must test that besides null, as the constructor does.
    entry = std::make_unique<wxBitmap>(file.GetFullPath(), wxBITMAP_TYPE_ANY);
    return entry.get();
}

const wxBitmap* CSkinManager::GetBmpBitmap(const wxString& name) {
    return GetBitmap(name + wxS(".bmp"));
}

const wxBitmap* CSkinManager::GetItemBitmap(int itemType, const wxString& area) {
    return GetBitmap(SkinItemBitmapName(itemType, area));
}

const wxBitmap* CSkinManager::GetItemTypeIcon(int itemType) {
    if (itemType < 0 || itemType >= static_cast<int>(std::size(ItemTypeIcons))) return nullptr;
    return GetBitmap(ItemTypeIcons[itemType]);
}

const wxBitmap* CSkinManager::GetItemTypeBitmap(int itemType) {
    if (itemType < 0 || itemType >= static_cast<int>(std::size(ItemTypeBitmaps))) return nullptr;
    return GetBitmap(ItemTypeBitmaps[itemType]);
}

const wxBitmap* CSkinManager::GetTargetBitmap(int targetType) {
    if (targetType < 0 || targetType >= static_cast<int>(std::size(TargetBitmaps))) return nullptr;
    return GetBitmap(TargetBitmaps[targetType]);
}

const wxIcon& CSkinManager::GetAppIcon() {
    if (!m_icon) {
        // The icon object is set before loading, so a failed load is not tried again and later
        // calls return the same invalid icon.
        m_icon = std::make_unique<wxIcon>();
        m_icon->LoadFile(wxFileName(m_folder.GetPath(), wxS("main.ico")).GetFullPath(),
                         wxBITMAP_TYPE_ICO);
    }
    return *m_icon;
}

const wxCursor* CSkinManager::GetCursor(int stockCursorId) {
    int slot = stockCursorId;
    wxStockCursor stock = static_cast<wxStockCursor>(stockCursorId);
    // Id 27 keeps its own slot but takes the toolkit's arrow-with-wait cursor. Ids outside 0 to 27
    // share the arrow's slot: 40 becomes slot 1, so the array is never indexed with the raw
    // number.
    if (stockCursorId == BusyArrowCursorId) {
        stock = wxCURSOR_ARROWWAIT;
    } else if (stockCursorId < 0 || stockCursorId > wxCURSOR_BLANK) {
        slot = wxCURSOR_ARROW;
        stock = wxCURSOR_ARROW;
    }
    if (!m_cursors[slot]) {
        // GTK has no stock cursor for "none": the empty cursor leaves the window's own.
        m_cursors[slot] = stock == wxCURSOR_NONE ? std::make_unique<wxCursor>()
                                                 : std::make_unique<wxCursor>(stock);
    }
    return m_cursors[slot].get();
}

wxString CSkinManager::ImageMarkup(const wxString& name) {
    return SkinImageMarkup(name);
}

void CSkinManager::CreateKeyBitmap(const wxString& label, const wxString& name) {
    if (Cached(name)) return;
    const wxFont font = SmallArial();
    wxCoord w = 0;
    wxCoord h = 0;
    {
        // Text can be measured only through a device context, and the final size is not known yet;
        // the size of this throwaway bitmap does not affect the extent.
        wxBitmap scratch(10, 10);
        wxMemoryDC measure(scratch);
        measure.SetFont(font);
        measure.GetTextExtent(label, &w, &h);
    }
    const wxColour transparent(255, 0, 128);
    auto bitmap = std::make_unique<wxBitmap>(w + 4, h + 4, 24);
    {
        // The inner scope ends the device context, and with it the selection of the bitmap, before
        // the mask is made from that bitmap.
        wxMemoryDC dc(*bitmap);
        // Hard edges: the corners outside the rounded frame must keep exactly the colour that
        // the mask makes transparent.
        if (wxGraphicsContext* context = dc.GetGraphicsContext()) {
            context->SetAntialiasMode(wxANTIALIAS_NONE);
        }
        dc.SetFont(font);
        const int width = bitmap->GetWidth();
        const int height = bitmap->GetHeight();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(transparent));
        // The whole area gets the mask colour first; the rounded frame then covers all but the
        // corners, which become the transparent part.
        dc.DrawRectangle(0, 0, width, height);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRoundedRectangle(0, 0, width, height, 3.0);
        // Leaves a margin for the halo. A label of 20 by 13 gives a bitmap of 24 by 17, so x0 is
        // 12 - 11 = 1 and y0 is 8 - 7 = 1; the black text then starts at 2, 2 with two pixels free
        // on each side.
        const int x0 = width / 2 - (w + 2) / 2;
        const int y0 = height / 2 - (h + 2) / 2;
        dc.SetTextForeground(wxColour(200, 200, 200));
        // Nine grey copies, shifted by 0 to 2 pixels each way, form a one-pixel halo around the
        // black text drawn over their middle; the black must come last.
        for (int i = 0; i <= 2; ++i) {
            for (int j = 0; j <= 2; ++j) dc.DrawText(label, x0 + i, y0 + j);
        }
        dc.SetTextForeground(*wxBLACK);
        dc.DrawText(label, x0 + 1, y0 + 1);
    }
    // The bitmap takes ownership of the mask.
    bitmap->SetMask(new wxMask(*bitmap, transparent));
    m_bitmaps[name] = std::move(bitmap);
}

}  // namespace jek
