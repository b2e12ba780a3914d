#pragma once
#include <vector>

#include "platform/core/Coroutine.h"

/// Runs the sequences of every component in the order they were started.
class CoroutineScheduler {
public:
    CoroutineScheduler() = default;
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;
    ~CoroutineScheduler();

    /// Runs it to its first wait; returns 0 when it finished during that first run.
    CoroutineHandle Start(Component& owner, Coroutine coroutine);
    bool IsRunning(CoroutineHandle handle) const;
    void Stop(CoroutineHandle handle);
    void StopAll(const Component& owner);

    /// Resumes sequences waiting for a frame, seconds, real time, a predicate or a finished child.
    void ResumeAfterUpdate();
    /// Resumes sequences waiting for the next fixed step.
    void ResumeFixedStep();

private:
    struct Entry {
        CoroutineHandle id;
        Coroutine::Handle handle;
        bool stopped = false;
    };
    bool Ready(const CoroutineWait& wait, bool fixedStep) const;
    void Resume(size_t index);
    void Compact();
    Entry* FindEntry(CoroutineHandle handle);

    std::vector<Entry> m_Entries;
    CoroutineHandle m_NextId = 1;
    std::vector<CoroutineHandle> m_Running;  // sequences inside resume(), innermost last
    int m_Depth = 0;                         // resumes in progress; compaction waits until none is
};
