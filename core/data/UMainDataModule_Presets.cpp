// The doctors' order templates: proven prescriptions (herbal recipes) and
// common items share one header and one line table, told apart by
// SHIFOUZHONGYAO; collected whole orders have their own pair of tables.
#include "UMainDataModule.h"
#include "USqlKit.h"

#include "UClinicalWriteHelpers.h"
#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UQueryRows.h"

#include <QSqlQuery>
#include <QSet>

namespace {

// Keeps a user's templates and reads them back for listing. The prescriptions and common items
// hang together by LIUSHUISN, the collected orders by YIZHUJILUSN; header numbers come from
// SEQ_KB01, and new A2 lines draw on SEQ_KB02. Each write method runs its statements in one lambda
// handed to Kit(), through the WriteTransaction that lambda receives, so a failing step has to
// leave by throwing. Each read method opens one query and copies the columns by position, so a
// select list and the code reading it must change together.
const QString kInsertPresetHeader = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A2_B1 (LIUSHUISN, R_GUID, R_LASTMODIFYTIME, USERSN, GONGXIANG, ZIDINGFENLEI, MINGCHENG, "
    "YONGFA, SHIFOUZHONGYAO, JIANLIRIQI, JSM, YIZHUFENLEI, BZXX) VALUES (:LIUSHUISN, FUN_GENUUID_D(), LOCALTIMESTAMP, "
    ":USERSN, FALSE, :ZIDINGFENLEI, :MINGCHENG, :YONGFA, :SHIFOUZHONGYAO, CURRENT_DATE, :JSM, :YIZHUFENLEI, NULL)");
// Carries no SHIFOUZHONGYAO condition, so it serves both kinds of template. It runs without a row
// guard because a prescription may have no herbs yet.
const QString kDeletePresetLines = QStringLiteral("DELETE FROM G_GERENDINGZHI_A2_B2 WHERE LIUSHUISN = :LIUSHUISN");
const QString kDeletePresetHeader = QStringLiteral("DELETE FROM G_GERENDINGZHI_A2_B1 WHERE LIUSHUISN = :LIUSHUISN");

// Herb lines go only into a proven prescription: a common item keeps its
// one line.
const QString kStampPrescription = QStringLiteral(
    "UPDATE G_GERENDINGZHI_A2_B1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE LIUSHUISN = :LIUSHUISN "
    "AND SHIFOUZHONGYAO = TRUE");
// The column positions are read by number in the import. The sort matters too: the import inserts
// in this sequence and each insert takes a fresh ZUNEIPAIXUHAO, which is how the herbs keep the
// order's arrangement.
const QString kReadOrderHerbs = QStringLiteral(
    "SELECT MLSN, MC, GG, DW, YONGLIANG, CAOYAOPAOZHI FROM G_YIZHU_A2 WHERE YIZHUJILUSN = :YIZHUJILUSN "
    "AND FENLEI = :FENLEI ORDER BY ZUNEIPAIXUHAO, MINGXIJILUSN");
// Matches by item, not by line key, so it may remove no line or several. That is why it is run
// without a guard before each herb insert.
const QString kDeleteHerbLine = QStringLiteral(
    "DELETE FROM G_GERENDINGZHI_A2_B2 WHERE LIUSHUISN = :LIUSHUISN AND MLSN = :MLSN");
// The line key and the position both come from SEQ_KB02, which common items draw on as well.
// Positions within one prescription therefore have gaps; only their relative order means anything.
const QString kInsertHerbLine = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A2_B2 (LIUSHUISN, MINGXIJILUSN, MLSN, MC, GG, DW, YONGLIANG, ZUNEIPAIXUHAO, "
    "CAOYAOPAOZHI) VALUES (:LIUSHUISN, NEXT VALUE FOR SEQ_KB02, :MLSN, :MC, :GG, :DW, :YONGLIANG, "
    "NEXT VALUE FOR SEQ_KB02, :CAOYAOPAOZHI)");
// A locked item and one missing from G_3MMX look the same to the caller: no row.
const QString kReadListedItem = QStringLiteral(
    "SELECT MC, GG, DW FROM G_3MMX WHERE MLSN = :MLSN AND ISLOCKED = FALSE");
// Both keys are needed: a line key paired with the wrong template matches nothing, instead of
// removing another template's line.
const QString kDeleteOneLine = QStringLiteral(
    "DELETE FROM G_GERENDINGZHI_A2_B2 WHERE MINGXIJILUSN = :MINGXIJILUSN AND LIUSHUISN = :LIUSHUISN");
// Unlike the herb insert, the line key is bound here, because the caller has to know it in order
// to return it.
const QString kInsertCommonItemLine = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A2_B2 (LIUSHUISN, MINGXIJILUSN, MLSN, MC, GG, DW, YONGLIANG, ZUNEIPAIXUHAO, "
    "CAOYAOPAOZHI) VALUES (:LIUSHUISN, :MINGXIJILUSN, :MLSN, :MC, :GG, :DW, :YONGLIANG, NEXT VALUE FOR SEQ_KB02, NULL)");

const QString kCountOrder = QStringLiteral("SELECT COUNT(*) FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN");
// YIZHUJILUSN is the collection's own new number here, not that of the order it was copied from.
// GONGXIANG starts as FALSE and BZXX as NULL; both can be set later through the XiuGai method.
const QString kInsertCollection = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A4_B1 (YIZHUJILUSN, R_GUID, R_LASTMODIFYTIME, USERSN, GONGXIANG, MINGCHENG, JIANLIRIQI, "
    "JSM, ZIDINGFENLEI, BZXX) VALUES (:YIZHUJILUSN, FUN_GENUUID_D(), LOCALTIMESTAMP, :USERSN, FALSE, :MINGCHENG, "
    "CURRENT_DATE, :JSM, :ZIDINGFENLEI, NULL)");
// One list serves both sides of the INSERT ... SELECT, so target and source columns cannot drift
// apart. YIZHUJILUSN is left out because it changes in the copy. MINGXIJILUSN is copied unchanged,
// so collecting one order twice yields lines with equal MINGXIJILUSN; only together with
// YIZHUJILUSN do they identify a line.
const QString kCollectedLineColumns = QStringLiteral(
    "MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, TIANSHU, LINCHUANGYONGLIANG, YONGFA, FENZUDADANHAO, "
    "ZUNEIPAIXUHAO, SHIFOUZIBEI, CAOYAOPAOZHI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN, YPSFJY, YBLB, DANJIA_K1, DANJIA_K2");
// The single arg() call fills both %1 places. The new number stands in a select list, where
// nothing else gives the parameter a type, hence the CAST. This constant must stay below
// kCollectedLineColumns: constants of one file are initialized from top to bottom, and the list
// would still be empty otherwise.
const QString kCollectLines = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A4_B2 (YIZHUJILUSN, %1) SELECT CAST(:NEW_YIZHUJILUSN AS INTEGER), %1 FROM G_YIZHU_A2 "
    "WHERE YIZHUJILUSN = :YIZHUJILUSN")
                                     .arg(kCollectedLineColumns);
