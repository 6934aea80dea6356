/*
 * Checks that the server's clock is within the tolerance of the workstation's, comparing plain
 * wall-clock readings.
 */
#include "session/ClockRule.h"

namespace session {

namespace {

// Drops milliseconds and relabels the reading as UTC, so zones never shift the difference.
QDateTime wallClockSeconds(const QDateTime &t)
{
    const QTime time = t.time();
    return QDateTime(t.date(), QTime(time.hour(), time.minute(), time.second()), Qt::UTC);
}

} // namespace

bool serverClockAcceptable(const QDateTime &server, const QDateTime &local)
{
    const qint64 ahead = wallClockSeconds(local).secsTo(wallClockSeconds(server));
    return ahead <= kClockToleranceSeconds && ahead >= -kClockToleranceSeconds;
}

} // namespace session
