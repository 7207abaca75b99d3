/*
 * Builds and runs the window the pickers have in common: title band, master grid and, as the
 * layout asks, a search box, boxes for the current row, a memo and a detail grid. The constructor
 * only builds; OpenFirstList then loads the TPickerList that the dialog owns. From there the list
 * drives the display, because a change of its current row leads to currentRowChanged, which
 * refreshes the detail lines and the boxes. Double click, the OK button and Enter in the grid all
 * end in DoSelectOK, which writes the row into the caller's TjzqParam and closes the window.
 */
#include "UPickerDlg.h"

#include "UPardexaApplication.h"
#include "UjzqFunPack.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QVariantAnimation>

// ---------------------------------------------------------------------------
// TPickerTitleBand

TPickerTitleBand::TPickerTitleBand(const QString &heading, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_BiaoTi"));
    setMinimumHeight(46);
    m_heading = new QLabel(heading, this);
    m_heading->setObjectName(QStringLiteral("Label_Caption"));
    QFont font = m_heading->font();
    font.setBold(true);
    // This size also feeds the style sheet below: a 9 point font gives 9 * 1.5 = 13.5, which
    // qRound turns into 14pt.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    m_heading->setFont(font);
    // White and large on the blue band in every skin: a skin's window colour
    // must not fill the label over the band, nor its font size shrink it.
    m_heading->setStyleSheet(
        QStringLiteral("color: white; background: transparent; font-weight: bold; font-size: %1pt;")
            .arg(qRound(font.pointSizeF())));
    auto *band = new QHBoxLayout(this);
    band->setContentsMargins(14, 6, 14, 6);
    band->addWidget(m_heading);
    band->addStretch();
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    // The middle key makes one loop run from 0 to 1 and back to 0, so it ends where the next one
    // starts and the colours do not jump.
    m_animation->setKeyValueAt(0.5, 1.0);
    m_animation->setEndValue(0.0);
    m_animation->setDuration(6000); // 3 seconds each way
    m_animation->setLoopCount(-1);
    // Each step only stores the phase and asks for a repaint; the drawing is left to paintEvent.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_phase = v.toDouble();
        update();
    });
    m_animation->start();
}

void TPickerTitleBand::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Blends channel by channel: t = 0 gives a, t = 1 gives b. The red of the left edge runs from
    // 0x1F (31) to 0x2E (46), so at a phase of 0.5 it is 38.5 of 255.
    auto mix = [](QColor a, QColor b, double t) {
        return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                                float(a.greenF() + (b.greenF() - a.greenF()) * t),
                                float(a.blueF() + (b.blueF() - a.blueF()) * t));
    };
    QLinearGradient g(rect().topLeft(), rect().topRight());
    g.setColorAt(0, mix(QColor(0x1F, 0x4E, 0x79), QColor(0x2E, 0x75, 0xB6), m_phase));
    g.setColorAt(1, mix(QColor(0x9D, 0xC3, 0xE6), QColor(0x1F, 0x4E, 0x79), m_phase));
    p.fillRect(rect(), g);
}

// ---------------------------------------------------------------------------
// TGrowingPanel

TGrowingPanel::TGrowingPanel(QWidget *parent) : QWidget(parent) {}

// The panel becomes the parent and so deletes the content with itself. It positions the content by
// hand and has no layout. One content per panel: an earlier one would stay a child but no longer
// be placed.
void TGrowingPanel::SetContent(QWidget *content)
{
    m_content = content;
    content->setParent(this);
    place();
}

// Also the setter of the Scale property, so an animation that sets the property by name moves the
// content at every step.
void TGrowingPanel::SetScale(double scale)
{
    m_scale = scale;
    place();
}

// The content is in no layout, so its size hint would not reach the layout around the panel. It is
// passed on unscaled, which keeps the window's layout still while the list grows.
QSize TGrowingPanel::sizeHint() const
{
    return m_content ? m_content->sizeHint() : QWidget::sizeHint();
}

