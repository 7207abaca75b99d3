/*
 * Defines fixed user texts as inline constants, so the source files that include them share one
 * object per text. Texts with %s, %d or %8.2f are printf-style templates that must be filled
 * before display. Their arguments are matched by position and type, and a swap of two %s values
 * compiles without complaint. QString::arg looks for %1-style markers and would leave these
 * placeholders standing. Several texts also state a rule or an outcome, so the wording has to stay
 * in step with the code that shows it.
 */
#pragma once
// The vocabulary of the patient card, the outpatient record editors, the
// record-writing window, the record list and the backlog window.

#include <QString>

// Patient card.
inline const QString _ucsvPatientDataFrm_Save_NULLError =
    QStringLiteral("当前没有打开的病人病案,请先调取老病人档案或者新建病案再操作!");
inline const QString _ucsvPatientDataFrm_NongLiChuShengRiQi = QStringLiteral("输入农历出生日期");
// A birth date that was typed but is no date: the card refuses to store it
// rather than replace the stored date.
inline const QString _ucsvPatientDataFrm_Save_ChuShengRiQiError =
    QStringLiteral("出生日期错误,请按形如20200501的格式输入出生日期,或者清空不修改");

// Outpatient record editors.
inline const QString _ucsvMenZhenRiZhi_X_SaveError_JiuZhenShiJian = QStringLiteral("就诊日期不能晚于系统当前日期!");
// This and the next three messages name the rejected measurement but quote no limits, so a change
// of the accepted range needs no change here.
inline const QString _ucsvMenZhenRiZhi_X_SaveError_TiWen = QStringLiteral("体温录入不正确!");
inline const QString _ucsvMenZhenRiZhi_X_SaveError_XueYa = QStringLiteral("血压录入不正确!");
inline const QString _ucsvMenZhenRiZhi_X_SaveError_XueTang = QStringLiteral("血糖录入不正确!");
inline const QString _ucsvMenZhenRiZhi_X_SaveError_TiZhong = QStringLiteral("体重录入不正确!");
inline const QString _ucsvMenZhenRiZhi_X_SaveError_ZhuSu = QStringLiteral("至少需要录入主诉内容!");

// Record templates.
inline const QString _ucsvMenZhenRiZhi_MuBan_BiaoTi = QStringLiteral("套用模板");
inline const QString _ucsvMenZhenRiZhi_MuBan_BaoCun_TiShiMingCheng = QStringLiteral("输入模板名称和自定分类");
// The labels tell the user which input may stay empty: the name is required, matching the naming
// error below, while the category is optional.
inline const QString _ucsvMenZhenRiZhi_MuBan_BaoCun_TiShiMingCheng_1 = QStringLiteral("模板名称(必录)");
inline const QString _ucsvMenZhenRiZhi_MuBan_BaoCun_TiShiMingCheng_2 = QStringLiteral("自定分类(选填)");
inline const QString _ucsvMenZhenRiZhi_MuBan_BaoCun_MingCheng_Error = QStringLiteral("必须给模板命名,才能收藏保存");

// Record-writing window.
inline const QString _ucsvMenZhenRiZhiShuXie_BiaoTi_ZhongYi = QStringLiteral("中医门诊日志");
inline const QString _ucsvMenZhenRiZhiShuXie_BiaoTi_XiYi = QStringLiteral("西医门诊日志");

// Record list.
inline const QString _ucsvMenZhenRiZhi_XiuGai_CuoWu = QStringLiteral("该门诊日志已经审签,不能修改");
// Deletion is refused after signing just as editing is; the confirmation for signing announces
// both locks beforehand.
inline const QString _ucsvMenZhenRiZhi_ShanChu_CuoWu = QStringLiteral("该门诊日志已经审签,不能删除");
// The remark is offered as optional, so an empty answer must not be treated as a refusal to
// delete.
inline const QString _ucsvMenZhenRiZhi_ShanChu_TiShi_BeiZhuXinXi = QStringLiteral("输入删除备注信息(可选)");
// Takes two texts, the visit time and then the diagnosis. The signing and unsigning prompts with
// two placeholders keep this order.
inline const QString _ucsvMenZhenRiZhi_ShanChu_TiShi =
    QStringLiteral("确认删除该门诊日志吗?\r\n\r\n门诊时间: %s\r\n\r\n门诊诊断: %s");
