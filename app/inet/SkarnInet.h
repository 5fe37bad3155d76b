// The internet-services library: the information check, the web addresses of the maker's named
// pages and the online-update check, as plain calls over opaque handles. This build contacts
// nobody: the information check exists but its automatic start fetches nothing, its settings
// dialog says that there is no service channel, and the update check says that no update
// information is available. Nothing is ever downloaded or run.
//
// Texts cross as zero-terminated UTF-16 strings; the library keeps its own copies. Every call
// that takes a handle accepts the null handle and then does nothing.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/platform/SettingsStore.h"

class wxWindow;

namespace skarn {

struct InfoCheck;
struct UpdateManager;

// The roots under which the library keeps its settings: the settings store's scopes.
using ombl_Root = tolv::settings::KeyStore::Root;
// The window that the library's dialogs are shown over: the program's main frame.
using ombl_Window = wxWindow*;

// Once, before the first handle is made.
void ombl_Init();

// A new information check; null when none can be made.
InfoCheck* ombl_InfoCheckCreate();
void ombl_InfoCheckSetBaseFolder(InfoCheck* check, const char16_t* folder);
void ombl_InfoCheckSetRegistryKey(InfoCheck* check, ombl_Root root, const char16_t* subkey);
void ombl_InfoCheckSetUserRegistryKey(InfoCheck* check, ombl_Root root, const char16_t* subkey);
void ombl_InfoCheckSetProduct(InfoCheck* check, const char16_t* product);
void ombl_InfoCheckSetProductEdition(InfoCheck* check, const char16_t* edition);
void ombl_InfoCheckSetProductVersion(InfoCheck* check, const char16_t* version);
void ombl_InfoCheckSetProductLang(InfoCheck* check, const char16_t* language);
void ombl_InfoCheckSetParentWindow(InfoCheck* check, ombl_Window window);
// Starts the automatic checks: 0, contacting nobody; -1 (failure) for the null handle.
std::int32_t ombl_InfoCheckStartAllAuto(InfoCheck* check);
// The settings dialog: a message box saying that this build has no service channel. 0.
std::int32_t ombl_InfoCheckDoConfig(InfoCheck* check, ombl_Window window);
void ombl_InfoCheckDestroy(InfoCheck* check);

// The address of the named page: the template of that name, its placeholders "%PRODUCT%",
// "%VERSION%", "%EDITION%" and "%LANG%" replaced by the texts percent-encoded as UTF-8. Null
// when no template has that name. The caller frees the answer with ombl_Free.
char16_t* ombl_MakeLinkTargetURL(const char16_t* name, const char16_t* product,
                                 const char16_t* version, const char16_t* edition,
                                 const char16_t* language, std::int32_t reserved);
// Frees a text the library allocated; nothing for null.
void ombl_Free(void* text);

// A new update check; null when none can be made.
UpdateManager* ombl_UpdateManagerCreate();
void ombl_UpdateManagerSetBaseFolder(UpdateManager* update, const char16_t* folder);
void ombl_UpdateManagerSetRegistryKey(UpdateManager* update, ombl_Root root,
                                      const char16_t* subkey);
void ombl_UpdateManagerSetUserRegistryKey(UpdateManager* update, ombl_Root root,
                                          const char16_t* subkey);
void ombl_UpdateManagerSetProduct(UpdateManager* update, const char16_t* product);
void ombl_UpdateManagerSetProductVersion(UpdateManager* update, const char16_t* version);
void ombl_UpdateManagerSetProductEdition(UpdateManager* update, const char16_t* edition);
void ombl_UpdateManagerSetProductLang(UpdateManager* update, const char16_t* language);
// The modal update check: a message box saying that no update information is available. 0,
// which asks nobody to close; 3 would.
std::int32_t ombl_UpdateManagerDoModalCheck(UpdateManager* update, ombl_Window window,
                                            std::uint32_t flags);
void ombl_UpdateManagerDestroy(UpdateManager* update);

// The file of link templates: lines "name=address", blank lines and lines starting with "#"
// skipped. By default "data/inet-links.txt" in the program's base folder (the parent of the
// folder that holds the program file); an empty path goes back to that.
void SetLinkTemplatesFile(const std::string& path);
std::string GetLinkTemplatesFile();

// The template's placeholders filled with the texts, each percent-encoded: every UTF-8 byte but
// the letters, digits and "-._~" becomes "%" and two upper-case hex digits.
std::string FillLinkTemplate(const std::string& linkTemplate, const std::string& product,
                             const std::string& version, const std::string& edition,
                             const std::string& language);
std::string PercentEncode(const std::string& text);

}  // namespace skarn
