// The catalogue window's two item editors, the sub-categories they choose,
// add and rename, and the manufacturers they offer.
#include "UF3MLGuanLiFrm.h"

#include "U3MLJianSuoFilter.h"
#include "UAdminWidgets.h"
#include "UGloResourceString.h"
#include "UGridLink.h"
#include "UListFields.h"
#include "UInventoryWidgets.h"
#include "UTextFormat.h"
#include "UOperationFailed.h"
#include "UjzqFunPack.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr int kToolbarHeight = 56;
const QString kLocatedHint = QStringLiteral("下架的品目，开处方医嘱、划价收费不再显示");
// Each editor shows this text and the 挂号 hint twice: as the tool tip of the class box, and as the
// coloured note that arrangeEditor puts under the fields.
const QString kStockHint = QStringLiteral("只有西药，草药，成药，卫材四个大类别下的项目才能进行库存进货出库管理");
const QString kGuaHaoHint = QStringLiteral("只有大类别为  挂号 的项目才能在挂号时候自动识别");
const QString kMRYLHint = QStringLiteral("开处方医嘱和收费时自动默认该数量");

// The length limit holds for text set by code as well as for typing: QLineEdit cuts a longer
// string in setText. It therefore also bounds what recordOf can read back from the edit.
QLineEdit *textEdit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    return e;
}

// The box bounds and rounds whatever is set: 2.34567 becomes 2.346, and a value outside 0 to 10000
// becomes the nearer bound. What recordOf turns into Money is this rounded value.
QDoubleSpinBox *priceBox(QWidget *parent, const char *name)
{
    auto *s = new QDoubleSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(0, 10000);
    s->setDecimals(3);
    s->setSingleStep(1);
    return s;
}

QSpinBox *wholeBox(QWidget *parent, const char *name, int low, int high, int step, int initial)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    // The range goes in before the value because setValue clamps to the range in force. A new
    // QSpinBox runs from 0 to 99, so an initial value above 99 would be cut if the two were
    // swapped.
    s->setRange(low, high);
    s->setSingleStep(step);
    s->setValue(initial);
    return s;
}

// The box is not editable, so its text is one of the items, or blank while the index is -1, which
// selectText can cause.
QComboBox *listBox(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    c->setCurrentIndex(0);
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Inside a QDialog push buttons are auto-default, and Enter in a line edit would click one of
    // them. Turning this off keeps Enter in a field from saving or from opening a popup.
    b->setAutoDefault(false);
    return b;
}

QLabel *title(QWidget *parent, const QString &text)
{
    auto *t = new QLabel(text, parent);
    QFont f = t->font();
    f.setBold(true);
    // The heading is scaled from the current font instead of given a fixed size, so it follows the
    // application font: 9 points become 11.25.
    f.setPointSizeF(f.pointSizeF() * 1.25);
    t->setFont(f);
    return t;
}

// The search code edit shows capitals.
void showCapitals(QLineEdit *edit)
{
    // Only typing is watched. setText does not emit textEdited, so the correction below cannot
    // call this handler again, and code that fills the edit has to upper-case the text itself, as
    // Button4Click and the name slots do.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end. Without putting it back, a small letter typed in
        // the middle of a code would send the next one to the end.
        const int at = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(at);
    });
}

// A sub-category edit with its "选" button.
QWidget *withButton(QWidget *parent, QWidget *edit, QPushButton *b)
{
    // Adding the edit and the button to this widget's layout makes it their parent in place of the
    // editor's content. The member pointers stay valid, and the popups still anchor to the edit
    // itself.
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(edit, 1);
    b->setFixedWidth(36);
    h->addWidget(b);
    return w;
}

// The widget an editor's drawer shows its controls in (the one that turns
// when the editor opens).
QWidget *drawerContent(TDrawerPanel *drawer, const char *name)
{
    auto *content = new QWidget(drawer);
    content->setObjectName(QString::fromLatin1(name));
    auto *outer = new QVBoxLayout(drawer);
    outer->addWidget(content);
    // The stretch takes up the spare height, so the content keeps its own height at the top of the
    // drawer instead of being spread over all of it.
    outer->addStretch(1);
    return content;
}

// The editor's title, its fields, the hints on the classes, and "存盘".
void arrangeEditor(QWidget *content, const QString &heading, QLayout *fields, QPushButton *save)
{
    auto *hints = new QLabel(kStockHint + QStringLiteral("\n") + kGuaHaoHint, content);
    hints->setWordWrap(true);
    hints->setStyleSheet(QStringLiteral("color: #8B4513;"));
    auto *v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(title(content, heading));
    // The fields come as a plain QLayout because one editor passes a single form and the other a
    // row of two forms. The layout must not have a parent yet, as addLayout takes it over.
    v->addLayout(fields);
    v->addWidget(hints);
    v->addWidget(save);
}

// The box carries no text of its own; its caption is the label of the form row it is put in.
QCheckBox *switchBox(QWidget *parent, const char *name, const QString &hint = QString())
{
    auto *b = new QCheckBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    return b;
}

// The match is on the whole trimmed text. When nothing matches, findText gives -1 and the box goes
// blank instead of keeping the previous item's choice; for the class box, save then refuses until
// a class is chosen.
void selectText(QComboBox *box, const QString &text)
{
    box->setCurrentIndex(box->findText(TrimBlanks(text)));
}

} // namespace

// The controls of one editor that its save and loading use alike.
struct TF3MLGuanLiFrm::EditorControls {
    // Tells recordOf which set of fields to read; save itself treats both editors alike.
    bool drug = false;
    TDrawerPanel *drawer = nullptr;
    QLineEdit *mc = nullptr;
    QLineEdit *dw = nullptr;
    QComboBox *classes = nullptr;
    // The two keys are pointers to the window's own members, so save can set the shown item back
    // to -1 after storing it, even though this struct is a temporary copy.
    qint64 *mlsn = nullptr;
    qint64 *lbsn = nullptr;
    QString nameMessage;
    QString unitMessage;
    QString confirmation;
};

