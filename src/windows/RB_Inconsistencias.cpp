/*
 * Fills an in-memory table with one row per listed inconsistency (error, type, and a solution with
 * any history suggestions appended), then lays out a report over that table. The report has a page
 * header with title, user and column titles, a group header on TIPO, a detail band with error and
 * solution memos, and a summary with the detail count. The lines arrive already in type order,
 * which the grouping relies on. The constructor does all the work; the table and the report are
 * members of the same object, and the report reads the table through a pointer.
 */
#include "windows/RB_Inconsistencias.h"

#include "import/MessageText.h"
#include "platform/data/Field.h"

namespace windows {

// Rebuilds the solution text the check writes for each unmapped history ('D' as Débito, anything
// else as Crédito) and tests it as a prefix of solucao. The match must end at the end of solucao
// or before a character that is not a letter or digit. The first match decides: no suggestions
// gives an empty string; otherwise each suggestion is printed with code, text and percentage,
// joined by "; ". Example: a confidence of 0.875 gives qRound(87.5) = 88 and "(88%)", and
// beginsWith adds "*" after the text.
QString RB_Inconsistencias::suggestionsText(const QString &solucao, const QList<import::UnmappedHistory> &unmapped)
{
    for (const import::UnmappedHistory &u : unmapped) {
        // The check's own solution text names the line's type and text.
        const QString named = import::messages::fill(
            import::messages::text::historyMissingSolution,
            {u.tipo == u'D' ? QStringLiteral("Débito") : QStringLiteral("Crédito"), u.historico});
        if (!solucao.startsWith(named) ||
            (solucao.size() > named.size() && solucao.at(named.size()).isLetterOrNumber()))
            continue;
        if (u.suggestions.isEmpty())
            return {};
        QStringList items;
        for (const import::SuggestedHistory &s : u.suggestions)
            items << (s.fromDescription ? tr("%1 pela descrição \"%2\" (%3%)")
                                        : tr("%1 pela correspondência \"%2\" (%3%)"))
                         .arg(s.codigoHistoricoBancario)
                         .arg(s.historicoCorrespondente + (s.beginsWith ? QStringLiteral("*") : QString()))
                         .arg(qRound(s.confidence * 100.0));
        return tr("Sugestões: %1").arg(items.join(QStringLiteral("; ")));
    }
    return {};
}

RB_Inconsistencias::RB_Inconsistencias(const QList<import::ListedInconsistency> &lines, const QString &user,
                                       const QList<import::UnmappedHistory> &unmapped)
    : table_({data::FieldDef(QStringLiteral("ERRO"), data::FieldType::Memo),
              data::FieldDef(QStringLiteral("SOLUCAO"), data::FieldType::Memo),
              data::FieldDef(QStringLiteral("TIPO"), data::FieldType::String)}),
      report_(tr("Relatório de Inconsistências"))
{
    // The table must be open before rows are appended; each row is appended, filled and posted in
    // turn.
    table_.open();
    for (const import::ListedInconsistency &l : lines) {
        table_.append();
        table_.fieldByName(QStringLiteral("ERRO")).setValue(import::messages::shown(l.erro));
        // Matched against the stored solution text, not the text messages::shown produces for
        // printing.
        const QString suggestions = suggestionsText(l.solucao, unmapped);
        table_.fieldByName(QStringLiteral("SOLUCAO"))
            .setValue(QString(import::messages::shown(l.solucao) +
                              (suggestions.isEmpty() ? QString() : QStringLiteral("\n") + suggestions)));
        table_.fieldByName(QStringLiteral("TIPO")).setValue(import::messages::shown(l.tipo));
        table_.post();
    }

    report_.page.marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);
    const double width = report_.page.bodyWidthMm();
    // Two equal columns with a 4 mm gutter; the column titles and the detail memos both use these
    // positions.
    const double half = (width - 4) / 2;
    report_.setDataSet(&table_);

    // 24 mm header: title 0..9, user 9..14, column titles 16..22, rule at 22.
    report::Band &header = report_.addBand(report::BandKind::PageHeader, 24, QStringLiteral("PageHeader"));
    header.addLabel({0, 0, width, 9}, tr("Relatório de Inconsistências"))
        .setPointSize(14)
        .setBold()
        .setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    header.addLabel({0, 9, width, 5}, tr("Usuário: %1").arg(user))
        .setPointSize(8)
        .setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header.addLabel({0, 16, half, 6}, tr("Erro")).setBold();
    header.addLabel({half + 4, 16, half, 6}, tr("Solução")).setBold();
    header.addLine({0, 22, width, 1}, report::LineSide::Top, 0.4);

    report::Band &group = report_.addBand(report::BandKind::GroupHeader, 10, QStringLiteral("GroupHeader"));
    // A new group header is printed under the type text held in TIPO.
    group.groupField = QStringLiteral("TIPO");
    group.addFrame({0, 1.5, width, 7});
    group.addLabel({2, 1.5, 14, 7}, tr("Tipo:")).setBold();
    group.addDataText({16, 1.5, width - 18, 7}, &table_, QStringLiteral("TIPO")).setBold();

    report::Band &detail = report_.addBand(report::BandKind::Detail, 7, QStringLiteral("Detail"));
    detail.addDataMemo({0, 1, half, 5}, &table_, QStringLiteral("ERRO"));
    detail.addDataMemo({half + 4, 1, half, 5}, &table_, QStringLiteral("SOLUCAO"));

    report::Band &summary = report_.addBand(report::BandKind::Summary, 12, QStringLiteral("Summary"));
    summary.addLine({0, 1, width, 1}, report::LineSide::Top, 0.4);
    summary.addLabel({0, 3, 90, 6}, tr("Número de inconsistências encontradas: ")).setBold();
    // Counts the printed detail rows, i.e. the inconsistencies; "0" is the number format.
    summary.addSystemText({90, 3, 30, 6}, report::SystemField::DetailCount, QStringLiteral("0")).setBold();
}

} // namespace windows
