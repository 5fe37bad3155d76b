// The application's error exception: a foundation error whose message is a toolkit string.
#pragma once

#include <wx/string.h>

#include "foundation/core/Exception.h"

namespace wxutil {

class CWXError : public tolv::CError {
public:
    // Title "Error"; the message is the text, kept as given beside its foundation form.
    explicit CWXError(const wxString& message);
    CWXError(const CWXError&) = default;

    const wxString& GetWxMessage() const { return m_wxMessage; }
    tolv::P<tolv::CException> clone() const override;

private:
    wxString m_wxMessage;
};

}  // namespace wxutil
