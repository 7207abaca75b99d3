// Catalogue search and item entry of the order-writing frame: the catalogue
// copied into memory on the first key, filtered in memory by kind,
// sub-category and typed text, and the chosen item added as a row.
#include "UFrame_YiZhuShuXie.h"

#include "UControlEffects.h"
#include "UGloResourceString.h"
#include "UIniCfgDataModule.h"
#include "UMainDataModule.h"
#include "UOrderSheetWidgets.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The fields of the catalogue table, in this order.
enum CatalogueField {
    // The enumerators are column positions. SetFields in buildCataloguePopup and catalogueRecord
    // list the same fields in the same order, and refilter and currentItem read by these
    // positions. A field added in one place only would shift the ones after it: fMC is 2, so it
    // must stay third in both lists.
    fLBMC, fMLSN, fMC, fGG, fDW, fDJ_JJ, fDJ_SJ, fYBLB, fJSM, fLB_3MDLB, fSCDWDZ, fYPSFCFY, fYPSFJY, fBZXX, fYPCFYF1,
    fYPCFYF2, fKCSL, fJX, fMRYL, fLBSN
};

// Turns a stored count into the text of a price cell: 125000 stands for 12.5 and shows as 12.500.
// A null stays blank instead of showing a zero price.
QString priceText(const QVariant &raw)
{
    return raw.isNull() ? QString() : FormatMoney(Money::fromRaw(raw.toLongLong()), QStringLiteral("#0.000"));
}

QString checkText(const QVariant &v)
{
    return v.toBool() ? QStringLiteral("√") : QString();
}

QVector<QVariant> catalogueRecord(const TOrderCatalogueItem &i)
{
    // Prices are kept as their 1/10000 counts: exact, and sortable as numbers.
    return {i.LBMC, i.MLSN, i.MC, i.GG, i.DW, QVariant::fromValue<qint64>(i.DJ_JJ.raw()),
            QVariant::fromValue<qint64>(i.DJ_SJ.raw()), i.YBLB, i.JSM, i.LB_3MDLB, i.SCDWDZ, i.YPSFCFY, i.YPSFJY,
            i.BZXX, i.YPCFYF1, i.YPCFYF2, i.KCSL, i.JX, i.MRYL, i.LBSN};
}

} // namespace

