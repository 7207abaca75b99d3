/*
 * Runs a modal dialog in which the operator edits the presets of one record subject directly in a
 * grid. The subject combo decides what m_list loads, the grid shows and edits that list, and the
 * buttons add, delete, refresh or preview its rows. An edited row stays pending in m_list until
 * savePending stores it, so leaving the row, changing subject, adding, refreshing, previewing and
 * closing all go through that method first. m_kemu holds the subject last opened and is what later
 * reloads use.
 */
#include "UBingLiNeiRongYuSheFrm.h"

#include "UGloResourceString.h"
#include "UPardexaApplication.h"
#include "UPickMenus.h"
#include "UPickerDlg.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"
#include "UOperationFailed.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Cells take no more characters than their column stores.
class TPresetCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The base class picks the editor for the cell's value. Only a line edit can have a length
        // limit; another kind of editor is returned unchanged. The column number is cast straight
        // to the list's Column enumeration, so the two must keep the same order.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(TRecordPresetList::MaxLength(TRecordPresetList::Column(index.column())));
        return editor;
    }
};

} // namespace

const QStringList &TBingLiNeiRongYuSheFrm::Subjects()
{
    // Built at the first call and shared from then on. The same texts serve as the combo's entries
    // and as the subject passed to the list and to the insert, so rewording one here changes what
    // is looked up and stored.
    static const QStringList subjects = {
        _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi,   _dbFieldValue_BingLiYuShe_KeMu_YongYaoYiZhu,
        _dbFieldValue_BingLiYuShe_KeMu_DanYaoYongFa,   _dbFieldValue_BingLiYuShe_KeMu_ZuYaoYongFa,
        _dbFieldValue_BingLiYuShe_KeMu_CaoYaoYongFa,   _dbFieldValue_BingLiYuShe_KeMu_ZhenLiaoDanYongFa,
        _dbFieldValue_BingLiYuShe_KeMu_BingShiZhuSu,   _dbFieldValue_BingLiYuShe_KeMu_BingShiJiLu,
        _dbFieldValue_BingLiYuShe_KeMu_FuZhuJianCha,   _dbFieldValue_BingLiYuShe_KeMu_TiGeJianCha,
        _dbFieldValue_BingLiYuShe_KeMu_WangWenZhenQie, _dbFieldValue_BingLiYuShe_KeMu_BianZhengFenXi,
        _dbFieldValue_BingLiYuShe_KeMu_ZhongYiZhiFa,   _dbFieldValue_BingLiYuShe_KeMu_ZhongYiZhenDuan,
        _dbFieldValue_BingLiYuShe_KeMu_XiYiZhenDuan,   _dbFieldValue_BingLiYuShe_KeMu_MenZhenChuLi,
        _dbFieldValue_BingLiYuShe_KeMu_MenZhenYiZhu};
    return subjects;
}

