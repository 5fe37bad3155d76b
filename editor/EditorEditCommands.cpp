// The editing view's commands that edit an element's content through its dialog.
#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "editor/Editor.h"
#include "editor/EditorCommandSupport.h"
#include "editor/ElementDialogs.h"
#include "editor/OperationAssignElement.h"
#include "editor/OperationImageChangeBitmap.h"
#include "editor/OperationNewElement.h"
#include "editor/OperationResize.h"
#include "editor/OperationSetModified.h"
#include "editor/OperationSetRichTextBuffer.h"
#include "editor/OperationStack.h"
#include "model/Enumerations.h"
#include "model/Geometry.h"
#include "model/TypedFind.h"
#include "wxutil/MenuHelpers.h"
#include "wxutil/Placeholders.h"
#include "wxutil/SkinServices.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Element pictures larger than this on a side are scaled down when chosen.
constexpr int MaxElementPictureSide = 3000;

template <class T>
tolv::P<T> CastElement(const tolv::P<CGraphicElement>& element) {
    return tolv::P<T>(objectCast<T>(element.get()));
}

// "Change Text" to the edited buffer, built, not performed.
tolv::P<COperation> ChangeText(const tolv::P<CGraphicText>& text, const wxRichTextBuffer& edited) {
    // Marking the text as modified and replacing its buffer share one stack, so they are done and
    // undone as a single step.
    const tolv::P<COperationStack> stack = COperationStack::NewInstance(
        nullptr, TranslateToWx("jek.CGraphicText.ChangeText", "Change Text"));
    const tolv::P<COperationSetModified> modified =
        COperationSetModified::NewInstance(nullptr, true);
    modified->AddElement(text);
    stack->AddChild(modified, true);
    const tolv::P<COperationSetRichTextBuffer> buffer =
        COperationSetRichTextBuffer::NewInstance(nullptr);
    buffer->AddElement(text);
    buffer->SetNewBuffer(edited);
    stack->AddChild(buffer, true);
    return stack;
}

// "Change Table" to the edited copy, built, not performed.
tolv::P<COperation> ChangeTable(const tolv::P<CGraphicTable>& table,
                                const tolv::P<CGraphicTable>& edited) {
    const tolv::P<COperationStack> stack = COperationStack::NewInstance(
        nullptr, TranslateToWx("jek.CGraphicTable.ChangeTable", "Change Table"));
    // The edited table is the source and the element added next is the target. The operation is
    // given the edited object itself, so callers pass a copy of their own.
    const tolv::P<COperationAssignElement> assign =
        COperationAssignElement::NewInstance(nullptr, edited);
    assign->AddElement(table);
    stack->AddChild(assign, true);
    const tolv::P<COperationSetModified> modified =
        COperationSetModified::NewInstance(nullptr, true);
    modified->AddElement(table);
    stack->AddChild(modified, true);
    return stack;
}

}  // namespace

// Picks the dialog by element type and gives back an operation that has not been performed. Null
// means the type has no dialog or the user cancelled; InsertElement then drops the new element.
// Circular texts share the text dialog, and content tables share the table dialog.
tolv::P<COperation> CEditor::EditElement(const tolv::P<CGraphicElement>& element) {
    if (!element) return nullptr;
    switch (element->GetType()) {
        case GraphicTypeImage:
            return EditImage(CastElement<CGraphicImage>(element));
        case GraphicTypeText:
        case GraphicTypeTextCircle:
            return EditText(CastElement<CGraphicText>(element));
        case GraphicTypeTable:
        case GraphicTypeTableContent:
            return EditTable(CastElement<CGraphicTable>(element));
        default:
            return nullptr;
    }
}

