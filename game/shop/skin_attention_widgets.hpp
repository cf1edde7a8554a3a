#pragma once
// Builds the skin offer button on the main menu under the UI root and hands it to the menu.
namespace velora {

class RectTransform;
class SkinAttentionButton;

struct SkinAttentionWidgets {
  // None when the root has no main menu.
  static SkinAttentionButton* Build(RectTransform& uiRoot);
};

}  // namespace velora