// Makes the in-memory table, the grid linked to it and the sub-category strip, and leaves the list
// hidden. The table only gets its fields here; loadCatalogue opens and fills it. Popup_3ML is a
// child of the frame, not a window of its own, so showPopup places it in the frame's coordinates.
void TFrame_YiZhuShuXie::buildCataloguePopup()
{
    m_catalogue = new TMemDataSet(this);
    m_catalogue->setObjectName(QStringLiteral("FDMT_3ML"));
    // The text functions serve the display alone. Value() still answers the stored count or flag,
    // which currentItem relies on when it turns the prices back with Money::fromRaw.
    QVector<TMemField> fields{{QStringLiteral("LBMC")},
                              {QStringLiteral("MLSN"), QMetaType::LongLong},
                              {QStringLiteral("MC")},
                              {QStringLiteral("GG")},
                              {QStringLiteral("DW")},
                              {QStringLiteral("DJ_JJ"), QMetaType::LongLong, QString(), priceText},
                              {QStringLiteral("DJ_SJ"), QMetaType::LongLong, QString(), priceText},
                              {QStringLiteral("YBLB")},
                              {QStringLiteral("JSM")},
                              {QStringLiteral("LB_3MDLB")},
                              {QStringLiteral("SCDWDZ")},
                              {QStringLiteral("YPSFCFY"), QMetaType::Bool, QString(), checkText},
                              {QStringLiteral("YPSFJY"), QMetaType::Bool, QString(), checkText},
                              {QStringLiteral("BZXX")},
                              {QStringLiteral("YPCFYF1")},
                              {QStringLiteral("YPCFYF2")},
                              {QStringLiteral("KCSL"), QMetaType::Int},
                              {QStringLiteral("JX")},
                              {QStringLiteral("MRYL"), QMetaType::Int},
                              {QStringLiteral("LBSN"), QMetaType::LongLong}};
    m_catalogue->SetFields(fields);

    Popup_3ML = new QFrame(this);
    Popup_3ML->setObjectName(QStringLiteral("Popup_3ML"));
    Popup_3ML->setFrameShape(QFrame::Box);
    Popup_3ML->setAutoFillBackground(true);
    Popup_3ML->resize(1000, 400);
    auto *v = new QVBoxLayout(Popup_3ML);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    auto *switches = new QHBoxLayout;
    CheckBox_ZhiXianShiYouKuCunYaoCai = new QCheckBox(QStringLiteral("药品、卫材等只显示有库存量的品目"), Popup_3ML);
    CheckBox_ZhiXianShiYouKuCunYaoCai->setObjectName(QStringLiteral("CheckBox_ZhiXianShiYouKuCunYaoCai"));
    CheckBox_ZhiXianShiYouKuCunYaoCai->setFocusPolicy(Qt::NoFocus);
    connect(CheckBox_ZhiXianShiYouKuCunYaoCai, &QCheckBox::toggled, this,
            &TFrame_YiZhuShuXie::CheckBox_ZhiXianShiYouKuCunYaoCaiChange);
    CheckBox_XiaoLeiBieShaiXuan = new QCheckBox(QStringLiteral("显示小类别筛选药品"), Popup_3ML);
    CheckBox_XiaoLeiBieShaiXuan->setObjectName(QStringLiteral("CheckBox_XiaoLeiBieShaiXuan"));
    CheckBox_XiaoLeiBieShaiXuan->setFocusPolicy(Qt::NoFocus);
    // Checked before the signal is connected: the slot works on Rectangle_3ML_Bottom, which is
    // made only further down and is still a null pointer here.
    CheckBox_XiaoLeiBieShaiXuan->setChecked(true);
    connect(CheckBox_XiaoLeiBieShaiXuan, &QCheckBox::toggled, this, &TFrame_YiZhuShuXie::CheckBox_XiaoLeiBieShaiXuanChange);
    switches->addWidget(CheckBox_ZhiXianShiYouKuCunYaoCai);
    switches->addWidget(CheckBox_XiaoLeiBieShaiXuan);
    switches->addStretch(1);
    v->addLayout(switches);

    StringGrid_3MLJianSuo = new QTableView(Popup_3ML);
    StringGrid_3MLJianSuo->setObjectName(QStringLiteral("StringGrid_3MLJianSuo"));
    StringGrid_3MLJianSuo->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid_3MLJianSuo->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid_3MLJianSuo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid_3MLJianSuo->setAlternatingRowColors(true);
    StringGrid_3MLJianSuo->setFocusPolicy(Qt::NoFocus); // the typing stays in the search box
    StringGrid_3MLJianSuo->verticalHeader()->setDefaultSectionSize(22);
    StringGrid_3MLJianSuo->verticalHeader()->hide();
    m_catalogueLink = new TLinkGridToDataSource(this);
    m_catalogueLink->SetDataSource(m_catalogue);
    // Column widths are counted in characters and multiplied by this, so the name column gets 25 *
    // 8 = 200.
    const int ch = 8; // one Latin character of the grid's font, about
    m_catalogueLink->SetColumns({{QStringLiteral("大类"), QStringLiteral("LB_3MDLB"), 6 * ch},
                                 {QStringLiteral("目录ID"), QStringLiteral("MLSN"), 7 * ch},
                                 {QStringLiteral("项目名称"), QStringLiteral("MC"), 25 * ch},
                                 {QStringLiteral("剂型"), QStringLiteral("JX"), 10 * ch},
                                 {QStringLiteral("规格"), QStringLiteral("GG"), 14 * ch},
                                 {QStringLiteral("单位"), QStringLiteral("DW"), 10 * ch},
                                 {QStringLiteral("价格"), QStringLiteral("DJ_SJ"), 10 * ch},
                                 {QStringLiteral("库存量"), QStringLiteral("KCSL"), 8 * ch},
                                 {QStringLiteral("生产单位地址"), QStringLiteral("SCDWDZ"), 15 * ch},
                                 {QStringLiteral("医保"), QStringLiteral("YBLB"), 6 * ch},
                                 {QStringLiteral("基药"), QStringLiteral("YPSFJY"), 6 * ch},
                                 {QStringLiteral("处方药"), QStringLiteral("YPSFCFY"), 7 * ch}});
    m_catalogueLink->SetGridControl(StringGrid_3MLJianSuo);
    connect(StringGrid_3MLJianSuo, &QTableView::doubleClicked, this, &TFrame_YiZhuShuXie::StringGrid_3MLJianSuoCellDblClick);
    connect(StringGrid_3MLJianSuo->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TFrame_YiZhuShuXie::StringGrid_3MLJianSuoHeaderClick);
    v->addWidget(StringGrid_3MLJianSuo, 1);

    Rectangle_3ML_Bottom = new QWidget(Popup_3ML);
    Rectangle_3ML_Bottom->setObjectName(QStringLiteral("Rectangle_3ML_Bottom"));
    // The Tag keeps the unfolded height. Folding the strip animates maximumHeight down to 0, and
    // CheckBox_XiaoLeiBieShaiXuanChange takes the height to return to from here, so it has to
    // agree with the next line.
    SetTag(Rectangle_3ML_Bottom, 75);
    Rectangle_3ML_Bottom->setMaximumHeight(75);
    auto *strip = new QHBoxLayout(Rectangle_3ML_Bottom);
    strip->setContentsMargins(0, 0, 0, 0);
    auto *side = new QVBoxLayout;
    auto *caption = new QLabel(QStringLiteral("小类别筛选"), Rectangle_3ML_Bottom);
    SetTextColor(caption, 0xFFB8860B, true);
    side->addWidget(caption);
    CornerButton_QuXiaoXiaoLeiShaiXuan = new QPushButton(QStringLiteral("取消筛选"), Rectangle_3ML_Bottom);
    CornerButton_QuXiaoXiaoLeiShaiXuan->setObjectName(QStringLiteral("CornerButton_QuXiaoXiaoLeiShaiXuan"));
    CornerButton_QuXiaoXiaoLeiShaiXuan->setAutoDefault(false);
    CornerButton_QuXiaoXiaoLeiShaiXuan->setFocusPolicy(Qt::NoFocus);
    connect(CornerButton_QuXiaoXiaoLeiShaiXuan, &QPushButton::clicked, this,
            &TFrame_YiZhuShuXie::CornerButton_QuXiaoXiaoLeiShaiXuanClick);
    side->addWidget(CornerButton_QuXiaoXiaoLeiShaiXuan);
    strip->addLayout(side);
    auto *scroll = new QScrollArea(Rectangle_3ML_Bottom);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridLayout_3MMX_ZIDING_LB = new QWidget;
    GridLayout_3MMX_ZIDING_LB->setObjectName(QStringLiteral("GridLayout_3MMX_ZIDING_LB"));
    scroll->setWidget(GridLayout_3MMX_ZIDING_LB);
    strip->addWidget(scroll, 1);
    v->addWidget(Rectangle_3ML_Bottom);
    Popup_3ML->hide();
}

