/*
 * The message is converted once, at construction; a clone comes from the copy constructor.
 */
#include "wxutil/WXError.h"

#include "wxutil/WxString.h"

namespace wxutil {

CWXError::CWXError(const wxString& message)
    : tolv::CError(jek::FromWxString(message)), m_wxMessage(message) {}

tolv::P<tolv::CException> CWXError::clone() const {
    return tolv::newObject<CWXError>(*this);
}

}  // namespace wxutil