QSize TGrowingPanel::minimumSizeHint() const
{
    return m_content ? m_content->minimumSizeHint() : QWidget::minimumSizeHint();
}

// The content's geometry is computed from the panel's size, so it has to be worked out again
// whenever that changes.
void TGrowingPanel::resizeEvent(QResizeEvent *)
{
    place();
}

void TGrowingPanel::place()
{
    if (!m_content)
        return;
    // A panel of 1000 x 600 at 0.9 places the content as 900 x 540 at (50, 30); the added 0.5
    // rounds to the nearest pixel. A scale above 1, which an overshooting animation can set, gives
    // negative offsets and the panel clips the rest. A negative scale counts as 0.
    const double s = qMax(0.0, m_scale);
    const int w = int(width() * s + 0.5), h = int(height() * s + 0.5);
    m_content->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

// ---------------------------------------------------------------------------
// TPickerDlg

QVector<TLinkGridColumn> OrderLineColumns(bool delistedColumn)
{
    QVector<TLinkGridColumn> columns;
    if (delistedColumn)
        columns.append({QStringLiteral("下架"), QStringLiteral("ISLOCKED"), 44});
    // A width of -1 stands for no fixed width: OpenFirstList and currentRowChanged fit such
    // columns to their contents. The columns of width 44 hold flags, which the order line formats
    // show as a tick or as nothing.
    columns += {{QStringLiteral("分类"), QStringLiteral("FENLEI"), -1},
                {QStringLiteral("自备"), QStringLiteral("SHIFOUZIBEI"), 44},
                {QStringLiteral("名称"), QStringLiteral("MC"), 140},
                {QStringLiteral("用量"), QStringLiteral("YONGLIANG"), -1},
                {QStringLiteral("单位"), QStringLiteral("DW"), -1},
                {QStringLiteral("规格"), QStringLiteral("GG"), -1},
                {QStringLiteral("单价"), QStringLiteral("DANJIA_K2"), -1},
                {QStringLiteral("频度"), QStringLiteral("PINDU"), -1},
                {QStringLiteral("天(副)数"), QStringLiteral("TIANSHU"), -1},
                {QStringLiteral("用法"), QStringLiteral("YONGFA"), -1},
                {QStringLiteral("炮制"), QStringLiteral("CAOYAOPAOZHI"), -1},
                {QStringLiteral("临床用量"), QStringLiteral("LINCHUANGYONGLIANG"), -1}};
    return columns;
}

void SetUpPickerGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->setVisible(false);
    // The row height follows the font: a font height of 16 gives rows of 24 pixels.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(true);
}

