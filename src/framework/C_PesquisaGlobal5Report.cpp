/*
 * A multiple-choice form of the fifth lookup, driven by a caller that fills parametrosPesquisa and
 * calls Open. Open wraps the caller's statement as a derived table followed by where and order
 * markers, opens it, and finds an optional active-flag column and, with multiple selection, a
 * column named SEL. It then lays out the grid columns and the search list. Marks are edited in the
 * query's cached rows through the nested Model's check boxes, the three mark buttons or a double
 * click, and on OK chosenValues turns the result column into text. The parameters are reset on a
 * run that is not accepted, after the values are read, and on any failure, so each Open needs them
 * filled again.
 */
#include "framework/C_PesquisaGlobal5Report.h"

#include "framework/DBGrid.h"
#include "framework/SqlMarkers.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"
#include "platform/widgets/ErrorHook.h"
#include "platform/widgets/MessageBox.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace framework {

namespace {

// Set for both the active and the inactive palette groups, so the selected row keeps this colour
// when the grid loses focus.
const QColor kSelectedBackground(10, 36, 106);

bool isMarked(const QVariant &value)
{
    // A mark only counts when its text is '1' after trimming: 1 and ' 1' count, while 0, null and
    // 2 do not.
    return value.toString().trimmed() == u"1";
}

// The text of a returned value: dates as the module shows them.
QString resultText(const QVariant &value)
{
    if (value.isNull())
        return {};
    // Dates and date-times are written day/month/year, null gives an empty string, and any other
    // value uses QVariant's own text.
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return value.toString();
}

// Pictures of the three selection buttons: a ticked box, an empty box,
// and a box half ticked.
QIcon markIcon(int kind)
{
    QPixmap picture(20, 20);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x3a, 0x6e), 1.4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3.5, 3.5, 13, 13), 2, 2);
    QPen tick(QColor(0x1b, 0x7a, 0x2e), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Kind 0 draws a tick and kind 2 a filled lower-right triangle; any other kind, such as the 1
    // used for clearing all marks, leaves only the empty box.
    if (kind == 0) {
        p.setPen(tick);
        p.drawPolyline(QPolygonF{QPointF(6.5, 10), QPointF(9, 13), QPointF(14, 6.5)});
    } else if (kind == 2) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1f, 0x3a, 0x6e));
        p.drawPolygon(QPolygonF{QPointF(5, 15), QPointF(15, 5), QPointF(15, 15)});
    }
    return QIcon(picture);
}

} // namespace

// The grid's model: the selection column as a check box on "SEL", text
// colours by row.
class TF_PesquisaGlobal5Report::Model : public data::DataSetModel
{
public:
    Model(data::DataSource *source, TF_PesquisaGlobal5Report *dialog)
        : data::DataSetModel(source, dialog), dialog_(dialog)
    {
        setReadOnly(true);
        onError = widgets::reportError;
    }