tolv::P<COperation> CEditor::EditText(const tolv::P<CGraphicText>& text) {
    IElementDialogs* dialogs = GetElementDialogs();
    if (!dialogs || !text) return nullptr;
    // The dialog works on a buffer of its own, so a cancelled edit leaves the element's text
    // untouched.
    const std::unique_ptr<wxRichTextBuffer> edited =
        NewSkinRichTextBuffer(text->GetRichTextBuffer());
    // The change the dialog's OK was checked with: what the dialog gives once it closes is what
    // it gave the check, so that change goes on, its new text made and measured once.
    tolv::P<COperation> checked;
    // Runs each time the user confirms. The operation is stored before it is checked, and a
    // refused one is harmless: the dialog stays open, the next confirmation replaces it, and
    // Cancel returns null below.
    const auto check = [this, &text, &checked](const wxRichTextBuffer& result) {
        checked = ChangeText(text, result);
        CheckEdit(checked, text);
    };
    if (!dialogs->EditText(FindTopLevelParent(this), GetDialogMode(), text->GetContentId(), *edited,
                           check)) {
        return nullptr;
    }
    // The second choice covers a dialog that confirms without having called the check.
    return checked ? checked : ChangeText(text, *edited);
}

tolv::P<COperation> CEditor::EditTable(const tolv::P<CGraphicTable>& table) {
    IElementDialogs* dialogs = GetElementDialogs();
    if (!dialogs || !table) return nullptr;
    const tolv::P<CGraphicTable> copy = CGraphicTable::NewInstance();
    // The dialog changes this copy, so the document's table stays as it was until the returned
    // operation is performed.
    copy->CopyFrom(*table);
    const auto check = [this, &table](const CGraphicTable& result) {
        // The check only gets a const reference, while the assign operation needs a counted
        // pointer, so each try works on its own copy. It also keeps the trial apart from the table
        // still open in the dialog.
        const tolv::P<CGraphicTable> tried = CGraphicTable::NewInstance();
        tried->CopyFrom(result);
        CheckEdit(ChangeTable(table, tried), table);
    };
    if (!dialogs->EditTable(FindTopLevelParent(this), GetDialogMode(), CreateTableEditorDocument(),
                            table, GetDocumentMask(), m_showContentLabels, *copy, check)) {
        return nullptr;
    }
    // Unlike EditText, this builds the operation afresh from the final copy; the ones built for
    // the check are dropped.
    return ChangeTable(table, copy);
}

// Tries the edit on the real document, lets CheckPackage judge the result and takes the edit back
// either way. An exception from CheckPackage reaches the dialog as its refusal. The edit must
// therefore be fully undoable, and fit to be performed again, since EditText returns the very
// operation that was tried here.
void CEditor::CheckEdit(const tolv::P<COperation>& edit, const tolv::P<CGraphicElement>& element) {
    const tolv::P<COperationStack> trial = COperationStack::NewInstance(nullptr, wxString());
    trial->AddChild(edit, false);
    // An element the document does not hold yet is being inserted: the insert adds it with the
    // edited content.
    const tolv::P<CGraphicDocument> document = GetDocument();
    // A negative index means the document does not hold the element. Without the added insert, the
    // check would run on a document that lacks the edited content.
    if (document && document->IndexOf(element.get()) < 0) {
        const tolv::P<COperationNewElement> add = COperationNewElement::NewInstance(document);
        add->AddElement(element);
        trial->AddChild(add, false);
    }
    // If the trial cannot be performed there is nothing to judge, so the edit is not refused here.
    if (!trial->Do()) return;
    try {
        CheckPackage();
    } catch (...) {
        // Undone before the exception goes on, or the refused content would stay in the document
        // while the dialog is still open.
        trial->Undo();
        throw;
    }
    trial->Undo();
}

