/*
 * Builds the shared session and parameter block during static initialisation and answers
 * permission checks from the rights loaded into that session. Rights are appended under a numeric
 * id, looked up by the same id, and bypassed altogether while the session's rule switch is off.
 * The rest supplies the fixed rights table, posts thumbnail messages on the message bus, converts
 * between Qt strings and C library calls, and resolves the program folder.
 */
#include "UGloDefinition.h"

#include "UGloResourceString.h"
#include "UMessageBus.h"
#include "UTextFormat.h"

#include <QCoreApplication>
#include <QDir>

#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

const QVector<TRightCatalogueEntry> &RightsCatalogue()
{
    // Built on the first call and then shared by reference. The ids have gaps, so an entry must be
    // found by its id and not by position: index 6 holds 10061, for instance.
    static const QVector<TRightCatalogueEntry> catalogue = {
    {10010, QStringLiteral("三大目录管护")},
    {10020, QStringLiteral("操作员及授权管护")},
    {10030, QStringLiteral("科室信息管护")},
    {10040, QStringLiteral("打印样式模板管护")},
    {10050, QStringLiteral("数据备份与还原")},
    {10060, QStringLiteral("业务规则及参数配置")},
    {10061, QStringLiteral("库存数据清空")},
    {10070, QStringLiteral("安卓智能电视机顶盒展示屏内容管护")},
    {10071, QStringLiteral("安卓设备连接桥")},
    {10080, QStringLiteral("查询结果导出Excel电子表")},
    {10310, QStringLiteral("入库登记")},
    {10311, QStringLiteral("撤销进货入库单")},
    {10312, QStringLiteral("进货入库单纠错")},
    {10313, QStringLiteral("进货入库明细查询")},
    {10314, QStringLiteral("进货入库汇总统计")},
    {10330, QStringLiteral("出库登记")},
    {10331, QStringLiteral("撤销出库单")},
    {10332, QStringLiteral("出库明细查询")},
    {10333, QStringLiteral("出库汇总统计")},
    {10350, QStringLiteral("供货商管护")},
    {10360, QStringLiteral("条形码信息管护")},
    {10361, QStringLiteral("医保目录赋码管护")},
    {10362, QStringLiteral("医保定点机构医师护士赋码管护")},
    {10363, QStringLiteral("疾病ICD编码和手术操作编码管护")},
    {10370, QStringLiteral("当前库存量查询")},
    {10371, QStringLiteral("药材入库出库及存量综合查询")},
    {10380, QStringLiteral("药品养护登记")},
    {10390, QStringLiteral("药品养护查询")},
    {10400, QStringLiteral("库存盘点登记")},
    {10410, QStringLiteral("库存盘点查询")},
    {10420, QStringLiteral("库存盘点数据管护")},
    {10430, QStringLiteral("库存品目有效期到期提醒")},
    {10440, QStringLiteral("库存低量提醒")},
    {10450, QStringLiteral("品目进货计划")},
    {10610, QStringLiteral("划价收费")},
    {10611, QStringLiteral("撤销收费单")},
    {10612, QStringLiteral("收费单查询")},
    {10613, QStringLiteral("前台收费时调整价格")},
    {10614, QStringLiteral("前台收费时选择会员价")},
    {10615, QStringLiteral("已撤销收费单查询")},
    {10630, QStringLiteral("价格调整管护")},
    {10631, QStringLiteral("价格调整查询")},
    {10632, QStringLiteral("特价品目管护")},
    {10640, QStringLiteral("个人预付费管护")},
    {10650, QStringLiteral("个人欠费回款")},
    {10660, QStringLiteral("个人欠费核销")},
    {10670, QStringLiteral("会员信息管护")},
    {10680, QStringLiteral("财务收支流水登账管护")},
    {10690, QStringLiteral("收入支出汇总一览")},
    {10810, QStringLiteral("挂号登记")},
    {10820, QStringLiteral("挂号单管护")},
    {10830, QStringLiteral("接诊挂号单")},
    {10831, QStringLiteral("挂号单接诊查询统计")},
    {10840, QStringLiteral("门诊随访预约登记")},
    {10850, QStringLiteral("门诊随访执行处理")},
    {10870, QStringLiteral("门诊登记日志书写")},
    {10871, QStringLiteral("门诊登记日志审签")},
    {10872, QStringLiteral("门诊登记日志撤销审签")},
    {10880, QStringLiteral("门诊登记日志-删除本人书写")},
    {10890, QStringLiteral("门诊登记日志-删除他人书写")},
    {10891, QStringLiteral("门诊登记日志查询")},
    {10892, QStringLiteral("已删除门诊登记日志查询")},
    {10900, QStringLiteral("医嘱书写")},
    {10910, QStringLiteral("医嘱书写时调整价格")},
    {10911, QStringLiteral("医嘱书写时选择会员价")},
    {10920, QStringLiteral("医嘱-删除本人书写")},
    {10930, QStringLiteral("医嘱-删除他人书写")},
    {10931, QStringLiteral("医嘱-输液单打印")},
    {10932, QStringLiteral("医嘱-单据查询统计")},
    {10933, QStringLiteral("医嘱-治疗单打印")},
    {10934, QStringLiteral("医嘱-已撤销医嘱单查询")},
    {10935, QStringLiteral("医嘱-检查检验单打印")},
    {10940, QStringLiteral("附件资料采集")},
    {10950, QStringLiteral("附件资料-删除本人采集")},
    {10960, QStringLiteral("附件资料-删除他人采集")},
    {10970, QStringLiteral("健康检测数据-录入")},
    {10980, QStringLiteral("健康检测数据-删除本人录入")},
    {10990, QStringLiteral("健康检测数据-删除他人录入")},
    {11000, QStringLiteral("封存病人档案")},
    {11010, QStringLiteral("病人基础信息查询")},
    {11020, QStringLiteral("家庭档案查询")},
    {12010, QStringLiteral("医疗用品毁损登记")},
    {12020, QStringLiteral("消毒灭菌登记")},
    {12030, QStringLiteral("医学证明文书管理")},
    {12040, QStringLiteral("药品不良反应及事件报告")},
    {12050, QStringLiteral("传染病报告卡管护")},
    };
    return catalogue;
}

