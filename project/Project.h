// The user's whole work: the disc content, one designed document per cover target, the print
// options and the package file "*.jekprj" it is saved to and opened from. A project also starts
// from a cover-graphics package, and remembers its print options and targets in the settings.
#pragma once

#include <wx/string.h>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/core/Object.h"
#include "model/ZipStore.h"
#include "project/Content.h"
#include "project/Document.h"
#include "project/FileIdentity.h"

class wxConfigBase;
class wxXmlNode;

namespace jek {

class CGraphicElement;
class CPackageTexts;
struct CPackageAdditions;

class CProject : public tolv::CObject {
public:
    static constexpr int TargetCount = 6;

    CProject();
    static tolv::P<CProject> NewInstance();

    // Target index 0 to 5.
    tolv::P<CDocument> GetDocument(int target) const;
    tolv::P<CContent> GetContent() const { return m_content; }

    // No path, an empty content, all four flags false and every document reset.
    void Reset();

    // Fills every document from the content. The designs whose texts a save could not write
    // once filled (CheckTexts) keep what they held, and a CPackageLimitError then names them,
    // the content and the limit; a design whose fill alone would pass the package's count of
    // texts is never filled, so that no time or memory goes into it. When the content's type
    // changed, the tables of contents show the columns of the new type (UpdateColumnsForContent)
    // in every design but those refused, which keep their columns as they keep the rest; the
    // next fill of this project that no design refuses shows them everywhere.
    void FillFromContent(bool typeChanged = false);
    // Throws CPackageLimitError when a save could not write the used designs' texts as they are
    // now, with the elements a command is about to add when given: one larger than a text may
    // be, or all of them more than a package's texts may be. The texts unchanged since an
    // earlier check are not measured again.
    void CheckTexts() const;
    void CheckTexts(const CPackageAdditions& added) const;
    // Throws CPackageLimitError when the used designs' tables and a table of that many cells
    // more would have more cells than a package holds (counted: nothing is written).
    void CheckCellCount(std::uint64_t added) const;
    // Throws CPackageLimitError, naming the limit, when the theme item applied to the item
    // (ApplyThemeItem) and filled from the content would take the project past what a package
    // holds, counted before anything is made: its tables' cells, and the texts of the other
    // designs, of what stays of the item's design and of the fill of its tables of contents, by
    // the save's own writer (each document once, wherever a text of it is held). The theme's
    // own texts are left to the check of the texts once it is applied (CheckTexts), so that
    // nothing the application could take is refused here.
    void CheckThemeItem(const CItem& item, const CThemeItem& themeItem) const;
    // Fills a new element from the content and translates what it marks, as a design page
    // inserts it, checked against what a package holds: the cells of a table of contents' fill
    // and its texts, counted as CheckThemeItem counts a fill, before anything is made, then the
    // element's texts as filled, in the one count of the used designs' texts both take. Throws
    // CPackageLimitError, naming the limit, where a save of the project with the element would
    // stop; the element is then to be thrown away.
    void FillCheckedAddition(CGraphicElement& element) const;

    // What the project's XML takes beside its content's element, counted as a save writes it
    // (the root, the formats and the used designs, their texts' and pictures' entries named after
    // the content's that many), nothing written: with what a content naming that many entries
    // takes (CContent::GetXmlCost), what a save would write of the project holding that content.
    // It makes the designs' XML, not the content's. Throws CPackageLimitError when the designs
    // alone take it past what an open reads (its elements and attributes, or their tables' cells).
    CXmlCost GetXmlCostBesideContent(std::uint64_t contentEntries = 0);
    // Whether a project's XML of that cost could not be saved within what an open reads: more
    // elements and attributes, or bytes, than an open reads. The texts are CheckTexts's.
    static bool PassesXmlLimits(const CXmlCost& cost);
    // Throws CPackageLimitError, naming that limit, when the XML passes one (PassesXmlLimits).
    static void CheckXmlCost(const CXmlCost& cost);
    // The limit it passes in the words of CPackageLimitError::GetLimit; empty within them.
    static wxString XmlLimitPassed(const CXmlCost& cost);

