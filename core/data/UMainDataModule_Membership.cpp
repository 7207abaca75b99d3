// Membership: a patient's member type (which fixes his price percentage) and
// his points, the amounts of his charge documents since the current points
// period began.
#include "UMainDataModule.h"
#include "UMemberPoints.h"
#include "USqlKit.h"

#include "UDataGuards.h"
#include "UGloResourceString.h"
#include "UPardexaError.h"
#include "UQueryRows.h"

#include <QSqlQuery>

namespace {

const QString kTypeExists =
    QStringLiteral("SELECT COUNT(*) FROM G_JCXXB_A3C1 WHERE HUIYUANLEIXINGHAO = :HUIYUANLEIXINGHAO");
const QString kMembershipRows = QStringLiteral("SELECT COUNT(*) FROM G_JCXXB_A3 WHERE AAC001 = :AAC001");

// Reopening starts a new points period at 0; the first registration and the
// points of the periods before stay.
const QString kReopen = QStringLiteral(
    "UPDATE G_JCXXB_A3 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, DANGQIANJIFEN = 0, "
    "DANGQIANJIFENKAISHISHIJIAN = LOCALTIMESTAMP, HUIYUANLEIXINGHAO = :HUIYUANLEIXINGHAO, HUIYUANZHUANGTAI = TRUE, "
    "BEIZHUXINXI = :BEIZHUXINXI WHERE AAC001 = :AAC001 AND HUIYUANZHUANGTAI = FALSE");

const QString kOpen = QStringLiteral(
    "INSERT INTO G_JCXXB_A3 (R_GUID, R_LASTMODIFYTIME, AAC001, DENGJISHIJIAN, DENGJIRENSN, HUIYUANZHUANGTAI, "
    "HUIYUANLEIXINGHAO, DANGQIANJIFEN, DANGQIANJIFENKAISHISHIJIAN, BEIZHUXINXI, SHANGCILEIJIJIFEN) VALUES "
    "(FUN_GENUUID_D(), LOCALTIMESTAMP, :AAC001, LOCALTIMESTAMP, :DENGJIRENSN, TRUE, :HUIYUANLEIXINGHAO, 0, "
    "LOCALTIMESTAMP, :BEIZHUXINXI, 0)");

// Run without parameters: the patient number is the program's own integer.
const QString kClose = QStringLiteral(
    "UPDATE G_JCXXB_A3 SET R_LASTMODIFYTIME = LOCALTIMESTAMP, SHANGCILEIJIJIFEN = SHANGCILEIJIJIFEN + DANGQIANJIFEN, "
    "DANGQIANJIFEN = 0, HUIYUANZHUANGTAI = FALSE WHERE AAC001 = %1 AND HUIYUANZHUANGTAI = TRUE");

// One point per unit of money due (the outside payer's share and the
// patient's), summed over the charge documents since the period began; the
// cast to INTEGER rounds halves away from zero.
const QString kRefreshPoints = QStringLiteral(
    "UPDATE G_JCXXB_A3 M SET DANGQIANJIFEN = CAST(COALESCE((SELECT SUM(C.XJ_A1K2 + C.XJ_A2K2) FROM G_AE23_A1 C "
    "WHERE C.BINGRENSN = M.AAC001 AND C.SHOUFEISHIJIAN >= M.DANGQIANJIFENKAISHISHIJIAN), 0) AS INTEGER) "
    "WHERE M.AAC001 = :AAC001 AND M.HUIYUANZHUANGTAI = TRUE");

const QString kMemberType = QStringLiteral(
    "SELECT T.HUIYUANLEIXINGMINGCHENG, M.HUIYUANLEIXINGHAO, T.SHOUFEIBILI FROM G_JCXXB_A3 M "
    "JOIN G_JCXXB_A3C1 T ON T.HUIYUANLEIXINGHAO = M.HUIYUANLEIXINGHAO "
    "WHERE M.AAC001 = :AAC001 AND M.HUIYUANZHUANGTAI = TRUE");

// A member of a type the clinic does not have would silently pay list
// prices: such a type is refused.
void requireType(WriteTransaction &tx, const QString &code)
{
    if (CountRows(tx, kTypeExists, {{QStringLiteral("HUIYUANLEIXINGHAO"), code}}) != 1)
        throw EGuardFailed();
}

} // namespace

Money MemberUnitPrice(Money listPrice, Money shoufeibili)
{
    // price x percent / 100 in thousandths, rounded once.
    const __int128 product = __int128(listPrice.raw()) * shoufeibili.raw();
    const __int128 divisor = __int128(100) * Money::kScale * 10; // to 1/1000
    __int128 q = product / divisor;
    const __int128 r = product % divisor;
    if ((r < 0 ? -r : r) * 2 >= divisor)
        q += product < 0 ? -1 : 1;
    return Money::fromRaw(int64_t(q * 10));
}

