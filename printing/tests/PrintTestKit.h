#pragma once
// What the print tests share: a fresh clinic database with the report
// module, a doctor's session with the clinic's rules, the frames' template
// choice answered with a template of the test's own, prints captured into a
// PDF file and read back with poppler, and small fixtures (patients,
// catalogue items, orders).

#include "ReportTestKit.h"
#include "TestProgramFolder.h"
#include "UFRDataModule.h"
#include "UGloResourceString.h"
#include "UPrintFrame.h"
#include "UjzqFunPack.h"

#include <QDateTime>
#include <QMap>
#include <QTemporaryDir>
#include <memory>

// A template that prints every alias of the contract on a line of its own,
// "A|alias=value" for F_A and "B<row>|alias=value", "C<row>|alias=value" for
// the row tables: what a print publishes, read back from paper.
QString ContractTemplate(const TPrintContract &contract);

// The values of a contract print, by alias; rows of F_B and F_C in order.
struct TPrintedValues {
    QMap<QString, QString> A;
    QVector<QMap<QString, QString>> B, C;
};
TPrintedValues ReadPrintedValues(const QString &pdfText);

// The text of a PDF in the order it was drawn, runs of blanks as one
// (pdftotext -raw).
QString PdfRawText(const QString &pdf);
// The words of a PDF with their boxes (pdftotext -bbox).
struct TPdfWord {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points
};
QVector<TPdfWord> PdfWords(const QString &pdf);
// Pairs of words of a PDF page that lie over one another ("a / b"): a text
// that runs on under its neighbour, where its box cuts it off on paper.
QStringList OverlappingWords(const QString &pdf);
// Width and height of the first page in millimetres (pdfinfo).
QSizeF PdfPageSizeMM(const QString &pdf);

class PrintFrameTest : public FreshDatabaseTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The frames take this template (bound to that printer) from now on.
    void useTemplate(const QString &xml, const QString &printer = QString());
    void useContractTemplate(const TPrintContract &contract) { useTemplate(ContractTemplate(contract)); }
    // The frames find no template (the picker cancelled).
    void useNoTemplate();
    // The text of the captured print (empty when nothing was printed).
    QString printedText();
    TPrintedValues printedValues() { return ReadPrintedValues(printedText()); }
    bool printed() const;
    QString capturePath() const { return m_dir.filePath(QStringLiteral("print.pdf")); }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // --- fixtures --------------------------------------------------------
    qint64 addPatient(const QString &name, const QDate &birth = QDate());
    qint64 newItem(const QString &name, const QString &lb3mdlb, const QString &place = QString(),
                   const QString &scdwdz = QString(), const QString &jx = QString());
    // An order line of the kind for a catalogue item.
    _YiZhuMingXiRec orderLine(const QString &kind, qint64 mlsn, int yongliang, int pindu, int tianshu,
                              Money price = Money::fromInt(1));
    // The nine herbs of a usual prescription (当归 10克, 川芎 6克, 白芍 12克
    // {酒炒}, 熟地黄 10克, ...), each a new catalogue item, for the days with
    // the usage; their names in order into names.
    QVector<_YiZhuMingXiRec> usualHerbs(int days, const QString &usage, QStringList *names = nullptr);
    qint64 newOrder(qint64 patient, const QVector<_YiZhuMingXiRec> &lines,
                    const QDateTime &at = QDateTime(QDate(2024, 5, 6), QTime(10, 30)));
    // Reads the clinic's rules into the session as a login does, with the
    // print options set to print straight away without a dialog.
    void reloadRules();

    TmyUserSecurityData usd;
    QStringList errors;   // error boxes shown
    int chooserCalls = 0; // how often a frame asked for a template

private:
    std::unique_ptr<TFRDataModule> m_reports;
    QTemporaryDir m_dir;
};
