#include "engine/tween/internal/TweenPool.h"

#include <utility>

#include "engine/core/Guarded.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

glm::quat ToQuat(const glm::vec4& v) {
    return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 FromQuat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

constexpr std::string_view kCallback = "a tween callback";

}  // namespace

TweenHandle TweenPool::Add(TweenRecord record) {
    uint32_t slot;
    if (_freeSlots.empty()) {
        slot = static_cast<uint32_t>(_slots.size());
        _slots.emplace_back();
    } else {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    }
    record.slot = slot;
    // A tween started during the tween phase first moves in the next frame's.
    record.bornPass = _pass;
    _slots[slot].record = static_cast<uint32_t>(_records.size());
    _records.push_back(std::move(record));
    return TweenHandle(weak_from_this(), slot, _slots[slot].generation);
}

TweenRecord* TweenPool::Find(uint32_t slot, uint32_t generation) {
    if (slot >= _slots.size() || _slots[slot].generation != generation) return nullptr;
    return &_records[_slots[slot].record];
}

void TweenPool::Update(float gameDelta, float realDelta) {
    ++_pass;
    const size_t count = _records.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& record = _records[i];
        if (record.state != TweenState::Playing || record.bornPass == _pass) {
            if (record.state == TweenState::Paused && !record.life->alive) End(record);
            continue;
        }
        if (!record.life->alive) {
            End(record);
            continue;
        }
        Step(i, record.realTime ? realDelta : gameDelta);
    }
    if (_anyEnded) RemoveEnded();
}

void TweenPool::Step(size_t index, float delta) {
    // Game code (getters, setters, callbacks) may grow the array, so the record is looked up
    // again after each call out.
    {
        TweenRecord& record = _records[index];
        if (record.delay > 0.f) {
            record.delay -= delta;
            if (record.delay > 0.f) return;
            delta = -record.delay;  // the rest of the frame counts towards the tween
            record.delay = 0.f;
        }
        if (!record.started) Begin(record);
    }
    TweenRecord& record = _records[index];
    if (record.state != TweenState::Playing) return;
    record.elapsed += delta;
    bool final = false;
    if (record.duration <= 0.f) {
        final = true;
    } else {
        // Whole loops that passed this frame are skipped, and the remainder carries over.
        while (record.elapsed >= record.duration) {
            if (record.loops >= 0 && record.loop + 1 >= record.loops) {
                final = true;
                break;
            }
            record.elapsed -= record.duration;
            ++record.loop;
        }
    }
    ApplyValue(record, final ? FinalProgress(record)
                             : Progress(record, record.elapsed / record.duration, record.loop));
    TweenRecord& applied = _records[index];
    if (applied.state != TweenState::Playing) return;  // the setter killed it
    if (final) End(applied);
    if (final || applied.extras) RunCallbacks(index, final);
}

void TweenPool::Begin(TweenRecord& record) {
    record.started = true;
    Transform* t = record.transform;
    switch (record.kind) {
        case TweenKind::LocalPosition:
            record.from = glm::vec4(t->LocalPosition(), 0.f);
            break;
        case TweenKind::Position:
            record.from = glm::vec4(t->Position(), 0.f);
            break;
        case TweenKind::LocalScale:
            record.from = glm::vec4(t->LocalScale(), 0.f);
            break;
        case TweenKind::LocalRotation:
            record.from = FromQuat(t->LocalRotation());
            break;
        case TweenKind::Rotation:
            record.from = FromQuat(t->Rotation());
            break;
        case TweenKind::Driver:
            Guarded(kCallback, [&] { record.driver->Start(); });
            break;
        case TweenKind::Delay:
            break;
    }
}

