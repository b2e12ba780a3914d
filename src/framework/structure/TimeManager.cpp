/*
 * AddTimer and RemoveTimer only edit two queues, which FixedUpdate merges into the running list
 * before stepping it; Forget alone takes a timer out of that list at once. The lists borrow their
 * timers, so a destroyed one has to be forgotten. Apart from this, Awake counts a session by
 * comparing the saved day with the local date. The counters have no copy in memory: their getters
 * read BinaryPrefs.
 */
#include "framework/structure/TimeManager.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "framework/persistence/BinaryPrefs.h"
#include "framework/structure/Timer.h"
#include "platform/core/Archive.h"
#include "platform/core/Time.h"

namespace QuilloPackages::Tech::Times {
namespace {
bool Contains(const std::vector<Timer*>& list, const Timer* timer) {
    return std::find(list.begin(), list.end(), timer) != list.end();
}

// Days from 1 January 1970 for a proleptic Gregorian date (Howard Hinnant's days_from_civil).
long DaysFromCivil(int year, unsigned month, unsigned day) {
    // Years start in March here, so the leap day comes last: January 1970 belongs to year 1969.
    year -= month <= 2;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    // Days since 1 March: that date gives 0, and 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // For 1 January 1970, era 4 and day 135080 of it give 584388 + 135080 - 719468 = 0.
    return era * 146097 + long(dayOfEra) - 719468;
}
// 30 December 1899, day 0 of the saved dates, counted from 1 January 1970.
constexpr long c_DateOrigin = -25569;
}  // namespace

void TimeManager::AddTimer(Timer& timer) {
    std::erase(m_TimersToRemove, &timer);
    if (!Contains(m_Timers, &timer) && !Contains(m_TimersToAdd, &timer)) m_TimersToAdd.push_back(&timer);
}

void TimeManager::RemoveTimer(Timer& timer) {
    std::erase(m_TimersToAdd, &timer);
    if (Contains(m_Timers, &timer) && !Contains(m_TimersToRemove, &timer)) m_TimersToRemove.push_back(&timer);
}

void TimeManager::Forget(const Timer& timer) {
    std::erase(m_Timers, &timer);
    std::erase(m_TimersToAdd, &timer);
    std::erase(m_TimersToRemove, &timer);
}

void TimeManager::FixedUpdate() {
    // The queues never share a timer, as each call erases it from the other one. A timer added by
    // a handler below waits for the next step.
    m_Timers.insert(m_Timers.end(), m_TimersToAdd.begin(), m_TimersToAdd.end());
    m_TimersToAdd.clear();
    for (Timer* timer : m_TimersToRemove) std::erase(m_Timers, timer);
    m_TimersToRemove.clear();
    if (m_Timers.empty()) return;
    // A timer's handlers may destroy other timers, which unlists them at once: step a copy, skipping those.
    const std::vector<Timer*> stepping = m_Timers;
    for (Timer* timer : stepping)
        if (Contains(m_Timers, timer)) timer->Update(Time::fixedDeltaTime());
}

void TimeManager::Awake() { CountSession(); }

void TimeManager::CountSession() {
    const double lastDay = BinaryPrefs::GetDouble(c_LastDayKey, 0);
    // Any other day counts as new, even an earlier one after the clock was set back; floor drops a
    // time of day, so 45000.75 matches 45000.
    const bool newDay = lastDay == 0 || std::floor(lastDay) != Today();
    if (newDay) {
        BinaryPrefs::SetDouble(c_LastDayKey, Today());
        BinaryPrefs::SetInt(c_DayCountKey, DayCount() + 1);
        BinaryPrefs::SetInt(c_DailySessionCountKey, 1);
    } else {
        BinaryPrefs::SetInt(c_DailySessionCountKey, DailySessionCount() + 1);
    }
    BinaryPrefs::SetInt(c_SessionCountKey, SessionCount() + 1);
}

// Starts at 1, not 0, since the session under way counts: another one today makes both session
// counters 2 and leaves the day count at 1.
void TimeManager::ResetValues() {
    BinaryPrefs::SetDouble(c_LastDayKey, Today());
    BinaryPrefs::SetInt(c_DayCountKey, 1);
    BinaryPrefs::SetInt(c_SessionCountKey, 1);
    BinaryPrefs::SetInt(c_DailySessionCountKey, 1);
}

int TimeManager::DayCount() const { return BinaryPrefs::GetInt(c_DayCountKey, 0); }
int TimeManager::SessionCount() const { return BinaryPrefs::GetInt(c_SessionCountKey, 0); }
int TimeManager::DailySessionCount() const { return BinaryPrefs::GetInt(c_DailySessionCountKey, 0); }

double TimeManager::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return double(DaysFromCivil(local.tm_year + 1900, unsigned(local.tm_mon + 1), unsigned(local.tm_mday)) -
                  c_DateOrigin);
}

void TimeManager::Visit(Archive& archive) {
    archive.Field("suffixDays", suffixDays);
    archive.Field("suffixHours", suffixHours);
    archive.Field("suffixMinutes", suffixMinutes);
    archive.Field("suffixSeconds", suffixSeconds);
}

REGISTER_COMPONENT(TimeManager)

}  // namespace QuilloPackages::Tech::Times
