// The doctors' order templates: proven prescriptions (herbal recipes) and
// common items share one header and one line table, told apart by
// SHIFOUZHONGYAO; collected whole orders have their own pair of tables.
#include "UOrderData.h"

#include "UClinicalWriteHelpers.h"
#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "USqlKit.h"
#include "UTextSearch.h"
#include "UjzqFunPack.h"

#include <QSet>

namespace {

// One insert serves both kinds of template; the SHIFOUZHONGYAO bind decides which kind the row
// becomes. GONGXIANG is fixed to FALSE here, so a new template starts unshared and BZXX starts as
// NULL; the XiuGai update of proven prescriptions can set both later.
const QString kInsertPresetHeader = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A2_B1 (LIUSHUISN, R_GUID, R_LASTMODIFYTIME, USERSN, GONGXIANG, ZIDINGFENLEI, MINGCHENG, "
    "YONGFA, SHIFOUZHONGYAO, JIANLIRIQI, JSM, YIZHUFENLEI, BZXX) VALUES (:LIUSHUISN, FUN_GENUUID_D(), LOCALTIMESTAMP, "
    ":USERSN, FALSE, :ZIDINGFENLEI, :MINGCHENG, :YONGFA, :SHIFOUZHONGYAO, CURRENT_DATE, :JSM, :YIZHUFENLEI, NULL)");
// This removes every line of one template. It uses the same LIUSHUISN bind as the header delete
// below, so deleteTemplate can pass one bind list to both.
const QString kDeletePresetLines = QStringLiteral("DELETE FROM G_GERENDINGZHI_A2_B2 WHERE LIUSHUISN = :LIUSHUISN");
// The row count of this statement is what tells deleteTemplate whether the template existed: 1 for
// a header that was there, 0 for an unknown key.
const QString kDeletePresetHeader = QStringLiteral("DELETE FROM G_GERENDINGZHI_A2_B1 WHERE LIUSHUISN = :LIUSHUISN");

// Herb lines go only into a proven prescription: a common item keeps its
// one line.
const QString kStampPrescription = QStringLiteral(
    "UPDATE G_GERENDINGZHI_A2_B1 SET R_LASTMODIFYTIME = LOCALTIMESTAMP WHERE LIUSHUISN = :LIUSHUISN "
    "AND SHIFOUZHONGYAO = TRUE");
// Only the lines whose FENLEI is the herb class come back. The sort matters beyond display: the
// herbs are inserted in this order and each insert draws its position from a sequence, so the
// prescription inherits the sequence of the order. MINGXIJILUSN settles ties between equal
// positions.
const QString kReadOrderHerbs = QStringLiteral(
    "SELECT MLSN, MC, GG, DW, YONGLIANG, CAOYAOPAOZHI FROM G_YIZHU_A2 WHERE YIZHUJILUSN = :YIZHUJILUSN "
    "AND FENLEI = :FENLEI ORDER BY ZUNEIPAIXUHAO, MINGXIJILUSN");
// This delete goes by catalogue item, not by line key, so it clears whatever line the prescription
// has for that herb. It is always followed by kInsertHerbLine, and together they replace a line or
// add a new one.
const QString kDeleteHerbLine = QStringLiteral(
    "DELETE FROM G_GERENDINGZHI_A2_B2 WHERE LIUSHUISN = :LIUSHUISN AND MLSN = :MLSN");
// The line key and the position are both drawn from SEQ_KB02 in the statement itself. As the
// sequence rises, a line inserted later sorts after the lines already there, with no need to read
// the highest position first.
const QString kInsertHerbLine = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A2_B2 (LIUSHUISN, MINGXIJILUSN, MLSN, MC, GG, DW, YONGLIANG, ZUNEIPAIXUHAO, "
    "CAOYAOPAOZHI) VALUES (:LIUSHUISN, NEXT VALUE FOR SEQ_KB02, :MLSN, :MC, :GG, :DW, :YONGLIANG, "
    "NEXT VALUE FOR SEQ_KB02, :CAOYAOPAOZHI)");
// An unknown item and a locked one both give no row, so the callers need one test for the two
// cases. LB_3MDLB is read for common items, which derive their category from it; adding a herb to
// a prescription doesn't use it.
const QString kReadListedItem = QStringLiteral(
    "SELECT MC, GG, DW, LB_3MDLB FROM G_3MMX WHERE MLSN = :MLSN AND ISLOCKED = FALSE");
// Both keys must match. A line key paired with the LIUSHUISN of another template deletes nothing,
// and the count of 0 becomes a refusal in the caller.
const QString kDeleteOneLine = QStringLiteral(
    "DELETE FROM G_GERENDINGZHI_A2_B2 WHERE MINGXIJILUSN = :MINGXIJILUSN AND LIUSHUISN = :LIUSHUISN");
// Unlike the herb insert, this one takes MINGXIJILUSN as a bind, because insertCommonItem has to
// answer that key. The position still comes from the sequence, and CAOYAOPAOZHI is NULL since a
// common item has no herb processing.
const QString kInsertCommonItemLine = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A2_B2 (LIUSHUISN, MINGXIJILUSN, MLSN, MC, GG, DW, YONGLIANG, ZUNEIPAIXUHAO, "
    "CAOYAOPAOZHI) VALUES (:LIUSHUISN, :MINGXIJILUSN, :MLSN, :MC, :GG, :DW, :YONGLIANG, NEXT VALUE FOR SEQ_KB02, NULL)");

// The writers compare this count with 1 to tell an order that is gone from one that merely has no
// matching lines.
const QString kCountOrder = QStringLiteral("SELECT COUNT(*) FROM G_YIZHU_A1 WHERE YIZHUJILUSN = :YIZHUJILUSN");
// The YIZHUJILUSN written here is a new number for the collection, not the number of the order it
// was taken from. The source order's number isn't stored in this row.
const QString kInsertCollection = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A4_B1 (YIZHUJILUSN, R_GUID, R_LASTMODIFYTIME, USERSN, GONGXIANG, MINGCHENG, JIANLIRIQI, "
    "JSM, ZIDINGFENLEI, BZXX) VALUES (:YIZHUJILUSN, FUN_GENUUID_D(), LOCALTIMESTAMP, :USERSN, FALSE, :MINGCHENG, "
    "CURRENT_DATE, :JSM, :ZIDINGFENLEI, NULL)");
// The same list names the target columns and the selected columns of kCollectLines, so the two
// sides can't drift apart. A column added here must exist in both G_YIZHU_A2 and
// G_GERENDINGZHI_A4_B2. It must also stay defined above kCollectLines, because these constants are
// initialised in the order they are written.
const QString kCollectedLineColumns = QStringLiteral(
    "MINGXIJILUSN, MLSN, MC, GG, DW, FENLEI, YONGLIANG, PINDU, TIANSHU, LINCHUANGYONGLIANG, YONGFA, FENZUDADANHAO, "
    "ZUNEIPAIXUHAO, SHIFOUZIBEI, CAOYAOPAOZHI, SHIFOUZHENGDAN, ZHENGDANLEIXINGSN, YPSFJY, YBLB, DANJIA_K1, DANJIA_K2");
// QString::arg replaces both occurrences of %1 with the column list. The CAST gives the parameter
// a type, since a bare parameter in a select list has no column to take one from. MINGXIJILUSN is
// copied too, so collecting one order twice gives the same line keys under two different
// YIZHUJILUSN values; a line key alone doesn't identify a collected line.
const QString kCollectLines = QStringLiteral(
    "INSERT INTO G_GERENDINGZHI_A4_B2 (YIZHUJILUSN, %1) SELECT CAST(:NEW_YIZHUJILUSN AS INTEGER), %1 FROM G_YIZHU_A2 "
    "WHERE YIZHUJILUSN = :YIZHUJILUSN")
                                     .arg(kCollectedLineColumns);
// The count of this delete decides whether the collection existed, so it runs before the delete of
// the lines.
const QString kDeleteCollectionHeader = QStringLiteral("DELETE FROM G_GERENDINGZHI_A4_B1 WHERE YIZHUJILUSN = :YIZHUJILUSN");
// No count is checked for this one: a collection made from an order without lines has nothing to
// delete.
const QString kDeleteCollectionLines = QStringLiteral("DELETE FROM G_GERENDINGZHI_A4_B2 WHERE YIZHUJILUSN = :YIZHUJILUSN");

// --- what the templates window lists ----------------------------------------------

const QString kOwnPrescriptions = QStringLiteral(
    "SELECT LIUSHUISN, GONGXIANG, ZIDINGFENLEI, MINGCHENG, YONGFA, BZXX, JIANLIRIQI FROM G_GERENDINGZHI_A2_B1 "
    "WHERE SHIFOUZHONGYAO = TRUE AND USERSN = :SQLUSERSN%1 ORDER BY ZIDINGFENLEI, MINGCHENG, LIUSHUISN");
// The left join keeps lines whose item has left the catalogue, and COALESCE reports them as
// locked. The window therefore still shows every line of the prescription, with the unavailable
// ones marked.
const QString kProvenPrescriptionLines = QStringLiteral(
    "SELECT A.LIUSHUISN, A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.YONGLIANG, A.ZUNEIPAIXUHAO, A.CAOYAOPAOZHI, "
    "COALESCE(B.ISLOCKED, TRUE) AS ISLOCKED FROM G_GERENDINGZHI_A2_B2 A LEFT JOIN G_3MMX B ON B.MLSN = A.MLSN "
    "WHERE A.LIUSHUISN = :LIUSHUISN ORDER BY A.ZUNEIPAIXUHAO, A.MINGXIJILUSN");
// The inner join yields one row per line together with its header, while the left join only adds
// the catalogue state. Only the user's own items are listed here; items shared by others appear in
// kCommonItemMenu instead. The %1 sits right behind the user condition and receives the search
// condition.
const QString kOwnCommonItems = QStringLiteral(
    "SELECT B.LIUSHUISN, A.MINGXIJILUSN, COALESCE(C.ISLOCKED, TRUE) AS ISLOCKED, B.YIZHUFENLEI, B.GONGXIANG, "
    "B.ZIDINGFENLEI, B.MINGCHENG, A.MC, A.GG, A.YONGLIANG, A.DW, B.YONGFA, B.JIANLIRIQI, A.MLSN "
    "FROM G_GERENDINGZHI_A2_B2 A INNER JOIN G_GERENDINGZHI_A2_B1 B ON A.LIUSHUISN = B.LIUSHUISN "
    "LEFT JOIN G_3MMX C ON C.MLSN = A.MLSN WHERE B.SHIFOUZHONGYAO = FALSE AND B.USERSN = :SQLUSERSN%1 "
    "ORDER BY B.ZIDINGFENLEI, B.MINGCHENG, A.MINGXIJILUSN");
// The list needs the headers alone; the lines of a chosen collection are read separately through
// kCollectedOrderLines.
const QString kOwnCollectedOrders = QStringLiteral(
    "SELECT YIZHUJILUSN, GONGXIANG, ZIDINGFENLEI, MINGCHENG, JIANLIRIQI, BZXX FROM G_GERENDINGZHI_A4_B1 "
    "WHERE USERSN = :SQLUSERSN%1 ORDER BY ZIDINGFENLEI, MINGCHENG, YIZHUJILUSN");
// These are the columns of kCollectedLineColumns with the catalogue state added. Sorting by
// FENLEI, then FENZUDADANHAO, then ZUNEIPAIXUHAO keeps the lines of one group next to each other.
const QString kCollectedOrderLines = QStringLiteral(
    "SELECT A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.FENLEI, A.YONGLIANG, A.PINDU, A.TIANSHU, A.LINCHUANGYONGLIANG, "
    "A.YONGFA, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.SHIFOUZIBEI, A.CAOYAOPAOZHI, A.SHIFOUZHENGDAN, A.ZHENGDANLEIXINGSN, "
    "A.YPSFJY, A.YBLB, A.DANJIA_K1, A.DANJIA_K2, COALESCE(B.ISLOCKED, TRUE) AS ISLOCKED FROM G_GERENDINGZHI_A4_B2 A "
    "LEFT JOIN G_3MMX B ON B.MLSN = A.MLSN WHERE A.YIZHUJILUSN = :YIZHUJILUSN "
    "ORDER BY A.FENLEI, A.FENZUDADANHAO, A.ZUNEIPAIXUHAO, A.MINGXIJILUSN");

// --- what the order sheet inserts -----------------------------------------------------

const QString kTemplateLines = QStringLiteral(
    "SELECT C.LB_3MDLB, C.DJ_SJ, C.YPSFJY, C.YBLB, C.YPCFYF1, C.YPCFYF2, B.LIUSHUISN, B.YONGFA, B.YIZHUFENLEI, "
    "A.MINGXIJILUSN, A.MLSN, A.MC, A.GG, A.DW, A.YONGLIANG, A.ZUNEIPAIXUHAO, A.CAOYAOPAOZHI "
    "FROM G_GERENDINGZHI_A2_B2 A INNER JOIN G_GERENDINGZHI_A2_B1 B ON A.LIUSHUISN = B.LIUSHUISN "
    "LEFT JOIN G_3MMX C ON A.MLSN = C.MLSN WHERE (NOT C.ISLOCKED) AND A.LIUSHUISN = :LIUSHUISN "
    "ORDER BY A.ZUNEIPAIXUHAO ASC, A.MINGXIJILUSN ASC");

// The menu text is cut to its 132 characters rather than refused; a missing
// part leaves it empty.
const QString kCommonItemMenu = QStringLiteral(
    "SELECT A.LIUSHUISN, A.ZIDINGFENLEI, A.MINGCHENG, A.YIZHUFENLEI, "
    "SUBSTRING(A.MINGCHENG || '[' || B.YONGLIANG || B.DW || ']-- (' || A.YONGFA || ')' FROM 1 FOR 132) AS XIANSHIMC "
    "FROM G_GERENDINGZHI_A2_B1 A INNER JOIN G_GERENDINGZHI_A2_B2 B ON A.LIUSHUISN = B.LIUSHUISN "
    "WHERE A.SHIFOUZHONGYAO = FALSE AND (A.GONGXIANG OR A.USERSN = :SQLUSERSN) "
    "ORDER BY A.YIZHUFENLEI ASC, A.ZIDINGFENLEI ASC, A.MINGCHENG ASC");

// A text change of a template header takes the text as given.
std::optional<QVariant> given(const std::optional<QString> &text)
{
    // A missing text stays nullopt, while a text that is present but empty is still a value to
    // write. The branches of the conditional have different types, so the first one names
    // std::optional<QVariant> explicitly.
    return text ? std::optional<QVariant>(PlainText(*text)) : std::nullopt;
}

// A search of the templates window: the name, the category, and (any
// letter case) the pinyin initials.
QString templateSearch(const char *name, const char *category, const char *initials, const QString &typed,
                       TBinds &binds)
{
    // Only the initials are marked for matching in any letter case, and the callers pass them as
    // UPPER(...) to fit that. The condition starts with AND because it is appended to an existing
    // WHERE. The binds go by reference, so the caller must open its query with the same list it
    // passed in here.
    return SearchCondition(QStringLiteral("AND"), {{name, false}, {category, false}, {initials, true}}, typed,
                           kTemplateSearchTextMax, binds);
}

// The herbs of an order as a proven prescription takes them, in the order's
// sequence.
QVector<TBinds> readOrderHerbs(WriteTransaction &tx, qint64 yizhujilusn)
{
    QVector<TBinds> herbs;
    // The read runs in the caller's transaction, so the herbs are read within the same unit of
    // work that writes them.
    QSqlQuery q = tx.Query(kReadOrderHerbs, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn},
                                             {QStringLiteral("FENLEI"), _dbFieldValue_3MDLB_CaoYao}});
    TRowReader row(q);
    // MLSN must stay the first bind of each herb: writePrescriptionHerbs reads it by position with
    // at(0). The bind names are those of kInsertHerbLine, which takes the list as it is once
    // LIUSHUISN has been added.
    while (row.Next())
        herbs.append({{QStringLiteral("MLSN"), row.Value("MLSN")},
                      {QStringLiteral("MC"), row.Value("MC")},
                      {QStringLiteral("GG"), row.Value("GG")},
                      {QStringLiteral("DW"), row.Value("DW")},
                      {QStringLiteral("YONGLIANG"), row.Value("YONGLIANG")},
                      {QStringLiteral("CAOYAOPAOZHI"), row.Value("CAOYAOPAOZHI")}});
    return herbs;
}

