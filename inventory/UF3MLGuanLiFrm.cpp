// The catalogue window: its list, search, display range and export. The
// editors are in UF3MLGuanLiFrm_Editors.cpp.
#include "UF3MLGuanLiFrm.h"

#include "UAdminWidgets.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UListFields.h"
#include "UInventoryWidgets.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The toolbar itself takes 8 less than this, so it is 48 high.
constexpr int kToolbarHeight = 56;
} // namespace

const QStringList &TF3MLGuanLiFrm::Classes()
{
    // The list is built on the first call and kept, so the returned reference stays valid. The
    // first four entries are the classes that IsStockClass accepts; a new stock class has to be
    // added in both places.
    static const QStringList classes = {_dbFieldValue_3MDLB_XiYao,  _dbFieldValue_3MDLB_CaoYao,
                                        _dbFieldValue_3MDLB_ChengYao, _dbFieldValue_3MDLB_WeiCai,
                                        _dbFieldValue_3MDLB_GuaHao, _dbFieldValue_3MDLB_ZhenLiao,
                                        _dbFieldValue_3MDLB_JianYan, _dbFieldValue_3MDLB_JianCha,
                                        _dbFieldValue_3MDLB_FuWu,   _dbFieldValue_3MDLB_QiTa};
    return classes;
}

const QStringList &TF3MLGuanLiFrm::InsuranceClasses()
{
    // Kept between calls in the same way as Classes().
    static const QStringList classes = {_dbFieldValue_3DICT_Insure_A, _dbFieldValue_3DICT_Insure_B,
                                        _dbFieldValue_3DICT_Insure_C, _dbFieldValue_3DICT_Insure_D,
                                        _dbFieldValue_3DICT_Insure_Other};
    return classes;
}

bool TF3MLGuanLiFrm::IsStockClass(const QString &lb3mdlb)
{
    // Blanks around the stored class are removed first, because the comparisons that follow are
    // exact. An empty class matches none of these names unless one of them is empty too.
    const QString c = TrimBlanks(lb3mdlb);
    return c == _dbFieldValue_3MDLB_XiYao || c == _dbFieldValue_3MDLB_CaoYao || c == _dbFieldValue_3MDLB_ChengYao
        || c == _dbFieldValue_3MDLB_WeiCai;
}

// MyDataModule is dereferenced here, so it must exist before the window is made. m_dictQuery and
// m_data are built from m_dm, and members initialise in the order of their declaration, so m_dm
// has to be declared ahead of both.
TF3MLGuanLiFrm::TF3MLGuanLiFrm(QWidget *Owner, TmyUserSecurityData *usd)
    : QDialog(Owner), m_pUSD(usd), m_dm(*MyDataModule), m_dictQuery(std::make_unique<TCatalogueListQuery>(m_dm)),
      m_data(m_dm)
{
    setObjectName(QStringLiteral("F3MLGuanLiFrm"));
    setWindowTitle(QStringLiteral("三大目录数据管护"));
    // The list comes first because it creates FDMT_Dict, which the first read below fills.
    buildList();
    buildServiceEditor();
    buildDrugEditor();
    buildPopups();
    resize(1280, 780);

    // The window opens on a quick sample of at most 200 items, in no set order. A search replaces
    // it with up to 300 items sorted by name.
    showRows(FDQuery_Dict().OpenFirst());
    readSubCategories(-1);
}

// Deleting the query through its unique_ptr needs the complete TCatalogueListQuery, which this
// source file sees.
TF3MLGuanLiFrm::~TF3MLGuanLiFrm() = default;

