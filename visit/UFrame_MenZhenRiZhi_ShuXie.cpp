/*
 * Builds the editor for one outpatient record, Western or Chinese, and carries the record between
 * the screen and the database. A static kind table decides which sections appear, and each
 * section's control is found again through the database column it is tagged with, so loading,
 * saving, templates and presets share one lookup. The constructor only lays out the controls;
 * AttachToData must follow, as it clears them, keeps the patient and loads a stored record when it
 * is given a number. SaveToDB gathers the fields back into a record and either checks and saves it
 * or pushes it to the backlog unchecked. Templates replace the section texts, while presets and
 * prescriptions mostly add to them.
 */
#include "UFrame_MenZhenRiZhi_ShuXie.h"

#include "UFrame_PRN_YiZhu.h"
#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UMainDataModule.h"
#include "UOperationFailed.h"
#include "UOrderSheetWidgets.h"
#include "UOrderWindowParts.h"
#include "UPickMenus.h"
#include "UTextFormat.h"
#include "UTypedPicks.h"
#include "UVisitRecordData.h"
#include "UjzqFunPack.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Counted in QString units. The line edits enforce it through setMaxLength and the memos through
// limitMemo, so a change here must match the width of the column.
constexpr int kComplaintMax = 200;   // ZHUSHU
constexpr int kSectionMax = 2000;    // every other section column
constexpr int kOutcomeMax = 20;      // ZHILIAOXIAOGUO
constexpr QRgb kRaised = 0xFFFF0000; // a raised vital sign
constexpr QRgb kGold = 0xFFFFD700;

// Names of dynamic properties on a vital sign's edit: the text put there by loadRecord and the
// number behind it. SaveToDB compares the text to tell an untouched field from an edited one. A
// stored 36.64 shows as "36.6"; left alone it is saved as 36.64, while typing 36.7 saves 36.7.
const char *const kLoadedText = "LoadedText";
const char *const kLoadedValue = "LoadedValue";

// A vital sign's typed text as a number; -1 when it does not parse.
double parsed(const QLineEdit *edit)
{
    // The validators admit digits and dots only, so a typed sign cannot occur, but "1.2.3" can be
    // entered and ends here as -1. An empty field gives -1 as well, which is why callers ask
    // hasText first when the difference matters.
    bool ok = false;
    const double v = edit->text().trimmed().toDouble(&ok);
    return ok ? v : -1;
}

// Blanks alone count as empty, which for a vital sign means not measured.
bool hasText(const QLineEdit *edit)
{
    return !edit->text().trimmed().isEmpty();
}

