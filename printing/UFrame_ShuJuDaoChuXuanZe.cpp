/*
 * Lets the user choose which grid columns to export and in what order, and keeps such choices as
 * named formats. AttachToTLinkGridToDataSource binds the frame to a grid and fills ListBox1, whose
 * items carry the column's index in the grid, so that rows can be moved without losing their
 * column. Export and saving read that list from top to bottom, and applying a format rebuilds it.
 * Formats are filed under the owner class and grid name. TListFadeVeil covers the list and fades
 * away after a refill.
 */
#include "UFrame_ShuJuDaoChuXuanZe.h"

#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UMainDataModule.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Item data: the column's index in the linker's Columns() and its member name. They belong to the
// item and so move with it.
constexpr int kTagRole = Qt::UserRole;
constexpr int kTagStringRole = Qt::UserRole + 1;
// Dynamic property that holds a format's document number on its menu action.
const char *const kTagProperty = "Tag";

QPushButton *cornerButton(QWidget *parent, const QString &name, const QString &text, const QString &hint = QString())
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

} // namespace

// Sits over the list as a child of its viewport and paints the background colour with varying
// strength, so the rows seem to fade in. Mouse and focus pass it by, which keeps the list usable
// during the fade.
TListFadeVeil::TListFadeVeil(QWidget *viewport) : QWidget(viewport)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The veil is in no layout, so it watches the viewport to follow its size.
    viewport->installEventFilter(this);
    setGeometry(viewport->rect());
    hide();
}

void TListFadeVeil::SetOpacity(double o)
{
    // The opacity is that of the list, not of the veil: at 1.0 the rows show fully and the veil is
    // hidden, while values outside 0 to 1 are clamped.
    m_opacity = qBound(0.0, o, 1.0);
    if (m_opacity >= 1.0) {
        hide();
        return;
    }
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

bool TListFadeVeil::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The resize is only observed; handing it on to the base class lets the viewport still receive
    // it.
    return QWidget::eventFilter(watched, event);
}

void TListFadeVeil::paintEvent(QPaintEvent *)
{
    // The ground the viewport paints itself (the skin's list colour where a
    // skin sets one).
    const QWidget *viewport = parentWidget();
    QColor ground = viewport->palette().color(viewport->backgroundRole());
    // The veil is the inverse of the list's opacity: 0.3 gives an alpha of 0.7, so the rows show
    // through faintly.
    ground.setAlphaF(float(1.0 - m_opacity));
    QPainter(this).fillRect(rect(), ground);
}

TFrame_ShuJuDaoChu::TFrame_ShuJuDaoChu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_ShuJuDaoChu1"));
    Label1 = new QLabel(QStringLiteral("设置需导出的数据栏目和顺序格式:"), this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The parent is the viewport, not the list, so scroll bars and frame stay uncovered.
    ListBox1Fade = new TListFadeVeil(ListBox1->viewport());
    ListBox1Fade->setObjectName(QStringLiteral("ListBox1Fade"));
    CornerButton_XiangQian = cornerButton(this, QStringLiteral("CornerButton_XiangQian"), QStringLiteral("^"),
                                          QStringLiteral("向前调整选择列大导出先后顺序"));
    CornerButton_XiangHou = cornerButton(this, QStringLiteral("CornerButton_XiangHou"), QStringLiteral("v"),
                                         QStringLiteral("向后调整选择列大导出先后顺序"));
    CornerButton_DaoChu = cornerButton(this, QStringLiteral("CornerButton_DaoChu"), QStringLiteral("导出"));
    CornerButton_ChongZhi = cornerButton(this, QStringLiteral("CornerButton_ChongZhi"), QStringLiteral("重置"));
    CornerButton_XuanYong = cornerButton(this, QStringLiteral("CornerButton_XuanYong"), QStringLiteral("套格式"),
                                         QStringLiteral("套用当前表格已保存的导出格式"));
    CornerButton_BaoCun = cornerButton(this, QStringLiteral("CornerButton_BaoCun"), QStringLiteral("存格式"),
                                       QStringLiteral("保存当前表格的导出格式设置"));
    CornerButton_ShanChu = cornerButton(this, QStringLiteral("CornerButton_ShanChu"), QStringLiteral("删格式"),
                                        QStringLiteral("删除当前表格的导出格式设置"));
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));

    auto *moves = new QHBoxLayout;
    moves->addWidget(CornerButton_XiangQian);
    moves->addWidget(CornerButton_XiangHou);
    moves->addStretch(1);
    moves->addWidget(CornerButton_ChongZhi);
    auto *formats = new QHBoxLayout;
    formats->addWidget(CornerButton_XuanYong);
    formats->addWidget(CornerButton_BaoCun);
    formats->addWidget(CornerButton_ShanChu);
    auto *main = new QVBoxLayout(this);
    main->addWidget(Label1);
    main->addWidget(ListBox1, 1);
    main->addLayout(moves);
    main->addLayout(formats);
    main->addWidget(CornerButton_DaoChu);

    connect(CornerButton_XiangQian, &QPushButton::clicked, this, &TFrame_ShuJuDaoChu::CornerButton_XiangQianClick);
    connect(CornerButton_XiangHou, &QPushButton::clicked, this, &TFrame_ShuJuDaoChu::CornerButton_XiangHouClick);
    connect(CornerButton_DaoChu, &QPushButton::clicked, this, &TFrame_ShuJuDaoChu::CornerButton_DaoChuClick);
    connect(CornerButton_ChongZhi, &QPushButton::clicked, this, &TFrame_ShuJuDaoChu::CornerButton_ChongZhiClick);
    connect(CornerButton_XuanYong, &QPushButton::clicked, this, &TFrame_ShuJuDaoChu::CornerButton_XuanYongClick);
    connect(CornerButton_BaoCun, &QPushButton::clicked, this, &TFrame_ShuJuDaoChu::CornerButton_BaoCunClick);
    connect(CornerButton_ShanChu, &QPushButton::clicked, this, &TFrame_ShuJuDaoChu::CornerButton_ShanChuClick);
}

