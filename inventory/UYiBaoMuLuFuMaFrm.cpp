/*
 * Assigns national, provincial and city insurance codes to catalogue items and lists the items
 * that have been given codes. An item is picked in the panel on the left, which brings up the
 * codes stored for it; Button_AppendClick checks the input, has the data module write it and
 * reloads the list. The list on the right runs from a query object through the memory dataset
 * FDMT_FuMa and a grid link to the grid. Opening, searching and saving all refill that same
 * dataset, and it is closed before each refill.
 */
#include "UYiBaoMuLuFuMaFrm.h"

#include "UFrame_3MLJianSuo.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UListFields.h"
#include "UInventoryWidgets.h"
#include "UItemEntryPanel.h"
#include "UTextFormat.h"
#include "UOperationFailed.h"
#include "UjzqFunPack.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The limit counts characters. The parent owns the edit.
QLineEdit *codeEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

// m_query and m_data are built from m_dm, so m_dm has to stay declared ahead of them in the class:
// members are initialised in the order of declaration, not in the order written here. MyDataModule
// must exist before the window is created.
TYiBaoMuLuFuMaFrm::TYiBaoMuLuFuMaFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_dm(*MyDataModule),
      m_query(std::make_unique<TInsuranceCodeListQuery>(m_dm)), m_data(m_dm)
{
    setObjectName(QStringLiteral("YiBaoMuLuFuMaFrm"));
    setWindowTitle(QStringLiteral("医保目录赋码"));

    auto *input = new TItemEntryPanel(this, m_dm, T3MLClassSet::None, QStringLiteral("已选赋码品目名称"));
    // The picker and the four item edits belong to the panel. The window keeps pointers to them so
    // that its own methods can reach them.
    Frame_3MLJianSuo = input->Picker;
    Edit_MC = input->Edit_MC;
    Edit_GG = input->Edit_GG;
    Edit_DW = input->Edit_DW;
    Edit_SCDWDZ = input->Edit_SCDWDZ;
    Edit_GuoJiaFuMa = codeEdit(input, "Edit_GuoJiaFuMa", 100);
    Edit_ShengJiFuMa = codeEdit(input, "Edit_ShengJiFuMa", 100);
    Edit_ShiZhouFuMa = codeEdit(input, "Edit_ShiZhouFuMa", 100);
    // The note is kept in 200 characters.
    Edit_BeiZhuXinXi = codeEdit(input, "Edit_BeiZhuXinXi", 200);
    Edit_BeiZhuXinXi->setPlaceholderText(QStringLiteral("选填备注信息"));
    Button_Append = new QPushButton(QStringLiteral("确认赋码"), input);
    Button_Append->setObjectName(QStringLiteral("Button_Append"));
    input->AddInput(QStringLiteral("国家医保赋码值"), Edit_GuoJiaFuMa);
    input->AddInput(QStringLiteral("省级医保赋码值"), Edit_ShengJiFuMa);
    input->AddInput(QStringLiteral("市州医保赋码值"), Edit_ShiZhouFuMa);
    input->AddInput(QStringLiteral("赋码备注信息"), Edit_BeiZhuXinXi);
    // Called once the four inputs are in, with the button that concludes them.
    input->Finish(Button_Append);

    Edit_Query = new QLineEdit(this);
    Edit_Query->setObjectName(QStringLiteral("Edit_Query"));
    Edit_Query->setPlaceholderText(QStringLiteral("智能检索"));
    // The limit comes from the query class, so the box and the search it feeds cannot drift apart.
    Edit_Query->setMaxLength(TInsuranceCodeListQuery::kSearchBoxMax);
    Edit_Query->setClearButtonEnabled(true);
    CornerButton_ExportToXls = new QPushButton(QStringLiteral("导出Excel表"), this);
    CornerButton_ExportToXls->setObjectName(QStringLiteral("CornerButton_ExportToXls"));
    CornerButton_ExportToXls->setToolTip(QStringLiteral("将表格当前内容导出为电子表格文件以备使用"));
    Button_Cancle = new QPushButton(QStringLiteral("退出"), this);
    Button_Cancle->setObjectName(QStringLiteral("Button_Cancle"));
    FDMT_FuMa = new TMemDataSet(this);
    // The object name differs from the member's name, here and at the grid link below. A lookup
    // with findChild has to use the object name.
    FDMT_FuMa->setObjectName(QStringLiteral("FDQuery"));
    // The grid columns further down refer to these names. JIWEI_FUMA is held in the dataset but
    // has no column, and MLSN is the field by which a saved item is found again.
    FDMT_FuMa->SetFields({TextField(QStringLiteral("LB_3MDLB")), KeyField(QStringLiteral("MLSN")),
                          TextField(QStringLiteral("MC")), TextField(QStringLiteral("GG")),
                          TextField(QStringLiteral("JX")), TextField(QStringLiteral("DW")),
                          TextField(QStringLiteral("GUOJIA_FUMA")), TextField(QStringLiteral("SHENGJI_FUMA")),
                          TextField(QStringLiteral("SHIZHOU_FUMA")), TextField(QStringLiteral("JIWEI_FUMA")),
                          TextField(QStringLiteral("SCDWDZ")),
                          DateTimeField(QStringLiteral("DUIMASHIJIAN"), QStringLiteral("yyyy-MM-dd HH:mm")),
                          TextField(QStringLiteral("USERNAME")), TextField(QStringLiteral("BEIZHUXINXI"))});
    StringGrid_FuMa = new QTableView(this);
    StringGrid_FuMa->setObjectName(QStringLiteral("StringGrid_FuMa"));
    SetUpListView(StringGrid_FuMa);
    LinkGridToDataSource_FuMa = new TLinkGridToDataSource(this);
    LinkGridToDataSource_FuMa->setObjectName(QStringLiteral("LinkGridToDataSource1"));
    LinkGridToDataSource_FuMa->SetDataSource(FDMT_FuMa);
    LinkGridToDataSource_FuMa->SetColumns({{QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 56},
                                           {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 70},
                                           {QStringLiteral("项目名称"), QStringLiteral("MC"), 160},
                                           {QStringLiteral("规格"), QStringLiteral("GG"), 90},
                                           {QStringLiteral("剂型"), QStringLiteral("JX"), 60},
                                           {QStringLiteral("单位"), QStringLiteral("DW"), 48},
                                           {QStringLiteral("国家医保赋码"), QStringLiteral("GUOJIA_FUMA"), 140},
                                           {QStringLiteral("省级医保赋码"), QStringLiteral("SHENGJI_FUMA"), 120},
                                           {QStringLiteral("市州医保赋码"), QStringLiteral("SHIZHOU_FUMA"), 120},
                                           {QStringLiteral("生产单位地址"), QStringLiteral("SCDWDZ"), 130},
                                           {QStringLiteral("赋码时间"), QStringLiteral("DUIMASHIJIAN"), 120},
                                           {QStringLiteral("操作员"), QStringLiteral("USERNAME"), 80},
                                           {QStringLiteral("备注信息"), QStringLiteral("BEIZHUXINXI"), 140}});
    LinkGridToDataSource_FuMa->SetGridControl(StringGrid_FuMa);
    Popup_DaoChu = new TExportPopup(this);

    auto *listBar = new QHBoxLayout;
    listBar->addWidget(new QLabel(QStringLiteral("已赋码品目列表: "), this));
    listBar->addWidget(Edit_Query);
    listBar->addStretch(1);
    listBar->addWidget(CornerButton_ExportToXls);
    listBar->addWidget(Button_Cancle);
    auto *right = new QVBoxLayout;
    right->addLayout(listBar);
    right->addWidget(StringGrid_FuMa, 1);
    auto *main = new QHBoxLayout(this);
    main->addWidget(input);
    main->addLayout(right, 1);
    resize(1400, 660);

    connect(Frame_3MLJianSuo, &TFrame_3MLJianSuo::Picked, this, &TYiBaoMuLuFuMaFrm::Frame_3MLJianSuoPicked);
    connect(Button_Append, &QPushButton::clicked, this, &TYiBaoMuLuFuMaFrm::Button_AppendClick);
    connect(Button_Cancle, &QPushButton::clicked, this, &TYiBaoMuLuFuMaFrm::Button_CancleClick);
    connect(Edit_Query, &QLineEdit::textChanged, this, &TYiBaoMuLuFuMaFrm::Edit_QueryChange);
    connect(CornerButton_ExportToXls, &QPushButton::clicked, this, &TYiBaoMuLuFuMaFrm::CornerButton_ExportToXlsClick);

    Frame_3MLJianSuo->m_b3MLAlreadyLoaded = false;
    // The window opens with the list filled, the latest entries on top.
    showRows(FDQuery().OpenNewestFirst());
}

