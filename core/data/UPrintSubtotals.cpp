#include "UPrintSubtotals.h"

#include "UGloResourceString.h"

QString PrintSubtotalsStatement(const QString &lineAmount, const QString &linesOfOne)
{
    // The drug subtotals count only items still in the catalogue under one of
    // the three drug classes; the insurance subtotals take the class stored
    // on the line, and "other" includes the lines without one, so that the
    // insurance subtotals add up to all lines. Sums are handed over as text:
    // the driver would pass them through double.
    return QStringLiteral(
               "SELECT "
               "CAST(COALESCE(SUM(CASE WHEN B.LB_3MDLB IN (:SQL1, :SQL2, :SQL3) AND A.YPSFJY THEN %1 END), 0) "
               "AS VARCHAR(40)) AS JIYAO, "
               "CAST(COALESCE(SUM(CASE WHEN B.LB_3MDLB IN (:SQL4, :SQL5, :SQL6) AND NOT A.YPSFJY THEN %1 END), 0) "
               "AS VARCHAR(40)) AS FEIJIYAO, "
               "CAST(COALESCE(SUM(CASE WHEN A.YBLB = :SQLJIALEI THEN %1 END), 0) AS VARCHAR(40)) AS JIALEI, "
               "CAST(COALESCE(SUM(CASE WHEN A.YBLB = :SQLYILEI THEN %1 END), 0) AS VARCHAR(40)) AS YILEI, "
               "CAST(COALESCE(SUM(CASE WHEN A.YBLB IS NULL OR A.YBLB NOT IN (:SQLJIALEI2, :SQLYILEI2) THEN %1 END), 0) "
               "AS VARCHAR(40)) AS QITA "
               "FROM %2")
        .arg(lineAmount, linesOfOne);
}

TPrintSubtotals ReadPrintSubtotals(TSqlKit &kit, const QString &statement, qint64 key)
{
    const QVariant xiYao = _dbFieldValue_3MDLB_XiYao, caoYao = _dbFieldValue_3MDLB_CaoYao,
                   chengYao = _dbFieldValue_3MDLB_ChengYao, jiaLei = _dbFieldValue_3DICT_Insure_A,
                   yiLei = _dbFieldValue_3DICT_Insure_B;
    QSqlQuery q = kit.OpenQuery(statement, {{QStringLiteral("SQL1"), xiYao},
                                            {QStringLiteral("SQL2"), caoYao},
                                            {QStringLiteral("SQL3"), chengYao},
                                            {QStringLiteral("SQL4"), xiYao},
                                            {QStringLiteral("SQL5"), caoYao},
                                            {QStringLiteral("SQL6"), chengYao},
                                            {QStringLiteral("SQLJIALEI"), jiaLei},
                                            {QStringLiteral("SQLYILEI"), yiLei},
                                            {QStringLiteral("SQLJIALEI2"), jiaLei},
                                            {QStringLiteral("SQLYILEI2"), yiLei},
                                            {QStringLiteral("KEY"), key}});
    TRowReader row(q);
    TPrintSubtotals s;
    if (row.Next()) {
        s.JiYao = AmountOrZero(row.Value("JIYAO"));
        s.FeiJiYao = AmountOrZero(row.Value("FEIJIYAO"));
        s.YiBaoJiaLei = AmountOrZero(row.Value("JIALEI"));
        s.YiBaoYiLei = AmountOrZero(row.Value("YILEI"));
        s.YiBaoQiTa = AmountOrZero(row.Value("QITA"));
    }
    return s;
}
