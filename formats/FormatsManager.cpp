#include "formats/FormatsManager.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <cerrno>

#include "formats/LenientXml.h"
#include "foundation/core/Singleton.h"
#include "foundation/platform/LogManager.h"
#include "model/XmlLoad.h"
#include "wxutil/AtomicFileOutputStream.h"
#include "wxutil/LockHeldText.h"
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

// The files that are read as a formats file; a FIFO or a device under the name is not read (it
// would keep the program waiting) and is set aside like any file that does not read.
constexpr int ReadableFiles =
    wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_FIFO | wxFILE_EXISTS_DEVICE | wxFILE_EXISTS_SOCKET;

wxString SaveFailed(const wxString& file, const wxString& reason) {
    return SubstKeys(
        TranslateToWx("jek.CFormatsManager.SaveFailed",
                      "The paper formats could not be saved to \"%FILENAME%\": %ERRORDESC%"),
        wxS("FILENAME"), file, wxS("ERRORDESC"), reason);
}

wxString LockRefused(const wxString& file, const char* key, const char* text,
                     const wxString& lockFile, int error) {
    wxString reason = SubstKey(TranslateToWx(key, text), wxS("LOCKFILE"), lockFile);
    if (error != 0) ReplaceKey(reason, wxS("ERRORDESC"), wxSysErrorMsgStr(error));
    return SaveFailed(file, reason);
}

// Held while a save reads the user file again and replaces it, so that two copies of the program
// never both merge into the same old file. A lock file this user may only read (left by a run as
// another user) locks as well: the lock needs no write access. Where no lock can be had, the
// save is refused, saying why, rather than merged unguarded. The lock is only tried: while
// another copy holds it, Held() answers false and the caller decides whether to try again.
class CUserFileLock {
public:
    explicit CUserFileLock(const wxString& file) {
        const wxString lockFile = file + wxS(".lock");
        const wxScopedCharBuffer name = lockFile.fn_str();
        // Not waiting on the open: a FIFO under the name is refused below, never waited for.
        m_fd = ::open(name, O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
        if (m_fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            // What the user is told is why the lock file could not be made or written, not
            // that the read-only open found nothing where the creation had failed.
            const int created = errno;
            m_fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
            if (m_fd < 0) errno = created;
        }
        if (m_fd < 0) {
            throw wxutil::CWXError(LockRefused(
                file, "jek.CFormatsManager.LockNotOpened",
                "the lock file \"%LOCKFILE%\" could not be opened: %ERRORDESC%", lockFile, errno));
        }
        struct stat status {};
        if (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(m_fd);
            throw wxutil::CWXError(LockRefused(file, "jek.CFormatsManager.LockNotAFile",
                                               "the lock file \"%LOCKFILE%\" is no regular file",
                                               lockFile, 0));
        }
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error == EINTR) continue;
            ::close(m_fd);
            m_fd = -1;
            if (error == EWOULDBLOCK) return;
            throw wxutil::CWXError(LockRefused(
                file, "jek.CFormatsManager.LockFailed",
                "the lock file \"%LOCKFILE%\" could not be locked: %ERRORDESC%", lockFile, error));
        }
    }
    ~CUserFileLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    CUserFileLock(const CUserFileLock&) = delete;
    CUserFileLock& operator=(const CUserFileLock&) = delete;

    // False while another copy of the program holds the lock.
    bool Held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

bool SameXml(const wxXmlNode* a, const wxXmlNode* b);

bool SameChildren(const wxXmlNode* a, const wxXmlNode* b) {
    const wxXmlNode* c = a->GetChildren();
    const wxXmlNode* d = b->GetChildren();
    for (; c && d; c = c->GetNext(), d = d->GetNext()) {
        if (!SameXml(c, d)) return false;
    }
    return !c && !d;
}

bool SameXml(const wxXmlNode* a, const wxXmlNode* b) {
    if (a->GetType() != b->GetType() || a->GetName() != b->GetName() ||
        a->GetContent() != b->GetContent()) {
        return false;
    }
    const wxXmlAttribute* x = a->GetAttributes();
    const wxXmlAttribute* y = b->GetAttributes();
    for (; x && y; x = x->GetNext(), y = y->GetNext()) {
        if (x->GetName() != y->GetName() || x->GetValue() != y->GetValue()) return false;
    }
    return !x && !y && SameChildren(a, b);
}

