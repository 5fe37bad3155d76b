/*
 * Wraps a table of disc layer functions behind one library handle, and turns the layer's drives
 * and error codes into objects and translated texts. NewInstance constructs the wrapper and then
 * obtains the handle, which enumeration, the drive objects and the final release all use. Asking
 * for a count or a drive fills the list if that has not succeeded yet. Closing the drives leaves
 * the list as it is, so indexes handed out earlier stay valid.
 */
#include "media/disc/Ferrok.h"

#include <string>

#include "foundation/core/Singleton.h"
#include "wxutil/ErrorMessageBox.h"
#include "wxutil/FileNameText.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// Serves purely as a type argument for the singleton template; no object of it is made here.
struct FerrokTag {};

// A row does not hold its code: the position in the table is the code. Inserting or removing a row
// in the middle would therefore shift the texts of all later codes.
struct ErrorText {
    const char* key;
    const char* text;
};

// Indexed by the layer's codes 0 to 40.
constexpr ErrorText ErrorTexts[] = {
    {"jek.TruxError.NoError", "No error occurred."},
    {"jek.TruxError.Internal", "Internal error."},
    {"jek.TruxError.UnsupportedApiVersiom",
     "The requested API version is not supported by the TRUX component."},
    {"jek.TruxError.OutOfMemory", "Not enough memory."},
    {"jek.TruxError.InvalidParam", "An invalid parameter was passed to the function."},
    {"jek.TruxError.NoSuchObject", "The specified object does not exist."},
    {"jek.TruxError.NotFound", "The specified object was not found."},
    {"jek.TruxError.NotSupported", "The operation is not supported."},
    {"jek.TruxError.Aborted", "The operation has been aborted."},
    {"jek.TruxError.AlreadyExists", "The specified object already exists."},
    {"jek.TruxError.NotAFile", "The object is not a file."},
    {"jek.TruxError.NotAFolder", "The object is not a folder."},
    {"jek.TruxError.UnsupportedFormat", "Unsupported file or stream format."},
    {"jek.TruxError.NotPrepared", "The object has not been prepared for the operation yet."},
    {"jek.TruxError.IncompatibleFileFormat",
     "The file format is not compatible with the requested operation."},
    {"jek.TruxError.Device", "Error accessing the device."},
    {"jek.TruxError.CanNotWrite", "The device cannot be used for writing."},
    {"jek.TruxError.BufferUnderrun", "A buffer underrun has occurred."},
    {"jek.TruxError.NoDiscInDrive", "There is no disc in the drive."},
    {"jek.TruxError.DiscNotVirtual", "The disc is not virtual. Only virtual discs can be changed."},
    {"jek.TruxError.DiscNotWritable", "The disc cannot be written to."},
    {"jek.TruxError.DiscNotErasable", "The disc is not erasable."},
    {"jek.TruxError.DiscLost", "The disc is lost, i.e. it is not in the drive any more."},
    {"jek.TruxError.DiscContentsInUse", "The contents of the disc are in use."},
    {"jek.TruxError.DiscEmpty", "The disc is empty."},
    {"jek.TruxError.DiscNotEmpty", "The disc is not empty."},
    {"jek.TruxError.NoDataComponent", "The disc has no data component."},
    {"jek.TruxError.NoAudioComponent", "The disc has no audio component."},
    {"jek.TruxError.NoVideoComponent", "The disc has no video component."},
    {"jek.TruxError.UnsupportedDiscType", "The disc has an unsupported type."},
    {"jek.TruxError.NoDestDisc", "No destination disc has been set."},
    {"jek.TruxError.NoResourceDisc", "No source disc has been set."},
    {"jek.TruxError.NotEnoughSpaceOnDestDisc",
     "There is not enough free space on the destination disc."},
    {"jek.TruxError.ProjectNotWritten",
     "The operation cannot be performed because the project has not been written yet."},
    {"jek.TruxError.ReadInput", "Error reading input data."},
    {"jek.TruxError.StreamAlreadyOpen", "The stream is already open."},
    {"jek.TruxError.StreamNotOpen", "The stream has not been opened yet."},
    {"jek.TruxError.IncompatibleFileSystem",
     "The filesystem is not compatible with the operation."},
    {"jek.TruxError.BrokenFileSystem", "The filesystem on the disc is broken."},
    {"jek.TruxError.DestDiscLost", "The destination disc is lost."},
    {"jek.TruxError.SourceDiscLost", "The source disc is lost."},
};

}  // namespace

