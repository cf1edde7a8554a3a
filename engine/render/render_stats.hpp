#pragma once
// What one rendered frame cost: filled by the Renderer, shown by --fps and read by tests.
namespace velora {

struct RenderStats {
  int drawCalls = 0;       // mesh draws handed to the device (the sky is not counted)
  long triangles = 0;
  int visibleObjects = 0;  // renderers, batch parts, particle systems and trails in view
  int culledObjects = 0;   // ... outside the view volume
  int batchedParts = 0;    // visible parts drawn through static batches
  double renderMilliseconds = 0.0;  // wall time of Render: culling, sorting and handing draws to the device
};

}  // namespace velora
