#pragma once

#include "platform/data/Connection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>

namespace data {

// A statement's text as the data layer takes it: one entry per line.
QStringList sqlLines(std::initializer_list<const char16_t *> lines);
QStringList sqlLines(const QString &text);

// The named parameters of an SQL text, in order of first appearance.
// ":NAME" outside quotes and comments; "::" (a PostgreSQL cast) is not one.
QStringList parameterNames(const QString &sql);

// A statement ready for QSqlQuery: positional "?" placeholders and the
// parameter name behind each one (a name may stand several times).
struct PositionalSql
{
    QString text;
    QStringList order;
};

// "?" for Qt SQL; "$1", "$2"... for statements sent to libpq directly.
enum class Placeholders { Question, Numbered };

// Rewrites ":NAME" to a positional placeholder. On PostgreSQL a date or
// date-time value is written as a typed placeholder, so server functions
// overloaded on dates and numbers resolve; everything else stays untyped as
// the server infers it.
PositionalSql toPositional(const QString &sql, Backend backend, const std::function<QVariant(const QString &)> &valueOf,
                           Placeholders style = Placeholders::Question);

// The value as the backend's driver must receive it (dates as ISO text,
// null values kept null).
QVariant toDriverValue(const QVariant &value, Backend backend);

} // namespace data