// The list is created first because the grid links below take references to its data sets. The
// layout is copied, since OpenFirstList, currentRowChanged and showEvent still read it later. The
// param block must stay valid until the window closes, as DoSelectOK writes into it.
TPickerDlg::TPickerDlg(QWidget *Owner, TmyUserSecurityData *usd, TjzqParam *param, TPickerSetup setup,
                       const TPickerDlgLayout &layout)
    : QDialog(Owner), m_pUSD(usd), m_param(param), m_layout(layout)
{
    setWindowTitle(layout.windowTitle);
    setModal(true);
    m_list = new TPickerList(std::move(setup), this);

    Panel_BiaoTi = new TPickerTitleBand(layout.heading, this);
    Label_Caption = Panel_BiaoTi->Heading();

    Label_LieBiao = new QLabel(layout.listLabel, this);
    Label_LieBiao->setObjectName(QStringLiteral("Label_LieBiao"));
    // Without a search box Edit_Query stays null, so code that uses it has to test for that first.
    if (layout.searchBox) {
        Edit_Query = new QLineEdit(this);
        Edit_Query->setObjectName(QStringLiteral("Edit_Query"));
        Edit_Query->setToolTip(QStringLiteral("上下键选择,回车键确认,ESC键放弃"));
        Edit_Query->setPlaceholderText(QStringLiteral("智能检索"));
        Edit_Query->setClearButtonEnabled(true);
        Edit_Query->setMaxLength(kPickerSearchTextMax);
        Edit_Query->installEventFilter(this);
        // textChanged also fires for the clear button and for text set by code, so these run a
        // query just as typing does.
        connect(Edit_Query, &QLineEdit::textChanged, this, &TPickerDlg::Edit_QueryChange);
    }

    // Created without a parent; SetContent below hands it to the growing panel, which then owns
    // it.
    StringGrid_NeiRong = new QTableView;
    StringGrid_NeiRong->setObjectName(QStringLiteral("StringGrid_NeiRong"));
    SetUpPickerGrid(StringGrid_NeiRong);
    StringGrid_NeiRong->installEventFilter(this);
    m_gridLink = new TLinkGridToDataSource(this);
    m_gridLink->SetDataSource(&m_list->Master());
    m_gridLink->SetColumns(layout.columns);
    m_gridLink->SetGridControl(StringGrid_NeiRong);
    connect(StringGrid_NeiRong, &QTableView::doubleClicked, this, [this](const QModelIndex &) { DoSelectOK(); });

    m_listPanel = new TGrowingPanel(this);
    m_listPanel->setObjectName(QStringLiteral("Layout_LieBiao"));
    m_listPanel->SetContent(StringGrid_NeiRong);
    // The smaller scale is the starting point for the animation in showEvent. Both test
    // growingList; with this line alone the list would stay at 90 %.
    if (layout.growingList)
        m_listPanel->SetScale(0.9);

    Button_OK = new QPushButton(QStringLiteral("确定"), this);
    Button_OK->setObjectName(QStringLiteral("Button_OK"));
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    for (QPushButton *b : {Button_OK, Button_Exit}) {
        // Enter picks only from the grid; no button takes it.
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setMinimumWidth(96);
    }
    connect(Button_OK, &QPushButton::clicked, this, &TPickerDlg::Button_OKClick);
    connect(Button_Exit, &QPushButton::clicked, this, &TPickerDlg::Button_ExitClick);

    auto *listSide = new QWidget(this);
    auto *listLayout = new QVBoxLayout(listSide);
    listLayout->setContentsMargins(0, 0, 0, 0);
    auto *labelRow = new QHBoxLayout;
    labelRow->addWidget(Label_LieBiao);
    labelRow->addStretch();
    if (Edit_Query) {
        Edit_Query->setMinimumWidth(280);
        labelRow->addWidget(Edit_Query, 1);
    }
    listLayout->addLayout(labelRow);
    listLayout->addWidget(m_listPanel, 1);

    QWidget *body = listSide;
    // Detail columns are what marks an order picker. A memo field or boxes alone also bring the
    // splitter, but without the detail grid and the hint label.
    const bool orderPicker = !layout.detailColumns.isEmpty();
    if (orderPicker || !layout.memoField.isEmpty() || !layout.currentRowBoxes.isEmpty()) {
        auto *splitter = new QSplitter(Qt::Vertical, this);
        splitter->addWidget(listSide);
        // A widget created as a child of a QSplitter becomes its next pane without addWidget, so
        // this one is pane 1, after the list.
        auto *detailSide = new QWidget(splitter);
        auto *detailLayout = new QVBoxLayout(detailSide);
        detailLayout->setContentsMargins(0, 0, 0, 0);
        if (!layout.currentRowBoxes.isEmpty()) {
            // Two label-and-box pairs to a line.
            auto *boxes = new QGridLayout;
            for (int i = 0; i < layout.currentRowBoxes.size(); ++i) {
                const auto &box = layout.currentRowBoxes[i];
                auto *edit = new QLineEdit(detailSide);
                edit->setReadOnly(true);
                edit->setObjectName(QStringLiteral("Edit_") + box.second);
                // The layout's pair is (label, field), the stored pair is (field, box), because
                // later lookups go by field.
                m_boxes.append({box.second, edit});
                // Box 3, for example, goes to row 3 / 2 = 1, with its label in column 2 and its
                // edit in column 3. Only columns 1 and 3, the edits, stretch.
                boxes->addWidget(new QLabel(box.first, detailSide), i / 2, (i % 2) * 2);
                boxes->addWidget(edit, i / 2, (i % 2) * 2 + 1);
            }
            boxes->setColumnStretch(1, 1);
            boxes->setColumnStretch(3, 1);
            detailLayout->addLayout(boxes);
        }
        if (!layout.memoField.isEmpty()) {
            Memo_BZXX = new QPlainTextEdit(detailSide);
            Memo_BZXX->setObjectName(QStringLiteral("Memo_BZXX"));
            Memo_BZXX->setReadOnly(true);
            Memo_BZXX->setMaximumHeight(64);
            detailLayout->addWidget(Memo_BZXX);
        }
        if (orderPicker) {
            Label_XiaJiaXiangMu = new QLabel(detailSide);
            Label_XiaJiaXiangMu->setObjectName(QStringLiteral("Label_XiaJiaXiangMu"));
            Label_XiaJiaXiangMu->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
            StringGrid_MingXi = new QTableView(detailSide);
            StringGrid_MingXi->setObjectName(QStringLiteral("StringGrid_MingXi"));
            // This sets single selection, so the call that turns selection off has to come after
            // it.
            SetUpPickerGrid(StringGrid_MingXi);
            // Keeps Tab and the arrow keys with the master list, where Enter picks.
            StringGrid_MingXi->setFocusPolicy(Qt::NoFocus);
            StringGrid_MingXi->setSelectionMode(QAbstractItemView::NoSelection); // shown, never picked
            m_detailLink = new TLinkGridToDataSource(this);
            m_detailLink->SetDataSource(&m_list->Detail());
            m_detailLink->SetColumns(layout.detailColumns);
            m_detailLink->SetGridControl(StringGrid_MingXi);
            auto *detailHead = new QHBoxLayout;
            detailHead->addWidget(new QLabel(QStringLiteral("明细项目："), detailSide));
            detailHead->addStretch();
            detailHead->addWidget(Label_XiaJiaXiangMu);
            detailLayout->addLayout(detailHead);
            detailLayout->addWidget(StringGrid_MingXi, 1);
        }
        // Extra height is shared 3 to 2: of 100 more pixels the list gets 60 and the details 40.
        splitter->setStretchFactor(0, 3);
        splitter->setStretchFactor(1, 2);
        body = splitter;
    }
    // Connected while the list is still closed, so the first row that OpenFirstList brings fills
    // the details and boxes too.
    connect(&m_list->Master(), &TMemDataSet::RecNoChanged, this, [this] { currentRowChanged(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button_OK);
    buttons->addWidget(Button_Exit);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 10);
    main->addWidget(Panel_BiaoTi);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(12, 4, 12, 0);
    content->addWidget(body, 1);
    content->addLayout(buttons);
    main->addLayout(content, 1);
    resize(layout.size);

    // With no search box the grid takes the focus, so the arrow keys and Enter work at once. With
    // a box that is not to be focused, the choice is left to Qt.
    if (Edit_Query && layout.focusSearchBox)
        Edit_Query->setFocus();
    else if (!Edit_Query)
        StringGrid_NeiRong->setFocus();
}

// The child widgets and the list are deleted only by the base destructors, after this class's
// members are gone. A row change reported during that time would otherwise run currentRowChanged
// on a half-destroyed dialog.
TPickerDlg::~TPickerDlg()
{
    // The grids outlive this body; the list they show goes first.
    disconnect(&m_list->Master(), nullptr, this, nullptr);
}

// Columns are fitted only here, after the first rows are in, and not on each search, so they keep
// their widths while the user types. An error from the query passes through to the caller.
void TPickerDlg::OpenFirstList()
{
    m_list->Open();
    for (int i = 0; i < m_layout.columns.size(); ++i)
        if (m_layout.columns[i].Width <= 0)
            StringGrid_NeiRong->resizeColumnToContents(i);
}

// Returns null when the layout names no box for the field.
QLineEdit *TPickerDlg::CurrentRowBox(const QString &field) const
{
    for (const auto &box : m_boxes)
        if (box.first == field)
            return box.second;
    return nullptr;
}

// Runs as a slot, so a database error is caught and reported here and does not travel through the
// signal that called it. The boxes of the master row are filled even when the detail read fails.
void TPickerDlg::currentRowChanged()
{
    if (m_list->HasDetail()) {
        try {
            m_list->RefreshDetail();
        } catch (...) {
            TPardexaApplication::ReportEscapedException(std::current_exception());
        }
        // RefreshDetail clears the hint before it reads, so after an error no hint of the previous
        // row remains. A setup with a detail needs detailColumns in its layout, because this label
        // is created only with them.
        Label_XiaJiaXiangMu->setText(m_list->DelistedHint());
        if (StringGrid_MingXi)
            for (int i = 0; i < m_layout.detailColumns.size(); ++i)
                if (m_layout.detailColumns[i].Width <= 0)
                    StringGrid_MingXi->resizeColumnToContents(i);
    }
    showCurrentRow();
}

// With a closed or empty list CurrentValue gives a null value, whose text is empty, so the memo
// and boxes are cleared and keep nothing of an earlier row.
void TPickerDlg::showCurrentRow()
{
    if (Memo_BZXX)
        Memo_BZXX->setPlainText(m_list->CurrentValue(m_layout.memoField).toString());
    for (const auto &box : m_boxes)
        box.second->setText(m_list->CurrentValue(box.first).toString());
}

// WriteChoice answers false when there is no current row; the window then stays open and the block
// is left as it was.
void TPickerDlg::DoSelectOK()
{
    if (m_list->WriteChoice(*m_param))
        done(1);
}

void TPickerDlg::Edit_QueryChange(const QString &text)
{
    try {
        m_list->Search(text);
    } catch (...) {
        // The list stays closed; picking does nothing until a later change
        // of the text reads it again.
        TPardexaApplication::ReportEscapedException(std::current_exception());
    }
}

void TPickerDlg::Button_OKClick()
{
    DoSelectOK();
}

void TPickerDlg::Button_ExitClick()
{
    done(2);
}

// The base version would end with QDialog::Rejected, which is 0, a result the callers' protocol
// does not have.
void TPickerDlg::reject()
{
    // Esc, "退出" and the window manager's close all cancel with 2.
    done(2);
}

// A line edit hands Enter on to its dialog, where QDialog could press a default button, so the key
// is stopped here. Other keys go to the base class, which turns Esc into reject.
void TPickerDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept(); // Enter outside the grid picks nothing
        return;
    }
    QDialog::keyPressEvent(event);
}

// Sees the keys of the search box and the grid before they do. Returning true consumes the key, so
// the box does not handle Down, and Enter does not travel on to keyPressEvent.
bool TPickerDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == Edit_Query && key->key() == Qt::Key_Down) {
            StringGrid_NeiRong->setFocus();
            // A row the user already stands on is kept. Otherwise the list's own current row is
            // taken, and qMax turns a record number of -1 into row 0.
            if (!StringGrid_NeiRong->currentIndex().isValid() && m_list->HasRows())
                StringGrid_NeiRong->setCurrentIndex(m_gridLink->index(qMax(0, m_list->Master().RecNo()), 0));
            return true;
        }
        if (watched == StringGrid_NeiRong && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            DoSelectOK();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TPickerDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events come again when a minimised window is restored; m_grown keeps the animation to
    // the first one. The property is named by a string, so renaming Scale in TGrowingPanel has to
    // be followed here.
    if (m_layout.growingList && !m_grown) {
        m_grown = true;
        TjzqFunPack::AnimateFloatDelay(m_listPanel, "Scale", 1.0, 0.5, 0.1, TAnimationType::Out,
                                       TInterpolationType::Back);
    }
}
