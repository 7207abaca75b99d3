#pragma once
// The print template: a declarative XML document of our own that the clinic
// edits by hand or in the designer. It holds layout and references to data
// only; there are no scripts, no SQL and no file access, so a template taken
// from anywhere cannot do more than draw. The format:
//
//   <report name="处方单">
//     <page paper="A4" orientation="portrait" margin-left="10" margin-top="10"
//           margin-right="10" margin-bottom="10" font-family="WenQuanYi Micro Hei" font-size="10"/>
//     <title height="20"> objects </title>
//     <page-header height="8"> objects </page-header>
//     <page-footer height="8"> objects </page-footer>
//     <dataset name="F_B">
//       <header height="7" repeat="yes"> objects </header>   (printed again on every new page)
//       <data height="6"> objects </data>                    (once per row)
//       <footer height="7"> objects </footer>
//     </dataset>
//     <summary height="20"> objects </summary>
//   </report>
//
// Objects, positioned in millimetres from the band's top-left corner:
//   <text x y width height font-family font-size bold italic underline color
//         align="left|center|right" valign="top|middle|bottom" wrap="yes|no"
//         stretch="yes|no" border="all|none|left top right bottom" border-width
//         border-color fill padding>text with [expressions]</text>
//   <image x y width height field="F_A.alias" keep-aspect="yes|no">base64 PNG/JPEG</image>
//   <line x1 y1 x2 y2 width color/>
//   <rect x y width height border-width border-color fill/>
//
// Expressions inside a text: [F_A.alias], [F_B.alias|format], [PAGE], [PAGES],
// [LINE], [SUM(F_C.alias)], each with an optional |format; "[[" is a literal "[".

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

// The limits a template must keep. A template is outside input (a file that
// someone hands over), so it is read with hard bounds on every dimension.
struct TReportTemplateLimits
{
    static constexpr qint64 MaxBytes = 2 * 1024 * 1024;
    static constexpr int MaxElements = 20000;
    static constexpr int MaxDepth = 4;
    static constexpr int MaxTextChars = 64 * 1024;
    static constexpr int MaxImageBytes = 1024 * 1024;
    // Decoded pixels of all inline pictures of one template together: a
    // small compressed file can claim a picture of gigabytes.
    static constexpr qint64 MaxImagePixels = 50 * 1000 * 1000;
};

struct TReportFont
{
    QString Family;
    double Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor Color = Qt::black;
};

// One part of a text: literal text or an expression.
struct TReportExpr
{
    enum Kind { Literal, Field, Page, Pages, Line, Sum };
    Kind ExprKind = Literal;
    QString Text;    // Literal
    QString DataSet; // Field, Sum
    QString Alias;   // Field, Sum
    QString Format;  // optional display format
};

enum TReportBorderSide { BorderLeft = 1, BorderTop = 2, BorderRight = 4, BorderBottom = 8, BorderAll = 15 };

struct TReportObject
{
    enum Kind { Text, Image, Line, Rect };
    Kind ObjectKind = Text;
    int SourceLine = 0;
    double X = 0, Y = 0, Width = 0, Height = 0; // line: (X, Y) to (X2, Y2)
    double X2 = 0, Y2 = 0;

    // text
    QVector<TReportExpr> Content;
    TReportFont Font;
    Qt::Alignment HAlign = Qt::AlignLeft;
    Qt::Alignment VAlign = Qt::AlignTop;
    bool WordWrap = true;
    bool Stretch = false;
    double Padding = 0.5;

    // frame of text and rect, stroke of line
    int BorderSides = 0;
    double BorderWidth = 0.2;
    QColor BorderColor = Qt::black;
    QColor Fill; // invalid: no fill

    // image
    QString ImageDataSet, ImageAlias; // empty: the inline picture
    QImage InlineImage;
    bool KeepAspect = true;
};

struct TReportBand
{
    int SourceLine = 0;
    double Height = 0;
    bool Repeat = false; // dataset headers only
    QVector<TReportObject> Objects;
};

struct TReportDataSection
{
    int SourceLine = 0;
    QString DataSet;
    std::optional<TReportBand> Header, Data, Footer;
};

struct TReportPageSetup
{
    double Width = 210, Height = 297; // millimetres, orientation applied
    double MarginLeft = 10, MarginTop = 10, MarginRight = 10, MarginBottom = 10;
    TReportFont DefaultFont;
};

struct TReportTemplate
{
    QString Name;
    TReportPageSetup Page;
    std::optional<TReportBand> Title, PageHeader, PageFooter, Summary;
    QVector<TReportDataSection> Sections;

    // Every dataset the template refers to, and every (dataset, alias) pair.
    QStringList UsedDataSets() const;
    QVector<QPair<QString, QString>> UsedAliases() const;
    bool UsesPageCount() const;
};

// The default font of templates: the Chinese sans-serif face every workstation has.
inline const QString ReportDefaultFontFamily = QStringLiteral("WenQuanYi Micro Hei");
// The face whose CJK advance is exactly two Latin advances: columns line up.
inline const QString ReportMonoFontFamily = QStringLiteral("WenQuanYi Zen Hei Mono");
// The faces that draw a character the template's font has but draws blank
// (WenQuanYi Micro Hei keeps an empty outline for ℃, ℉, the pinyin letters
// ǎ ǐ ǒ ǔ ǘ ǚ ǜ, Ⅴ, Ⅹ and a few more), tried in this order before any other
// installed face.
inline const QStringList ReportSubstituteFontFamilies = {QStringLiteral("WenQuanYi Zen Hei"),
                                                         QStringLiteral("DejaVu Sans")};

// Reads a template. Any fault raises EPardexaError with a message for the
// user that names the line of the fault.
TReportTemplate ParseReportTemplate(const QByteArray &bytes);

// The message for a template that cannot be used, or an empty text when it is
// valid: the check the template store and the import run before storing.
QString ValidateReportTemplate(const QByteArray &bytes);

// Splits a text into literal runs and expressions; raises EPardexaError
// (without a line number) for an expression it does not know.
QVector<TReportExpr> ParseReportExpressions(const QString &text);
