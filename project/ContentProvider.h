// An outside source of a whole disc content (the last project another program burned). The
// content reads it only during an import; the provider keeps every text it hands out, and a null
// text reads as an empty one.
#pragma once

#include <cstdint>

namespace jek {

class IContentProvider {
public:
    virtual std::int32_t GetContentType() = 0;
    virtual const wchar_t* GetProjectName() = 0;
    virtual const wchar_t* GetTitle() = 0;
    virtual const wchar_t* GetSubTitle() = 0;
    virtual std::int32_t GetItemCount() = 0;
    // Kept for the providers' order of operations; the program never calls it.
    virtual void Reserved() = 0;
    virtual const wchar_t* GetItemTitle(std::int32_t index) = 0;
    virtual const wchar_t* GetItemFileName(std::int32_t index) = 0;
    virtual const wchar_t* GetItemDisplayFileName(std::int32_t index) = 0;
    virtual double GetItemDuration(std::int32_t index) = 0;
    virtual std::int64_t GetItemSize(std::int32_t index) = 0;

protected:
    ~IContentProvider() = default;
};

}  // namespace jek
