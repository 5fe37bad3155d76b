// The editing view's background commands: an image of the design, or a picture file, becomes the
// background covering the printed item; or the background goes.
#include <algorithm>
#include <utility>

#include "editor/Editor.h"
#include "editor/EditorCommandSupport.h"
#include "editor/OperationDeleteElement.h"
#include "editor/OperationFrontBack.h"
#include "editor/OperationNewElement.h"
#include "editor/OperationStack.h"
#include "model/Enumerations.h"
#include "model/Geometry.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Puts an image behind the design so that it covers the item, or removes the images tagged as
// background. UseAsBackground and ChangeBackground both prepare a new image with usable pixels and
// pass it to SetBackground, which sizes, centres and tags it, then runs deletion, insertion and
// sending to back as one stack. ClearBackground finds its images by the same tag, so writer and
// reader must keep sharing this constant. Selection and listeners are touched only after the
// operation has succeeded.
constexpr const char* BackgroundTag = "background";

wxString ChangeBackgroundName() {
    return TranslateToWx("jek.CGraphicImage.ChangeBackground", "Change Background");
}

// The same image can be met twice, for instance when it carries the tags of two areas or is also
// the replaced one; the scan keeps it listed once.
void AddOnce(COperation& operation, const tolv::P<CGraphicElement>& element) {
    for (std::int32_t i = 0; i < operation.GetElementCount(); ++i) {
        if (operation.GetElement(i) == element) return;
    }
    operation.AddElement(element);
}

}  // namespace

// Expects a document and a bitmap size above zero in both directions, since it divides by them;
// the callers check this first. The replaced element may be null.
void CEditor::SetBackground(const tolv::P<CGraphicImage>& background, const wxSize& bitmapSize,
                            const tolv::P<CGraphicElement>& replaced) {
    const tolv::P<CGraphicDocument> document = GetDocument();
    const tolv::P<COperationStack> stack = COperationStack::NewInstance(nullptr, ChangeBackgroundName());

    // The images assigned to the item's areas go with the old background.
    const tolv::P<COperationDeleteElement> removal =
        COperationDeleteElement::NewInstance(document, wxString());
    if (m_arrangeControls) {
        for (std::int32_t c = 0; c < m_arrangeControls->GetCount(); ++c) {
            const wxString area = m_arrangeControls->GetControl(c)->GetOwnName();
            // A control without a name of its own stands for no area to look up.
            if (area.empty()) continue;
            for (std::int32_t i = 0; i < document->GetCount(); ++i) {
                const tolv::P<CGraphicElement> element = document->GetElement(i);
                if (element->GetType() == GraphicTypeImage && element->HasTag(area)) {
                    AddOnce(*removal, element);
                }
            }
        }
    }
    if (replaced) AddOnce(*removal, replaced);

    // Cover placement: the picture covers the box, proportions kept.
    CDoubleRect box;
    if (m_arrangeControls) {
        box = m_arrangeControls->GetContentBox();
    } else {
        box = document->GetContentBox();
    }
    // The larger ratio wins, so no part of the box stays bare. A 400 by 400 bitmap on a 200 by 100
    // box gives 0.5 and 0.25; 0.5 makes it 200 by 200, reaching 50 past the box above and below.
    const double s = std::max(box.width / bitmapSize.x, box.height / bitmapSize.y);
    background->SetSize({s * bitmapSize.x, s * bitmapSize.y});
    background->SetCenter({box.x + 0.5 * box.width, box.y + 0.5 * box.height});
    background->SetTag(wxString::FromAscii(BackgroundTag));
    background->SetName(TranslateToWx("jek.CEditor.Background", "<Background>"));

    const tolv::P<COperationNewElement> insertion =
        COperationNewElement::NewInstance(document, wxString());
    insertion->AddElement(background);
    const tolv::P<COperationFrontBack> toBack =
        COperationFrontBack::NewInstance(document, wxString(), false);
    toBack->AddElement(background);
    // The order matters: the new image has to be in the document before it can be sent to the
    // back.
    stack->AddChild(removal, false);
    stack->AddChild(insertion, false);
    stack->AddChild(toBack, false);
    if (!RunOperation(stack)) return;
    // The old selection may hold elements just deleted, so it is dropped before the new background
    // is selected.
    ClearSelection(false);
    AddToSelection(background, true);
    FireElementsChanged();
}

// Works on a copy and passes the original as the element to replace, so deletion and insertion
// concern two separate elements.
void CEditor::UseAsBackground(const tolv::P<CGraphicImage>& image) {
    if (!image || !GetDocument()) return;
    const wxBitmap* bitmap = image->GetBitmap();
    // Without pixels there are no proportions to cover the item with.
    if (!bitmap || !bitmap->IsOk() || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return;
    const tolv::P<CGraphicImage> background = CGraphicImage::NewInstance();
    background->CopyFrom(*image);
    SetBackground(background, bitmap->GetSize(), image);
}

void CEditor::ChangeBackground() {
    if (!GetDocument()) return;
    wxWindow* parent = FindTopLevelParent(this);
    wxString path;
    if (!AskPictureFile(parent, TranslateToWx("jek.CEditor.OpenDialog", "Open Background Image"),
                        PictureWildcard("jek.CEditor.Files", "All valid formats %FORMATS%"),
                        LoadBackground, path)) {
        return;
    }
    // The reader refuses a picture larger than a package holds, so the saved project reopens
    // with every background it shows.
    CChosenPicture chosen = ReadChosenPicture(parent, path, 0);
    // A picture that could not be read ends the command before any element is made.
    if (!chosen.image.IsOk()) return;
    const wxBitmap bitmap(chosen.image);
    const tolv::P<CGraphicImage> background = CGraphicImage::NewInstance();
    // The encoded bytes are moved out of the chosen picture, which must not be read for them
    // afterwards.
    background->SetBitmap(bitmap, std::move(chosen.encoded));
    background->ClearRenderCache();
    SetBackground(background, bitmap.GetSize(), nullptr);
}

// Matches are gathered first and deleted together by one operation, so the document does not
// change while it is being walked.
void CEditor::ClearBackground() {
    const tolv::P<CGraphicDocument> document = GetDocument();
    if (!document) return;
    const tolv::P<COperationDeleteElement> operation = COperationDeleteElement::NewInstance(
        document, TranslateToWx("jek.CEditor.ClearBackground", "Clear Background"));
    const wxString tag = wxString::FromAscii(BackgroundTag);
    for (std::int32_t i = 0; i < document->GetCount(); ++i) {
        const tolv::P<CGraphicElement> element = document->GetElement(i);
        // Both tests must hold: an element of another type that carries the tag stays.
        if (element->GetType() == GraphicTypeImage && element->HasTag(tag)) {
            operation->AddElement(element);
        }
    }
    if (!RunOperation(operation)) return;
    ClearSelection(true);
    FireElementsChanged();
}

}  // namespace jek