int TFrame_ShuJuDaoChu::ItemTag(const QListWidgetItem *item)
{
    // Zero is a valid column index, so a missing item answers -1.
    return item ? item->data(kTagRole).toInt() : -1;
}

QString TFrame_ShuJuDaoChu::ItemTagString(const QListWidgetItem *item)
{
    return item ? item->data(kTagStringRole).toString() : QString();
}

QString TFrame_ShuJuDaoChu::OwnerClassName(const TLinkGridToDataSource *linker)
{
    // The window or the frame (a window's part of its own, such as the
    // visit window's account tab) that holds the grid: formats follow the
    // class that defines the grid's columns.
    for (QObject *o = linker ? linker->parent() : nullptr; o; o = o->parent()) {
        // Parents that are not widgets are passed over. The nearest match wins: a grid in a TFrame
        // class inside a window yields the frame's name, not the window's. With no match the
        // result is empty, and callers then neither save nor offer formats.
        const auto *w = qobject_cast<const QWidget *>(o);
        const QString name = QString::fromLatin1(o->metaObject()->className());
        if (w && (w->isWindow() || name.startsWith(QLatin1String("TFrame"))))
            return name;
    }
    return QString();
}

void TFrame_ShuJuDaoChu::AttachToTLinkGridToDataSource(TmyUserSecurityData *usd, TLinkGridToDataSource *linker)
{
    // Attaching the same linker again keeps the user's ticks and order. A null linker goes on and
    // empties the list.
    if (linker && linker == m_Linker)
        return;
    m_pUSD = usd;
    m_Linker = linker;
    TianChongDaoChuLieBiao();
}

// Needs a linker and an index within its columns; both callers make sure of that.
void TFrame_ShuJuDaoChu::addItem(int columnIndex, bool checked)
{
    const TLinkGridColumn &column = m_Linker->Columns()[columnIndex];
    const QString header = m_Linker->headerData(columnIndex, Qt::Horizontal).toString();
    // Passing ListBox1 to the constructor appends the item, so the order of calls is the order of
    // rows. A column without a heading shows its member name.
    auto *item = new QListWidgetItem(header.isEmpty() ? column.MemberName : header, ListBox1);
    // No drag flag is given; rows change place through the two move buttons.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(kTagRole, columnIndex);
    item->setData(kTagStringRole, column.MemberName);
}

