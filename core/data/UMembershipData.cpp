// Membership: a patient's member type (which fixes his price percentage) and
// his points, the amounts of his charge documents since the current points
// period began.
#include "UMembershipData.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UMemberPoints.h"
#include "UPriceRules.h"
#include "USqlKit.h"

namespace {

// Matches on the type's code alone. requireType expects the count to be exactly 1, so 0 means that
// the code is unknown.
const QString kTypeExists =
    QStringLiteral("SELECT COUNT(*) FROM G_JCXXB_A3C1 WHERE HUIYUANLEIXINGHAO = :HUIYUANLEIXINGHAO");
// Counts the patient's row whether the membership is open or closed. That is what lets a
// registration choose between reopening the old row and inserting a new one.
const QString kMembershipRows = QStringLiteral("SELECT COUNT(*) FROM G_JCXXB_A3 WHERE AAC001 = :AAC001");

// Reopening starts a new points period at 0; the first registration and the
// points of the periods before stay.
const QString kReopen = QStringLiteral(
    "UPDATE G_JCXXB_A3 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, DANGQIANJIFEN = 0, "
    "DANGQIANJIFENKAISHISHIJIAN = LOCALTIMESTAMP, HUIYUANLEIXINGHAO = :HUIYUANLEIXINGHAO, HUIYUANZHUANGTAI = TRUE, "
    "BEIZHUXINXI = :BEIZHUXINXI WHERE AAC001 = :AAC001 AND HUIYUANZHUANGTAI = FALSE");

// The points period starts at the moment of registration, and both point columns start at 0 rather
// than NULL, so that the addition in kClose has a number to work with.
const QString kOpen = QStringLiteral(
    "INSERT INTO G_JCXXB_A3 (R_GUID, R_LASTMODIFYTIME, AAC001, DENGJISHIJIAN, DENGJIRENSN, HUIYUANZHUANGTAI, "
    "HUIYUANLEIXINGHAO, DANGQIANJIFEN, DANGQIANJIFENKAISHISHIJIAN, BEIZHUXINXI, SHANGCILEIJIJIFEN) VALUES "
    "(FUN_GENUUID_D(), LOCALTIMESTAMP, :AAC001, LOCALTIMESTAMP, :DENGJIRENSN, TRUE, :HUIYUANLEIXINGHAO, 0, "
    "LOCALTIMESTAMP, :BEIZHUXINXI, 0)");

// The right-hand sides of an SQL UPDATE read the row as it was before the statement, so the
// current points are added to the total even though the same statement sets them to 0. A row with
// 120 earlier and 30 current points ends with 150 and 0. The condition on HUIYUANZHUANGTAI makes a
// second closing match no row.
const QString kClose = QStringLiteral(
    "UPDATE G_JCXXB_A3 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, SHANGCILEIJIJIFEN = SHANGCILEIJIJIFEN + DANGQIANJIFEN, "
    "DANGQIANJIFEN = 0, HUIYUANZHUANGTAI = FALSE WHERE AAC001 = :AAC001 AND HUIYUANZHUANGTAI = TRUE");

// One point per unit of money due (the outside payer's share and the
// patient's), summed over the charge documents since the period began; the
// cast to INTEGER rounds halves away from zero.
const QString kRefreshPoints = QStringLiteral(
    "UPDATE G_JCXXB_A3 M SET DANGQIANJIFEN = CAST(COALESCE((SELECT SUM(C.XJ_A1K2 + C.XJ_A2K2) FROM G_AE23_A1 C "
    "WHERE C.BINGRENSN = M.AAC001 AND C.SHOUFEISHIJIAN >= M.DANGQIANJIFENKAISHISHIJIAN), 0) AS INTEGER) "
    "WHERE M.AAC001 = :AAC001 AND M.HUIYUANZHUANGTAI = TRUE");

// Gives a row only for an open membership whose type is still in G_JCXXB_A3C1. A closed
// membership, a missing one and one whose type is gone all come back empty, and the reader treats
// them alike as no member.
const QString kMemberType = QStringLiteral(
    "SELECT T.HUIYUANLEIXINGMINGCHENG, M.HUIYUANLEIXINGHAO, T.SHOUFEIBILI FROM G_JCXXB_A3 M "
    "JOIN G_JCXXB_A3C1 T ON T.HUIYUANLEIXINGHAO = M.HUIYUANLEIXINGHAO "
    "WHERE M.AAC001 = :AAC001 AND M.HUIYUANZHUANGTAI = TRUE");

// A member of a type the clinic does not have would silently pay list
// prices: such a type is refused.
void requireType(WriteTransaction &tx, const QString &code)
{
    // Runs in the caller's transaction and before its write, so a refusal here leaves the
    // membership as it was.
    if (CountRows(tx, kTypeExists, {{QStringLiteral("HUIYUANLEIXINGHAO"), code}}) != 1)
        throw ERefusal(kMembershipRefused_NoType);
}

} // namespace