// NewInstance is the factory here, so the shared wrapper gets its handle and its error message in
// the same way as a separately made one.
tolv::P<CFerrok>& CFerrok::GetInstance() {
    return tolv::InitStaticSingleton<FerrokTag, CFerrok>(
        [] { return NewInstance(trux::SystemFunctions()); });
}

// The handle is set after construction, so a wrapper constructed directly has none. A failure
// still returns an object; a non-empty pointer does not mean that the layer is usable.
tolv::P<CFerrok> CFerrok::NewInstance(const trux::Functions& trux) {
    tolv::P<CFerrok> ferrok = tolv::newObject<CFerrok>(trux);
    ferrok->m_libraryHandle = trux.CreateLibrary();
    // The flag still has its initial value, true, since no caller has had the object yet.
    if (ferrok->m_libraryHandle == 0 && ferrok->m_showErrors) ferrok->ShowLastError();
    return ferrok;
}

CFerrok::CFerrok(const trux::Functions& trux) : CFerrokBase(trux, 0) {}

CFerrok::~CFerrok() {
    // Zero means that no handle was obtained, so there is nothing to give back.
    if (m_libraryHandle != 0) m_trux->Release(m_libraryHandle);
    m_drives.clear();
}

// A failure leaves the wrapper marked as not enumerated, so the next GetDriveCount or GetDrive
// tries again. Finding no drives counts as success and is not retried by them.
bool CFerrok::EnumerateDrives() {
    m_enumerated = m_trux->EnumerateDrives(m_libraryHandle) != 0;
    if (!m_enumerated) return false;
    if (m_trux->GetDriveCount(m_libraryHandle) < 1) return true;
    // The count is asked for again after each drive instead of being fixed beforehand. With two
    // drives, i = 0 goes on because 1 is less than 2, and i = 1 ends the loop. The check above
    // ensures that there is a first drive to open.
    for (int i = 0;; ++i) {
        const trux::Handle handle = m_trux->OpenDrive(m_libraryHandle, i);
        // The drive is added even when it could not be opened, because skipping it would shift
        // later positions away from the layer's indexes. Its name and path are then not filled in
        // here.
        tolv::P<CFerrokDrive> drive = tolv::newObject<CFerrokDrive>(*m_trux, m_libraryHandle, i);
        if (handle != 0) {
            // An image's or folder's name and path need not be UTF-8.
            drive->m_name = DisplayFileName(m_trux->DriveGetName(handle));
            drive->m_path = FileNameFromBytes(m_trux->DriveGetPath(handle));
            // This handle served just to read the name and path; the drive object was given the
            // library handle and the index instead.
            m_trux->Release(handle);
        }
        m_drives.push_back(drive);
        if (i + 1 >= m_trux->GetDriveCount(m_libraryHandle)) break;
    }
    return true;
}

// Zero can mean either no drives or a failed listing; IsEnumerated tells the two apart.
int CFerrok::GetDriveCount() {
    if (!m_enumerated) EnumerateDrives();
    return static_cast<int>(m_drives.size());
}

tolv::P<CFerrokDrive> CFerrok::GetDrive(int index) {
    // Listing has to come before the range check, which would otherwise reject each index against
    // an empty list. If listing fails, the result is an empty pointer too.
    if (!m_enumerated) EnumerateDrives();
    if (index < 0 || static_cast<std::size_t>(index) >= m_drives.size()) {
        return tolv::P<CFerrokDrive>();
    }
    return m_drives[static_cast<std::size_t>(index)];
}

// Does not trigger a listing: before the first successful one there is nothing to close.
void CFerrok::ReleaseDrives() {
    for (const tolv::P<CFerrokDrive>& drive : m_drives) drive->Close();
}

wxString CFerrok::GetLastErrorText() const {
    // The code is read at the time of this call, so ask for the text before making further layer
    // calls that may set another code.
    return GetErrorText(m_trux->GetLastError());
}

wxString CFerrok::GetErrorText(int code) {
    // The table has 41 rows, so 40 is the last code with its own text. Code 41 or -1 falls through
    // to the general text, which in its untranslated form becomes "Unknown error 41." or "Unknown
    // error -1."
    if (code >= 0 && static_cast<std::size_t>(code) < std::size(ErrorTexts)) {
        const ErrorText& row = ErrorTexts[code];
        return TranslateToWx(row.key, row.text);
    }
    wxString text = TranslateToWx("jek.TruxError.Unknown", "Unknown error %CODE%.");
    ReplaceKey(text, wxS("CODE"), wxString(std::to_string(code)));
    return text;
}

void CFerrok::ShowLastError() const {
    ShowErrorMessageBox(GetLastErrorText());
}

}  // namespace jek
