#include "platform/tween/TweenSystem.h"

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace {

// Float frame times never sum exactly to a duration; without this a 0.5 s tween could end a frame late.
constexpr double c_EndTolerance = 1e-6;

// Shared by every engine, so that a handle kept across engines (tests make many) never matches a newer tween.
std::uint32_t s_LastSerial = 0;

std::uint32_t NextSerial() {
    if (++s_LastSerial == 0) ++s_LastSerial;
    return s_LastSerial;
}

TweenSystem* RunningTweens() { return Engine::Exists() ? &Engine::Get().System<TweenSystem>() : nullptr; }

}  // namespace

// The handle

bool Tween::IsActive() const {
    TweenSystem* tweens = RunningTweens();
    return tweens && tweens->Find(*this);
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenSystem* tweens = RunningTweens())
        if (TweenSystem::Record* record = tweens->Find(*this)) record->ease = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    TweenSystem* tweens = RunningTweens();
    TweenSystem::Record* record = tweens ? tweens->Find(*this) : nullptr;
    if (!record || record->begun) return *this;
    if (!(seconds >= 0)) {
        Debug::LogError(fmt::format("Tween::SetDelay: seconds must be zero or more, got {}; using 0", seconds));
        seconds = 0;
    }
    record->delay = seconds;
    return *this;
}

Tween Tween::SetUpdate(bool isIndependentUpdate) const {
    if (TweenSystem* tweens = RunningTweens())
        if (TweenSystem::Record* record = tweens->Find(*this)) record->unscaled = isIndependentUpdate;
    return *this;
}

Tween Tween::SetTarget(Object* target) const {
    if (TweenSystem* tweens = RunningTweens())
        if (TweenSystem::Record* record = tweens->Find(*this)) {
            record->target = target;
            record->hasTarget = target != nullptr;
        }
    return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
    if (TweenSystem* tweens = RunningTweens())
        if (TweenSystem::Record* record = tweens->Find(*this)) record->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) const {
    TweenSystem* tweens = RunningTweens();
    if (!tweens || !tweens->Find(*this)) return;
    if (complete)
        tweens->Complete(m_Index);
    else
        tweens->Discard(m_Index);
}

// The system

TweenSystem::Record* TweenSystem::Find(const Tween& tween) {
    if (tween.m_Serial == 0 || tween.m_Index >= m_Records.size()) return nullptr;
    Record& record = m_Records[tween.m_Index];
    if (record.serial != tween.m_Serial) return nullptr;
    if (record.hasTarget && !record.target) {
        Discard(tween.m_Index);
        return nullptr;
    }
    return &record;
}

Tween TweenSystem::Start(std::string_view caller, std::unique_ptr<TweenAction> action, float duration, Object* target) {
    if (!(duration >= 0)) {
        Debug::LogError(fmt::format("{}: duration must be zero or more, got {}; using 0", caller, duration));
        duration = 0;
    }
    std::uint32_t index;
    if (m_Free.empty()) {
        index = std::uint32_t(m_Records.size());
        m_Records.emplace_back();
    } else {
        index = m_Free.back();
        m_Free.pop_back();
    }
    Record& record = m_Records[index];
    record.serial = NextSerial();
    record.action = std::move(action);
    record.duration = duration;
    record.target = target;
    record.hasTarget = target != nullptr;
    m_Active.push_back(index);
    return Tween(index, record.serial);
}

int TweenSystem::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int killed = 0;
    // Tweens that completion callbacks start on the same target survive.
    const size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i) {
        const std::uint32_t index = m_Active[i];
        const Record& record = m_Records[index];
        if (record.serial == 0 || !record.hasTarget || record.target.get() != target) continue;
        ++killed;
        if (complete)
            Complete(index);
        else
            Discard(index);
    }
    return killed;
}

void TweenSystem::SetCapacity(int tweeners, int sequences) {
    if (tweeners < 0 || sequences < 0) {
        Debug::LogError(fmt::format("DOTween::SetTweensCapacity: {} must be zero or more, got {}",
                                    tweeners < 0 ? "tweenersCapacity" : "sequencesCapacity",
                                    tweeners < 0 ? tweeners : sequences));
        return;
    }
    // There are no sequences here; their share is kept as further room for tweens.
    const size_t wanted = size_t(tweeners) + size_t(sequences);
    m_Active.reserve(wanted);
    m_Free.reserve(wanted);
    while (m_Records.size() < wanted) {
        m_Free.push_back(std::uint32_t(m_Records.size()));
        m_Records.emplace_back();
    }
}

void TweenSystem::AfterUpdate() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    // Tweens started by callbacks during the pass land after count and wait for the next frame.
    const size_t count = m_Active.size();
    for (size_t i = 0; i < count; ++i) {
        const std::uint32_t index = m_Active[i];
        if (m_Records[index].serial == 0) continue;
        Step(index, m_Records[index].unscaled ? unscaled : scaled);
    }
    Recycle();
}

void TweenSystem::Step(std::uint32_t index, float dt) {
    Record& record = m_Records[index];
    if (record.hasTarget && !record.target) {
        Discard(index);
        return;
    }
    if (dt <= 0) return;
    record.elapsed += dt;
    const double running = record.elapsed - record.delay;
    if (running + c_EndTolerance < 0) return;
    if (!EnsureBegun(index)) return;
    if (running + c_EndTolerance >= record.duration) {
        Complete(index);
        return;
    }
    if (record.action) record.action->Apply(float(std::max(running, 0.0) / record.duration), record.ease);
}

bool TweenSystem::EnsureBegun(std::uint32_t index) {
    Record& record = m_Records[index];
    if (record.begun) return true;
    record.begun = true;
    if (record.action) record.action->Begin();
    return record.serial != 0;
}

void TweenSystem::Complete(std::uint32_t index) {
    if (!EnsureBegun(index)) return;
    Record& record = m_Records[index];
    // Dead before the last write, so that its own setter or callback cannot complete or kill it again.
    record.serial = 0;
    if (record.action) record.action->Apply(1, record.ease);
    const std::function<void()> callback = std::move(record.onComplete);
    if (callback) callback();
}

void TweenSystem::Discard(std::uint32_t index) { m_Records[index].serial = 0; }

void TweenSystem::Recycle() {
    // Dropping an action or a callback runs the destructors of what they captured, which may start tweens;
    // so the lists are made whole first and the dead records freed after.
    std::vector<Record> dead;
    size_t kept = 0;
    for (const std::uint32_t index : m_Active) {
        Record& record = m_Records[index];
        if (record.serial != 0) {
            m_Active[kept++] = index;
            continue;
        }
        dead.push_back(std::move(record));
        record = Record{};
        m_Free.push_back(index);
    }
    m_Active.resize(kept);
}