// States an order of work: a record with a pending backlog entry has to be settled there before it
// can be signed.
inline const QString _ucsvMenZhenRiZhi_ShenQianCuoWu_DaiBanZhuangTai =
    QStringLiteral("该门诊日志正处于待办状态,不能审签。需要办结待办后才能审签");
inline const QString _ucsvMenZhenRiZhi_ShenQianCuoWu_YiShenQian =
    QStringLiteral("该门诊日志已经审签,不能重复审签\r\n\r\n门诊时间: %s\r\n\r\n门诊诊断: %s");
inline const QString _ucsvMenZhenRiZhi_ShenQianQueRen =
    QStringLiteral("确认审签该门诊日志吗?审签后不能修改，也不能删除\r\n\r\n门诊时间: %s\r\n\r\n门诊诊断: %s");
inline const QString _ucsvMenZhenRiZhi_CheXiaoShenQianCuoWu_WeiShenQian =
    QStringLiteral("该门诊日志还未被审签,不需要撤销审签\r\n\r\n门诊时间: %s\r\n\r\n门诊诊断: %s");
// The day limit comes from the caller as an integer and is not fixed in the text: 7 gives "超过 7
// 天".
inline const QString _ucsvMenZhenRiZhi_CheXiaoShenQianCuoWu_ChaoShiXian =
    QStringLiteral("门诊日志审签已经超过 %d 天,不允许撤销审签");
inline const QString _ucsvMenZhenRiZhi_CheXiaoShenQianQueRen = QStringLiteral(
    "确认撤销审签该门诊日志吗?撤销审签后门诊日志可修改，也可删除\r\n\r\n门诊时间: %s\r\n\r\n门诊诊断: %s");
inline const QString _ucsvMenZhenRiZhi_CheXiaoShenQianChengGong =
    QStringLiteral("门诊日志撤销审签成功,你可以修改或对门诊日志做其他处理!");
inline const QString _ucsvMenZhenRiZhi_CheXiaoShenQianShiBai = QStringLiteral("门诊日志撤销审签失败!");
inline const QString _ucsvMenZhenRiZhi_PushBackLog_YiShenQian = QStringLiteral("该门诊日志已被审签,不能推送待办");
// The placeholder takes the author of the record, which tells the user whose record was refused.
inline const QString _ucsvMenZhenRiZhi_PushBackLog_WuQuanXian =
    QStringLiteral("禁止将他人写的门诊日志推送到待办!\r\n\r\n日志者: %s");
// One placeholder takes the whole description of the record, so any line breaks between its parts
// must already be in that argument.
inline const QString _ucsvMenZhenRiZhi_PushBackLog_ZaiCi = QStringLiteral("确认要将本日志推送到待办吗?\r\n\r\n%s");
// Asks for a refresh because the list on screen can lag behind the stored state of the record.
inline const QString _ucsvMenZhenRiZhi_PushBackLog_AlreadyDo =
    QStringLiteral("该门诊日志已经推送待办,请刷新门诊日志列表!");

// Backlog window.
inline const QString _ucsvDaiBan_T_TuiSongRiQi_1 = QStringLiteral("推送日期:");
inline const QString _ucsvDaiBan_T_DaiBanLeiXing_1 = QStringLiteral("待办类型:");
inline const QString _ucsvDaiBan_T_TuiSongZhe_1 = QStringLiteral("推送者:");
inline const QString _ucsvDaiBan_T_ZhaiYaoXinXi_1 = QStringLiteral("摘要信息:");
// Warns that the unfinished document behind the entry goes too, so the deletion covers more than
// the backlog line itself.
inline const QString _ucsvDaiBan_Delete_Confirm =
    QStringLiteral("确认删除该待办吗?\r\n删除后该待办对应的尚未办结的单据将会一并删除.\r\n\r\n%s");
