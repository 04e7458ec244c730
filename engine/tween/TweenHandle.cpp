/*
 * Carries out a handle's operations on the pooled record it refers to. Each call locks the weak
 * pool pointer and looks the record up again through Live, so a handle that outlived its tween or
 * the pool finds null and leaves everything as it is. The options write straight into the record,
 * while Kill goes through the pool.
 */
#include "engine/tween/TweenHandle.h"

#include <algorithm>

#include "engine/tween/internal/TweenPool.h"

namespace engine {
namespace {

/// The tween behind the handle while it has not ended, or null.
TweenRecord* Live(const std::shared_ptr<TweenPool>& pool, uint32_t slot, uint32_t generation) {
    if (!pool) return nullptr;
    TweenRecord* record = pool->Find(slot, generation);
    // A record can still be found after its tween has ended or its life flag has been cleared;
    // both count as gone here.
    if (!record || record->state == TweenState::Ended || !record->life->alive) return nullptr;
    return record;
}

}  // namespace

bool TweenHandle::IsActive() const {
    return Live(_pool.lock(), _slot, _generation) != nullptr;
}

bool TweenHandle::IsPlaying() const {
    const TweenRecord* record = Live(_pool.lock(), _slot, _generation);
    return record && record->state == TweenState::Playing;
}

void TweenHandle::Kill(bool complete) {
    // The local pointer holds the pool for the whole call, since it is used again after the
    // lookup.
    auto pool = _pool.lock();
    if (TweenRecord* record = Live(pool, _slot, _generation)) pool->Kill(*record, complete);
}

void TweenHandle::Pause() {
    if (TweenRecord* record = Live(_pool.lock(), _slot, _generation)) record->state = TweenState::Paused;
}

void TweenHandle::Play() {
    if (TweenRecord* record = Live(_pool.lock(), _slot, _generation)) record->state = TweenState::Playing;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (TweenRecord* record = Live(_pool.lock(), _slot, _generation)) {
        record->ease = ease;
        // Without this a curve set earlier would stay selected; whichever SetEase overload is
        // called last decides.
        record->useCurve = false;
    }
    return *this;
}

TweenHandle& TweenHandle::SetEase(const AnimationCurve& curve) {
    if (TweenRecord* record = Live(_pool.lock(), _slot, _generation)) {
        record->Extras().curve = curve;
        record->useCurve = true;
    }
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    if (TweenRecord* record = Live(_pool.lock(), _slot, _generation)) {
        // Every negative count is stored as -1, the single mark for endless, and 0 is raised to 1.
        record->loops = count < 0 ? -1 : std::max(count, 1);
        record->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool realTime) {
    if (TweenRecord* record = Live(_pool.lock(), _slot, _generation)) record->realTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (TweenRecord* record = Live(_pool.lock(), _slot, _generation)) record->delay = std::max(seconds, 0.f);
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    // An empty function is stored as a null pointer, so it also removes a callback set before.
    if (TweenRecord* record = Live(_pool.lock(), _slot, _generation))
        record->Extras().onUpdate =
            callback ? std::make_shared<const std::function<void()>>(std::move(callback)) : nullptr;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(TweenCallback callback) {
    // A new callback replaces the earlier one. If the tween is already gone, the callback is
    // destroyed without having run.
    if (TweenRecord* record = Live(_pool.lock(), _slot, _generation))
        record->Extras().onComplete = std::move(callback);
    return *this;
}

}  // namespace engine