// The header declares these extern. Without that declaration a const at namespace scope would be
// private to this .cpp, and other code could not link to the texts.
const QString kMembershipRefused_NoPatient = QStringLiteral("病人档案不存在,不能登记会员");
const QString kMembershipRefused_NoType = QStringLiteral("会员类型不存在");
const QString kMembershipRefused_AlreadyOpen = QStringLiteral("该病人已经是会员");
const QString kMembershipRefused_NotOpen = QStringLiteral("该病人不是会员或会员已关闭");
const QString kMembershipRefused_NoMembership = QStringLiteral("该病人没有会员登记");
const QString kMembershipRefused_NegativePercent = QStringLiteral("会员收费比例不能小于0");

// The percentage is a share of 100: a list price of 50 at 80 percent gives 40, and at 100 percent
// the list price comes back unchanged.
Money MemberUnitPrice(Money listPrice, Money shoufeibili)
{
    return ProportionalPrice(listPrice, shoufeibili, Money::fromInt(100));
}

// Computes the points afresh from the charge documents instead of adding to the stored figure, so
// running it twice over the same documents gives the same result.
int RefreshMemberPoints(WriteTransaction &tx, int aac001)
{
    // No row guard here: a charge for a patient who is no member matches 0 rows, and that must not
    // fail the caller's transaction. A caller for whom 0 is an error has to test the result, as
    // HuiYuan_ShuaXinJiFen does.
    return tx.Execute(kRefreshPoints, {{QStringLiteral("AAC001"), aac001}});
}

// Keeps only a reference to the kit of dm, so this object must not outlive it. The facade methods
// below create one for each call and drop it at once.
MembershipData::MembershipData(TMyDataModule &dm) : m_kit(SqlKit(dm)) {}

bool MembershipData::HuiYuan_XinDengJiHuoDaKai(TmyUserSecurityData *usd, int aac001, const QString &huiyuanleixinghao,
                                               const QString &beizhuxinxi)
{
    return m_kit.RunWriteOperation({"HuiYuan_XinDengJiHuoDaKai", {{"AAC001", aac001}}}, [&](WriteTransaction &tx) {
        const TBinds patient{{QStringLiteral("AAC001"), aac001}};
        // The patient and the type are both checked before anything is written. Each refusal is
        // thrown, which leaves the operation without reaching the writes and makes it answer
        // False.
        if (!PatientOnFile(tx, aac001))
            throw ERefusal(kMembershipRefused_NoPatient);
        requireType(tx, huiyuanleixinghao);
        // The texts are stored as given.
        const TBinds values{{QStringLiteral("HUIYUANLEIXINGHAO"), QVariant(huiyuanleixinghao)},
                            {QStringLiteral("BEIZHUXINXI"), QVariant(beizhuxinxi)}};
        // A patient has one membership row that is reused: if it exists it is reopened, otherwise
        // it is inserted. An already open membership also takes the first branch.
        if (CountRows(tx, kMembershipRows, patient) == 1) {
            // kReopen matches only a closed row, so with the row known to exist, 0 rows changed
            // means that the membership is open.
            if (tx.Execute(kReopen, values + patient) < 1)
                throw ERefusal(kMembershipRefused_AlreadyOpen); // an open one stays as it is
        } else {
            // Without a user the registering operator is stored as -1. DENGJIRENSN is bound only
            // here, because a reopening keeps the operator of the first registration.
            tx.Execute(kOpen, patient + TBinds{{QStringLiteral("DENGJIRENSN"), usd ? usd->UserSN : -1}} + values,
                       TRowGuard::AtLeastOne);
        }
    });
}