// Fixed decimals, so 120 with 0 decimals reads "120" and 5.6 with 2 decimals reads "5.60". The
// rounding affects the display only; the full value is kept under kLoadedValue.
QString shown(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

// The table is built on the first call and lives until the program ends. Sections stand in screen
// order. The names given below the list for the diagnosis and prescription controls must match a
// control name in the list exactly, otherwise the constructor creates no ICD or prescription
// button. ZHUSHU and MENZHENYIZHU have to remain one-line sections, because the constructor casts
// their controls to QLineEdit and SaveToDB uses them without a null check.
const TRecordEditorKind &TRecordEditorKind::Western()
{
    static const TRecordEditorKind kind{
        "TFrame_MenZhenRiZhi_ShuXieXY",
        false,
        {{"主    诉", "Edit_ZhuSu", "ZHUSHU", true, "CornerButton_BingShiZhuSU", "病史主诉"},
         {"现  病  史", "Memo_XianBingShi", "BINGSHI", false, "CornerButton_XianBingShi", "病史记录"},
         {"体格检查", "Memo_TiGeJianCha", "TIGEJIANCHA", false, "CornerButton_TiGeJianCha", "体格检查"},
         {"辅助检查", "Memo_FuZhuJianCha", "FUZHUJIANCHA", false, "CornerButton_FuZhuJianCha", "辅助检查"},
         {"门诊诊断", "Memo_MenZhenZhenDuan", "MENZHENZHENDUAN", false, "CornerButton_MenZhenZhenDuan", "西医诊断"},
         {"门诊处理", "Memo_MenZhenChuLi", "MENZHENCHULI", false, "CornerButton_MenZhenChuLi", "门诊处理"},
         {"门诊医嘱", "Edit_MenZhenYiZhu", "MENZHENYIZHU", true, "CornerButton_MenZhenYiZhu", "门诊医嘱"}},
        "Memo_MenZhenZhenDuan",
        "Memo_MenZhenChuLi",
        "Label12",
        false,
        "直接调用模板覆盖书写当前日志",
        1033,
        640};
    return kind;
}

// Chinese sections reuse the Western columns under other labels: 望闻诊切 goes to TIGEJIANCHA, 中医诊断 to
// MENZHENZHENDUAN and 中医治法 to MENZHENCHULI. Only BIANZHENGFENXI is extra. Code that works by
// column therefore serves both kinds, and only control names and captions differ.
const TRecordEditorKind &TRecordEditorKind::Chinese()
{
    static const TRecordEditorKind kind{
        "TFrame_MenZhenRiZhi_ShuXieZhongYi",
        true,
        {{"主    诉", "Edit_ZhuSu", "ZHUSHU", true, "CornerButton_BingShiZhuSu", "病史主诉"},
         {"现  病  史", "Memo_XianBingShi", "BINGSHI", false, "CornerButton_XianBingShi", "病史记录"},
         {"望闻诊切", "Memo_WangWenZhenQie", "TIGEJIANCHA", false, "CornerButton_WangWenZhenQie", "望闻诊切"},
         {"辅助检查", "Memo_FuZhuJianCha", "FUZHUJIANCHA", false, "CornerButton_FuZhuJianCha", "辅助检查"},
         {"中医诊断", "Memo_ZhongYiZhenDuan", "MENZHENZHENDUAN", false, "CornerButton_MenZhenZhenDuan", "中医诊断"},
         {"中医治法", "Memo_ZhongYiZhiFa", "MENZHENCHULI", false, "CornerButton_ZhongYiZhiFa", "中医治法"},
         {"辩证分析", "Memo_BianZhengFenXi", "BIANZHENGFENXI", false, "CornerButton_BianZhengFenXi", "辩证分析"},
         {"门诊医嘱", "Edit_MenZhenYiZhu", "MENZHENYIZHU", true, "CornerButton_MenZhenYiZhu", "门诊医嘱"}},
        "Memo_ZhongYiZhenDuan",
        "Memo_ZhongYiZhiFa",
        "Label22",
        true,
        "调用模板覆盖书写当前日志",
        1023,
        635};
    return kind;
}

// Creates the controls from the kind table without reading any data. The lists of the two visit
// type boxes, the dates and the patient come later through AttachToData, which also starts the
// animation of the template word.
TFrame_MenZhenRiZhi_ShuXie::TFrame_MenZhenRiZhi_ShuXie(const TRecordEditorKind &kind, QWidget *parent)
    : QWidget(parent), m_kind(kind)
{
    setObjectName(QString::fromLatin1(kind.className));
    m_CurrentPatientData.EmptyAllValues();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);

    // The header: kind of visit, times, outcome, the template word.
    auto *header = new QWidget(this);
    auto *hl = new QGridLayout(header);
    hl->setContentsMargins(2, 2, 2, 2);
    hl->setHorizontalSpacing(6);
    ComboBox_MenZhenLeiXing = Named(new QComboBox(header), "ComboBox_MenZhenLeiXing");
    ComboBox_ChuZhenFuZhen = Named(new QComboBox(header), "ComboBox_ChuZhenFuZhen");
    ComboEdit_ZhiLiaoXiaoGuo = Named(new QComboBox(header), "ComboEdit_ZhiLiaoXiaoGuo");
    ComboEdit_ZhiLiaoXiaoGuo->setEditable(true);
    ComboEdit_ZhiLiaoXiaoGuo->addItems({QStringLiteral("治愈"), QStringLiteral("好转"), QStringLiteral("缓解"),
                                        QStringLiteral("无效"), QStringLiteral("加重"), QStringLiteral("死亡")});
    ComboEdit_ZhiLiaoXiaoGuo->lineEdit()->setMaxLength(kOutcomeMax);
    // An editable box selects its first item when items are added, so the selection is removed to
    // leave the outcome blank.
    ComboEdit_ZhiLiaoXiaoGuo->setCurrentIndex(-1);
    DateEdit_JiuZhenShiJian_RiQi = Named(new QDateEdit(header), "DateEdit_JiuZhenShiJian_RiQi");
    DateEdit_JiuZhenShiJian_RiQi->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit_JiuZhenShiJian_RiQi->setCalendarPopup(true);
    TimeEdit_JiuZhenShiJian_ShiJian = Named(new QTimeEdit(header), "TimeEdit_JiuZhenShiJian_ShiJian");
    TimeEdit_JiuZhenShiJian_ShiJian->setDisplayFormat(QStringLiteral("HH:mm"));
    DateEdit_FABINGSHIJIAN = Named(new QDateEdit(header), "DateEdit_FABINGSHIJIAN");
    DateEdit_FABINGSHIJIAN->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit_FABINGSHIJIAN->setCalendarPopup(true);
    int col = 0;
    // Takes col by reference, so setting col between calls moves the following pairs to another
    // column group. With col at 2 the label goes to column 2 and the field to column 3, which
    // leaves column 4 free for the time edit added by hand.
    const auto labelled = [&](const QString &text, QWidget *w, int row) {
        hl->addWidget(new QLabel(text, header), row, col);
        hl->addWidget(w, row, col + 1);
    };
    labelled(QStringLiteral("门诊类型"), ComboBox_MenZhenLeiXing, 0);
    labelled(QStringLiteral("初诊复诊"), ComboBox_ChuZhenFuZhen, 1);
    col = 2;
    labelled(QStringLiteral("就诊时间"), DateEdit_JiuZhenShiJian_RiQi, 0);
    hl->addWidget(TimeEdit_JiuZhenShiJian_ShiJian, 0, 4);
    labelled(QStringLiteral("发病时间"), DateEdit_FABINGSHIJIAN, 1);
    col = 5;
    labelled(QStringLiteral("疗效评估"), ComboEdit_ZhiLiaoXiaoGuo, 0);

    // The template word "模板": a label that moves up and down without end.
    Viewport3D_MuBan = Named(new QWidget(header), "Viewport3D_MuBan");
    Viewport3D_MuBan->setFixedSize(84, 52);
    Viewport3D_MuBan->setCursor(Qt::PointingHandCursor);
    Viewport3D_MuBan->setToolTip(QStringLiteral("记录模板"));
    Text3D_MuBan = Named(new QLabel(QStringLiteral("模板"), Viewport3D_MuBan), "Text3D_MuBan");
    QFont wordFont = Text3D_MuBan->font();
    wordFont.setPixelSize(24);
    wordFont.setBold(true);
    Text3D_MuBan->setFont(wordFont);
    Text3D_MuBan->setStyleSheet(QStringLiteral("color: #A0522D;")); // sienna
    Text3D_MuBan->adjustSize();
    Text3D_MuBan->move((Viewport3D_MuBan->width() - Text3D_MuBan->width()) / 2, 12);
    // Both the area and the label need the filter: the label covers part of the area, and a click
    // on it is delivered to the label first.
    Viewport3D_MuBan->installEventFilter(this);
    Text3D_MuBan->installEventFilter(this);
    // Animating "pos" works because the label sits in no layout that would put it back. The word
    // travels from y 22 up to 2 and down to 22 in three seconds; the first and last key are equal,
    // so the endless loop shows no jump.
    m_wordAnimation = new QPropertyAnimation(Text3D_MuBan, "pos", this);
    m_wordAnimation->setDuration(3000);
    const int x = Text3D_MuBan->x();
    m_wordAnimation->setKeyValueAt(0, QPoint(x, 22));
    m_wordAnimation->setKeyValueAt(0.5, QPoint(x, 2));
    m_wordAnimation->setKeyValueAt(1, QPoint(x, 22));
    m_wordAnimation->setEasingCurve(QEasingCurve::InOutBack);
    m_wordAnimation->setLoopCount(-1);
    ComboEdit_ZhiLiaoXiaoGuo->setMinimumWidth(120);
    hl->addWidget(Viewport3D_MuBan, 0, 8, 2, 1);
    hl->setColumnStretch(7, 1);
    outer->addWidget(header);

    // The vital signs: optional, empty means not measured.
    auto *vitals = new QWidget(this);
    auto *vl = new QHBoxLayout(vitals);
    vl->setContentsMargins(2, 0, 2, 0);
    // The validator belongs to its edit and is deleted with it. The pattern restricts characters,
    // not the form of the number, so a malformed or out-of-range value is caught only in SaveToDB.
    // The event filter gives these edits their Enter key behaviour.
    const auto vital = [&](const char *name, int maxLength, const QString &pattern) {
        auto *e = Named(new QLineEdit(vitals), name);
        e->setMaxLength(maxLength);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        e->setPlaceholderText(QStringLiteral("选填"));
        e->setToolTip(QStringLiteral("如不需要录入，请留空"));
        e->setFixedWidth(56);
        e->installEventFilter(this);
        return e;
    };
    Edit_TiWen = vital("Edit_TiWen", 4, QStringLiteral("[0-9.]*"));
    Edit_XueYa1 = vital("Edit_XueYa1", 3, QStringLiteral("[0-9]*"));
    Edit_XueYa2 = vital("Edit_XueYa2", 3, QStringLiteral("[0-9]*"));
    Edit_XueTang = vital("Edit_XueTang", 4, QStringLiteral("[0-9.]*"));
    Edit_TiZhong = vital("Edit_TiZhong", 6, QStringLiteral("[0-9.]*"));
    vl->addWidget(new QLabel(QStringLiteral("体温测量"), vitals));
    vl->addWidget(Edit_TiWen);
    vl->addWidget(new QLabel(QStringLiteral("°C"), vitals));
    vl->addSpacing(12);
    vl->addWidget(new QLabel(QStringLiteral("血压测量"), vitals));
    vl->addWidget(Edit_XueYa1);
    vl->addWidget(new QLabel(QStringLiteral("/"), vitals));
    vl->addWidget(Edit_XueYa2);
    vl->addWidget(new QLabel(QStringLiteral("mmHg"), vitals));
    vl->addSpacing(12);
    vl->addWidget(new QLabel(QStringLiteral("血糖测量"), vitals));
    vl->addWidget(Edit_XueTang);
    vl->addWidget(new QLabel(QStringLiteral("mmol/L"), vitals));
    vl->addSpacing(12);
    vl->addWidget(new QLabel(QStringLiteral("体重测量"), vitals));
    vl->addWidget(Edit_TiZhong);
    vl->addWidget(new QLabel(QStringLiteral("Kg"), vitals));
    vl->addStretch(1);
    // Weight is left out because OnTiWen_XueYa_XueTang_BianHuaTiXing has no threshold for it.
    for (QLineEdit *e : {Edit_TiWen, Edit_XueYa1, Edit_XueYa2, Edit_XueTang})
        connect(e, &QLineEdit::textChanged, this, &TFrame_MenZhenRiZhi_ShuXie::OnTiWen_XueYa_XueTang_BianHuaTiXing);
    outer->addWidget(vitals);

    // The sections.
    auto *sectionArea = new QWidget;
    auto *sl = new QGridLayout(sectionArea);
    sl->setContentsMargins(2, 2, 2, 2);
    sl->setVerticalSpacing(4);
    int row = 0;
    for (const TRecordSection &s : m_kind.sections) {
        auto *label = new QLabel(QString::fromUtf8(s.label), sectionArea);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setMinimumWidth(72);
        sl->addWidget(label, row, 0);
        QWidget *control;
        if (s.oneLine) {
            auto *e = Named(new QLineEdit(sectionArea), s.control);
            e->setMaxLength(qstrcmp(s.column, "ZHUSHU") == 0 ? kComplaintMax : kSectionMax);
            control = e;
        } else {
            auto *m = Named(new QPlainTextEdit(sectionArea), s.control);
            m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            m->setMinimumHeight(qstrcmp(s.control, m_kind.diagnosisControl) == 0 ? 64 : 76);
            // Tab leaves the memo for the next control instead of inserting a tab character into
            // the record text.
            m->setTabChangesFocus(true);
            limitMemo(m, kSectionMax);
            control = m;
        }
        // SectionControl finds the control by this property. Without it, loading, saving and
        // templates would pass over the section silently.
        control->setProperty("Column", QString::fromLatin1(s.column));
        m_sectionControls << control;
        sl->addWidget(control, row, 1);
        auto *side = new QWidget(sectionArea);
        auto *sv = new QVBoxLayout(side);
        sv->setContentsMargins(0, 0, 0, 0);
        sv->setSpacing(2);
        auto *quick = Named(new QPushButton(QStringLiteral("快选"), side), s.presetButton);
        quick->setFixedWidth(64);
        // Push buttons inside a dialog are auto-default, so Enter in a one-line section could
        // press one of them. The other buttons of this column switch it off for the same reason.
        quick->setAutoDefault(false);
        // Copied into strings that the click handler captures by value, since the loop's locals
        // are gone by the time the button is clicked.
        const QString column = QString::fromLatin1(s.column);
        const QString subject = QString::fromUtf8(s.presetSubject);
        connect(quick, &QPushButton::clicked, this,
                [this, quick, column, subject] { ShowBingLiYuShePopupMenu(quick, column, subject); });
        sv->addWidget(quick);
        if (qstrcmp(s.control, m_kind.diagnosisControl) == 0) {
            CornerButton1 = Named(new QPushButton(QStringLiteral("提ICD"), side), "CornerButton1");
            CornerButton1->setFixedWidth(64);
            CornerButton1->setAutoDefault(false);
            connect(CornerButton1, &QPushButton::clicked, this, &TFrame_MenZhenRiZhi_ShuXie::CornerButton1Click);
            sv->addWidget(CornerButton1);
        }
        if (qstrcmp(s.control, m_kind.prescriptionControl) == 0) {
            PrescriptionLabel = Named(new QPushButton(QStringLiteral("提医嘱处方"), side), m_kind.prescriptionLabel);
            PrescriptionLabel->setFlat(true);
            PrescriptionLabel->setCursor(Qt::PointingHandCursor);
            PrescriptionLabel->setStyleSheet(QStringLiteral("color: #1E50A0; text-decoration: underline;"));
            PrescriptionLabel->setAutoDefault(false);
            connect(PrescriptionLabel, &QPushButton::clicked, this,
                    &TFrame_MenZhenRiZhi_ShuXie::PrescriptionLabelClick);
            sv->addWidget(PrescriptionLabel);
        }
        sv->addStretch(1);
        sl->addWidget(side, row, 2);
        ++row;
    }
    // Shortcuts to the two one-line sections used directly when saving. This has to come after the
    // loop, because SectionControl searches the list the loop fills.
    Edit_ZhuSu = qobject_cast<QLineEdit *>(SectionControl(QStringLiteral("ZHUSHU")));
    Edit_MenZhenYiZhu = qobject_cast<QLineEdit *>(SectionControl(QStringLiteral("MENZHENYIZHU")));
    sl->setColumnStretch(1, 1);
    // Western sections may scroll when the window is low; Chinese ones share out the available
    // height directly.
    if (!m_kind.shifouZhongYi) {
        auto *scroll = Named(new QScrollArea(this), "VertScrollBox1");
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(sectionArea);
        outer->addWidget(scroll, 1);
    } else {
        sectionArea->setParent(this);
        outer->addWidget(sectionArea, 1);
    }

    // The template menu.
    PopupMenu_MuBan = Named(new QMenu(this), "PopupMenu_MuBan");
    MenuItem_ShouCangMoBan = PopupMenu_MuBan->addAction(QStringLiteral("将当前门诊日志内容收藏为模板"));
    MenuItem_ShouCangMoBan->setObjectName(QStringLiteral("MenuItem_ShouCangMoBan"));
    PopupMenu_MuBan->addSeparator();
    MenuItem_JianSuoMuBan = PopupMenu_MuBan->addAction(QStringLiteral("检索调用门诊日志模板"));
    MenuItem_JianSuoMuBan->setObjectName(QStringLiteral("MenuItem_JianSuoMuBan"));
    PopupMenu_MuBan->addSeparator();
    // Stays empty until the menu is opened: Text3D_MuBanClick fills it anew on each click.
    MenuItem_DiaoYongMuBan = Named(new QMenu(QString::fromUtf8(m_kind.templateSubmenuCaption), PopupMenu_MuBan),
                                   "MenuItem_DiaoYongMuBan");
    PopupMenu_MuBan->addMenu(MenuItem_DiaoYongMuBan);
    connect(MenuItem_ShouCangMoBan, &QAction::triggered, this, &TFrame_MenZhenRiZhi_ShuXie::MenuItem_ShouCangMoBanClick);
    connect(MenuItem_JianSuoMuBan, &QAction::triggered, this, &TFrame_MenZhenRiZhi_ShuXie::MenuItem_JianSuoMuBanClick);
    PupupMenu_KuaiJieXuanZe = Named(new QMenu(this), "PupupMenu_KuaiJieXuanZe");

    setMinimumSize(760, 520);
}

