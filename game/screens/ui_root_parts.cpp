/*
 * Keeps a process-wide list of named build functions and runs them over a UI root on request.
 * Adding or removing a part changes only this list, not a root that is already built.
 */
#include "game/screens/ui_root_parts.hpp"

#include <algorithm>

namespace velora {
namespace {

struct Part {
  std::string name;
  int order;
  UiRootParts::Build build;
};

std::vector<Part>& Parts() {
  static std::vector<Part> parts;
  return parts;
}

}  // namespace

void UiRootParts::Add(const std::string& name, int order, Build build) {
  for (Part& part : Parts()) {
    if (part.name == name) {
      part.order = order;
      part.build = std::move(build);
      return;
    }
  }
  Parts().push_back(Part{name, order, std::move(build)});
}

void UiRootParts::Remove(const std::string& name) {
  std::vector<Part>& parts = Parts();
  parts.erase(std::remove_if(parts.begin(), parts.end(), [&](const Part& p) { return p.name == name; }), parts.end());
}

void UiRootParts::BuildAll(RectTransform& root) {
  // Growing the live list could invalidate a running iteration; with the copy, parts added
  // meanwhile wait for the next BuildAll.
  std::vector<Part> parts = Parts();  // a part may register further parts
  // The stable sort keeps list order among equals: A 100, B 50, C 100 are built as B, A, C.
  std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.order < b.order; });
  for (const Part& part : parts)
    if (part.build) part.build(root);
}

std::vector<std::string> UiRootParts::Names() {
  std::vector<std::string> names;
  for (const Part& part : Parts()) names.push_back(part.name);
  return names;
}

}  // namespace velora