bool MembershipData::HuiYuan_GuanBi(int aac001)
{
    return m_kit.RunWriteOperation({"HuiYuan_GuanBi", {{"AAC001", aac001}}}, [&](WriteTransaction &tx) {
        // A patient without a membership and one whose membership is already closed both change 0
        // rows and get the same refusal.
        if (tx.Execute(kClose, {{QStringLiteral("AAC001"), aac001}}) != 1)
            throw ERefusal(kMembershipRefused_NotOpen);
    });
}

bool MembershipData::HuiYuan_XiuGaiXinXi(int aac001, const std::optional<QString> &huiyuanleixinghao,
                                         const std::optional<QString> &beizhuxinxi)
{
    return m_kit.RunWriteOperation({"HuiYuan_XiuGaiXinXi", {{"AAC001", aac001}}}, [&](WriteTransaction &tx) {
        // The type is looked up only when a new one is given, so a change of the remark alone does
        // not depend on the type table.
        if (huiyuanleixinghao)
            requireType(tx, huiyuanleixinghao->trimmed());
        TUpdateBuilder update(QStringLiteral("G_JCXXB_A3"));
        // The same builder supplies the SQL and the binds, which keeps the SET list and its values
        // in step. The key is named in the WHERE text and bound separately below.
        update.Text(QStringLiteral("HUIYUANLEIXINGHAO"), huiyuanleixinghao)
            .Text(QStringLiteral("BEIZHUXINXI"), beizhuxinxi);
        // The condition names the patient only, so a closed membership can be edited as well. 0
        // rows means that he has no membership row at all.
        if (tx.Execute(update.Sql(QStringLiteral("AAC001 = :AAC001")), update.Binds({{QStringLiteral("AAC001"), aac001}}))
            < 1)
            throw ERefusal(kMembershipRefused_NoMembership);
    });
}

bool MembershipData::HuiYuan_ShuaXinJiFen(int aac001)
{
    return m_kit.RunWriteOperation({"HuiYuan_ShuaXinJiFen", {{"AAC001", aac001}}}, [&](WriteTransaction &tx) {
        // No open membership: nothing to refresh.
        if (RefreshMemberPoints(tx, aac001) < 1)
            throw ERefusal(kMembershipRefused_NotOpen);
    });
}

void MembershipData::HuiYuan_HuoQuGeRenXinXi(int aac001, QString &huiyuanleixingmingcheng, QString &huiyuanleixinghao,
                                             Money &shoufeibili)
{
    // Cleared before the query runs, so that a database error does not leave the caller with the
    // type and percentage of the patient read before.
    huiyuanleixingmingcheng.clear();
    huiyuanleixinghao.clear();
    shoufeibili = Money();
    QSqlQuery q = m_kit.OpenQuery(kMemberType, {{QStringLiteral("AAC001"), aac001}});
    TRowReader row(q);
    if (!row.Next()) {
        // A non-member gets the same placeholder as name and as code, and 100 percent, with which
        // MemberUnitPrice returns the full list price.
        huiyuanleixingmingcheng = _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan;
        huiyuanleixinghao = _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan;
        shoufeibili = Money::fromInt(100);
        return;
    }
    huiyuanleixingmingcheng = row.Trimmed("HUIYUANLEIXINGMINGCHENG");
    huiyuanleixinghao = row.Trimmed("HUIYUANLEIXINGHAO");
    shoufeibili = row.Money("SHOUFEIBILI");
}

