/*
 * Passes requests for colours, pictures, labels, styles and buffers to the installed skin, and
 * gives a fallback when there is none. The functions that ask the skin fetch its pointer anew at
 * each call and keep no copy, so callers need not know when a skin comes or goes. The base-class
 * bodies answer for a skin that does not override them, with the same values callers get when no
 * skin is installed.
 */
#include "wxutil/SkinServices.h"

#include <wx/icon.h>
#include <wx/imaglist.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include "wxutil/InstalledService.h"

namespace jek {

void SetSkinServices(ISkinServices* skin) {
    TInstalledService<ISkinServices>::Set(skin);
}

ISkinServices* GetSkinServices() {
    return TInstalledService<ISkinServices>::Get();
}

// Slots 0 and 1 hold the same light and darker blue as slots 2 and 3. A slot outside the table,
// such as 9 or -1, takes the default branch.
wxColour DefaultSkinColour(int slot) {
    switch (slot) {
        case 0:
        case 2:
            return wxColour(218, 235, 253);
        case 1:
        case 3:
            return wxColour(173, 206, 237);
        case 4:
            return wxColour(161, 161, 161);
        case 5:
            return wxColour(224, 224, 224);
        case 6:
            return wxColour(191, 191, 191);
        case 7:
            return wxColour(128, 128, 128);
        case 8:
            return wxColour(191, 205, 219);
        default:
            return wxColour(0, 0, 0);
    }
}

// The name goes in as it stands, with no escaping: "a.png" gives "img[a.png]".
wxString SkinImageMarkup(const wxString& name) {
    return wxString::Format(wxS("img[%s]"), name);
}

// The slot is not checked here: an installed skin gets it unchanged, and the defaults serve only
// when there is no skin.
wxColour SkinColour(int slot) {
    ISkinServices* skin = GetSkinServices();
    return skin ? skin->GetColour(slot) : DefaultSkinColour(slot);
}

const wxBitmap* SkinBitmap(const wxString& name) {
    ISkinServices* skin = GetSkinServices();
    return skin ? skin->GetBitmap(name) : nullptr;
}

// The fallback covers both a missing skin and a skin without a picture of that name, so callers
// need no null test.
wxBitmap SkinToolBitmap(const char* name) {
    if (const wxBitmap* bitmap = SkinBitmap(wxString::FromUTF8(name))) return *bitmap;
    wxBitmap empty(16, 16, 32);
    empty.UseAlpha();
    return empty;
}

const wxBitmap* SkinStyledText(const wxString& text, int style, int maxWidth) {
    ISkinServices* skin = GetSkinServices();
    return skin ? skin->GetStyledText(text, style, maxWidth) : nullptr;
}

// A null source reaches the skin unchanged; without a skin it gives an empty buffer.
std::unique_ptr<wxRichTextBuffer> NewSkinRichTextBuffer(const wxRichTextBuffer* source) {
    if (ISkinServices* skin = GetSkinServices()) return skin->NewRichTextBuffer(source);
    auto buffer = std::make_unique<wxRichTextBuffer>();
    if (source) buffer->Copy(*source);
    return buffer;
}

const wxBitmap* ISkinServices::GetItemTypeBitmap(int) {
    return nullptr;
}

const wxBitmap* ISkinServices::GetItemTypeIcon(int) {
    return nullptr;
}

wxRichTextAttr ISkinServices::GetNormalStyle() const {
    return wxRichTextAttr();
}

wxRichTextStyleSheet* ISkinServices::GetStyleSheet() {
    return nullptr;
}

const wxBitmap* ISkinServices::GetTargetBitmap(int /*targetType*/) {
    return nullptr;
}

// The toolkit's global icon outlives the call, so returning a reference to it is valid where one
// to a local icon would not be.
const wxIcon& ISkinServices::GetAppIcon() {
    return wxNullIcon;
}

wxImageList* ISkinServices::GetItemTypeImageList() {
    return nullptr;
}

const wxIcon& SkinAppIcon() {
    ISkinServices* skin = GetSkinServices();
    return skin ? skin->GetAppIcon() : wxNullIcon;
}

wxImageList* SkinItemTypeImageList() {
    ISkinServices* skin = GetSkinServices();
    return skin ? skin->GetItemTypeImageList() : nullptr;
}

// Null can mean no skin or no picture for this kind, so callers must test for it.
const wxBitmap* SkinItemTypeBitmap(int itemType) {
    ISkinServices* skin = GetSkinServices();
    return skin ? skin->GetItemTypeBitmap(itemType) : nullptr;
}

const wxBitmap* SkinItemTypeIcon(int itemType) {
    ISkinServices* skin = GetSkinServices();
    return skin ? skin->GetItemTypeIcon(itemType) : nullptr;
}

wxRichTextAttr SkinNormalStyle() {
    ISkinServices* skin = GetSkinServices();
    return skin ? skin->GetNormalStyle() : wxRichTextAttr();
}

wxRichTextStyleSheet* SkinStyleSheet() {
    ISkinServices* skin = GetSkinServices();
    return skin ? skin->GetStyleSheet() : nullptr;
}

const wxBitmap* SkinTargetBitmap(int targetType) {
    ISkinServices* skin = GetSkinServices();
    return skin ? skin->GetTargetBitmap(targetType) : nullptr;
}

}  // namespace jek
