#pragma once
// The program's own end: the game asks to quit (the exit dialog's "Exit"), the frame loop
// ends after the frame. A web page is never closed by the game: there the request is only
// logged.
namespace velora {

class Application {
 public:
  static void Quit();
  static bool quitRequested() { return quitRequested_; }
  // Tests and a new run in the same process.
  static void ResetQuit() { quitRequested_ = false; }

 private:
  static inline bool quitRequested_ = false;
};

}  // namespace velora
