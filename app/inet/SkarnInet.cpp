/*
 * Provides plain calls over two kinds of handle that callers create, fill with settings and
 * destroy; the checks themselves only return a fixed result or show a message box. The working
 * part builds web addresses: ombl_MakeLinkTargetURL looks a named template up in a text file,
 * fills it with percent-encoded values and returns a UTF-16 copy that the caller must release with
 * ombl_Free. Text is UTF-16 at the boundary and UTF-8 while an address is built. The template
 * file's path is process-wide state, guarded by a mutex and resolved when first needed.
 */
#include "app/inet/SkarnInet.h"

#include <glib.h>
#include <wx/defs.h>
#include <wx/strconv.h>
#include <wx/string.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <utility>

#include "foundation/platform/RegularFile.h"
#include "wxutil/Prompts.h"
#include "wxutil/TemplateFill.h"

namespace skarn {

namespace {

// Null becomes the empty string, so passing null to a setter clears the stored value.
std::u16string Copy(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

std::string ToUTF8(const char16_t* text) {
    if (!text || !*text) return std::string();
    const std::u16string units(text);
    // The length is given in bytes, not code units: a text of three units passes 6.
    const wxString converted(reinterpret_cast<const char*>(units.data()), wxMBConvUTF16(),
                             units.size() * sizeof(char16_t));
    return converted.utf8_string();
}

// A copy of the text that ombl_Free releases.
char16_t* Allocate(const std::string& utf8) {
    const wxCharBuffer units = wxString::FromUTF8(utf8).mb_str(wxMBConvUTF16());
    const std::size_t bytes = units.length();
    // The length leaves out the terminator, which needs two more bytes: "ab" is 4 bytes, so 6 are
    // allocated and the zero goes to index 2. It must be malloc because ombl_Free calls std::free.
    auto* text = static_cast<char16_t*>(std::malloc(bytes + sizeof(char16_t)));
    if (!text) return nullptr;
    std::memcpy(text, units.data(), bytes);
    text[bytes / sizeof(char16_t)] = u'\0';
    return text;
}

struct RegistryKey {
    ombl_Root root = ombl_Root::CurrentUser;
    std::u16string subkey;
};

// What the caller told the library about the product; kept for the checks this build does not
// make.
struct ProductSettings {
    std::u16string baseFolder;
    // Holds whatever root the caller passes, which need not be a machine-wide one.
    RegistryKey machineKey;
    RegistryKey userKey;
    std::u16string product;
    std::u16string edition;
    std::u16string version;
    std::u16string language;
};

void Inform(ombl_Window window, const char* text, const char* caption) {
    jek::GetPrompts()->ShowMessage(window, wxString::FromUTF8(text), wxString::FromUTF8(caption),
                                   wxOK | wxICON_INFORMATION | wxCENTRE);
}

// Drops the program's file name and its folder: /opt/x/bin/prog gives /opt/x/data/inet-links.txt.
// If the link cannot be read, the path is relative to the working directory instead.
std::string DefaultLinkTemplatesFile() {
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed) return "data/inet-links.txt";
    return (program.parent_path().parent_path() / "data" / "inet-links.txt").string();
}

// Guards linkFile, whose empty value means that no path has been settled yet.
std::mutex linkFileLock;
std::string linkFile;

// The address template of that name in the file; no value when the file has none.
std::optional<std::string> FindTemplate(const std::string& name) {
    // A FIFO or a device under the file's name is not read: it would keep the command waiting.
    const std::string path = GetLinkTemplatesFile();
    // The file is read anew for each lookup, so an edited template takes effect without a restart.
    std::string bytes;
    std::string reason;
    if (!tolv::readRegularFile(path, bytes, reason)) {
        int error = 0;
        // Only a path known to be something other than a regular file is logged here; other read
        // failures just give no value.
        if (tolv::fileKind(path, error) != tolv::FileKind::Regular && error == 0)
            g_warning("The link templates file \"%s\" is not read: %s", path.c_str(),
                      reason.c_str());
        return std::nullopt;
    }
    std::istringstream file(bytes);
    std::string line;
    while (std::getline(file, line)) {
        // getline leaves the carriage return of a CRLF line, which would otherwise end up in the
        // address and keep a blank line from looking empty.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        // The first "=" ends the name, so the address may contain more of them: "home=page?a=b"
        // gives "page?a=b".
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // The name must match exactly, including case and spaces, and the first matching line
        // wins.
        if (line.compare(0, equals, name) == 0 && equals == name.size())
            return line.substr(equals + 1);
    }
    return std::nullopt;
}

}  // namespace

struct InfoCheck {
    ProductSettings settings;
    ombl_Window window = nullptr;
};

struct UpdateManager {
    ProductSettings settings;
};

void ombl_Init() {}

InfoCheck* ombl_InfoCheckCreate() {
    return new InfoCheck();
}

void ombl_InfoCheckSetBaseFolder(InfoCheck* check, const char16_t* folder) {
    if (check) check->settings.baseFolder = Copy(folder);
}

void ombl_InfoCheckSetRegistryKey(InfoCheck* check, ombl_Root root, const char16_t* subkey) {
    if (check) check->settings.machineKey = {root, Copy(subkey)};
}

void ombl_InfoCheckSetUserRegistryKey(InfoCheck* check, ombl_Root root, const char16_t* subkey) {
    if (check) check->settings.userKey = {root, Copy(subkey)};
}

void ombl_InfoCheckSetProduct(InfoCheck* check, const char16_t* product) {
    if (check) check->settings.product = Copy(product);
}

void ombl_InfoCheckSetProductEdition(InfoCheck* check, const char16_t* edition) {
    if (check) check->settings.edition = Copy(edition);
}

void ombl_InfoCheckSetProductVersion(InfoCheck* check, const char16_t* version) {
    if (check) check->settings.version = Copy(version);
}

void ombl_InfoCheckSetProductLang(InfoCheck* check, const char16_t* language) {
    if (check) check->settings.language = Copy(language);
}

void ombl_InfoCheckSetParentWindow(InfoCheck* check, ombl_Window window) {
    if (check) check->window = window;
}

std::int32_t ombl_InfoCheckStartAllAuto(InfoCheck* check) {
    return check ? 0 : -1;
}

// The box is shown over the window passed here, not the one stored by
// ombl_InfoCheckSetParentWindow.
std::int32_t ombl_InfoCheckDoConfig(InfoCheck* check, ombl_Window window) {
    if (!check) return 0;
    Inform(window, "This build has no service channel: no news are fetched.", "Service Channel");
    return 0;
}

void ombl_InfoCheckDestroy(InfoCheck* check) {
    delete check;
}

// Null also results when the template file cannot be read or the allocation fails. A null product,
// version, edition or language fills its placeholder with nothing.
char16_t* ombl_MakeLinkTargetURL(const char16_t* name, const char16_t* product,
                                 const char16_t* version, const char16_t* edition,
                                 const char16_t* language, std::int32_t /*reserved*/) {
    const std::optional<std::string> linkTemplate = FindTemplate(ToUTF8(name));
    if (!linkTemplate) return nullptr;
    return Allocate(FillLinkTemplate(*linkTemplate, ToUTF8(product), ToUTF8(version),
                                     ToUTF8(edition), ToUTF8(language)));
}

void ombl_Free(void* text) {
    std::free(text);
}

UpdateManager* ombl_UpdateManagerCreate() {
    return new UpdateManager();
}

void ombl_UpdateManagerSetBaseFolder(UpdateManager* update, const char16_t* folder) {
    if (update) update->settings.baseFolder = Copy(folder);
}

void ombl_UpdateManagerSetRegistryKey(UpdateManager* update, ombl_Root root,
                                      const char16_t* subkey) {
    if (update) update->settings.machineKey = {root, Copy(subkey)};
}

void ombl_UpdateManagerSetUserRegistryKey(UpdateManager* update, ombl_Root root,
                                          const char16_t* subkey) {
    if (update) update->settings.userKey = {root, Copy(subkey)};
}

void ombl_UpdateManagerSetProduct(UpdateManager* update, const char16_t* product) {
    if (update) update->settings.product = Copy(product);
}

void ombl_UpdateManagerSetProductVersion(UpdateManager* update, const char16_t* version) {
    if (update) update->settings.version = Copy(version);
}

void ombl_UpdateManagerSetProductEdition(UpdateManager* update, const char16_t* edition) {
    if (update) update->settings.edition = Copy(edition);
}

void ombl_UpdateManagerSetProductLang(UpdateManager* update, const char16_t* language) {
    if (update) update->settings.language = Copy(language);
}

// The result is 0 with or without a handle, but a null handle shows no box.
std::int32_t ombl_UpdateManagerDoModalCheck(UpdateManager* update, ombl_Window window,
                                            std::uint32_t /*flags*/) {
    if (!update) return 0;
    Inform(window, "No update information is available.", "Online Update");
    return 0;
}

void ombl_UpdateManagerDestroy(UpdateManager* update) {
    delete update;
}

void SetLinkTemplatesFile(const std::string& path) {
    const std::lock_guard<std::mutex> lock(linkFileLock);
    // DefaultLinkTemplatesFile takes no lock itself, so calling it while holding this
    // non-recursive mutex cannot deadlock.
    linkFile = path.empty() ? DefaultLinkTemplatesFile() : path;
}

// Returns a copy, so callers read the file without holding the lock.
std::string GetLinkTemplatesFile() {
    const std::lock_guard<std::mutex> lock(linkFileLock);
    if (linkFile.empty()) linkFile = DefaultLinkTemplatesFile();
    return linkFile;
}

std::string PercentEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // A plain char may be negative, and shifting it would then give an index outside the hex
        // table.
        const auto byte = static_cast<unsigned char>(c);
        // Explicit ASCII ranges keep the result independent of the C locale, which isalnum would
        // not.
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
            byte == '~') {
            encoded += c;
        } else {
            // The high four bits give the first digit: a space, 0x20, becomes "%20", and a
            // two-byte character such as C3 A9 becomes "%C3%A9".
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string FillLinkTemplate(const std::string& linkTemplate, const std::string& product,
                             const std::string& version, const std::string& edition,
                             const std::string& language) {
    // Only the inserted values are encoded, and the template's own characters are left alone:
    // "p=%PRODUCT%" with "A B" gives "p=A%20B".
    return jek::FillTemplate(linkTemplate, '%',
                             {{"PRODUCT", PercentEncode(product)},
                              {"VERSION", PercentEncode(version)},
                              {"EDITION", PercentEncode(edition)},
                              {"LANG", PercentEncode(language)}});
}

}  // namespace skarn
