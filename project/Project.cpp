#include "project/Project.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/config.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/xml/xml.h>
#include <wx/zipstrm.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "formats/FormatsManager.h"
#include "formats/LenientXml.h"
#include "model/Enumerations.h"
#include "model/GraphicImage.h"
#include "model/GraphicTable.h"
#include "model/PackageFile.h"
#include "model/PackageLimits.h"
#include "model/XmlHelpers.h"
#include "model/ZipCatalogue.h"
#include "model/ZipResources.h"
#include "project/ContentFill.h"
#include "project/ThemeApplication.h"
#include "wxutil/ApplicationSettings.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

const wxString ProjectEntry = wxS("project.xml");
// Designs nest at most 256 levels; the project adds its own few above them.
constexpr int MaxProjectDepth = 256 + 16;

wxString FullPathOf(const wxString& fileName) {
    wxFileName name(fileName);
    name.MakeAbsolute();
    return name.GetFullPath();
}

// The message names the file and the reason in its "%FILENAME%" and "%ERRORDESC%".
[[noreturn]] void Fail(const wxString& message, const wxString& path, const wxString& reason) {
    throw wxutil::CWXError(SubstKeys(message, wxS("FILENAME"), path, wxS("ERRORDESC"), reason));
}

// Thrown right before the rename when the project's file changed on disk: what is there now,
// none when the system did not tell.
struct FileChangedOnDisk {
    std::optional<FileIdentity> found;
};

[[noreturn]] void FailOpening(const wxString& path, const wxString& reason) {
    Fail(TranslateToWx("jek.CProject.OpenFailed",
                       "The project could not be opened from \"%FILENAME%\": %ERRORDESC%"),
         path, reason);
}

// A cover picture of the import, for one item type and fold.
struct CoverPicture {
    std::int32_t type;
    bool folded;
    std::unique_ptr<wxBitmap> bitmap;
    std::vector<std::uint8_t> encoded;
};

}  // namespace

CProject::CProject() : m_content(CContent::NewInstance()) {
    for (int i = 0; i < TargetCount; ++i) {
        m_documents[static_cast<std::size_t>(i)] =
            CDocument::NewInstance(static_cast<TargetType>(i));
    }
}

CProject::~CProject() = default;

tolv::P<CProject> CProject::NewInstance() {
    return tolv::newObject<CProject>();
}

tolv::P<CDocument> CProject::GetDocument(int target) const {
    return m_documents.at(static_cast<std::size_t>(target));
}

void CProject::Reset() {
    m_path.clear();
    m_fileIdentity.reset();
    m_content->Clear();
    m_changed = false;
    m_typeRefused = false;
    m_targetsChanged = false;
    m_printCutmarks = false;
    m_printColoured = false;
    for (const tolv::P<CDocument>& document : m_documents) {
        document->Reset();
        // A new project starts on the formats of the list: the last project's own copy of a
        // format stays with that project.
        if (document->GetFormat()->m_temporary) document->SetFormat(nullptr);
    }
}

namespace {

// The design's name in the errors of the limits, as the save names it (CDocument::ToXml).
wxString DesignName(const CItem& item) {
    return ItemTypeToStr(item.GetFormat() ? item.GetFormat()->GetType() : ItemDVDCase);
}

// The cells of the element's table as a package counts them; 0 for any other element.
std::uint64_t CellsOf(const CGraphicElement& element) {
    const auto* table = dynamic_cast<const CGraphicTable*>(&element);
    return table ? std::uint64_t(table->GetRowCount()) * std::uint64_t(table->GetColCount()) : 0;
}

}  // namespace

void CProject::CheckCellCount(std::uint64_t added) const {
    std::uint64_t cells = added;
    for (const tolv::P<CDocument>& document : m_documents) {
        if (!document->m_used) continue;
        for (const tolv::P<CItem>& item : document->m_items) {
            const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
            for (std::int32_t i = 0; i < design->GetCount(); ++i) {
                cells += CellsOf(*design->GetElement(i));
            }
        }
    }
    if (added > CZipCatalogue::MaxTableCells || cells > CZipCatalogue::MaxPackageCells) {
        throw CPackageLimitError(
            SubstKey(TranslateToWx("jek.CProject.TooManyCells",
                                   "The designs would hold more than %LIMIT%."),
                     wxS("LIMIT"), PackageCellsLimit()),
            PackageCellsLimit());
    }
}

