#pragma once
#include <string>
#include <vector>

#include "framework/structure/SingletonMB.h"

namespace QuilloPackages::Tech::Times {

class Timer;

/// Drives the running timers in every fixed step and counts the player's days and sessions (in BinaryPrefs).
/// Listing changes are queued and applied at the start of the next step; for one timer the last call wins,
/// so a timer restarted within a step keeps running.
class TimeManager : public SingletonMB<TimeManager> {
public:
    static constexpr const char* c_LastDayKey = "TimeManager_LastDay";
    static constexpr const char* c_DayCountKey = "TimeManager_DayCount";
    static constexpr const char* c_SessionCountKey = "TimeManager_SessionCount";
    static constexpr const char* c_DailySessionCountKey = "TimeManager_DailySessionCount";

    /// Shown after a number of days, hours, minutes or seconds.
    std::string suffixDays = "d";
    std::string suffixHours = "h";
    std::string suffixMinutes = "m";
    std::string suffixSeconds = "s";

    void AddTimer(Timer& timer);
    void RemoveTimer(Timer& timer);
    /// Unlists a timer that is being destroyed, at once.
    void Forget(const Timer& timer);

    /// Today becomes the last day and the three counters start again at 1.
    void ResetValues();
    int DayCount() const;
    int SessionCount() const;
    int DailySessionCount() const;
    /// Today's local date as a day number counted from 30 December 1899, as the saved last day is.
    static double Today();

    void Awake() override;
    void FixedUpdate() override;
    void Visit(Archive& archive) override;

private:
    void CountSession();

    std::vector<Timer*> m_Timers;
    std::vector<Timer*> m_TimersToAdd;
    std::vector<Timer*> m_TimersToRemove;
};

}  // namespace QuilloPackages::Tech::Times