// The values are given by position and must follow the order of the struct's members. The two keys
// have the same type, as do the three messages, so swapping them would still compile. The controls
// must have been built before this is called.
TF3MLGuanLiFrm::EditorControls TF3MLGuanLiFrm::serviceEditor()
{
    return {false,       MultiView_ZL, Edit_ZL_MC, Edit_ZL_DW, ComboBox_ZL_3MDLB, &m_ZL_MLSN, &m_ZL_LBSN,
            _ucsvDictItemManageFrm_ZL_MC_SaveError, _ucsvDictItemManageFrm_ZL_DW_SaveError,
            _ucsvDictItemManageFrm_ZL_SaveConfirm};
}

TF3MLGuanLiFrm::EditorControls TF3MLGuanLiFrm::drugEditor()
{
    return {true,        MultiView_YP, Edit_YP_MC, Edit_YP_DW, ComboBox_YP_3MDLB, &m_YP_MLSN, &m_YP_LBSN,
            _ucsvDictItemManageFrm_YP_MC_SaveError, _ucsvDictItemManageFrm_YP_DW_SaveError,
            _ucsvDictItemManageFrm_YP_SaveConfirm};
}

// ---------------------------------------------------------------------------
// Building

void TF3MLGuanLiFrm::buildServiceEditor()
{
    MultiView_ZL = new TDrawerPanel(this, 420, kToolbarHeight);
    MultiView_ZL->setObjectName(QStringLiteral("MultiView_ZL"));
    Layout_ZL = drawerContent(MultiView_ZL, "Layout_ZL");

    Edit_ZL_MC = textEdit(Layout_ZL, "Edit_ZL_MC", 100);
    Edit_ZL_GG = textEdit(Layout_ZL, "Edit_ZL_GG", 50);
    Edit_ZL_DW = textEdit(Layout_ZL, "Edit_ZL_DW", 50);
    Edit_ZL_JSM = textEdit(Layout_ZL, "Edit_ZL_JSM", 100);
    showCapitals(Edit_ZL_JSM);
    ComboBox_ZL_YBLB = listBox(Layout_ZL, "ComboBox_ZL_YBLB", InsuranceClasses());
    Edit_ZL_LB = textEdit(Layout_ZL, "Edit_ZL_LB", 50);
    // The name is shown but cannot be typed, because it has to agree with the key in m_ZL_LBSN.
    // The two are set together, by a pick from the list, by loading an item, or by clearing for a
    // new one.
    Edit_ZL_LB->setReadOnly(true);
    CornerButton1 = button(Layout_ZL, "CornerButton1", QStringLiteral("选"));
    Switch_ZL_ISLOCKED = switchBox(Layout_ZL, "Switch_ZL_ISLOCKED", kLocatedHint);
    ComboBox_ZL_3MDLB = listBox(Layout_ZL, "ComboBox_ZL_3MDLB", Classes());
    ComboBox_ZL_3MDLB->setToolTip(kStockHint + QStringLiteral("\n") + kGuaHaoHint);
    SpinBox_ZL_DJ = priceBox(Layout_ZL, "SpinBox_ZL_DJ");
    SpinBox_ZL_MRYL = wholeBox(Layout_ZL, "SpinBox_ZL_MRYL", 1, 10000, 1, 1);
    SpinBox_ZL_MRYL->setToolTip(kMRYLHint);
    Edit_ZL_BZXX = textEdit(Layout_ZL, "Edit_ZL_BZXX", 255);
    Button_ZL_Save = button(Layout_ZL, "Button_ZL_Save", QStringLiteral("存盘"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("费用名称"), Edit_ZL_MC);
    form->addRow(QStringLiteral("规格"), Edit_ZL_GG);
    form->addRow(QStringLiteral("单位"), Edit_ZL_DW);
    form->addRow(QStringLiteral("检索码"), Edit_ZL_JSM);
    form->addRow(QStringLiteral("医保类别"), ComboBox_ZL_YBLB);
    form->addRow(QStringLiteral("小类别"), withButton(Layout_ZL, Edit_ZL_LB, CornerButton1));
    form->addRow(QStringLiteral("是否下架"), Switch_ZL_ISLOCKED);
    form->addRow(QStringLiteral("大类别"), ComboBox_ZL_3MDLB);
    form->addRow(QStringLiteral("价格"), SpinBox_ZL_DJ);
    form->addRow(QStringLiteral("默认用量"), SpinBox_ZL_MRYL);
    form->addRow(QStringLiteral("备注信息"), Edit_ZL_BZXX);
    arrangeEditor(Layout_ZL, QStringLiteral("诊疗服务收费项目"), form, Button_ZL_Save);

    connect(Button_ZL_Save, &QPushButton::clicked, this, &TF3MLGuanLiFrm::Button_ZL_SaveClick);
    // textEdited is used, not textChanged, so that only typing derives a new search code. Loading
    // an item through setText leaves the search code stored with it alone.
    connect(Edit_ZL_MC, &QLineEdit::textEdited, this, &TF3MLGuanLiFrm::Edit_ZL_MCTyping);
    connect(CornerButton1, &QPushButton::clicked, this, &TF3MLGuanLiFrm::CornerButton1Click);
}

void TF3MLGuanLiFrm::buildDrugEditor()
{
    MultiView_YP = new TDrawerPanel(this, 760, kToolbarHeight);
    MultiView_YP->setObjectName(QStringLiteral("MultiView_YP"));
    Layout_YP = drawerContent(MultiView_YP, "Layout_YP");

    Edit_YP_MC = textEdit(Layout_YP, "Edit_YP_MC", 100);
    ComboBox_YP_JX = new QComboBox(Layout_YP);
    ComboBox_YP_JX->setObjectName(QStringLiteral("ComboBox_YP_JX"));
    // The forms listed are suggestions only: any text may be typed. The box must be made editable
    // before its line edit is used below, since lineEdit() is null until then.
    ComboBox_YP_JX->setEditable(true);
    ComboBox_YP_JX->addItems({QString(), QStringLiteral("饮片"), QStringLiteral("软胶囊剂"), QStringLiteral("硬胶囊剂"),
                              QStringLiteral("注射剂"), QStringLiteral("片剂"), QStringLiteral("糖浆剂"),
                              QStringLiteral("气雾剂"), QStringLiteral("喷雾剂"), QStringLiteral("颗粒剂"),
                              QStringLiteral("冲剂"), QStringLiteral("合剂"), QStringLiteral("膏药"), QStringLiteral("胶剂"),
                              QStringLiteral("膜剂"), QStringLiteral("锭剂"), QStringLiteral("酒剂"), QStringLiteral("丸剂"),
                              QStringLiteral("散剂"), QStringLiteral("栓剂"), QStringLiteral("酊剂"), QStringLiteral("滴丸"),
                              QStringLiteral("丹剂"), QStringLiteral("其他")});
    ComboBox_YP_JX->lineEdit()->setMaxLength(50);
    // A form typed by hand is saved with the item but not added to the choices when Enter is
    // pressed.
    ComboBox_YP_JX->setInsertPolicy(QComboBox::NoInsert);
    Edit_YP_GG = textEdit(Layout_YP, "Edit_YP_GG", 50);
    Edit_YP_DW = textEdit(Layout_YP, "Edit_YP_DW", 50);
    Edit_YP_JSM = textEdit(Layout_YP, "Edit_YP_JSM", 100);
    showCapitals(Edit_YP_JSM);
    Edit_YP_LB = textEdit(Layout_YP, "Edit_YP_LB", 50);
    Edit_YP_LB->setReadOnly(true);
    CornerButton4 = button(Layout_YP, "CornerButton4", QStringLiteral("选"));
    Switch_YP_ISLOCKED = switchBox(Layout_YP, "Switch_YP_ISLOCKED", kLocatedHint);
    ComboBox_YP_YBLB = listBox(Layout_YP, "ComboBox_YP_YBLB", InsuranceClasses());
    Edit_YP_BZXX = textEdit(Layout_YP, "Edit_YP_BZXX", 255);
    Edit_YP_SCDWDZ = textEdit(Layout_YP, "Edit_YP_SCDWDZ", 50);
    DropDownEditButton1 = button(Layout_YP, "DropDownEditButton1", QStringLiteral("▼"));
    Edit_YP_PZWH = textEdit(Layout_YP, "Edit_YP_PZWH", 50);
    Edit_YP_YPCFYF1 = textEdit(Layout_YP, "Edit_YP_YPCFYF1", 50);
    Edit_YP_YPCFYF1->setToolTip(QStringLiteral("口服药预先设置用法，开口服药自动默认该用法"));
    Edit_YP_YPCFYF2 = textEdit(Layout_YP, "Edit_YP_YPCFYF2", 50);
    Edit_YP_YPCFYF2->setToolTip(QStringLiteral("口服药预先设置用法，开口服药可快捷选择该用法"));
    Switch_YP_YPSFCFY = switchBox(Layout_YP, "Switch_YP_YPSFCFY");
    Switch_YP_YPSFJY = switchBox(Layout_YP, "Switch_YP_YPSFJY");
    ComboBox_YP_3MDLB = listBox(Layout_YP, "ComboBox_YP_3MDLB", Classes());
    ComboBox_YP_3MDLB->setToolTip(kStockHint + QStringLiteral("\n") + kGuaHaoHint);
    // Steps go by 10 but the lower bound is -1, so one step up from 0 gives 10 and one step down
    // gives -1. By the tool tip below, 0 and -1 both turn the reminder off.
    SpinBox_YP_YPSLBJ = wholeBox(Layout_YP, "SpinBox_YP_YPSLBJ", -1, 5000, 10, 0);
    SpinBox_YP_YPSLBJ->setToolTip(QStringLiteral("0或负数关闭库存不足提醒功能"));
    SpinBox_YP_DJ_JJ = priceBox(Layout_YP, "SpinBox_YP_DJ_JJ");
    SpinBox_YP_DJ_SJ = priceBox(Layout_YP, "SpinBox_YP_DJ_SJ");
    Edit_YP_BAIFANGWEIZHI = textEdit(Layout_YP, "Edit_YP_BAIFANGWEIZHI", 50);
    Edit_YP_BAIFANGWEIZHI->setToolTip(QStringLiteral("药品摆放位置可以选择打印到处方,方便大药柜快速找到药品取药"));
    SpinBox_YP_MRYL = wholeBox(Layout_YP, "SpinBox_YP_MRYL", 1, 10000, 1, 1);
    SpinBox_YP_MRYL->setToolTip(kMRYLHint);
    Button_YP_Save = button(Layout_YP, "Button_YP_Save", QStringLiteral("存盘"));

    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("品目名称"), Edit_YP_MC);
    left->addRow(QStringLiteral("剂型"), ComboBox_YP_JX);
    left->addRow(QStringLiteral("规格"), Edit_YP_GG);
    left->addRow(QStringLiteral("单位"), Edit_YP_DW);
    left->addRow(QStringLiteral("检索码"), Edit_YP_JSM);
    left->addRow(QStringLiteral("小类别"), withButton(Layout_YP, Edit_YP_LB, CornerButton4));
    left->addRow(QStringLiteral("是否下架"), Switch_YP_ISLOCKED);
    left->addRow(QStringLiteral("医保类别"), ComboBox_YP_YBLB);
    left->addRow(QStringLiteral("产地厂家"), withButton(Layout_YP, Edit_YP_SCDWDZ, DropDownEditButton1));
    left->addRow(QStringLiteral("批准文号"), Edit_YP_PZWH);
    left->addRow(QStringLiteral("备注信息"), Edit_YP_BZXX);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("大类别"), ComboBox_YP_3MDLB);
    right->addRow(QStringLiteral("进货价"), SpinBox_YP_DJ_JJ);
    right->addRow(QStringLiteral("销售价"), SpinBox_YP_DJ_SJ);
    right->addRow(QStringLiteral("库存低量提醒"), SpinBox_YP_YPSLBJ);
    right->addRow(QStringLiteral("处方用法1"), Edit_YP_YPCFYF1);
    right->addRow(QStringLiteral("处方用法2"), Edit_YP_YPCFYF2);
    right->addRow(QStringLiteral("是否OTC"), Switch_YP_YPSFCFY);
    right->addRow(QStringLiteral("基药"), Switch_YP_YPSFJY);
    right->addRow(QStringLiteral("摆放位置"), Edit_YP_BAIFANGWEIZHI);
    right->addRow(QStringLiteral("默认用量"), SpinBox_YP_MRYL);
    // Neither form has a parent until it is added here; the row then owns both, and arrangeEditor
    // hands the row on to the content's layout.
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    arrangeEditor(Layout_YP, QStringLiteral("基本品目信息"), columns, Button_YP_Save);

    connect(Button_YP_Save, &QPushButton::clicked, this, &TF3MLGuanLiFrm::Button_YP_SaveClick);
    connect(Edit_YP_MC, &QLineEdit::textEdited, this, &TF3MLGuanLiFrm::Edit_YP_MCTyping);
    connect(CornerButton4, &QPushButton::clicked, this, &TF3MLGuanLiFrm::CornerButton4Click);
    connect(DropDownEditButton1, &QPushButton::clicked, this, &TF3MLGuanLiFrm::DropDownEditButton1Click);
    // Typing narrows the manufacturer list and opens it. Filling the edit by code does not, which
    // lets a pick or the loading of an item set the text without opening the popup.
    connect(Edit_YP_SCDWDZ, &QLineEdit::textEdited, this, &TF3MLGuanLiFrm::Edit_YP_SCDWDZTyping);
}