void CProject::CheckThemeItem(const CItem& item, const CThemeItem& themeItem) const {
    const CContent& content = *m_content;
    // The elements of the item's design once the theme is applied, a filled one with its new
    // cells and texts, any other as it is: what stays of the design, then the theme's. The
    // theme's own texts are translated as they are applied: not counted before.
    struct SCounted {
        const CGraphicElement* element;
        bool themes;
    };
    std::vector<SCounted> counted;
    std::uint64_t cells = 0;
    std::uint64_t largest = 0;
    for (const tolv::P<CDocument>& document : m_documents) {
        if (!document->m_used) continue;
        for (const tolv::P<CItem>& used : document->m_items) {
            const tolv::P<CGraphicDocument> design = used->GetGraphicDocument();
            if (used.get() != &item) {
                for (std::int32_t i = 0; i < design->GetCount(); ++i)
                    cells += CellsOf(*design->GetElement(i));
                continue;
            }
            for (std::int32_t i = 0; i < design->GetCount(); ++i) {
                const CGraphicElement& element = *design->GetElement(i);
                if (StaysUnderNewTheme(element)) counted.push_back({&element, false});
            }
            const tolv::P<CGraphicDocument> theme = themeItem.GetGraphicDocument();
            for (std::int32_t i = 0; i < theme->GetCount(); ++i)
                counted.push_back({theme->GetElement(i).get(), true});
        }
    }
    for (const SCounted& element : counted) {
        if (IsFilledElement(*element.element)) {
            const std::uint64_t filled = FilledCellCount(*element.element, content);
            cells += filled;
            largest = std::max(largest, filled);
        } else {
            cells += CellsOf(*element.element);
        }
    }
    wxString limit;
    if (largest > CZipCatalogue::MaxTableCells) {
        limit = PackageTableCellsLimit();
    } else if (cells > CZipCatalogue::MaxPackageCells) {
        limit = PackageCellsLimit();
    }
    if (!limit.empty()) {
        throw CPackageLimitError(
            SubstKey(TranslateToWx("jek.CProject.ThemeItemTooLarge",
                                   "The design would take more than %LIMIT% with the theme's "
                                   "design filled in."),
                     wxS("LIMIT"), limit),
            limit);
    }
    // The texts as the save writes them, design by design: the item's design as the theme leaves
    // it, its tables of contents by the texts their fill would make.
    CPackageTexts texts;
    for (const tolv::P<CDocument>& document : m_documents) {
        if (!document->m_used) continue;
        for (const tolv::P<CItem>& used : document->m_items) {
            if (used.get() != &item) {
                texts.Add(*used->GetGraphicDocument(), DesignName(*used));
                continue;
            }
            texts.SetDesign(DesignName(*used));
            CFilledTexts filled;
            for (const SCounted& element : counted) {
                if (IsFilledElement(*element.element))
                    filled.Count(*element.element, content, &texts);
                else if (!element.themes)
                    texts.Add(*element.element);
            }
            texts.SetDesign(wxString());
        }
    }
}

void CProject::FillCheckedAddition(CGraphicElement& element) const {
    const CContent& content = *m_content;
    // Counted first: a table of thousands of items refused is never made.
    CheckCellCount(FilledCellCount(element, content));
    // The designs' texts are counted once for both checks: the most of the work on a project
    // whose covers hold long tables already. The fill's texts counted first name the entries
    // its cells then make, so the element as filled adds only what the count could not know.
    CPackageTexts texts;
    AddUsedTexts(texts);
    if (IsFilledElement(element)) {
        CFilledTexts filled;
        filled.Count(element, content, &texts);
    }
    FillElementFromContent(element, content);
    TranslateMarkedElement(element);
    texts.Add(CPackageAdditions{{&element}});
}

