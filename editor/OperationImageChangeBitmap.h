// Gives every element it holds, each an image, a new picture and a new name; undo gives back the
// old picture (or empties the image when it was a placeholder) and the old name. Only made as a
// child of a stack. A picture given with the PNG or JPEG bytes it was decoded from keeps them,
// so that saving it, after a redo or an undo too, writes those bytes.
#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "editor/Operation.h"

namespace jek {

class COperationImageChangeBitmap : public COperation {
public:
    explicit COperationImageChangeBitmap(const tolv::P<CGraphicContainer>& target);

    static tolv::P<COperationImageChangeBitmap> NewInstance(
        const tolv::P<CGraphicContainer>& target);

    // Each keeps a copy of the bitmap and drops the one held before.
    void SetOldBitmap(const wxBitmap& bitmap);
    void SetNewBitmap(const wxBitmap& bitmap);
    // The bytes of the old picture, given back without a bitmap (decoded when needed) when no
    // old bitmap is set; of the new one, given with the new bitmap.
    void SetOldEncoded(std::vector<std::uint8_t> encoded) { m_oldEncoded = std::move(encoded); }
    void SetNewEncoded(std::vector<std::uint8_t> encoded) { m_newEncoded = std::move(encoded); }
    const std::vector<std::uint8_t>& GetOldEncoded() const { return m_oldEncoded; }
    const std::vector<std::uint8_t>& GetNewEncoded() const { return m_newEncoded; }
    const wxBitmap* GetOldBitmap() const { return m_oldBitmap.get(); }
    const wxBitmap* GetNewBitmap() const { return m_newBitmap.get(); }
    void SetOldName(const wxString& name) { m_oldName = name; }
    void SetNewName(const wxString& name) { m_newName = name; }
    const wxString& GetOldName() const { return m_oldName; }
    const wxString& GetNewName() const { return m_newName; }

    // Every element must be an image: another kind raises tolv::CCastError before any element,
    // name or picture, changes. False, changing nothing, without a new bitmap.
    bool Do() override;
    void Undo() override;

protected:
    ~COperationImageChangeBitmap() override;

private:
    std::unique_ptr<wxBitmap> m_oldBitmap;
    std::unique_ptr<wxBitmap> m_newBitmap;
    std::vector<std::uint8_t> m_oldEncoded;
    std::vector<std::uint8_t> m_newEncoded;
    wxString m_oldName;
    wxString m_newName;
};

}  // namespace jek