// Fills the strip with one check box for each sub-category. It needs buildCataloguePopup to have
// run, since it uses the popup's width and the empty grid widget made there. Without a data module
// no boxes are made, and currentFilter then collects no sub-categories.
void TFrame_YiZhuShuXie::buildSubCategoryBoxes()
{
    if (!MyDataModule)
        return;
    auto *grid = new QGridLayout(GridLayout_3MMX_ZIDING_LB);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // At the popup's initial width of 1000 this gives (1000 - 120) / 110 = 8 columns. The lower
    // bound of 1 keeps the divisions by columns below from dividing by zero.
    const int columns = qMax(1, (Popup_3ML->width() - 120) / 110);
    const QVector<TCatalogueSubCategory> categories = MyDataModule->ReadCatalogueSubCategories();
    for (int i = 0; i < categories.size(); ++i) {
        auto *box = new QCheckBox(categories[i].LBMC.trimmed(), GridLayout_3MMX_ZIDING_LB);
        box->setObjectName(QStringLiteral("CheckBox_XiaoLeiBie"));
        // The Tag carries the sub-category's id; currentFilter collects it from the boxes that are
        // checked.
        SetTag(box, categories[i].LBSN);
        box->setFixedSize(110, 25);
        box->setFocusPolicy(Qt::NoFocus);
        box->setStyleSheet(QStringLiteral("QCheckBox { font-weight: bold; background: #FFE4E1; }"));
        auto *glow = new TGlowEffect(box);
        glow->SetGlowColor(QColor(0xFF, 0xD7, 0x00));
        glow->SetSoftness(0.8);
        // The glow marks a checked box. It starts disabled because the box starts unchecked, and
        // the toggled handler below switches it from then on.
        glow->setEnabled(false);
        box->setGraphicsEffect(glow);
        connect(box, &QCheckBox::toggled, this, [this, box](bool on) {
            if (box->graphicsEffect())
                box->graphicsEffect()->setEnabled(on);
            // Key 0 matches no case in the key handler's switch, so it takes the default branch:
            // the list is filtered again and opened if it was hidden. The catalogue is loaded
            // first if that is still due.
            Edit_3MLJianSuoKeyUp(box, 0);
        });
        grid->addWidget(box, i / columns, i % columns);
        m_subCategoryBoxes << box;
    }
    // Rounded up, so a part-filled last row counts: 20 categories in 8 columns give (20 + 7) / 8 =
    // 3 rows and a minimum height of 75. No categories give 0 rows. When the strip is lower than
    // this minimum, the scroll area scrolls instead of squeezing the rows.
    const int rows = (int(categories.size()) + columns - 1) / columns;
    if (rows > 1)
        GridLayout_3MMX_ZIDING_LB->setMinimumHeight(rows * 25);
}

