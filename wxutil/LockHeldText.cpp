#include "wxutil/LockHeldText.h"

#include "wxutil/WxString.h"

namespace jek {

wxString HeldByAnotherCopyText() {
    // The key the paper formats' refusal has always had: a translation of it holds for all.
    return TranslateToWx("jek.CFormatsManager.FileLocked",
                         "another copy of the program keeps it locked");
}

}  // namespace jek
