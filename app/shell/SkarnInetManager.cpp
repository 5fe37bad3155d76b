/*
 * Wraps the internet-services library behind a table of functions and hands it UTF-16 copies of
 * the program's identity. The constructor makes the page links, initialises the library, then
 * creates and sets up the information check, which lives as long as the manager. An update check,
 * by contrast, is created, set up, run and destroyed within one call. Both services read their
 * settings below the same registry key, each under its own subkey, for the machine and for the
 * user.
 */
#include "app/shell/SkarnInetManager.h"

#include <wx/strconv.h>

#include <string>
#include <utility>

#include "app/shell/AppIdentity.h"
#include "wxutil/LinkLauncher.h"
#include "wxutil/RegistryConfig.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// The text as the library takes it: zero-terminated UTF-16.
std::u16string ToUTF16(const tolv::String& text) {
    // The buffer is a named local because its bytes are read twice. Its length counts bytes, hence
    // the division: "abc" is 6 bytes and 3 units.
    const wxCharBuffer units = ToWxString(text).mb_str(wxMBConvUTF16());
    return std::u16string(reinterpret_cast<const char16_t*>(units.data()),
                          units.length() / sizeof(char16_t));
}

tolv::String FromUTF16(const char16_t* text) {
    // The length is found by looking for the terminating zero, so the text must not be null;
    // MakeLinkURL tests for that first.
    const std::u16string units(text);
    return FromWxString(wxString(reinterpret_cast<const char*>(units.data()), wxMBConvUTF16(),
                                 units.size() * sizeof(char16_t)));
}

// Each starts with the separator because it is appended directly to the manager's registry key.
const tolv::String InfoCheckSubkey("\\skarn_inet");
const tolv::String UpdateSubkey("\\InfoChannels");

}  // namespace

// Every entry of the table has to be assigned here: calling an empty std::function throws
// std::bad_function_call. A call added to the struct needs its line here too.
SkarnInetLibrary SkarnInetLibrary::Linked() {
    using namespace skarn;
    SkarnInetLibrary library;
    library.Init = ombl_Init;
    library.InfoCheckCreate = ombl_InfoCheckCreate;
    library.InfoCheckSetBaseFolder = ombl_InfoCheckSetBaseFolder;
    library.InfoCheckSetRegistryKey = ombl_InfoCheckSetRegistryKey;
    library.InfoCheckSetUserRegistryKey = ombl_InfoCheckSetUserRegistryKey;
    library.InfoCheckSetProduct = ombl_InfoCheckSetProduct;
    library.InfoCheckSetProductEdition = ombl_InfoCheckSetProductEdition;
    library.InfoCheckSetProductVersion = ombl_InfoCheckSetProductVersion;
    library.InfoCheckSetProductLang = ombl_InfoCheckSetProductLang;
    library.InfoCheckSetParentWindow = ombl_InfoCheckSetParentWindow;
    library.InfoCheckStartAllAuto = ombl_InfoCheckStartAllAuto;
    library.InfoCheckDoConfig = ombl_InfoCheckDoConfig;
    library.InfoCheckDestroy = ombl_InfoCheckDestroy;
    library.MakeLinkTargetURL = ombl_MakeLinkTargetURL;
    library.Free = ombl_Free;
    library.UpdateManagerCreate = ombl_UpdateManagerCreate;
    library.UpdateManagerSetBaseFolder = ombl_UpdateManagerSetBaseFolder;
    library.UpdateManagerSetRegistryKey = ombl_UpdateManagerSetRegistryKey;
    library.UpdateManagerSetUserRegistryKey = ombl_UpdateManagerSetUserRegistryKey;
    library.UpdateManagerSetProduct = ombl_UpdateManagerSetProduct;
    library.UpdateManagerSetProductVersion = ombl_UpdateManagerSetProductVersion;
    library.UpdateManagerSetProductEdition = ombl_UpdateManagerSetProductEdition;
    library.UpdateManagerSetProductLang = ombl_UpdateManagerSetProductLang;
    library.UpdateManagerDoModalCheck = ombl_UpdateManagerDoModalCheck;
    library.UpdateManagerDestroy = ombl_UpdateManagerDestroy;
    return library;
}

tolv::P<CSkarnInetManager> CSkarnInetManager::NewInstance(
    wxWindow* window, const tolv::String& edition, const tolv::String& registryKey,
    const tolv::String& language, const tolv::String& baseFolder, SkarnInetLibrary library) {
    // The product number and version are fixed here, while the edition, language, key and folder
    // come from the caller.
    return tolv::P<CSkarnInetManager>(
        new CSkarnInetManager(window, tolv::String(ProductNumber), FromWxString(ApplicationVersion),
                              edition, registryKey, language, baseFolder, std::move(library)),
        tolv::adopt);
}

CSkarnInetManager::CSkarnInetManager(wxWindow* window, const tolv::String& product,
                                     const tolv::String& version, const tolv::String& edition,
                                     const tolv::String& registryKey, const tolv::String& language,
                                     const tolv::String& baseFolder, SkarnInetLibrary library)
    : m_library(std::move(library)),
      m_window(window),
      m_product(product),
      m_version(version),
      m_edition(edition),
      m_language(language),
      m_registryKey(registryKey),
      m_baseFolder(baseFolder) {
    // Every name gets an entry, even when the library makes no address and the text is empty. The
    // loop relies on the library table and the identity texts, which the initialiser list has
    // already set.
    for (const char* name : LinkNames) {
        m_links[wxString::FromUTF8(name)] =
            tolv::P<tolv::IURI>(tolv::newURIFromText(MakeLinkURL(tolv::String(name))));
    }
    m_library.Init();
    // The result may be null, which the destructor allows for; SetupInfoCheck hands it on to the
    // library as it is.
    m_infoCheck = m_library.InfoCheckCreate();
    SetupInfoCheck();
}

