/*
 * Prints made by a test are turned back into data it can check. A template built from a contract
 * prints each aliased field as a tagged line, the fixture hands that template to the print frames
 * through a chooser hook, and the print lands in a PDF in the test's folder. Poppler's tools then
 * give back the text, word boxes or page size, and the tagged lines are parsed into values by
 * alias. The hooks are global and hold a pointer to the running fixture, so SetUp installs what
 * TearDown must take away. The fixture's remaining helpers store patients, items and orders in the
 * fresh database for the frames to print.
 */
#include "PrintTestKit.h"

#include "UReport.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

// Makes one dataset section per table. The tag is the last letter of the dataset's name, so F_A
// gives "A" and F_B gives "B[LINE]"; ReadPrintedValues expects the row number where [LINE] stands.
QString ContractTemplate(const TPrintContract &contract)
{
    QString body;
    for (const TPrintTable &table : contract.Tables) {
        const QString prefix = table.DataSet.right(1) + (table.DataSet == QLatin1String("F_A") ? QString()
                                                                                                 : QStringLiteral("[LINE]"));
        QString texts;
        double y = 0;
        for (const TPrintField &f : table.Fields) {
            // A field without an alias takes no line and adds no height.
            if (f.Alias.isEmpty())
                continue;
            // The field NAME of F_B becomes "B[LINE]|NAME=[F_B.NAME]": the part before the equals
            // sign is printed as it is, the bracket is the expression for the value.
            texts += QStringLiteral("<text x=\"0\" y=\"%1\" width=\"190\" height=\"4\" font-size=\"7\" stretch=\"yes\">"
                                    "%2|%3=[%4.%3]</text>\n")
                         .arg(y)
                         .arg(prefix, f.Alias, table.DataSet);
            // After the loop y is the height of the whole section: three fields sit at 0, 4 and 8
            // and leave 12.
            y += 4;
        }
        // The texts go in last, so that nothing inside them can be taken for a placeholder by a
        // later arg().
        body += QStringLiteral("<dataset name=\"%1\"><data height=\"%2\">\n%3</data></dataset>\n")
                    .arg(table.DataSet)
                    .arg(y)
                    .arg(texts);
    }
    return ReportXml(body, QStringLiteral("font-family=\"WenQuanYi Micro Hei\" font-size=\"7\""));
}

// Walks the text line by line and keeps a pointer to the value read last, so that a line without a
// tag can be added to it. Untagged text before the first entry is dropped.
TPrintedValues ReadPrintedValues(const QString &pdfText)
{
    TPrintedValues values;
    // The alias ends at the first equals sign and the value may hold more of them: "B2|MC=a=b"
    // gives B, 2, MC and "a=b".
    static const QRegularExpression entry(QStringLiteral("^([ABC])(\\d*)\\|([^=]+)=(.*)$"));
    QString *last = nullptr;
    for (const QString &line : pdfText.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = entry.match(line);
        if (!m.hasMatch()) {
            // A value of several lines goes on on the lines below it.
            if (last && !line.isEmpty() && !line.startsWith(QChar(0x0C)))
                *last += QLatin1Char('\n') + line;
            continue;
        }
        const QString dataSet = m.captured(1);
        if (dataSet == QLatin1String("A")) {
            last = &values.A[m.captured(3)];
        } else {
            QVector<QMap<QString, QString>> &rows = dataSet == QLatin1String("B") ? values.B : values.C;
            const int row = m.captured(2).toInt();
            // Rows count from 1 on paper and from 0 here. If B3 comes first, the list grows to
            // three maps and the value goes into rows[2]; the other two stay empty until their
            // lines come. The pointer is set after the growth, since appending can move the maps.
            while (rows.size() < row)
                rows.append(QMap<QString, QString>());
            last = &rows[row - 1][m.captured(3)];
        }
        *last = m.captured(4);
    }
    return values;
}

QVector<TPdfWord> PdfWords(const QString &pdf)
{
    QVector<TPdfWord> words;
    // The closing "-" sends the result to standard output instead of a file.
    const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Groups 1 to 4 are the box and group 5 is the word. The word stays as the HTML writes it, so
    // an escaped character remains escaped.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble()});
    }
    return words;
}

