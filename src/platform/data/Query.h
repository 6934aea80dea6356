#pragma once

#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace data {

// A dataset over an SQL text kept as a list of lines (so that windows can
// rewrite marked lines), with named parameters whose values survive changes
// of the text. Without cached updates an edit is written by the update
// statements when posted; with them, when applied.
class Query : public DataSet
{
    Q_OBJECT

public:
    explicit Query(const Connection &connection, QObject *parent = nullptr);
    Query(const Connection &connection, const QStringList &sql, QObject *parent = nullptr);
    ~Query() override;

    const Connection &connection() const { return connection_; }

    const QStringList &sql() const { return sql_; }
    // Changing the text closes the query.
    void setSql(const QStringList &lines);
    void setSql(const QString &text) { setSql(text.split(u'\n')); }
    const QString &sqlText() const { return text_; }

    // Parameters named in the current text, in order of appearance.
    QStringList paramNames() const;
    bool hasParam(const QString &name) const;
    QVariant param(const QString &name) const;
    // A value given for a name the text does not hold (yet) is kept for
    // when it does.
    void setParam(const QString &name, const QVariant &value);
    void clearParams();

    // Runs the text as a statement that returns no rows.
    int execSql();

private:
    void openRows(QList<FieldDef> &fields, std::vector<Row> &rows) override;
    void writeChange(Change change, const Row &row) override;
    // Prepares the text once per text and parameter typing; binds the values.
    QSqlQuery &bound();
    QVariant valueOrThrow(const QString &name) const;
    QString typeSignature() const;

    Connection connection_;
    QStringList sql_;
    QString text_;
    QVariantHash params_; // keys upper case
    QSqlQuery query_;
    bool prepared_ = false;
    QString preparedSignature_;
    QStringList boundKeys_; // upper-case parameter name of each placeholder
};

} // namespace data