void TFrame_ShuJuDaoChu::TianChongDaoChuLieBiao()
{
    ListBox1->setUpdatesEnabled(false);
    ListBox1->clear();
    // Columns without a member name are skipped, so row and column index can differ: with the
    // second of three columns unnamed, rows 0 and 1 carry tags 0 and 2. Code must use the tag, not
    // the row.
    if (m_Linker)
        for (int i = 0; i < m_Linker->Columns().size(); ++i)
            if (!m_Linker->Columns()[i].MemberName.isEmpty())
                addItem(i, true);
    ListBox1->setUpdatesEnabled(true);
    // The veil starts strong before the animation takes Opacity to 1.0, the value at which
    // SetOpacity hides it.
    ListBox1Fade->SetOpacity(0.3);
    TjzqFunPack::AnimateFloat(ListBox1Fade, "Opacity", 1.0, 0.5);
}

// Inside this class the name hides QWidget::move; step is -1 or +1 here.
void TFrame_ShuJuDaoChu::move(int step)
{
    // With nothing selected the first row is taken, so the first click already acts.
    if (!ListBox1->currentItem() && ListBox1->count() > 0)
        ListBox1->setCurrentRow(0);
    const int row = ListBox1->currentRow();
    const int target = row + step;
    // Stops at both ends and on an empty list, where the current row is -1. In a list of three,
    // row 2 moved down would need target 3 and stays put.
    if (row < 0 || target < 0 || target >= ListBox1->count())
        return;
    // takeItem hands over the item with its tick and tags, and insertItem gives it back to the
    // list. The target fits the list after removal: row 0 put at 1 lands behind the former row 1.
    QListWidgetItem *item = ListBox1->takeItem(row);
    ListBox1->insertItem(target, item);
    // Removal shifts the current row to another item; selecting this one again lets repeated
    // clicks keep moving it.
    ListBox1->setCurrentItem(item);
    ListBox1->scrollToItem(item);
}

void TFrame_ShuJuDaoChu::CornerButton_XiangQianClick()
{
    move(-1);
}

void TFrame_ShuJuDaoChu::CornerButton_XiangHouClick()
{
    move(1);
}

void TFrame_ShuJuDaoChu::CornerButton_ChongZhiClick()
{
    TianChongDaoChuLieBiao();
}

void TFrame_ShuJuDaoChu::CornerButton_DaoChuClick()
{
    // Without an operator there is nobody whose right allows the export.
    if (!m_pUSD)
        return;
    if (!m_pUSD->HasRight(_TQuanXian_Rec::ChaXunJieGuoDaoChuDianZiBiao)) {
        TjzqFunPack::MessageBox_Error(m_pUSD->NoPermitWarning(_TQuanXian_Rec::ChaXunJieGuoDaoChuDianZiBiao));
        return;
    }
    // Collects grid indexes in list order, which sets the order of export: ticked rows with tags 2
    // and 0 give columns 2, 0.
    QList<int> columns;
    for (int i = 0; i < ListBox1->count(); ++i)
        if (ListBox1->item(i)->checkState() == Qt::Checked)
            columns << ItemTag(ListBox1->item(i));
    if (columns.isEmpty()) {
        TjzqFunPack::MessageBox_Error(_ucsvFunction_ExportToExcel_SelectNone);
        return;
    }
    // A cancelled save dialog or an empty list answers false without a word;
    // a file that could not be written was already reported by the writer.
    QString fileName;
    if (TjzqFunPack::ExportGridToExcel(m_Linker, &columns, fileName)) {
        // The chosen path comes back through fileName and is split into file name and folder for
        // the message.
        const QFileInfo info(fileName);
        TjzqFunPack::MessageBox_Information(
            FormatText(_ucsvFunction_ExportToExcel_Success, {info.fileName(), info.absolutePath()}));
    }
}

void TFrame_ShuJuDaoChu::CornerButton_BaoCunClick()
{
    if (!m_pUSD || !m_Linker)
        return;
    const QString gridName = m_Linker->objectName();
    const QString ownerName = OwnerClassName(m_Linker);
    if (ownerName.isEmpty())
        return;
    // Emptied first so that no value left from an earlier use can pass for the new name.
    jzqUParam->EmptyValue();
    // Any answer but 1 leaves without a message.
    if (TjzqFunPack::DoInputBox(eIT_Text, QString(), QVariant(), _ucsvShuJuDaoChu_ShuRuGeShiMingCheng, jzqUParam) != 1)
        return;
    const QString name = jzqUParam->val1.toString();
    // Trimming serves only this test for a blank name; the name is saved as typed.
    if (TrimBlanks(name).isEmpty()) {
        TjzqFunPack::MessageBox_Error(_ucsvShuJuDaoChu_ShuRuGeShiMingCheng_CuoWu);
        return;
    }
    // Unticked rows are saved too, so that applying the format restores the full list. Each entry
    // holds grid index, position and tick: column 2 at the top, ticked, is {2, 0, true}.
    QVector<_BiaoGeDaoChuGeShiRec> list;
    for (int i = 0; i < ListBox1->count(); ++i)
        list.append({ItemTag(ListBox1->item(i)), i, ListBox1->item(i)->checkState() == Qt::Checked});
    MyDataModule->BiaoGeDaoChuGeShi_BaoCun(m_pUSD, name, ownerName, gridName, list);
}