void CProject::FillFromContent(bool typeChanged) {
    const CContent& content = *m_content;
    // When the fill would give the tables more cells than a package may hold, no design whose
    // tables it would grow is filled at all: counted before anything is made, so that thousands
    // of items cost no time or memory.
    struct Design {
        tolv::P<CItem> item;
        bool used;
        std::uint64_t now = 0;
        std::uint64_t filled = 0;
        std::uint64_t largest = 0;
        bool fills = false;
    };
    std::vector<Design> designs;
    std::uint64_t total = 0;
    for (const tolv::P<CDocument>& document : m_documents) {
        for (const tolv::P<CItem>& item : document->m_items) {
            Design design{item, document->m_used};
            const tolv::P<CGraphicDocument> elements = item->GetGraphicDocument();
            for (std::int32_t i = 0; i < elements->GetCount(); ++i) {
                const CGraphicElement& element = *elements->GetElement(i);
                const std::uint64_t filled = FilledCellCount(element, content);
                design.now += CellsOf(element);
                design.filled += filled;
                design.largest = std::max(design.largest, filled);
                design.fills = design.fills || IsFilledElement(element);
            }
            if (design.used) total += design.fills ? design.filled : design.now;
            designs.push_back(design);
        }
    }
    const bool tooManyCells = total > CZipCatalogue::MaxPackageCells;
    const auto cellsRefused = [&](const Design& design) {
        return (tooManyCells && design.filled > design.now) ||
               design.largest > CZipCatalogue::MaxTableCells;
    };
    // One value in one style is one text for every design of the project. The new texts of the
    // tables are counted before any is made: the least they would take in a package.
    CFilledTexts texts;
    for (const Design& design : designs) {
        if (!design.fills || !design.used || cellsRefused(design)) continue;
        const tolv::P<CGraphicDocument> elements = design.item->GetGraphicDocument();
        for (std::int32_t i = 0; i < elements->GetCount(); ++i)
            texts.Count(*elements->GetElement(i), content);
    }
    const bool tooManyTexts = texts.CountedBytes() > CZipCatalogue::MaxPackageTextBytes;
    std::vector<tolv::P<CItem>> refused;
    wxString limit;
    CFillUndo before;
    std::vector<tolv::P<CItem>> filled;
    for (const Design& design : designs) {
        if (!design.fills) continue;
        if (cellsRefused(design)) {
            refused.push_back(design.item);
            // The limit of one table alone only when no design passes the file's: a design
            // never used is refused for its own table's cells, not for a file it is not in.
            const bool fileCells = tooManyCells && design.filled > design.now;
            if (fileCells || limit.empty() || limit == PackageTextsLimit()) {
                limit = fileCells ? PackageCellsLimit() : PackageTableCellsLimit();
            }
            continue;
        }
        if (tooManyTexts && design.used) {
            refused.push_back(design.item);
            if (limit.empty()) limit = PackageTextsLimit();
            continue;
        }
        before.Keep(*design.item);
        FillElementsFromContent(*design.item, content, &texts);
        filled.push_back(design.item);
    }
    try {
        CheckTexts();
    } catch (const CPackageLimitError& error) {
        // Which of the filled designs made the texts pass the limit is no one's to say: they
        // all keep what they held.
        before.Restore();
        refused.insert(refused.end(), filled.begin(), filled.end());
        limit = error.GetLimit();
        if (limit.empty()) throw;
    }
    // Only now that no design is taken back: the columns that show count nowhere in the limits,
    // and a design the message says keeps what it showed keeps its columns' flags and widths. A
    // type that designs refused is shown by a later fill they take, whatever its type then.
    const bool columns = typeChanged || m_typeRefused;
    if (columns) {
        for (const Design& design : designs) {
            if (std::find(refused.begin(), refused.end(), design.item) != refused.end()) continue;
            UpdateColumnsForContent(*design.item, content);
        }
    }
    m_typeRefused = columns && !refused.empty();
    if (refused.empty()) return;
    std::vector<wxString> named;
    wxString names;
    for (const tolv::P<CItem>& item : refused) {
        const wxString name =
            item->GetFormat() ? ItemTypeToStr(item->GetFormat()->GetType()) : wxString();
        if (std::find(named.begin(), named.end(), name) != named.end()) continue;
        named.push_back(name);
        names += (names.empty() ? wxString() : wxString(wxS(", "))) + name;
    }
    throw CPackageLimitError(
        SubstKey(SubstKeys(TranslateToWx("jek.CProject.FillRefused",
                                         "%DESIGNS%: the content of the data page (%COUNT% "
                                         "items) was not filled in, as it would take more than "
                                         "%LIMIT%. These designs keep what they showed before; "
                                         "the data page keeps the whole content."),
                           wxS("DESIGNS"), names, wxS("COUNT"),
                           wxString::Format(wxS("%d"), static_cast<int>(content.GetItemCount()))),
                 wxS("LIMIT"), limit),
        limit);
}

