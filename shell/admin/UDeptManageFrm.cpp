/*
 * A dialog that lists the departments in a grid and adds or changes one in a panel that slides
 * over the list. The grid rows and FDQuery_Dept share the same index, which is how the selected
 * row is turned into a department. Edit_NameTag tells the save step whether the editor holds a new
 * department (-1) or an existing one (its number), so it is set before the panel opens. Saving
 * checks the name, writes through MyDataModule and reads the list again. MyDataModule must exist
 * before the dialog is built, because the constructor loads the list.
 */
#include "UDeptManageFrm.h"

#include "UAdminWidgets.h"
#include "UGloResourceString.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"
#include "UOperationFailed.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
constexpr int kToolbarHeight = 48;
constexpr QRgb kGold = 0xFFFFD700;
} // namespace

// usd is kept as a pointer and handed to the add and change calls, so it must outlive the dialog.
TDeptManageFrm::TDeptManageFrm(QWidget *Owner, TmyUserSecurityData *usd) : QDialog(Owner), m_pUSD(usd)
{
    setObjectName(QStringLiteral("DeptManageFrm"));
    setWindowTitle(QStringLiteral("科室部门设置管理"));

    Button1 = new QPushButton(QStringLiteral("增加科室"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button4 = new QPushButton(QStringLiteral("修改信息"), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    // Buttons in a QDialog are auto-default, so Enter in a text field would press one of them;
    // this turns that off.
    for (QPushButton *b : {Button1, Button4, Button_Exit})
        b->setAutoDefault(false);

    StringGrid_Dept = new QTableWidget(this);
    StringGrid_Dept->setObjectName(QStringLiteral("StringGrid_Dept"));
    SetUpListGrid(StringGrid_Dept, {QStringLiteral("科室ID"), QStringLiteral("科室名称"), QStringLiteral("挂号单排号前缀"),
                                    QStringLiteral("科室类别"), QStringLiteral("禁用")});

    auto *toolbar = new QHBoxLayout;
    toolbar->addWidget(Button1);
    toolbar->addWidget(Button4);
    toolbar->addStretch(1);
    toolbar->addWidget(Button_Exit);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(8, 8, 8, 8);
    auto *bar = new QWidget(this);
    // The top margin of 8 and this height of 40 add up to kToolbarHeight, the value also given to
    // the drawer panel, so margin and constant have to change together.
    bar->setFixedHeight(kToolbarHeight - 8);
    toolbar->setContentsMargins(0, 0, 0, 0);
    bar->setLayout(toolbar);
    main->addWidget(bar);
    main->addWidget(StringGrid_Dept, 1);

    // The editor slides in over the list.
    MultiView1 = new TDrawerPanel(this, 340, kToolbarHeight);
    MultiView1->setObjectName(QStringLiteral("MultiView1"));
    auto *title = new QLabel(QStringLiteral("科室信息"), MultiView1);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    title->setFont(titleFont);
    // The editor fields are children of the panel, so they move, hide and are deleted with it.
    Edit_Name = new QLineEdit(MultiView1);
    Edit_Name->setObjectName(QStringLiteral("Edit_Name"));
    Edit_Name->setMaxLength(50);
    PopupBox_Kind = new QComboBox(MultiView1);
    PopupBox_Kind->setObjectName(QStringLiteral("PopupBox_Kind"));
    Switch_IsLocked = new QCheckBox(MultiView1);
    Switch_IsLocked->setObjectName(QStringLiteral("Switch_IsLocked"));
    Edit_GuaHaoDanQianZhui = new QLineEdit(MultiView1);
    Edit_GuaHaoDanQianZhui->setObjectName(QStringLiteral("Edit_GuaHaoDanQianZhui"));
    Edit_GuaHaoDanQianZhui->setMaxLength(3);
    CornerButton_Save = new QPushButton(QStringLiteral("存盘"), MultiView1);
    CornerButton_Save->setObjectName(QStringLiteral("CornerButton_Save"));
    CornerButton_Save->setAutoDefault(false);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("名    称"), Edit_Name);
    form->addRow(QStringLiteral("类    别"), PopupBox_Kind);
    form->addRow(QStringLiteral("禁    用"), Switch_IsLocked);
    form->addRow(QStringLiteral("挂号前缀"), Edit_GuaHaoDanQianZhui);
    auto *drawer = new QVBoxLayout(MultiView1);
    drawer->addWidget(title);
    drawer->addLayout(form);
    drawer->addWidget(CornerButton_Save);
    drawer->addStretch(1);

    connect(Button1, &QPushButton::clicked, this, &TDeptManageFrm::Button1Click);
    connect(Button4, &QPushButton::clicked, this, &TDeptManageFrm::Button4Click);
    connect(CornerButton_Save, &QPushButton::clicked, this, &TDeptManageFrm::CornerButton_SaveClick);
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::close);

    // These texts are data as well as labels: saving passes the chosen text on as the department's
    // kind, and Button4Click finds the entry by the stored text.
    PopupBox_Kind->addItems({_dbFieldValue_DEPTKIND_LINCHUANG, _dbFieldValue_DEPTKIND_CAIWU,
                             _dbFieldValue_DEPTKIND_YAOFANG, _dbFieldValue_DEPTKIND_JIANCHA,
                             _dbFieldValue_DEPTKIND_HUAYAN});
    PopupBox_Kind->setCurrentIndex(0);
    resize(760, 520);
    // Runs last because it fills the grid built above. With -1 no department is looked for, and
    // the first row is selected if there is one.
    refreshList(-1);
}

// Gives nullptr when no row is selected. The pointer leads into FDQuery_Dept, so it must not be
// used after refreshList has replaced the list.
const TDepartmentRow *TDeptManageFrm::CurrentDept() const
{
    const int row = StringGrid_Dept->currentRow();
    return row >= 0 && row < FDQuery_Dept.size() ? &FDQuery_Dept[row] : nullptr;
}

void TDeptManageFrm::refreshList(int locateDeptsn)
{
    // Read before the row count changes, since removing rows can move the current row.
    const int previous = StringGrid_Dept->currentRow();
    FDQuery_Dept = MyDataModule->ReadDepartmentList();
    StringGrid_Dept->setRowCount(FDQuery_Dept.size());
    int target = -1;
    for (int i = 0; i < FDQuery_Dept.size(); ++i) {
        const TDepartmentRow &d = FDQuery_Dept[i];
        StringGrid_Dept->setItem(i, 0, TextCell(QString::number(d.DEPTSN)));
        StringGrid_Dept->setItem(i, 1, TextCell(d.DEPTNAME.trimmed()));
        StringGrid_Dept->setItem(i, 2, TextCell(d.GUAHAODANQIANZHUI.trimmed()));
        StringGrid_Dept->setItem(i, 3, TextCell(d.DEPTKIND.trimmed()));
        StringGrid_Dept->setItem(i, 4, CheckCell(d.ISLOCKED));
        if (d.DEPTSN == locateDeptsn)
            target = i;
    }
    // When the wanted department is not in the list, the selection stays near its old place: with
    // row 4 selected before and 4 rows now, qBound gives row 3. An empty list is left out, because
    // its upper bound would be -1.
    if (target < 0 && !FDQuery_Dept.isEmpty())
        target = qBound(0, previous, int(FDQuery_Dept.size()) - 1);
    if (target >= 0)
        StringGrid_Dept->setCurrentCell(target, 0);
    FitColumns(StringGrid_Dept);
}

void TDeptManageFrm::Button1Click()
{
    Edit_Name->clear();
    // Marks the editor as holding a new department; CornerButton_SaveClick takes any value below 1
    // that way.
    Edit_NameTag = -1;
    Edit_GuaHaoDanQianZhui->clear();
    MultiView1->ShowMaster();
    Edit_Name->setFocus();
}

void TDeptManageFrm::Button4Click()
{
    const TDepartmentRow *d = CurrentDept();
    if (!d)
        return;
    Edit_Name->setText(d->DEPTNAME.trimmed());
    Edit_NameTag = d->DEPTSN;
    // findText looks for an exact match by default, so padding blanks in the stored kind would
    // make it miss. It gives -1 when nothing matches, and setting that index would empty the box.
    const int kind = PopupBox_Kind->findText(d->DEPTKIND.trimmed());
    if (kind >= 0)
        PopupBox_Kind->setCurrentIndex(kind);
    Switch_IsLocked->setChecked(d->ISLOCKED);
    Edit_GuaHaoDanQianZhui->setText(d->GUAHAODANQIANZHUI.trimmed());
    MultiView1->ShowMaster();
    Edit_Name->setFocus();
}

void TDeptManageFrm::markName(const QString &msg)
{
    TjzqFunPack::BaloonPopup(this, Edit_Name, msg, TPlacement::Bottom);
    TjzqFunPack::AppendGlowEffect(Edit_Name, 6, kGold);
    Edit_Name->setFocus();
}

void TDeptManageFrm::closeEditor()
{
    MultiView1->HideMaster();
}

void TDeptManageFrm::CornerButton_SaveClick()
{
    // Trimmed before the test, so a name of blanks only is refused like an empty one, and the
    // editor stays open with the field marked.
    const QString name = Edit_Name->text().trimmed();
    if (name.isEmpty()) {
        markName(_ucsvDeptManageFrm_SaveUserErrOr);
        return;
    }
    const QString kind = PopupBox_Kind->currentText();
    const bool locked = Switch_IsLocked->isChecked();
    const QString prefix = Edit_GuaHaoDanQianZhui->text().trimmed();

    // For a change the department's own number goes along with the name, for a new one -1. Any
    // count above 0 stops the save before something is written.
    if (MyDataModule->CountDepartmentsNamed(name, Edit_NameTag < 1 ? -1 : Edit_NameTag) > 0) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvDeptManageFrm_KeShiMingChengChongFu, {name}));
        return; // the editor stays open for another name
    }

    if (Edit_NameTag < 1) {
        const qint64 deptsn = MyDataModule->KeShiBuMen_ZengJia(m_pUSD, name, kind, locked, prefix);
        closeEditor();
        // The add call returns the number of the new department, and a value below 1 means
        // failure. On success that number lets refreshList select the new row.
        if (deptsn >= 1) {
            refreshList(int(deptsn));
            TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
        } else
            ShowOperationFailed();
        return;
    }

    bool yes = false;
    // yes is captured by reference and read right after the call, so this relies on the callback
    // having run before MessageBox_Confirm returns. Any answer other than mrYes leaves it false.
    TjzqFunPack::MessageBox_Confirm(FormatText(_ucsvDeptManageFrm_XiuGaiBaoCunTiShi, {name}),
                                    [&](int result) { yes = result == mrYes; });
    // Copied because the number is needed after the editor has closed, both for the change and for
    // finding the row again.
    const int deptsn = Edit_NameTag;
    closeEditor();
    // Without a yes the editor is already closed and its input dropped; nothing was stored, so the
    // list needs no new read.
    if (!yes)
        return;
    const bool stored = MyDataModule->KeShiBuMen_XiuGai(m_pUSD, deptsn, name, kind, locked, prefix);
    // The list always shows what is stored, so a failed change shows the
    // department as it was.
    refreshList(deptsn);
    // Reported after the refresh, so the list behind the message already shows the stored state.
    if (!stored)
        ShowOperationFailed();
}