// Both sub-category lists live in one popup and share one menu. openSubCategories shows one of
// them and hides the other, and that choice later tells the menu which list it works on. The
// manufacturers have a popup of their own.
void TF3MLGuanLiFrm::buildPopups()
{
    Popup_LB = new TAnchoredPopup(this);
    Popup_LB->setObjectName(QStringLiteral("Popup_LB"));
    ListBox_FeeItemClass = new QListWidget(Popup_LB);
    ListBox_FeeItemClass->setObjectName(QStringLiteral("ListBox_FeeItemClass"));
    ListBox_DrugItemClass = new QListWidget(Popup_LB);
    ListBox_DrugItemClass->setObjectName(QStringLiteral("ListBox_DrugItemClass"));
    PopupMenu_LB = new QMenu(this);
    PopupMenu_LB->setObjectName(QStringLiteral("PopupMenu_LB"));
    PopupMenu_LB->setTitle(QStringLiteral("品目小类别管理"));
    MenuItem_LB_New = PopupMenu_LB->addAction(QStringLiteral("增加新的小类别"));
    MenuItem_LB_New->setObjectName(QStringLiteral("MenuItem_LB_New"));
    MenuItem_LB_Modify = PopupMenu_LB->addAction(QStringLiteral("修改当前小类别名称"));
    MenuItem_LB_Modify->setObjectName(QStringLiteral("MenuItem_LB_Modify"));
    auto *v = new QVBoxLayout(Popup_LB);
    v->setContentsMargins(2, 2, 2, 2);
    auto *hint = new QLabel(QStringLiteral("双击选择类别,右键菜单自定义类别"), Popup_LB);
    hint->setStyleSheet(QStringLiteral("color: #8B4513;"));
    v->addWidget(hint);
    for (QListWidget *list : {ListBox_FeeItemClass, ListBox_DrugItemClass}) {
        list->setToolTip(QStringLiteral("双击选择类别,右键菜单自定义类别"));
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        list->setFocusPolicy(Qt::NoFocus);
        v->addWidget(list);
        // A scroll area reports the point of a context menu request in viewport coordinates, so it
        // is mapped through the viewport; mapping it through the list would be off by the frame.
        // The lambda copies the list pointer because the loop variable changes.
        connect(list, &QListWidget::customContextMenuRequested, this,
                [this, list](const QPoint &at) { PopupMenu_LB->popup(list->viewport()->mapToGlobal(at)); });
    }
    // The signal passes the item, but the slot takes no argument and reads the current row
    // instead, since the row number is what leads to the key.
    connect(ListBox_FeeItemClass, &QListWidget::itemDoubleClicked, this, &TF3MLGuanLiFrm::ListBox_FeeItemClassDblClick);
    connect(ListBox_DrugItemClass, &QListWidget::itemDoubleClicked, this,
            &TF3MLGuanLiFrm::ListBox_DrugItemClassDblClick);
    connect(MenuItem_LB_New, &QAction::triggered, this, &TF3MLGuanLiFrm::MenuItem_LB_NewClick);
    connect(MenuItem_LB_Modify, &QAction::triggered, this, &TF3MLGuanLiFrm::MenuItem_LB_ModifyClick);

    Popup_SCDWDZ = new TAnchoredPopup(this);
    Popup_SCDWDZ->setObjectName(QStringLiteral("Popup_SCDWDZ"));
    ListBox_SCDWDZ = new QListWidget(Popup_SCDWDZ);
    ListBox_SCDWDZ->setObjectName(QStringLiteral("ListBox_SCDWDZ"));
    ListBox_SCDWDZ->setToolTip(QStringLiteral("双击选择厂家产地"));
    // The list takes no keyboard focus of its own, since it is narrowed by what is typed in the
    // edit it hangs from.
    ListBox_SCDWDZ->setFocusPolicy(Qt::NoFocus);
    auto *m = new QVBoxLayout(Popup_SCDWDZ);
    m->setContentsMargins(2, 2, 2, 2);
    m->addWidget(ListBox_SCDWDZ);
    connect(ListBox_SCDWDZ, &QListWidget::itemDoubleClicked, this, &TF3MLGuanLiFrm::ListBox_SCDWDZDblClick);
}

