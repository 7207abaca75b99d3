/*
 * Writes medical certificates for patients and looks after those already written, on two tabs of
 * one dialog. The issuing tab goes from choosing a patient through filling in and saving to
 * printing, and keeps its state in two "Tag" properties: the patient's key on Edit_NEW_AAC003 and
 * the saved certificate's number on Button_CunPan. Saving is refused once a number is there,
 * printing until one is, and loading a patient resets it. The list tab fills ChaXun for a period
 * and a person, and its menu reprints or revokes the current row. Both tabs print through one
 * hidden frame, which receives the user and a certificate number.
 */
#include "UYiXueZhengMingWenShuGuanLiFrm.h"

#include "UExportPopup.h"
#include "UFrame_PRN_YiXueZhengMingWenShu.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Reports.h"
#include "UGloResourceString_Visit.h"
#include "UGridLink.h"
#include "UMainDataModule.h"
#include "UMainDataModule_Registers.h"
#include "UOperationFailed.h"
#include "UPeriodQueryKit.h"
#include "UPublicHealthReportData.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UjzqFunPack.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The widths of the certificate's columns: a longer text cannot be stored.
constexpr int kTitleLength = 50;
// Shared by both memos and the remark line. The limit counts UTF-16 units, as QString::size does:
// 200 common Chinese characters fit, while a rare one outside the basic plane takes two units.
constexpr int kTextLength = 200;

// Display text for the writing time. Seconds are dropped, not rounded, so 14:07:39 shows as 14:07;
// a null value gives an empty cell.
QString minuteText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The same for the birth date, where the time part of the stored value would only be noise.
QString dayText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd"));
}

// Disabled as well as read-only, so the box takes no focus and is skipped by the Tab key. Code can
// still set its text and properties, which ShowPatient depends on.
QLineEdit *shown(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setEnabled(false);
    return e;
}

// A memo that takes no more than its column holds.
QPlainTextEdit *limitedMemo(QWidget *parent, const char *name, int limit)
{
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(QLatin1String(name));
    // Tab moves to the next field, so it cannot put a tab character into the stored text.
    memo->setTabChangesFocus(true);
    // QPlainTextEdit has no maximum length of its own, so the text is cut after the change. With a
    // limit of 200, pasting 5 characters into 198 gives 203, and the last 3 of the whole text are
    // dropped, even when the paste went into the middle. A line break counts as one character.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, limit] {
        const QString text = memo->toPlainText();
        if (text.size() <= limit)
            return;
        // setPlainText would otherwise emit textChanged and run this lambda again from within
        // itself.
        QSignalBlocker quiet(memo);
        memo->setPlainText(text.left(limit));
        // setPlainText puts the cursor at the start, so without this the user would go on typing
        // in front of the text.
        memo->moveCursor(QTextCursor::End);
    });
    return memo;
}

// Removes white space, line breaks included, from the end only, so the indentation of a first
// paragraph survives: "  ab \n" becomes "  ab". A text of nothing but blanks becomes empty.
QString rightTrimmed(const QString &s)
{
    int n = int(s.size());
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

} // namespace

// Both tabs are built before the tags are set at the end, because the two widgets that carry the
// tags are created in buildIssuing.
TYiXueZhengMingWenShuGuanLiFrm::TYiXueZhengMingWenShuGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QDialog(Owner), m_pUSD(usd)
{
    setObjectName(QStringLiteral("YiXueZhengMingWenShuGuanLiFrm"));
    setWindowTitle(QStringLiteral("医学证明文书管理"));
    // Replaces the usual dialog flags, so that the window can be minimized and maximized like a
    // main window.
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(1100, 700);
    auto *layout = new QVBoxLayout(this);
    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    TabItem_KaiJu = buildIssuing();
    TabItem_ChaXun = buildList();
    TabControl1->addTab(TabItem_KaiJu, QStringLiteral("开具医学证明文书"));
    TabControl1->addTab(TabItem_ChaXun, QStringLiteral("已开文书查询处理"));
    // The dialog opens on the list, although the issuing tab comes first in the bar.
    TabControl1->setCurrentWidget(TabItem_ChaXun);
    layout->addWidget(TabControl1);
    // Never shown as part of this dialog; it serves as the printing and design tool that both tabs
    // call.
    Frame_PRN_YiXueZhengMingWenShu1 = new TFrame_PRN_YiXueZhengMingWenShu(this);
    Frame_PRN_YiXueZhengMingWenShu1->hide();
    // -1 stands for no patient and, on the button, for no saved certificate. The checks elsewhere
    // compare with 0 and 1, so a property that was never set, which reads as 0, would count as
    // none too.
    Edit_NEW_AAC003->setProperty("Tag", qint64(-1));
    Button_CunPan->setProperty("Tag", qint64(-1));
}

