#pragma once
// A small page-layout engine for A4 reports: a table (columns and rows of cell texts) broken over pages, an
// optional day chart, picture and title blocks, and short scripts of drawing commands in millimetres, painted
// into a document's pages (units of 0.01 mm).
//
// Script lines join their fields with "||": "LINE||width||style||x1||y1||x2||y2", "FILLBOX||x||y||w||h||colour",
// "BOX||x||y||w||h||colour", "TABLE" (ignored), "TXTC||text||x||y||height||style||width||colour", and any other
// line "text||x||y||height||style||width". Height >= 0 is a character height in mm, below 0 a size in points;
// style adds bold (1), italic (2), underline (4); width -1 right-aligns at x, 0 starts at x, above 0 centres in
// that many mm. Colours are Windows colour numbers.
#include "dayrecords/core/dayChart.h"
#include "platform/report/document.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

class QPainter;

// A number of a script: "," or "." as the decimal separator (when both occur the first one separates
// thousands); a text without digits, or one that does not read, is 0.
double ParseScriptNumber(const QString &text);
// Field n (from 1) of a script line; the last field when the line has fewer.
QString GetScriptField(const QString &line, int n);

struct MojColumn {
    QString caption;
    int x = 0;
    int width = 0;           // relative; scaled to the table's width
    int alignment = 0;       // 0 centred; n > 0 left n mm in; n < 0 right |n| mm in
    int left = 0, right = 0; // laid out, in units
};

class TMojPrinter {
public:
    TMojPrinter();

    report::Document *PreviewTarget = nullptr;
    QString PrinterName; // the system printer by name; empty keeps the current one
    bool ShowPreview = false;
    int Orientation = 1; // 0 portrait, 1 landscape
    double MarginLeft = 0, MarginRight = 0, MarginTop = 0, MarginBottom = 0;
    int HeadingLines = 1, RowLines = 1;
    double LineFactor = 1.3;
    double TotalsGap = 1.3;
    int FirstPageNumber = 0;

    std::vector<MojColumn> Columns;
    std::vector<QStringList> Rows;

    bool ChartHeader = false;
    QStringList ChartRows;
    DayAxis ChartAxis;       // the day's length: its rows are told on it
    QString ChartHeaderText; // title||label 1||value 1||label 2||value 2||label 3||value 3
    double ChartTop = 20, ChartHeight = 30, LegendHeight = 21;
    DayChartColors ChartColors;
    bool ChartSums2x2 = true;

    bool LogoHeader = false;
    QString LogoFile;
    bool NoLogo = false;
    double LogoHeaderHeight = 20, LogoLeft = 2, LogoTop = 2, LogoMaxWidth = -1;
    bool RepeatLogoHeader = false;

    bool TitleBlock = false;
    QString Title, Subtitle, Label1, Value1, Label2, Value2;
    bool TitleLogo = false;
    QString TitleLogoFile;
    bool RepeatTitleBlock = false;

    bool TextBlock = false;
    QStringList TextBlockLines;
    double TextBlockHeight = 60;
    bool LineUnderTextBlock = false;

    bool BodyBlock = false;
    QStringList BodyScript;
    double BodyBlockHeight = 50;

    bool BottomBlock = false;
    QStringList BottomScript;
    double BottomBlockHeight = 20;

    bool LineAboveBlock = false, LineBelowBlock = false;
    bool PageFooter = false, FooterDate = false, FooterPageNumber = false;

    bool AlternateRows = false;
    QColor EvenRowColor, OddRowColor, EvenRowFontColor, OddRowFontColor;
    QColor RowColor, RowFontColor;
    bool GroupedRows = false;
    QColor GroupColor, GroupFontColor;
    QColor HeadingColor, HeadingFontColor;
    QColor TotalsColor, TotalsFontColor;

    // The time the footer prints, taken by Render.
    QDateTime RenderTime;

    void SetLineCounts(int headingLines, int rowLines);
    // Empties the rows, the columns and the text block.
    void Clear();
    void AddColumn(const QString &caption, int x, int width, int alignment);
    void AddRow(const QStringList &cells);

    // Lays everything out on new pages of PreviewTarget.
    void Render();

private:
    class Layout;
};