TmyUserSecurityData::TmyUserSecurityData() = default;

TmyUserSecurityData::~TmyUserSecurityData()
{
    ClearRightList();
}

void TmyUserSecurityData::ClearRightList()
{
    _RightsList.clear();
}

void TmyUserSecurityData::AppendRightItem(int sn, const _TQuanXianRecord &_rec)
{
    // The lookup key is sn, not the record's own QUANXIANSN. Inserting an sn that is already
    // present replaces the earlier record.
    _RightsList.insert(sn, _rec);
}

bool TmyUserSecurityData::HasRight(int nRightSN) const
{
    // With rights control switched off, every id is granted, even one that was never loaded. With
    // it on, an absent id is refused just like a listed one whose SHIFOUSHOUQUAN is false.
    if (!XiTongGuiZeCanShuRec.GLO_QIYONGQUANXIANKONGZHI)
        return true;
    const auto it = _RightsList.constFind(nRightSN);
    return it != _RightsList.constEnd() && it->SHIFOUSHOUQUAN;
}

QString TmyUserSecurityData::NoPermitWarning(int nRightSN) const
{
    const auto it = _RightsList.constFind(nRightSN);
    // The label comes from the loaded session list, not from RightsCatalogue(), so an id missing
    // from the list yields a warning with an empty label.
    const QString label = it != _RightsList.constEnd() ? it->QUANXIANMINGCHENG : QString();
    return FormatText(_ucsvFunction_NoPermitWarning, {label});
}

void TjzqParam::EmptyValue()
{
    // Resets each slot to an invalid QVariant, which readers take as "not given". A slot added to
    // the class must be added here too.
    val1 = val2 = val3 = val4 = val5 = val6 = val7 = val8 = QVariant();
}

void TPatientData::EmptyAllValues()
{
    *this = TPatientData();
}

void TUserWM_ZhuChuangKou_SuoLueTu::SuoLueTu_FaSongXiaoXi(QObject *SenderFrm, int xiaoxibianhao)
{
    // The window is passed twice: as the sender on the bus and inside the message as m_frm.
    TMessageManager::DefaultManager().SendMessage(
        SenderFrm, TUserWM_ZhuChuangKou_SuoLueTu(xiaoxibianhao, SenderFrm));
}

// Ends the process at once: static destructors and atexit handlers do not run, so ~GlobalInstances
// is skipped and unflushed stdio buffers are lost.
void _TLinuxFunSet::__exit(int32_t code)
{
    ::_exit(code);
}

int _TLinuxFunSet::setenv(const QString &name, const QString &value, int32_t overwrite)
{
    // With overwrite 0 an existing variable keeps its value and the call still returns 0; failure
    // gives -1. The temporary UTF-8 buffers live until the call returns, and setenv copies them.
    return ::setenv(name.toUtf8().constData(), value.toUtf8().constData(), overwrite);
}

QString _TLinuxFunSet::dlerror()
{
    // Reading the error also clears it, so a second call in a row returns an empty string.
    const char *text = ::dlerror();
    return text ? QString::fromUtf8(text) : QString();
}

uintptr_t _TLinuxFunSet::dlopen(const QString &fileName)
{
    // Returns 0 on failure, with the reason then available from dlerror(). RTLD_LAZY puts off
    // resolving functions until they are first called.
    return reinterpret_cast<uintptr_t>(::dlopen(fileName.toUtf8().constData(), RTLD_LAZY));
}

int _TLinuxFunSet::dlclose(uintptr_t handle)
{
    // Returns 0 on success. The library is reference counted, so each successful dlopen needs its
    // own dlclose.
    return ::dlclose(reinterpret_cast<void *>(handle));
}

TmyUserSecurityData *jzqCurrentUserUSD = nullptr;
TjzqParam *jzqUParam = nullptr;

namespace {
// The session and the parameter block exist before any window does and are
// freed when the program ends.
struct GlobalInstances {
    GlobalInstances()
    {
        jzqCurrentUserUSD = new TmyUserSecurityData;
        jzqUParam = new TjzqParam;
    }
    ~GlobalInstances()
    {
        delete jzqUParam;
        jzqUParam = nullptr;
        delete jzqCurrentUserUSD;
        jzqCurrentUserUSD = nullptr;
    }
};
// Initialisation order across source files is not fixed, so another file's static initialiser may
// still find both pointers null.
const GlobalInstances globalInstances;

QString &programFolderOverride()
{
    // A function-local static is constructed on first use, so the override can be set at any point
    // during start-up.
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder()
{
    QString folder = programFolderOverride();
    // Without an override, the path comes from Qt and needs the application object to exist.
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    // Callers can append a file name directly: "/opt/app" becomes "/opt/app/", while "/opt/app/"
    // stays as it is.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void SetProgramFolder(const QString &folder)
{
    // Stored as given, since ProgramFolder() adds the separator on reading. An empty string brings
    // back the application's own folder.
    programFolderOverride() = folder;
}