// The numbers in the captions give the order of work, and the click handlers enforce it: saving
// needs a patient, and printing needs a saved certificate. The buttons themselves stay enabled,
// and a step taken too early is answered with a message.
QWidget *TYiXueZhengMingWenShuGuanLiFrm::buildIssuing()
{
    auto *tab = new QWidget(this);
    auto *column = new QVBoxLayout(tab);
    Button_XuanBingRen = MakeButton(tab, QStringLiteral("Button_XuanBingRen"), QStringLiteral("1.选择病人"));
    auto *top = new QHBoxLayout;
    top->addWidget(Button_XuanBingRen);
    top->addStretch(1);
    column->addLayout(top);
    auto *patient = new QFormLayout;
    Edit_NEW_AAC003 = shown(tab, "Edit_NEW_AAC003");
    Edit_NEW_XB = shown(tab, "Edit_NEW_XB");
    Edit_NEW_CSRQ = shown(tab, "Edit_NEW_CSRQ");
    Edit_NEW_AAC002 = shown(tab, "Edit_NEW_AAC002");
    Edit_NEW_LXDH = shown(tab, "Edit_NEW_LXDH");
    Edit_NEW_LXDZ_TXDZ = shown(tab, "Edit_NEW_LXDZ_TXDZ");
    Edit_NEW_WORKPLACE = shown(tab, "Edit_NEW_WORKPLACE");
    patient->addRow(QStringLiteral("姓名"), Edit_NEW_AAC003);
    patient->addRow(QStringLiteral("性别"), Edit_NEW_XB);
    patient->addRow(QStringLiteral("出生日期"), Edit_NEW_CSRQ);
    patient->addRow(QStringLiteral("身份证号"), Edit_NEW_AAC002);
    patient->addRow(QStringLiteral("联系电话"), Edit_NEW_LXDH);
    patient->addRow(QStringLiteral("通讯地址"), Edit_NEW_LXDZ_TXDZ);
    patient->addRow(QStringLiteral("工作单位"), Edit_NEW_WORKPLACE);
    column->addLayout(patient);
    column->addWidget(new QLabel(QStringLiteral("2.填写文书内容"), tab));
    auto *content = new QFormLayout;
    ComboEdit_WenShuBiaoTi = new QComboBox(tab);
    ComboEdit_WenShuBiaoTi->setObjectName(QStringLiteral("ComboEdit_WenShuBiaoTi"));
    ComboEdit_WenShuBiaoTi->setEditable(true);
    // A title typed by hand is used for this certificate but not added to the list when Enter is
    // pressed.
    ComboEdit_WenShuBiaoTi->setInsertPolicy(QComboBox::NoInsert);
    ComboEdit_WenShuBiaoTi->setMaxVisibleItems(12);
    ComboEdit_WenShuBiaoTi->addItems(
        {QStringLiteral("疾病诊断医学证明书"), QStringLiteral("病假证明书"), QStringLiteral("转诊证明书")});
    // lineEdit() is null until the box is editable, so this has to follow setEditable.
    ComboEdit_WenShuBiaoTi->lineEdit()->setMaxLength(kTitleLength);
    // This preset lasts only until a patient is loaded: ShowPatient empties the title, and it must
    // then be chosen or typed.
    ComboEdit_WenShuBiaoTi->setCurrentText(QStringLiteral("病假证明书"));
    // The memos are cut by limitedMemo, whereas the remark line below uses the built-in limit of
    // QLineEdit.
    Memo_BingQing = limitedMemo(tab, "Memo_BingQing", kTextLength);
    Memo_ZhenDuanJiChuLi = limitedMemo(tab, "Memo_ZhenDuanJiChuLi", kTextLength);
    Edit_BeiZhuXinXi = new QLineEdit(tab);
    Edit_BeiZhuXinXi->setObjectName(QStringLiteral("Edit_BeiZhuXinXi"));
    Edit_BeiZhuXinXi->setMaxLength(kTextLength);
    content->addRow(QStringLiteral("文书标题"), ComboEdit_WenShuBiaoTi);
    content->addRow(QStringLiteral("基本病情"), Memo_BingQing);
    content->addRow(QStringLiteral("诊断及处理建议"), Memo_ZhenDuanJiChuLi);
    content->addRow(QStringLiteral("备注信息"), Edit_BeiZhuXinXi);
    column->addLayout(content, 1);
    auto *bar = new QHBoxLayout;
    Button_CunPan = MakeButton(tab, QStringLiteral("Button_CunPan"), QStringLiteral("3.存盘"));
    Button_DaYin = MakeButton(tab, QStringLiteral("Button_DaYin"), QStringLiteral("4.打印文书"));
    Button_Exit1 = MakeButton(tab, QStringLiteral("Button_Exit1"), QStringLiteral("退出"));
    bar->addWidget(Button_CunPan);
    bar->addWidget(Button_DaYin);
    bar->addStretch(1);
    bar->addWidget(Button_Exit1);
    column->addLayout(bar);

    connect(Button_XuanBingRen, &QPushButton::clicked, this, &TYiXueZhengMingWenShuGuanLiFrm::Button_XuanBingRenClick);
    connect(Button_CunPan, &QPushButton::clicked, this, &TYiXueZhengMingWenShuGuanLiFrm::Button_CunPanClick);
    connect(Button_DaYin, &QPushButton::clicked, this, &TYiXueZhengMingWenShuGuanLiFrm::Button_DaYinClick);
    connect(Button_Exit1, &QPushButton::clicked, this, &QDialog::close);
    return tab;
}

