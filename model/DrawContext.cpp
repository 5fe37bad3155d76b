/*
 * Derives a draw context for a second device context from an existing one.
 */
#include "model/DrawContext.h"

namespace jek {

// sharedEffect stays null, since the parent's was lent for the parent's dc.
CDrawContext::CDrawContext(wxDC* deviceContext, const CDrawContext& parent, void* owningView)
    : dc(deviceContext),
      matrix(parent.matrix),
      deviceRect(parent.deviceRect),
      viewRect(parent.viewRect),
      clipRect(parent.clipRect),
      flag(parent.flag),
      mode(parent.mode),
      view(owningView),
      resolution(parent.resolution) {}

}  // namespace jek
