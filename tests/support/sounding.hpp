#pragma once
// What the running game is playing, read from its sound pool.
#include <set>
#include <string>
#include <vector>

namespace velora {
class AudioGroup;
class GameSound;
}  // namespace velora

namespace velora::test {

// Adds the names of the registry's sound groups whose clips are sounding now.
void NoteSounding(std::set<std::string>& heard);

// Whether `sound`'s clip is one of `group`'s.
bool OfGroup(const GameSound& sound, const AudioGroup* group);
// The pool's active emitters playing a clip of `group` now (none for no group).
std::vector<const GameSound*> SoundingOf(const AudioGroup* group);

}  // namespace velora::test