inline const QString _ucsvDaiBan_ReplyError = QStringLiteral("处理失败,可能关联的业务单据已被处理或锁定!");
// Announces two effects of one confirmation: the business window opens and the entry is marked as
// handled.
inline const QString _ucsvDaiBan_Reply_Confirm =
    QStringLiteral("确认处理该待办吗?\r\n确认后将进入该待办业务办理,同时该待办将被标记为已处理.\r\n\r\n%s");

// Visit window.
inline const QString _ucsvPatientDataFrm_Load_Error = QStringLiteral("没有提取到病人档案信息!");
inline const QString _ucsvPatientDataFrm_Create_NameNeededHint = QStringLiteral("输入新病人姓名以创建档案");
inline const QString _ucsvPatientDataFrm_Create_SexNeededHint = QStringLiteral("输入新病人性别以创建档案");
// Creation reports a missing name or sex with this one text, whereas saving an existing card has a
// separate message for each below.
inline const QString _ucsvPatientDataFrm_Create_ErrOr = QStringLiteral("新病人必须输入姓名,性别(男,女)才能存盘");
// The new archive was not stored (the reason follows beneath).
inline const QString _ucsvPatientDataFrm_Create_ShiBai = QStringLiteral("新病人档案没有创建成功!");
inline const QString _ucsvPatientDataFrm_Save_NeedNameError = QStringLiteral("必须输入病人姓名才能存盘!");
inline const QString _ucsvPatientDataFrm_Save_NeedSexError = QStringLiteral("必须输入病人性别才能存盘!");

// Registration queue and queue calling.
inline const QString _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_JiaoHao_BenDi =
    QStringLiteral("呼叫该号(本机音箱-软件自带男生)");
inline const QString _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_JiaoHao_BenDiTTS =
    QStringLiteral("呼叫该号(本机音箱-系统语音)");
inline const QString _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_JiaoHao_TVAPP = QStringLiteral("呼叫该号(智能电视)");
inline const QString _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_QueRen = QStringLiteral("确认接诊挂号单");
// Opening the archive this way leaves the slip unaccepted, unlike the entry above; it is also what
// remains for a slip that was already accepted.
inline const QString _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_DaKai = QStringLiteral("不接诊,只打开档案");
inline const QString _ucsvPatientDataFrm_GuaHaoJieZhen_PopupMenu_TuiHao = QStringLiteral("接诊号错误,退号给病人");
inline const QString _ucsvPatientDataFrm_GuaHao_JieZhenChongFu_Error =
    QStringLiteral("这个挂号单已经接诊,不能重复接诊,你只能打开档案查阅处理!");
inline const QString _ucsvPatientDataFrm_GuaHao_JieZhenQiTaYiSheng_Error =
    QStringLiteral("这个挂号单预约不是不是你,不能接诊!");
// Takes name, sex and queue number, all as text. A numeric queue number has to be converted first,
// since %s does not accept an integer.
inline const QString _ucsvPatientDataFrm_GuaHao_JieZhenQueRen =
    QStringLiteral("确认接诊这个挂号单吗?\r\n姓名:%s       性别:%s\r\n挂号单排序号:%s");
inline const QString _ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_Error1 =
    QStringLiteral("这个挂号单尚未接诊，不用退号给病人!");
inline const QString _ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_QueRen = QStringLiteral(
    "确认将这个已接诊号退给病人吗?之后病人可根据挂号单重新选择就诊.\r\n姓名:%s       性别:%s\r\n挂号单排序号:%s");