// Asks for a picture file and builds one "Change Image" step from three parts: new picture and
// name, new size, modified mark. The image itself is only read here; the caller performs the step.
tolv::P<COperation> CEditor::EditImage(const tolv::P<CGraphicImage>& image) {
    if (!image) return nullptr;
    const wxString title =
        SubstKey(TranslateToWx("jek.CGraphicImage.OpenDialog", "Open image %IMAGENAME%"),
                 wxS("IMAGENAME"), image->GetOwnName());
    wxString path;
    wxWindow* parent = FindTopLevelParent(this);
    if (!AskPictureFile(parent, title,
                        PictureWildcard("jek.CGraphicImage.Files", "All valid formats %FORMATS%"),
                        LoadImages, path)) {
        return nullptr;
    }
    // An unreadable file acts as Cancel: a picture without pixels has no proportions to fit.
    CChosenPicture chosen = ReadChosenPicture(parent, path, MaxElementPictureSide);
    if (!chosen.image.IsOk()) return nullptr;
    const wxBitmap bitmap(chosen.image);

    const tolv::P<COperationStack> stack = COperationStack::NewInstance(
        nullptr, TranslateToWx("jek.CGraphicImage.ChangeImage", "Change Image"));
    const tolv::P<COperationImageChangeBitmap> change =
        COperationImageChangeBitmap::NewInstance(nullptr);
    change->AddElement(image);
    // A picture kept as its bytes comes back as them on undo, saved as they are, and is not
    // decoded for that.
    std::vector<std::uint8_t> kept = image->GetEncoded();
    if (!kept.empty())
        change->SetOldEncoded(std::move(kept));
    else if (image->GetBitmap())
        change->SetOldBitmap(*image->GetBitmap());
    // The old name is stored beside the old picture, so undo brings back both.
    change->SetOldName(image->GetOwnName());
    change->SetNewBitmap(bitmap);
    change->SetNewEncoded(std::move(chosen.encoded));
    // Only the file name with its extension is kept, not the folder.
    change->SetNewName(wxFileName(path).GetFullName());

    const CDoubleSize current = image->GetSize();
    const CDoubleSize fitted =
        ScaleToFit({double(bitmap.GetWidth()), double(bitmap.GetHeight())}, current);
    const tolv::P<COperationResize> resize =
        COperationResize::NewInstance(nullptr, COperationResize::ModeOwnSize);
    resize->AddElement(image);
    // The resize takes the change in size, not the new size. It is worked out from the size the
    // image has now, so the operation should be performed before anything else resizes the image.
    resize->SetDifference(fitted.width - current.width, fitted.height - current.height);

    const tolv::P<COperationSetModified> modified = COperationSetModified::NewInstance(nullptr, true);
    modified->AddElement(image);
    stack->AddChild(change, false);
    stack->AddChild(resize, false);
    stack->AddChild(modified, false);
    return stack;
}

// Gathers what the table dialog shows around the table: first the elements of the layers with
// negative z, then the document's own. The order matters, as it puts the lower layers ahead of the
// document's elements. Without a document, only those layers are in the result.
tolv::P<CGraphicDocument> CEditor::CreateTableEditorDocument() {
    const tolv::P<CGraphicDocument> result = CGraphicDocument::NewInstance();
    for (const CViewLayer& layer : GetLayers()) {
        if (layer.z < 0 && layer.container) result->AddAll(*layer.container);
    }
    if (const tolv::P<CGraphicDocument> document = GetDocument()) {
        result->SetContentBox(document->GetContentBox());
        result->AddAll(*document);
    }
    return result;
}

// Shrinks the frame of the first selected image to the proportions of its bitmap, as a step of its
// own in the history. Other selected elements are left alone.
void CEditor::FitToBitmap() {
    if (m_selection.empty()) return;
    const tolv::P<CGraphicImage> image = CastElement<CGraphicImage>(m_selection.front());
    const wxBitmap* bitmap = image->GetBitmap();
    // Without pixels there are no proportions to fit to.
    if (!bitmap || !bitmap->IsOk() || bitmap->GetWidth() <= 0 || bitmap->GetHeight() <= 0) return;
    const CDoubleSize current = image->GetSize();
    // The smaller ratio keeps the result inside the present frame. A 400 by 400 bitmap in a 100 by
    // 50 frame gives 0.25 and 0.125, so f is 0.125, the new size is 50 by 50 and the difference is
    // -50 and 0.
    const double f = std::min(current.width / bitmap->GetWidth(), current.height / bitmap->GetHeight());
    const tolv::P<COperationResize> resize = COperationResize::NewInstance(
        GetDocument(), TranslateToWx("jek.CEdit.PlaceholderFitToImage", "Fit placeholder to image"),
        COperationResize::ModeOwnSize);
    resize->AddElement(image);
    resize->SetDifference(bitmap->GetWidth() * f - current.width,
                          bitmap->GetHeight() * f - current.height);
    // If the operation does not go through, nothing has changed, so listeners are not told and the
    // handles stay.
    if (!RunOperation(resize)) return;
    Refresh(false);
    FireModified();
    UpdateHandles();
}

}  // namespace jek