void CProject::CheckTexts() const {
    CheckTexts(CPackageAdditions());
}

void CProject::CheckTexts(const CPackageAdditions& added) const {
    CPackageTexts texts;
    AddUsedTexts(texts);
    texts.Add(added);
}

void CProject::AddUsedTexts(CPackageTexts& texts) const {
    for (const tolv::P<CDocument>& document : m_documents) {
        if (!document->m_used) continue;
        for (const tolv::P<CItem>& item : document->m_items)
            texts.Add(*item->GetGraphicDocument(), DesignName(*item));
    }
}

CXmlCost CProject::GetXmlCostBesideContent(std::uint64_t contentEntries) {
    // Written with a content without texts or items, which is then taken away; the designs'
    // entries are numbered after the content's.
    const tolv::P<CContent> none = CContent::NewInstance();
    const CXmlCost whole = CountPackageXml(
        wxS("project"),
        [&](wxXmlNode* root, CZipResources& resources) {
            WriteXml(root, nullptr, &resources, *none);
        },
        contentEntries);
    return whole - none->GetXmlCost();
}

bool CProject::PassesXmlLimits(const CXmlCost& cost) {
    return cost.nodes > CZipCatalogue::MaxXmlNodes || cost.bytes > CZipCatalogue::MaxXmlBytes;
}

void CProject::CheckXmlCost(const CXmlCost& cost) {
    CPackageBudget().AddXml(cost.bytes, ProjectEntry, cost.nodes);
}

wxString CProject::XmlLimitPassed(const CXmlCost& cost) {
    try {
        CheckXmlCost(cost);
    } catch (const CPackageLimitError& refused) {
        return refused.GetLimit();
    }
    return {};
}

void CProject::ToXml(wxXmlNode* root, wxZipOutputStream* stream, CZipResources* resources) {
    WriteXml(root, stream, resources, *m_content);
}

void CProject::WriteXml(wxXmlNode* root, wxZipOutputStream* stream, CZipResources* resources,
                        const CContent& content) {
    SetXmlAttrText(root, wxS("creator"), GetApplicationName());
    SetXmlAttrBool(root, wxS("print-cutmarks"), m_printCutmarks);
    SetXmlAttrBool(root, wxS("print-coloured"), m_printColoured);
    SetXmlAttrInt(root, wxS("version"), 1);
    content.ToXml(AddXmlChild(root, wxS("content")), resources);
    KeepFormatIdsApart();
    wxXmlNode* formats = AddXmlChild(root, wxS("formats"));
    // Each format once, under the id the documents name it by. Only two formats of the list can
    // still share an id here (a user format that shadows a standard one): the later one is
    // written under a fresh id, so that it reads back whole, as the project's own copy.
    std::vector<std::pair<const CDocumentFormat*, wxString>> written;
    std::vector<wxString> ids;
    for (const tolv::P<CDocumentFormat>& format : UsedFormats()) {
        wxString id = format->m_id;
        const bool taken = std::any_of(
            ids.begin(), ids.end(), [&](const wxString& other) { return EqualsNoCase(other, id); });
        // A format without id stands for none: one such is written for all.
        if (taken && id.empty()) {
            written.emplace_back(format.get(), id);
            continue;
        }
        if (taken) id = FreshFormatId(id, ids);
        wxXmlNode* node = AddXmlChild(formats, wxS("format"));
        format->ToXml(node);
        if (id != format->m_id) SetXmlAttrText(node, wxS("id"), id);
        written.emplace_back(format.get(), id);
        ids.push_back(id);
    }
    for (const tolv::P<CDocument>& document : m_documents) {
        if (!document->m_used) continue;
        wxXmlNode* node = AddXmlChild(root, TargetTypeToXml(document->GetTargetType()));
        document->ToXml(node, stream, resources);
        const auto format = std::find_if(written.begin(), written.end(), [&](const auto& entry) {
            return entry.first == document->GetFormat().get();
        });
        if (format != written.end() && format->second != document->GetFormat()->m_id) {
            SetXmlAttrText(node, wxS("format"), format->second);
        }
    }
}