QStringList OverlappingWords(const QString &pdf)
{
    QStringList pairs;
    const QVector<TPdfWord> words = PdfWords(pdf);
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size(); ++j) {
            const TPdfWord &a = words[i], &b = words[j];
            // The shared width and the shared height must both exceed one point. Boxes from 10 to
            // 30 and from 28 to 50 share 2 and count if their heights do too; boxes that merely
            // touch share 0, and boxes apart give a negative number.
            if (qMin(a.xMax, b.xMax) - qMax(a.xMin, b.xMin) > 1 && qMin(a.yMax, b.yMax) - qMax(a.yMin, b.yMin) > 1)
                pairs << a.text + QStringLiteral(" / ") + b.text;
        }
    return pairs;
}

// A point is 1/72 inch and an inch 25.4 mm, so 144 points become 50.8 mm. Without a size line in
// the output the result is an invalid QSizeF, whose sides are -1.
QSizeF PdfPageSizeMM(const QString &pdf)
{
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    if (!m.hasMatch())
        return {};
    return QSizeF(m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72);
}

void PrintFrameTest::SetUp()
{
    FreshDatabaseTest::SetUp();
    ASSERT_TRUE(m_dir.isValid());
    m_reports = std::make_unique<TFRDataModule>();
    FRDataModule = m_reports.get();
    // Logged in as the first administrator, who holds every right.
    ASSERT_TRUE(dm().FillLoginSession(1, &usd));
    reloadRules();
    TReport::SetPrintCaptureFile(capturePath());
    // Message boxes are answered with OK at once, so no test waits for a click. Only those of the
    // error kind are kept, for the test to look at afterwards.
    TjzqFunPack::SetDialogResponder([this](TMessageBoxKind kind, const QString &msg) {
        if (kind == TMessageBoxKind::Error)
            errors << msg;
        return mrOk;
    });
}

// Undoes SetUp in reverse: the hooks go while the fixture they point to still lives, the global
// module pointer is cleared before its object is destroyed, and the database goes last.
void PrintFrameTest::TearDown()
{
    TPrintFrame::SetTemplateChooser(nullptr);
    TReport::SetPrintCaptureFile(QString());
    TjzqFunPack::SetDialogResponder(nullptr);
    FRDataModule = nullptr;
    m_reports.reset();
    FreshDatabaseTest::TearDown();
}

// Call this again after changing a rule in the database, because the session works on its own
// copy. The two print options must be set after the read, which fills the same record.
void PrintFrameTest::reloadRules()
{
    dm().DuXieGuiZeCanShuPeiZhi(true, usd.XiTongGuiZeCanShuRec);
    // Straight to the printer, no dialog: the print lands in the capture file.
    usd.XiTongGuiZeCanShuRec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINYULAN = false;
    usd.XiTongGuiZeCanShuRec.LOCAL_DAYIN_SHIFOUXIANSHIDAYINJIXUANZE = false;
}

void PrintFrameTest::useTemplate(const QString &xml, const QString &printer)
{
    // The template and the printer name are captured by value, as the chooser runs long after this
    // call has returned.
    TPrintFrame::SetTemplateChooser([this, xml, printer](TmyUserSecurityData *, const QString &, QBuffer &ms, bool,
                                                         TjzqParam *param) {
        ++chooserCalls;
        // QBuffer refuses setData() while it is open, so it is closed first and then opened again
        // for the frame to read from the start.
        ms.close();
        ms.setData(xml.toUtf8());
        ms.open(QIODevice::ReadOnly);
        param->val1 = printer;
        return 1;
    });
}

void PrintFrameTest::useNoTemplate()
{
    TPrintFrame::SetTemplateChooser([this](TmyUserSecurityData *, const QString &, QBuffer &, bool, TjzqParam *) {
        ++chooserCalls;
        // The buffer stays untouched and the answer is 2, where a chosen template answers 1.
        return 2;
    });
}

// An empty file counts as no print. Only the fixture's own capture path is looked at, so a print
// sent elsewhere with SetPrintCaptureFile does not show here.
bool PrintFrameTest::printed() const
{
    return QFile::exists(capturePath()) && QFile(capturePath()).size() > 0;
}

QString PdfRawText(const QString &pdf)
{
    // In the order of drawing: no columns guessed, no hyphens joined.
    return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                 QStringLiteral("-")});
}

QString PrintFrameTest::printedText()
{
    return printed() ? PdfRawText(capturePath()) : QString();
}

qint64 PrintFrameTest::addPatient(const QString &name, const QDate &birth)
{
    TPatientData pd;
    pd.aac003 = name;
    pd.xb = _dbFieldValue_SEX_Male;
    // The default QDate is invalid and leaves the birth date unset.
    if (birth.isValid())
        pd.csrq = QDateTime(birth, QTime(0, 0));
    const qint64 id = dm().RenYuan_ZengJiaDangAn(pd, &usd);
    EXPECT_GT(id, 0);
    return id;
}

