// The process-wide registry of paper formats. At start-up it reads the user's own formats and
// the standard ones that ship with the program, each from a file named "formats.xml"; it finds
// formats by id, by cover target and paper size, and by the items they hold; and it writes the
// user's formats back. The user's formats come first in the list, so a user format shadows a
// standard one of the same id.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "formats/DocumentFormat.h"
#include "formats/FormatsInUse.h"

namespace jek {

class CFormatsManager : public tolv::CObject {
public:
    static tolv::P<CFormatsManager> Create();
    // The process-wide manager, made on first use; the caller takes no reference.
    static CFormatsManager* GetInstance();

    // Only the first call has an effect: it loads "formats.xml" from the user folder, then from
    // the data folder as read-only formats. A user file that exists but does not read is renamed
    // aside (".bad", then ".bad.1" ...) with a log line, so no later Save overwrites it unseen.
    void Init(const wxString& dataFolder, const wxString& userFolder);
    // Appends the formats of the file; a file that does not read adds none and answers false.
    bool Load(const wxString& fileName, bool readOnly);
    // One format per element child of the root, whatever the root's or the child's name.
    void ReadFormats(const wxXmlNode* root, bool readOnly);

    // Writes the formats that are neither read-only nor temporary to the user file, replacing it
    // in one step. Other copies of the program save into the same file: under a lock beside it,
    // the file is read again first, and what the others added, changed and deleted since this
    // copy last read or wrote it is taken in, beside this copy's own additions, changes and
    // deletions; a format added here whose id another copy took meanwhile gets a new id. A format
    // the open project uses (inUse) is never changed nor dropped by what another copy saved: it
    // stays with the project as a temporary format, and the other copy's format of its id, if
    // any, takes its place in the list. wxutil::CWXError naming the file and the reason, the
    // formats held as they were and the old file whole, when that fails, when the lock cannot be
    // taken (another copy holds it: LockedError; or the lock file does not open or is no regular
    // file), or when there is no user file (Init not run, or a user file that did not read and
    // could not be moved). The lock is never waited for.
    void Save(IFormatsInUse* inUse = nullptr);
    // As Save, but false, with nothing done, while another copy of the program holds the lock:
    // the caller may try again, and tells the user LockedError when it gives up.
    bool TrySave(IFormatsInUse* inUse = nullptr);
    // The refusal of a save that another copy's lock kept from the user file.
    wxString LockedError() const;
    // "version" "1" and a "format" child per format that is neither read-only nor temporary.
    void ToXml(wxXmlNode* root) const;

    std::int32_t GetFormatCount() const { return static_cast<std::int32_t>(m_formats.size()); }
    // The index must be below the count.
    tolv::P<CDocumentFormat> GetFormat(std::int32_t index) const;

    // The first format whose id equals the id, letter case aside; the manager keeps it.
    CDocumentFormat* FindFormat(const wxString& id) const;
    // Appends the format; wxutil::CWXError for an empty id or one already held.
    void AddFormat(const tolv::P<CDocumentFormat>& format);
    // The first format of the format's id, letter case aside, whose sheets and items are the
    // format's own; none otherwise.
    CDocumentFormat* FindSameFormat(const CDocumentFormat& format) const;
    // Appends a format an opened project brought, marked temporary, even when another format
    // holds its id: the project's designs fit its own copy, not a format that took the id later.
    // wxutil::CWXError for an empty id.
    void AddTemporaryFormat(const tolv::P<CDocumentFormat>& format);
    // Takes out that very object; nothing when it is not held.
    void RemoveFormat(const CDocumentFormat* format);
    // The user deletes the format from the formats held: one the open project uses stays with
    // the project as a temporary format, which is never saved and never gives its id away.
    void DeleteFormat(CDocumentFormat* format, IFormatsInUse* inUse);
    // The login name, "." and the first counter from 1 on that no format's id has.
    wxString NewFormatId() const;

    // The first format, not temporary, on the paper whose first sheet has the paper id and that
    // serves the target: a default one first, else a standard one; none otherwise.
    CDocumentFormat* FindDefaultFormat(std::int32_t target, std::int32_t paperId) const;
    // The first format with an id and sheets, not temporary, that holds every requested item:
    // among the default ones, then the standard ones, then those not default; none otherwise.
    CDocumentFormat* FindFormatForItems(const std::vector<std::int32_t>& types,
                                        const std::vector<bool>& folded) const;

    const wxString& GetUserFile() const { return m_userFile; }
    const wxString& GetStandardFile() const { return m_standardFile; }

    CFormatsManager() = default;

protected:
    ~CFormatsManager() override = default;

private:
    // A user format and a copy of it as the user file held it when this copy last read or wrote
    // the file.
    struct SSavedFormat {
        tolv::P<CDocumentFormat> format;
        tolv::P<CDocumentFormat> saved;
    };

    // Moves an unreadable user file out of the way; false when it stays where it is.
    bool SetAside(const wxString& fileName);
    // The user file's formats as they are now; false when there is no file, or one that did not
    // read and was set aside. wxutil::CWXError when it did not read and stays where it is.
    bool ReadUserFileAgain(std::vector<tolv::P<CDocumentFormat>>& formats);
    // Takes in the changes other copies made to the user file, which holds the formats given;
    // those the open project uses are left to it.
    void MergeSavedBy(const std::vector<tolv::P<CDocumentFormat>>& onDisk, IFormatsInUse* inUse);
    // The format stays with the project that uses it, as a temporary format at the list's end;
    // the replacement, if any, takes its place.
    void KeepForProject(CDocumentFormat* format, const tolv::P<CDocumentFormat>& replacement);
    // The user formats held now are what the file holds.
    void RememberSaved();
    bool Holds(const CDocumentFormat* format) const;

    std::vector<tolv::P<CDocumentFormat>> m_formats;
    wxString m_standardFile;
    wxString m_userFile;
    bool m_loaded = false;
    // The user file is one that did not read and could not be moved aside.
    bool m_userFileBlocked = false;
    std::vector<SSavedFormat> m_saved;
};

}  // namespace jek