TFrame_MenZhenRiZhi_ShuXie::~TFrame_MenZhenRiZhi_ShuXie() = default;

// Emulates the maximum length that QPlainTextEdit lacks. It acts after each change, so typing,
// pasting, presets, templates and appended prescriptions are limited alike. The connection uses
// the memo as its context and ends with it.
void TFrame_MenZhenRiZhi_ShuXie::limitMemo(QPlainTextEdit *memo, int maxChars)
{
    // The column takes no more: a memo longer than it would fail the save.
    connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxChars] {
        const QString text = memo->toPlainText();
        if (text.size() <= maxChars)
            return;
        QTextCursor cursor = memo->textCursor();
        // The end of the text is cut, not necessarily the part just inserted. Pasting into the
        // middle so that the memo holds 2005 characters drops the last five, and a cursor at 2003
        // is brought back to 2000, the last position that still exists.
        const int position = qMin(cursor.position(), maxChars);
        // Emits textChanged again, which runs this handler a second time; the text now fits, so
        // that inner call returns at once. Replacing the text also moves the cursor to the start,
        // hence the restore that follows.
        memo->setPlainText(text.left(maxChars));
        cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    });
}

// Returns null for a column the current kind does not have, such as BIANZHENGFENXI in a Western
// record. SectionText then yields an empty string and SetSectionText does nothing, so callers may
// go through the columns of both kinds.
QWidget *TFrame_MenZhenRiZhi_ShuXie::SectionControl(const QString &column) const
{
    for (QWidget *w : m_sectionControls)
        if (w->property("Column").toString() == column)
            return w;
    return nullptr;
}