// ---------------------------------------------------------------------------
// The popup list

void TFrame_YiZhuShuXie::showPopup()
{
    // The popup is positioned within the frame, so the lower edge of the search box is translated
    // into the frame's coordinates, whatever parent the box has.
    const QPoint under = Edit_3MLJianSuo->mapTo(this, QPoint(0, Edit_3MLJianSuo->height()));
    const int w = qMin(1000, width());
    // Shifted left where it would pass the right edge, and between 200 and 400 high. In a frame
    // 1200 by 500 with the box's lower left corner at (300, 150), the list is 1000 wide, starts at
    // x = 200 instead of 300, and is 350 high. With less than 200 left below the box it keeps 200
    // and runs past the frame's bottom.
    Popup_3ML->setGeometry(qBound(0, under.x(), qMax(0, width() - w)), under.y(), w, qMin(400, qMax(200, height() - under.y())));
    Popup_3ML->show();
    Popup_3ML->raise();
    // A click anywhere else closes the list, as a pop-up list does.
    qApp->installEventFilter(this);
}

void TFrame_YiZhuShuXie::hidePopup()
{
    // Undoes what showPopup installs; otherwise the frame would go on seeing the whole
    // application's events with the list closed. Qt ignores the removal of a filter that is not
    // installed, so this may be called while the list is hidden, as a change of kind does.
    qApp->removeEventFilter(this);
    Popup_3ML->hide();
}

// Gathers the filter from the controls as they stand: the classes the selected kind takes, the ids
// of the checked sub-category boxes and the trimmed search text. The stock switch is not part of
// it, because it acts when the catalogue is read.
TCatalogueFilter TFrame_YiZhuShuXie::currentFilter() const
{
    TCatalogueFilter f;
    f.classes = CatalogueClassesFor(SelectedKind());
    for (QCheckBox *box : m_subCategoryBoxes)
        if (box->isChecked())
            f.subCategories.insert(TagOf(box));
    f.text = Edit_3MLJianSuo->text().trimmed();
    return f;
}

void TFrame_YiZhuShuXie::refilter()
{
    // The lambda takes a copy because the table goes on using it after this method returns. The
    // filter is therefore a snapshot: later typing or checking has no effect until refilter runs
    // again.
    const TCatalogueFilter filter = currentFilter();
    // Keeps the grid from following the table until the new filter is in place. It must be matched
    // by EnableControls below, or the grid would stay frozen.
    m_catalogue->DisableControls();
    m_catalogue->SetFilter([filter](const QVector<QVariant> &row) {
        // An item without a sub-category is matched as -1, the same value currentItem gives it.
        return filter.Matches(row[fLB_3MDLB].toString(), row[fLBSN].isNull() ? -1 : row[fLBSN].toLongLong(),
                              row[fMC].toString(), row[fJSM].toString());
    });
    m_catalogue->EnableControls();
}