void TweenPool::ApplyValue(TweenRecord& record, float progress) {
    Transform* t = record.transform;
    switch (record.kind) {
        case TweenKind::LocalPosition:
            t->SetLocalPosition(TweenLerp(glm::vec3(record.from), glm::vec3(record.to), progress));
            break;
        case TweenKind::Position:
            t->SetPosition(TweenLerp(glm::vec3(record.from), glm::vec3(record.to), progress));
            break;
        case TweenKind::LocalScale:
            t->SetLocalScale(TweenLerp(glm::vec3(record.from), glm::vec3(record.to), progress));
            break;
        case TweenKind::LocalRotation:
            t->SetLocalRotation(TweenLerp(ToQuat(record.from), ToQuat(record.to), progress));
            break;
        case TweenKind::Rotation:
            t->SetRotation(TweenLerp(ToQuat(record.from), ToQuat(record.to), progress));
            break;
        case TweenKind::Driver:
            Guarded(kCallback, [&] { record.driver->Apply(progress); });
            break;
        case TweenKind::Delay:
            break;
    }
}

float TweenPool::Progress(const TweenRecord& record, float time, int loop) const {
    // A yoyo's odd loops play the forward loop backwards, ease included.
    if (record.loopType == LoopType::Yoyo && loop % 2 == 1) time = 1.f - time;
    return record.useCurve ? record.extras->curve.Evaluate(time) : EaseValue(record.ease, time);
}

float TweenPool::FinalProgress(const TweenRecord& record) const {
    // The end of the last loop; endless tweens end at the end of a forward loop.
    const int last = record.loops > 1 ? record.loops - 1 : 0;
    return Progress(record, 1.f, last);
}

void TweenPool::RunCallbacks(size_t index, bool final) {
    if (_records[index].extras && _records[index].extras->onUpdate) {
        // Held for the call, so that the callback may replace itself.
        std::shared_ptr<const std::function<void()>> onUpdate = _records[index].extras->onUpdate;
        Guarded(kCallback, *onUpdate);
    }
    TweenRecord& record = _records[index];
    // A target destroyed by the update callback ends the tween silently.
    if (!final || !record.life->alive || !record.extras || !record.extras->onComplete) return;
    TweenCallback onComplete = std::move(record.extras->onComplete);
    record.extras->onComplete = nullptr;
    Guarded(kCallback, onComplete);
}

void TweenPool::End(TweenRecord& record) {
    record.state = TweenState::Ended;
    _anyEnded = true;
}

void TweenPool::Kill(TweenRecord& record, bool complete) {
    if (record.state == TweenState::Ended) return;
    const size_t index = IndexOf(record);
    // Ended first, so that callbacks of the final step cannot kill or complete it again.
    End(record);
    if (!complete || !record.life->alive) return;
    if (!record.started) Begin(record);
    ApplyValue(_records[index], FinalProgress(_records[index]));
    RunCallbacks(index, true);
}

int TweenPool::KillTarget(const void* target, bool complete) {
    int killed = 0;
    const size_t count = _records.size();
    for (size_t i = 0; i < count; ++i) {
        TweenRecord& record = _records[i];
        if (record.target != target || record.state == TweenState::Ended) continue;
        ++killed;
        Kill(record, complete);
    }
    return killed;
}

int TweenPool::ActiveCount() const {
    int active = 0;
    for (const TweenRecord& record : _records)
        if (record.state != TweenState::Ended && record.life->alive) ++active;
    return active;
}

void TweenPool::RemoveEnded() {
    _anyEnded = false;
    // Ended tweens are released only after the array is whole again: releasing a callback may
    // run destructors that reach back into the pool.
    size_t kept = 0;
    for (size_t i = 0; i < _records.size(); ++i) {
        TweenRecord& record = _records[i];
        if (record.state == TweenState::Ended) {
            ++_slots[record.slot].generation;
            _freeSlots.push_back(record.slot);
            _removed.push_back(std::move(record));
            continue;
        }
        if (kept != i) _records[kept] = std::move(record);
        _slots[_records[kept].slot].record = static_cast<uint32_t>(kept);
        ++kept;
    }
    _records.erase(_records.begin() + static_cast<std::ptrdiff_t>(kept), _records.end());
    _removed.clear();
}

}  // namespace engine
