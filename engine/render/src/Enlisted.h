#pragma once

#include <algorithm>
#include <vector>

namespace engine {

// The lists of enabled cameras, lights and renderers: components join on enable and leave on
// disable and on destruction, so a list never holds a dangling pointer.
template <typename T>
void Enlist(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

template <typename T>
void Delist(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace engine
