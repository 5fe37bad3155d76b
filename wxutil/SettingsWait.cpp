#include "wxutil/SettingsWait.h"

#include <wx/app.h>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "foundation/platform/LogManager.h"
#include "foundation/platform/SettingsStore.h"
#include "foundation/platform/Win32Error.h"
#include "wxutil/ErrorMessageBox.h"
#include "wxutil/LockHeldText.h"
#include "wxutil/LockWait.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/Placeholders.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

using tolv::settings::KeyStore;

// How often the end of the program tries the lock again, its windows gone.
constexpr std::chrono::milliseconds EndInterval{20};

// Settings that were not kept, and whether the user has been told.
struct SNotKept {
    wxString text;
    bool told = false;
};

wxString NotKeptText(const KeyStore& store, const std::vector<std::string>& names,
                     const wxString& reason) {
    wxString list;
    for (const std::string& name : names) {
        if (!list.empty()) list << wxS(", ");
        list << wxString::FromUTF8(name);
    }
    wxString text = TranslateToWx("jek.CRegistryConfig.NotKept",
                                  "The settings %SETTINGS% were not kept: they could not be saved "
                                  "to \"%FILENAME%\": %ERRORDESC%");
    ReplaceKey(text, wxS("SETTINGS"), list);
    ReplaceKey(text, wxS("FILENAME"), wxString::FromUTF8(store.path()));
    ReplaceKey(text, wxS("ERRORDESC"), reason);
    return text;
}

void Log(const wxString& text) {
    if (tolv::ILogManager::global)
        tolv::ILogManager::global->warning(tolv::String("jek"), FromWxString(text));
}

class CSettingsWaits {
public:
    static CSettingsWaits& Get() {
        // Kept until the process ends: its timers must not go after the toolkit has.
        static CSettingsWaits* const waits = new CSettingsWaits;
        return *waits;
    }

    void Wait(const std::shared_ptr<KeyStore>& store) {
        SStore& entry = EntryOf(store);
        if (entry.wait.IsWaiting()) return;
        entry.failure = 0;
        // The frame the user is in: the notice shows over it, and Escape there gives up.
        wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        if (wxWindow* active = wxGetActiveWindow()) owner = wxGetTopLevelParent(active);
        entry.wait.Start(
            owner,
            TranslateToWx("jek.CRegistryConfig.Waiting",
                          "Waiting for another copy of the program to let go of the settings file "
                          "(Escape gives up)"),
            CLockWait::Attempts::Anytime,
            [&entry] {
                const std::uint32_t code = entry.store->writeWaiting();
                if (code == KeyStore::LockHeldElsewhere) return false;
                entry.failure = code;
                return true;
            },
            [this, &entry](CLockWait::Ending ending) {
                if (ending != CLockWait::Ending::Done || entry.failure != 0) {
                    NotKept(*entry.store,
                            ending == CLockWait::Ending::Done
                                ? ToWxString(tolv::FormatWin32Error(entry.failure))
                                : HeldByAnotherCopyText(),
                            true);
                }
                // Held no longer than its changes are kept.
                if (!entry.store->hasWaiting()) entry.store.reset();
            });
    }

    void Finish() {
        for (const std::unique_ptr<SStore>& entry : m_stores) {
            if (!entry->store || !entry->store->hasWaiting()) continue;
            // A wait that never ran (no main loop) has the whole bound from now; none waits
            // longer than the end's own bound.
            const auto now = std::chrono::steady_clock::now();
            const auto deadline =
                std::min(entry->wait.IsWaiting() ? entry->wait.Deadline() : now + CLockWait::Bound,
                         now + SettingsEndBound);
            entry->wait.Stop();
            std::uint32_t code = entry->store->writeWaiting();
            while (code == KeyStore::LockHeldElsewhere &&
                   std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(EndInterval);
                code = entry->store->writeWaiting();
            }
            if (code != 0) {
                NotKept(*entry->store,
                        code == KeyStore::LockHeldElsewhere
                            ? HeldByAnotherCopyText()
                            : ToWxString(tolv::FormatWin32Error(code)),
                        false);
            }
            entry->store.reset();
        }
        for (const std::shared_ptr<SNotKept>& notKept : m_notKept) {
            if (notKept->told) continue;
            notKept->told = true;
            Log(notKept->text);
            std::fprintf(stderr, "quoravel-vellumor: %s\n", notKept->text.utf8_str().data());
        }
        m_notKept.clear();
    }

private:
    struct SStore {
        std::shared_ptr<KeyStore> store;
        CLockWait wait;
        // The code of a write that failed for another reason than the lock.
        std::uint32_t failure = 0;
    };

    SStore& EntryOf(const std::shared_ptr<KeyStore>& store) {
        for (const std::unique_ptr<SStore>& entry : m_stores)
            if (entry->store == store) return *entry;
        for (const std::unique_ptr<SStore>& entry : m_stores) {
            if (!entry->store && !entry->wait.IsWaiting()) {
                entry->store = store;
                return *entry;
            }
        }
        m_stores.push_back(std::make_unique<SStore>());
        m_stores.back()->store = store;
        return *m_stores.back();
    }

    // Drops the store's kept changes and tells the user which they were: in the error box once
    // the user is between acts, unless the program ends first (then its end tells).
    void NotKept(KeyStore& store, const wxString& reason, bool inBox) {
        const std::vector<std::string> names = store.dropWaiting();
        if (names.empty()) return;
        auto notKept = std::make_shared<SNotKept>();
        notKept->text = NotKeptText(store, names, reason);
        m_notKept.push_back(notKept);
        if (!inBox || !wxTheApp) return;
        CallBetweenCommands(*wxTheApp, [this, notKept] {
            if (notKept->told) return;
            notKept->told = true;
            Log(notKept->text);
            std::erase(m_notKept, notKept);
            ShowErrorMessageBox(notKept->text, wxTheApp->GetTopWindow());
        });
    }

    std::vector<std::unique_ptr<SStore>> m_stores;
    std::vector<std::shared_ptr<SNotKept>> m_notKept;
};

}  // namespace

void WaitToWriteSettings(const std::shared_ptr<KeyStore>& store) {
    if (store) CSettingsWaits::Get().Wait(store);
}

void FinishSettingsWrites() {
    CSettingsWaits::Get().Finish();
}

}  // namespace jek
