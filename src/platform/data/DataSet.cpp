/*
 * Keeps a dataset's rows in memory and tracks one current row that fields read and write. open
 * asks the subclass for rows and fields, overlays the declared field definitions, coerces values
 * and snapshots each row as read. Navigation moves the current index, keeps the bof/eof flags and
 * fires the scroll hooks. Edits are either written at once through writeChange on post or delete,
 * or, with cached updates, recorded in row status and a deleted list until applyUpdates,
 * commitUpdates or cancelUpdates. Row signals for views are held back while controls are disabled,
 * and enableControls then sends one full reset.
 */
#include "platform/data/DataSet.h"

#include "platform/data/Connection.h"

namespace data {

DataSet::DataSet(QObject *parent) : QObject(parent) {}

DataSet::~DataSet() = default;

void DataSet::fire(const DataSetEvents::Handler &handler)
{
    // An unset hook is skipped. A hook's exception propagates and stops the calling operation at
    // that point.
    if (handler)
        handler(*this);
}

void DataSet::checkActive() const
{
    if (!isActive())
        throw DatabaseError(QStringLiteral("Operação não permitida com o conjunto de dados fechado."));
}

void DataSet::setState(DataSetState state)
{
    // Repeated states emit nothing.
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged();
}

void DataSet::notifyReset()
{
    if (disableCount_ == 0)
        emit reset();
}

void DataSet::defineField(const FieldDef &def)
{
    // Redeclaring a name, in any letter case, replaces the earlier definition in its place, so
    // names stay unique.
    for (FieldDef &existing : fieldDefs_) {
        if (existing.name.compare(def.name, Qt::CaseInsensitive) == 0) {
            existing = def;
            return;
        }
    }
    fieldDefs_.append(def);
}

void DataSet::defineField(const QString &name, FieldType type, const QString &displayFormat)
{
    FieldDef def;
    def.name = name;
    def.type = type;
    def.displayFormat = displayFormat;
    defineField(def);
}

void DataSet::open()
{
    if (isActive())
        return;
    fire(events.beforeOpen);
    QList<FieldDef> fields;
    std::vector<Row> rows;
    // The subclass fills locals, so if it throws, the previous fields and rows are left untouched.
    openRows(fields, rows);

    fields_.clear();
    fieldIndex_.clear();
    for (int i = 0; i < fields.size(); ++i) {
        FieldDef def = fields[i];
        // What the window declared wins over what the database reported.
        for (const FieldDef &declared : std::as_const(fieldDefs_)) {
            if (declared.name.compare(def.name, Qt::CaseInsensitive) != 0)
                continue;
            if (declared.type != FieldType::Unknown)
                def.type = declared.type;
            def.displayLabel = declared.displayLabel;
            def.displayFormat = declared.displayFormat;
            def.visible = declared.visible;
            def.readOnly = declared.readOnly;
        }
        fields_.push_back(std::make_unique<Field>(this, i, def));
        // Keys are upper-cased, which is why findField upper-cases the name it looks up.
        fieldIndex_.insert(def.name.toUpper(), i);
    }
    for (Row &row : rows) {
        for (int i = 0; i < row.values.size(); ++i) {
            const Field &field = *fields_[static_cast<std::size_t>(i)];
            // Coercion happens before the snapshot, so a row nobody edited has original equal to
            // values.
            if (!field.holdsOwnType(std::as_const(row.values)[i]))
                row.values[i] = field.coerce(std::as_const(row.values)[i]);
        }
        row.original = row.values;
    }
    if (disableCount_ == 0)
        emit aboutToReset();
    rows_ = std::move(rows);
    deleted_.clear();
    editBackup_.reset();
    // The first row becomes current with bof set; eof is set only when there are no rows.
    current_ = rows_.empty() ? -1 : 0;
    bof_ = true;
    eof_ = rows_.empty();
    setState(DataSetState::Browse);
    notifyReset();
    emit currentChanged(current_);
    fire(events.afterOpen);
    if (!rows_.empty())
        fire(events.afterScroll);
}

void DataSet::close()
{
    if (!isActive())
        return;
    fire(events.beforeClose);
    if (disableCount_ == 0)
        emit aboutToReset();
    rows_.clear();
    deleted_.clear();
    editBackup_.reset();
    current_ = -1;
    bof_ = eof_ = true;
    setState(DataSetState::Inactive);
    notifyReset();
    fire(events.afterClose);
}

void DataSet::refresh()
{
    const int keep = current_;
    close();
    open();
    // Row 0 or no row needs no move, because open already lands on row 0. If row 7 was current and
    // the reopened set has 5 rows, row 4 becomes current, and the scroll hooks fire.
    if (keep > 0 && !rows_.empty())
        setRow(std::min(keep, recordCount() - 1));
}

Field &DataSet::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw DatabaseError(QStringLiteral("Campo '%1' não encontrado.").arg(name));
    return *f;
}

