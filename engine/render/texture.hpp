#pragma once
// A picture the 3D renderer samples (the sky). A texture made from a file reads and decodes the
// PNG only when a device asks for its pixels to upload them, so runs that draw nothing
// (headless, most tests) never pay for it, and nothing keeps the decoded pixels once they are
// on the GPU: a long session does not hold every stage's picture in memory. Its pixels never
// change; devices key their GPU copy by `id`.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/image.hpp"

namespace velora {

class Texture {
 public:
  // Pixels from the PNG file at `path`, read on first use.
  static std::shared_ptr<const Texture> FromFile(std::string path);
  // Pixels in hand; `name` is what errors and tools call it.
  static std::shared_ptr<const Texture> FromImage(Image image, std::string name);

  const std::string& name() const { return name_; }
  uint32_t id() const { return id_; }
  // The pixels, decoded afresh from the file (or a copy of those in hand), or those a
  // prefetch decoded; empty, with one error logged naming the file, when it is missing or no PNG.
  Image ReadPixels() const;

  // Starts decoding the file on a worker thread, so that the next ReadPixels finds the pixels
  // ready instead of stalling a frame: for a picture about to be drawn (a stage's sky while its
  // level is built). Does nothing until a device that uploads pictures enables prefetching,
  // so runs that draw nothing never decode.
  // Nor for the texture a device says it holds already: its pixels would wait for a read
  // that never comes (8 MB for a sky, while the next level uses the same one).
  void Prefetch() const;
  static void EnablePrefetching(bool enabled);
  // The texture whose pixels the uploading device holds now (0: none).
  static void SetHeldByDevice(uint32_t id);
  // A decode started by Prefetch waits to be read.
  bool prefetchPending() const { return prefetched_.valid(); }

 private:
  Texture(std::string name, std::string path);

  std::string name_;
  std::string path_;  // empty when the pixels are in hand
  uint32_t id_;
  std::optional<Image> inHand_;
  mutable std::future<std::optional<Image>> prefetched_;  // read and reset on the main thread only
  mutable bool reportedMissing_ = false;
};

using TexturePtr = std::shared_ptr<const Texture>;

}  // namespace velora