enum class Compared { Whole, SheetsAndItems };

// Compared as the formats file writes them: what a file tells apart, and nothing else.
bool SameFormat(const CDocumentFormat& a, const CDocumentFormat& b, Compared compared) {
    wxXmlNode x(wxXML_ELEMENT_NODE, wxS("format"));
    wxXmlNode y(wxXML_ELEMENT_NODE, wxS("format"));
    a.ToXml(&x);
    b.ToXml(&y);
    return compared == Compared::Whole ? SameXml(&x, &y) : SameChildren(&x, &y);
}

// Everything of the format that the formats file holds.
void CopyStored(CDocumentFormat& to, const CDocumentFormat& from) {
    to.CopyFrom(from);
    to.m_standard = from.m_standard;
    to.m_default = from.m_default;
}

tolv::P<CDocumentFormat> StoredCopy(const CDocumentFormat& format) {
    tolv::P<CDocumentFormat> copy = CDocumentFormat::Create();
    CopyStored(*copy, format);
    return copy;
}

bool IsUserFormat(const CDocumentFormat& format) {
    return !format.m_readOnly && !format.m_temporary;
}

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
    if (wxFileName::Exists(m_userFile, ReadableFiles) && !Load(m_userFile, false)) {
        m_userFileBlocked = !SetAside(m_userFile);
    }
    RememberSaved();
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

void CFormatsManager::Save(IFormatsInUse* inUse) {
    if (!TrySave(inUse)) throw wxutil::CWXError(LockedError());
}

wxString CFormatsManager::LockedError() const {
    return SaveFailed(m_userFile, HeldByAnotherCopyText());
}

bool CFormatsManager::TrySave(IFormatsInUse* inUse) {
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
    const CUserFileLock lock(m_userFile);
    if (!lock.Held()) return false;
    std::vector<tolv::P<CDocumentFormat>> onDisk;
    if (ReadUserFileAgain(onDisk)) MergeSavedBy(onDisk, inUse);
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
        throw wxutil::CWXError(SaveFailed(
            m_userFile,
            TranslateToWx("jek.CFormatsManager.XmlNotWritten", "the XML could not be written")));
    }
    stream.Commit();
    RememberSaved();
    return true;
}

bool CFormatsManager::ReadUserFileAgain(std::vector<tolv::P<CDocumentFormat>>& formats) {
    // A file gone from its place tells nothing of what the others did: this copy's formats are
    // written as they are.
    if (!wxFileName::Exists(m_userFile, ReadableFiles)) return false;
    wxXmlDocument document;
    wxString reason;
    if (!LoadXmlFile(document, m_userFile, reason)) {
        LogWarning(wxString::Format(wxS("The paper formats file \"%s\" is not readable XML: %s"),
                                    m_userFile, reason));
        if (SetAside(m_userFile)) return false;
        throw wxutil::CWXError(
            SubstKey(TranslateToWx("jek.CFormatsManager.UnreadableUserFile",
                                   "The paper formats were not saved over the unreadable file "
                                   "\"%FILENAME%\"."),
                     wxS("FILENAME"), m_userFile));
    }
    for (const wxXmlNode* child = FirstXmlElement(document.GetRoot()); child;
         child = NextXmlElement(child)) {
        auto format = CDocumentFormat::Create();
        format->FromXml(child);
        formats.push_back(std::move(format));
    }
    return true;
}