// Reads the catalogue into memory, with the stock switch as it is set now. The rows go in behind a
// filter that lets nothing through, are sorted by name and then specification, and become visible
// when refilter replaces that filter.
void TFrame_YiZhuShuXie::loadCatalogue()
{
    const QVector<TOrderCatalogueItem> items =
        MyDataModule->ReadOrderCatalogue(CheckBox_ZhiXianShiYouKuCunYaoCai->isChecked());
    // Rows are taken in hidden, so the grid is reset once, not once per row.
    m_catalogue->Close();
    m_catalogue->Open();
    m_catalogue->SetFilter([](const QVector<QVariant> &) { return false; });
    for (const TOrderCatalogueItem &i : items)
        m_catalogue->AppendRecord(catalogueRecord(i));
    m_catalogue->SetIndexFieldNames(QStringLiteral("MC;GG"));
    refilter();
    // Set last, so that a read that ends in an exception leaves it unset and the next key tries
    // again.
    m_b3MLAlreadyLoaded = true;
}

// The reverse of catalogueRecord: rebuilds the item from the table's current record. The caller
// makes sure there is one, as AddSelected3MLItemToYiZhu does by testing the record count and
// RecNo.
TOrderCatalogueItem TFrame_YiZhuShuXie::currentItem() const
{
    const int r = m_catalogue->RecNo();
    auto v = [&](int field) { return m_catalogue->Value(r, field); };
    TOrderCatalogueItem i;
    i.LBMC = v(fLBMC).toString();
    i.MLSN = v(fMLSN).toLongLong();
    i.MC = v(fMC).toString();
    i.GG = v(fGG).toString();
    i.DW = v(fDW).toString();
    i.DJ_JJ = Money::fromRaw(v(fDJ_JJ).toLongLong());
    i.DJ_SJ = Money::fromRaw(v(fDJ_SJ).toLongLong());
    i.YBLB = v(fYBLB).toString();
    i.JSM = v(fJSM).toString();
    i.LB_3MDLB = v(fLB_3MDLB).toString();
    i.SCDWDZ = v(fSCDWDZ).toString();
    i.YPSFCFY = v(fYPSFCFY).toBool();
    i.YPSFJY = v(fYPSFJY).toBool();
    i.BZXX = v(fBZXX).toString();
    i.YPCFYF1 = v(fYPCFYF1).toString();
    i.YPCFYF2 = v(fYPCFYF2).toString();
    i.KCSL = v(fKCSL).toInt();
    i.JX = v(fJX).toString();
    i.MRYL = v(fMRYL).toInt();
    i.LBSN = v(fLBSN).isNull() ? -1 : v(fLBSN).toLongLong();
    return i;
}

// ---------------------------------------------------------------------------
// Keys and switches

void TFrame_YiZhuShuXie::Edit_3MLJianSuoKeyUp(QObject *, int Key)
{
    // Typed keys, the sub-category boxes, the button that clears them and a double click in the
    // grid all arrive here as a key code. In browse mode they end at this line, so the catalogue
    // is not even loaded.
    if (m_IfBrowseMode)
        return;
    // Also true again after the stock switch was changed, which is how the next key fetches the
    // matching catalogue.
    if (!m_b3MLAlreadyLoaded)
        loadCatalogue();
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With the list closed, Enter only opens it; with the list open, Enter takes the current
        // item. If the filter left no rows, Enter does nothing and the list stays open.
        if (!Popup_3ML->isVisible()) {
            showPopup();
        } else if (m_catalogue->RecordCount() > 0) {
            // Closed first, because adding the item opens message and input boxes, and the
            // application-wide event filter should be gone by then.
            hidePopup();
            AddSelected3MLItemToYiZhu();
            // Runs whether or not the item was added: the old text is selected, so the next typing
            // replaces it.
            Edit_3MLJianSuo->selectAll();
            Edit_3MLJianSuo->setFocus();
        }
        return;
    case Qt::Key_Escape:
        hidePopup();
        return;
    // The arrows have done their work on key down. Without this case they would fall to the
    // default branch and filter again although the text has not changed.
    case Qt::Key_Up:
    case Qt::Key_Down:
        return;
    default:
        refilter();
        if (!Popup_3ML->isVisible())
            showPopup();
        return;
    }
}