std::vector<tolv::P<CDocumentFormat>> CProject::UsedFormats() const {
    std::vector<tolv::P<CDocumentFormat>> formats;
    for (const tolv::P<CDocument>& document : m_documents) {
        if (!document->m_used) continue;
        const tolv::P<CDocumentFormat> format = document->GetFormat();
        if (std::find(formats.begin(), formats.end(), format) == formats.end())
            formats.push_back(format);
    }
    return formats;
}

wxString CProject::FreshFormatId(const wxString& id, const std::vector<wxString>& taken) const {
    const CFormatsManager* manager = CFormatsManager::GetInstance();
    const auto held = [&](const wxString& candidate) {
        return manager->FindFormat(candidate) ||
               std::any_of(taken.begin(), taken.end(),
                           [&](const wxString& other) { return EqualsNoCase(other, candidate); }) ||
               std::any_of(m_documents.begin(), m_documents.end(), [&](const auto& document) {
                   return EqualsNoCase(document->GetFormat()->m_id, candidate);
               });
    };
    for (unsigned long long n = 2;; ++n) {
        const wxString candidate = wxString::Format(wxS("%s-%llu"), id, n);
        if (!held(candidate)) return candidate;
    }
}

void CProject::KeepFormatIdsApart() {
    const std::vector<tolv::P<CDocumentFormat>> used = UsedFormats();
    for (std::size_t i = 0; i < used.size(); ++i) {
        CDocumentFormat& format = *used[i];
        if (!format.m_temporary || format.m_id.empty()) continue;
        bool shared = false;
        for (std::size_t j = 0; j < used.size() && !shared; ++j) {
            const CDocumentFormat& other = *used[j];
            shared =
                j != i && EqualsNoCase(other.m_id, format.m_id) && (!other.m_temporary || j < i);
        }
        if (shared) format.m_id = FreshFormatId(format.m_id, {});
    }
}

void CProject::FromXml(const wxXmlNode* root, wxZipInputStream* stream, CZipCatalogue* catalogue) {
    wxString text;
    if (root->GetAttribute(wxS("print-cutmarks"), &text)) {
        m_printCutmarks = text.CmpNoCase(wxS("true")) == 0;
    }
    if (root->GetAttribute(wxS("print-coloured"), &text)) {
        m_printColoured = text.CmpNoCase(wxS("true")) == 0;
    }
    for (const tolv::P<CDocument>& document : m_documents) document->m_used = false;
    if (const wxXmlNode* content = FindXmlChild(root, wxS("content"))) {
        m_content->FromXml(content, catalogue);
    } else {
        m_content->Clear();
    }
    CFormatsManager* manager = CFormatsManager::GetInstance();
    // The formats the designs were made on. A format the manager holds under the id is used when
    // its sheets and items are the project's own; another one that took the id since (the
    // project's format deleted, a new one given the free id) would drop the designs it has no
    // place for, so the project's own copy comes in as a temporary format instead.
    std::vector<tolv::P<CDocumentFormat>> own;
    if (const wxXmlNode* formats = FindXmlChild(root, wxS("formats"))) {
        for (const wxXmlNode* child = formats->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != wxXML_ELEMENT_NODE) continue;
            tolv::P<CDocumentFormat> format = CDocumentFormat::Create();
            format->FromXml(child);
            if (CDocumentFormat* same = manager->FindSameFormat(*format)) {
                own.emplace_back(same);
                continue;
            }
            manager->AddTemporaryFormat(format);
            own.push_back(format);
        }
    }
    for (const wxXmlNode* child = root->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != wxXML_ELEMENT_NODE || !IsTargetTypeXml(child->GetName())) {
            continue;
        }
        const tolv::P<CDocument>& document = GetDocument(TargetTypeFromXml(child->GetName()));
        document->m_used = true;
        const wxString id = child->GetAttribute(wxS("format"));
        // The format of exactly that id first: an older save wrote two formats whose ids
        // differed in letter case alone.
        auto mine = std::find_if(own.begin(), own.end(),
                                 [&](const auto& format) { return format->m_id == id; });
        if (mine == own.end()) {
            mine = std::find_if(own.begin(), own.end(),
                                [&](const auto& format) { return EqualsNoCase(format->m_id, id); });
        }
        tolv::P<CDocumentFormat> format =
            mine != own.end() ? *mine : tolv::P<CDocumentFormat>(manager->FindFormat(id));
        document->FromXml(child, format, stream, catalogue);
    }
}