// Builds the menu shared by applying and deleting; the handler decides what a click does. Answers
// false, with no menu shown, when there is no operator, grid, owner name or saved format.
bool TFrame_ShuJuDaoChu::popUpFormats(const QString &title, QPushButton *at, void (TFrame_ShuJuDaoChu::*handler)())
{
    if (!m_pUSD || !m_Linker)
        return false;
    const QString ownerName = OwnerClassName(m_Linker);
    if (ownerName.isEmpty())
        return false;
    const QVector<TExportFormatRow> formats =
        MyDataModule->ReadExportFormats(ownerName, m_Linker->objectName(), m_pUSD->UserSN);
    if (formats.isEmpty())
        return false;
    // Clearing deletes the actions the menu owns along with their connections, so an entry from
    // the delete menu cannot linger in the apply menu.
    PopupMenu1->clear();
    // The disabled first entry serves as a caption.
    PopupMenu1->addAction(title)->setEnabled(false);
    PopupMenu1->addSeparator()->setEnabled(false);
    for (const TExportFormatRow &f : formats) {
        QAction *item = PopupMenu1->addAction(f.GESHIMINGCHENG);
        item->setProperty(kTagProperty, f.DANJUHAO);
        connect(item, &QAction::triggered, this, handler);
    }
    // popup returns at once; the choice arrives later through the triggered signal, so the handler
    // must find everything it needs on the action.
    PopupMenu1->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(at).toPoint());
    return true;
}

void TFrame_ShuJuDaoChu::CornerButton_XuanYongClick()
{
    popUpFormats(_ucsvShuJuDaoChu_TaoYongGeShi, CornerButton_XuanYong, &TFrame_ShuJuDaoChu::OnTaoYongGeShiMenuItemClick);
}

void TFrame_ShuJuDaoChu::CornerButton_ShanChuClick()
{
    popUpFormats(_ucsvShuJuDaoChu_ShanChuGeShi, CornerButton_ShanChu, &TFrame_ShuJuDaoChu::OnShanChuGeShiMenuItemClick);
}

void TFrame_ShuJuDaoChu::OnTaoYongGeShiMenuItemClick()
{
    // sender() names the action only during a signal; called directly, the slot gets number 0 and
    // returns.
    auto *item = qobject_cast<QAction *>(sender());
    const qint64 danjuhao = item ? item->property(kTagProperty).toLongLong() : 0;
    if (danjuhao <= 0 || !m_Linker)
        return;
    // Read before the list is cleared, so a format without columns leaves the present choice
    // untouched.
    const QVector<TExportFormatColumnRow> rows = MyDataModule->ReadExportFormatColumns(danjuhao);
    if (rows.isEmpty())
        return;
    ListBox1->setUpdatesEnabled(false);
    ListBox1->clear();
    // Valid indexes run from 0 to columns - 1: in a grid of five columns a saved index 5 is
    // dropped. The remaining rows follow the order in which they were read.
    const int columns = int(m_Linker->Columns().size());
    for (const TExportFormatColumnRow &row : rows)
        // A format saved before the grid lost columns names some it has no
        // more: they are left out, whichever end they were at.
        if (row.YUANXUHAO >= 0 && row.YUANXUHAO < columns)
            addItem(row.YUANXUHAO, row.SHIFOUXUANZE);
    ListBox1->setUpdatesEnabled(true);
}

void TFrame_ShuJuDaoChu::OnShanChuGeShiMenuItemClick()
{
    auto *item = qobject_cast<QAction *>(sender());
    const qint64 danjuhao = item ? item->property(kTagProperty).toLongLong() : 0;
    if (danjuhao <= 0)
        return;
    // Only the saved format is deleted; the list on screen keeps its rows and ticks.
    MyDataModule->BiaoGeDaoChuGeShi_ShanChu(m_pUSD, danjuhao);
}
