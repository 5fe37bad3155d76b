// The designs of one cover target of a project: the target's paper format and one item per
// sheet item of the target's types that the format offers (a jewel case has a front and a back).
#pragma once

#include <cstdint>
#include <vector>

#include "formats/DocumentFormat.h"
#include "foundation/core/Object.h"
#include "model/Enumerations.h"
#include "model/ZipStore.h"
#include "project/Item.h"

class wxXmlNode;

namespace jek {

class CContent;

// The item types of a cover target, in their order.
std::vector<std::int32_t> ItemTypesOfTarget(std::int32_t target);

class CDocument : public tolv::CObject {
public:
    explicit CDocument(TargetType target);
    static tolv::P<CDocument> NewInstance(TargetType target);

    TargetType GetTargetType() const { return m_target; }
    // Never empty: a document without a paper format holds an empty one (no id, no sheets).
    tolv::P<CDocumentFormat> GetFormat() const { return m_format; }
    // Keeps the format and rebuilds the items: an item of a type both formats offer keeps its
    // design and theme; the others are dropped or made new.
    void SetFormat(const tolv::P<CDocumentFormat>& format);
    // The first item of that type; the folded flag counts only for booklets, slim cases and
    // jewel-case fronts.
    tolv::P<CItem> FindItem(std::int32_t itemType, bool folded) const;
    // Not used, no items.
    void Reset();
    // Takes the other document's used flag, paper format and items; the other is left reset
    // with an empty format.
    void TakeOver(CDocument& other);

    // Each item in turn: the content type shows or hides the tables' content columns; the
    // content fills the texts and tables that carry content ids.
    void ApplyContentType(const CContent& content);
    void FillFromContent(const CContent& content);

    // Whether any item's design has edits that were not saved.
    bool IsModified() const;
    // Every item's design history takes its current state as the saved one.
    void MarkSaved();

    // "format" with the paper format's id, then one child per item named by its type.
    void ToXml(wxXmlNode* node, wxZipOutputStream* stream, CZipResources* resources);
    // The paper format the project found for the id "format" (a new empty one for none) and
    // one item per child whose type the format offers and that holds a design; the used flag is
    // the caller's.
    void FromXml(const wxXmlNode* node, const tolv::P<CDocumentFormat>& format,
                 wxZipInputStream* stream, CZipCatalogue* catalogue);

    bool m_used = false;
    std::vector<tolv::P<CItem>> m_items;

protected:
    ~CDocument() override;

private:
    const TargetType m_target;
    tolv::P<CDocumentFormat> m_format;
};

// A paper format without id and sheets, the stand-in for none.
tolv::P<CDocumentFormat> NewEmptyDocumentFormat();

}  // namespace jek