inline const QString _ucsvPatientDataFrm_GuaHao_TuiHaoGeiBingRen_Error2 = QStringLiteral("挂号单退病人错误!");
// The number goes in as text between the commas: "12" gives "请,12号,就诊".
inline const QString _ucsvPatientDataFrm_GuaHaoJieZhen_BenDiTTS_JiaoHao = QStringLiteral("请,%s号,就诊");
// The queue's doctor and department columns of a slip that names nobody.
inline const QString _ucsvPatientDataFrm_GuaHao_KeShiSuoYou = QStringLiteral("(科室所有)");
inline const QString _ucsvPatientDataFrm_GuaHao_SuoYou = QStringLiteral("(所有)");

// Follow-up appointments and their execution.
inline const QString _ucsvMenZhenSuiFangYuYue_XuanZeRenYuanTiShi = QStringLiteral("请先选择一个随访人员");
// A second appointment on the same day is put as a question, not refused, so the caller must be
// able to go on after a yes. The order is name, time, follow-up method.
inline const QString _ucsvMenZhenSuiFangYuYue_DengJiChongFuQueRen = QStringLiteral(
    "这个人同一天已经有随访预约了!\r\n\r\n确认重复办理预约登记吗?\r\n姓名:%s\r\n预约时间:%s\r\n随访方式:%s");
inline const QString _ucsvMenZhenSuiFangYuYue_YuYueQueRen =
    QStringLiteral("确认这个预约吗?\r\n姓名:%s\r\n预约时间:%s\r\n随访方式:%s");
inline const QString _ucsvMenZhenSuiFangYuYue_ShanChuQueRen =
    QStringLiteral("确认删除这个预约登记吗?\r\n姓名:%s\r\n预约时间:%s\r\n随访方式:%s");
// Deletion can fail although the appointment is still listed, because it may have been handled in
// the meantime.
inline const QString _ucsvMenZhenSuiFangYuYue_ShanChu_Error = QStringLiteral("删除随访预约失败,可能这个预约已被处理!");
inline const QString _ucsvMenZhenSuiFangJieDai_XianShiYuYue = QStringLiteral("当前预约列表没有数据,请先显示预约数据");
inline const QString _ucsvMenZhenSuiFangJieDai_QueRenJieDai = QStringLiteral(
    "确认这个预约已随访并接待吗?\r\n姓名:%s\r\n随访时间:%s\r\n实际随访方式:%s\r\n随访医生:%s");
// The third value here is the doctor, not the follow-up method as in the appointment prompts, so
// their argument lists cannot be reused.
inline const QString _ucsvMenZhenSuiFangJieDai_HuiTuiJieDai_TiShi =
    QStringLiteral("确认撤销随访接待，回退到预约状态吗?\r\n姓名:%s\r\n随访时间:%s\r\n随访医生:%s");

// Attachments.
inline const QString _ucsvFuJianZiLiao_LoadZhaiYao = QStringLiteral("输入摘要信息便于查阅识别");
inline const QString _ucsvFuJianZiLiao_ModifyZhaiYao_CuoWu = QStringLiteral("这是  %s  导入的资料，不是你导入的不能修改");
inline const QString _ucsvFuJianZiLiao_DeleteConfirm =
    QStringLiteral("确认要删除该附件资料吗?\r\n摘要信息:%s\r\n导入时间:%s");
inline const QString _ucsvFuJianZiLiao_SaveAsError = QStringLiteral("另存到磁盘文件发生错误,错误信息是\r\n%s");
// Only the beginning of a file name: the caller has to add the distinguishing part and the
// extension.
inline const QString _ucsvFuJianZiLiao_SheXiangTouZhuaPai_WenJianMingQianZhui = QStringLiteral("摄像头_");

// Personal account.
inline const QString _ucsvGeRenZhangWu_ZongJi =
    QStringLiteral("共%d张单据,已优惠%8.2f元,优惠后合计 %8.2f 元（含%d张单欠费%8.2f元)");

