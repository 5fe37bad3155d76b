#include "dialogs/FreeDB.h"

#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

#include "dialogs/FreeDBSelectDiscDialog.h"
#include "media/freedb/FreeDBInfoRetriever.h"
#include "wxutil/ErrorMessageBox.h"
#include "wxutil/PendingEvents.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

namespace {

// How long a step that moved nothing waits before the next one: a server that keeps silent
// must not cost a whole core while the lookup polls it.
constexpr unsigned long IdleWaitMs = 10;

// Keeps a pointer to the running status display for as long as the display lives.
class CStatusScope {
public:
    CStatusScope(CStatusDisplay*& slot, CStatusDisplay& display) : m_slot(slot) {
        m_slot = &display;
    }
    ~CStatusScope() { m_slot = nullptr; }
    CStatusScope(const CStatusScope&) = delete;
    CStatusScope& operator=(const CStatusScope&) = delete;

private:
    CStatusDisplay*& m_slot;
};

}  // namespace

CFreeDB::CFreeDB(IWizardHost* wizard, wxWindow* parent) : m_wizard(wizard), m_parent(parent) {}

CFreeDB::~CFreeDB() = default;

bool CFreeDB::Lookup(CFerrokDisc& disc) {
    tolv::P<freedb::CAudioCDInfo> result;
    {
        // The frame goes when this scope ends, also when the retriever throws.
        CStatusDisplay status(m_parent,
                              TranslateToWx("jek.CFreeDB.AccessingFreeDB", "Accessing FreeDB"),
                              wxS("24x24_FreeDB.png"), false);
        CStatusScope scope(m_status, status);

        const tolv::P<freedb::CFreeDBDiscInfo> tracks = disc.GetTrackList();
        if (!tracks) return false;
        const tolv::P<freedb::CFreeDBInfoRetriever> retriever =
            tolv::newObject<freedb::CFreeDBInfoRetriever>(*tracks, tolv::String(ClientName),
                                                          tolv::String(ClientVersion), this);
        bool finished = false;
        while (!finished) {
            const std::int32_t before = retriever->getState();
            if (before == freedb::CFreeDBInfoRetriever::Querying) {
                status.SetLabel(TranslateToWx("jek.CFreeDB.StateQuery", "Querying"));
            } else if (before == freedb::CFreeDBInfoRetriever::Reading) {
                status.SetLabel(TranslateToWx("jek.CFreeDB.StateRead", "Retrieving data"));
            }
            ProcessPendingEvents();
            finished = retriever->work();
            if (!finished && retriever->getState() == before) wxMilliSleep(IdleWaitMs);
        }
        result = retriever->getAudioCDInfo();
    }
    if (!result) return false;

    disc.SetTitle(ToWxString(result->getTitle()));
    if (!disc.IsContentsRead()) disc.ReadContents();
    const int count = std::min<int>(result->getTrackCount(), disc.GetItemCount());
    for (int i = 0; i < count; ++i) {
        const tolv::P<CFerrokDiscItem> item = disc.GetItem(i);
        const tolv::P<freedb::CAudioTrackInfo> track = result->getTrack(i);
        if (item && track) item->SetTitle(ToWxString(track->getTitle()));
    }
    return true;
}

void CFreeDB::onError(const tolv::CException& error, const tolv::String& /*context*/) {
    // Over the window the lookup runs for, not wherever the toolkit puts a box without one.
    ShowErrorMessageBox(ToWxString(error.getMessage()), m_parent);
}

tolv::P<freedb::CFreeDBDiscDesc> CFreeDB::selectDisc(tolv::P<tolv::IConstEnum> matches,
                                                     bool exact) {
    if (m_status) m_status->Show(false);
    // The dialog goes and the frame comes back however the choice ends.
    struct Restore {
        CFreeDB& self;
        ~Restore() {
            if (self.m_dialog) {
                self.m_dialog->Destroy();
                self.m_dialog = nullptr;
            }
            if (self.m_status) self.m_status->Show(true);
        }
    } restore{*this};
    m_dialog = new CFreeDBSelectDiscDialog(m_wizard, m_parent);
    return m_dialog->SelectDisc(std::move(matches), exact);
}

void CFreeDB::abortSelection() {
    if (m_dialog && m_dialog->IsModal()) m_dialog->EndModal(wxID_ABORT);
}

}  // namespace jek
