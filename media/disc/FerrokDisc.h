// A disc opened in a drive: which components it has, its title, and its items, one per audio
// segment or, on a disc without audio, one per entry of its data root. The items are read once,
// behind a status window; the track table gives the disc's CD-database id.
#pragma once

#include <wx/string.h>

#include <functional>
#include <vector>

#include "media/disc/FerrokDiscBase.h"
#include "media/disc/FerrokDiscItem.h"
#include "media/freedb/FreeDBDiscInfo.h"

namespace jek {

class IStatusDisplay;

class CFerrokDisc : public CFerrokDiscBase {
public:
    // Takes the disc handle over and reads the components and the title: a disc with a data
    // component has the data title, else the audio component's own.
    CFerrokDisc(const trux::Functions& trux, trux::Handle libraryHandle, trux::Handle discHandle,
                const wxString& drivePath);
    ~CFerrokDisc() override;

    // Reads the items, showing a status window while it runs, or, when the caller gives its own,
    // in that one. The contents-read flag is set for good, even when nothing could be read.
    void ReadContents(IStatusDisplay* status = nullptr);
    // Hands what each item of the contents would be to `take`, in order, without keeping any,
    // until take answers false: the item given is for the call only (the next call may be given
    // the same object, refilled). The contents are not read for it. False when take stopped it.
    using ItemPeek = std::function<bool(const CFerrokDiscItem& item)>;
    bool PeekItems(const ItemPeek& take);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The item at that index, reading the contents first when they are not read; empty for an
    // index outside the list.
    tolv::P<CFerrokDiscItem> GetItem(int index);
    // The table of contents for the CD-database id; empty without an audio component or tracks.
    tolv::P<freedb::CFreeDBDiscInfo> GetTrackList() const;
    void AddItem(const tolv::P<CFerrokDiscItem>& item);

    bool HasAudio() const { return m_audio; }
    bool HasVideo() const { return m_video; }
    bool HasData() const { return m_data; }
    bool IsContentsRead() const { return m_contentsRead; }
    bool HasTitles() const { return m_hasTitles; }
    bool IsAllMP3() const { return m_allMP3; }
    wxString GetDrivePath() const { return m_drivePath; }

private:
    void ReadAudioSegments(IStatusDisplay& status);
    void ReadDataRoot(IStatusDisplay& status);
    // The item of the audio segment; titled is set when the segment has a title of its own.
    tolv::P<CFerrokDiscItem> SegmentItem(int segment, bool& titled);
    // Makes the item the entry the cursor is on. An item that holds an entry of this disc already
    // (inFolder) keeps the drive's folder and takes the entry's name: a walk over hundreds of
    // thousands of entries does not read the folder's path again for each.
    void AssignEntry(CFerrokDiscItem& item, trux::Handle cursor, bool inFolder) const;

    trux::Handle m_discHandle;
    bool m_contentsRead = false;
    bool m_hasTitles = false;
    bool m_allMP3 = false;
    // Whether an item other than a playlist has been added, which decides the all-MP3 flag.
    bool m_sawFile = false;
    bool m_audio = false;
    bool m_video = false;
    bool m_data = false;
    wxString m_drivePath;
    std::vector<tolv::P<CFerrokDiscItem>> m_items;
};

}  // namespace jek
