/*
 * Runs coroutines as timed sequences owned by components. A `co_await` stores in the promise what
 * is waited for and suspends; the scheduler keeps the frames in start order and resumes those
 * whose wait is over, in one pass after Update and one in each fixed step. Start runs a sequence
 * to its first wait at once, and awaiting another Coroutine starts it as a child. Since a sequence
 * may start or stop others while it runs, stopped entries are only marked and leave the list once
 * no resume or walk is in progress.
 */
#include "platform/core/Coroutine.h"

#include <algorithm>
#include <exception>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

// Waits

namespace {
// Ready asks for a count greater than `frame`, so no wait ends in the frame or fixed step it began
// in. With fixedStepCount at 5, a wait begun during a step stores 5 and passes at count 6; one
// begun outside stores 4 and passes in the next step, which still runs at count 5.
CoroutineWait MakeWait(CoroutineWait::Kind kind) {
    const Clock& clock = Engine::Get().clock();
    CoroutineWait wait;
    wait.kind = kind;
    wait.frame = clock.frameCount;
    // The step count grows at the end of each step: during a step it still counts the steps before it,
    // so outside one the next step is already due and must not be skipped.
    if (kind == CoroutineWait::Kind::FixedStep) wait.frame = clock.fixedStepCount - (clock.inFixedStep ? 0 : 1);
    return wait;
}
}  // namespace

void Coroutine::promise_type::unhandled_exception() {
    Debug::LogError("An exception escaped a coroutine", owner);
    std::terminate();
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds w) {
    wait = MakeWait(CoroutineWait::Kind::Seconds);
    wait.until = Time::time() + double(w.seconds);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = MakeWait(CoroutineWait::Kind::Realtime);
    wait.until = Time::realtimeSinceStartup() + double(w.seconds);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(NextFrame) {
    wait = MakeWait(CoroutineWait::Kind::Frame);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(NextFixedStep) {
    wait = MakeWait(CoroutineWait::Kind::FixedStep);
    return {};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitUntil w) {
    wait = MakeWait(CoroutineWait::Kind::Until);
    wait.predicate = std::move(w.predicate);
    return {};
}

Coroutine::promise_type::ChildAwaiter Coroutine::promise_type::await_transform(Coroutine child) {
    // The child runs to its first wait here and may reallocate the entries, but this promise lives
    // in the coroutine frame and does not move. An id of 0 means the child has already ended, so
    // the parent goes on without suspending.
    CoroutineHandle id = Engine::Get().coroutines().Start(*owner, std::move(child));
    wait = MakeWait(CoroutineWait::Kind::Child);
    wait.child = id;
    return ChildAwaiter{id == 0};
}

Coroutine& Coroutine::operator=(Coroutine&& other) noexcept {
    if (this != &other) {
        if (m_Handle) m_Handle.destroy();
        m_Handle = std::exchange(other.m_Handle, {});
    }
    return *this;
}

Coroutine::~Coroutine() {
    if (m_Handle) m_Handle.destroy();
}

// Scheduler

CoroutineScheduler::~CoroutineScheduler() {
    for (Entry& entry : m_Entries)
        if (entry.handle) entry.handle.destroy();
}

CoroutineHandle CoroutineScheduler::Start(Component& owner, Coroutine coroutine) {
    Coroutine::Handle handle = coroutine.Release();
    if (!handle) return 0;
    handle.promise().owner = &owner;
    CoroutineHandle id = m_NextId++;
    m_Entries.push_back({id, handle});
    ++owner.m_CoroutineCount;
    // The entry and the owner's count are in place before the first run, because that run may
    // already finish or stop the sequence.
    Resume(m_Entries.size() - 1);
    return IsRunning(id) ? id : 0;
}

CoroutineScheduler::Entry* CoroutineScheduler::FindEntry(CoroutineHandle handle) {
    // Entries are in start order, so ids are sorted.
    auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), handle,
                               [](const Entry& e, CoroutineHandle h) { return e.id < h; });
    return it != m_Entries.end() && it->id == handle ? &*it : nullptr;
}

bool CoroutineScheduler::IsRunning(CoroutineHandle handle) const {
    auto* self = const_cast<CoroutineScheduler*>(this);
    Entry* entry = self->FindEntry(handle);
    return entry && !entry->stopped;
}