    // The root's attributes, "content", "formats" with each used document's paper format once,
    // then one element per used document. Two formats are never written under one id (letter
    // case aside): each target reads back onto its own (KeepFormatIdsApart first, then a format
    // of the list whose id another one of the list took in the file is written under a fresh
    // one).
    void ToXml(wxXmlNode* root, wxZipOutputStream* stream, CZipResources* resources);
    // Gives the project's own copy of a format (a temporary one) that shares its id, letter case
    // aside, with another used target's format a fresh id of the project's own: the formats of
    // the list keep theirs, and of two copies the first in target order. The fresh id is the id,
    // "-" and the first number from 2 on that no format of the formats manager or of this
    // project has: a form the formats manager never gives a new format.
    void KeepFormatIdsApart();
    // Reads what ToXml writes; formats the manager lacks are added to it as temporary ones.
    // What the readers throw passes through with the project partly read.
    void FromXml(const wxXmlNode* root, wxZipInputStream* stream, CZipCatalogue* catalogue);

    // Asked, with the file's full path, before a save replaces the project's own file that
    // changed on disk since the project read or last wrote it; true replaces it.
    using ReplaceChangedFile = std::function<bool(const wxString& path)>;

    // Writes the package in one step: wxutil::CWXError, naming the file and the reason, when
    // anything fails; the file on disk and the path are then as they were. Once written, every
    // design's history marks its state saved, and the pictures read from a package are read
    // from the file just written; true.
    // Right before the project's own file (the path) is replaced, it is compared with the file
    // the project read or last wrote there. When another copy of the program or any other
    // program changed or replaced it since, it is replaced only when replaceChanged answers true
    // (asked again should it change once more meanwhile); answered false, nothing is written
    // and the answer is false; without replaceChanged that is the save's wxutil::CWXError. A
    // file gone from the path is written. A file at another path is replaced unasked: the
    // dialog that chose it asked.
    bool Save(const wxString& fileName, const ReplaceChangedFile& replaceChanged = {});
    // Reads the package into a fresh project and takes its state over only when all of it read.
    // A file that is no package or without a readable "project.xml" is a wxutil::CWXError naming
    // the file; errors of the readers pass through. On any failure the project, its path and
    // the formats manager stay as they were.
    void Load(const wxString& fileName);
    // Builds the documents of the targets whose cover pictures the package holds, each picture
    // covering its item as the background.
    void NewFromCoverFile(const wxString& fileName);

    // Takes the temporary formats that no document of this project stands on out of the formats
    // manager: the own copies of projects no longer open, which the lists would otherwise offer
    // to this one. The caller runs it once this project replaced the one before (new, opened).
    void DropFormatsOfOtherProjects() const;

    // The print flags and, per target, the used flag and the paper format's id.
    void SaveSettings(wxConfigBase& config) const;
    // Meant for a fresh project. A remembered format that is the last project's own copy, or
    // that does not serve its target (another format took its id since), is none.
    void LoadSettings(wxConfigBase& config);

    // Set by the pages when the user changes what no history records (content, targets,
    // settings); saving leaves it to the caller.
    void SetChanged(bool changed) { m_changed = changed; }
    // True when the flag is set or any design has edits its history has not seen saved: what
    // the "save changes?" question asks.
    bool IsChanged() const;

    bool m_targetsChanged = false;
    bool m_printCutmarks = false;
    bool m_printColoured = true;
    wxString m_path;

protected:
    ~CProject() override;

private:
    // Moves the other project's documents, content and print flags into this one's own
    // objects.
    void TakeOver(CProject& other);
    // The texts of every used design in the save's order, each design named.
    void AddUsedTexts(CPackageTexts& texts) const;
    // ToXml with that content.
    void WriteXml(wxXmlNode* root, wxZipOutputStream* stream, CZipResources* resources,
                  const CContent& content);
    // The used documents' formats, each object once, in target order.
    std::vector<tolv::P<CDocumentFormat>> UsedFormats() const;
    // The id, "-" and the first number from 2 on that neither the formats manager, nor a format
    // of this project, nor one of the ids given has.
    wxString FreshFormatId(const wxString& id, const std::vector<wxString>& taken) const;

    std::array<tolv::P<CDocument>, TargetCount> m_documents;
    const tolv::P<CContent> m_content;
    bool m_changed = false;
    // A change of the content's type whose columns designs refused with their fill.
    bool m_typeRefused = false;
    // The file at the path as this project read or last wrote it; none before either, or when
    // the system did not tell.
    std::optional<FileIdentity> m_fileIdentity;
};

}  // namespace jek
