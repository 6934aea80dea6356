#pragma once

#include "platform/report/Report.h"

#include <QCoreApplication>
#include <QImage>
#include <QString>
#include <memory>

namespace data {
class DataSet;
}

namespace windows {

// The two reports of the statement list window, laid out on A4 landscape.
// They are built afresh for each print, so their captions follow the
// language of the moment.

// The header values of the check report, as the list window shows them.
struct CheckReportHeader
{
    QString company;
    QString date;
    QString account;
    QString bank;
    QString agency;
    QString situation;
    QString user;
    QImage logo; // null: printed without a logo
};

class ExtratoBancarioReports
{
    Q_DECLARE_TR_FUNCTIONS(windows::ExtratoBancarioReports)

public:
    // "Listagem": one line per statement of `list` in the order it holds
    // its rows; the bank, agency and account lines read the current row of
    // `account`.
    static std::unique_ptr<report::Report> listing(const data::DataSet &list, const data::DataSet &account,
                                                   const QString &user);
    // "Conferência": one line per item of `items`.
    static std::unique_ptr<report::Report> checkReport(const data::DataSet &items,
                                                       const CheckReportHeader &headerValues);

private:
    struct Column
    {
        const char *title;
        const char *field;
        double width;
        bool right;
        QString format;
    };
    static std::unique_ptr<report::Report> newReport(const QString &title);
    // The column titles and the detail line, left to right.
    static void addColumns(report::Report &r, const data::DataSet &dataSet, std::initializer_list<Column> list);
    // User, issue time and page number under a rule.
    static void addFooter(report::Report &r, const QString &user);
};

} // namespace windows