// Builds the conditions, the result list and the menu. The menu is reached both by a right click
// in the grid and through Button_WenShuGuanHu, and either way leads to the same three actions.
QWidget *TYiXueZhengMingWenShuGuanLiFrm::buildList()
{
    auto *tab = new QWidget(this);
    auto *column = new QVBoxLayout(tab);
    auto *conditions = new QHBoxLayout;
    DateEdit_Dt1 = MakeDateEdit(tab, QStringLiteral("DateEdit_Dt1"));
    DateEdit_Dt2 = MakeDateEdit(tab, QStringLiteral("DateEdit_Dt2"));
    PopupMenu_Period = new TPeriodPresetMenu(this, QStringLiteral("PopupMenu_Period"), DateEdit_Dt1, DateEdit_Dt2);
    AddCaptioned(conditions, QStringLiteral("开具起始日期"), DateEdit_Dt1);
    AddCaptioned(conditions, QStringLiteral("开具截至日期"), DateEdit_Dt2);
    Edit_ChaXunQingJiaRenXingMing = new TPickEdit(tab, QStringLiteral("Edit_ChaXunQingJiaRenXingMing"),
                                                  QStringLiteral("CornerButton_XuanRen"), _dbFieldValue_Kong_DummyForQueryNone);
    Edit_ChaXunQingJiaRenXingMing->setMinimumWidth(160);
    AddCaptioned(conditions, QStringLiteral("指定人员"), Edit_ChaXunQingJiaRenXingMing);
    Button_ChaXun = MakeButton(tab, QStringLiteral("Button_ChaXun"), QStringLiteral("执行查询"));
    conditions->addWidget(Button_ChaXun);
    conditions->addStretch(1);
    Button_WenShuGuanHu = MakeButton(tab, QStringLiteral("Button_WenShuGuanHu"), QStringLiteral("文书管护"));
    conditions->addWidget(Button_WenShuGuanHu);
    Button_Exit2 = MakeButton(tab, QStringLiteral("Button_Exit2"), QStringLiteral("退出"));
    conditions->addWidget(Button_Exit2);
    column->addLayout(conditions);

    // The menu handlers read rows by field name, so WENSHUJILUHAO, SHUXIEZHESN,
    // SHUXIEZHEMINGCHENG, AAC003 and WENSHUBIAOTI must remain declared whatever columns are shown.
    // SHUXIEZHESN has no column; it is kept to tell who wrote the certificate.
    ChaXun = new TQueryResult(tab,
                              {QStringLiteral("StringGrid_ChaXun"), QStringLiteral("FDQuery_ChaXun"),
                               QStringLiteral("Edit_JieGuoZhongJianSuo"), QString(),
                               QStringLiteral("CornerButton_ExportToXls")},
                              {{QStringLiteral("WENSHUJILUHAO"), QMetaType::LongLong},
                               {QStringLiteral("BINGRENSN"), QMetaType::LongLong},
                               {QStringLiteral("SHUXIEZHESN"), QMetaType::LongLong},
                               {QStringLiteral("SHUXIESHIJIAN"), QMetaType::QDateTime, QString(), minuteText},
                               {QStringLiteral("WENSHUBIAOTI")},
                               {QStringLiteral("BINGQING")},
                               {QStringLiteral("ZHENDUANJICHULI")},
                               {QStringLiteral("BEIZHUXINXI")},
                               {QStringLiteral("AAC002")},
                               {QStringLiteral("AAC003")},
                               {QStringLiteral("XB")},
                               {QStringLiteral("CSRQ"), QMetaType::QDateTime, QString(), dayText},
                               {QStringLiteral("LXDZ_TXDZ")},
                               {QStringLiteral("LXDH")},
                               {QStringLiteral("SHUXIEZHEMINGCHENG")}},
                              {{QStringLiteral("文书记录号"), QStringLiteral("WENSHUJILUHAO"), 80},
                               {QStringLiteral("书写时间"), QStringLiteral("SHUXIESHIJIAN"), 130},
                               {QStringLiteral("人员ID"), QStringLiteral("BINGRENSN"), 70},
                               {QStringLiteral("姓名"), QStringLiteral("AAC003"), 80},
                               {QStringLiteral("性别"), QStringLiteral("XB"), 40},
                               {QStringLiteral("身份证号"), QStringLiteral("AAC002"), 150},
                               {QStringLiteral("文书标题"), QStringLiteral("WENSHUBIAOTI"), 130},
                               {QStringLiteral("病情"), QStringLiteral("BINGQING"), 160},
                               {QStringLiteral("诊断及处理建议"), QStringLiteral("ZHENDUANJICHULI"), 160},
                               {QStringLiteral("出生日期"), QStringLiteral("CSRQ"), 90},
                               {QStringLiteral("通讯地址"), QStringLiteral("LXDZ_TXDZ"), 160},
                               {QStringLiteral("联系电话"), QStringLiteral("LXDH"), 100},
                               {QStringLiteral("书写者"), QStringLiteral("SHUXIEZHEMINGCHENG"), 80},
                               {QStringLiteral("备注信息"), QStringLiteral("BEIZHUXINXI"), 160}});
    ChaXun->SetFilterFields({{QStringLiteral("AAC003")}});
    m_export = new TExportPopup(this);
    ChaXun->SetExport(m_export, m_pUSD);
    LayOutResult(column, ChaXun);

    PopupMenu_WenShuGuanHu = new QMenu(this);
    PopupMenu_WenShuGuanHu->setObjectName(QStringLiteral("PopupMenu_WenShuGuanHu"));
    MenuItem_ChongDa = PopupMenu_WenShuGuanHu->addAction(QStringLiteral("重打证明文书"));
    MenuItem_SheJi = PopupMenu_WenShuGuanHu->addAction(QStringLiteral("设计我的打印样式"));
    MenuItem_CheXiao = PopupMenu_WenShuGuanHu->addAction(QStringLiteral("撤销当前文书"));
    ChaXun->Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as this grid, the signal gives the position relative to the viewport.
    // Mapping it from the grid itself would shift the menu by the size of the headers.
    connect(ChaXun->Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu_WenShuGuanHu->popup(ChaXun->Grid->viewport()->mapToGlobal(at)); });
    // Opens the menu at the lower left corner of the button, like a drop-down.
    connect(Button_WenShuGuanHu, &QPushButton::clicked, this, [this] {
        PopupMenu_WenShuGuanHu->popup(Button_WenShuGuanHu->mapToGlobal(QPoint(0, Button_WenShuGuanHu->height())));
    });
    // The handlers learn nothing about where the menu was opened. Reprinting and revoking work on
    // the current record of the data set, and designing the style needs no record.
    connect(MenuItem_ChongDa, &QAction::triggered, this, &TYiXueZhengMingWenShuGuanLiFrm::MenuItem_ChongDaClick);
    connect(MenuItem_SheJi, &QAction::triggered, this, &TYiXueZhengMingWenShuGuanLiFrm::MenuItem_SheJiClick);
    connect(MenuItem_CheXiao, &QAction::triggered, this, &TYiXueZhengMingWenShuGuanLiFrm::MenuItem_CheXiaoClick);
    connect(Button_ChaXun, &QPushButton::clicked, this, &TYiXueZhengMingWenShuGuanLiFrm::Button_ChaXunClick);
    connect(Button_Exit2, &QPushButton::clicked, this, &QDialog::close);
    connect(Edit_ChaXunQingJiaRenXingMing->Button(), &QPushButton::clicked, this,
            [this] { PickPatient(this, m_pUSD, Edit_ChaXunQingJiaRenXingMing); });
    return tab;
}