Field *DataSet::findField(const QString &name) const
{
    const auto it = fieldIndex_.constFind(name.toUpper());
    return it == fieldIndex_.cend() ? nullptr : fields_[static_cast<std::size_t>(*it)].get();
}

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (const auto &f : fields_)
        names.append(f->name());
    return names;
}

QVariant DataSet::valueAt(int row, int fieldIndex) const
{
    // Out-of-range coordinates give a null value instead of throwing.
    if (row < 0 || row >= recordCount() || fieldIndex < 0 || fieldIndex >= fieldCount())
        return {};
    return rows_[static_cast<std::size_t>(row)].values.value(fieldIndex);
}

QVariant DataSet::oldValue(int fieldIndex) const
{
    if (current_ < 0)
        return {};
    // original holds the value as read, or as of the last immediate post.
    return rows_[static_cast<std::size_t>(current_)].original.value(fieldIndex);
}

bool DataSet::isFieldModified(int fieldIndex) const
{
    return isEditing() && modifiedInEdit_.value(fieldIndex);
}

// Navigation ---------------------------------------------------------------

void DataSet::moveTo(int row)
{
    // A pending edit is posted first; if post throws, the position does not change.
    checkActive();
    if (isEditing())
        post();
    if (rows_.empty()) {
        bof_ = eof_ = true;
        return;
    }
    // With 3 rows, 10 becomes 2 and -5 becomes 0. Moving to the current row fires nothing.
    row = std::clamp(row, 0, recordCount() - 1);
    if (row == current_)
        return;
    fire(events.beforeScroll);
    current_ = row;
    emit currentChanged(current_);
    fire(events.afterScroll);
}

void DataSet::setRow(int row)
{
    moveTo(row);
    // Both flags are cleared even at either end, unless the set is empty.
    bof_ = eof_ = rows_.empty();
}

void DataSet::first()
{
    moveTo(0);
    bof_ = true;
    eof_ = rows_.empty();
}

void DataSet::last()
{
    moveTo(recordCount() - 1);
    eof_ = true;
    bof_ = rows_.empty();
}

void DataSet::next()
{
    checkActive();
    // At the last row, next only posts and sets eof without moving.
    if (current_ + 1 >= recordCount()) {
        if (isEditing())
            post();
        eof_ = true;
        return;
    }
    moveTo(current_ + 1);
    bof_ = eof_ = false;
}

void DataSet::prior()
{
    checkActive();
    if (current_ <= 0) {
        if (isEditing())
            post();
        bof_ = true;
        return;
    }
    moveTo(current_ - 1);
    bof_ = eof_ = false;
}

bool DataSet::locate(const QString &fieldName, const QVariant &value)
{
    const Field &f = fieldByName(fieldName);
    const QVariant wanted = f.coerce(value);
    for (int r = 0; r < recordCount(); ++r) {
        const QVariant v = rows_[static_cast<std::size_t>(r)].values.value(f.index());
        // A row matches when both values are null, or when they are equal as variants or as
        // strings; for example, 5 and "5" match. The first matching row from the top wins.
        if (v.isNull() == wanted.isNull() && (v.isNull() || v == wanted || v.toString() == wanted.toString())) {
            setRow(r);
            return true;
        }
    }
    return false;
}

// Editing ------------------------------------------------------------------