// ---------------------------------------------------------------------------
// Opening the editors

void TF3MLGuanLiFrm::Button3Click()
{
    // A key of -1 makes the next save add an item instead of changing the one shown before. The
    // sub-category key is reset along with its name for the same reason: a leftover key would be
    // stored with the new item unseen.
    m_ZL_MLSN = -1;
    for (QLineEdit *e : {Edit_ZL_MC, Edit_ZL_GG, Edit_ZL_DW, Edit_ZL_JSM, Edit_ZL_BZXX, Edit_ZL_LB})
        e->clear();
    m_ZL_LBSN = -1;
    SpinBox_ZL_DJ->setValue(0);
    SpinBox_ZL_MRYL->setValue(1);
    // A service item never takes a stock class; any other class it showed stays.
    if (IsStockClass(ComboBox_ZL_3MDLB->currentText()))
        selectText(ComboBox_ZL_3MDLB, _dbFieldValue_3MDLB_ZhenLiao);
    MultiView_ZL->ShowMaster();
    Edit_ZL_MC->setFocus();
    // isVisible is true only when all parents are visible too, so the turn is tried after the
    // drawer is shown and left out when the window itself is not on screen.
    if (Layout_ZL->isVisible())
        TjzqFunPack::ControlSwitch3DEffect(Layout_ZL, QStringLiteral("Y"), 2.0);
}