// The key of the loaded patient, or -1 before one is loaded. It changes only in ShowPatient,
// together with the boxes, so it belongs to the name on screen.
qint64 TYiXueZhengMingWenShuGuanLiFrm::ChosenPatient() const
{
    return Edit_NEW_AAC003->property("Tag").toLongLong();
}

// The number returned by the last successful save since a patient was loaded; below 1 means the
// form is unsaved.
qint64 TYiXueZhengMingWenShuGuanLiFrm::SavedCertificate() const
{
    return Button_CunPan->property("Tag").toLongLong();
}

// Cancelling the choice leaves the form untouched. Only the key is taken from the picker, and
// ShowPatient reads the record itself.
void TYiXueZhengMingWenShuGuanLiFrm::Button_XuanBingRenClick()
{
    if (const auto chosen = TPick::Patient(this, m_pUSD))
        ShowPatient(chosen->AAC001);
}

// Starts a new certificate for a patient. The record is read and checked before any box changes,
// so a failed load keeps the previous patient, text and tag together. Choosing the same patient
// again also starts afresh, which is the way to write that person a second certificate.
void TYiXueZhengMingWenShuGuanLiFrm::ShowPatient(qint64 aac001)
{
    const TPatientData pd = MyDataModule->RenYuan_DuQuDangAn(aac001, m_pUSD);
    if (!pd.aac001.isValid() || pd.aac001.toLongLong() <= 0) {
        TjzqFunPack::MessageBox_Error(_ucsvPatientDataFrm_Load_Error);
        return;
    }
    Edit_NEW_AAC003->setText(pd.aac003.toString());
    Edit_NEW_AAC003->setProperty("Tag", pd.aac001.toLongLong());
    Edit_NEW_XB->setText(TrimBlanks(pd.xb.toString()));
    Edit_NEW_CSRQ->setText(pd.csrq.toDate().toString(QStringLiteral("yyyyMMdd")));
    Edit_NEW_LXDZ_TXDZ->setText(pd.lxdz_txdz.toString());
    Edit_NEW_LXDH->setText(pd.lxdh.toString());
    Edit_NEW_AAC002->setText(pd.aac002.toString());
    Edit_NEW_WORKPLACE->setText(pd.WorkPlace.toString());
    // Dropping both the selected entry and the text leaves no title behind, so the check in
    // Button_CunPanClick makes the user decide on one for each new certificate.
    ComboEdit_WenShuBiaoTi->setCurrentIndex(-1);
    ComboEdit_WenShuBiaoTi->setCurrentText(QString());
    Memo_BingQing->clear();
    Memo_ZhenDuanJiChuLi->clear();
    Edit_BeiZhuXinXi->clear();
    // The saved number must go with the old patient. If it stayed, saving would be refused as a
    // repeat, and printing would produce the previous patient's certificate under the new name.
    Button_CunPan->setProperty("Tag", qint64(-1));
}