void DataSet::startInsert(int at)
{
    checkActive();
    if (isEditing())
        post();
    fire(events.beforeInsert);
    // beforeScroll fires only when some row was current to leave.
    if (current_ >= 0)
        fire(events.beforeScroll);
    Row row;
    row.values = QList<QVariant>(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        row.values[i] = fields_[static_cast<std::size_t>(i)]->coerce(QVariant());
    row.original = row.values;
    row.status = RowStatus::Inserted;
    // Clamping lets recordCount() mean "at the end".
    at = std::clamp(at, 0, recordCount());
    rowBeforeInsert_ = current_;
    if (disableCount_ == 0)
        emit aboutToInsertRow(at);
    rows_.insert(rows_.begin() + at, row);
    current_ = at;
    bof_ = eof_ = false;
    modifiedInEdit_ = QList<bool>(fieldCount(), false);
    editBackup_.reset();
    if (disableCount_ == 0)
        emit rowInserted(at);
    setState(DataSetState::Insert);
    emit currentChanged(current_);
    // If onNewRecord throws, cancel removes the new row before the exception is rethrown, and
    // afterInsert and afterScroll are skipped.
    try {
        fire(events.onNewRecord);
    } catch (...) {
        cancel();
        throw;
    }
    fire(events.afterInsert);
    fire(events.afterScroll);
}

void DataSet::insert()
{
    // Inserting at the current index puts the new row before it; an empty set inserts at 0.
    startInsert(current_ < 0 ? 0 : current_);
}

void DataSet::append()
{
    startInsert(recordCount());
}

void DataSet::edit()
{
    checkActive();
    if (isEditing())
        return;
    if (current_ < 0)
        throw DatabaseError(QStringLiteral("Não há registro para alterar."));
    fire(events.beforeEdit);
    // The whole row is kept, status included, so cancel restores it exactly.
    editBackup_ = rows_[static_cast<std::size_t>(current_)];
    modifiedInEdit_ = QList<bool>(fieldCount(), false);
    setState(DataSetState::Edit);
    fire(events.afterEdit);
}

void DataSet::setFieldValue(int fieldIndex, const QVariant &value)
{
    if (!isEditing())
        throw DatabaseError(QStringLiteral("O conjunto de dados não está em edição ou inclusão."));
    // The row and field index are used unchecked; callers must pass a valid field index while a
    // row is current.
    Row &row = rows_[static_cast<std::size_t>(current_)];
    row.values[fieldIndex] = fields_[static_cast<std::size_t>(fieldIndex)]->coerce(value);
    // The field is flagged even if the new value equals the old one.
    modifiedInEdit_[fieldIndex] = true;
    if (disableCount_ == 0)
        emit rowChanged(current_);
}

void DataSet::post()
{
    if (!isEditing())
        return;
    fire(events.beforePost);
    Row &row = rows_[static_cast<std::size_t>(current_)];
    const bool inserting = state_ == DataSetState::Insert;
    if (!cachedUpdates_) {
        // If writeChange throws, the state stays Edit or Insert and the row keeps its unsaved
        // values.
        writeChange(inserting ? Change::Insert : Change::Modify, row);
        row.original = row.values;
        row.status = RowStatus::Unmodified;
    } else if (!inserting && row.status == RowStatus::Unmodified) {
        row.status = RowStatus::Modified;
    }
    editBackup_.reset();
    setState(DataSetState::Browse);
    fire(events.afterPost);
}

void DataSet::cancel()
{
    if (!isEditing())
        return;
    fire(events.beforeCancel);
    // The edit is over before the rows signal: a listener that posts the row
    // it leaves must not post the one being dropped.
    const bool inserting = state_ == DataSetState::Insert;
    // The state is set directly, and stateChanged is emitted once at the end, after the rows are
    // restored.
    state_ = DataSetState::Browse;
    if (inserting) {
        removeCurrentRow();
        // For example, appending while on row 1 of 3 inserts at 3. Removing that row leaves row 2
        // current, so the dataset moves back to row 1. If the remembered row is no longer valid,
        // it stays where removal put it.
        if (rowBeforeInsert_ >= 0 && rowBeforeInsert_ < recordCount() && rowBeforeInsert_ != current_) {
            current_ = rowBeforeInsert_;
            emit currentChanged(current_);
        }
    } else if (editBackup_) {
        rows_[static_cast<std::size_t>(current_)] = *editBackup_;
        if (disableCount_ == 0)
            emit rowChanged(current_);
    }
    editBackup_.reset();
    emit stateChanged();
    fire(events.afterCancel);
}

void DataSet::deleteRecord()
{
    checkActive();
    // Deleting an unposted insert simply drops it.
    if (state_ == DataSetState::Insert) {
        cancel();
        return;
    }
    if (current_ < 0)
        throw DatabaseError(QStringLiteral("Não há registro para excluir."));
    if (state_ == DataSetState::Edit)
        cancel();
    fire(events.beforeDelete);
    const Row row = rows_[static_cast<std::size_t>(current_)];
    if (!cachedUpdates_)
        writeChange(Change::Delete, row);
    else if (row.status != RowStatus::Inserted)
        deleted_.push_back(row);
    removeCurrentRow();
    fire(events.afterDelete);
    if (current_ >= 0)
        fire(events.afterScroll);
}

// Writing back -------------------------------------------------------------

void DataSet::writeChange(Change, const Row &) {}

void DataSet::setCachedUpdates(bool cached)
{
    if (cachedUpdates_ == cached)
        return;
    // Leaving cached mode is refused while changes are pending.
    if (!cached && updatesPending())
        throw DatabaseError(QStringLiteral("Há alterações pendentes no conjunto de dados."));
    cachedUpdates_ = cached;
}

bool DataSet::updatesPending() const
{
    if (!deleted_.empty())
        return true;
    for (const Row &row : rows_)
        if (row.status != RowStatus::Unmodified)
            return true;
    return false;
}

void DataSet::applyUpdates()
{
    checkActive();
    if (isEditing())
        post();
    // Deletes run first, then inserts and modifies in row order. The log is not cleared, so a
    // failed apply can be run again.
    for (const Row &row : deleted_)
        writeChange(Change::Delete, row);
    for (const Row &row : rows_) {
        if (row.status == RowStatus::Inserted)
            writeChange(Change::Insert, row);
        else if (row.status == RowStatus::Modified)
            writeChange(Change::Modify, row);
    }
}

void DataSet::commitUpdates()
{
    deleted_.clear();
    // No signals are emitted, since the values themselves do not change.
    for (Row &row : rows_) {
        row.original = row.values;
        row.status = RowStatus::Unmodified;
    }
}

void DataSet::cancelUpdates()
{
    if (isEditing())
        cancel();
    if (disableCount_ == 0)
        emit aboutToReset();
    // Inserted rows are dropped, and kept rows get their values as read. Deleted rows come back at
    // the end, not at their old positions.
    std::vector<Row> kept;
    for (Row &row : rows_) {
        if (row.status == RowStatus::Inserted)
            continue;
        row.values = row.original;
        row.status = RowStatus::Unmodified;
        kept.push_back(std::move(row));
    }
    for (Row &row : deleted_) {
        row.values = row.original;
        row.status = RowStatus::Unmodified;
        kept.push_back(std::move(row));
    }
    deleted_.clear();
    rows_ = std::move(kept);
    // The old index is clamped into the new range, and an empty set gives -1.
    current_ = rows_.empty() ? -1 : std::min(std::max(current_, 0), recordCount() - 1);
    bof_ = eof_ = rows_.empty();
    notifyReset();
    emit currentChanged(current_);
}

void DataSet::removeCurrentRow()
{
    const int removed = current_;
    if (disableCount_ == 0)
        emit aboutToRemoveRow(removed);
    rows_.erase(rows_.begin() + removed);
    // The next row becomes current, or the new last row when the last one was removed.
    current_ = rows_.empty() ? -1 : std::min(removed, recordCount() - 1);
    bof_ = eof_ = rows_.empty();
    if (disableCount_ == 0)
        emit rowRemoved(removed);
    emit currentChanged(current_);
}

void DataSet::disableControls()
{
    ++disableCount_;
}

void DataSet::enableControls()
{
    // Extra calls at zero are ignored. Reaching zero sends a full reset, because views missed the
    // row signals in between.
    if (disableCount_ > 0 && --disableCount_ == 0) {
        emit aboutToReset();
        emit reset();
        emit currentChanged(current_);
    }
}

} // namespace data