void TF3MLGuanLiFrm::Button1Click()
{
    m_YP_MLSN = -1;
    for (QLineEdit *e : {Edit_YP_MC, Edit_YP_GG, Edit_YP_DW, Edit_YP_JSM, Edit_YP_YPCFYF1, Edit_YP_YPCFYF2,
                         Edit_YP_SCDWDZ, Edit_YP_PZWH, Edit_YP_BZXX, Edit_YP_BAIFANGWEIZHI, Edit_YP_LB})
        e->clear();
    ComboBox_YP_JX->setCurrentIndex(0);
    ComboBox_YP_JX->setEditText(QString());
    m_YP_LBSN = -1;
    SpinBox_YP_DJ_JJ->setValue(0);
    SpinBox_YP_DJ_SJ->setValue(0);
    SpinBox_YP_MRYL->setValue(1);
    // The filter reads the manufacturer edit, so this comes after the edit is cleared: a new item
    // is offered the full list.
    readManufacturers();
    MultiView_YP->ShowMaster();
    Edit_YP_MC->setFocus();
    if (Layout_YP->isVisible())
        TjzqFunPack::ControlSwitch3DEffect(Layout_YP, QStringLiteral("X"), 2.0);
}

// Loads the list's current row into one of the two editors, chosen by the row's class, and notes
// its key so that save will modify it. The values come from the rows already in the list, not from
// a fresh read of the item.
void TF3MLGuanLiFrm::Button4Click()
{
    if (!FDMT_Dict->Active() || FDMT_Dict->RecordCount() == 0 || FDMT_Dict->RecNo() < 0)
        return;
    const QString name = TrimBlanks(listValue(QStringLiteral("MC")).toString());
    // Built-in items are turned away before any control changes, so whatever an editor held stays
    // as it was. save asks again, because the row may have changed by then.
    if (listValue(QStringLiteral("SHIFOUXITONGGUANLI")).toBool()) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvT_XiTongGuanLi_XiuGai_ErrOr, {name}));
        return;
    }
    readManufacturers();
    const qint64 mlsn = listValue(QStringLiteral("MLSN")).toLongLong();
    const QVariant lbsn = listValue(QStringLiteral("LBSN"));
    // A null key and any key below 1 both mean no sub-category and become -1, the value the
    // editors use for none. For instance 0 gives -1, and 7 stays 7.
    const qint64 subCategory = lbsn.isNull() || lbsn.toLongLong() < 1 ? -1 : lbsn.toLongLong();
    auto text = [this](const char *field) { return TrimBlanks(listValue(QString::fromLatin1(field)).toString()); };
    auto price = [this](const char *field) { return CurrentMoney(*FDMT_Dict, QString::fromLatin1(field)).toDouble(); };
    if (IsStockClass(listValue(QStringLiteral("LB_3MDLB")).toString())) {
        selectText(ComboBox_YP_3MDLB, text("LB_3MDLB"));
        m_YP_MLSN = mlsn;
        Edit_YP_MC->setText(name);
        // The text is set directly instead of through selectText, because the stored form may be
        // one that was typed and is not among the choices.
        ComboBox_YP_JX->setEditText(text("JX"));
        Edit_YP_GG->setText(text("GG"));
        Edit_YP_DW->setText(text("DW"));
        SpinBox_YP_YPSLBJ->setValue(listValue(QStringLiteral("YPSLBJ")).toInt());
        Edit_YP_JSM->setText(text("JSM").toUpper());
        Edit_YP_LB->setText(text("LBMC"));
        m_YP_LBSN = subCategory;
        SpinBox_YP_DJ_JJ->setValue(price("DJ_JJ"));
        SpinBox_YP_DJ_SJ->setValue(price("DJ_SJ"));
        Switch_YP_ISLOCKED->setChecked(listValue(QStringLiteral("ISLOCKED")).toBool());
        selectText(ComboBox_YP_YBLB, text("YBLB"));
        Edit_YP_YPCFYF1->setText(text("YPCFYF1"));
        Edit_YP_YPCFYF2->setText(text("YPCFYF2"));
        Edit_YP_SCDWDZ->setText(text("SCDWDZ"));
        Edit_YP_PZWH->setText(text("PZWH"));
        Switch_YP_YPSFCFY->setChecked(listValue(QStringLiteral("YPSFCFY")).toBool());
        Switch_YP_YPSFJY->setChecked(listValue(QStringLiteral("YPSFJY")).toBool());
        Edit_YP_BZXX->setText(text("BZXX"));
        Edit_YP_BAIFANGWEIZHI->setText(text("BAIFANGWEIZHI"));
        // The box starts at 1, so a null or 0 in the row shows as 1, and 1 is what a later save
        // writes.
        SpinBox_YP_MRYL->setValue(listValue(QStringLiteral("MRYL")).toInt());
        MultiView_YP->ShowMaster();
        Edit_YP_MC->setFocus();
        return;
    }
    selectText(ComboBox_ZL_3MDLB, text("LB_3MDLB"));
    m_ZL_MLSN = mlsn;
    Edit_ZL_MC->setText(name);
    Edit_ZL_GG->setText(text("GG"));
    Edit_ZL_DW->setText(text("DW"));
    Edit_ZL_JSM->setText(text("JSM").toUpper());
    Edit_ZL_LB->setText(text("LBMC"));
    m_ZL_LBSN = subCategory;
    // A service item has a single price, kept in the selling price column; recordOf writes it back
    // to the same one.
    SpinBox_ZL_DJ->setValue(price("DJ_SJ"));
    // The note is shown as stored.
    Edit_ZL_BZXX->setText(listValue(QStringLiteral("BZXX")).toString());
    Switch_ZL_ISLOCKED->setChecked(listValue(QStringLiteral("ISLOCKED")).toBool());
    selectText(ComboBox_ZL_YBLB, text("YBLB"));
    SpinBox_ZL_MRYL->setValue(listValue(QStringLiteral("MRYL")).toInt());
    MultiView_ZL->ShowMaster();
    Edit_ZL_MC->setFocus();
}

