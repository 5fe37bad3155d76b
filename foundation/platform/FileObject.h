// File objects describe one file or folder; a folder cursor walks the entries of one folder and
// is at the same time the file object of its current entry.
#pragma once

#include <cstdint>

#include "foundation/core/Exception.h"
#include "foundation/core/StringLocalizer.h"
#include "foundation/core/URI.h"

namespace tolv {

class IFileObject : public virtual IBase {
public:
    // Bits of getFlags and setFlags.
    static constexpr std::int32_t FlagHidden = 1;
    static constexpr std::int32_t FlagReadOnly = 2;

    // 1 for a folder, 0 for a file.
    virtual std::int32_t getType() = 0;
    virtual bool isFile() = 0;
    virtual bool isFolder() = 0;
    virtual bool hasSubFolders() = 0;
    virtual bool isFileSystemAncestor() = 0;
    virtual String getName() = 0;
    // Sizes in bytes and times in microseconds since 1900-01-01; -1 where the object cannot tell.
    virtual std::int64_t getSize() = 0;
    virtual std::int64_t getLastAccessTime() = 0;
    virtual std::int64_t getModificationTime() = 0;
    virtual std::int64_t getCreationTime() = 0;
    virtual void setCreationTime(std::int64_t time) = 0;
    virtual std::int32_t getFlags() = 0;
    virtual void setFlags(std::int32_t flags) = 0;
    virtual P<IURI> getURI() = 0;
    // The URI of the object's icon for the open or the closed state.
    virtual P<IURI> getIcon(bool open) = 0;
};

class IFileObjectCursor : public virtual IFileObject {
public:
    // Makes the next entry current (the first call the first entry); false when there is none.
    virtual bool next() = 0;
    // A new cursor over the current entry, which must be a folder.
    virtual P<IFileObjectCursor> openFolder() = 0;
};

// Raised by objects that cannot be changed; the description names the object for the user.
class CReadOnlyError : public CError {
public:
    explicit CReadOnlyError(const String& description)
        : CError(replaceAll(Translate("tolv.readOnlyErrorObjectDesc",
                                      "The object (%DESC%) is read-only and cannot be changed."),
                            String("%DESC%"), description)) {}
    P<CException> clone() const override { return newObject<CReadOnlyError>(*this); }
};

}  // namespace tolv