void TFrame_YiZhuShuXie::Edit_3MLJianSuoKeyDown(QObject *, int Key)
{
    // Until the first load the table is not open, and with the list hidden the arrows must not
    // move an unseen selection.
    if (!m_catalogue->Active() || !Popup_3ML->isVisible())
        return;
    // The moves stop at both ends: with 5 records, Down on record 4 fails the test 4 + 1 < 5, and
    // Up on record 0 does nothing.
    if (Key == Qt::Key_Down && m_catalogue->RecNo() + 1 < m_catalogue->RecordCount())
        m_catalogue->SetRecNo(m_catalogue->RecNo() + 1);
    else if (Key == Qt::Key_Up && m_catalogue->RecNo() > 0)
        m_catalogue->SetRecNo(m_catalogue->RecNo() - 1);
}

void TFrame_YiZhuShuXie::StringGrid_3MLJianSuoCellDblClick()
{
    // Passed on as Enter. The list is open when its grid is double-clicked, so this takes the
    // branch that adds the current item.
    Edit_3MLJianSuoKeyUp(StringGrid_3MLJianSuo, Qt::Key_Return);
}

void TFrame_YiZhuShuXie::StringGrid_3MLJianSuoHeaderClick(int column)
{
    TjzqFunPack::OrderByFieldOnGridTitleClick(m_catalogueLink, column);
}

void TFrame_YiZhuShuXie::OnFenLei_RadioButtonChange()
{
    // The group choice is shown only for kinds whose rows can stand in several groups.
    ComboBox_ZuYao_ZhenLiao->setVisible(OrderKind::HasSeveralGroups(SelectedKind()));
    hidePopup();
    // The list follows the kind at once: an item the kind cannot take is
    // never offered under it.
    if (m_b3MLAlreadyLoaded)
        refilter();
}

void TFrame_YiZhuShuXie::CheckBox_ZhiXianShiYouKuCunYaoCaiChange()
{
    // The stock switch is an argument of ReadOrderCatalogue, so filtering the rows in memory again
    // would not be enough. Clearing the flag puts the reading off to the next key; until then the
    // table keeps its rows.
    m_b3MLAlreadyLoaded = false;
    if (IniCfgDataModule) {
        IniCfgDataModule->WriteParamEntryInteger(_TSQLite_IniRec::KaiYiZhu_ShouFei_XianShiYouKuCun,
                                                 CheckBox_ZhiXianShiYouKuCunYaoCai->isChecked() ? 1 : 0);
        IniCfgDataModule->FlushAndClose();
    }
}

void TFrame_YiZhuShuXie::CheckBox_XiaoLeiBieShaiXuanChange()
{
    const bool on = CheckBox_XiaoLeiBieShaiXuan->isChecked();
    // Enabled before it unfolds, and disabled below only when it is folded away, so its controls
    // take clicks again as soon as it opens.
    if (on)
        Rectangle_3ML_Bottom->setEnabled(true);
    TjzqFunPack::AnimateFloat(Rectangle_3ML_Bottom, "maximumHeight", on ? double(TagOf(Rectangle_3ML_Bottom)) : 0.0, 0.2,
                              TAnimationType::InOut, TInterpolationType::Linear);
    if (!on)
        Rectangle_3ML_Bottom->setEnabled(false);
}

