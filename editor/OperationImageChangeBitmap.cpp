/*
 * Swaps the picture and name of the listed images between an old and a new set that the caller
 * supplies beforehand. Do does not read the old values from the elements, so Undo gives back only
 * what the setters stored.
 */
#include "editor/OperationImageChangeBitmap.h"

#include <vector>

#include "model/GraphicImage.h"
#include "model/TypedFind.h"

namespace jek {

namespace {

// Every element as an image, or the cast error of the first that is none.
std::vector<CGraphicImage*> AllImages(const std::vector<tolv::P<CGraphicElement>>& elements) {
    std::vector<CGraphicImage*> images;
    for (const tolv::P<CGraphicElement>& element : elements) {
        // The list is completed before the caller changes anything, so a cast error on the last
        // element leaves the first untouched too.
        images.push_back(objectCast<CGraphicImage>(element.get()));
    }
    return images;
}

}  // namespace

COperationImageChangeBitmap::COperationImageChangeBitmap(const tolv::P<CGraphicContainer>& target)
    : COperation(target, wxString()) {}

COperationImageChangeBitmap::~COperationImageChangeBitmap() = default;

tolv::P<COperationImageChangeBitmap> COperationImageChangeBitmap::NewInstance(
    const tolv::P<CGraphicContainer>& target) {
    return tolv::newObject<COperationImageChangeBitmap>(target);
}

void COperationImageChangeBitmap::SetOldBitmap(const wxBitmap& bitmap) {
    // Held by pointer so that null can mean no bitmap was set.
    m_oldBitmap = std::make_unique<wxBitmap>(bitmap);
}

void COperationImageChangeBitmap::SetNewBitmap(const wxBitmap& bitmap) {
    m_newBitmap = std::make_unique<wxBitmap>(bitmap);
}

bool COperationImageChangeBitmap::Do() {
    // A false answer keeps the operation out of the history.
    if (!m_newBitmap) return false;
    for (CGraphicImage* image : AllImages(GetElements())) {
        image->SetName(m_newName);
        // Drops the renderings made of the former picture.
        image->SetBitmap(*m_newBitmap, m_newEncoded);
    }
    return true;
}

void COperationImageChangeBitmap::Undo() {
    for (CGraphicImage* image : AllImages(GetElements())) {
        // Bytes without a bitmap go in with wxNullBitmap; with neither, the image had no picture
        // and is emptied.
        if (m_oldBitmap || !m_oldEncoded.empty())
            image->SetBitmap(m_oldBitmap ? *m_oldBitmap : wxNullBitmap, m_oldEncoded);
        else
            image->ClearContent();
        image->SetName(m_oldName);
    }
}

}  // namespace jek