// The checks run in the order of the work: not saved yet, patient chosen, title given. The saving
// itself happens in the answer to the confirmation, not before this method returns for certain.
void TYiXueZhengMingWenShuGuanLiFrm::Button_CunPanClick()
{
    // One filled form gives one certificate. After a successful save, a second click stops here
    // until a patient is loaded again.
    if (SavedCertificate() >= 1) {
        TjzqFunPack::MessageBox_Error(_ucsvYiXueZhengMingWenShuGuanLi_CunPan_ChongFu);
        return;
    }
    if (ChosenPatient() <= 0) {
        TjzqFunPack::MessageBox_Error(_ucsvYiXueZhengMingWenShuGuanLi_XuanZeRenYuan);
        TjzqFunPack::AppendGlowEffect(Button_XuanBingRen, 3, 0xFFFFD700);
        return;
    }
    // The title is trimmed for the test, so one made of blanks counts as missing.
    if (TrimBlanks(ComboEdit_WenShuBiaoTi->currentText()).isEmpty()) {
        TjzqFunPack::MessageBox_Error(_ucsvYiXueZhengMingWenShuGuanLi_WenShuBiaoTi);
        TjzqFunPack::AppendGlowEffect(ComboEdit_WenShuBiaoTi, 3, 0xFFFFD700);
        return;
    }
    // The answer comes through a callback, and the dialog may be gone by then. The QPointer turns
    // null in that case, where a plain this would dangle.
    const QPointer<TYiXueZhengMingWenShuGuanLiFrm> self(this);
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvYiXueZhengMingWenShuGuanLi_CunPan_QueRen,
                   {Edit_NEW_AAC003->text(), ComboEdit_WenShuBiaoTi->currentText()}),
        [self](int answer) {
            if (!self || answer != mrYes)
                return;
            // The record is filled from the form when the answer arrives, not when the question is
            // asked. Its number is -1 because the real one is assigned by YiXueWenShu_ZengJia and
            // returned.
            _YiXueWenShuRec rec;
            rec.WENSHUJILUHAO = -1;
            rec.BINGRENSN = self->ChosenPatient();
            rec.SHUXIEZHESN = self->m_pUSD ? self->m_pUSD->UserSN : -1;
            rec.WENSHUBIAOTI = TrimBlanks(self->ComboEdit_WenShuBiaoTi->currentText());
            // The two memos lose only trailing white space, so paragraphs keep their indentation;
            // the title and the remark go through TrimBlanks.
            rec.BINGQING = rightTrimmed(self->Memo_BingQing->toPlainText());
            rec.ZHENDUANJICHULI = rightTrimmed(self->Memo_ZhenDuanJiChuLi->toPlainText());
            rec.BEIZHUXINXI = TrimBlanks(self->Edit_BeiZhuXinXi->text());
            const qint64 number = MyDataModule->YiXueWenShu_ZengJia(self->m_pUSD, rec);
            if (number < 1) {
                // The certificate stays unsaved and may be saved again.
                ShowOperationFailed();
                return;
            }
            // Set only after success. From here on a repeated save is blocked and printing is
            // allowed.
            self->Button_CunPan->setProperty("Tag", number);
            TjzqFunPack::MessageBox_Information(_ucsvYiXueZhengMingWenShuGuanLi_CunPan_ChengGong);
        });
}

