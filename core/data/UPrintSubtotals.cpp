/*
 * Builds one aggregate SELECT around a caller's line amount and FROM clause, then runs it and
 * copies its single row into a TPrintSubtotals. The placeholders written by the first function are
 * bound by name in the second, so the two must change together. The document key is the exception:
 * its placeholder stands in the caller's condition, and keyName must match it.
 */
#include "UPrintSubtotals.h"

#include "UGloResourceString.h"

QString PrintSubtotalsStatement(const QString &lineAmount, const QString &linesAndCondition)
{
    // COALESCE turns the null sum of no matching lines into 0. With insurance lines of 10.00 in
    // the first class and 5.00 without a class, YIBAOJIALEI is 10.00 and YIBAOQITA 5.00.
    return QStringLiteral(
               "SELECT "
               "CAST(COALESCE(SUM(CASE WHEN B.LB_3MDLB IN (:SQL1, :SQL2, :SQL3) AND A.YPSFJY THEN %1 END), 0) "
               "AS VARCHAR(40)) AS JIYAO, "
               "CAST(COALESCE(SUM(CASE WHEN B.LB_3MDLB IN (:SQL4, :SQL5, :SQL6) AND NOT A.YPSFJY THEN %1 END), 0) "
               "AS VARCHAR(40)) AS FEIJIYAO, "
               "CAST(COALESCE(SUM(CASE WHEN A.YBLB = :SQLJIALEI THEN %1 END), 0) AS VARCHAR(40)) AS YIBAOJIALEI, "
               "CAST(COALESCE(SUM(CASE WHEN A.YBLB = :SQLYILEI THEN %1 END), 0) AS VARCHAR(40)) AS YIBAOYILEI, "
               "CAST(COALESCE(SUM(CASE WHEN A.YBLB IS NULL OR A.YBLB NOT IN (:SQLJIALEI2, :SQLYILEI2) THEN %1 END), 0) "
               "AS VARCHAR(40)) AS YIBAOQITA "
               "FROM %2")
        .arg(lineAmount, linesAndCondition);
}

TPrintSubtotals ReadPrintSubtotals(TSqlKit &kit, const QString &statement, const QString &keyName, qint64 key)
{
    // Each value is bound twice below, because the sums repeat the class lists under separate
    // placeholder names; both names of a pair need the same value.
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
                                            {keyName, key}});
    TRowReader row(q);
    TPrintSubtotals s;
    if (row.Next()) {
        s.JiYao = row.Money("JIYAO");
        s.FeiJiYao = row.Money("FEIJIYAO");
        s.YiBaoJiaLei = row.Money("YIBAOJIALEI");
        s.YiBaoYiLei = row.Money("YIBAOYILEI");
        s.YiBaoQiTa = row.Money("YIBAOQITA");
    }
    return s;
}