void TFrame_YiZhuShuXie::CornerButton_QuXiaoXiaoLeiShaiXuanClick()
{
    GridLayout_3MMX_ZIDING_LB->setUpdatesEnabled(false);
    for (QCheckBox *box : m_subCategoryBoxes) {
        if (!box->isChecked())
            continue;
        // Without the blocker each unchecked box would run its toggled handler and filter the
        // list: three checked boxes, three passes. The single call after the loop replaces them.
        // The handler also switches the glow, so that has to be done by hand here.
        const QSignalBlocker quiet(box);
        box->setChecked(false);
        if (box->graphicsEffect())
            box->graphicsEffect()->setEnabled(false);
    }
    GridLayout_3MMX_ZIDING_LB->setUpdatesEnabled(true);
    Edit_3MLJianSuoKeyUp(CornerButton_QuXiaoXiaoLeiShaiXuan, 0);
}

// ---------------------------------------------------------------------------
// Adding the chosen item

void TFrame_YiZhuShuXie::AddSelected3MLItemToYiZhu()
{
    // Nothing is added before the catalogue is loaded, from an empty list or without a current
    // record; currentItem depends on this.
    if (!m_catalogue->Active() || m_catalogue->RecordCount() == 0 || m_catalogue->RecNo() < 0)
        return;
    // The rebuild at the end draws the sheet from the model, so anything typed into it and not
    // read back by now would be lost.
    ScanRectangleDataToMemTable();
    const TOrderCatalogueItem item = currentItem();
    const TOrderKind button = SelectedKind();
    const QString name = item.MC.trimmed();
    // The item's class and the selected kind together decide the kind of the row. None means that
    // this class cannot stand under the selected kind; the item is refused with a message naming
    // both.
    const TOrderKind kind = TOrderSheetModel::KindForItem(item.LB_3MDLB, button);
    if (kind == TOrderKind::None) {
        TjzqFunPack::MessageBox_Error(
            FormatText(_ucsvYiZhuShuXie_LuRuFenLeiCuoWu, {name, item.LB_3MDLB.trimmed(), OrderKind::Text(button)}));
        return;
    }
    // An item already on the order is not added again; its existing row is outlined instead, so
    // the operator can change the amount there.
    if (const TOrderSheetRow *same = m_model.DuplicateOf(item, button)) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvYiZhuShuXie_LuRuChongFuCuoWu, {name}));
        HighLightYiZhuMingXiRectangle(same->MINGXIJILUSN);
        return;
    }
    jzqUParam->EmptyValue();
    if (TjzqFunPack::DoInputBox(eIT_Integer, item.MRYL, QVariant(),
                                FormatText(TOrderSheetModel::AmountPrompt(item.LB_3MDLB, button), {name, item.DW.trimmed()}),
                                jzqUParam)
        != mrOk)
        return;
    bool ok = false;
    // Read as 64 bits and checked against both limits before it is narrowed to int for AddItem.
    // Narrowed first, an entry of 4294967297 would turn into 1 and pass.
    const qint64 amount = jzqUParam->val1.toLongLong(&ok);
    if (!ok || amount <= 0) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvYiZhuShuXie_LuRuShuLiangCuoWu, {name}));
        return;
    }
    if (amount > kOrderAmountMax) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvYiZhuShuXie_LuRuShuLiangChaoXian, {name, kOrderAmountMax}));
        return;
    }
    // The special price is not among the catalogue's fields, so it is asked for separately, and
    // only once the amount has been accepted.
    const Money special = MyDataModule->SanDaMulu_TeJiaHuoQuJinE(item.MLSN);
    const qint64 lineId =
        m_model.AddItem(item, kind, int(amount), special, ComboBox_ZuYao_ZhenLiao->currentIndex() == 1);
    BuildRectangleFromMemTable();
    // The new row has a rectangle to outline only after the rebuild, so this cannot come earlier.
    HighLightYiZhuMingXiRectangle(lineId);
    showSummary();
    VertScrollBox1->verticalScrollBar()->setValue(VertScrollBox1->verticalScrollBar()->maximum());
}

void TFrame_YiZhuShuXie::Button_JianChaKuCunClick()
{
    // The request is built from the model's rows, so the sheet is read back first; otherwise the
    // stock would be checked against the amounts from before the last typing.
    ScanRectangleDataToMemTable();
    TWuPinChuKuDict request = m_model.StockCheckRequest();
    TjzqFunPack::MessageBox_Information(MyDataModule->WuPinChuKu_KuCunBuZuJianShi(m_pUSD, request));
}