const QString kDeleteCollectionHeader = QStringLiteral("DELETE FROM G_GERENDINGZHI_A4_B1 WHERE YIZHUJILUSN = :YIZHUJILUSN");
const QString kDeleteCollectionLines = QStringLiteral("DELETE FROM G_GERENDINGZHI_A4_B2 WHERE YIZHUJILUSN = :YIZHUJILUSN");

// A text change of a template header takes the text as given.
std::optional<QVariant> given(const std::optional<QString> &text)
{
    // An absent text stays absent, while a text that is given but empty still counts as a value.
    // The two must not be merged, or clearing a field could not be told from leaving it alone.
    return text ? std::optional<QVariant>(PlainText(*text)) : std::nullopt;
}

} // namespace

// Creates only the header; the herbs follow through the import or TianJiaCaoYao. SHIFOUZHONGYAO =
// true is what later lets kStampPrescription accept the template and ReadOwnProvenPrescriptions
// list it. YONGFA stays NULL until XiuGai supplies it.
qint64 TMyDataModule::YanFangChangYongYiZhu_YanFang_ZengJia(TmyUserSecurityData *usd, const QString &zdfl,
                                                            const QString &mc, const QString &jsm)
{
    // Must come before the operation starts, since the lambda reads usd->UserSN; without a user no
    // number is drawn.
    if (!usd)
        return -1;
    return Kit().RunKeyOperation(QStringLiteral("SEQ_KB01"), [&](WriteTransaction &tx, qint64 liushuisn) {
        tx.Execute(kInsertPresetHeader,
                   {{QStringLiteral("LIUSHUISN"), liushuisn},
                    {QStringLiteral("USERSN"), usd->UserSN},
                    {QStringLiteral("ZIDINGFENLEI"), PlainText(zdfl)},
                    {QStringLiteral("MINGCHENG"), PlainText(mc)},
                    {QStringLiteral("YONGFA"), Bind::NullText()},
                    {QStringLiteral("SHIFOUZHONGYAO"), true},
                    {QStringLiteral("JSM"), PlainText(jsm)},
                    {QStringLiteral("YIZHUFENLEI"), _dbFieldValue_YiZhuMingXiFenLei_CaoYao}},
                   TRowGuard::ExactlyOne);
    });
}

