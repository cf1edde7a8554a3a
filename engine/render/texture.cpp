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

Image Texture::ReadPixels() const {
  if (inHand_) return *inHand_;
  std::optional<Image> image = Image::LoadPng(path_);
  if (image) return std::move(*image);
  if (!reportedMissing_) Log::Error("Texture: " + path_ + " is missing or is not a PNG picture");
  reportedMissing_ = true;
  return Image();
}

}  // namespace velora
