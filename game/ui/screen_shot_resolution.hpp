#pragma once
// The picture sizes of the level screenshot tool, named after the store listings they were for.
namespace velora {

enum class ScreenShotResolution {
  IPadPRO = 0,  // 2048 x 2732
  IPhoneX = 1,  // 1242 x 2208
  IPhone6 = 2,  // 1242 x 2208
  All = 3,      // 1080 x 1920, also for any value outside 0 ... 2
};

}  // namespace velora
