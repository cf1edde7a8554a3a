#include "engine/render/texture.hpp"

#include "engine/core/log.hpp"
#include "engine/core/run_id.hpp"

namespace velora {

Texture::Texture(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)), id_(NextRunId<Texture>()) {}

std::shared_ptr<const Texture> Texture::FromFile(std::string path) {
  std::string name = path;
  return std::shared_ptr<const Texture>(new Texture(std::move(name), std::move(path)));
}

std::shared_ptr<const Texture> Texture::FromImage(Image image, std::string name) {
  auto* texture = new Texture(std::move(name), "");
  texture->inHand_ = std::move(image);
  return std::shared_ptr<const Texture>(texture);
}

namespace {
bool prefetching = false;
uint32_t heldByDevice = 0;
}  // namespace

void Texture::EnablePrefetching(bool enabled) { prefetching = enabled; }
void Texture::SetHeldByDevice(uint32_t id) { heldByDevice = id; }

void Texture::Prefetch() const {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A page without threads would wait for ever on the worker: ReadPixels decodes in place.
  return;
#endif
  if (!prefetching || inHand_ || prefetched_.valid() || id_ == heldByDevice) return;
  // The worker reads only its own copy of the path; the result waits in the future.
  prefetched_ = std::async(std::launch::async, [path = path_] { return Image::LoadPng(path); });
}

Image Texture::ReadPixels() const {
  if (inHand_) return *inHand_;
  std::optional<Image> image = prefetched_.valid() ? prefetched_.get() : Image::LoadPng(path_);
  if (image) return std::move(*image);
  if (!reportedMissing_) Log::Error("Texture: " + path_ + " is missing or is not a PNG picture");
  reportedMissing_ = true;
  return Image();
}

}  // namespace velora
