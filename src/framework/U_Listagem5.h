#pragma once

#include "framework/U_Relatorio_Default5.h"

class QTableView;

namespace framework {

// The quick listing: one line per record of a grid's dataset, one column per
// grid column under the grid's titles and widths, built at run time on the
// default page frame.
class TF_Listagem5 : public TF_Relatorio_Default5
{
public:
    // What kind of grid the listing copies: a classic data grid and a table
    // view print every column (hidden ones too), a banded view only the
    // visible ones; the two views right-align text and date-time columns too.
    enum class Source { Grid, TableView, BandedTableView };

    explicit TF_Listagem5(LogoProvider logo = companyLogoProvider());

    report::Band *ColumnHeaderBand1 = nullptr;
    report::Band *DetailBand1 = nullptr;

    // Builds the columns from `grid` (whose model is a dataset model, maybe
    // behind proxies). Without a dataset the listing stays without columns.
    // A column that does not fit a portrait page turns the page; one that
    // does not fit a landscape page is left out and the next is tried.
    void CriaRelatorio(QTableView *grid, Source source = Source::Grid);

    // The grid's pixels on the page (screen pixels of 1/96 inch).
    static double pixelsToMm(double pixels) { return pixels * 25.4 / 96.0; }
};

} // namespace framework