void TF3MLGuanLiFrm::Edit_ZL_MCTyping()
{
    // The whole code is derived again from the whole name at each keystroke, so a code corrected
    // by hand lasts only until the name is typed in again. The result is upper-cased here because
    // showCapitals reacts to typing only.
    Edit_ZL_JSM->setText(TjzqFunPack::jzqGetHZPinYin(TrimBlanks(Edit_ZL_MC->text())).toUpper());
}

void TF3MLGuanLiFrm::Edit_YP_MCTyping()
{
    Edit_YP_JSM->setText(TjzqFunPack::jzqGetHZPinYin(TrimBlanks(Edit_YP_MC->text())).toUpper());
}

// ---------------------------------------------------------------------------
// Saving

void TF3MLGuanLiFrm::Button_ZL_SaveClick()
{
    save(serviceEditor());
}

void TF3MLGuanLiFrm::Button_YP_SaveClick()
{
    save(drugEditor());
}

// Builds the full record from the controls without checking anything; save has already refused a
// blank name, a blank unit and a missing class. The key is passed in because a new item's key is
// not held in the editor.
_T3MLRec TF3MLGuanLiFrm::recordOf(const EditorControls &e, qint64 mlsn) const
{
    _T3MLRec r;
    r.MLSN = mlsn;
    r.LB_3MDLB = e.classes->currentText();
    r.LBSN = *e.lbsn >= 1 ? *e.lbsn : -1;
    r.MC = TrimBlanks(e.mc->text());
    r.DW = TrimBlanks(e.dw->text());
    // Built-in items cannot reach this point through save, so what is written from the editors is
    // marked as not built in.
    r.SHIFOUXITONGGUANLI = false;
    if (!e.drug) {
        // A service item keeps none of the drug columns, whatever it held.
        r.GG = TrimBlanks(Edit_ZL_GG->text());
        r.DJ_JJ = Money();
        r.DJ_SJ = Money::fromDouble(SpinBox_ZL_DJ->value());
        r.YBLB = ComboBox_ZL_YBLB->currentText();
        r.JSM = Edit_ZL_JSM->text();
        r.YPSLBJ = 0;
        // The note is kept as typed, with any blanks around it, unlike the trimmed name, unit and
        // specification.
        r.BZXX = Edit_ZL_BZXX->text();
        r.ISLOCKED = Switch_ZL_ISLOCKED->isChecked();
        r.YPSFCFY = r.YPSFJY = false;
        r.MRYL = SpinBox_ZL_MRYL->value();
        return r;
    }
    r.GG = TrimBlanks(Edit_YP_GG->text());
    r.DJ_JJ = Money::fromDouble(SpinBox_YP_DJ_JJ->value());
    r.DJ_SJ = Money::fromDouble(SpinBox_YP_DJ_SJ->value());
    r.YBLB = ComboBox_YP_YBLB->currentText();
    r.JSM = Edit_YP_JSM->text();
    r.SCDWDZ = TrimBlanks(Edit_YP_SCDWDZ->text());
    r.PZWH = TrimBlanks(Edit_YP_PZWH->text());
    r.YPCFYF1 = TrimBlanks(Edit_YP_YPCFYF1->text());
    r.YPCFYF2 = TrimBlanks(Edit_YP_YPCFYF2->text());
    r.YPSLBJ = SpinBox_YP_YPSLBJ->value();
    r.BZXX = Edit_YP_BZXX->text();
    r.ISLOCKED = Switch_YP_ISLOCKED->isChecked();
    r.YPSFCFY = Switch_YP_YPSFCFY->isChecked();
    r.YPSFJY = Switch_YP_YPSFJY->isChecked();
    r.JX = TrimBlanks(ComboBox_YP_JX->currentText());
    r.BAIFANGWEIZHI = TrimBlanks(Edit_YP_BAIFANGWEIZHI->text());
    r.MRYL = SpinBox_YP_MRYL->value();
    return r;
}