// Writes an order's herbs into a proven prescription; answers the number of
// herbs. Herbs the prescription has already take the order's dose and
// processing and move to the end; a herb the order holds twice ends up
// once, with its later line.
qint64 writePrescriptionHerbs(WriteTransaction &tx, qint64 yanfangsn, const QVector<TBinds> &herbs)
{
    // The stamp is also the check that the target exists and is a proven prescription. For a
    // missing key or the key of a common item it changes 0 rows, and the refusal comes before a
    // line is deleted.
    if (tx.Execute(kStampPrescription, {{QStringLiteral("LIUSHUISN"), yanfangsn}}) != 1)
        throw ERefusal(kOrderTemplateRefused_NotPrescription);
    // The set counts distinct herbs, not the lines read. For order lines with MLSN 5, 7, 5 the
    // loop inserts 5, then 7, then deletes 5 and inserts it again: the prescription ends with 7, 5
    // and the answer is 2.
    QSet<qint64> imported;
    // Each herb is taken as a copy because LIUSHUISN is appended to it below, while the list
    // itself is const.
    for (TBinds herb : herbs) {
        const qint64 mlsn = herb.at(0).second.toLongLong();
        // The count is ignored on purpose: 0 is the normal case of a herb the prescription doesn't
        // have yet. Deleting before inserting is what keeps one line per herb.
        tx.Execute(kDeleteHerbLine, {{QStringLiteral("LIUSHUISN"), yanfangsn}, {QStringLiteral("MLSN"), mlsn}});
        herb.append({QStringLiteral("LIUSHUISN"), yanfangsn});
        tx.Execute(kInsertHerbLine, herb, TRowGuard::ExactlyOne);
        imported.insert(mlsn);
    }
    return imported.size();
}