TBingLiNeiRongYuSheFrm::TBingLiNeiRongYuSheFrm(QWidget *Owner, TmyUserSecurityData *usd, const QString &kemu)
    : QDialog(Owner), m_pUSD(usd), m_kemu(kemu)
{
    setObjectName(QStringLiteral("BingLiNeiRongYuSheFrm"));
    setWindowTitle(QStringLiteral("病历内容预设"));
    setModal(true);
    m_list = new TRecordPresetList(*MyDataModule, this);

    auto *band = new TPickerTitleBand(QStringLiteral("我的病历书写快选内容预设"), this);
    Label_Caption = band->Heading();

    TabControl1 = new QTabWidget(this);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    auto *page = new QWidget;
    TabControl1->addTab(page, QStringLiteral("病历书写预设内容"));

    ComboBox_KeMu = new QComboBox(page);
    ComboBox_KeMu->setObjectName(QStringLiteral("ComboBox_KeMu"));
    ComboBox_KeMu->setMaxVisibleItems(20);
    ComboBox_KeMu->setMinimumWidth(180);

    StringGrid_DiZhi = new QTableView(page);
    StringGrid_DiZhi->setObjectName(QStringLiteral("StringGrid_DiZhi"));
    // The view creates its selection model here, so this must stay ahead of the currentRowChanged
    // connection. The column widths need it too, because the header has no sections before there
    // is a model.
    StringGrid_DiZhi->setModel(m_list);
    StringGrid_DiZhi->setItemDelegate(new TPresetCellDelegate(StringGrid_DiZhi));
    StringGrid_DiZhi->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid_DiZhi->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_DiZhi->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                      | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    StringGrid_DiZhi->verticalHeader()->setVisible(false);
    StringGrid_DiZhi->horizontalHeader()->setStretchLastSection(true);
    StringGrid_DiZhi->setColumnWidth(TRecordPresetList::GongXiang, 50);
    for (int c : {TRecordPresetList::DaLei, TRecordPresetList::ZhongLei, TRecordPresetList::XiaoLei})
        StringGrid_DiZhi->setColumnWidth(c, 110);
    // A row's edit is saved when the user leaves the row.
    connect(StringGrid_DiZhi->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // With row 2 pending, a move from row 2 to row 3 saves it, while a move between
                // cells of row 2 leaves it pending. There is no valid previous index when the
                // first cell is selected, and then nothing is saved.
                if (previous.isValid() && current.row() != previous.row() && m_list->PendingRow() == previous.row())
                    savePending();
            });

    Button_ZengJia = new QPushButton(QStringLiteral("增加"), this);
    Button_ZengJia->setObjectName(QStringLiteral("Button_ZengJia"));
    Button_JianShiXiaoGuo = new QPushButton(QStringLiteral("检视效果"), this);
    Button_JianShiXiaoGuo->setObjectName(QStringLiteral("Button_JianShiXiaoGuo"));
    Button_ShuaXin = new QPushButton(QStringLiteral("刷新"), this);
    Button_ShuaXin->setObjectName(QStringLiteral("Button_ShuaXin"));
    Button_ShanChu = new QPushButton(QStringLiteral("删除"), this);
    Button_ShanChu->setObjectName(QStringLiteral("Button_ShanChu"));
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    // Without this, Enter pressed in the dialog could click one of the buttons. The loop reaches
    // only buttons that already exist, so a new one has to be created above it.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setMinimumWidth(88);
    }
    PopupMenu_CeShi = new QMenu(this);
    PopupMenu_CeShi->setObjectName(QStringLiteral("PopupMenu_CeShi"));

    connect(Button_ZengJia, &QPushButton::clicked, this, &TBingLiNeiRongYuSheFrm::Button_ZengJiaClick);
    connect(Button_JianShiXiaoGuo, &QPushButton::clicked, this, &TBingLiNeiRongYuSheFrm::Button_JianShiXiaoGuoClick);
    connect(Button_ShuaXin, &QPushButton::clicked, this, &TBingLiNeiRongYuSheFrm::Button_ShuaXinClick);
    connect(Button_ShanChu, &QPushButton::clicked, this, &TBingLiNeiRongYuSheFrm::Button_ShanChuClick);
    // This way out ends the dialog with result 1; reject ends it with 2, so a caller can tell them
    // apart.
    connect(Button_Exit, &QPushButton::clicked, this, [this] {
        savePending();
        done(1);
    });

    auto *subjectRow = new QHBoxLayout;
    subjectRow->addWidget(new QLabel(QStringLiteral("选择预设内容所属科目:"), page));
    subjectRow->addWidget(ComboBox_KeMu);
    subjectRow->addStretch();
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->addLayout(subjectRow);
    pageLayout->addWidget(new QLabel(QStringLiteral("预设内容列表   (可直接表格编辑)："), page));
    pageLayout->addWidget(StringGrid_DiZhi, 1);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Button_ZengJia, Button_JianShiXiaoGuo, Button_ShuaXin, Button_ShanChu})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Button_Exit);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 10);
    main->addWidget(band);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(12, 4, 12, 0);
    content->addWidget(TabControl1, 1);
    content->addLayout(buttons);
    main->addLayout(content, 1);
    resize(900, 600);

    // The subjects, with the given one selected (none when it is not one of
    // them); the list opens on the given subject either way.
    {
        QSignalBlocker block(ComboBox_KeMu);
        ComboBox_KeMu->addItems(Subjects());
        // indexOf gives 0 for the first subject and -1 for an unknown one, and -1 clears the
        // selection that addItems made.
        ComboBox_KeMu->setCurrentIndex(int(Subjects().indexOf(kemu)));
    }
    // Connected only after the combo is filled, so filling it cannot reload the list.
    connect(ComboBox_KeMu, &QComboBox::currentIndexChanged, this, &TBingLiNeiRongYuSheFrm::ComboBox_KeMuChange);
    // User number -1 stands in when there is no user data. An exception from this first Open
    // leaves the constructor, whereas openList catches it.
    m_list->Open(m_pUSD ? m_pUSD->UserSN : -1, kemu);
}

QString TBingLiNeiRongYuSheFrm::SelectedSubject() const
{
    // An empty result means that no subject is selected, and Button_ZengJiaClick then adds
    // nothing.
    return ComboBox_KeMu->currentIndex() >= 0 ? ComboBox_KeMu->currentText() : QString();
}

