#include "game/Scripts/Small/Roadblock_Lights.h"

namespace velbrook {

// Started only here: a roadblock switched off and on again keeps its lights as they were.
void Roadblock_Lights::Start() {
    InvokeRepeating("ChangeLight", _changeTime, _changeTime, [this] { ChangeLight(); });
}

void Roadblock_Lights::OnDisable() { CancelInvoke("ChangeLight"); }

void Roadblock_Lights::OnDestroy() { CancelInvoke("ChangeLight"); }

void Roadblock_Lights::ChangeLight() {
    if (_twoAtATime) {
        const bool on = _currentLight == 0;
        _currentLight = on ? 1 : 0;
        _light_0->SetActive(on);
        _light_1->SetActive(on);
        return;
    }
    if (_currentLight == 0) {
        _currentLight = 1;
        _light_0->SetActive(true);
        _light_1->SetActive(false);
    } else {
        _currentLight = 0;
        _light_0->SetActive(false);
        _light_1->SetActive(true);
    }
}

}  // namespace velbrook