    // The check box exists only in view column 0, and only when multiple selection is on and Open
    // found a SEL column.
    bool isSelectionColumn(const QModelIndex &index) const
    {
        return index.column() == 0 && dialog_->multiple_ && !dialog_->selField_.isEmpty();
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (isSelectionColumn(index)) {
            // The check state is derived from the cell's stored value through isMarked, and the
            // cell's text is suppressed so only the box shows.
            if (role == Qt::CheckStateRole)
                return isMarked(data::DataSetModel::data(index, Qt::EditRole)) ? Qt::Checked : Qt::Unchecked;
            if (role == Qt::DisplayRole)
                return QVariant();
        }
        // The text colour comes from the dialog for the whole row, so an inactive row is red in
        // every column.
        if (role == Qt::ForegroundRole && index.isValid())
            return dialog_->cellTextColour(index.row());
        return data::DataSetModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = data::DataSetModel::flags(index);
        if (isSelectionColumn(index))
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

    // Only a check-box toggle in the selection column is accepted. The row is made current, edited
    // and posted, storing 1 or 0 in the SEL field of the cached rows. If the guarded block does
    // not run to its end, done stays false and setData reports no change.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::CheckStateRole || !isSelectionColumn(index))
            return false;
        bool done = false;
        widgets::guarded([&] {
            data::DataSet &ds = *dataSet();
            ds.setRow(index.row());
            ds.edit();
            ds.fieldByName(dialog_->selField_).setValue(value.toInt() == Qt::Checked ? 1 : 0);
            ds.post();
            done = true;
        });
        return done;
    }

private:
    TF_PesquisaGlobal5Report *dialog_;
};

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(ConnectionProvider connection, QWidget *parent)
    : LookupDialog(Variant::Five, std::move(connection), parent,
                   // The list keeps its statement's order: a search rebuilds
                   // the text from the statement.
                   Parts{[this](data::DataSource *source) { return new Model(source, this); }, false})
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    resize(700, 460);
    // The base built the grid model through the factory passed in Parts, so the model is this
    // class's Model.
    model_ = static_cast<Model *>(gridModel());
    auto *layout = static_cast<QVBoxLayout *>(this->layout());

    pnlAtivo = new QWidget(Panel1);
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    auto *activeRow = new QHBoxLayout(pnlAtivo);
    activeRow->setContentsMargins(6, 0, 0, 0);
    chkAtivos = new QCheckBox(pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    activeRow->addWidget(chkAtivos);
    activeRow->addWidget(chkInativos);
    // The Ativos/Inativos boxes sit at the end of the inherited search panel; Open shows them only
    // when an active-flag column is found.
    Panel1->addTrailingWidget(pnlAtivo, 0);

    cxGrid1DBTableView1 = DBGrid1;
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->parentWidget()->layout()->setContentsMargins(8, 4, 8, 4);
    cxGrid1DBTableView1->setAlternatingRowColors(false);
    QPalette selection = cxGrid1DBTableView1->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        selection.setColor(group, QPalette::Highlight, kSelectedBackground);
        selection.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    cxGrid1DBTableView1->setPalette(selection);
    cxGrid1DBTableView1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    // The mark buttons are added after the grid in the dialog's layout; Open shows them only with
    // multiple selection.
    pnlMultiplasSelecao = new QFrame(this);
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto *marks = new QHBoxLayout(pnlMultiplasSelecao);
    marks->setContentsMargins(8, 0, 8, 6);
    marks->setSpacing(2);
    const auto markButton = [this, marks](const char *name, int kind) {
        auto *button = new QToolButton(pnlMultiplasSelecao);
        button->setObjectName(QString::fromLatin1(name));
        button->setIcon(markIcon(kind));
        button->setIconSize(QSize(20, 20));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        marks->addWidget(button);
        return button;
    };
    b_SelecionarTodos = markButton("b_SelecionarTodos", 0);
    b_DesmarcarTodos = markButton("b_DesmarcarTodos", 1);
    b_InverterSelecao = markButton("b_InverterSelecao", 2);
    marks->addStretch(1);
    layout->addWidget(pnlMultiplasSelecao);

    // chkAtivosClick, chkInativosClick: a click by the user searches again.
    const auto search = [this] { widgets::guarded([this] { B_LocalizaClick(); }); };
    connect(chkAtivos, &QCheckBox::clicked, this, search);
    connect(chkInativos, &QCheckBox::clicked, this, search);
    connect(b_SelecionarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
    connect(b_DesmarcarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
    connect(b_InverterSelecao, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);

    retranslateUi();
    // parametrosPesquisa starts at its defaults before any caller fills it.
    resetParameters(); // FormCreate
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report() = default;

void TF_PesquisaGlobal5Report::setUpQuery(data::Query &query)
{
    // Marks are edited in memory: cached, with nothing to write back. The
    // columns are laid out by Open, not on every open.
    query.setCachedUpdates(true);
}

void TF_PesquisaGlobal5Report::retranslateUi()
{
    LookupDialog::retranslateUi();
    chkAtivos->setText(tr("Ativos"));
    chkInativos->setText(tr("Inativos"));
    b_SelecionarTodos->setToolTip(tr("Selecionar Todos"));
    b_DesmarcarTodos->setToolTip(tr("Desmarcar Todos"));
    b_InverterSelecao->setToolTip(tr("Inverter Seleção"));
}

void TF_PesquisaGlobal5Report::resetParameters()
{
    parametrosPesquisa = TParametrosPesquisa();
}

QStringList TF_PesquisaGlobal5Report::statementText() const
{
    // For a statement 'SELECT A, ATIVO FROM T', the lines are 'SELECT T.*  FROM (', then the
    // statement, then ') T ', then the where and order marker lines. Wrapping it as derived table
    // T lets conditions name the statement's columns or aliases directly.
    QStringList lines{QStringLiteral("SELECT T.*  FROM (")};
    lines << sql_.split(u'\n') << QStringLiteral(") T ") << whereMarker() << orderByMarker();
    return lines;
}

std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    try {
        // Taken as a copy, because resetParameters inside the run replaces the member.
        const TParametrosPesquisa p = parametrosPesquisa;
        multiple_ = p.utilizaMultiplasSelecao;
        sql_ = p.Sql;
        selField_.clear();

        // The selection panel and column.
        pnlMultiplasSelecao->setVisible(multiple_);

        // The active-flag column.
        activeField_ = p.nomeCampoAtivo;
        // With no column named by the caller, the text 'ATIVO' anywhere in the statement, in any
        // case, turns the filter on with column ATIVO; 'SELECT COD, INATIVO FROM T' matches as
        // well.
        if (activeField_.isEmpty() && sql_.toUpper().contains(u"ATIVO"))
            activeField_ = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!activeField_.isEmpty());

        // The text, opened.
        data::Query &query = openStatement(statementText());
        showSearch(true);

        // Search columns and view columns.
        QStringList names = query.fieldNames();
        if (!activeField_.isEmpty()) {
            // Replaced by the query's own spelling of the name, so the case-sensitive indexOf
            // below finds it.
            if (const data::Field *f = query.findField(activeField_))
                activeField_ = f->name();
        }
        // A SEL column in first position is preferred; otherwise the loop keeps the last column
        // named SEL in any case.
        if (multiple_ && !names.isEmpty() && names.first().toUpper() == u"SEL")
            selField_ = names.first();
        else if (multiple_) {
            for (const QString &name : std::as_const(names))
                if (name.toUpper() == u"SEL")
                    selField_ = name;
        }
        QList<data::DataSetModel::Column> columns;
        // With multiple selection, view column c shows statement column c. Without it, view column
        // 0 stays unbound and column c shows statement column c-1: statement (COD, NOME) gives
        // view columns ('', COD, NOME, '', ...) up to ViewColumns, followed by the active column.
        const int first = multiple_ ? 0 : 1;
        for (int c = 0; c < ViewColumns; ++c) {
            const int f = c - first;
            columns.append({f >= 0 && f < names.size() ? names.at(f) : QString(), {}, {}});
        }
        // The active column always sits at index ViewColumns, after all the statement-bound
        // columns.
        columns.append({activeField_, {}, {}}); // grdAtivo
        if (multiple_)
            columns[0].title = QStringLiteral(" "); // the selection column has no caption
        model_->setColumns(columns);

        // Without the active flag the list is one shorter, and the view
        // hides its columns from that length on (one further along without
        // the selection column): the last statement column, which is the
        // flag when the statement ends with it. Also hidden: grdAtivo, the
        // columns without a statement column, and the selection column
        // without multiple selection.
        const int activePos = activeField_.isEmpty() ? -1 : static_cast<int>(names.indexOf(activeField_));
        if (activePos >= 0)
            names.removeAt(activePos);
        // For example, statement (COD, NOME, ATIVO) without multiple selection reduces names to
        // (COD, NOME), so hideFrom is 3. View columns 1 and 2 (COD, NOME) stay visible, while
        // column 3 (ATIVO) and every later column are hidden.
        const int hideFrom = static_cast<int>(names.size()) + (multiple_ ? 0 : 1);
        for (int c = 0; c < columns.size(); ++c) {
            const bool unbound = columns.at(c).field.isEmpty();
            const bool beyond = c >= hideFrom;
            cxGrid1DBTableView1->setColumnHidden(c, unbound || beyond || (c == 0 && !multiple_));
        }

        // Column widths.
        QHeaderView *header = cxGrid1DBTableView1->horizontalHeader();
        // More than three statement columns, not counting the flag, are sized to their contents
        // and left resizable; three or fewer share the grid's width.
        if (names.size() > 3) {
            header->setSectionResizeMode(QHeaderView::Interactive);
            cxGrid1DBTableView1->resizeColumnsToContents();
        } else {
            header->setSectionResizeMode(QHeaderView::Stretch);
        }
        // The check-box column is fixed at 28 pixels whichever mode was chosen above.
        if (multiple_) {
            header->setSectionResizeMode(0, QHeaderView::Fixed);
            cxGrid1DBTableView1->setColumnWidth(0, 28);
        }

        // The search list without "SEL"; preselections.
        if (!selField_.isEmpty())
            names.removeAll(selField_);
        // QVariant::toInt gives 0 for a default that is missing or not a number.
        setSearchColumns(names, p.DefaultField.toInt(), p.DefaultOperator.toInt());

        // the result column, counted without the selection column
        QStringList resultFields = query.fieldNames();
        if (!selField_.isEmpty())
            resultFields.removeAll(selField_);
        // Positions are counted without SEL, so statement (SEL, COD, NOME) with ResultField 2
        // picks NOME; a ResultField out of range or not a number gives an empty name.
        resultField_ = resultFields.value(p.ResultField.toInt() - 1);

        // The modal run.
        std::optional<QStringList> values;
        // The values are read inside the run, before the parameters are reset; values stays
        // nullopt unless the callback runs.
        runModal([&] {
            values = chosenValues();
            resetParameters();
        });
        return values;
    } catch (...) {
        // Any exception reaching here, such as a statement that fails to open, resets the
        // parameters and gives nullopt, which differs from the empty list chosenValues gives for
        // an empty result.
        resetParameters();
        return std::nullopt;
    }
}

std::optional<QStringList> TF_PesquisaGlobal5Report::chosenValues() const
{
    const data::Query &query = *currentQuery();
    QStringList values;
    if (!query.isActive() || query.isEmpty())
        return values;
    const data::Field *result = query.findField(resultField_);
    if (!result)
        throw data::DatabaseError(QStringLiteral("Coluna de resultado inexistente"));
    // A single-choice run, or a result of exactly one row, returns the current row's value whether
    // it is marked or not. Otherwise only marked rows count, in row order, and with none marked
    // the list is empty.
    if (!multiple_ || query.recordCount() == 1) {
        values << resultText(result->value());
        return values;
    }
    // Marks are read by position from the cached rows, without moving the current row.
    const int sel = query.fieldByName(selField_).index();
    for (int row = 0; row < query.recordCount(); ++row) {
        if (isMarked(query.valueAt(row, sel)))
            values << resultText(query.valueAt(row, result->index()));
    }
    return values;
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent *event)
{
    LookupDialog::showEvent(event);
    // Each showing starts from 'active only', whatever the boxes held when the dialog last closed.
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The first search once the modal run is under way, so that a one-row
    // result can end it.
    QMetaObject::invokeMethod(
        this, [this] { widgets::guarded([this] { B_LocalizaClick(); }); }, Qt::QueuedConnection);
}

void TF_PesquisaGlobal5Report::done(int result)
{
    // A cancel or close without OK clears the parameters here; after an accepted run, Open clears
    // them once the values are read.
    if (result != QDialog::Accepted)
        resetParameters();
    QDialog::done(result);
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // While the Ativos/Inativos boxes are shown, at least one must be ticked; otherwise the search
    // stops with a message and the grid stays as it was.
    if (!pnlAtivo->isHidden() && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        widgets::message(widgets::MessageKind::Information, tr("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                         QMessageBox::Ok, {}, this);
        return;
    }
    LookupDialog::B_LocalizaClick();
}

QStringList TF_PesquisaGlobal5Report::searchStatement(const QString &whereLine)
{
    QStringList lines = withLookupCondition(statementText(), whereLine);
    // Only 'Ativos' ticked appends ' AND ATIVO = 1 ' and only 'Inativos' appends ' AND ATIVO = 0
    // '; both ticked append an empty line, so rows of both states are listed.
    if (!pnlAtivo->isHidden()) {
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            lines << QStringLiteral(" AND ") + activeField_ + QStringLiteral(" = 1 ");
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            lines << QStringLiteral(" AND ") + activeField_ + QStringLiteral(" = 0 ");
        else
            lines << QString();
    }
    return lines;
}

void TF_PesquisaGlobal5Report::DBGrid1DblClick()
{
    widgets::guarded([this] {
        data::Query &query = Query();
        // With multiple selection, the current row is also marked before accepting, so it is among
        // the returned values even when no other row was ticked.
        if (multiple_ && !selField_.isEmpty() && query.isActive() && !query.isEmpty()) {
            query.edit();
            query.fieldByName(selField_).setValue(1);
            query.post();
        }
        B_OKClick();
    });
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    markRows(Mark::All);
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    markRows(Mark::None);
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    markRows(Mark::Invert);
}

void TF_PesquisaGlobal5Report::markRows(Mark mark)
{
    widgets::guarded([&] {
        data::Query &query = Query();
        if (!query.isActive())
            query.open();
        // Without a SEL column there is nothing to mark, so the buttons do nothing.
        if (query.isEmpty() || selField_.isEmpty())
            return;
        // The loop moves the current row through every row in turn, so the row the user was on is
        // put back at the end.
        const int remembered = query.row();
        data::Field &sel = query.fieldByName(selField_);
        for (int row = 0; row < query.recordCount(); ++row) {
            query.setRow(row);
            query.edit();
            switch (mark) {
            case Mark::All:
                sel.setValue(1);
                break;
            case Mark::None:
                sel.setValue(0);
                break;
            case Mark::Invert:
                // Invert uses the same '1' test as the check box, so any other stored value,
                // including null, becomes 1.
                sel.setValue(isMarked(sel.value()) ? 0 : 1);
                break;
            }
            query.post();
        }
        query.setRow(remembered);
    });
}

QColor TF_PesquisaGlobal5Report::cellTextColour(int row) const
{
    const data::Query *query = currentQuery();
    // Every row is black while the active filter is hidden or the query is not open.
    if (pnlAtivo->isHidden() || activeField_.isEmpty() || !query || !query->isActive())
        return Qt::black;
    const data::Field *active = query->findField(activeField_);
    // Any flag other than '1' after trimming, including null and 0, makes the row red; if the flag
    // column is missing from the query, every row stays black.
    if (active && query->valueAt(row, active->index()).toString().trimmed() != u"1")
        return Qt::red;
    return Qt::black;
}

} // namespace framework
