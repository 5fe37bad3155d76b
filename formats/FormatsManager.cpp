#include "formats/FormatsManager.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include "formats/LenientXml.h"
#include "foundation/core/Singleton.h"
#include "foundation/platform/LogManager.h"
#include "model/XmlLoad.h"
#include "wxutil/AtomicFileOutputStream.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WXError.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

const wxChar* const FormatsFileName = wxS("formats.xml");
constexpr int MaxSetAsideNames = 100;

void LogWarning(const wxString& message) {
    if (!tolv::ILogManager::global) return;
    tolv::ILogManager::global->warning(tolv::String("jek"), FromWxString(message));
}

struct InstanceTag {};

}  // namespace

tolv::P<CFormatsManager> CFormatsManager::Create() {
    return tolv::newObject<CFormatsManager>();
}

CFormatsManager* CFormatsManager::GetInstance() {
    return tolv::InitStaticSingleton<InstanceTag, CFormatsManager>([] { return Create(); }).get();
}

void CFormatsManager::Init(const wxString& dataFolder, const wxString& userFolder) {
    if (m_loaded) return;
    m_loaded = true;
    m_userFile = wxFileName(userFolder, FormatsFileName).GetFullPath();
    // A FIFO or a device under the name is not read (it would keep the start waiting) and is set
    // aside like any file that does not read.
    constexpr int files =
        wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_FIFO | wxFILE_EXISTS_DEVICE | wxFILE_EXISTS_SOCKET;
    if (wxFileName::Exists(m_userFile, files) && !Load(m_userFile, false)) {
        m_userFileBlocked = !SetAside(m_userFile);
    }
    if (wxFileName::DirExists(dataFolder)) {
        m_standardFile = wxFileName(dataFolder, FormatsFileName).GetFullPath();
        if (wxFileName::FileExists(m_standardFile)) Load(m_standardFile, true);
    }
}

bool CFormatsManager::SetAside(const wxString& fileName) {
    for (int n = 0; n < MaxSetAsideNames; ++n) {
        wxString aside = fileName + wxS(".bad");
        if (n > 0) aside << wxS(".") << n;
        if (wxFileName::Exists(aside)) continue;
        if (wxRenameFile(fileName, aside, false)) {
            LogWarning(wxString::Format(
                wxS("The paper formats file \"%s\" could not be read; it was renamed to \"%s\"."),
                fileName, aside));
            return true;
        }
        break;
    }
    LogWarning(wxString::Format(
        wxS("The paper formats file \"%s\" could not be read, nor moved aside; the paper formats "
            "will not be saved over it."),
        fileName));
    return false;
}

bool CFormatsManager::Load(const wxString& fileName, bool readOnly) {
    wxXmlDocument document;
    wxString reason;
    if (!LoadXmlFile(document, fileName, reason)) {
        LogWarning(wxString::Format(wxS("The paper formats file \"%s\" is not readable XML: %s"),
                                    fileName, reason));
        return false;
    }
    ReadFormats(document.GetRoot(), readOnly);
    return true;
}

void CFormatsManager::ReadFormats(const wxXmlNode* root, bool readOnly) {
    for (const wxXmlNode* child = FirstXmlElement(root); child; child = NextXmlElement(child)) {
        auto format = CDocumentFormat::Create();
        format->FromXml(child);
        format->m_readOnly = readOnly;
        m_formats.push_back(std::move(format));
    }
}

void CFormatsManager::ToXml(wxXmlNode* root) const {
    root->DeleteAttribute(wxS("version"));
    root->AddAttribute(wxS("version"), wxS("1"));
    for (const auto& format : m_formats) {
        if (format->m_readOnly || format->m_temporary) continue;
        auto* child = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("format"));
        root->AddChild(child);
        format->ToXml(child);
    }
}

