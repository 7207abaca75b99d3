/*
 * Window that ties barcodes to catalogue items, each with the quantity that one scan stands for.
 * The left panel picks an item and takes barcode and quantity; the right side lists the items that
 * already have one. Both writes go through the data module, and the list is then read again from
 * the database, not patched in memory. Each refill closes the memory data set first and loads it
 * through showRows, and the grid follows the data set through its link.
 */
#include "UTiaoXingMaGuanLi.h"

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
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>


// Builds the widgets, wires the signals and loads the first list last, when the data set, the link
// and the grid are all in place. The user data is only kept here, to be passed along with each
// write.
TTiaoXingMaGuanLi::TTiaoXingMaGuanLi(QWidget *Owner, TmyUserSecurityData *usd)
    : QWidget(Owner, Qt::Window), m_pUSD(usd), m_dm(*MyDataModule), m_query(std::make_unique<TBarcodeListQuery>(m_dm)),
      m_data(m_dm)
{
    setObjectName(QStringLiteral("TiaoXingMaGuanLi"));
    setWindowTitle(QStringLiteral("三大目录条形码管护"));

    // The input panel.
    auto *input = new TItemEntryPanel(this, m_dm, T3MLClassSet::Stock, QStringLiteral("已选配置条码品目名称"));
    // The panel creates these widgets; the window keeps pointers to them so that its handlers can
    // reach them directly.
    Frame_3MLJianSuo = input->Picker;
    Edit_MC = input->Edit_MC;
    Edit_GG = input->Edit_GG;
    Edit_DW = input->Edit_DW;
    Edit_SCDWDZ = input->Edit_SCDWDZ;
    Edit_TiaoXingMa = new QLineEdit(input);
    Edit_TiaoXingMa->setObjectName(QStringLiteral("Edit_TiaoXingMa"));
    Edit_TiaoXingMa->setPlaceholderText(QStringLiteral("输入条形码"));
    Edit_TiaoXingMa->setMaxLength(kBarcodeMax);
    SpinBox_ShuLiang = new QSpinBox(input);
    SpinBox_ShuLiang->setObjectName(QStringLiteral("SpinBox_ShuLiang"));
    // The lower end of 1 means that a scan always stands for at least one unit. The arrows move by
    // 10, so one step up from 1 gives 11; values between are typed.
    SpinBox_ShuLiang->setRange(1, 500);
    SpinBox_ShuLiang->setSingleStep(10);
    SpinBox_ShuLiang->setValue(1);
    Button_Append = new QPushButton(QStringLiteral("加入配置"), input);
    Button_Append->setObjectName(QStringLiteral("Button_Append"));
    input->AddInput(QStringLiteral("输入条形码"), Edit_TiaoXingMa);
    input->AddInput(QStringLiteral("输入每枪扫描对应数量"), SpinBox_ShuLiang);
    input->Finish(Button_Append, QStringLiteral("同一品目多次配置条码，最后的条码会覆盖之前的条码信息"));

    // The list.
    Edit_Query = new QLineEdit(this);
    Edit_Query->setObjectName(QStringLiteral("Edit_Query"));
    Edit_Query->setPlaceholderText(QStringLiteral("智能检索"));
    Edit_Query->setToolTip(QStringLiteral("输入项目名称,检索码,条形码查询"));
    Edit_Query->setMaxLength(TBarcodeListQuery::kSearchBoxMax);
    Edit_Query->setClearButtonEnabled(true);
    FDMT_TiaoMa = new TMemDataSet(this);
    FDMT_TiaoMa->setObjectName(QStringLiteral("FDQuery"));
    // The field names are the contract between the query rows, the grid columns below and the
    // handlers, which look up MLSN, MC and TIAOXINGMA by name. Renaming one means changing it in
    // all of these.
    FDMT_TiaoMa->SetFields({KeyField(QStringLiteral("MLSN")), TextField(QStringLiteral("LB_3MDLB")),
                            FlagField(QStringLiteral("ISLOCKED")), TextField(QStringLiteral("MC")),
                            TextField(QStringLiteral("GG")), TextField(QStringLiteral("SCDWDZ")),
                            TextField(QStringLiteral("TIAOXINGMA")), IntegerField(QStringLiteral("SHULIANG")),
                            TextField(QStringLiteral("DW"))});
    StringGrid_TiaoMa = new QTableView(this);
    StringGrid_TiaoMa->setObjectName(QStringLiteral("StringGrid_TiaoMa"));
    SetUpListView(StringGrid_TiaoMa);
    LinkGridToDataSource_TiaoMa = new TLinkGridToDataSource(this);
    LinkGridToDataSource_TiaoMa->SetDataSource(FDMT_TiaoMa);
    LinkGridToDataSource_TiaoMa->SetColumns({{QStringLiteral("目录ID"), QStringLiteral("MLSN"), 70},
                                             {QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 56},
                                             {QStringLiteral("下架"), QStringLiteral("ISLOCKED"), 42},
                                             {QStringLiteral("项目名称"), QStringLiteral("MC"), 180},
                                             {QStringLiteral("规格"), QStringLiteral("GG"), 100},
                                             {QStringLiteral("生产单位地址"), QStringLiteral("SCDWDZ"), 140},
                                             {QStringLiteral("条码"), QStringLiteral("TIAOXINGMA"), 140},
                                             {QStringLiteral("扫描对应量"), QStringLiteral("SHULIANG"), 80},
                                             {QStringLiteral("单位"), QStringLiteral("DW"), 48}});
    LinkGridToDataSource_TiaoMa->SetGridControl(StringGrid_TiaoMa);
    Button1 = new QPushButton(QStringLiteral("剔除配置"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button_Cancle = new QPushButton(QStringLiteral("退出"), this);
    Button_Cancle->setObjectName(QStringLiteral("Button_Cancle"));
    auto *listBar = new QHBoxLayout;
    listBar->addWidget(new QLabel(QStringLiteral("已配置条码的项目列表: "), this));
    listBar->addWidget(Edit_Query);
    listBar->addStretch(1);
    listBar->addWidget(Button1);
    listBar->addWidget(Button_Cancle);
    auto *right = new QVBoxLayout;
    right->addLayout(listBar);
    right->addWidget(StringGrid_TiaoMa, 1);
    auto *main = new QHBoxLayout(this);
    main->addWidget(input);
    main->addLayout(right, 1);
    resize(1320, 640);

    connect(Frame_3MLJianSuo, &TFrame_3MLJianSuo::Picked, this, &TTiaoXingMaGuanLi::Frame_3MLJianSuoPicked);
    connect(Button_Append, &QPushButton::clicked, this, &TTiaoXingMaGuanLi::Button_AppendClick);
    connect(Button1, &QPushButton::clicked, this, &TTiaoXingMaGuanLi::Button1Click);
    connect(Button_Cancle, &QPushButton::clicked, this, &TTiaoXingMaGuanLi::Button_CancleClick);
    connect(Edit_Query, &QLineEdit::textChanged, this, &TTiaoXingMaGuanLi::Edit_QueryChange);

    Frame_3MLJianSuo->m_b3MLAlreadyLoaded = false;
    // No text has been put in the search box by now, so Edit_QueryChange has not run and this is
    // the first load of the list.
    showRows(FDQuery().OpenFirst());
}

// Defined here, where TBarcodeListQuery is a complete type, as destroying the unique_ptr that
// holds it requires.
TTiaoXingMaGuanLi::~TTiaoXingMaGuanLi() = default;

// Only loads. Apart from the constructor, whose data set is still new, the callers close the data
// set before they come here.
void TTiaoXingMaGuanLi::showRows(const TQueryRows &rows)
{
    LoadRows(*FDMT_TiaoMa, rows);
}

// An item already in the list becomes its current row and its barcode is put in the input, ready
// to be corrected. Only the rows now loaded are searched, so what is found depends on the search
// in force. The focus then goes to the barcode, the next thing to enter.
void TTiaoXingMaGuanLi::Frame_3MLJianSuoPicked()
{
    const qint64 mlsn = Frame_3MLJianSuo->CurrentValue(QStringLiteral("MLSN")).toLongLong();
    if (LocateRow(*FDMT_TiaoMa, QStringLiteral("MLSN"), mlsn))
        Edit_TiaoXingMa->setText(CurrentText(*FDMT_TiaoMa, QStringLiteral("TIAOXINGMA")));
    Edit_TiaoXingMa->setFocus();
}

// Checks in the order of the input, item, barcode, quantity, and stops at the first that fails
// with a mark on the widget concerned. Nothing is written until all of them pass.
void TTiaoXingMaGuanLi::Button_AppendClick()
{
    if (!Frame_3MLJianSuo->HasCurrentRow()) {
        MarkInput(this, Frame_3MLJianSuo->Edit_3MLJianSuo, _ucsvTiaoXingMaGuanLi_ShuRu_TiShi);
        return;
    }
    const qint64 mlsn = Frame_3MLJianSuo->CurrentValue(QStringLiteral("MLSN")).toLongLong();
    const QString name = Frame_3MLJianSuo->CurrentText(QStringLiteral("MC"));
    // Only a warning: there is no return, because entering a barcode again for an item is allowed
    // and replaces the earlier one. The count comes from the database, since the list may be
    // narrowed by a search.
    if (m_data.CountBarcodes(mlsn) > 0)
        TjzqFunPack::BaloonPopup(this, Edit_MC, FormatText(_ucsvTiaoXingMaGuanLi_TiShi_ChongFu, {name}),
                                 TPlacement::Right);
    // Trimmed before the checks, so an input of blanks alone counts as empty and the length is
    // that of the barcode itself.
    const QString barcode = TrimBlanks(Edit_TiaoXingMa->text());
    if (barcode.isEmpty()) {
        MarkInput(this, Edit_TiaoXingMa, _ucsvTiaoXingMaGuanLi_Error_TiaoMa);
        return;
    }
    // A barcode of one character is no barcode: the store would refuse it.
    if (barcode.size() < 2) {
        MarkInput(this, Edit_TiaoXingMa, _ucsvTiaoXingMaGuanLi_Error_TiaoMaChangDu);
        return;
    }
    const int quantity = SpinBox_ShuLiang->value();
    if (quantity <= 0) {
        MarkInput(this, SpinBox_ShuLiang, _ucsvTiaoXingMaGuanLi_Error_ShuLiang);
        return;
    }
    // A false result and an exception are brought to the same end, one failure message. No
    // exception leaves the click handler, and the input and the list stay as they were for another
    // try.
    bool written = false;
    try {
        written = m_dm.SanDaMulu_TiaoXingMaZengJiaHuoXiuGai(m_pUSD, mlsn, quantity, barcode);
    } catch (const std::exception &) {
        written = false;
    }
    if (!written) {
        ShowOperationFailed();
        return;
    }
    // Reads the list again with the newest first and makes the item just written the current row,
    // so the user sees the result at once.
    FDMT_TiaoMa->Close();
    showRows(FDQuery().OpenNewestFirst());
    LocateRow(*FDMT_TiaoMa, QStringLiteral("MLSN"), mlsn);
    // Back to 1 so that a quantity meant for this item is not carried over to the next, which the
    // focus on the picker invites.
    SpinBox_ShuLiang->setValue(1);
    Frame_3MLJianSuo->Edit_3MLJianSuo->setFocus();
}

void TTiaoXingMaGuanLi::Button1Click()
{
    // Without a current row there is no key to remove, so the click does nothing and shows no
    // message.
    if (!FDMT_TiaoMa->Active() || FDMT_TiaoMa->RecordCount() == 0 || FDMT_TiaoMa->RecNo() < 0)
        return;
    // Key and name are taken before the question is asked, so the removal acts on the very item
    // that the question names.
    const qint64 mlsn = CurrentValue(*FDMT_TiaoMa, QStringLiteral("MLSN")).toLongLong();
    const QString name = CurrentText(*FDMT_TiaoMa, QStringLiteral("MC"));
    // Starts as no, and only an explicit yes turns it. The callback writes to this local by
    // reference and the value is read right after the call, so the dialog must have answered
    // before MessageBox_Confirm returns.
    bool yes = false;
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvTiaoXingMaGuanLi_ShuRu_QueRenTiChu, {mlsn, name}),
                                    [&](int result) { yes = result == mrYes; });
    if (!yes)
        return;
    // Only this removal's own reason may show beneath its failure, never one
    // left by an earlier write.
    TMyDataModule::TakeLastFailure();
    if (!m_dm.SanDaMulu_TiaoXingMaShanChu(m_pUSD, mlsn))
        ShowOperationFailed();
    // Runs after a failure too, so the list shows what the database now holds and not what was
    // expected of the removal.
    FDMT_TiaoMa->Close();
    showRows(FDQuery().Rerun());
}

void TTiaoXingMaGuanLi::Button_CancleClick()
{
    close();
}

// Runs on each change of the text, so every typed character reads the list again. The clear button
// comes this way as well, with an empty text.
void TTiaoXingMaGuanLi::Edit_QueryChange()
{
    FDMT_TiaoMa->Close();
    showRows(FDQuery().Search(Edit_Query->text()));
}