QString TFrame_MenZhenRiZhi_ShuXie::SectionText(const QString &column) const
{
    QWidget *w = SectionControl(column);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        return e->text();
    if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        return m->toPlainText();
    return QString();
}

// The length limits apply here too: setText cuts at the edit's maximum length, and limitMemo
// reacts to the change in a memo. The ICD code is separate and is not touched by a new diagnosis
// text.
void TFrame_MenZhenRiZhi_ShuXie::SetSectionText(const QString &column, const QString &text)
{
    QWidget *w = SectionControl(column);
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
        m->setPlainText(text);
}

// The code is kept as the TagString property on the diagnosis control, apart from its visible
// text. The control is used without a null check, so both kinds must keep a MENZHENZHENDUAN
// section.
QString TFrame_MenZhenRiZhi_ShuXie::ICDCode() const
{
    return SectionControl(QStringLiteral("MENZHENZHENDUAN"))->property("TagString").toString();
}

void TFrame_MenZhenRiZhi_ShuXie::SetICDCode(const QString &code)
{
    SectionControl(QStringLiteral("MENZHENZHENDUAN"))->setProperty("TagString", code);
}

bool TFrame_MenZhenRiZhi_ShuXie::ShowsRaised(const QLineEdit *edit)
{
    return edit->property("Raised").toBool();
}