// Works for either kind of template, and the deletion of common items relies on that.
bool TMyDataModule::YanFangChangYongYiZhu_YanFang_ShanChu(TmyUserSecurityData *, qint64 sn)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("LIUSHUISN"), sn}};
        tx.Execute(kDeletePresetLines, key);
        // Only the header delete is guarded: it is the step that notices an unknown sn, whereas
        // finding no lines is normal.
        tx.Execute(kDeletePresetHeader, key, TRowGuard::ExactlyOne);
    });
}

// Changes header fields only and does not test SHIFOUZHONGYAO, so sn may name a common item as
// well. The lines are left alone.
bool TMyDataModule::YanFangChangYongYiZhu_YanFang_XiuGai(TmyUserSecurityData *, qint64 sn,
                                                         const std::optional<QString> &mc,
                                                         const std::optional<QString> &zdfl,
                                                         const std::optional<QString> &yongfa,
                                                         const std::optional<bool> &shifougongxiang,
                                                         const std::optional<QString> &bzxx)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        TUpdateBuilder update(QStringLiteral("G_GERENDINGZHI_A2_B1"));
        update.Value(QStringLiteral("MINGCHENG"), given(mc))
            .Value(QStringLiteral("ZIDINGFENLEI"), given(zdfl))
            .Value(QStringLiteral("YONGFA"), given(yongfa))
            .Value(QStringLiteral("GONGXIANG"), shifougongxiang)
            .Value(QStringLiteral("BZXX"), given(bzxx));
        // The key is bound under a KEY_ name of its own, apart from the names of the changed
        // columns.
        tx.Execute(update.Sql(QStringLiteral("LIUSHUISN = :KEY_LIUSHUISN")),
                   update.Binds({{QStringLiteral("KEY_LIUSHUISN"), sn}}), TRowGuard::ExactlyOne);
    });
}