void CFormatsManager::MergeSavedBy(const std::vector<tolv::P<CDocumentFormat>>& onDisk,
                                   IFormatsInUse* inUse) {
    const auto used = [&](const CDocumentFormat& format) {
        return inUse && inUse->UsesFormat(format);
    };
    // The file's formats, each by the object this copy holds for it from now on.
    std::vector<SSavedFormat> known;
    std::vector<bool> found(m_saved.size(), false);
    std::vector<tolv::P<CDocumentFormat>> theirs;
    for (const tolv::P<CDocumentFormat>& disk : onDisk) {
        std::size_t i = 0;
        while (i < m_saved.size() &&
               (found[i] || !EqualsNoCase(m_saved[i].saved->m_id, disk->m_id)))
            ++i;
        if (i == m_saved.size()) {
            // Added by another copy.
            theirs.push_back(disk);
            known.push_back({disk, StoredCopy(*disk)});
            continue;
        }
        found[i] = true;
        const SSavedFormat& mine = m_saved[i];
        // Changed by another copy and not here: the other copy's change stands. One deleted here
        // stays deleted, one changed here keeps this copy's change. A format the project uses is
        // not changed under it (the other copy's may be another format that took a freed id):
        // the other copy's one takes its place.
        if (Holds(mine.format.get()) && IsUserFormat(*mine.format) &&
            SameFormat(*mine.format, *mine.saved, Compared::Whole) &&
            !SameFormat(*disk, *mine.saved, Compared::Whole)) {
            if (used(*mine.format)) {
                KeepForProject(mine.format.get(), disk);
                known.push_back({disk, StoredCopy(*disk)});
                continue;
            }
            CopyStored(*mine.format, *disk);
        }
        known.push_back({mine.format, StoredCopy(*disk)});
    }
    for (std::size_t i = 0; i < m_saved.size(); ++i) {
        // Deleted by another copy; one changed here since is kept, as written here last, and one
        // the project uses stays with it.
        const SSavedFormat& mine = m_saved[i];
        if (found[i] || !IsUserFormat(*mine.format) ||
            !SameFormat(*mine.format, *mine.saved, Compared::Whole)) {
            continue;
        }
        if (used(*mine.format) && Holds(mine.format.get())) {
            KeepForProject(mine.format.get(), nullptr);
        } else {
            RemoveFormat(mine.format.get());
        }
    }
    m_formats.insert(m_formats.end(), theirs.begin(), theirs.end());
    m_saved = std::move(known);
    // This copy's additions: an id another copy took meanwhile goes to this copy's next free one.
    for (const tolv::P<CDocumentFormat>& format : m_formats) {
        if (!IsUserFormat(*format)) continue;
        if (std::any_of(m_saved.begin(), m_saved.end(),
                        [&](const SSavedFormat& s) { return s.format == format; })) {
            continue;
        }
        const bool taken = std::any_of(m_formats.begin(), m_formats.end(), [&](const auto& other) {
            return other != format && IsUserFormat(*other) &&
                   EqualsNoCase(other->m_id, format->m_id);
        });
        if (taken) format->m_id = NewFormatId();
    }
}

void CFormatsManager::KeepForProject(CDocumentFormat* format,
                                     const tolv::P<CDocumentFormat>& replacement) {
    const auto held =
        std::find_if(m_formats.begin(), m_formats.end(),
                     [&](const tolv::P<CDocumentFormat>& f) { return f.get() == format; });
    if (held == m_formats.end()) return;
    const tolv::P<CDocumentFormat> kept = *held;
    if (replacement) {
        *held = replacement;
    } else {
        m_formats.erase(held);
    }
    kept->m_temporary = true;
    m_formats.push_back(kept);
}

void CFormatsManager::DeleteFormat(CDocumentFormat* format, IFormatsInUse* inUse) {
    if (format && inUse && inUse->UsesFormat(*format)) {
        KeepForProject(format, nullptr);
    } else {
        RemoveFormat(format);
    }
}

void CFormatsManager::RememberSaved() {
    m_saved.clear();
    for (const tolv::P<CDocumentFormat>& format : m_formats) {
        if (IsUserFormat(*format)) m_saved.push_back({format, StoredCopy(*format)});
    }
}

bool CFormatsManager::Holds(const CDocumentFormat* format) const {
    return std::any_of(m_formats.begin(), m_formats.end(),
                       [&](const tolv::P<CDocumentFormat>& held) { return held.get() == format; });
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

CDocumentFormat* CFormatsManager::FindSameFormat(const CDocumentFormat& format) const {
    for (const auto& held : m_formats) {
        if (EqualsNoCase(held->m_id, format.m_id) &&
            SameFormat(*held, format, Compared::SheetsAndItems)) {
            return held.get();
        }
    }
    return nullptr;
}

void CFormatsManager::AddTemporaryFormat(const tolv::P<CDocumentFormat>& format) {
    if (format->m_id.empty()) {
        throw wxutil::CWXError(wxS("CFormatsManager.AddFormat: No Format Id defined"));
    }
    format->m_temporary = true;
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