// Puts the editor into the state of a new record: first entry of both type boxes, dates from the
// server, and empty outcome, vital signs and sections. AttachToData runs it before loading, so
// whatever loadRecord skips keeps these values.
void TFrame_MenZhenRiZhi_ShuXie::ChuShiHuaXinRiZhi()
{
    ComboBox_MenZhenLeiXing->clear();
    ComboBox_MenZhenLeiXing->addItems({_dbFieldValue_MenZhenRiZhiLeiXing_PuTong, _dbFieldValue_MenZhenRiZhiLeiXing_FaRe,
                                       _dbFieldValue_MenZhenRiZhiLeiXing_FuXie, _dbFieldValue_MenZhenRiZhiLeiXing_ManBing,
                                       _dbFieldValue_MenZhenRiZhiLeiXing_ZhuanKe});
    ComboBox_MenZhenLeiXing->setCurrentIndex(0);
    ComboBox_ChuZhenFuZhen->clear();
    ComboBox_ChuZhenFuZhen->addItems({_dbFieldValue_MenZhenRiZhiLeiXing_ChuZhen, _dbFieldValue_MenZhenRiZhiLeiXing_FuZhen});
    ComboBox_ChuZhenFuZhen->setCurrentIndex(0);
    const QDateTime now = TVisitRecordData(*MyDataModule).ServerTime();
    DateEdit_JiuZhenShiJian_RiQi->setDate(now.date());
    // Seconds are dropped, so the proposed visit time is not later than the server time it came
    // from. A window opened at 09:15:40 proposes 09:15:00, which passes the check against future
    // times in SaveToDB.
    TimeEdit_JiuZhenShiJian_ShiJian->setTime(QTime(now.time().hour(), now.time().minute()));
    DateEdit_FABINGSHIJIAN->setDate(now.date());
    ComboEdit_ZhiLiaoXiaoGuo->setCurrentIndex(-1);
    ComboEdit_ZhiLiaoXiaoGuo->setEditText(QString());
    for (QLineEdit *e : {Edit_TiWen, Edit_XueYa1, Edit_XueYa2, Edit_XueTang, Edit_TiZhong}) {
        e->clear();
        // The remembered value must go with the text. If a former record had loaded 36.64 as
        // "36.6", typing 36.6 for the next one would otherwise match the old text and save 36.64.
        e->setProperty(kLoadedText, QVariant());
        e->setProperty(kLoadedValue, QVariant());
    }
    for (const TRecordSection &s : m_kind.sections)
        SetSectionText(QString::fromLatin1(s.column), QString());
}

// Entry point for each record shown. A number of zero or less means a new record. Clearing comes
// first, because it would wipe what loadRecord fills in, and the number must be set before
// loadRecord, which reads it from the member.
void TFrame_MenZhenRiZhi_ShuXie::AttachToData(TmyUserSecurityData *usd, const TPatientData &pd, qint64 menzhenjilusn)
{
    m_pUSD = usd;
    ChuShiHuaXinRiZhi();
    m_CurrentPatientData = pd;
    m_menzhenjilusn = menzhenjilusn;
    if (m_menzhenjilusn > 0)
        loadRecord();
    m_wordAnimation->start();
}

void TFrame_MenZhenRiZhi_ShuXie::loadRecord()
{
    const std::optional<_MenZhenRiZhiRec> stored = TVisitRecordData(*MyDataModule).ReadRecord(m_menzhenjilusn);
    // The record can no longer be read, so the editor goes on as a blank new one. With the number
    // at -1, SaveToDB will ask for a new number instead of writing under the old one.
    if (!stored) {
        m_menzhenjilusn = -1;
        return;
    }
    const _MenZhenRiZhiRec &r = *stored;
    DateEdit_JiuZhenShiJian_RiQi->setDate(r.MENZHENSHIJIAN.date());
    TimeEdit_JiuZhenShiJian_ShiJian->setTime(r.MENZHENSHIJIAN.time());
    // Without a stored onset date the field keeps the server's date set by ChuShiHuaXinRiZhi.
    if (r.FABINGSHIJIAN.isValid())
        DateEdit_FABINGSHIJIAN->setDate(r.FABINGSHIJIAN.date());
    // findText matches the whole text exactly, so blanks around the stored value would prevent a
    // match. A value that is not in the list gives -1 and leaves the box without a selection.
    ComboBox_MenZhenLeiXing->setCurrentIndex(ComboBox_MenZhenLeiXing->findText(r.MENZHENLEIXING.trimmed()));
    ComboBox_ChuZhenFuZhen->setCurrentIndex(ComboBox_ChuZhenFuZhen->findText(r.CHUZHENFUZHEN.trimmed()));
    ComboEdit_ZhiLiaoXiaoGuo->setEditText(r.ZHILIAOXIAOGUO.trimmed());
    const QVector<QPair<QString, QString>> texts{
        {QStringLiteral("ZHUSHU"), r.ZHUSHU},           {QStringLiteral("BINGSHI"), r.BINGSHI},
        {QStringLiteral("TIGEJIANCHA"), r.TIGEJIANCHA}, {QStringLiteral("FUZHUJIANCHA"), r.FUZHUJIANCHA},
        {QStringLiteral("MENZHENZHENDUAN"), r.MENZHENZHENDUAN}, {QStringLiteral("MENZHENCHULI"), r.MENZHENCHULI},
        {QStringLiteral("BIANZHENGFENXI"), r.BIANZHENGFENXI},   {QStringLiteral("MENZHENYIZHU"), r.MENZHENYIZHU}};
    for (const auto &t : texts) {
        QWidget *w = SectionControl(t.first);
        // One-line sections lose blanks at both ends, memos only at the right, so an indented
        // first line stays as written. A column this kind lacks has no control and is skipped.
        if (qobject_cast<QLineEdit *>(w))
            SetSectionText(t.first, t.second.trimmed());
        else if (w)
            SetSectionText(t.first, TrimRightBlanks(t.second));
    }
    SetICDCode(r.ICDBIANMA.trimmed());
    // A value that was measured shows again, 0 included; if the doctor does
    // not touch it, a save stores it as it was, to its last decimal.
    const QVector<std::tuple<QLineEdit *, double, int>> vitals{{Edit_TiWen, r.TIWEN, 1},
                                                               {Edit_XueYa1, r.XUEYA1, 0},
                                                               {Edit_XueYa2, r.XUEYA2, 0},
                                                               {Edit_XueTang, r.XUETANG, 2},
                                                               {Edit_TiZhong, r.TIZHONG, 1}};
    for (const auto &[edit, value, decimals] : vitals) {
        // A negative number stands for not measured. The field stays empty and carries no
        // remembered value.
        if (value < 0)
            continue;
        edit->setText(shown(value, decimals));
        // Read back from the edit instead of reusing the formatted string, because setText may
        // shorten it. A blood sugar of 12.34 is formatted as "12.34", but the edit holds four
        // characters and shows "12.3". Remembering "12.3" lets SaveToDB recognise the field as
        // untouched and write 12.34.
        edit->setProperty(kLoadedText, edit->text());
        edit->setProperty(kLoadedValue, value);
    }
}