// Copies the herbs of an order into an existing prescription and returns how many different herbs
// were taken, not how many lines. For order lines A 10, B 5, A 15 the loop inserts A and B, then
// deletes A and inserts it again with 15: the prescription ends with B 5, A 15 and the result is
// 2. Herbs of the prescription that the order lacks keep their lines and places. MC, GG and DW are
// taken from the order line, not looked up in the catalogue.
qint64 TMyDataModule::YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(TmyUserSecurityData *, qint64 yanfangsn,
                                                                     qint64 yizhuliushuisn)
{
    return Kit().RunKeyOperation([&](WriteTransaction &tx) -> qint64 {
        // All rows are gathered first, so reading is over before the first write and an order
        // without herbs can be recognised.
        QVector<TBinds> herbs;
        QSqlQuery q = tx.Query(kReadOrderHerbs, {{QStringLiteral("YIZHUJILUSN"), yizhuliushuisn},
                                                 {QStringLiteral("FENLEI"), _dbFieldValue_3MDLB_CaoYao}});
        while (FetchNext(q))
            herbs.append({{QStringLiteral("LIUSHUISN"), yanfangsn},
                          {QStringLiteral("MLSN"), q.value(0)},
                          {QStringLiteral("MC"), q.value(1)},
                          {QStringLiteral("GG"), q.value(2)},
                          {QStringLiteral("DW"), q.value(3)},
                          {QStringLiteral("YONGLIANG"), q.value(4)},
                          {QStringLiteral("CAOYAOPAOZHI"), q.value(5)}});
        q.finish();
        if (herbs.isEmpty())
            return 0; // nothing to import: the prescription stays as it was
        // More than a time stamp: it matches only a header with SHIFOUZHONGYAO = TRUE, so the
        // guard stops an unknown number or a common item before a line is touched.
        tx.Execute(kStampPrescription, {{QStringLiteral("LIUSHUISN"), yanfangsn}}, TRowGuard::ExactlyOne);
        // Herbs the prescription has already take the order's dose and
        // processing and move to the end; a herb the order holds twice ends
        // up once, with its later line.
        QSet<qint64> imported;
        for (const TBinds &herb : herbs) {
            // Index 1 is the MLSN pair of the list built above. Inserting or moving a pair ahead
            // of it would make the delete match the wrong value.
            const qint64 mlsn = herb.at(1).second.toLongLong();
            tx.Execute(kDeleteHerbLine, {{QStringLiteral("LIUSHUISN"), yanfangsn}, {QStringLiteral("MLSN"), mlsn}});
            tx.Execute(kInsertHerbLine, herb, TRowGuard::ExactlyOne);
            imported.insert(mlsn);
        }
        // The set holds each MLSN once, so a herb the order repeats is counted once.
        return imported.size();
    });
}

// Adds one herb, or replaces its line if the prescription has it already; the new line takes a new
// position. The caller supplies only the dose and the processing: MC, GG and DW are copied from
// the catalogue row, so later catalogue changes do not reach the stored line.
bool TMyDataModule::YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(TmyUserSecurityData *, qint64 yanfangsn, qint64 mlsn,
                                                                int yongliang, const QString &paozhi)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // A herb withdrawn from the catalogue is refused before the line it
        // would replace is touched.
        QSqlQuery q = tx.Query(kReadListedItem, {{QStringLiteral("MLSN"), mlsn}});
        // Throwing, rather than returning, is what reports the refusal, since the lambda has no
        // result to give.
        if (!FetchNext(q))
            throw EGuardFailed();
        // Has to be built before q.finish(), because it still reads the current row.
        const TBinds line{{QStringLiteral("LIUSHUISN"), yanfangsn},
                          {QStringLiteral("MLSN"), mlsn},
                          {QStringLiteral("MC"), q.value(0)},
                          {QStringLiteral("GG"), q.value(1)},
                          {QStringLiteral("DW"), q.value(2)},
                          {QStringLiteral("YONGLIANG"), yongliang},
                          {QStringLiteral("CAOYAOPAOZHI"), PlainText(paozhi)}};
        q.finish();
        // Goes ahead of the delete and insert, so that herb lines never enter a template that is
        // not a prescription.
        tx.Execute(kStampPrescription, {{QStringLiteral("LIUSHUISN"), yanfangsn}}, TRowGuard::ExactlyOne);
        tx.Execute(kDeleteHerbLine, {{QStringLiteral("LIUSHUISN"), yanfangsn}, {QStringLiteral("MLSN"), mlsn}});
        tx.Execute(kInsertHerbLine, line, TRowGuard::ExactlyOne);
    });
}