void CProject::DropFormatsOfOtherProjects() const {
    CFormatsManager* manager = CFormatsManager::GetInstance();
    for (std::int32_t i = manager->GetFormatCount() - 1; i >= 0; --i) {
        const CDocumentFormat* format = manager->GetFormat(i).get();
        if (!format->m_temporary) continue;
        const bool mine = std::any_of(m_documents.begin(), m_documents.end(), [&](const auto& d) {
            return d->GetFormat().get() == format;
        });
        if (!mine) manager->RemoveFormat(format);
    }
}

bool CProject::Save(const wxString& fileName, const ReplaceChangedFile& replaceChanged) {
    const wxString path = FullPathOf(fileName);
    const wxScopedCharBuffer name = path.fn_str();
    const bool ownFile = !m_path.empty() && path == m_path;
    // The changed file the user agreed to replace: the version asked about, none for one the
    // system did not tell.
    bool agreed = false;
    std::optional<FileIdentity> agreedTo;
    for (;;) {
        // The file just written, kept open across the rename: its identity is taken from the
        // file itself once it is at the path, so a rename over it meanwhile cannot fool it.
        wxFile written;
        WrittenEntries pictures;
        try {
            pictures = WritePackageFile(
                path, wxS("project"), ProjectEntry, false,
                [this](wxXmlNode* root, wxZipOutputStream& zip, CZipResources& resources) {
                    ToXml(root, &zip, &resources);
                },
                [&](int temporary) {
                    // Compared as late as the replacement allows: another writer's save can
                    // hardly come in between.
                    if (ownFile) {
                        bool missing = false;
                        const std::optional<FileIdentity> found =
                            FileIdentity::AtPath(name, missing);
                        const bool known = found && found == m_fileIdentity;
                        const bool accepted = agreed && found == agreedTo;
                        // A file gone from the path is simply written.
                        if (!missing && !known && !accepted) throw FileChangedOnDisk{found};
                    }
                    written.Attach(::fcntl(temporary, F_DUPFD_CLOEXEC, 0));
                });
        } catch (const FileChangedOnDisk& changed) {
            if (!replaceChanged) {
                Fail(TranslateToWx("jek.CProject.SaveFailed",
                                   "The project could not be saved to \"%FILENAME%\": %ERRORDESC%"),
                     path,
                     TranslateToWx("jek.CProject.ChangedOnDisk",
                                   "the file was changed on disk since it was opened or saved "
                                   "here"));
            }
            if (!replaceChanged(path)) return false;
            agreed = true;
            agreedTo = changed.found;
            continue;
        }
        m_fileIdentity =
            written.IsOpened() ? FileIdentity::OfDescriptor(written.fd()) : std::nullopt;
        written.Close();
        // The pictures read from the file the project was opened from (or last saved to) are
        // read from the one just written from now on: that one is the project's file now.
        MoveEntriesToFile(path, pictures);
        m_path = path;
        for (const tolv::P<CDocument>& document : m_documents) document->MarkSaved();
        return true;
    }
}

bool CProject::IsChanged() const {
    return m_changed || std::any_of(m_documents.begin(), m_documents.end(),
                                    [](const tolv::P<CDocument>& d) { return d->IsModified(); });
}