void CoroutineScheduler::Stop(CoroutineHandle handle) {
    Entry* entry = FindEntry(handle);
    if (!entry || entry->stopped) return;
    entry->stopped = true;
    Component* owner = entry->handle.promise().owner;
    --owner->m_CoroutineCount;
    // Read before the frame is destroyed, as the wait lives in its promise.
    CoroutineHandle child =
        entry->handle.promise().wait.kind == CoroutineWait::Kind::Child ? entry->handle.promise().wait.child : 0;
    // A sequence may stop itself; its frame is freed once it has suspended.
    if (std::find(m_Running.begin(), m_Running.end(), handle) == m_Running.end()) {
        entry->handle.destroy();
        entry->handle = {};
    }
    // A child does not outlive the parent that waits for it. The reverse does not hold: a parent
    // whose child was stopped goes on.
    if (child) Stop(child);
    Compact();
}

void CoroutineScheduler::StopAll(const Component& owner) {
    // Stop compacts the list when no resume runs; held off until the walk ends, no entry slides into the
    // slot just stopped and escapes the walk.
    ++m_Depth;
    for (size_t i = 0; i < m_Entries.size(); ++i)
        if (!m_Entries[i].stopped && m_Entries[i].handle.promise().owner == &owner) Stop(m_Entries[i].id);
    --m_Depth;
    Compact();
}

bool CoroutineScheduler::Ready(const CoroutineWait& wait, bool fixedStep) const {
    const Clock& clock = Engine::Get().clock();
    using Kind = CoroutineWait::Kind;
    if (fixedStep) return wait.kind == Kind::FixedStep && clock.fixedStepCount > wait.frame;
    // Tested before the switch, so a predicate is not called in the frame its wait began.
    if (wait.kind == Kind::FixedStep || clock.frameCount <= wait.frame) return false;
    switch (wait.kind) {
        case Kind::Seconds:
            return clock.time >= wait.until;
        case Kind::Realtime:
            return clock.realtime >= wait.until;
        case Kind::Until:
            return wait.predicate();
        case Kind::Child:
            // Covers a child that was stopped; one that finishes resumes its parent from Resume.
            return !IsRunning(wait.child);
        default:
            return true;
    }
}

void CoroutineScheduler::Resume(size_t index) {
    Entry& entry = m_Entries[index];
    CoroutineHandle id = entry.id;
    Coroutine::Handle handle = entry.handle;
    m_Running.push_back(id);
    ++m_Depth;
    handle.resume();  // may start or stop others, reallocating m_Entries
    --m_Depth;
    m_Running.pop_back();
    // `entry` may dangle by now, hence the new look-up. It finds the entry even if stopped
    // meanwhile, as the raised depth kept Compact from erasing it.
    Entry* after = FindEntry(id);
    if (handle.done() || after->stopped) {
        const bool finished = !after->stopped;
        // For a stopped sequence, Stop has already lowered the count.
        if (finished) --handle.promise().owner->m_CoroutineCount;
        after->stopped = true;
        handle.destroy();
        after->handle = {};
        // A sequence waiting for this one goes on in the same pass, as if the nested steps were its own.
        if (finished) {
            // The parent started earlier and stands before the child, so a pass has already gone
            // by it and would come back only in a later frame. The loop must end after the nested
            // Resume, which may have compacted the list.
            for (size_t i = 0; i < m_Entries.size(); ++i) {
                const CoroutineWait& wait = m_Entries[i].handle ? m_Entries[i].handle.promise().wait : CoroutineWait{};
                if (!m_Entries[i].stopped && wait.kind == CoroutineWait::Kind::Child && wait.child == id) {
                    Resume(i);
                    break;
                }
            }
        }
    }
    Compact();
}

void CoroutineScheduler::Compact() {
    if (m_Depth == 0) std::erase_if(m_Entries, [](const Entry& e) { return e.stopped; });
}

void CoroutineScheduler::ResumeAfterUpdate() {
    // Sequences started during this pass already ran to their first wait.
    CoroutineHandle last = m_NextId;
    // Held up for the whole walk, so that no Resume compacts the list and shifts entries under
    // `i`.
    ++m_Depth;
    for (size_t i = 0; i < m_Entries.size() && m_Entries[i].id < last; ++i)
        if (!m_Entries[i].stopped && Ready(m_Entries[i].handle.promise().wait, false)) Resume(i);
    --m_Depth;
    Compact();
}

void CoroutineScheduler::ResumeFixedStep() {
    CoroutineHandle last = m_NextId;
    ++m_Depth;
    for (size_t i = 0; i < m_Entries.size() && m_Entries[i].id < last; ++i)
        if (!m_Entries[i].stopped && Ready(m_Entries[i].handle.promise().wait, true)) Resume(i);
    --m_Depth;
    Compact();
}
