// The program's side of the internet-services library: it tells the library who the program is,
// makes the web addresses of the maker's named pages once, opens them in the browser, starts the
// information check and runs the modal update check.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/inet/SkarnInet.h"
#include "foundation/core/Object.h"
#include "foundation/core/URI.h"

namespace jek {

// The library's calls as the manager makes them, one table: the linked library fills it, and a
// test puts a scripted one in its place.
struct SkarnInetLibrary {
    using Text = const char16_t*;
    using InfoCheck = skarn::InfoCheck*;
    using Update = skarn::UpdateManager*;
    using Root = skarn::ombl_Root;
    using Window = skarn::ombl_Window;

    std::function<void()> Init;
    std::function<InfoCheck()> InfoCheckCreate;
    std::function<void(InfoCheck, Text)> InfoCheckSetBaseFolder;
    std::function<void(InfoCheck, Root, Text)> InfoCheckSetRegistryKey;
    std::function<void(InfoCheck, Root, Text)> InfoCheckSetUserRegistryKey;
    std::function<void(InfoCheck, Text)> InfoCheckSetProduct;
    std::function<void(InfoCheck, Text)> InfoCheckSetProductEdition;
    std::function<void(InfoCheck, Text)> InfoCheckSetProductVersion;
    std::function<void(InfoCheck, Text)> InfoCheckSetProductLang;
    std::function<void(InfoCheck, Window)> InfoCheckSetParentWindow;
    std::function<std::int32_t(InfoCheck)> InfoCheckStartAllAuto;
    std::function<std::int32_t(InfoCheck, Window)> InfoCheckDoConfig;
    std::function<void(InfoCheck)> InfoCheckDestroy;
    std::function<char16_t*(Text, Text, Text, Text, Text, std::int32_t)> MakeLinkTargetURL;
    std::function<void(void*)> Free;
    std::function<Update()> UpdateManagerCreate;
    std::function<void(Update, Text)> UpdateManagerSetBaseFolder;
    std::function<void(Update, Root, Text)> UpdateManagerSetRegistryKey;
    std::function<void(Update, Root, Text)> UpdateManagerSetUserRegistryKey;
    std::function<void(Update, Text)> UpdateManagerSetProduct;
    std::function<void(Update, Text)> UpdateManagerSetProductVersion;
    std::function<void(Update, Text)> UpdateManagerSetProductEdition;
    std::function<void(Update, Text)> UpdateManagerSetProductLang;
    std::function<std::int32_t(Update, Window, std::uint32_t)> UpdateManagerDoModalCheck;
    std::function<void(Update)> UpdateManagerDestroy;

    // The library linked into the program.
    static SkarnInetLibrary Linked();
};

class CSkarnInetManager : public tolv::CObject {
public:
    // The maker's product number of this program.
    static constexpr const char* ProductNumber = "0001";
    // The pages whose addresses are made at creation, in this order.
    static constexpr std::array<const char*, 9> LinkNames = {
        "friend",  "advertising", "newsletter", "homepage",   "products",
        "support", "update",      "myquoravel", "translation"};
    // The flags every update check passes, and the ones update type 2 adds.
    static constexpr std::uint32_t UpdateCheckFlags = 0x319;
    static constexpr std::uint32_t UpdateCheckFlagsType2 = 0x800;
    // The modal update check's answer that asks the program to close.
    static constexpr std::int32_t UpdateCheckCloses = 3;

    // The manager of the program ("0001", version "1.01"), parent window the main frame. It
    // makes every link, starts the library and creates and sets up the information check.
    static tolv::P<CSkarnInetManager> NewInstance(
        wxWindow* window, const tolv::String& edition, const tolv::String& registryKey,
        const tolv::String& language, const tolv::String& baseFolder,
        SkarnInetLibrary library = SkarnInetLibrary::Linked());

    // The library's address for the page name; the empty text when it has none.
    tolv::String MakeLinkURL(const tolv::String& name);
    // Tells the information check the base folder, its settings keys, the product, edition,
    // version, language and parent window, in that order; also when there is no check.
    void SetupInfoCheck();
    // Opens the link in the desktop's browser or mail program: only "http", "https" and
    // "mailto" links are opened; anything else, and an empty link, answers false.
    bool OpenLink(const tolv::IURI& link);
    // The modal update check with the flags (0x319 added); false only when the library asks
    // the program to close. True, with nothing done, when the library makes no update check.
    bool DoUpdateCheck(std::uint32_t flags);
    // Starts the information check's automatic checks: the library's answer, -1 on failure.
    std::int32_t StartInfoCheck();
    // The information check's settings dialog over the manager's window: the library's answer.
    std::int32_t DoInfoCheckConfig();

    // The link of that page name (one of LinkNames), empty when the library made none; null for
    // another name.
    tolv::P<tolv::IURI> GetLink(const wxString& name) const;
    // The information check, for the command that shows its settings; may be null.
    skarn::InfoCheck* GetInfoCheck() const { return m_infoCheck; }
    wxWindow* GetWindow() const { return m_window; }

protected:
    CSkarnInetManager(wxWindow* window, const tolv::String& product, const tolv::String& version,
                      const tolv::String& edition, const tolv::String& registryKey,
                      const tolv::String& language, const tolv::String& baseFolder,
                      SkarnInetLibrary library);
    ~CSkarnInetManager() override;

private:
    SkarnInetLibrary m_library;
    wxWindow* m_window;
    tolv::String m_product;
    tolv::String m_version;
    tolv::String m_edition;
    tolv::String m_language;
    tolv::String m_registryKey;
    tolv::String m_baseFolder;
    std::map<wxString, tolv::P<tolv::IURI>> m_links;
    skarn::InfoCheck* m_infoCheck = nullptr;
};

// The machine-wide settings of the internet services under the application key: which update
// check the online-update command runs ("update-type", 3 when unset) and the edition text
// ("edition", empty when unset). Without a store the machine's own is read.
struct InetSettings {
    std::int32_t updateType = 3;
    wxString edition;
};
InetSettings ReadInetSettings(std::shared_ptr<tolv::settings::KeyStore> machine = nullptr);

}  // namespace jek
