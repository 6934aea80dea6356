#pragma once

// Small helpers shared by the benchmarks: open a scratch database on either
// backend and time a piece of work as the median of several runs.

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace bench {

// SQLite in a temporary folder, or the PostgreSQL server named by
// ORVIK_PG_HOST / ORVIK_PG_PORT / ORVIK_PG_USER (a fresh database).
struct ScratchDatabase
{
    QString connectionName;
    QString pgDatabase;
    QTemporaryDir dir;
    bool ok = false;

    ScratchDatabase(const QString &backend, const QString &name);
    ~ScratchDatabase();
};

// Times two variants of the same work, alternating them so that neither
// profits from the order (caches, file growth); returns both medians.
inline std::pair<double, double> pairedMedianMs(int runs, const std::function<void()> &setup,
                                                const std::function<void()> &first, const std::function<void()> &second)
{
    std::vector<double> a, b;
    for (int i = 0; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            if (setup)
                setup();
            const bool firstNow = (i + which) % 2 == 0;
            QElapsedTimer t;
            t.start();
            (firstNow ? first : second)();
            (firstNow ? a : b).push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return {a[a.size() / 2], b[b.size() / 2]};
}

inline double medianMs(int runs, const std::function<void()> &setup, const std::function<void()> &work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace bench
