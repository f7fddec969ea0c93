// DirectRedraw: the redraw slot with a graphics context made once (host.h).
#include <utility>

#include "host/canvas.h"
#include "host/host_state.h"
#include "host/objects.h"

namespace bkhost {

using detail::HostObject;

// Keeps a bare pointer to the control's state, so the control must outlive this object. A
// destroyed control gets no graphics context.
DirectRedraw::DirectRedraw(Control& control, int margin) : c_(control.s_.get()) {
    detail::ControlState& c = *c_;
    detail::HostState& h = *c.host;
    if (c.destroyed) return;
    slot_ = detail::slotRoutine<detail::RedrawSlot>(c, slotRedraw);
    if (margin < 0) {
        c.ensureCanvas();
        canvas_ = c.canvas;
    } else {
        detail::HostDrawing drawing(h);
        const Rect16& b = c.bounds;
        // The margin is added on the left and top: bounds from 10 to 110 with margin 5 give origin
        // 5 and width 105, still ending at 110.
        canvas_ = std::make_shared<detail::Canvas>(b.left - margin, b.top - margin, b.right - b.left + margin,
                                                   b.bottom - b.top + margin);
        ownCanvas_ = true;
    }
    HostObject& g = h.objects.makeGraphics(canvas_, &c, false);
    graphics_ = &g;
    graphicsHandle_ = g.handle();
}

DirectRedraw::~DirectRedraw() {
    if (graphics_) c_->host->objects.release(*static_cast<HostObject*>(graphics_));
}

// Needs a live control with a redraw routine, as nothing is checked here. Depth and code stack are
// kept by hand in place of a CallbackScope.
void DirectRedraw::pass() const {
    detail::HostState& h = *c_->host;
    // A canvas of its own is, for the pass, the control's: the host paints pictures only there.
    std::shared_ptr<detail::Canvas> controlCanvas;
    if (ownCanvas_) controlCanvas = std::exchange(c_->canvas, canvas_);
    ++h.callbackDepth;
    h.codeStack.push_back(1);
    slot_(c_->instance(), graphicsHandle_);
    h.codeStack.pop_back();
    --h.callbackDepth;
    // Puts the control's own canvas back, so later pixel reads see that one.
    if (ownCanvas_) c_->canvas = std::move(controlCanvas);
}

CanvasPixels DirectRedraw::pixels() const {
    detail::HostDrawing drawing(*c_->host);
    return canvas_->pixels();
}

void DirectRedraw::clear() {
    detail::HostDrawing drawing(*c_->host);
    canvas_->fill(sentinel);
}

}  // namespace bkhost