qint64 PrintFrameTest::newItem(const QString &name, const QString &lb3mdlb, const QString &place,
                               const QString &scdwdz, const QString &jx)
{
    _T3MLRec rec;
    rec.MLSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_3MMXSN"));
    rec.LB_3MDLB = lb3mdlb;
    rec.MC = name;
    rec.GG = QStringLiteral("10g");
    rec.DW = QStringLiteral("克");
    rec.DJ_JJ = Money::fromInt(1);
    rec.DJ_SJ = Money::fromInt(2);
    rec.YBLB = _dbFieldValue_3DICT_Insure_A;
    rec.BAIFANGWEIZHI = place;
    rec.SCDWDZ = scdwdz;
    rec.JX = jx;
    EXPECT_TRUE(dm().SanDaMulu_JiChuXinXiZengJiaHuoXiuGai(&usd, rec));
    return rec.MLSN;
}

// The line's own record number also serves as its group number, so it stands alone in its group.
// To join lines, give them one FENZUDADANHAO afterwards.
_YiZhuMingXiRec PrintFrameTest::orderLine(const QString &kind, qint64 mlsn, int yongliang, int pindu, int tianshu,
                                          Money price)
{
    _YiZhuMingXiRec l;
    l.MINGXIJILUSN = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
    l.ZUNEIPAIXUHAO = l.MINGXIJILUSN;
    l.FENZUDADANHAO = l.MINGXIJILUSN;
    l.MLSN = mlsn;
    // Name, size and unit come from the stored item, so the line agrees with the catalogue; for an
    // unknown number they are left unset.
    QSqlQuery q = SqlKit(dm()).OpenQuery(QStringLiteral("SELECT MC, GG, DW FROM G_3MMX WHERE MLSN = :MLSN"),
                                 {{QStringLiteral("MLSN"), mlsn}});
    if (q.next()) {
        l.MC = q.value(0).toString();
        l.GG = q.value(1).toString();
        l.DW = q.value(2).toString();
    }
    q.finish();
    l.FENLEI = kind;
    l.YONGLIANG = yongliang;
    l.PINDU = pindu;
    l.TIANSHU = tianshu;
    l.DANJIA_K1 = l.DANJIA_K2 = price;
    l.YBLB = _dbFieldValue_3DICT_Insure_A;
    return l;
}

QVector<_YiZhuMingXiRec> PrintFrameTest::usualHerbs(int days, const QString &usage, QStringList *names)
{
    const struct {
        const char *name;
        int dose;
        const char *paozhi;
    } herbs[] = {{"当归", 10, ""}, {"川芎", 6, ""},   {"白芍", 12, "酒炒"}, {"熟地黄", 10, ""}, {"黄芪", 30, ""},
                 {"党参", 15, ""}, {"炙甘草", 6, ""}, {"茯苓", 15, ""},     {"白术", 10, "麸炒"}};
    QVector<_YiZhuMingXiRec> lines;
    for (const auto &h : herbs) {
        const QString name = QString::fromUtf8(h.name);
        // New items are stored on each call, so calling twice puts the same names into the
        // catalogue twice.
        _YiZhuMingXiRec l = orderLine(_dbFieldValue_YiZhuMingXiFenLei_CaoYao, newItem(name, _dbFieldValue_3MDLB_CaoYao),
                                      h.dose, 1, days);
        l.CAOYAOPAOZHI = QString::fromUtf8(h.paozhi);
        l.YONGFA = usage;
        lines << l;
        // Names are appended; a list that already holds some keeps them.
        if (names)
            *names << name;
    }
    return lines;
}

// The signed-in user is the doctor, and advice and diagnosis are fixed. A failed save is reported,
// yet the number is still returned and the test goes on.
qint64 PrintFrameTest::newOrder(qint64 patient, const QVector<_YiZhuMingXiRec> &lines, const QDateTime &at)
{
    const qint64 id = SqlKit(dm()).DBExecProc_GetSequenceValue(QStringLiteral("SEQ_G_MZYZ_SN"));
    EXPECT_TRUE(dm().MenZhenYiZhu_ZengJiaHuoFuGai(&usd, id, usd.UserSN, patient, at, QStringLiteral("饭后服用"),
                                                  QStringLiteral("感冒"), QStringLiteral("J00"),
                                                  QStringLiteral("中西药"), false, lines));
    return id;
}