void CProject::Load(const wxString& fileName) {
    const wxString path = FullPathOf(fileName);
    wxLogNull quiet;
    // Only a regular file can hold a project; a FIFO or a device is never opened for it. The
    // system tells why a file did not open: a file the user may not read is no missing one.
    int error = 0;
    const int descriptor = OpenRegularFile(path, error);
    if (descriptor < 0) {
        FailOpening(path,
                    error == 0 ? TranslateToWx("jek.CProject.NotAFile", "it is no regular file")
                    : error == ENOENT ? TranslateToWx("jek.CProject.NoSuchFile", "no such file")
                                      : wxSysErrorMsgStr(static_cast<unsigned long>(error)));
    }
    // What a save compares the file with before it replaces it: the file as it was before any
    // of it was read.
    const std::optional<FileIdentity> identity = FileIdentity::OfDescriptor(descriptor);
    // The pictures' entries are read when first needed, from a copy of the program's own or
    // else from the same open file, whatever happens to the path meanwhile.
    std::shared_ptr<const CKeptPackage> kept = CKeptPackage::Duplicate(descriptor, path);
    wxFile opened(descriptor);
    wxFileInputStream file(opened);
    wxZipInputStream zip(file, wxConvUTF8);
    const tolv::P<CZipCatalogue> catalogue = CZipCatalogue::NewInstance(&zip, path);
    if (kept) catalogue->KeepPackage(std::move(kept));
    if (!catalogue->FindEntry(ProjectEntry)) {
        FailOpening(path, TranslateToWx("jek.CProject.NoPackage",
                                        "the file is no project package or holds no "
                                        "\"project.xml\""));
    }
    wxString reason;
    const std::unique_ptr<wxXmlDocument> document =
        ReadPackageXml(*catalogue, ProjectEntry, MaxProjectDepth, reason);
    if (!document) FailOpening(path, reason);

    CFormatsManager* manager = CFormatsManager::GetInstance();
    std::vector<const CDocumentFormat*> before;
    for (std::int32_t i = 0; i < manager->GetFormatCount(); ++i) {
        before.push_back(manager->GetFormat(i).get());
    }
    const tolv::P<CProject> scratch = NewInstance();
    scratch->Reset();
    try {
        scratch->FromXml(document->GetRoot(), &zip, catalogue.get());
        // The pictures are read from the program's own copy from now on: a file overwritten in
        // place, cut short or deleted while the project is open takes none of the work with it.
        catalogue->KeepEntriesPrivately();
    } catch (...) {
        // The temporary formats of a project that did not open go again.
        for (std::int32_t i = manager->GetFormatCount() - 1; i >= 0; --i) {
            const CDocumentFormat* format = manager->GetFormat(i).get();
            if (std::find(before.begin(), before.end(), format) == before.end()) {
                manager->RemoveFormat(format);
            }
        }
        throw;
    }
    TakeOver(*scratch);
    m_path = path;
    m_fileIdentity = identity;
}

void CProject::TakeOver(CProject& other) {
    // The items themselves: an open's scratch project goes after this, and a copy of a data
    // disc's hundreds of thousands of items cost it a second of a busy machine.
    m_content->TakeOver(*other.m_content);
    for (std::size_t i = 0; i < m_documents.size(); ++i) {
        m_documents[i]->TakeOver(*other.m_documents[i]);
    }
    m_printCutmarks = other.m_printCutmarks;
    m_printColoured = other.m_printColoured;
    m_changed = other.m_changed;
    m_typeRefused = other.m_typeRefused;
    m_targetsChanged = other.m_targetsChanged;
    m_path = other.m_path;
}