bool MembershipData::HuiYuanGuiZe_XiuGai(const QString &huiyuanleixinghao, const std::optional<bool> &shifoushiyong,
                                         const std::optional<QString> &xianshimingcheng,
                                         const std::optional<Money> &shoufeibili)
{
    return m_kit.RunWriteOperation({"HuiYuanGuiZe_XiuGai", {}}, [&](WriteTransaction &tx) {
        // Only a negative percentage is refused: 0 passes, and so does a call that gives no
        // percentage.
        if (shoufeibili && shoufeibili->isNegative())
            throw ERefusal(kMembershipRefused_NegativePercent); // a negative price is no price
        TUpdateBuilder update(QStringLiteral("G_JCXXB_A3C1"));
        // The percentage has to be converted by Bind::Amount first, so its optional is rebuilt by
        // hand; an absent one stays absent.
        update.Value(QStringLiteral("SHIYONGBIAOZHI"), shifoushiyong)
            .Text(QStringLiteral("HUIYUANLEIXINGMINGCHENG"), xianshimingcheng)
            .Value(QStringLiteral("SHOUFEIBILI"),
                   shoufeibili ? std::optional<QVariant>(Bind::Amount(*shoufeibili)) : std::nullopt);
        // 0 rows changed means that no type has this code.
        if (tx.Execute(update.Sql(QStringLiteral("HUIYUANLEIXINGHAO = :HUIYUANLEIXINGHAO")),
                       update.Binds({{QStringLiteral("HUIYUANLEIXINGHAO"), huiyuanleixinghao.trimmed()}}))
            < 1)
            throw ERefusal(kMembershipRefused_NoType);
    });
}

// ---------------------------------------------------------------------------
// The facade's membership operations

bool TMyDataModule::HuiYuan_XinDengJiHuoDaKai(TmyUserSecurityData *usd, int aac001, const QString &huiyuanleixinghao,
                                             const QString &beizhuxinxi)
{
    // The user is passed on because the registration stores his number; the other membership
    // forwards do not need him.
    return MembershipData(*this).HuiYuan_XinDengJiHuoDaKai(usd, aac001, huiyuanleixinghao, beizhuxinxi);
}

bool TMyDataModule::HuiYuan_GuanBi(TmyUserSecurityData *, int aac001)
{
    return MembershipData(*this).HuiYuan_GuanBi(aac001);
}

bool TMyDataModule::HuiYuan_XiuGaiXinXi(TmyUserSecurityData *, int aac001,
                                        const std::optional<QString> &huiyuanleixinghao,
                                        const std::optional<QString> &beizhuxinxi)
{
    return MembershipData(*this).HuiYuan_XiuGaiXinXi(aac001, huiyuanleixinghao, beizhuxinxi);
}

bool TMyDataModule::HuiYuan_ShuaXinJiFen(int aac001)
{
    return MembershipData(*this).HuiYuan_ShuaXinJiFen(aac001);
}

void TMyDataModule::HuiYuan_HuoQuGeRenXinXi(int aac001, QString &huiyuanleixingmingcheng, QString &huiyuanleixinghao,
                                            Money &shoufeibili)
{
    MembershipData(*this).HuiYuan_HuoQuGeRenXinXi(aac001, huiyuanleixingmingcheng, huiyuanleixinghao, shoufeibili);
}

bool TMyDataModule::HuiYuanGuiZe_XiuGai(const QString &huiyuanleixinghao, const std::optional<bool> &shifoushiyong,
                                        const std::optional<QString> &xianshimingcheng,
                                        const std::optional<Money> &shoufeibili)
{
    return MembershipData(*this).HuiYuanGuiZe_XiuGai(huiyuanleixinghao, shifoushiyong, xianshimingcheng, shoufeibili);
}
