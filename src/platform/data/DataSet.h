#pragma once

#include "platform/data/Field.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace data {

enum class DataSetState { Inactive, Browse, Edit, Insert };

// Statements that write a cached row back: ":FIELD" is the field's current
// value, ":OLD_FIELD" its value as read.
struct UpdateSql
{
    QStringList insertSql;
    QStringList modifySql;
    QStringList deleteSql;
    bool isEmpty() const { return insertSql.isEmpty() && modifySql.isEmpty() && deleteSql.isEmpty(); }
};

// The hooks a window sets on a dataset. A hook that throws (Abort for a
// silent stop) cancels the operation it precedes.
struct DataSetEvents
{
    using Handler = std::function<void(DataSet &)>;
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeScroll, afterScroll;
    Handler beforeInsert, onNewRecord, afterInsert;
    Handler beforeEdit, afterEdit;
    Handler beforePost, afterPost;
    Handler beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete;
};

// A buffered dataset: the rows are held in memory once opened, one of them
// is current, and fields read and write the current row. Edits are written
// through an update object, at once or, with cached updates, when applied.
class DataSet : public QObject
{
    Q_OBJECT

public:
    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    DataSetEvents events;

    // Lifecycle
    void open();
    void close();
    void refresh(); // close and open, keeping the current row number where possible
    bool isActive() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }
    bool isEditing() const { return state_ == DataSetState::Edit || state_ == DataSetState::Insert; }

    // Field definitions declared before opening, matched by name.
    void defineField(const FieldDef &def);
    void defineField(const QString &name, FieldType type, const QString &displayFormat = {});
    const QList<FieldDef> &fieldDefs() const { return fieldDefs_; }

    // Fields (names are matched case-insensitively)
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field &field(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
    Field &fieldByName(const QString &name) const; // throws when absent
    Field *findField(const QString &name) const;
    QVariant value(const QString &fieldName) const { return fieldByName(fieldName).value(); }
    QStringList fieldNames() const;

    // Navigation
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    int row() const { return current_; } // -1 when there is no current row
    void setRow(int row);
    void first();
    void last();
    void next();
    void prior();
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    bool locate(const QString &fieldName, const QVariant &value);
    // A value of any row, without moving (for views).
    QVariant valueAt(int row, int fieldIndex) const;

    // Editing
    void insert(); // a new row before the current one
    void append(); // a new row at the end
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    void setFieldValue(int fieldIndex, const QVariant &value); // what Field::setValue calls

    // Writing back
    void setUpdateSql(const UpdateSql &updateSql) { updateSql_ = updateSql; }
    const UpdateSql &updateSql() const { return updateSql_; }
    void setCachedUpdates(bool cached);
    bool cachedUpdates() const { return cachedUpdates_; }
    bool updatesPending() const;
    void applyUpdates();  // runs the pending statements; the log stays until commitUpdates
    void commitUpdates(); // forgets the log: rows are as stored
    void cancelUpdates(); // brings back every row as read

    // Views stop following while disabled (bulk work).
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // Row state for views and RegistroAlterado-style checks.
    QVariant oldValue(int fieldIndex) const;
    bool isFieldModified(int fieldIndex) const;

signals:
    void aboutToReset();
    void reset(); // rows replaced, opened or closed
    void aboutToInsertRow(int row);
    void rowInserted(int row);
    void aboutToRemoveRow(int row);
    void rowRemoved(int row);
    void rowChanged(int row);     // values of a row changed
    void currentChanged(int row); // current row moved
    void stateChanged();

public:
    enum class RowStatus { Unmodified, Inserted, Modified };
    struct Row
    {
        QList<QVariant> values;
        QList<QVariant> original;
        RowStatus status = RowStatus::Unmodified;
    };
    enum class Change { Insert, Modify, Delete };

protected:
    // Subclasses fill the rows and the field list when opened.
    virtual void openRows(QList<FieldDef> &fields, std::vector<Row> &rows) = 0;
    // Writes one change back; the default writes nothing.
    virtual void writeChange(Change change, const Row &row);

private:
    void fire(const DataSetEvents::Handler &handler);
    void checkActive() const;
    void moveTo(int row);
    void startInsert(int at);
    void notifyReset();
    void removeCurrentRow();
    void setState(DataSetState state);

    QList<FieldDef> fieldDefs_;
    std::vector<std::unique_ptr<Field>> fields_;
    QHash<QString, int> fieldIndex_;
    std::vector<Row> rows_;
    std::vector<Row> deleted_;
    std::optional<Row> editBackup_;
    QList<bool> modifiedInEdit_;
    int current_ = -1;
    int rowBeforeInsert_ = -1; // where a cancelled insert returns to
    bool bof_ = true;
    bool eof_ = true;
    DataSetState state_ = DataSetState::Inactive;
    UpdateSql updateSql_;
    bool cachedUpdates_ = false;
    int disableCount_ = 0;
};

} // namespace data
