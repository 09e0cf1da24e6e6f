#include "game/Scripts/Small/SplineCustomInstantiate.h"

namespace velbrook {

int SplineCustomInstantiate::ChooseItem() {
    const int count = static_cast<int>(items.size());
    // No items, no copy: the turn below would read past the list.
    if (count == 0) return -1;
    if (count == 1) return 0;
    _currentPrefabPos += 1;
    // Also wraps a position left over from a longer list.
    if (_currentPrefabPos >= count) _currentPrefabPos = 0;
    return _currentPrefabPos;
}

}  // namespace velbrook