// Shared by both editors. It checks that the item may be changed, then the required fields, then
// asks for confirmation; only after that is a key taken, the record built and stored. Every early
// return leaves the drawer open with its contents.
void TF3MLGuanLiFrm::save(const EditorControls &e)
{
    const bool modifying = *e.mlsn >= 1;
    if (modifying) {
        // Finding the row makes it the current one, which the listValue calls below rely on. An
        // item that is no longer among the rows shown, say after another search, cannot be checked
        // and is refused with a balloon at its name.
        if (!LocateRow(*FDMT_Dict, QStringLiteral("MLSN"), *e.mlsn)) {
            TjzqFunPack::BaloonPopup(this, e.mc, _ucsvT_CaoZuo_ShiBai, TPlacement::Right);
            return;
        }
        if (listValue(QStringLiteral("SHIFOUXITONGGUANLI")).toBool()) {
            TjzqFunPack::MessageBox_Error(FormatText(_ucsvT_XiTongGuanLi_XiuGai_ErrOr,
                                                     {TrimBlanks(listValue(QStringLiteral("MC")).toString())}));
            return;
        }
    }
    if (TrimBlanks(e.mc->text()).isEmpty()) {
        MarkInput(this, e.mc, e.nameMessage);
        return;
    }
    if (TrimBlanks(e.dw->text()).isEmpty()) {
        MarkInput(this, e.dw, e.unitMessage);
        return;
    }
    // The index is -1 when the loaded item's class matched none of the entries. Saving then would
    // store a blank class.
    if (e.classes->currentIndex() < 0) {
        MarkInput(this, e.classes, _ucsvDictItemManageFrm_3MDLB_SaveError);
        return;
    }
    bool yes = false;
    // The answer is read straight after the call, through a local captured by reference, so the
    // box must have called back by the time it returns. If it never calls back, yes stays false
    // and nothing is saved.
    TjzqFunPack::MessageBox_Confirm(e.confirmation, [&](int result) { yes = result == mrYes; });
    if (!yes)
        return;

    // The new key is asked for only after the confirmation, so an answer of no asks for none.
    const qint64 mlsn = modifying ? *e.mlsn : m_data.NewItemKey();
    const _T3MLRec rec = recordOf(e, mlsn);
    switch (m_data.SaveItem(m_pUSD, rec, modifying)) {
    case TItemSaveResult::Saved:
        // The local key is used to find the item in the refreshed list, because the editor's own
        // key is reset just below.
        rerunListOn(mlsn);
        e.drawer->HideMaster();
        *e.mlsn = -1;
        // clear() does not emit textEdited, so the search code is not derived again from the empty
        // name.
        e.mc->clear();
        return;
    case TItemSaveResult::BuiltIn:
        // The stored failure is taken and dropped so that it does not turn up later as the reason
        // for some other operation.
        TMyDataModule::TakeLastFailure(); // the refusal is this message
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvT_XiTongGuanLi_XiuGai_ErrOr,
                                                 {TrimBlanks(listValue(QStringLiteral("MC")).toString())}));
        return;
    case TItemSaveResult::Gone:
    case TItemSaveResult::Failed:
        // Nothing was written: the editor stays open with what was typed,
        // and the reason shows beneath.
        ShowOperationFailed();
        return;
    }
}

// ---------------------------------------------------------------------------
// Sub-categories

void TF3MLGuanLiFrm::readSubCategories(qint64 locateLbsn)
{
    // The flag is down during the read, so if the read throws, picking, adding and renaming stay
    // off instead of working on rows that were never refreshed.
    m_LBOpen = false;
    FDQuery_LB = m_data.ReadSubCategories();
    m_LBOpen = true;
    for (QListWidget *list : {ListBox_FeeItemClass, ListBox_DrugItemClass}) {
        // Taken before clear(), which resets the current row to -1.
        const int previous = list->currentRow();
        list->clear();
        int located = -1;
        for (int i = 0; i < FDQuery_LB.size(); ++i) {
            list->addItem(TrimBlanks(FDQuery_LB[i].LBMC));
            if (FDQuery_LB[i].LBSN == locateLbsn)
                located = i;
        }
        // The wanted key wins; without it the old position is kept, limited to the rows there are.
        // Row 7 of a list that now has 5 rows becomes row 4, and an empty list or no earlier row
        // gives -1, no selection.
        list->setCurrentRow(located >= 0 ? located : qMin(previous, int(FDQuery_LB.size()) - 1));
    }
}

QListWidget *TF3MLGuanLiFrm::shownSubCategoryList() const
{
    // isHidden tells whether the list itself was hidden, whatever its popup does. isVisible would
    // be false for both lists once the popup has closed.
    return ListBox_DrugItemClass->isHidden() ? ListBox_FeeItemClass : ListBox_DrugItemClass;
}

void TF3MLGuanLiFrm::openSubCategories(QListWidget *list, QLineEdit *under)
{
    // Read again, so that sub-categories added elsewhere are offered.
    readSubCategories(-1);
    ListBox_FeeItemClass->setVisible(list == ListBox_FeeItemClass);
    ListBox_DrugItemClass->setVisible(list == ListBox_DrugItemClass);
    // The popup is 40 wider than the edit but at least 200: an edit of 150 gives 200, one of 180
    // gives 220.
    Popup_LB->ShowAt(under, QSize(qMax(under->width() + 40, 200), 260));
}

void TF3MLGuanLiFrm::CornerButton1Click()
{
    openSubCategories(ListBox_FeeItemClass, Edit_ZL_LB);
}

void TF3MLGuanLiFrm::CornerButton4Click()
{
    openSubCategories(ListBox_DrugItemClass, Edit_YP_LB);
}

void TF3MLGuanLiFrm::pickSubCategory(QListWidget *list)
{
    const int row = list->currentRow();
    if (!m_LBOpen || row < 0 || row >= FDQuery_LB.size())
        return;
    // Which list was double-clicked decides which editor gets the choice; the name and the key are
    // set together so that they keep agreeing.
    const bool service = list == ListBox_FeeItemClass;
    (service ? Edit_ZL_LB : Edit_YP_LB)->setText(TrimBlanks(FDQuery_LB[row].LBMC));
    (service ? m_ZL_LBSN : m_YP_LBSN) = FDQuery_LB[row].LBSN;
    Popup_LB->Close();
}

void TF3MLGuanLiFrm::ListBox_FeeItemClassDblClick()
{
    pickSubCategory(ListBox_FeeItemClass);
}

void TF3MLGuanLiFrm::ListBox_DrugItemClassDblClick()
{
    pickSubCategory(ListBox_DrugItemClass);
}

