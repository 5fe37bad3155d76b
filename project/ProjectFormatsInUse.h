// The open project as a user of paper formats: a format is in use when a target that is designed,
// or that holds a design, is made on it. Handed to the formats manager's save and the formats
// dialog, so that no format changes or goes under the project's designs unasked.
#pragma once

#include "formats/FormatsInUse.h"

namespace jek {

class CProject;

class CProjectFormatsInUse final : public IFormatsInUse {
public:
    // The project must outlive this.
    explicit CProjectFormatsInUse(CProject& project) : m_project(project) {}

    bool UsesFormat(const CDocumentFormat& format) const override;
    std::vector<wxString> DesignsLostBy(const CDocumentFormat& format,
                                        const CDocumentFormat& edited) const override;
    // Every document on the format takes its items anew from it (a design whose item the
    // format no longer has goes) and the project is changed. The project's pages are rebuilt
    // when the target page is left only where an item went or came: a rename, a move or new
    // measures keep every page and its undo steps.
    void FormatChanged(const CDocumentFormat& format) override;

private:
    CProject& m_project;
};

}  // namespace jek