CSkarnInetManager::~CSkarnInetManager() {
    if (m_infoCheck) m_library.InfoCheckDestroy(m_infoCheck);
}

// The converted arguments are temporaries that last until the call's full expression ends, so the
// library's pointers hold only during the call.
tolv::String CSkarnInetManager::MakeLinkURL(const tolv::String& name) {
    char16_t* address = m_library.MakeLinkTargetURL(
        ToUTF16(name).c_str(), ToUTF16(m_product).c_str(), ToUTF16(m_version).c_str(),
        ToUTF16(m_edition).c_str(), ToUTF16(m_language).c_str(), 0);
    if (!address) return tolv::String::empty();
    // The text is copied before the library's memory goes back through the library's own Free.
    const tolv::String text = FromUTF16(address);
    m_library.Free(address);
    return text;
}

void CSkarnInetManager::SetupInfoCheck() {
    // Kept in a variable because the machine's and the user's settings use the same subkey under
    // different roots.
    const std::u16string subkey = ToUTF16(m_registryKey + InfoCheckSubkey);
    m_library.InfoCheckSetBaseFolder(m_infoCheck, ToUTF16(m_baseFolder).c_str());
    m_library.InfoCheckSetRegistryKey(m_infoCheck, skarn::ombl_Root::LocalMachine, subkey.c_str());
    m_library.InfoCheckSetUserRegistryKey(m_infoCheck, skarn::ombl_Root::CurrentUser,
                                          subkey.c_str());
    m_library.InfoCheckSetProduct(m_infoCheck, ToUTF16(m_product).c_str());
    m_library.InfoCheckSetProductEdition(m_infoCheck, ToUTF16(m_edition).c_str());
    m_library.InfoCheckSetProductVersion(m_infoCheck, ToUTF16(m_version).c_str());
    m_library.InfoCheckSetProductLang(m_infoCheck, ToUTF16(m_language).c_str());
    m_library.InfoCheckSetParentWindow(m_infoCheck, m_window);
}

bool CSkarnInetManager::OpenLink(const tolv::IURI& link) {
    // Addresses come from a data file: nothing that would open a local file or run a script.
    if (link.isEmpty() ||
        !(link.isScheme("http") || link.isScheme("https") || link.isScheme("mailto"))) {
        return false;
    }
    return LaunchLink(tolv::toStdString(link.toASCIIString()));
}

bool CSkarnInetManager::DoUpdateCheck(std::uint32_t flags) {
    skarn::UpdateManager* update = m_library.UpdateManagerCreate();
    // True tells the caller to carry on, so a missing update manager does not close the program.
    if (!update) return true;
    const std::u16string subkey = ToUTF16(m_registryKey + UpdateSubkey);
    m_library.UpdateManagerSetBaseFolder(update, ToUTF16(m_baseFolder).c_str());
    m_library.UpdateManagerSetRegistryKey(update, skarn::ombl_Root::LocalMachine, subkey.c_str());
    m_library.UpdateManagerSetUserRegistryKey(update, skarn::ombl_Root::CurrentUser,
                                              subkey.c_str());
    m_library.UpdateManagerSetProduct(update, ToUTF16(m_product).c_str());
    m_library.UpdateManagerSetProductVersion(update, ToUTF16(m_version).c_str());
    m_library.UpdateManagerSetProductEdition(update, ToUTF16(m_edition).c_str());
    m_library.UpdateManagerSetProductLang(update, ToUTF16(m_language).c_str());
    // The fixed flags are added to the caller's: 0x800 becomes 0xB19. The call is modal, so the
    // answer is known before the update manager is destroyed.
    const std::int32_t answer =
        m_library.UpdateManagerDoModalCheck(update, m_window, flags | UpdateCheckFlags);
    m_library.UpdateManagerDestroy(update);
    // Only the answer 3 gives false; any other value, whatever it means to the library, lets the
    // program run on.
    return answer != UpdateCheckCloses;
}

std::int32_t CSkarnInetManager::StartInfoCheck() {
    return m_library.InfoCheckStartAllAuto(m_infoCheck);
}

// Uses the same window that SetupInfoCheck gave the check as its parent.
std::int32_t CSkarnInetManager::DoInfoCheckConfig() {
    return m_library.InfoCheckDoConfig(m_infoCheck, m_window);
}

tolv::P<tolv::IURI> CSkarnInetManager::GetLink(const wxString& name) const {
    // A lookup with find adds no entry for an unknown name, so null stays distinct from the empty
    // link of a known page.
    const auto link = m_links.find(name);
    return link != m_links.end() ? link->second : tolv::P<tolv::IURI>();
}

InetSettings ReadInetSettings(std::shared_ptr<tolv::settings::KeyStore> machine) {
    // The machine's real store is opened only when the caller passes none, so a given store is
    // read in its place.
    if (!machine)
        machine = tolv::settings::KeyStore::forRoot(tolv::settings::KeyStore::Root::LocalMachine);
    CRegistryConfig config(std::move(machine), nullptr, RegistryKey);
    InetSettings settings;
    // The default of 3 repeats the one in InetSettings; the two must change together, because this
    // read overwrites the member's initial value.
    settings.updateType = static_cast<std::int32_t>(config.ReadLong(wxS("/update-type"), 3));
    settings.edition = config.Read(wxS("/edition"), wxString());
    return settings;
}

}  // namespace jek