// Printing works from the saved number, not from the boxes, so an unsaved form is refused.
void TYiXueZhengMingWenShuGuanLiFrm::Button_DaYinClick()
{
    if (SavedCertificate() < 1) {
        TjzqFunPack::MessageBox_Error(_ucsvYiXueZhengMingWenShuGuanLi_DaYinCuoWu);
        return;
    }
    Frame_PRN_YiXueZhengMingWenShu1->DaYinWenShu(m_pUSD, SavedCertificate());
}

// Also called after a revocation to refresh the list, so it must depend on nothing but the
// conditions on the tab.
void TYiXueZhengMingWenShuGuanLiFrm::Button_ChaXunClick()
{
    ChaXun->Close();
    // A name typed to search the old result would otherwise stay in the box and narrow the new
    // one.
    ChaXun->FilterEdit->clear();
    ChaXun->Show(TCertificateListQuery(*MyDataModule)
                     .Run(PeriodOf(DateEdit_Dt1, DateEdit_Dt2), Edit_ChaXunQingJiaRenXingMing->Tag()));
}

void TYiXueZhengMingWenShuGuanLiFrm::MenuItem_ChongDaClick()
{
    const int r = ChaXun->DataSet->RecNo();
    // Nothing happens without a current row: the list may never have been queried, may be empty or
    // may have no record selected.
    if (!ChaXun->IsOpen() || ChaXun->RecordCount() == 0 || r < 0)
        return;
    // The number comes from the row, so reprinting is independent of the patient and the saved
    // number on the issuing tab.
    Frame_PRN_YiXueZhengMingWenShu1->DaYinWenShu(
        m_pUSD, ChaXun->DataSet->Value(r, ChaXun->DataSet->FindField(QStringLiteral("WENSHUJILUHAO"))).toLongLong());
}