void TFrame_MenZhenRiZhi_ShuXie::OnTiWen_XueYa_XueTang_BianHuaTiXing()
{
    const QVector<QPair<QLineEdit *, double>> watched{
        {Edit_TiWen, 37.3}, {Edit_XueYa1, 140}, {Edit_XueYa2, 90}, {Edit_XueTang, 7.0}};
    for (const auto &[edit, threshold] : watched) {
        const bool raised = hasText(edit) && parsed(edit) >= threshold;
        // Stored as a property so that ShowsRaised can answer without examining colours.
        edit->setProperty("Raised", raised);
        if (raised)
            SetTextColor(edit, kRaised);
        else
            edit->setPalette(QPalette());
    }
}

bool TFrame_MenZhenRiZhi_ShuXie::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == Viewport3D_MuBan || watched == Text3D_MuBan) && event->type() == QEvent::MouseButtonRelease) {
        Text3D_MuBanClick();
        // The release is used up here, so a click on the label does not go on to the area below it
        // and open the menu twice.
        return true;
    }
    // Enter in a vital sign moves on as Tab does.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (edit && (edit == Edit_TiWen || edit == Edit_XueYa1 || edit == Edit_XueYa2 || edit == Edit_XueTang
                     || edit == Edit_TiZhong)
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // The Tab sent here passes through this same filter, but it is not an Enter key and so
            // reaches the edit, which moves the focus. Returning true keeps the original Enter
            // from also triggering a dialog's default button.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(edit, &tab);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Only points out the field with a balloon and a glow. The caller still has to return false to
// stop the save.
void TFrame_MenZhenRiZhi_ShuXie::refuse(QWidget *control, const QString &message)
{
    TjzqFunPack::BaloonPopup(window(), control, message, TPlacement::Right);
    TjzqFunPack::AppendGlowEffect(control, 6, kGold);
}

// Gathers the editor into a record and hands it to SaveRecord. With bPushToBacklog set, the checks
// on visit time, vital signs and chief complaint are skipped, so an unfinished record can be
// parked. Returns false when a check refuses, when there is no data module, or when SaveRecord
// reports failure.
bool TFrame_MenZhenRiZhi_ShuXie::SaveToDB(bool bPushToBacklog)
{
    if (!MyDataModule)
        return false;
    TVisitRecordData data(*MyDataModule);
    // Read once and used twice, as the limit for the visit time and as the writing time, so the
    // two cannot disagree within one save.
    const QDateTime serverTime = data.ServerTime();
    const bool save = !bPushToBacklog;
    const QDateTime visitTime =
        TjzqFunPack::MixDateWithTimeToNewDateTime(DateEdit_JiuZhenShiJian_RiQi->date(), TimeEdit_JiuZhenShiJian_ShiJian->time());
    if (save && visitTime > serverTime) {
        refuse(DateEdit_JiuZhenShiJian_RiQi, _ucsvMenZhenRiZhi_X_SaveError_JiuZhenShiJian);
        return false;
    }
    struct Check {
        QLineEdit *edit;
        double low, high;
        const QString &message;
    };
    // The order of the rows fixes the meaning of values[0] to values[4] further down; both must
    // change together. Limits are inclusive: a temperature of 35 or 42 passes, 42.1 is refused.
    // Both blood pressure fields share one message.
    const Check checks[] = {{Edit_TiWen, 35, 42, _ucsvMenZhenRiZhi_X_SaveError_TiWen},
                            {Edit_XueYa1, 0, 300, _ucsvMenZhenRiZhi_X_SaveError_XueYa},
                            {Edit_XueYa2, 0, 300, _ucsvMenZhenRiZhi_X_SaveError_XueYa},
                            {Edit_XueTang, 0, 35, _ucsvMenZhenRiZhi_X_SaveError_XueTang},
                            {Edit_TiZhong, 1, 300, _ucsvMenZhenRiZhi_X_SaveError_TiZhong}};
    double values[5];
    for (int i = 0; i < 5; ++i) {
        const Check &c = checks[i];
        // Stays -1 for an empty field, the same mark for not measured that loadRecord skips.
        values[i] = -1;
        if (!hasText(c.edit))
            continue;
        const QVariant loaded = c.edit->property(kLoadedText);
        // The comparison is by text, so a field that was edited and then set back to the loaded
        // text also counts as untouched and keeps its stored decimals.
        values[i] = loaded.isValid() && loaded.toString() == c.edit->text() ? c.edit->property(kLoadedValue).toDouble()
                                                                             : parsed(c.edit);
        // Unreadable text has become -1, which lies below each lower limit, so this test refuses
        // it as well. In a backlog push the -1 goes through and the value is stored as not
        // measured. The first field that fails ends the save, so one balloon shows at a time.
        if (save && (values[i] > c.high || values[i] < c.low)) {
            refuse(c.edit, c.message);
            return false;
        }
    }
    if (save && Edit_ZhuSu->text().trimmed().isEmpty()) {
        refuse(Edit_ZhuSu, _ucsvMenZhenRiZhi_X_SaveError_ZhuSu);
        return false;
    }

    // Keeps the number only if exactly one record of this kind is counted under it; a new record,
    // or one that has since vanished, gets a fresh number. It is kept in the member, so saving
    // again from the same window finds the stored record and continues with it instead of adding
    // another.
    if (data.CountRecordsOfKind(m_menzhenjilusn, m_kind.shifouZhongYi) != 1)
        m_menzhenjilusn = data.NewRecordNumber();

    _MenZhenRiZhiRec r;
    r.MENZHENJILUSN = m_menzhenjilusn;
    // -1 stands for no session, here and where templates and presets are read.
    r.SHUXIEZHESN = m_pUSD ? m_pUSD->UserSN : -1;
    r.MENZHENSHIJIAN = visitTime;
    r.BINGRENSN = m_CurrentPatientData.aac001.toLongLong();
    r.MENZHENLEIXING = ComboBox_MenZhenLeiXing->currentText();
    r.CHUZHENFUZHEN = ComboBox_ChuZhenFuZhen->currentText();
    // The onset is a date without a time, so midnight is stored.
    r.FABINGSHIJIAN = QDateTime(DateEdit_FABINGSHIJIAN->date(), QTime(0, 0));
    r.ZHILIAOXIAOGUO = ComboEdit_ZhiLiaoXiaoGuo->currentText().trimmed();
    r.ZHUSHU = Edit_ZhuSu->text().trimmed();
    r.BINGSHI = TrimRightBlanks(SectionText(QStringLiteral("BINGSHI")));
    r.TIGEJIANCHA = TrimRightBlanks(SectionText(QStringLiteral("TIGEJIANCHA")));
    r.FUZHUJIANCHA = TrimRightBlanks(SectionText(QStringLiteral("FUZHUJIANCHA")));
    r.MENZHENZHENDUAN = TrimRightBlanks(SectionText(QStringLiteral("MENZHENZHENDUAN")));
    r.MENZHENCHULI = TrimRightBlanks(SectionText(QStringLiteral("MENZHENCHULI")));
    r.TIWEN = values[0];
    r.XUEYA1 = values[1];
    r.XUEYA2 = values[2];
    r.XUETANG = values[3];
    r.TIZHONG = values[4];
    r.SHUXIESHIJIAN = serverTime;
    r.SHIFOUDAIBAN = bPushToBacklog;
    // The kind decides whether leading blanks of the order text survive the save.
    r.MENZHENYIZHU = m_kind.orderTextTrimmedBothEnds ? Edit_MenZhenYiZhu->text().trimmed()
                                                     : TrimRightBlanks(Edit_MenZhenYiZhu->text());
    r.BIANZHENGFENXI = m_kind.shifouZhongYi ? TrimRightBlanks(SectionText(QStringLiteral("BIANZHENGFENXI"))) : QString();
    r.SHIFOUZHONGYI = m_kind.shifouZhongYi;
    r.ICDBIANMA = ICDCode();

    const QString backlogType =
        m_kind.shifouZhongYi ? _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_Z : _dbFieldValue_DaiBanLeiXing_MenZhenRiZhi_X;
    const QString summary = RecordBacklogSummary(m_CurrentPatientData.aac003.toString(),
                                                 m_CurrentPatientData.xb.toString(), r.ZHUSHU);
    return data.SaveRecord(m_pUSD, r, backlogType, summary);
}