// A new proven prescription of the operator, without herbs yet; answers its key.
qint64 insertProvenPrescription(TSqlKit &kit, WriteTransaction &tx, const TmyUserSecurityData &usd,
                                const QString &zdfl, const QString &mc, const QString &jsm)
{
    // The key is drawn before the insert because it has to be both bound and answered. Sequence
    // values aren't given back when a write fails, so gaps between keys are normal.
    const qint64 liushuisn = kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
    // YONGFA starts as NULL, as it isn't asked for at creation;
    // YanFangChangYongYiZhu_YanFang_XiuGai fills it in. SHIFOUZHONGYAO = true is what makes the
    // row pass kStampPrescription, and so lets herbs be written to it.
    tx.Execute(kInsertPresetHeader,
               {{QStringLiteral("LIUSHUISN"), liushuisn},
                {QStringLiteral("USERSN"), usd.UserSN},
                {QStringLiteral("ZIDINGFENLEI"), PlainText(zdfl)},
                {QStringLiteral("MINGCHENG"), PlainText(mc)},
                {QStringLiteral("YONGFA"), Bind::NullText()},
                {QStringLiteral("SHIFOUZHONGYAO"), true},
                {QStringLiteral("JSM"), PlainText(jsm)},
                {QStringLiteral("YIZHUFENLEI"), _dbFieldValue_YiZhuMingXiFenLei_CaoYao}},
               TRowGuard::ExactlyOne);
    return liushuisn;
}

// The order category of a common item taken from the catalogue: drugs are
// single drugs, laboratory and examination items keep their kind, anything
// else (services, supplies) is a treatment.
QString commonItemCategory(const QString &catalogueClass)
{
    // The class is trimmed so that blanks around the stored value don't push an item into the
    // fallback category.
    const QString cls = catalogueClass.trimmed();
    if (cls == _dbFieldValue_3MDLB_XiYao || cls == _dbFieldValue_3MDLB_ChengYao)
        return _dbFieldValue_YiZhuMingXiFenLei_DanYao;
    if (cls == _dbFieldValue_3MDLB_JianYan)
        return _dbFieldValue_YiZhuMingXiFenLei_JianYan;
    if (cls == _dbFieldValue_3MDLB_JianCha)
        return _dbFieldValue_YiZhuMingXiFenLei_JianCha;
    // A herb class would end up here as well, so the caller has to turn herbs away before it
    // writes; AddCommonItemOfCatalogue does this before calling.
    return _dbFieldValue_YiZhuMingXiFenLei_ZhenLiao;
}

