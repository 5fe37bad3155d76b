/*
 * Wraps one opened disc of the disc layer and turns its contents into item objects. The
 * constructor asks once which components there are, and those flags steer the later reads: audio
 * wins, so a disc with both audio and data lists its segments and no files. ReadContents fills the
 * kept list through AddItem, while PeekItems runs over the same contents and keeps nothing. Both
 * build their items with SegmentItem or AssignEntry.
 */
#include "media/disc/FerrokDisc.h"

#include <optional>
#include <string>

#include "wxutil/FileNameText.h"
#include "wxutil/Placeholders.h"
#include "wxutil/StatusDisplay.h"
#include "wxutil/WxString.h"

namespace jek {

CFerrokDisc::CFerrokDisc(const trux::Functions& trux, trux::Handle libraryHandle,
                         trux::Handle discHandle, const wxString& drivePath)
    : CFerrokDiscBase(trux, libraryHandle), m_discHandle(discHandle), m_drivePath(drivePath) {
    for (int i = 0; i < m_trux->DiscGetComponentCount(m_discHandle); ++i) {
        switch (m_trux->DiscGetComponentType(m_discHandle, i)) {
            case trux::ComponentData:
                m_data = true;
                break;
            case trux::ComponentAudio:
                m_audio = true;
                break;
            case trux::ComponentVideo:
                m_video = true;
                break;
            default:
                break;
        }
    }
    // On a mixed disc the audio texts are read first and the data title then replaces text 0, so
    // texts 1 to 5 stay the audio component's.
    if (m_audio) {
        for (int k = 0; k < trux::MetaDataTextCount; ++k) {
            m_metaData[static_cast<std::size_t>(k)] =
                wxString::FromUTF8(m_trux->DiscAudioGetMetaDataString(m_discHandle, k));
        }
    }
    // A folder's or volume's name, which need not be UTF-8.
    if (m_data) m_metaData[0] = DisplayFileName(m_trux->DiscDataGetTitle(m_discHandle));
}

CFerrokDisc::~CFerrokDisc() {
    if (m_discHandle != 0) m_trux->Release(m_discHandle);
}

void CFerrokDisc::ReadContents(IStatusDisplay* status) {
    // Set before anything is read, so GetItem does not start a new read, with its window, each
    // time the disc yields nothing.
    m_contentsRead = true;
    m_items.clear();
    const wxString label = TranslateToWx("jek.CContentPanel.ReadingDisc", "Reading Disc");
    std::optional<CStatusDisplay> own;
    if (status) {
        status->SetLabel(label);
    } else {
        status = &own.emplace(nullptr, label, wxS("24x24_Open.png"), true);
    }
    if (m_audio) {
        ReadAudioSegments(*status);
    } else if (m_data) {
        ReadDataRoot(*status);
    }
}

tolv::P<CFerrokDiscItem> CFerrokDisc::SegmentItem(int segment, bool& titled) {
    tolv::P<CFerrokDiscItem> item = tolv::newObject<CFerrokDiscItem>(*m_trux, m_libraryHandle);
    // The stream is made just to ask for the length and is released at once; without one the
    // length stays -1.0.
    if (const trux::Handle stream =
            m_trux->DiscAudioCreatePCMAudioStreamFromSegment(m_discHandle, segment, 0)) {
        item->m_length = m_trux->PCMAudioStreamGetApproximateLengthSeconds(stream);
        m_trux->Release(stream);
    }
    wxString title =
        wxString::FromUTF8(m_trux->DiscAudioGetSegmentMetaDataString(m_discHandle, segment, 0));
    // A title of blanks counts as none and gets the numbered one. titled is only ever raised here,
    // so the caller must start it at false.
    title.Trim(true).Trim(false);
    if (!title.empty()) {
        item->m_metaData[0] = title;
        titled = true;
    } else {
        // Numbered from 0, as the segments are.
        title = TranslateToWx("jek.CFerrokDisc.TrackX", "Track %NUM%");
        ReplaceKeyInt(title, wxS("NUM"), segment);
        item->m_metaData[0] = title;
    }
    for (int k = 1; k < trux::MetaDataTextCount; ++k) {
        item->m_metaData[static_cast<std::size_t>(k)] =
            wxString::FromUTF8(m_trux->DiscAudioGetSegmentMetaDataString(m_discHandle, segment, k));
    }
    return item;
}

void CFerrokDisc::ReadAudioSegments(IStatusDisplay& status) {
    const int count = m_trux->DiscAudioGetSegmentCount(m_discHandle);
    status.SetRange(count);
    for (int i = 0; i < count; ++i) {
        status.SetValue(i);
        bool titled = false;
        // Segment items have no file name, so to AddItem they are neither playlists nor MP3 files,
        // and the all-MP3 flag ends up false.
        AddItem(SegmentItem(i, titled));
        if (titled) m_hasTitles = true;
    }
    status.SetRange(0);
}

void CFerrokDisc::AssignEntry(CFerrokDiscItem& item, trux::Handle cursor, bool inFolder) const {
    // A name that is no UTF-8 is shown as the system shows it and reached by its own bytes.
    const std::string bytes = m_trux->DataCursorGetName(cursor);
    item.m_metaData[0] = DisplayFileName(bytes);
    const wxString name = FileNameFromBytes(bytes);
    // SetFullName swaps name and extension and leaves the folder: after "a.mp3" in the drive's
    // folder, "b.mp3" lands in the same folder. An item not assigned before has no folder yet and
    // needs the other branch.
    if (inFolder) {
        item.m_fileName.SetFullName(name);
    } else {
        item.m_fileName = wxFileName(m_drivePath, name);
    }
    item.m_size = m_trux->DataCursorGetSize(cursor);
    item.m_folder = m_trux->DataCursorIsFolder(cursor) == 1;
}

// The entries are gathered first because the cursor gives no count, which the status range needs.
void CFerrokDisc::ReadDataRoot(IStatusDisplay& status) {
    std::vector<tolv::P<CFerrokDiscItem>> entries;
    const trux::Handle cursor = m_trux->DiscDataCreateCursor(m_discHandle, nullptr);
    if (cursor != 0) {
        for (int more = m_trux->DataCursorNext(cursor); more == 1;
             more = m_trux->DataCursorNext(cursor)) {
            tolv::P<CFerrokDiscItem> item =
                tolv::newObject<CFerrokDiscItem>(*m_trux, m_libraryHandle);
            AssignEntry(*item, cursor, false);
            entries.push_back(item);
        }
        m_trux->Release(cursor);
    }
    if (entries.empty()) return;
    status.SetRange(static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        status.SetValue(static_cast<int>(i));
        AddItem(entries[i]);
    }
    status.SetRange(0);
}

bool CFerrokDisc::PeekItems(const ItemPeek& take) {
    bool taken = true;
    if (m_audio) {
        const int count = m_trux->DiscAudioGetSegmentCount(m_discHandle);
        bool titled = false;
        for (int i = 0; i < count && taken; ++i) taken = take(*SegmentItem(i, titled));
        return taken;
    }
    if (!m_data) return true;
    const trux::Handle cursor = m_trux->DiscDataCreateCursor(m_discHandle, nullptr);
    if (cursor == 0) return true;
    // One item given each entry in turn: a root of hundreds of thousands of entries is walked
    // without an object made for each.
    const tolv::P<CFerrokDiscItem> item =
        tolv::newObject<CFerrokDiscItem>(*m_trux, m_libraryHandle);
    // taken is tested before the cursor moves, so nothing is fetched after a stop, and the loop
    // still leads to the release of the cursor. Only the first entry sets the folder.
    for (bool first = true; taken && m_trux->DataCursorNext(cursor) == 1; first = false) {
        AssignEntry(*item, cursor, !first);
        taken = take(*item);
    }
    m_trux->Release(cursor);
    return taken;
}

tolv::P<CFerrokDiscItem> CFerrokDisc::GetItem(int index) {
    if (!m_contentsRead) ReadContents();
    if (index < 0 || static_cast<std::size_t>(index) >= m_items.size()) {
        return tolv::P<CFerrokDiscItem>();
    }
    return m_items[static_cast<std::size_t>(index)];
}

// Playlists are passed over in the all-MP3 test. With "a.mp3", "list.m3u", "b.mp3" the flag is
// true; a later "c.txt" clears it and no further MP3 sets it again. With playlists only it stays
// false.
void CFerrokDisc::AddItem(const tolv::P<CFerrokDiscItem>& item) {
    if (!item->IsPlaylist()) {
        if (!m_sawFile) {
            m_sawFile = true;
            m_allMP3 = item->IsMP3();
        } else if (!item->IsMP3()) {
            m_allMP3 = false;
        }
    }
    m_items.push_back(item);
}

tolv::P<freedb::CFreeDBDiscInfo> CFerrokDisc::GetTrackList() const {
    if (!m_audio || m_discHandle == 0) return tolv::P<freedb::CFreeDBDiscInfo>();
    // A table without tracks has no disc id to look up.
    if (m_trux->DiscGetTrackCount(m_discHandle) < 1) return tolv::P<freedb::CFreeDBDiscInfo>();
    tolv::P<freedb::CFreeDBDiscInfo> info = tolv::newObject<freedb::CFreeDBDiscInfo>();
    // The id is computed over the whole table, so each track goes in, not just the audio segments,
    // and calculate must wait for the last one.
    for (int i = 0; i < m_trux->DiscGetTrackCount(m_discHandle); ++i) {
        info->addTrack(m_trux->DiscGetTrackStartBlocks(m_discHandle, i),
                       m_trux->DiscGetTrackLengthBlocks(m_discHandle, i));
    }
    info->calculate();
    return info;
}

}  // namespace jek