// Replaces the whole diagnosis with the chosen name and stores the matching code, so text and code
// come from the same pick. Cancelling leaves both unchanged.
void TFrame_MenZhenRiZhi_ShuXie::CornerButton1Click()
{
    const std::optional<TIcdChoice> pick = TPick::IcdCode(m_pUSD);
    if (!pick)
        return;
    SetSectionText(QStringLiteral("MENZHENZHENDUAN"), pick->MINGCHENG);
    SetICDCode(pick->ICD10BIANMA);
}

void TFrame_MenZhenRiZhi_ShuXie::PrescriptionLabelClick()
{
    // An order can only be chosen for a known patient; a missing or non-numeric number becomes 0
    // and ends the method quietly.
    const qint64 patient = m_CurrentPatientData.aac001.isValid() ? m_CurrentPatientData.aac001.toLongLong() : 0;
    if (patient <= 0)
        return;
    const std::optional<TOrderChoice> pick = TPick::Order(m_pUSD, patient, false);
    if (!pick)
        return;
    QString text;
    {
        TFrame_PRN_YiZhu print(this);
        print.hide();
        text = print.GetYiZhuChuFangYaoPinNeiRong(m_pUSD, pick->YIZHUJILUSN, false).trimmed();
    }
    if (text.isEmpty())
        return;
    // Western "门诊处理" or Chinese "中医治法": both are the treatment column.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(SectionControl(QStringLiteral("MENZHENCHULI"))))
        memo->appendPlainText(text);
}

// --- templates and presets ----------------------------------------------------

void TFrame_MenZhenRiZhi_ShuXie::Text3D_MuBanClick()
{
    const int usersn = m_pUSD ? m_pUSD->UserSN : -1;
    const bool zhongyi = m_kind.shifouZhongYi;
    m_templates = TVisitRecordData(*MyDataModule).ReadRecordTemplates(usersn, zhongyi);
    TPickMenus::ClearMenu(MenuItem_DiaoYongMuBan);
    // The menu callback captures this copy by value, so it does not depend on m_templates, which
    // TaoYongMuBan reads anew.
    const TQueryRows rows = m_templates;
    TPickMenus::CreatePopupMenuByABCOrder(
        PopupMenu_MuBan, MenuItem_DiaoYongMuBan, [rows] { return rows; }, [this](QAction *item) { TaoYongMuBan(item); },
        nullptr, _ucsvMenZhenRiZhi_MuBan_BiaoTi, QString(), QString(), QStringLiteral("LIUSHUISN"),
        QStringLiteral("ZIDINGFENLEI"), QString(), QString(), QStringLiteral("MINGCHENG"), 0, true);
    PopupMenu_MuBan->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Viewport3D_MuBan).toPoint());
}

