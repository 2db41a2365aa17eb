// A renderer at the start of a copy's document on a trace printer in memory, the trace of
// the set-up already taken: for tests that drive the renderer directly.
#pragma once

#include <cstdint>
#include <string>

#include "render/renderer.h"
#include "settings/settings.h"
#include "tests/support/trace_capture.h"

namespace lentar::testing {

class RendererRig {
 public:
  explicit RendererRig(const settings::JobSettings& settings = {},
                       backends::trace::TraceDevice device = {}, std::int32_t page_offset = 0)
      : settings_(settings),
        capture_(device),
        renderer_(settings_, state_, capture_.printer(), [] { return false; }) {
    state_.PrintState.PageOffset = page_offset;
    renderer_.BeginCopyDocument();
    capture_.Take();
  }

  render::Renderer& renderer() { return renderer_; }
  render::PrintState& state() { return state_.PrintState; }
  platform::LogFont& font_template() { return state_.FontTemplate; }
  platform::Canvas& canvas() { return capture_.printer().GetCanvas(); }
  // The trace written since the last Take.
  std::string Take() { return capture_.Take(); }

 private:
  settings::JobSettings settings_;
  TraceCapture capture_;
  render::RenderState state_;
  render::Renderer renderer_;
};

}  // namespace lentar::testing