bool TMyDataModule::HuiYuan_XinDengJiHuoDaKai(TmyUserSecurityData *usd, int aac001, const QString &huiyuanleixinghao,
                                             const QString &beizhuxinxi)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        const TBinds patient{{QStringLiteral("AAC001"), aac001}};
        if (!PatientOnFile(tx, aac001))
            throw EGuardFailed();
        requireType(tx, huiyuanleixinghao);
        // The texts are stored as given.
        const TBinds values{{QStringLiteral("HUIYUANLEIXINGHAO"), QVariant(huiyuanleixinghao)},
                            {QStringLiteral("BEIZHUXINXI"), QVariant(beizhuxinxi)}};
        if (CountRows(tx, kMembershipRows, patient) == 1)
            tx.Execute(kReopen, values + patient, TRowGuard::AtLeastOne); // an open one stays as it is
        else
            tx.Execute(kOpen, patient + TBinds{{QStringLiteral("DENGJIRENSN"), usd ? usd->UserSN : -1}} + values,
                       TRowGuard::AtLeastOne);
    });
}

bool TMyDataModule::HuiYuan_GuanBi(TmyUserSecurityData *, int aac001)
{
    try {
        return Kit().APPExeDelUpdSQLWithouParam(kClose.arg(aac001)) == 1;
    } catch (const std::exception &) {
        return Kit().Fail();
    }
}

bool TMyDataModule::HuiYuan_XiuGaiXinXi(TmyUserSecurityData *, int aac001,
                                        const std::optional<QString> &huiyuanleixinghao,
                                        const std::optional<QString> &beizhuxinxi)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        if (huiyuanleixinghao)
            requireType(tx, huiyuanleixinghao->trimmed());
        TUpdateBuilder update(QStringLiteral("G_JCXXB_A3"));
        update.Text(QStringLiteral("HUIYUANLEIXINGHAO"), huiyuanleixinghao)
            .Text(QStringLiteral("BEIZHUXINXI"), beizhuxinxi);
        tx.Execute(update.Sql(QStringLiteral("AAC001 = :AAC001")), update.Binds({{QStringLiteral("AAC001"), aac001}}),
                   TRowGuard::AtLeastOne);
    });
}

int RefreshMemberPoints(WriteTransaction &tx, int aac001)
{
    return tx.Execute(kRefreshPoints, {{QStringLiteral("AAC001"), aac001}});
}

bool TMyDataModule::HuiYuan_ShuaXinJiFen(int aac001)
{
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        // No open membership: nothing to refresh.
        if (RefreshMemberPoints(tx, aac001) < 1)
            throw EGuardFailed();
    });
}

void TMyDataModule::HuiYuan_HuoQuGeRenXinXi(int aac001, QString &huiyuanleixingmingcheng, QString &huiyuanleixinghao,
                                            Money &shoufeibili)
{
    huiyuanleixingmingcheng.clear();
    huiyuanleixinghao.clear();
    shoufeibili = Money();
    QSqlQuery q = Kit().OpenQuery(kMemberType, {{QStringLiteral("AAC001"), aac001}});
    if (!FetchNext(q)) {
        huiyuanleixingmingcheng = _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan;
        huiyuanleixinghao = _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan;
        shoufeibili = Money::fromInt(100);
        return;
    }
    huiyuanleixingmingcheng = q.value(0).toString().trimmed();
    huiyuanleixinghao = q.value(1).toString().trimmed();
    shoufeibili = Money::fromVariant(q.value(2));
    q.finish();
}

bool TMyDataModule::HuiYuanGuiZe_XiuGai(const QString &huiyuanleixinghao, const std::optional<bool> &shifoushiyong,
                                        const std::optional<QString> &xianshimingcheng,
                                        const std::optional<Money> &shoufeibili)
{
    if (shoufeibili && shoufeibili->isNegative())
        return false; // a negative price is no price
    return Kit().RunWriteOperation([&](WriteTransaction &tx) {
        TUpdateBuilder update(QStringLiteral("G_JCXXB_A3C1"));
        update.Value(QStringLiteral("SHIYONGBIAOZHI"), shifoushiyong)
            .Text(QStringLiteral("HUIYUANLEIXINGMINGCHENG"), xianshimingcheng)
            .Value(QStringLiteral("SHOUFEIBILI"),
                   shoufeibili ? std::optional<QVariant>(shoufeibili->toVariant()) : std::nullopt);
        tx.Execute(update.Sql(QStringLiteral("HUIYUANLEIXINGHAO = :HUIYUANLEIXINGHAO")),
                   update.Binds({{QStringLiteral("HUIYUANLEIXINGHAO"), huiyuanleixinghao.trimmed()}}),
                   TRowGuard::AtLeastOne);
    });
}
