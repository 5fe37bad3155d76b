// The descriptive fields of a media file, read and changed through one object per file. Every
// field travels as text, the track number and the year included.
#pragma once

#include "foundation/core/URI.h"

namespace id3tag {

class IMediaFileTag : public virtual tolv::IBase {
public:
    virtual tolv::P<tolv::IURI> getFile() = 0;
    // A setter ran since creation or since the last successful save.
    virtual bool isModified() = 0;
    // Rewrites the file when a setter ran; raises on failure and leaves the file as it was.
    virtual void saveChanges() = 0;

    // Getters never answer the null string: a field that the file lacks is the empty string.
    virtual void setTitle(const tolv::String& value) = 0;
    virtual tolv::String getTitle() = 0;
    virtual bool isTitleSupported() = 0;
    virtual void setArtist(const tolv::String& value) = 0;
    virtual tolv::String getArtist() = 0;
    virtual bool isArtistSupported() = 0;
    virtual void setAlbum(const tolv::String& value) = 0;
    virtual tolv::String getAlbum() = 0;
    virtual bool isAlbumSupported() = 0;
    virtual void setTrack(const tolv::String& value) = 0;
    virtual tolv::String getTrack() = 0;
    virtual bool isTrackSupported() = 0;
    virtual void setYear(const tolv::String& value) = 0;
    virtual tolv::String getYear() = 0;
    virtual bool isYearSupported() = 0;
    // A genre travels as its name.
    virtual void setGenre(const tolv::String& value) = 0;
    virtual tolv::String getGenre() = 0;
    virtual bool isGenreSupported() = 0;
    virtual void setComment(const tolv::String& value) = 0;
    virtual tolv::String getComment() = 0;
    virtual bool isCommentSupported() = 0;
};

}  // namespace id3tag
