// The process-wide holder of the program's look: the background and frame colours, every picture
// a window shows (loaded by file name from the skin folder and kept), the program icon, the stock
// cursors, the item-type image list, the key-cap pictures that hints embed, the rich-text style
// sheet and the styled labels. Everything it hands out stays its own, but for the rich-text
// buffers of NewRichTextBuffer.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/font.h>
#include <wx/icon.h>
#include <wx/imaglist.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <array>
#include <map>
#include <memory>

#include "foundation/core/Object.h"
#include "wxutil/SkinServices.h"

namespace jek {

class CSkinManager : public tolv::CObject, public ISkinServices {
public:
    // The manager of the application's skin folder, created on the first call and installed as
    // the skin that the model and the editor use. The toolkit's PNG handler must be installed
    // before: the construction loads pictures.
    static tolv::P<CSkinManager>& GetInstance();
    // A manager of the skin in that folder.
    static tolv::P<CSkinManager> NewInstance(const wxFileName& skinFolder);

    static constexpr int ColourCount = 8;
    static constexpr int CursorCount = 28;

    // The colour "skin.xml" gave the slot, else the slot's default (black beyond slot 7).
    wxColour GetColour(int slot) const override;

    // The picture of that file name in the skin folder, loaded on the first request and kept;
    // null while the file does not exist (a later request tries again), and for names that
    // could leave the folder ("/" or "..", as markup in a design may carry).
    const wxBitmap* GetBitmap(const wxString& name) override;
    const wxBitmap* GetBmpBitmap(const wxString& name);
    // The picture of one area of a sheet item ("spine" of a DVD case), named as SkinItemBitmap
    // names it; null when the skin has none.
    const wxBitmap* GetItemBitmap(int itemType, const wxString& area);
    // The small (16 x 16) and large pictures of an ItemType 0 to 6; null for other values.
    const wxBitmap* GetItemTypeIcon(int itemType) override;
    const wxBitmap* GetItemTypeBitmap(int itemType) override;
    // The small picture of a TargetType 0 to 5; null for other values.
    const wxBitmap* GetTargetBitmap(int targetType) override;
    // "main.ico", loaded on the first request; invalid when it cannot be read.
    const wxIcon& GetAppIcon() override;
    // The stock cursor of that id, created on the first request and kept: 0 to 26 are the
    // toolkit's stock cursors in their order (0, "none", is the empty cursor), 27 the arrow with
    // the busy sign, others the arrow.
    const wxCursor* GetCursor(int stockCursorId) override;
    // "img[" + name + "]"; nothing is looked up.
    static wxString ImageMarkup(const wxString& name);
    // The seven item-type icons, by ItemType.
    wxImageList* GetImageList() { return m_imageList.get(); }
    wxImageList* GetItemTypeImageList() override { return m_imageList.get(); }

    // The shared rich-text style sheet.
    wxRichTextStyleSheet* GetStyleSheet() override { return m_styleSheet.get(); }
    // The "Normal" paragraph style with a black text colour.
    wxRichTextAttr GetNormalStyle() const override;
    std::unique_ptr<wxRichTextBuffer> NewRichTextBuffer(const wxRichTextBuffer* source) override;
    // The label of the text in label style 1 (normal) or 2 (highlighted): 8-point dark text with a
    // light one-pixel halo on a transparent background, shrunk to 6 points and then wrapped to
    // fit maxWidth. Cached by text, font, colours and width. Other styles throw
    // wxutil::CWXError "CSkinManager.GetStyledText: Unknown style".
    const wxBitmap* GetStyledText(const wxString& text, int style, int maxWidth) override;

protected:
    explicit CSkinManager(const wxFileName& skinFolder);
    ~CSkinManager() override;

private:
    void LoadSkinXml(const wxString& path);
    void CreateKeyBitmap(const wxString& label, const wxString& name);
    void CreateStyleSheet();
    const wxBitmap* RenderOutlinedText(const wxFont& font, const wxColour& haloColour,
                                       const wxString& text, const wxColour& textColour,
                                       int maxWidth);
    const wxBitmap* Cached(const wxString& name) const;

    wxFileName m_folder;
    std::array<std::unique_ptr<wxCursor>, CursorCount> m_cursors;
    std::unique_ptr<wxRichTextStyleSheet> m_styleSheet;
    // Skin files, key caps and labels share the one cache; names compare case-sensitively.
    std::map<wxString, std::unique_ptr<wxBitmap>> m_bitmaps;
    std::unique_ptr<wxImageList> m_imageList;
    std::unique_ptr<wxIcon> m_icon;
    std::array<wxColour, ColourCount> m_colours;
    std::array<bool, ColourCount> m_colourSet{};
    // The labels' measuring context over its scratch bitmap, made on the first label.
    std::unique_ptr<wxBitmap> m_scratch;
    std::unique_ptr<wxMemoryDC> m_scratchDC;
};

}  // namespace jek