void TYiXueZhengMingWenShuGuanLiFrm::MenuItem_SheJiClick()
{
    // The style is opened for the user and not for a certificate, so it works with an empty list
    // as well.
    Frame_PRN_YiXueZhengMingWenShu1->SheJiWenShu(m_pUSD);
}

// Everything needed is read from the current row before the question is asked, and the callback
// receives only the certificate number.
void TYiXueZhengMingWenShuGuanLiFrm::MenuItem_CheXiaoClick()
{
    TMemDataSet *rows = ChaXun->DataSet;
    const int r = rows->RecNo();
    if (!ChaXun->IsOpen() || ChaXun->RecordCount() == 0 || r < 0)
        return;
    auto value = [rows, r](const char *field) { return rows->Value(r, rows->FindField(QLatin1String(field))); };
    const QString writer = TrimBlanks(value("SHUXIEZHEMINGCHENG").toString());
    // Only the writer may revoke: if user 15 selects a certificate written by user 12, the message
    // names the writer and nothing is deleted. With no user data at all, the request is refused
    // too.
    if (!m_pUSD || value("SHUXIEZHESN").toLongLong() != m_pUSD->UserSN) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvYiXueZhengMingWenShuGuanLi_CheXiao_WuQuan, {writer}));
        return;
    }
    // Captured by value, so the certificate deleted is the one named in the question, even if the
    // list moves or is reloaded before the answer.
    const qint64 number = value("WENSHUJILUHAO").toLongLong();
    const QPointer<TYiXueZhengMingWenShuGuanLiFrm> self(this);
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvYiXueZhengMingWenShuGuanLi_CheXiao_QueRen,
                   {TrimBlanks(value("AAC003").toString()), TrimBlanks(value("WENSHUBIAOTI").toString()), writer}),
        [self, number](int answer) {
            if (!self || answer != mrYes)
                return;
            if (MyDataModule->YiXueWenShu_ShanChu(self->m_pUSD, number)) {
                // The list is read again before the message appears, so the user sees it up to
                // date behind the message. The search text is cleared along the way.
                self->Button_ChaXunClick();
                TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
            } else {
                // On failure the list is not reloaded, and the row stays current for another
                // attempt.
                ShowOperationFailed();
            }
        });
}