// Defaulted here and not in the header because unique_ptr needs the complete type of the query to
// delete it.
TYiBaoMuLuFuMaFrm::~TYiBaoMuLuFuMaFrm() = default;

// Callers that refill the list close the dataset first; the constructor's call meets a new one.
void TYiBaoMuLuFuMaFrm::showRows(const TQueryRows &rows)
{
    LoadRows(*FDMT_FuMa, rows);
}

// Brings up the codes stored for the picked item, so that they can be corrected instead of typed
// again. The note is not read back. The focus moves to the national code in any case, ready for
// input.
void TYiBaoMuLuFuMaFrm::Frame_3MLJianSuoPicked()
{
    const qint64 mlsn = Frame_3MLJianSuo->CurrentValue(QStringLiteral("MLSN")).toLongLong();
    if (const std::optional<TItemInsuranceCodes> codes = m_data.ReadInsuranceCodes(mlsn)) {
        Edit_GuoJiaFuMa->setText(codes->GUOJIA_FUMA);
        Edit_ShengJiFuMa->setText(codes->SHENGJI_FUMA);
        Edit_ShiZhouFuMa->setText(codes->SHIZHOU_FUMA);
    }
    Edit_GuoJiaFuMa->setFocus();
}

// The checks run in the order of the operator's work: an item must be picked, a repeated
// assignment confirmed, and at least one code entered. Each of them returns before anything is
// written, with the input left in place.
void TYiBaoMuLuFuMaFrm::Button_AppendClick()
{
    if (!Frame_3MLJianSuo->HasCurrentRow()) {
        MarkInput(this, Frame_3MLJianSuo->Edit_3MLJianSuo, _ucsvYiBaoMuLuDuiMa_ShuRu_TiShi);
        return;
    }
    // The key and the name are read once at the start, so the question, the write and the search
    // for the row afterwards all concern the same item.
    const qint64 mlsn = Frame_3MLJianSuo->CurrentValue(QStringLiteral("MLSN")).toLongLong();
    const QString name = Frame_3MLJianSuo->CurrentText(QStringLiteral("MC"));
    // An item that has codes already can be given codes again, but only after the operator agrees.
    if (m_data.CountInsuranceCodes(mlsn) > 0) {
        // The answer comes through a callback that sets this local variable, which is read
        // straight after the call. It starts as false, so anything other than mrYes counts as a
        // refusal.
        bool yes = false;
        TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvYiBaoMuLuDuiMa_TiShi_ChongFu, {name}),
                                        [&](int result) { yes = result == mrYes; });
        if (!yes)
            return;
    }
    // Trimmed before the test, so that a code made up of blanks counts as not entered.
    const QString national = TrimBlanks(Edit_GuoJiaFuMa->text());
    const QString provincial = TrimBlanks(Edit_ShengJiFuMa->text());
    const QString city = TrimBlanks(Edit_ShiZhouFuMa->text());
    // One code of the three is enough: a provincial code alone passes, with the other two sent
    // empty. The mark goes to the national code as the first of them.
    if (national.isEmpty() && provincial.isEmpty() && city.isEmpty()) {
        MarkInput(this, Edit_GuoJiaFuMa, _ucsvYiBaoMuLuDuiMa_Error_DuiMa);
        return;
    }
    if (!m_dm.SanDaMulu_YiBaoFuMaXinXiDengJi(m_pUSD, mlsn, national, provincial, city, QString(),
                                             TrimBlanks(Edit_BeiZhuXinXi->text()))) {
        // Nothing was written: the codes stay in their edits to be sent again.
        ShowOperationFailed();
        return;
    }
    // The list is reopened newest first and not with the text in Edit_Query, so the saved item
    // need not match a search to be found by LocateRow.
    FDMT_FuMa->Close();
    showRows(FDQuery().OpenNewestFirst());
    LocateRow(*FDMT_FuMa, QStringLiteral("MLSN"), mlsn);
    // Reached only after a successful write. Clearing the edits keeps these codes from being saved
    // for the next item, and the focus returns to the picker's search box to choose it.
    for (QLineEdit *e : {Edit_BeiZhuXinXi, Edit_GuoJiaFuMa, Edit_ShengJiFuMa, Edit_ShiZhouFuMa})
        e->clear();
    Frame_3MLJianSuo->Edit_3MLJianSuo->setFocus();
}

void TYiBaoMuLuFuMaFrm::Button_CancleClick()
{
    close();
}

// Connected to textChanged, so it runs at each keystroke and also when the clear button empties
// the box; the empty text goes to Search like any other.
void TYiBaoMuLuFuMaFrm::Edit_QueryChange()
{
    FDMT_FuMa->Close();
    showRows(FDQuery().Search(Edit_Query->text()));
}

// The popup is given the grid link and not the dataset, so the export can follow the columns and
// captions set up for the grid.
void TYiBaoMuLuFuMaFrm::CornerButton_ExportToXlsClick()
{
    Popup_DaoChu->Popup(CornerButton_ExportToXls, m_pUSD, LinkGridToDataSource_FuMa);
}