void CFormatsManager::Save() {
    if (m_userFile.empty()) {
        throw wxutil::CWXError(
            TranslateToWx("jek.CFormatsManager.NoUserFile",
                          "The paper formats were not saved: no user file is set."));
    }
    if (m_userFileBlocked) {
        throw wxutil::CWXError(
            SubstKey(TranslateToWx("jek.CFormatsManager.UnreadableUserFile",
                                   "The paper formats were not saved over the unreadable file "
                                   "\"%FILENAME%\"."),
                     wxS("FILENAME"), m_userFile));
    }
    wxXmlDocument document;
    auto* root = new wxXmlNode(wxXML_ELEMENT_NODE, wxS("formats"));
    document.SetRoot(root);
    ToXml(root);
    CAtomicFileOutputStream stream(m_userFile);
    stream.ThrowIfFailed();
    bool written = false;
    {
        wxLogNull quiet;
        written = document.Save(stream, 1);
    }
    if (!written) {
        // A write that failed is in the stream's state; otherwise the document did not write.
        stream.ThrowIfFailed();
        throw wxutil::CWXError(SubstKeys(
            TranslateToWx("jek.CFormatsManager.SaveFailed",
                          "The paper formats could not be saved to \"%FILENAME%\": %ERRORDESC%"),
            wxS("FILENAME"), m_userFile, wxS("ERRORDESC"),
            TranslateToWx("jek.CFormatsManager.XmlNotWritten", "the XML could not be written")));
    }
    stream.Commit();
}

tolv::P<CDocumentFormat> CFormatsManager::GetFormat(std::int32_t index) const {
    return m_formats.at(static_cast<std::size_t>(index));
}

CDocumentFormat* CFormatsManager::FindFormat(const wxString& id) const {
    for (const auto& format : m_formats) {
        if (EqualsNoCase(format->m_id, id)) return format.get();
    }
    return nullptr;
}

void CFormatsManager::AddFormat(const tolv::P<CDocumentFormat>& format) {
    if (format->m_id.empty()) {
        throw wxutil::CWXError(wxS("CFormatsManager.AddFormat: No Format Id defined"));
    }
    if (FindFormat(format->m_id)) {
        throw wxutil::CWXError(wxS("CFormatsManager.AddFormat: Format Id already existing."));
    }
    m_formats.push_back(format);
}

void CFormatsManager::RemoveFormat(const CDocumentFormat* format) {
    for (auto it = m_formats.begin(); it != m_formats.end(); ++it) {
        if (it->get() == format) {
            m_formats.erase(it);
            return;
        }
    }
}

wxString CFormatsManager::NewFormatId() const {
    const wxString user = wxGetUserId();
    for (std::int32_t n = 1;; ++n) {
        const wxString id = wxString::Format(wxS("%s.%d"), user, n);
        if (!FindFormat(id)) return id;
    }
}

CDocumentFormat* CFormatsManager::FindDefaultFormat(std::int32_t target,
                                                    std::int32_t paperId) const {
    for (const bool wantDefault : {true, false}) {
        for (const auto& format : m_formats) {
            if (format->m_temporary || format->GetFirstPaperId() != paperId) continue;
            if (!(wantDefault ? format->m_default : format->m_standard)) continue;
            if (format->m_sheets.empty() || !format->SupportsTarget(target)) continue;
            return format.get();
        }
    }
    return nullptr;
}

CDocumentFormat* CFormatsManager::FindFormatForItems(const std::vector<std::int32_t>& types,
                                                     const std::vector<bool>& folded) const {
    const auto passes = {
        +[](const CDocumentFormat& f) { return f.m_default; },
        +[](const CDocumentFormat& f) { return f.m_standard; },
        +[](const CDocumentFormat& f) { return !f.m_default; },
    };
    for (const auto& pass : passes) {
        for (const auto& format : m_formats) {
            if (format->m_id.empty() || format->m_temporary || format->m_sheets.empty()) continue;
            if (!pass(*format)) continue;
            if (format->HasItems(types, folded)) return format.get();
        }
    }
    return nullptr;
}

}  // namespace jek