// The values of one common item before its keys exist. YIZHUMINGCHENG becomes the MINGCHENG of the
// header, while MC is the item name on the line. The field order is part of the contract:
// YanFangChangYongYiZhu_ZengJiaChangYongYiZhu fills the struct by position, and two swapped texts
// would still compile.
struct TCommonItem {
    QString YIZHUMINGCHENG, ZIDINGFENLEI, YIZHUFENLEI, YONGFA, JSM, MC, GG, DW;
    qint64 MLSN = 0;
    int YONGLIANG = 0;
};

// A common item: its header and its one line; answers the line's key.
qint64 insertCommonItem(TSqlKit &kit, WriteTransaction &tx, const TmyUserSecurityData &usd, const TCommonItem &item)
{
    // Header and line take their keys from different sequences. Both are drawn up front, since the
    // line needs the header's key and the caller receives the line's key.
    const qint64 liushuisn = kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
    const qint64 mingxijilusn = kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB02"));
    // SHIFOUZHONGYAO = false keeps this template out of the prescription lists and makes
    // kStampPrescription pass it by, so the herb operations refuse it.
    tx.Execute(kInsertPresetHeader,
               {{QStringLiteral("LIUSHUISN"), liushuisn},
                {QStringLiteral("USERSN"), usd.UserSN},
                {QStringLiteral("ZIDINGFENLEI"), PlainText(item.ZIDINGFENLEI)},
                {QStringLiteral("MINGCHENG"), PlainText(item.YIZHUMINGCHENG)},
                {QStringLiteral("YONGFA"), PlainText(item.YONGFA)},
                {QStringLiteral("SHIFOUZHONGYAO"), false},
                {QStringLiteral("JSM"), PlainText(item.JSM)},
                {QStringLiteral("YIZHUFENLEI"), PlainText(item.YIZHUFENLEI)}},
               TRowGuard::ExactlyOne);
    tx.Execute(kInsertCommonItemLine,
               {{QStringLiteral("LIUSHUISN"), liushuisn},
                {QStringLiteral("MINGXIJILUSN"), mingxijilusn},
                {QStringLiteral("MLSN"), item.MLSN},
                {QStringLiteral("MC"), PlainText(item.MC)},
                {QStringLiteral("GG"), PlainText(item.GG)},
                {QStringLiteral("DW"), PlainText(item.DW)},
                {QStringLiteral("YONGLIANG"), item.YONGLIANG}},
               TRowGuard::ExactlyOne);
    // The answer is the key of the line, not of the template.
    // YanFangChangYongYiZhu_ShanChuChangYongYiZhu deletes by LIUSHUISN, so a caller can't hand it
    // this value; ReadOwnCommonItems gives both keys.
    return mingxijilusn;
}

} // namespace

// These texts stand outside the unnamed namespace because the header declares them extern. That
// earlier declaration gives the constants external linkage, which a const at namespace scope
// wouldn't have by itself.
const QString kCommonItemRefused_Delisted = QStringLiteral("该品目不在目录中或已下架,不能加入常用医嘱");

const QString kOrderTemplateRefused_NotFound = QStringLiteral("验方或常用医嘱不存在(可能已被删除)");
// This is the answer whenever kStampPrescription changes no row, so it covers a deleted
// prescription as well as a key that belongs to a common item.
const QString kOrderTemplateRefused_NotPrescription = QStringLiteral("验方不存在(可能已被删除)");
// Used when a herb is added to a prescription; the similar text above is the one for common items.
const QString kOrderTemplateRefused_Delisted = QStringLiteral("该品目不在目录中或已下架,不能加入验方");
const QString kOrderTemplateRefused_HerbNotFound = QStringLiteral("验方中没有这味草药(可能已被删除)");
const QString kCollectedOrderRefused_NotFound = QStringLiteral("收藏的整单医嘱不存在(可能已被删除)");

// Creates a prescription without herbs and answers its LIUSHUISN. Herbs follow in separate
// operations, by import from an order or one at a time; CollectOrderHerbsAsPrescription does both
// in a single write.
qint64 OrderData::YanFangChangYongYiZhu_YanFang_ZengJia(TmyUserSecurityData *usd, const QString &zdfl,
                                                        const QString &mc, const QString &jsm)
{
    // The operation is described before the operator is checked, so a missing operator is recorded
    // as -1 instead of being dereferenced.
    const TOperation operation{"YanFangChangYongYiZhu_YanFang_ZengJia", {{"USERSN", usd ? usd->UserSN : -1}}};
    return m_kit.RunKeyOperation(operation, [&](WriteTransaction &tx) -> qint64 {
        // The check sits inside the operation so that the refusal takes the same route as any
        // other failure and reaches the caller as a failed operation.
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        return insertProvenPrescription(m_kit, tx, *usd, zdfl, mc, jsm);
    });
}

qint64 OrderData::CollectOrderHerbsAsPrescription(TmyUserSecurityData *usd, qint64 yizhujilusn, const QString &zdfl,
                                                  const QString &mc, const QString &jsm)
{
    const TOperation operation{"CollectOrderHerbsAsPrescription",
                               {{"YIZHUJILUSN", yizhujilusn}, {"USERSN", usd ? usd->UserSN : -1}}};
    return m_kit.RunKeyOperation(operation, [&](WriteTransaction &tx) -> qint64 {
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        // The herbs are read before anything is written, so an order without herbs can be answered
        // without creating a header first.
        const QVector<TBinds> herbs = readOrderHerbs(tx, yizhujilusn);
        if (herbs.isEmpty()) {
            // An order that is gone is said to be gone, not to hold no herbs.
            if (CountRows(tx, kCountOrder, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}}) != 1)
                throw ERefusal(kOrderRefused_NotFound);
            return 0; // no empty prescription is left behind
        }
        // Header and herbs share this transaction. The new header satisfies the check of
        // writePrescriptionHerbs, whose count is dropped because this method answers the key: an
        // order with six herb lines, one herb twice, gives a prescription of five lines and
        // returns its LIUSHUISN.
        const qint64 liushuisn = insertProvenPrescription(m_kit, tx, *usd, zdfl, mc, jsm);
        writePrescriptionHerbs(tx, liushuisn, herbs);
        return liushuisn;
    });
}

// The shared delete of both template kinds, which differ only in the operation name passed along.
// Both tables are keyed by LIUSHUISN, so the kind doesn't have to be known.
bool OrderData::deleteTemplate(const char *operation, qint64 sn)
{
    return m_kit.RunWriteOperation({operation, {{"LIUSHUISN", sn}}}, [&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("LIUSHUISN"), sn}};
        // The lines go first, and their count isn't tested because a prescription may have no
        // herbs. Whether the template existed is decided by the header delete that follows.
        tx.Execute(kDeletePresetLines, key);
        if (tx.Execute(kDeletePresetHeader, key) != 1)
            throw ERefusal(kOrderTemplateRefused_NotFound);
    });
}