void CProject::NewFromCoverFile(const wxString& fileName) {
    const wxString coverName = wxFileName(fileName).GetName();
    wxLogNull quiet;
    std::array<std::vector<CoverPicture>, TargetCount> collected;
    // Only a regular file is read; anything else gives the covers of no file, as an unreadable
    // one does.
    int error = 0;
    const int descriptor = OpenRegularFile(fileName, error);
    wxFile opened;
    if (descriptor >= 0) opened.Attach(descriptor);
    wxFileInputStream file(opened);
    std::unique_ptr<wxZipInputStream> zip;
    tolv::P<CZipCatalogue> catalogue;
    if (opened.IsOpened() && file.IsOk()) {
        zip = std::make_unique<wxZipInputStream>(file, wxConvUTF8);
        catalogue = CZipCatalogue::NewInstance(zip.get());
        for (int target = 0; target < TargetCount; ++target) {
            for (const std::int32_t type : ItemTypesOfTarget(target)) {
                for (const bool folded : {false, true}) {
                    const wxString entry =
                        ItemTypeToXml(type) + (folded ? wxS(",folded.jpg") : wxS(".jpg"));
                    if (!catalogue->FindEntry(entry)) continue;
                    CoverPicture picture{type, folded, nullptr, {}};
                    picture.bitmap =
                        catalogue->LoadImage(entry, wxBITMAP_TYPE_JPEG, &picture.encoded);
                    if (!picture.bitmap || !picture.bitmap->IsOk()) continue;
                    collected[static_cast<std::size_t>(target)].push_back(std::move(picture));
                }
            }
        }
    }

    for (const tolv::P<CDocument>& document : m_documents) document->m_used = false;
    CFormatsManager* manager = CFormatsManager::GetInstance();
    for (int target = 0; target < TargetCount; ++target) {
        const std::vector<CoverPicture>& pictures = collected[static_cast<std::size_t>(target)];
        if (pictures.empty()) continue;
        std::vector<std::int32_t> types;
        std::vector<bool> folds;
        for (const CoverPicture& picture : pictures) {
            types.push_back(picture.type);
            folds.push_back(picture.folded);
        }
        const tolv::P<CDocument>& document = GetDocument(target);
        tolv::P<CDocumentFormat> format = document->GetFormat();
        if (format->m_id.empty() || format->m_temporary || !format->HasItems(types, folds)) {
            format = tolv::P<CDocumentFormat>(manager->FindFormatForItems(types, folds));
        }
        if (!format) continue;
        document->m_used = true;
        document->SetFormat(format);
        for (const CoverPicture& picture : pictures) {
            const tolv::P<CItem> item = document->FindItem(picture.type, picture.folded);
            // A folded picture of a kind whose fold does not count finds no item: it is left out.
            if (!item) continue;
            const tolv::P<CGraphicDocument> design = item->GetGraphicDocument();
            design->DetachAll();
            const CDoubleRect box = design->GetContentBox();
            const double width = picture.bitmap->GetWidth();
            const double height = picture.bitmap->GetHeight();
            const double scale = std::max(box.width / width, box.height / height);
            const double centreX = box.x + box.width * 0.5;
            const double centreY = box.y + box.height * 0.5;
            tolv::P<CGraphicImage> image = tolv::newObject<CGraphicImage>(
                *picture.bitmap, centreX - width * scale * 0.5, centreY - height * scale * 0.5,
                width * scale, height * scale);
            image->SetBitmap(*picture.bitmap, picture.encoded);
            image->SetTag(wxS("background"));
            image->SetTag(wxS("from-covers"));
            image->SetTag(wxS("auto-rescale"));
            image->SetName(coverName);
            design->Add(image);
        }
    }
}

void CProject::SaveSettings(wxConfigBase& config) const {
    config.SetPath(wxS("/"));
    config.Write(wxS("print-cutmarks"), m_printCutmarks);
    config.Write(wxS("print-coloured"), m_printColoured);
    for (int i = 0; i < TargetCount; ++i) {
        config.SetPath(wxString::Format(wxS("/target%d/"), i));
        const tolv::P<CDocument>& document = GetDocument(i);
        config.Write(wxS("design"), document->m_used);
        config.Write(wxS("format"), document->GetFormat()->m_id);
    }
    config.SetPath(wxS("/"));
}

void CProject::LoadSettings(wxConfigBase& config) {
    config.SetPath(wxS("/"));
    m_printCutmarks = config.ReadLong(wxS("print-cutmarks"), 0) > 0;
    m_printColoured = config.ReadLong(wxS("print-coloured"), 0) > 0;
    CFormatsManager* manager = CFormatsManager::GetInstance();
    for (int i = 0; i < TargetCount; ++i) {
        config.SetPath(wxString::Format(wxS("/target%d/"), i));
        const tolv::P<CDocument>& document = GetDocument(i);
        if (config.ReadLong(wxS("design"), 0) > 0) document->m_used = true;
        const wxString id = config.Read(wxS("format"), wxString());
        if (id.empty()) continue;
        CDocumentFormat* known = manager->FindFormat(id);
        // The last project's own copy of a format is no format of the list to start on, and a
        // format that took the remembered id since may serve another target only: the target
        // then starts on none, which the target page replaces with the default one.
        if (known && (known->m_temporary || !known->SupportsTarget(i))) known = nullptr;
        document->SetFormat(known ? tolv::P<CDocumentFormat>(known) : NewEmptyDocumentFormat());
        m_targetsChanged = true;
    }
    config.SetPath(wxS("/"));
}

}  // namespace jek