void TF3MLGuanLiFrm::MenuItem_LB_NewClick()
{
    if (!m_LBOpen)
        return;
    TjzqFunPack::DoInputBoxCallBack(
        eIT_Text, QString(), QVariant(), _ucsvDictItemManageFrm_AppendLBMC_Hint, [this](int result, QVariant &value) {
            if (result != mrOk)
                return;
            // Trimmed before the checks, so a name of blanks alone counts as empty, and blanks
            // around a name do not count towards the 50 characters, the same limit as in the
            // editors' sub-category edits.
            const QString name = TrimBlanks(value.toString());
            // A blank or over-long name is refused with a word, as on renaming.
            if (name.isEmpty() || name.size() > 50) {
                TjzqFunPack::MessageBox_Information(_ucsvDictItemManageFrm_LBMC_Error);
                return;
            }
            if (m_data.CountSubCategoriesNamed(name) > 0) {
                TjzqFunPack::MessageBox_Information(_ucsvDictItemManageFrm_LBMC_Duplicate);
                return;
            }
            const qint64 lbsn = m_dm.SanDaMuluXiaoLeiBie_ZengJia(m_pUSD, name, false);
            // The call returns the new sub-category's key; anything below 1 means it was not
            // added.
            if (lbsn < 1) {
                ShowOperationFailed();
                return;
            }
            // The new entry becomes the current row in both lists, but it is not yet chosen for
            // the item: that still takes a double click.
            readSubCategories(lbsn);
        });
}

void TF3MLGuanLiFrm::MenuItem_LB_ModifyClick()
{
    QListWidget *list = shownSubCategoryList();
    const int row = list->currentRow();
    if (!m_LBOpen || FDQuery_LB.isEmpty() || row < 0 || row >= FDQuery_LB.size())
        return;
    // A copy, not a reference: the callback keeps it, and reading the sub-categories again
    // replaces the vector it came from. The rename thus stays with the entry the prompt was opened
    // for, even if the current row moves.
    const TSubCategoryRow chosen = FDQuery_LB[row];
    if (chosen.SHIFOUXITONGGUANLI) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvT_XiTongGuanLi_XiuGai_ErrOr, {TrimBlanks(chosen.LBMC)}));
        return;
    }
    TjzqFunPack::DoInputBoxCallBack(
        eIT_Text, TrimBlanks(chosen.LBMC), QVariant(), _ucsvDictItemManageFrm_ModifyLBMC_Hint,
        [this, chosen](int result, QVariant &value) {
            if (result != mrOk)
                return;
            const QString name = TrimBlanks(value.toString());
            if (name.isEmpty() || name.size() > 50) {
                TjzqFunPack::MessageBox_Information(_ucsvDictItemManageFrm_LBMC_Error);
                return;
            }
            // The entry's own key goes along with the name here; when adding there is no key to
            // pass yet.
            if (m_data.CountSubCategoriesNamed(name, chosen.LBSN) > 0) {
                TjzqFunPack::MessageBox_Information(_ucsvDictItemManageFrm_LBMC_Duplicate);
                return;
            }
            if (!m_dm.SanDaMuluXiaoLeiBie_XiuGai(m_pUSD, chosen.LBSN, name, false)) {
                ShowOperationFailed();
                return;
            }
            // The lists are filled again with the renamed entry as the current row, wherever it
            // now stands in the order read.
            readSubCategories(chosen.LBSN);
        });
}

// ---------------------------------------------------------------------------
// Manufacturers

void TF3MLGuanLiFrm::readManufacturers()
{
    m_SCDWDZOpen = false;
    FDQuery_SCDWDZ = m_data.ReadManufacturers();
    m_SCDWDZOpen = true;
    // Filtering is part of reading, so callers need not filter again, and what is typed in the
    // edit at this moment decides which names are listed.
    filterManufacturers();
}

void TF3MLGuanLiFrm::filterManufacturers()
{
    // The list's own filter: the values holding the typed text, letter case
    // counting, "%" and "_" as in LIKE.
    const QString typed = TrimBlanks(Edit_YP_SCDWDZ->text());
    // Typed wildcards work inside the added ones: "A%B" becomes "%A%B%" and finds names with an A
    // somewhere before a B. With nothing typed the match is skipped and every name is listed.
    const QString pattern = QLatin1Char('%') + typed + QLatin1Char('%');
    ListBox_SCDWDZ->clear();
    for (const QString &name : FDQuery_SCDWDZ)
        if (typed.isEmpty() || LikeMatches(name, pattern, Qt::CaseSensitive))
            ListBox_SCDWDZ->addItem(name);
    if (ListBox_SCDWDZ->count() > 0)
        ListBox_SCDWDZ->setCurrentRow(0);
}

void TF3MLGuanLiFrm::DropDownEditButton1Click()
{
    // An earlier read is used again, with the list as last filtered. Opening the drug editor
    // through Button1Click or Button4Click reads afresh, so this read serves when none has
    // succeeded yet.
    if (!m_SCDWDZOpen)
        readManufacturers();
    Popup_SCDWDZ->ShowAt(Edit_YP_SCDWDZ, QSize(qMax(Edit_YP_SCDWDZ->width(), 260), 240));
}

void TF3MLGuanLiFrm::Edit_YP_SCDWDZTyping()
{
    // Either branch ends in filterManufacturers, since reading filters too, so the popup below
    // shows the list for the text just typed.
    if (!m_SCDWDZOpen)
        readManufacturers();
    else
        filterManufacturers();
    Popup_SCDWDZ->ShowAt(Edit_YP_SCDWDZ, QSize(qMax(Edit_YP_SCDWDZ->width(), 260), 240));
}

void TF3MLGuanLiFrm::ListBox_SCDWDZDblClick()
{
    QListWidgetItem *item = ListBox_SCDWDZ->currentItem();
    // There is no current item when the filter left the list empty.
    if (!m_SCDWDZOpen || !item)
        return;
    // setText does not emit textEdited, so the typing slot does not run and the popup is not
    // opened again by the pick.
    Edit_YP_SCDWDZ->setText(TrimBlanks(item->text()));
    Popup_SCDWDZ->Close();
}
