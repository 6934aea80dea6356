#pragma once

// Where the code of an SQL text is: quoted texts and comments are not code.
// The one walker for everything that scans or rewrites statements.

#include <QStringView>

namespace data {

// Calls onCode(from, to) for each stretch of code and onOther(from, to) for
// each quoted text or comment, in order; together they cover the text.
template<typename Code, typename Other> void forEachSqlPart(QStringView sql, Code onCode, Other onOther)
{
    const qsizetype n = sql.size();
    qsizetype code = 0;
    qsizetype i = 0;
    const auto other = [&](qsizetype end) {
        if (i > code)
            onCode(code, i);
        onOther(i, end);
        i = code = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            const qsizetype close = sql.indexOf(c, i + 1);
            other(close < 0 ? n : close + 1);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            const qsizetype eol = sql.indexOf(u'\n', i);
            other(eol < 0 ? n : eol + 1);
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype close = sql.indexOf(u"*/", i + 2);
            other(close < 0 ? n : close + 2);
        } else {
            ++i;
        }
    }
    if (n > code)
        onCode(code, n);
}

} // namespace data