// Takes the line key, not the item number that adding a herb works with.
bool TMyDataModule::YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(TmyUserSecurityData *, qint64 yanfangsn,
                                                                qint64 mingxijilusn)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        tx.Execute(kDeleteOneLine,
                   {{QStringLiteral("MINGXIJILUSN"), mingxijilusn}, {QStringLiteral("LIUSHUISN"), yanfangsn}},
                   TRowGuard::ExactlyOne);
        // Here the stamp follows the delete. If yanfangsn is a common item, the delete does find
        // its line and only this statement fails, so both must stay in the same transaction for
        // the line to survive.
        tx.Execute(kStampPrescription, {{QStringLiteral("LIUSHUISN"), yanfangsn}}, TRowGuard::ExactlyOne);
    });
}

// Writes a header and its single line together. yizhumingcheng becomes the MINGCHENG of the
// header, mc the MC of the line. The result is the line's MINGXIJILUSN, while the matching delete
// method expects the header's LIUSHUISN; ReadOwnCommonItems delivers both.
qint64 TMyDataModule::YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(TmyUserSecurityData *usd,
                                                                  const QString &yizhumingcheng,
                                                                  const QString &zidingfenlei,
                                                                  const QString &yizhufenlei, const QString &yongfa,
                                                                  const QString &jsm, const QString &mc,
                                                                  const QString &gg, const QString &dw, qint64 mlsn,
                                                                  int yl)
{
    if (!usd)
        return -1;
    return Kit().RunKeyOperation([&](WriteTransaction &tx) -> qint64 {
        // Two numbers are needed, header and line, so they are drawn here instead of through the
        // RunKeyOperation form that names one sequence.
        const qint64 liushuisn = Kit().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
        const qint64 mingxijilusn = Kit().DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
        tx.Execute(kInsertPresetHeader,
                   {{QStringLiteral("LIUSHUISN"), liushuisn},
                    {QStringLiteral("USERSN"), usd->UserSN},
                    {QStringLiteral("ZIDINGFENLEI"), PlainText(zidingfenlei)},
                    {QStringLiteral("MINGCHENG"), PlainText(yizhumingcheng)},
                    {QStringLiteral("YONGFA"), PlainText(yongfa)},
                    {QStringLiteral("SHIFOUZHONGYAO"), false},
                    {QStringLiteral("JSM"), PlainText(jsm)},
                    {QStringLiteral("YIZHUFENLEI"), PlainText(yizhufenlei)}},
                   TRowGuard::ExactlyOne);
        tx.Execute(kInsertCommonItemLine,
                   {{QStringLiteral("LIUSHUISN"), liushuisn},
                    {QStringLiteral("MINGXIJILUSN"), mingxijilusn},
                    {QStringLiteral("MLSN"), mlsn},
                    {QStringLiteral("MC"), PlainText(mc)},
                    {QStringLiteral("GG"), PlainText(gg)},
                    {QStringLiteral("DW"), PlainText(dw)},
                    {QStringLiteral("YONGLIANG"), yl}},
                   TRowGuard::ExactlyOne);
        return mingxijilusn;
    });
}

bool TMyDataModule::YanFangChangYongYiZhu_ShanChuChangYongYiZhu(TmyUserSecurityData *usd, qint64 sn)
{
    // The one line of a common item goes with the header, as the herbs of a prescription do.
    return YanFangChangYongYiZhu_YanFang_ShanChu(usd, sn);
}