void TF3MLGuanLiFrm::buildList()
{
    Button1 = new QPushButton(QStringLiteral("添加药品及材料"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3 = new QPushButton(QStringLiteral("添加诊疗等项目"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("修改"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    CornerButton_ExportToXls = new QPushButton(QStringLiteral("导出Excel表"), this);
    CornerButton_ExportToXls->setObjectName(QStringLiteral("CornerButton_ExportToXls"));
    CornerButton_ExportToXls->setToolTip(QStringLiteral("将表格当前内容导出为电子表格文件以备使用"));
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    // Push buttons in a QDialog are auto-default, so without this the Enter key in the search box
    // would press one of them.
    for (QPushButton *b : {Button1, Button3, Button4, CornerButton_ExportToXls, Button_Exit})
        b->setAutoDefault(false);

    Edit_Query = new QLineEdit(this);
    Edit_Query->setObjectName(QStringLiteral("Edit_Query"));
    Edit_Query->setPlaceholderText(QStringLiteral("智能检索"));
    // This is the same limit at which Search cuts its text, so whatever fits in the box takes part
    // in the search.
    Edit_Query->setMaxLength(TKeptListQuery::kSearchTextMax);
    Edit_Query->setClearButtonEnabled(true);
    Edit_Query->setMinimumWidth(200);

    GroupBox_XianShiFanWei = new QGroupBox(QStringLiteral("显示范围"), this);
    GroupBox_XianShiFanWei->setObjectName(QStringLiteral("GroupBox_XianShiFanWei"));
    // The three radio buttons share the group box as parent, which is what makes them exclude each
    // other.
    RadioButton_WeiXiaJia = new QRadioButton(QStringLiteral("未下架"), GroupBox_XianShiFanWei);
    RadioButton_WeiXiaJia->setObjectName(QStringLiteral("RadioButton_WeiXiaJia"));
    RadioButton_YiXiaJia = new QRadioButton(QStringLiteral("已下架"), GroupBox_XianShiFanWei);
    RadioButton_YiXiaJia->setObjectName(QStringLiteral("RadioButton_YiXiaJia"));
    RadioButton_QuanBu = new QRadioButton(QStringLiteral("全部"), GroupBox_XianShiFanWei);
    RadioButton_QuanBu->setObjectName(QStringLiteral("RadioButton_QuanBu"));
    // Checked before the toggled signals are connected further down, so this line starts no search
    // while the window is still being built.
    RadioButton_QuanBu->setChecked(true);
    auto *range = new QHBoxLayout(GroupBox_XianShiFanWei);
    range->setContentsMargins(6, 0, 6, 0);
    range->addWidget(RadioButton_WeiXiaJia);
    range->addWidget(RadioButton_YiXiaJia);
    range->addWidget(RadioButton_QuanBu);

    auto *bar = new QWidget(this);
    bar->setFixedHeight(kToolbarHeight - 8);
    auto *toolbar = new QHBoxLayout(bar);
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbar->addWidget(Button1);
    toolbar->addWidget(Button3);
    toolbar->addWidget(Button4);
    toolbar->addSpacing(16);
    toolbar->addWidget(Edit_Query);
    toolbar->addWidget(GroupBox_XianShiFanWei);
    toolbar->addStretch(1);
    toolbar->addWidget(CornerButton_ExportToXls);
    toolbar->addWidget(Button_Exit);

    FDMT_Dict = new TMemDataSet(this);
    // The object name differs from the member's name: a lookup by object name must ask for
    // "FDQuery_Dict", which in this code is also the name of the function that returns the query.
    FDMT_Dict->setObjectName(QStringLiteral("FDQuery_Dict"));
    // One field for each column that kCatalogueColumns selects. A column added there needs its
    // field here before listValue can read it by name.
    FDMT_Dict->SetFields(
        {KeyField(QStringLiteral("MLSN")),         FlagField(QStringLiteral("ISLOCKED")),
         TextField(QStringLiteral("LB_3MDLB")),    KeyField(QStringLiteral("LBSN")),
         TextField(QStringLiteral("LBMC")),        TextField(QStringLiteral("MC")),
         TextField(QStringLiteral("JX")),          TextField(QStringLiteral("GG")),
         TextField(QStringLiteral("DW")),          TextField(QStringLiteral("JSM")),
         TextField(QStringLiteral("YBLB")),        PriceField(QStringLiteral("DJ_JJ")),
         PriceField(QStringLiteral("DJ_SJ")),      IntegerField(QStringLiteral("YPSLBJ")),
         TextField(QStringLiteral("YBJKBM")),      TextField(QStringLiteral("SCDWDZ")),
         TextField(QStringLiteral("PZWH")),        TextField(QStringLiteral("YPCFYF1")),
         TextField(QStringLiteral("YPCFYF2")),     IntegerField(QStringLiteral("MRYL")),
         FlagField(QStringLiteral("YPSFCFY")),     FlagField(QStringLiteral("YPSFJY")),
         TextField(QStringLiteral("BAIFANGWEIZHI")), TextField(QStringLiteral("BZXX")),
         FlagField(QStringLiteral("SHIFOUXITONGGUANLI"))});

    StringGrid_Dict = new QTableView(this);
    StringGrid_Dict->setObjectName(QStringLiteral("StringGrid_Dict"));
    SetUpListView(StringGrid_Dict);
    LinkGridToDataSource_Dict = new TLinkGridToDataSource(this);
    LinkGridToDataSource_Dict->setObjectName(QStringLiteral("LinkGridToDataSource_Dict"));
    LinkGridToDataSource_Dict->SetDataSource(FDMT_Dict);
    // LBSN and SHIFOUXITONGGUANLI are loaded but get no column, so they can be read from the
    // current row without being shown.
    LinkGridToDataSource_Dict->SetColumns({{QStringLiteral("目录ID"), QStringLiteral("MLSN"), 70},
                                           {QStringLiteral("下架"), QStringLiteral("ISLOCKED"), 42},
                                           {QStringLiteral("大类别"), QStringLiteral("LB_3MDLB"), 56},
                                           {QStringLiteral("小类别"), QStringLiteral("LBMC"), 80},
                                           {QStringLiteral("名称"), QStringLiteral("MC"), 180},
                                           {QStringLiteral("剂型"), QStringLiteral("JX"), 70},
                                           {QStringLiteral("规格"), QStringLiteral("GG"), 100},
                                           {QStringLiteral("单位"), QStringLiteral("DW"), 48},
                                           {QStringLiteral("检索码"), QStringLiteral("JSM"), 90},
                                           {QStringLiteral("医保类别"), QStringLiteral("YBLB"), 66},
                                           {QStringLiteral("进价"), QStringLiteral("DJ_JJ"), 70},
                                           {QStringLiteral("售价"), QStringLiteral("DJ_SJ"), 70},
                                           {QStringLiteral("库存低量提醒"), QStringLiteral("YPSLBJ"), 90},
                                           {QStringLiteral("医保编码"), QStringLiteral("YBJKBM"), 110},
                                           {QStringLiteral("厂家产地"), QStringLiteral("SCDWDZ"), 140},
                                           {QStringLiteral("批准文号"), QStringLiteral("PZWH"), 110},
                                           {QStringLiteral("处方用法1"), QStringLiteral("YPCFYF1"), 80},
                                           {QStringLiteral("处方用法2"), QStringLiteral("YPCFYF2"), 80},
                                           {QStringLiteral("默认用量"), QStringLiteral("MRYL"), 66},
                                           {QStringLiteral("是否OTC"), QStringLiteral("YPSFCFY"), 62},
                                           {QStringLiteral("是否基药"), QStringLiteral("YPSFJY"), 62},
                                           {QStringLiteral("摆放位置"), QStringLiteral("BAIFANGWEIZHI"), 80},
                                           {QStringLiteral("备注信息"), QStringLiteral("BZXX"), 160}});
    LinkGridToDataSource_Dict->SetGridControl(StringGrid_Dict);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    main->addWidget(bar);
    // The stretch of 1 gives the grid the height left over by the fixed toolbar.
    main->addWidget(StringGrid_Dict, 1);

    Popup_DaoChu = new TExportPopup(this);

    connect(Button1, &QPushButton::clicked, this, &TF3MLGuanLiFrm::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TF3MLGuanLiFrm::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TF3MLGuanLiFrm::Button4Click);
    connect(CornerButton_ExportToXls, &QPushButton::clicked, this, &TF3MLGuanLiFrm::CornerButton_ExportToXlsClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::close);
    // Each change of the text runs a search at once, so typing "ABC" runs three. The clear button
    // and a setText that alters the text come this way too. The signal's text is dropped, as the
    // slot reads the box itself.
    connect(Edit_Query, &QLineEdit::textChanged, this, &TF3MLGuanLiFrm::Edit_QueryChange);
    // Switching the range toggles two buttons, one off and one on. Reacting only to the one that
    // went on gives a single search instead of two.
    for (QRadioButton *r : {RadioButton_WeiXiaJia, RadioButton_YiXiaJia, RadioButton_QuanBu})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                Edit_QueryChange();
        });
    connect(StringGrid_Dict->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TF3MLGuanLiFrm::StringGrid_DictHeaderClick);
    // A double click takes the same path as the modify button; the clicked index is not passed on.
    connect(StringGrid_Dict, &QTableView::doubleClicked, this, &TF3MLGuanLiFrm::Button4Click);
}

void TF3MLGuanLiFrm::showRows(const TQueryRows &rows)
{
    // The opening read, the searches, the reruns and the export all load their rows through here,
    // so they fill the same copy and the grid's link stays as it is.
    LoadRows(*FDMT_Dict, rows);
}

QVariant TF3MLGuanLiFrm::listValue(const QString &field) const
{
    // The value comes from the copy's current record by field name, which also reaches fields
    // without a grid column.
    return CurrentValue(*FDMT_Dict, field);
}

// Repeats the last run with the conditions kept in the query, not with what the search box holds
// now. After an export that means the whole catalogue again. The item may be absent from the new
// rows, for example when it was delisted while the list shows only listed items, or when it falls
// beyond the 300th name.
void TF3MLGuanLiFrm::rerunListOn(qint64 mlsn)
{
    // Closed before the read, so an error raised by the database leaves no outdated rows on
    // screen.
    FDMT_Dict->Close();
    showRows(FDQuery_Dict().Rerun());
    // The row is looked up by key after the load, since its old position means nothing in the new
    // rows.
    LocateRow(*FDMT_Dict, QStringLiteral("MLSN"), mlsn);
}

void TF3MLGuanLiFrm::Edit_QueryChange()
{
    // A failed search leaves the list closed until the next one.
    FDMT_Dict->Close();
    // The last branch covers the case of no checked button and falls back to the whole range.
    const TCatalogueRange range = RadioButton_QuanBu->isChecked()       ? TCatalogueRange::All
                                  : RadioButton_WeiXiaJia->isChecked() ? TCatalogueRange::Listed
                                  : RadioButton_YiXiaJia->isChecked()  ? TCatalogueRange::Delisted
                                                                       : TCatalogueRange::All;
    // Blanks around the text are dropped by Search, so a box holding only spaces lists the range
    // as an empty one does. "AB" is read along the name order, while "ABC" takes the statement for
    // few matches.
    showRows(FDQuery_Dict().Search(range, Edit_Query->text()));
}

void TF3MLGuanLiFrm::StringGrid_DictHeaderClick(int column)
{
    // The link is passed rather than the grid because it ties a column number to its field: column
    // 4, counted from 0, is MC.
    TjzqFunPack::OrderByFieldOnGridTitleClick(LinkGridToDataSource_Dict, column);
}

void TF3MLGuanLiFrm::CornerButton_ExportToXlsClick()
{
    // The export takes the whole catalogue; the list shows it until the
    // next search.
    FDMT_Dict->Close();
    // The chosen range and the search text are left out of this read, though both controls keep
    // their settings. It also becomes the query's last run, which rerunListOn would repeat.
    showRows(FDQuery_Dict().OpenWhole());
    // The popup works from the grid's link, so the rows have to be loaded before it opens. If the
    // read raises an error, this line is not reached and no popup appears.
    Popup_DaoChu->Popup(CornerButton_ExportToXls, m_pUSD, LinkGridToDataSource_Dict);
}
