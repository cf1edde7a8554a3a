#pragma once
// The browser page the web build runs in: the frame handed back to the browser until its next
// animation frame, the data folder kept in the browser's IndexedDB, the page's address (its
// options and its origin), the back gesture, new tabs, vibration and the phone's keyboard. Only in the emscripten build.
#include <string>

namespace velora {

class WebPage {
 public:
  // Mounted on IndexedDB by the page before the program starts (web/page.js).
  static constexpr const char* DATA_FOLDER = "/data";

  // Gives the browser its turn (it draws the canvas, runs events) and returns at its next
  // animation frame: the page's frame loop, without leaving the program's own loop.
  static void WaitForNextFrame();
  // Copies the data folder to IndexedDB soon; writes that come while a copy runs are copied
  // right after it. Each copy is one IndexedDB transaction: a reload mid-save finds the old or
  // the new files, never part of a write.
  static void SyncDataFolder();
  // The query of the page's address without "?" ("bot=1&levels=2").
  static std::string AddressQuery();
  // "http://127.0.0.1:8000", the origin the page came from.
  static std::string Origin();
  // Back gestures (the browser's back) since the last call.
  static int TakeBackPresses();
  // Opens the address in a new tab, without a link back to the game's page. False when the
  // browser blocked it.
  static bool OpenAddress(const std::string& url);
  // navigator.vibrate; false where the browser has no vibration.
  static bool Vibrate(int milliseconds);
  // The phone's keyboard: the page's hidden text input holds `text` and has the focus (the
  // keyboard comes up) while `wanted`, and is blurred otherwise.
  static void SetTextInput(bool wanted, const std::string& text);
  // What was typed into it since the last call, as the game takes typed text ('\b' for a
  // character removed, '\n' for Return); empty when nothing was.
  static std::string TakeTypedText();
};

}  // namespace velora