// Takes a snapshot of an order: the lines, including DANJIA_K1 and DANJIA_K2, are copied inside
// the database, so later changes to the order do not alter the collection.
qint64 TMyDataModule::YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(TmyUserSecurityData *usd, qint64 yuanyizhujilusn,
                                                                  const QString &yizhumingcheng,
                                                                  const QString &zidingfenlei, const QString &jsm)
{
    if (!usd)
        return -1;
    return Kit().RunKeyOperation(QStringLiteral("SEQ_KB01"), [&](WriteTransaction &tx, qint64 number) {
        if (CountRows(tx, kCountOrder, {{QStringLiteral("YIZHUJILUSN"), yuanyizhujilusn}}) != 1)
            throw EGuardFailed(); // an order that is gone is not collected as an empty one
        tx.Execute(kInsertCollection,
                   {{QStringLiteral("YIZHUJILUSN"), number},
                    {QStringLiteral("USERSN"), usd->UserSN},
                    {QStringLiteral("MINGCHENG"), Bind::Text(yizhumingcheng)},
                    {QStringLiteral("JSM"), Bind::Text(jsm)},
                    {QStringLiteral("ZIDINGFENLEI"), Bind::Text(zidingfenlei)}},
                   TRowGuard::ExactlyOne);
        // Unguarded because the number of lines is whatever the order holds, possibly none.
        tx.Execute(kCollectLines,
                   {{QStringLiteral("NEW_YIZHUJILUSN"), number}, {QStringLiteral("YIZHUJILUSN"), yuanyizhujilusn}});
    });
}

bool TMyDataModule::YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu(TmyUserSecurityData *, qint64 jilusn)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("YIZHUJILUSN"), jilusn}};
        // The guarded header delete comes first, so an unknown jilusn fails before any line
        // statement runs. The lines go unguarded, since a collection may be empty.
        tx.Execute(kDeleteCollectionHeader, key, TRowGuard::ExactlyOne);
        tx.Execute(kDeleteCollectionLines, key);
    });
}

// There is no YONGFA to change here: in collected orders it belongs to the lines, not to the
// header.
bool TMyDataModule::YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(TmyUserSecurityData *, qint64 sn,
                                                               const std::optional<QString> &mc,
                                                               const std::optional<QString> &zdfl,
                                                               const std::optional<bool> &shifougongxiang,
                                                               const std::optional<QString> &bzxx)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        TUpdateBuilder update(QStringLiteral("G_GERENDINGZHI_A4_B1"));
        update.Value(QStringLiteral("MINGCHENG"), given(mc))
            .Value(QStringLiteral("ZIDINGFENLEI"), given(zdfl))
            .Value(QStringLiteral("GONGXIANG"), shifougongxiang)
            .Value(QStringLiteral("BZXX"), given(bzxx));
        tx.Execute(update.Sql(QStringLiteral("YIZHUJILUSN = :KEY_YIZHUJILUSN")),
                   update.Binds({{QStringLiteral("KEY_YIZHUJILUSN"), sn}}), TRowGuard::ExactlyOne);
    });
}

// ---------------------------------------------------------------------------
// What the templates window lists

