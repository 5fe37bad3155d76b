// What the model and the editor take from the skin: colours, pictures by file name, stock cursors,
// styled labels and rich-text buffers with the skin's normal style. The skin lives in the
// application shell, above the model, so it installs itself here when it is created and takes
// itself out when it goes; until then nothing shows and the colours are the defaults.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/cursor.h>
#include <wx/string.h>

#include <memory>

class wxIcon;
class wxImageList;
class wxRichTextAttr;
class wxRichTextBuffer;
class wxRichTextStyleSheet;

namespace jek {

class ISkinServices {
public:
    // The colour of the slot (0 to 8), or the slot's default.
    virtual wxColour GetColour(int slot) const = 0;
    // The skin's picture of that file name, or null. The skin keeps it.
    virtual const wxBitmap* GetBitmap(const wxString& name) = 0;
    // The stock cursor of that id. The skin keeps it.
    virtual const wxCursor* GetCursor(int stockCursorId) = 0;
    // The label of the text in label style 1 (normal) or 2 (highlighted) that fits maxWidth
    // pixels as far as it can; other styles throw wxutil::CWXError. The skin keeps it.
    virtual const wxBitmap* GetStyledText(const wxString& text, int style, int maxWidth) = 0;
    // A new buffer, a copy of the source when one is given, with the skin's normal style as its
    // basic style. The caller owns it.
    virtual std::unique_ptr<wxRichTextBuffer> NewRichTextBuffer(const wxRichTextBuffer* source) = 0;
    // The picture of a sheet item kind (ItemType), or null; none in the base. The skin keeps it.
    virtual const wxBitmap* GetItemTypeBitmap(int itemType);
    // The small (16 x 16) picture of a sheet item kind, or null; none in the base. The skin
    // keeps it.
    virtual const wxBitmap* GetItemTypeIcon(int itemType);
    // The skin's normal text style; the toolkit's default style in the base.
    virtual wxRichTextAttr GetNormalStyle() const;
    // The skin's rich-text style sheet, or null; none in the base. The skin keeps it.
    virtual wxRichTextStyleSheet* GetStyleSheet();
    // The small picture of a cover target (TargetType), or null; none in the base. The skin
    // keeps it.
    virtual const wxBitmap* GetTargetBitmap(int targetType);
    // The program's icon; an empty icon in the base. The skin keeps it.
    virtual const wxIcon& GetAppIcon();
    // The 16 x 16 pictures of the sheet item kinds, image i for ItemType i, or null; none in the
    // base. The skin keeps it.
    virtual wxImageList* GetItemTypeImageList();

protected:
    ~ISkinServices() = default;
};

void SetSkinServices(ISkinServices* skin);
ISkinServices* GetSkinServices();

// The built-in colour of a slot: the view gradients, the print-preview gradient, the element
// frames and (8) the frame of the pretty menu, which the GTK themes' inactive-caption colour
// would make near white; black for any other slot.
wxColour DefaultSkinColour(int slot);

// The inline-image markup of a skin picture, "img[" name "]"; nothing is looked up.
wxString SkinImageMarkup(const wxString& name);

// The installed skin's answers; without a skin the default colour, no picture, no label and a
// plain buffer.
wxColour SkinColour(int slot);
const wxBitmap* SkinBitmap(const wxString& name);
// A menu or tool picture: the skin's, else a transparent 16 x 16 one (a tool needs a valid
// bitmap, and an uncleared one shows as a black square).
wxBitmap SkinToolBitmap(const char* name);
const wxBitmap* SkinStyledText(const wxString& text, int style, int maxWidth);
std::unique_ptr<wxRichTextBuffer> NewSkinRichTextBuffer(const wxRichTextBuffer* source);
const wxBitmap* SkinItemTypeBitmap(int itemType);
const wxBitmap* SkinItemTypeIcon(int itemType);
wxRichTextAttr SkinNormalStyle();
wxRichTextStyleSheet* SkinStyleSheet();
const wxBitmap* SkinTargetBitmap(int targetType);
// The installed skin's icon, else an empty icon.
const wxIcon& SkinAppIcon();
// The installed skin's item kind pictures, else null.
wxImageList* SkinItemTypeImageList();

}  // namespace jek