int TBingLiNeiRongYuSheFrm::currentRow() const
{
    const QModelIndex current = StringGrid_DiZhi->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Adding, refreshing and previewing stop when this returns false, so they do not reload the list
// over an edit that could not be stored.
bool TBingLiNeiRongYuSheFrm::savePending()
{
    if (m_list->SavePending())
        return true;
    ShowOperationFailed();
    return false;
}

void TBingLiNeiRongYuSheFrm::openList(const QString &kemu)
{
    // Called from slots, and Qt does not support exceptions that pass through its signal delivery,
    // so they are reported here.
    try {
        m_list->Open(m_pUSD ? m_pUSD->UserSN : -1, kemu);
    } catch (...) {
        TPardexaApplication::ReportEscapedException(std::current_exception());
    }
}

void TBingLiNeiRongYuSheFrm::ComboBox_KeMuChange()
{
    // An edit of the subject left behind is stored first: nothing typed is lost.
    savePending();
    // The combo already shows the new subject. Refresh, delete and preview reload from m_kemu, so
    // it has to follow each change.
    m_kemu = SelectedSubject();
    openList(m_kemu);
}

void TBingLiNeiRongYuSheFrm::Button_ZengJiaClick()
{
    const QString kemu = SelectedSubject();
    // The subject is tested first, so without one not even the pending edit is saved.
    if (kemu.isEmpty() || !savePending())
        return;
    // The result is the key of the new preset; a negative one means that the insert failed.
    const qint64 key = MyDataModule->BingLiNeiRongYuShe_ZengJia(m_pUSD, kemu);
    if (key < 0) {
        ShowOperationFailed();
        return;
    }
    // The list is reloaded to bring in the new row, which is then found by its key, since its
    // position is not known. If key 57 turns up in row 3, the text cell of row 3 becomes current.
    // If no row has the key, the selection is left alone.
    openList(kemu);
    // The new preset is ready for its text.
    for (int row = 0; row < m_list->rowCount(); ++row)
        if (m_list->KeyOf(row) == key) {
            const QModelIndex text = m_list->index(row, TRecordPresetList::NeiRong);
            StringGrid_DiZhi->setCurrentIndex(text);
            StringGrid_DiZhi->scrollTo(text);
            StringGrid_DiZhi->setFocus();
            break;
        }
}

void TBingLiNeiRongYuSheFrm::Button_ShuaXinClick()
{
    if (savePending())
        openList(m_kemu);
}

void TBingLiNeiRongYuSheFrm::Button_ShanChuClick()
{
    const int row = currentRow();
    // Deleting needs an open list and a current row; currentRow gives -1 when there is none.
    if (!m_list->IsOpen() || m_list->rowCount() == 0 || row < 0)
        return;
    const qint64 key = m_list->KeyOf(row);
    const QString msg = FormatText(_ucsvBingLiNeiRongYuShe_ShanChu_TiShi, {SelectedSubject(), m_list->TextOf(row).trimmed()});
    // The callback keeps the key and not the row number, so the answer applies to the preset named
    // in the question whatever row it is in by then. An answer other than mrYes changes nothing.
    TjzqFunPack::MessageBox_Confirm(msg, [this, key](int result) {
        if (result != mrYes)
            return;
        if (!MyDataModule->BingLiNeiRongYuShe_ShanChu(key))
            ShowOperationFailed();
        // Reloaded after a failed deletion as well, so the grid shows what is really stored.
        openList(m_kemu);
    });
}

void TBingLiNeiRongYuSheFrm::Button_JianShiXiaoGuoClick()
{
    if (!savePending())
        return;
    // Reloaded after the save so that the menu is built from the stored presets.
    openList(m_kemu);
    // The same menu object serves each preview, so the entries of the last one are removed first.
    TPickMenus::ClearMenu(PopupMenu_CeShi);
    TPickMenus::CreatePopupMenuByABCOrder(PopupMenu_CeShi, nullptr, [this] { return m_list->Rows(); }, nullptr,
                                          nullptr, QString(), QString(), QString(), QStringLiteral("LIUSHUISN"),
                                          QStringLiteral("DALEI"), QStringLiteral("ZHONGLEI"),
                                          QStringLiteral("XIAOLEI"), QStringLiteral("NEIRONG"), -1, true);
    // popup returns at once, so the menu is still open when this slot ends; it has to be a lasting
    // member and not a local.
    PopupMenu_CeShi->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Button_JianShiXiaoGuo).toPoint());
}

void TBingLiNeiRongYuSheFrm::reject()
{
    // Closed with Esc or by the window manager: a pending edit is kept too.
    savePending();
    // done is called directly because the base reject would return 0 instead of 2.
    done(2);
}