// The work happens in the callback, so the editor is read when the dialog is confirmed. A name is
// required, the category may be empty. Only section texts are stored: visit header, vital signs
// and ICD code are not part of a template.
void TFrame_MenZhenRiZhi_ShuXie::MenuItem_ShouCangMoBanClick()
{
    TjzqFunPack::InputQuery_Multi(
        _ucsvMenZhenRiZhi_MuBan_BaoCun_TiShiMingCheng,
        {_ucsvMenZhenRiZhi_MuBan_BaoCun_TiShiMingCheng_1, _ucsvMenZhenRiZhi_MuBan_BaoCun_TiShiMingCheng_2},
        {QString(), QString()}, {30, 20}, [this](int result, const QStringList &values) {
            if (result != mrOk)
                return;
            // value() returns an empty string for an index that is not there, so a short list ends
            // in the same error as an empty name.
            const QString name = values.value(0).trimmed();
            if (name.isEmpty()) {
                TjzqFunPack::MessageBox_Error(_ucsvMenZhenRiZhi_MuBan_BaoCun_MingCheng_Error);
                return;
            }
            TVisitRecordData data(*MyDataModule);
            _MenZhenRiZhiMuBanRec t;
            t.USERSN = m_pUSD ? m_pUSD->UserSN : -1;
            t.GONGXIANG = false;
            t.SHIFOUZHONGYI = m_kind.shifouZhongYi;
            t.ZHUSHU = Edit_ZhuSu->text().trimmed();
            t.BINGSHI = TrimRightBlanks(SectionText(QStringLiteral("BINGSHI")));
            t.TIGEJIANCHA = TrimRightBlanks(SectionText(QStringLiteral("TIGEJIANCHA")));
            t.FUZHUJIANCHA = TrimRightBlanks(SectionText(QStringLiteral("FUZHUJIANCHA")));
            t.BIANZHENGFENXI =
                m_kind.shifouZhongYi ? TrimRightBlanks(SectionText(QStringLiteral("BIANZHENGFENXI"))) : QString();
            t.MENZHENZHENDUAN = TrimRightBlanks(SectionText(QStringLiteral("MENZHENZHENDUAN")));
            t.MENZHENCHULI = TrimRightBlanks(SectionText(QStringLiteral("MENZHENCHULI")));
            t.MENZHENYIZHU = Edit_MenZhenYiZhu->text().trimmed();
            t.MINGCHENG = name;
            t.ZIDINGFENLEI = values.value(1).trimmed();
            bool stored = false;
            // Covers both fetching the number and the insert, so a failure in either ends in the
            // same message and the exception does not escape into the dialog's callback.
            try {
                t.LIUSHUISN = data.NewTemplateNumber();
                stored = MyDataModule->MenZhenRiZhiMuBan_ZengJia(m_pUSD, t);
            } catch (const std::exception &) {
                stored = false;
            }
            if (stored)
                TjzqFunPack::MessageBox_Information(_ucsvT_CaoZuo_ChengGong);
            else
                ShowOperationFailed();
        });
}

// Writes the chosen number into the action's data, the place where TaoYongMuBan looks for it, so
// search and submenu share one path.
void TFrame_MenZhenRiZhi_ShuXie::MenuItem_JianSuoMuBanClick()
{
    const std::optional<TRecordTemplateChoice> pick = TPick::RecordTemplate(m_pUSD, m_kind.shifouZhongYi);
    if (!pick)
        return;
    MenuItem_JianSuoMuBan->setData(pick->LIUSHUISN);
    TaoYongMuBan(MenuItem_JianSuoMuBan);
}

// Expects the template's LIUSHUISN in the action's data. The templates are read again and searched
// for that number, so one deleted since the menu was built is not found and the editor stays as it
// is.
void TFrame_MenZhenRiZhi_ShuXie::TaoYongMuBan(QAction *sender)
{
    if (!sender)
        return;
    const qint64 number = sender->data().toLongLong();
    m_templates = TVisitRecordData(*MyDataModule).ReadRecordTemplates(m_pUSD ? m_pUSD->UserSN : -1,
                                                                      m_kind.shifouZhongYi);
    for (int row = 0; row < m_templates.Rows.size(); ++row) {
        if (m_templates.Value(row, QStringLiteral("LIUSHUISN")).toLongLong() != number)
            continue;
        const auto column = [&](const char *name) {
            const QVariant v = m_templates.Value(row, QString::fromLatin1(name));
            // A null column becomes empty text and so clears its section, in line with the
            // template replacing the record instead of being merged into it.
            return v.isNull() ? QString() : v.toString();
        };
        // The template replaces every section; the header, the vital signs
        // and the ICD code stay as they are.
        for (const TRecordSection &s : m_kind.sections) {
            const QString text = column(s.column);
            SetSectionText(QString::fromLatin1(s.column), s.oneLine ? text.trimmed() : TrimRightBlanks(text));
        }
        return;
    }
}

// One menu serves all the preset buttons, so it is emptied and filled for the button's subject
// each time. popup() returns before anything is chosen; the handler therefore holds its own copy
// of the column and knows later which section to fill.
void TFrame_MenZhenRiZhi_ShuXie::ShowBingLiYuShePopupMenu(QPushButton *button, const QString &column,
                                                          const QString &subject)
{
    const int usersn = m_pUSD ? m_pUSD->UserSN : -1;
    TPickMenus::ClearMenu(PupupMenu_KuaiJieXuanZe);
    TPickMenus::CreateBingLiNeiRongYuShePopupMenu(
        PupupMenu_KuaiJieXuanZe, nullptr, [usersn, subject] { return MyDataModule->ReadRecordPresetsForMenu(usersn, subject); },
        [this, column](QAction *item) { pickPreset(column, item->text()); }, subject,
        m_CurrentPatientData.aac003.toString().trimmed());
    PupupMenu_KuaiJieXuanZe->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(button).toPoint());
}

// A one-line section is replaced by the preset, a memo is continued. If a memo holds "cough "
// followed by an empty line, picking "fever" removes the line break and gives "cough fever ". The
// closing blank separates the next pick and is trimmed on saving.
void TFrame_MenZhenRiZhi_ShuXie::pickPreset(const QString &column, const QString &text)
{
    QWidget *w = SectionControl(column);
    if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(text);
        return;
    }
    auto *memo = qobject_cast<QPlainTextEdit *>(w);
    if (!memo)
        return;
    // The pick continues the memo's last line, followed by one blank, so
    // that picks in a row read as one sentence.
    QString current = memo->toPlainText();
    while (current.endsWith(QLatin1Char('\n')) || current.endsWith(QLatin1Char('\r')))
        current.chop(1);
    memo->setPlainText(current + text + QLatin1Char(' '));
    // setPlainText has put the cursor at the start; moving it to the end lets the doctor type on
    // after the pick.
    memo->moveCursor(QTextCursor::End);
    // The diagnosis now says more than the entry the ICD code was picked for, so the code is
    // dropped.
    if (column == QStringLiteral("MENZHENZHENDUAN"))
        SetICDCode(QString());
}