bool OrderData::YanFangChangYongYiZhu_YanFang_ShanChu(qint64 sn)
{
    return deleteTemplate("YanFangChangYongYiZhu_YanFang_ShanChu", sn);
}

// Changes header fields of a proven prescription. An argument without a value means that the field
// wasn't given, so a caller can change the name alone without knowing the rest; an empty text is a
// given value.
bool OrderData::YanFangChangYongYiZhu_YanFang_XiuGai(qint64 sn, const std::optional<QString> &mc,
                                                     const std::optional<QString> &zdfl,
                                                     const std::optional<QString> &yongfa,
                                                     const std::optional<bool> &shifougongxiang,
                                                     const std::optional<QString> &bzxx)
{
    return m_kit.RunWriteOperation({"YanFangChangYongYiZhu_YanFang_XiuGai", {{"LIUSHUISN", sn}}}, [&](WriteTransaction &tx) {
        TUpdateBuilder update(QStringLiteral("G_GERENDINGZHI_A2_B1"));
        update.Value(QStringLiteral("MINGCHENG"), given(mc))
            .Value(QStringLiteral("ZIDINGFENLEI"), given(zdfl))
            .Value(QStringLiteral("YONGFA"), given(yongfa))
            .Value(QStringLiteral("GONGXIANG"), shifougongxiang)
            .Value(QStringLiteral("BZXX"), given(bzxx));
        // The statement and its binds must come from the same builder, so that they list the same
        // fields. The key is bound under its own KEY_ name, apart from the names of the changed
        // columns. A count other than 1 means the header is gone.
        if (tx.Execute(update.Sql(QStringLiteral("LIUSHUISN = :KEY_LIUSHUISN")),
                       update.Binds({{QStringLiteral("KEY_LIUSHUISN"), sn}}))
            != 1)
            throw ERefusal(kOrderTemplateRefused_NotFound);
    });
}

// Imports the herbs of an order into an existing prescription and answers how many distinct herbs
// were written. Herbs of the prescription that the order doesn't contain stay untouched.
qint64 OrderData::YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(qint64 yanfangsn, qint64 yizhuliushuisn)
{
    const TOperation operation{"YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao",
                               {{"LIUSHUISN", yanfangsn}, {"YIZHUJILUSN", yizhuliushuisn}}};
    return m_kit.RunKeyOperation(operation, [&](WriteTransaction &tx) -> qint64 {
        const QVector<TBinds> herbs = readOrderHerbs(tx, yizhuliushuisn);
        // This return comes before the prescription is looked at, so 0 says only that no herb
        // lines were found for the order; it doesn't confirm that the prescription exists.
        if (herbs.isEmpty())
            return 0; // nothing to import: the prescription stays as it was
        return writePrescriptionHerbs(tx, yanfangsn, herbs);
    });
}

