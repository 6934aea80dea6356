#pragma once

#include <QDateTime>

namespace session {

// How far the database server's clock may be from the workstation's before
// the statement window refuses to open modally: 3 hours either way, both
// ends included.
inline constexpr qint64 kClockToleranceSeconds = 3 * 60 * 60;

// Whether the two clocks agree within the tolerance. Both are taken as wall
// clock readings (time zones ignored) at whole seconds, the server's
// resolution.
bool serverClockAcceptable(const QDateTime &server, const QDateTime &local);

} // namespace session
