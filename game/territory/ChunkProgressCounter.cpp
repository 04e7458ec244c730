#include "game/territory/ChunkProgressCounter.h"

#include "engine/tween/TweenSystem.h"

namespace game {
namespace {

void Count(engine::Text& label, int from, int to, float duration) {
    engine::Text* target = &label;
    engine::Tweens(label.GetWorld()).Counter(label, from, to, duration, [target](const std::string& text) {
        target->SetText(text);
    });
}

}  // namespace

void ChunkProgressCounter::SetProgress(int goal, int progress) {
    Count(*_total, 0, goal, 0.15f);
    Count(*_progress, 0, progress, 0.15f);
}

void ChunkProgressCounter::UpdateCounter(int from, int to) {
    Count(*_progress, from, to, 1.f);
}

}  // namespace game