// Adds one herb or replaces the line the prescription has for it. Adding a herb with a dose of 15
// when it is there with 10 leaves a single line of 15, which moves to the end.
bool OrderData::YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(qint64 yanfangsn, qint64 mlsn, int yongliang,
                                                            const QString &paozhi)
{
    const TOperation operation{"YanFangChangYongYiZhu_YanFang_TianJiaCaoYao", {{"LIUSHUISN", yanfangsn}, {"MLSN", mlsn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // A herb withdrawn from the catalogue is refused before the line it
        // would replace is touched.
        TBinds line;
        {
            // The inner block ends the query object before the first write; only the finished bind
            // list outlives it.
            QSqlQuery q = tx.Query(kReadListedItem, {{QStringLiteral("MLSN"), mlsn}});
            TRowReader item(q);
            if (!item.Next())
                throw ERefusal(kOrderTemplateRefused_Delisted);
            // Name, specification and unit come from the catalogue, while dose and processing are
            // the caller's.
            line = {{QStringLiteral("LIUSHUISN"), yanfangsn},
                    {QStringLiteral("MLSN"), mlsn},
                    {QStringLiteral("MC"), item.Value("MC")},
                    {QStringLiteral("GG"), item.Value("GG")},
                    {QStringLiteral("DW"), item.Value("DW")},
                    {QStringLiteral("YONGLIANG"), yongliang},
                    {QStringLiteral("CAOYAOPAOZHI"), PlainText(paozhi)}};
        }
        // As in writePrescriptionHerbs, the stamp comes before the delete and checks that the key
        // belongs to a proven prescription.
        if (tx.Execute(kStampPrescription, {{QStringLiteral("LIUSHUISN"), yanfangsn}}) != 1)
            throw ERefusal(kOrderTemplateRefused_NotPrescription);
        tx.Execute(kDeleteHerbLine, {{QStringLiteral("LIUSHUISN"), yanfangsn}, {QStringLiteral("MLSN"), mlsn}});
        tx.Execute(kInsertHerbLine, line, TRowGuard::ExactlyOne);
    });
}

// Removes one line by its line key. The caller passes the prescription too, so a key from another
// template is refused instead of deleted.
bool OrderData::YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(qint64 yanfangsn, qint64 mingxijilusn)
{
    const TOperation operation{"YanFangChangYongYiZhu_YanFang_ShanChuCaoYao",
                               {{"LIUSHUISN", yanfangsn}, {"MINGXIJILUSN", mingxijilusn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        // The herb line goes first so that a missing line gets its own message and leaves the time
        // stamp alone.
        if (tx.Execute(kDeleteOneLine,
                       {{QStringLiteral("MINGXIJILUSN"), mingxijilusn}, {QStringLiteral("LIUSHUISN"), yanfangsn}})
            != 1)
            throw ERefusal(kOrderTemplateRefused_HerbNotFound);
        // The delete doesn't look at the template's kind, so this check does. The line of a common
        // item would pass the delete, and the refusal here then fails the whole operation, so that
        // a common item keeps its line.
        if (tx.Execute(kStampPrescription, {{QStringLiteral("LIUSHUISN"), yanfangsn}}) != 1)
            throw ERefusal(kOrderTemplateRefused_NotPrescription);
    });
}

// Writes a common item from the texts the caller supplies, without reading the catalogue.
// AddCommonItemOfCatalogue is the variant that takes them from the catalogue entry. Both answer
// the line's key through insertCommonItem.
qint64 OrderData::YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(TmyUserSecurityData *usd,
                                                              const QString &yizhumingcheng,
                                                              const QString &zidingfenlei, const QString &yizhufenlei,
                                                              const QString &yongfa, const QString &jsm,
                                                              const QString &mc, const QString &gg, const QString &dw,
                                                              qint64 mlsn, int yl)
{
    const TOperation operation{"YanFangChangYongYiZhu_ZengJiaChangYongYiZhu",
                               {{"USERSN", usd ? usd->UserSN : -1}, {"MLSN", mlsn}}};
    return m_kit.RunKeyOperation(operation, [&](WriteTransaction &tx) -> qint64 {
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        // The braces fill TCommonItem by position, so the order of these arguments must follow the
        // order of its fields.
        return insertCommonItem(m_kit, tx, *usd, {yizhumingcheng, zidingfenlei, yizhufenlei, yongfa, jsm, mc, gg, dw, mlsn, yl});
    });
}

qint64 OrderData::AddCommonItemOfCatalogue(TmyUserSecurityData *usd, qint64 mlsn, int yongliang, const QString &yongfa,
                                           const QString &zidingfenlei)
{
    const TOperation operation{"AddCommonItemOfCatalogue", {{"USERSN", usd ? usd->UserSN : -1}, {"MLSN", mlsn}}};
    return m_kit.RunKeyOperation(operation, [&](WriteTransaction &tx) -> qint64 {
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        // Name, specification, unit and kind are the catalogue's as it stands
        // now, not what a window showed of it.
        TCommonItem item;
        {
            // The row must be read completely within this block, as the query ends with it; item,
            // declared outside, carries the values on to the insert.
            QSqlQuery q = tx.Query(kReadListedItem, {{QStringLiteral("MLSN"), mlsn}});
            TRowReader row(q);
            if (!row.Next())
                throw ERefusal(kCommonItemRefused_Delisted);
            // Herbs are written as proven prescriptions.
            if (row.Text("LB_3MDLB").trimmed() == _dbFieldValue_3MDLB_CaoYao)
                throw ERefusal(_ucsvYanFangChangYongYao_ChangYongYao_JiaYaoPinTiShi_A1);
            item.MC = row.Text("MC");
            item.GG = row.Text("GG");
            item.DW = row.Text("DW");
            // The category is derived only after herbs have been refused, since commonItemCategory
            // would file a herb under treatments.
            item.YIZHUFENLEI = commonItemCategory(row.Text("LB_3MDLB"));
        }
        // Header and line start with the same name. The window lists both, the header's as
        // MINGCHENG and the line's as MC.
        item.YIZHUMINGCHENG = item.MC;
        item.ZIDINGFENLEI = zidingfenlei;
        item.YONGFA = yongfa;
        // The pinyin initials as stored: the column holds 20.
        item.JSM = TjzqFunPack::jzqGetHZPinYin(item.MC).left(20);
        item.MLSN = mlsn;
        item.YONGLIANG = yongliang;
        return insertCommonItem(m_kit, tx, *usd, item);
    });
}

// The key is the LIUSHUISN of the header, not the line key that the two methods adding common
// items answer.
bool OrderData::YanFangChangYongYiZhu_ShanChuChangYongYiZhu(qint64 sn)
{
    return deleteTemplate("YanFangChangYongYiZhu_ShanChuChangYongYiZhu", sn);
}

// Copies a whole order into the collection tables and answers the number of the copy. The lines
// are copied by value, prices included, so later changes to the order don't reach the collection.
qint64 OrderData::YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(TmyUserSecurityData *usd, qint64 yuanyizhujilusn,
                                                              const QString &yizhumingcheng,
                                                              const QString &zidingfenlei, const QString &jsm)
{
    const TOperation operation{"YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia", {{"YIZHUJILUSN", yuanyizhujilusn}}};
    return m_kit.RunKeyOperation(operation, [&](WriteTransaction &tx) -> qint64 {
        if (!usd)
            throw ERefusal(kClinicalRefused_NoOperator);
        // An order that is gone is not collected as an empty one.
        if (CountRows(tx, kCountOrder, {{QStringLiteral("YIZHUJILUSN"), yuanyizhujilusn}}) != 1)
            throw ERefusal(kOrderRefused_NotFound);
        // Collections draw from the same sequence as the template headers, although they live in
        // tables of their own. The number goes into a column named YIZHUJILUSN but is the key of
        // the collection.
        const qint64 number = m_kit.DBExecProc_GetSequenceValue(QStringLiteral("SEQ_KB01"));
        tx.Execute(kInsertCollection,
                   {{QStringLiteral("YIZHUJILUSN"), number},
                    {QStringLiteral("USERSN"), usd->UserSN},
                    {QStringLiteral("MINGCHENG"), Bind::Text(yizhumingcheng)},
                    {QStringLiteral("JSM"), Bind::Text(jsm)},
                    {QStringLiteral("ZIDINGFENLEI"), Bind::Text(zidingfenlei)}},
                   TRowGuard::ExactlyOne);
        // No row count is demanded here: an order that exists but has no lines is collected with
        // its header alone. The two binds are easily confused: NEW_YIZHUJILUSN is the copy,
        // YIZHUJILUSN the source order.
        tx.Execute(kCollectLines,
                   {{QStringLiteral("NEW_YIZHUJILUSN"), number}, {QStringLiteral("YIZHUJILUSN"), yuanyizhujilusn}});
        return number;
    });
}

bool OrderData::YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu(qint64 jilusn)
{
    const TOperation operation{"YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu", {{"YIZHUJILUSN", jilusn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        const TBinds key{{QStringLiteral("YIZHUJILUSN"), jilusn}};
        // Here the header goes first, the reverse of deleteTemplate, so an unknown collection is
        // refused before its lines are touched.
        if (tx.Execute(kDeleteCollectionHeader, key) != 1)
            throw ERefusal(kCollectedOrderRefused_NotFound);
        tx.Execute(kDeleteCollectionLines, key);
    });
}

// Works like the update of a proven prescription, but on the collection header and without YONGFA:
// in a collected order that belongs to each line.
bool OrderData::YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(qint64 sn, const std::optional<QString> &mc,
                                                           const std::optional<QString> &zdfl,
                                                           const std::optional<bool> &shifougongxiang,
                                                           const std::optional<QString> &bzxx)
{
    const TOperation operation{"YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai", {{"YIZHUJILUSN", sn}}};
    return m_kit.RunWriteOperation(operation, [&](WriteTransaction &tx) {
        TUpdateBuilder update(QStringLiteral("G_GERENDINGZHI_A4_B1"));
        update.Value(QStringLiteral("MINGCHENG"), given(mc))
            .Value(QStringLiteral("ZIDINGFENLEI"), given(zdfl))
            .Value(QStringLiteral("GONGXIANG"), shifougongxiang)
            .Value(QStringLiteral("BZXX"), given(bzxx));
        // The WHERE compares the collection's own number, as answered when it was collected, not
        // the number of the source order.
        if (tx.Execute(update.Sql(QStringLiteral("YIZHUJILUSN = :KEY_YIZHUJILUSN")),
                       update.Binds({{QStringLiteral("KEY_YIZHUJILUSN"), sn}}))
            != 1)
            throw ERefusal(kCollectedOrderRefused_NotFound);
    });
}

// ---------------------------------------------------------------------------
// What the templates window lists

QVector<TProvenPrescriptionRow> OrderData::ReadOwnProvenPrescriptions(int usersn, const QString &search)
{
    // The name must match :SQLUSERSN in the statement. The search adds its own values to this
    // list, so it is built before the condition.
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    const QString condition = templateSearch("MINGCHENG", "ZIDINGFENLEI", "UPPER(JSM)", search, binds);
    QVector<TProvenPrescriptionRow> rows;
    // The condition replaces %1 directly behind the user condition. Only SQL text goes in this
    // way; the values travel in binds.
    QSqlQuery q = m_kit.OpenQuery(kOwnPrescriptions.arg(condition), binds);
    TRowReader row(q);
    // The row struct is filled by position, so this sequence must follow the struct's fields, not
    // the column order of the SELECT. The same holds for the other lists filled in this way.
    while (row.Next())
        rows.append({row.Int64("LIUSHUISN"), row.Bool("GONGXIANG"), row.Text("ZIDINGFENLEI"), row.Text("MINGCHENG"),
                     row.Text("YONGFA"), row.Text("BZXX"), row.Date("JIANLIRIQI")});
    return rows;
}

// Returns every line, including those of withdrawn items, with ISLOCKED telling them apart.
// ReadOrderTemplateLines, which feeds the order sheet, leaves such lines out.
QVector<TProvenPrescriptionLine> OrderData::ReadProvenPrescriptionLines(qint64 liushuisn)
{
    QVector<TProvenPrescriptionLine> lines;
    QSqlQuery q = m_kit.OpenQuery(kProvenPrescriptionLines, {{QStringLiteral("LIUSHUISN"), liushuisn}});
    TRowReader row(q);
    while (row.Next())
        lines.append({row.Int64("LIUSHUISN"), row.Int64("MINGXIJILUSN"), row.Int64("MLSN"), row.Text("MC"),
                      row.Text("GG"), row.Text("DW"), row.Int("YONGLIANG"), row.Int64("ZUNEIPAIXUHAO"),
                      row.Text("CAOYAOPAOZHI"), row.Bool("ISLOCKED")});
    return lines;
}

QVector<TCommonItemRow> OrderData::ReadOwnCommonItems(int usersn, const QString &search)
{
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    // The name and initials searched are those of the catalogue entry, not the MINGCHENG of the
    // header. An item missing from the catalogue has NULL in both C columns, so it can't be found
    // by name or initials.
    const QString condition = templateSearch("C.MC", "B.ZIDINGFENLEI", "UPPER(C.JSM)", search, binds);
    QVector<TCommonItemRow> rows;
    QSqlQuery q = m_kit.OpenQuery(kOwnCommonItems.arg(condition), binds);
    TRowReader row(q);
    while (row.Next())
        rows.append({row.Int64("LIUSHUISN"), row.Int64("MINGXIJILUSN"), row.Bool("ISLOCKED"), row.Text("YIZHUFENLEI"),
                     row.Bool("GONGXIANG"), row.Text("ZIDINGFENLEI"), row.Text("MINGCHENG"), row.Text("MC"),
                     row.Text("GG"), row.Int("YONGLIANG"), row.Text("DW"), row.Text("YONGFA"), row.Date("JIANLIRIQI"),
                     row.Int64("MLSN")});
    return rows;
}

QVector<TCollectedOrderRow> OrderData::ReadOwnCollectedOrders(int usersn, const QString &search)
{
    TBinds binds{{QStringLiteral("SQLUSERSN"), usersn}};
    // The column names need no alias here, as the statement reads a single table.
    const QString condition = templateSearch("MINGCHENG", "ZIDINGFENLEI", "UPPER(JSM)", search, binds);
    QVector<TCollectedOrderRow> rows;
    QSqlQuery q = m_kit.OpenQuery(kOwnCollectedOrders.arg(condition), binds);
    TRowReader row(q);
    while (row.Next())
        rows.append({row.Int64("YIZHUJILUSN"), row.Bool("GONGXIANG"), row.Text("ZIDINGFENLEI"), row.Text("MINGCHENG"),
                     row.Date("JIANLIRIQI"), row.Text("BZXX")});
    return rows;
}

QVector<TCollectedOrderLine> OrderData::ReadCollectedOrderLines(qint64 yizhujilusn)
{
    QVector<TCollectedOrderLine> lines;
    QSqlQuery q = m_kit.OpenQuery(kCollectedOrderLines, {{QStringLiteral("YIZHUJILUSN"), yizhujilusn}});
    TRowReader row(q);
    while (row.Next()) {
        TCollectedOrderLine l;
        // The shared reader fills the order-line part of the record and the cast assigns just that
        // part. ISLOCKED belongs to the collected line alone and is set separately below. The
        // SELECT must therefore keep the column names that OrderLineFromRow expects.
        static_cast<_YiZhuMingXiRec &>(l) = OrderLineFromRow(row);
        l.ISLOCKED = row.Bool("ISLOCKED");
        lines.append(l);
    }
    return lines;
}

// ---------------------------------------------------------------------------
// What the order sheet inserts

QVector<TOrderTemplateLine> OrderData::ReadOrderTemplateLines(qint64 liushuisn)
{
    QVector<TOrderTemplateLine> lines;
    // The statement's NOT C.ISLOCKED also drops lines without a catalogue entry, because the test
    // isn't true for NULL; the left join thus behaves like an inner one. A prescription of eight
    // herbs, one locked and one gone from the catalogue, gives six lines here, with no sign of the
    // missing two.
    QSqlQuery q = m_kit.OpenQuery(kTemplateLines, {{QStringLiteral("LIUSHUISN"), liushuisn}});
    TRowReader row(q);
    while (row.Next()) {
        TOrderTemplateLine l;
        // This block mixes two sources: the class, price and drug fields are the catalogue's as of
        // now, while name, specification, unit and dose are those stored with the template. A
        // price change shows up the next time the template is read.
        l.LB_3MDLB = row.Text("LB_3MDLB");
        l.DJ_SJ = row.Money("DJ_SJ");
        l.YPSFJY = row.Bool("YPSFJY");
        l.YBLB = row.Text("YBLB");
        l.YPCFYF1 = row.Text("YPCFYF1");
        l.YPCFYF2 = row.Text("YPCFYF2");
        l.LIUSHUISN = NumberOrNone(row, "LIUSHUISN");
        l.YONGFA = row.Text("YONGFA");
        l.YIZHUFENLEI = row.Text("YIZHUFENLEI");
        l.MINGXIJILUSN = NumberOrNone(row, "MINGXIJILUSN");
        l.MLSN = NumberOrNone(row, "MLSN");
        l.MC = row.Text("MC");
        l.GG = row.Text("GG");
        l.DW = row.Text("DW");
        l.YONGLIANG = row.Int("YONGLIANG");
        l.ZUNEIPAIXUHAO = NumberOrNone(row, "ZUNEIPAIXUHAO");
        l.CAOYAOPAOZHI = row.Text("CAOYAOPAOZHI");
        lines.append(l);
    }
    return lines;
}

QVector<TCommonItemMenuRow> OrderData::ReadCommonItemMenu(int usersn)
{
    QVector<TCommonItemMenuRow> rows;
    // Besides the user's own items this includes those that others have shared. The catalogue
    // isn't consulted, so an item withdrawn since can still be listed although
    // ReadOrderTemplateLines gives no line for it.
    QSqlQuery q = m_kit.OpenQuery(kCommonItemMenu, {{QStringLiteral("SQLUSERSN"), usersn}});
    TRowReader row(q);
    while (row.Next())
        rows.append({NumberOrNone(row, "LIUSHUISN"), row.Text("ZIDINGFENLEI"), row.Text("MINGCHENG"),
                     row.Text("YIZHUFENLEI"), row.Text("XIANSHIMC")});
    return rows;
}

// ---------------------------------------------------------------------------
// The facade's order-template operations

qint64 TMyDataModule::YanFangChangYongYiZhu_YanFang_ZengJia(TmyUserSecurityData *usd, const QString &zdfl,
                                                            const QString &mc, const QString &jsm)
{
    // An OrderData holds only references, so each forward builds a temporary one for the length of
    // the call; no state passes from one call to the next.
    return OrderData(*this).YanFangChangYongYiZhu_YanFang_ZengJia(usd, zdfl, mc, jsm);
}

// The operator parameter has no name because the OrderData method works from the key alone. The
// same goes for the other forwards below that leave it unnamed.
bool TMyDataModule::YanFangChangYongYiZhu_YanFang_ShanChu(TmyUserSecurityData *, qint64 sn)
{
    return OrderData(*this).YanFangChangYongYiZhu_YanFang_ShanChu(sn);
}

bool TMyDataModule::YanFangChangYongYiZhu_YanFang_XiuGai(TmyUserSecurityData *, qint64 sn,
                                                         const std::optional<QString> &mc,
                                                         const std::optional<QString> &zdfl,
                                                         const std::optional<QString> &yongfa,
                                                         const std::optional<bool> &shifougongxiang,
                                                         const std::optional<QString> &bzxx)
{
    // The optionals are passed on unchanged, so a field that wasn't given stays distinct from one
    // given as empty.
    return OrderData(*this).YanFangChangYongYiZhu_YanFang_XiuGai(sn, mc, zdfl, yongfa, shifougongxiang, bzxx);
}

qint64 TMyDataModule::YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(TmyUserSecurityData *, qint64 yanfangsn,
                                                                     qint64 yizhuliushuisn)
{
    return OrderData(*this).YanFangChangYongYiZhu_YanFang_DaoRuYiZhuCaoYao(yanfangsn, yizhuliushuisn);
}

bool TMyDataModule::YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(TmyUserSecurityData *, qint64 yanfangsn, qint64 mlsn,
                                                                int yongliang, const QString &paozhi)
{
    return OrderData(*this).YanFangChangYongYiZhu_YanFang_TianJiaCaoYao(yanfangsn, mlsn, yongliang, paozhi);
}

bool TMyDataModule::YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(TmyUserSecurityData *, qint64 yanfangsn,
                                                                qint64 mingxijilusn)
{
    return OrderData(*this).YanFangChangYongYiZhu_YanFang_ShanChuCaoYao(yanfangsn, mingxijilusn);
}

qint64 TMyDataModule::YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(TmyUserSecurityData *usd,
                                                                  const QString &yizhumingcheng,
                                                                  const QString &zidingfenlei,
                                                                  const QString &yizhufenlei, const QString &yongfa,
                                                                  const QString &jsm, const QString &mc,
                                                                  const QString &gg, const QString &dw, qint64 mlsn,
                                                                  int yl)
{
    // Eight texts of the same type follow one another here, so the compiler won't notice a swapped
    // pair; the order has to be kept by hand through the facade, OrderData and TCommonItem.
    return OrderData(*this).YanFangChangYongYiZhu_ZengJiaChangYongYiZhu(usd, yizhumingcheng, zidingfenlei, yizhufenlei,
                                                                        yongfa, jsm, mc, gg, dw, mlsn, yl);
}

bool TMyDataModule::YanFangChangYongYiZhu_ShanChuChangYongYiZhu(TmyUserSecurityData *, qint64 sn)
{
    return OrderData(*this).YanFangChangYongYiZhu_ShanChuChangYongYiZhu(sn);
}

qint64 TMyDataModule::YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(TmyUserSecurityData *usd, qint64 yuanyizhujilusn,
                                                                  const QString &yizhumingcheng,
                                                                  const QString &zidingfenlei, const QString &jsm)
{
    // The number passed is that of the source order, and the one returned is the new collection's;
    // the latter is what the update, the delete and ReadCollectedOrderLines expect.
    return OrderData(*this).YanFangChangYongYiZhu_ZhengDanYiZhu_ZengJia(usd, yuanyizhujilusn, yizhumingcheng,
                                                                        zidingfenlei, jsm);
}

bool TMyDataModule::YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu(TmyUserSecurityData *, qint64 jilusn)
{
    return OrderData(*this).YanFangChangYongYiZhu_ZhengDanYiZhu_ShanChu(jilusn);
}

bool TMyDataModule::YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(TmyUserSecurityData *, qint64 sn,
                                                               const std::optional<QString> &mc,
                                                               const std::optional<QString> &zdfl,
                                                               const std::optional<bool> &shifougongxiang,
                                                               const std::optional<QString> &bzxx)
{
    return OrderData(*this).YanFangChangYongYiZhu_ZhengDanYiZhu_XiuGai(sn, mc, zdfl, shifougongxiang, bzxx);
}

QVector<TProvenPrescriptionRow> TMyDataModule::ReadOwnProvenPrescriptions(int usersn, const QString &search)
{
    return OrderData(*this).ReadOwnProvenPrescriptions(usersn, search);
}

QVector<TProvenPrescriptionLine> TMyDataModule::ReadProvenPrescriptionLines(qint64 liushuisn)
{
    return OrderData(*this).ReadProvenPrescriptionLines(liushuisn);
}

QVector<TCommonItemRow> TMyDataModule::ReadOwnCommonItems(int usersn, const QString &search)
{
    return OrderData(*this).ReadOwnCommonItems(usersn, search);
}

QVector<TCollectedOrderRow> TMyDataModule::ReadOwnCollectedOrders(int usersn, const QString &search)
{
    return OrderData(*this).ReadOwnCollectedOrders(usersn, search);
}

QVector<TCollectedOrderLine> TMyDataModule::ReadCollectedOrderLines(qint64 yizhujilusn)
{
    // The parameter is the number of a collection. The number of an ordinary order belongs to
    // ReadOrderLines, which has the same parameter name.
    return OrderData(*this).ReadCollectedOrderLines(yizhujilusn);
}

QVector<TOrderTemplateLine> TMyDataModule::ReadOrderTemplateLines(qint64 liushuisn)
{
    return OrderData(*this).ReadOrderTemplateLines(liushuisn);
}

QVector<TCommonItemMenuRow> TMyDataModule::ReadCommonItemMenu(int usersn)
{
    return OrderData(*this).ReadCommonItemMenu(usersn);
}