// Health monitoring.
inline const QString _ucsvJianKangJianCe_LuRu_CuoWu = QStringLiteral("结果值输入错误");
// Both results are formatted as doubles, so a second value must be passed even for an item that
// has a single result. Width 8 pads on the left: 5.5 becomes "    5.50".
inline const QString _ucsvJianKangJianCe_LuRu_QueRen =
    QStringLiteral("确认录入该监测结果吗?\r\n\r\n监测项目: %s\r\n\r\n结果值 1 : %8.2f\r\n结果值 2 : %8.2f");
// Same leading arguments as the entry prompt, with the monitoring time added last as text.
inline const QString _ucsvJianKangJianCe_ShanChu_QueRen = QStringLiteral(
    "确认删除该监测结果吗?\r\n\r\n监测项目: %s\r\n\r\n结果值 1 : %8.2f\r\n结果值 2 : %8.2f\r\n监测时间: %s");

// Family archive.
inline const QString _ucsvJiaTingDangAn_ChuangJianCuowWu = QStringLiteral("当前人员已加入了家庭档案,不能重复创建");
inline const QString _ucsvJiaTingDangAn_JiaTingBianHaoShuRuTiShi = QStringLiteral("输入家庭编号");
// Takes the clashing family number first, then the name of the member already holding it.
inline const QString _ucsvJiaTingDangAn_JiaTingBianHaoChongFu =
    QStringLiteral("输入的家庭编号 %s 和系统已有重复，不能创建。其成员姓名 %s ");
inline const QString _ucsvJiaTingDangAn_ZengJiaChengYuanCuowWu =
    QStringLiteral("当前人员还没有家庭档案,请先创建家庭档案，再增加成员");
// Adding a person who belongs to another family moves them, so the old membership has to end in
// the same operation.
inline const QString _ucsvJiaTingDangAn_ZengJiaChengYuanBiaoTi =
    QStringLiteral("选择增加的成员(一个人只能属于一个家庭档案,加入新家庭档案自动退出原家庭档案)");
inline const QString _ucsvJiaTingDangAn_ShanChuChengYuanCuoWu = QStringLiteral("当前人员还没有家庭档案和成员,无法删除人员");
inline const QString _ucsvJiaTingDangAn_ShanChuChengYuanTiShi =
    QStringLiteral("确认把该成员从家庭档案删除吗,删除后该人员将不属于任何家庭档案\r\n\r\n人员姓名:%s");

// Charge-document actions: the personal account, the arrears window and the
// charge-document query run them.
inline const QString _ucsvGeRenQianFeiGuanLi_HuiKuanJinE_TiShi = QStringLiteral("输入回款金额,当前欠费 %8.2f元");
// The upper bound is inclusive: with 50.00 owed, 50.00 is acceptable, while 0 and 50.01 are not.
inline const QString _ucsvGeRenQianFeiGuanLi_HuiKuanJinE_CuoWu =
    QStringLiteral("输入回款金额错误，必须大于0，但不能高于欠费金额");
inline const QString _ucsvGeRenQianFeiGuanLi_HuiKuanJinE_JiaoFeiFangShi = QStringLiteral("选择本笔回款的缴费方式");
// Promises that the debt is unchanged, so it fits only a failure that left nothing of the
// repayment stored.
inline const QString _ucsvGeRenQianFeiGuanLi_HuiKuanJinE_ShiBai = QStringLiteral("回款登记失败,原欠费保持不变,请重试!");
// Takes payer and document time as text, then the amount as a double; a Money value needs
// converting before it is passed.
inline const QString _ucsvGeRenQianFeiGuanLi_HeXiao_TiShi =
    QStringLiteral("确认要核销这笔欠费吗?\r\n\r\n缴费人:%s\r\n单据时间:%s\r\n\r\n核销欠费金额:%8.2f");
inline const QString _ucsvGeRenQianFeiGuanLi_HeXiao_ShiBai = QStringLiteral("核销欠费失败,原欠费保持不变,请重试!");
