#pragma once
// What the running game is playing, read from its sound pool.
#include <set>
#include <string>

namespace velora::test {

// Adds the names of the registry's sound groups whose clips are sounding now.
void NoteSounding(std::set<std::string>& heard);

}  // namespace velora::test