namespace {

// " AND (a LIKE :P1 ESCAPE '\' OR b LIKE :P2 … OR UPPER(c) LIKE :P3 …)" for a
// search text; the last column is the pinyin initials, compared in capitals.
QString searchCondition(const QString &typed, const QStringList &columns, TBinds &binds)
{
    // Trimming comes before cutting, so leading blanks do not use up the 50 characters. A blank
    // search leaves the binds alone and returns nothing, and the listing then shows all of the
    // user's rows.
    const QString text = typed.trimmed().left(kTemplateSearchTextMax);
    if (text.isEmpty())
        return QString();
    QStringList terms;
    for (int i = 0; i < columns.size(); ++i) {
        // Depends on callers passing the initials column last. Typing "gz" with three columns
        // binds P1 and P2 from "gz" and P3 from "GZ", compared with UPPER of the third column.
        const bool initials = i == columns.size() - 1;
        const QString name = QStringLiteral("P%1").arg(i + 1);
        terms << QStringLiteral("%1 LIKE CAST(:%2 AS VARCHAR(%3)) ESCAPE '\\'")
                     .arg(initials ? QStringLiteral("UPPER(%1)").arg(columns[i]) : columns[i], name)
                     .arg(2 * kTemplateSearchTextMax + 2);
        binds.append({name, Bind::ContainsPattern(initials ? text.toUpper() : text)});
    }
    return QStringLiteral(" AND (") + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

const QString kOwnPrescriptions = QStringLiteral(
    "SELECT LIUSHUISN, GONGXIANG, ZIDINGFENLEI, MINGCHENG, YONGFA, BZXX, JIANLIRIQI FROM G_GERENDINGZHI_A2_B1 "
    "WHERE SHIFOUZHONGYAO = TRUE AND USERSN = :SQLUSERSN%1 ORDER BY ZIDINGFENLEI, MINGCHENG, LIUSHUISN");
// The LEFT JOIN keeps a herb whose item is gone from G_3MMX; an inner join would silently shorten
// the prescription. The COALESCE then reports such a herb as locked.
const QString kPrescriptionLines = QStringLiteral(
    "SELECT A.LIUSHUISN, A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.YONGLIANG, A.ZUNEIPAIXUHAO, A.CAOYAOPAOZHI, "
    "COALESCE(B.ISLOCKED, TRUE) FROM G_GERENDINGZHI_A2_B2 A LEFT JOIN G_3MMX B ON B.MLSN = A.MLSN "
    "WHERE A.LIUSHUISN = :LIUSHUISN ORDER BY A.ZUNEIPAIXUHAO, A.MINGXIJILUSN");
// The line shows its stored A.MC, but the search looks at C.MC and C.JSM of the catalogue. For an
// item gone from the catalogue these are NULL, so a search finds it only by ZIDINGFENLEI; without
// a search it is listed as locked.
const QString kOwnCommonItems = QStringLiteral(
    "SELECT B.LIUSHUISN, A.MINGXIJILUSN, COALESCE(C.ISLOCKED, TRUE), B.YIZHUFENLEI, B.GONGXIANG, B.ZIDINGFENLEI, "
    "B.MINGCHENG, A.MC, A.GG, A.YONGLIANG, A.DW, B.YONGFA, B.JIANLIRIQI, A.MLSN FROM G_GERENDINGZHI_A2_B2 A "
    "INNER JOIN G_GERENDINGZHI_A2_B1 B ON A.LIUSHUISN = B.LIUSHUISN LEFT JOIN G_3MMX C ON C.MLSN = A.MLSN "
    "WHERE B.SHIFOUZHONGYAO = FALSE AND B.USERSN = :SQLUSERSN%1 ORDER BY B.ZIDINGFENLEI, B.MINGCHENG, A.MINGXIJILUSN");
const QString kOwnCollectedOrders = QStringLiteral(
    "SELECT YIZHUJILUSN, GONGXIANG, ZIDINGFENLEI, MINGCHENG, JIANLIRIQI, BZXX FROM G_GERENDINGZHI_A4_B1 "
    "WHERE USERSN = :SQLUSERSN%1 ORDER BY ZIDINGFENLEI, MINGCHENG, YIZHUJILUSN");
// The first 21 columns, 0 to 20, are the run that OrderLineFromQuery reads, in the sequence of
// kCollectedLineColumns. A further column belongs after them, or the line fields shift.
const QString kCollectedOrderLines = QStringLiteral(
    "SELECT A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.FENLEI, A.YONGLIANG, A.PINDU, A.TIANSHU, A.LINCHUANGYONGLIANG, "
    "A.YONGFA, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.SHIFOUZIBEI, A.CAOYAOPAOZHI, A.SHIFOUZHENGDAN, A.ZHENGDANLEIXINGSN, "
    "A.YPSFJY, A.YBLB, A.DANJIA_K1, A.DANJIA_K2, COALESCE(B.ISLOCKED, TRUE) FROM G_GERENDINGZHI_A4_B2 A "
    "LEFT JOIN G_3MMX B ON B.MLSN = A.MLSN WHERE A.YIZHUJILUSN = :YIZHUJILUSN "
    "ORDER BY A.FENLEI, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.MINGXIJILUSN");

QString text(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The user's bind is set first and searchCondition adds its own to the same list, so the condition
// must be built before the query opens. Rows are filled by position: select list and struct
// members have to keep the same sequence.
QVector<TProvenPrescriptionRow> TMyDataModule::ReadOwnProvenPrescriptions(int usersn, const QString &search)
{
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    const QString condition = searchCondition(search, {QStringLiteral("MINGCHENG"), QStringLiteral("ZIDINGFENLEI"),
                                                       QStringLiteral("JSM")},
                                              binds);
    QVector<TProvenPrescriptionRow> rows;
    QSqlQuery q = Kit().OpenQuery(kOwnPrescriptions.arg(condition), binds);
    while (FetchNext(q))
        rows.append({q.value(0).toLongLong(), q.value(1).toBool(), text(q.value(2)), text(q.value(3)), text(q.value(4)),
                     text(q.value(5)), q.value(6).toDate()});
    q.finish();
    return rows;
}

// A prescription without herbs and an unknown number both give an empty list.
QVector<TProvenPrescriptionLine> TMyDataModule::ReadProvenPrescriptionLines(qint64 liushuisn)
{
    QVector<TProvenPrescriptionLine> lines;
    QSqlQuery q = Kit().OpenQuery(kPrescriptionLines, {{QStringLiteral("LIUSHUISN"), liushuisn}});
    while (FetchNext(q))
        lines.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toLongLong(), text(q.value(3)),
                      text(q.value(4)), text(q.value(5)), q.value(6).toInt(), q.value(7).toLongLong(), text(q.value(8)),
                      q.value(9).toBool()});
    q.finish();
    return lines;
}

QVector<TCommonItemRow> TMyDataModule::ReadOwnCommonItems(int usersn, const QString &search)
{
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    // These names carry the aliases of kOwnCommonItems, where C is the catalogue and B the header;
    // a changed alias there must be followed here.
    const QString condition =
        searchCondition(search, {QStringLiteral("C.MC"), QStringLiteral("B.ZIDINGFENLEI"), QStringLiteral("C.JSM")}, binds);
    QVector<TCommonItemRow> rows;
    QSqlQuery q = Kit().OpenQuery(kOwnCommonItems.arg(condition), binds);
    while (FetchNext(q))
        rows.append({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toBool(), text(q.value(3)),
                     q.value(4).toBool(), text(q.value(5)), text(q.value(6)), text(q.value(7)), text(q.value(8)),
                     q.value(9).toInt(), text(q.value(10)), text(q.value(11)), q.value(12).toDate(),
                     q.value(13).toLongLong()});
    q.finish();
    return rows;
}

QVector<TCollectedOrderRow> TMyDataModule::ReadOwnCollectedOrders(int usersn, const QString &search)
{
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    const QString condition = searchCondition(search, {QStringLiteral("MINGCHENG"), QStringLiteral("ZIDINGFENLEI"),
                                                       QStringLiteral("JSM")},
                                              binds);
    QVector<TCollectedOrderRow> rows;
    QSqlQuery q = Kit().OpenQuery(kOwnCollectedOrders.arg(condition), binds);
    // JIANLIRIQI comes before BZXX here, the reverse of the prescription rows, so the two fill
    // lists are not interchangeable.
    while (FetchNext(q))
        rows.append({q.value(0).toLongLong(), q.value(1).toBool(), text(q.value(2)), text(q.value(3)), q.value(4).toDate(),
                     text(q.value(5))});
    q.finish();
    return rows;
}

QVector<TCollectedOrderLine> TMyDataModule::ReadCollectedOrderLines(qint64 yizhujilusn)
{
    QVector<TCollectedOrderLine> lines;
    QSqlQuery q = Kit().OpenQuery(kCollectedOrderLines, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    while (FetchNext(q)) {
        TCollectedOrderLine l;
        // Assigns only the inherited part of the line; ISLOCKED is not part of an order line and
        // is filled separately.
        static_cast<_YiZhuMingXiRec &>(l) = OrderLineFromQuery(q);
        // Column 21 is the COALESCE that follows the 21 order columns.
        l.ISLOCKED = q.value(21).toBool();
        lines.append(l);
    }
    q.finish();
    return lines;
}
