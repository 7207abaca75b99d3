/*
 * Builds and runs a widget that shows and edits one person's archive data, in a Visit and a Desk
 * kind that differ in their fields and in when a photo is stored. ShowPatient fills the card,
 * ClearCard empties it and CardToPatientData reads it back; fields a kind lacks are null pointers,
 * which the shared code skips. While the operator types, the name yields the search code, the ID
 * number the birth date, and the birth date the age. The photo and the member type each remember
 * whether or from what they changed, so that saving can act on the difference. The Visit kind also
 * tracks unsaved changes and shows them as a coloured shadow.
 */
#include "UPatientCard.h"

#include "UGloResourceString.h"
#include "UGloResourceString_Visit.h"
#include "UJZQCalendar.h"
#include "UMainDataModule.h"
#include "UPatientCardData.h"
#include "UPatientCardRules.h"
#include "UPickMenus.h"
#include "UPickerLaunchers.h"
#include "UPictureFile.h"
#include "UShiPinCaiJiFrm.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QPainter>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardPaths>

namespace {

constexpr QRgb kGold = 0xFFFFD700;
// Opaque ARGB values; paintEvent replaces the alpha while it draws the fade.
constexpr QRgb kUnsavedShadow = 0xFF0000FF;
constexpr QRgb kSavedShadow = 0xFF000000;

// One responder shared by all cards, empty until SetPictureFileResponder assigns it. Returning a
// reference lets the setter write to it.
TPatientCard::TPictureFileResponder &pictureFileResponder()
{
    static TPatientCard::TPictureFileResponder responder;
    return responder;
}

// This list and the three after it only offer suggestions: their boxes are editable, so other text
// is accepted and stored too.
const QStringList kProfessions{QStringLiteral("工人"), QStringLiteral("务农"), QStringLiteral("教师"),
                               QStringLiteral("医护"), QStringLiteral("退休"), QStringLiteral("儿童"),
                               QStringLiteral("学生"), QStringLiteral("新业态"), QStringLiteral("服务业"),
                               QStringLiteral("技术行业"), QStringLiteral("职员"), QStringLiteral("公职人员"),
                               QStringLiteral("自由职业")};
const QStringList kRelations{QStringLiteral("夫妻"), QStringLiteral("父子"), QStringLiteral("父女"), QStringLiteral("母子"),
                             QStringLiteral("母女"), QStringLiteral("祖孙"), QStringLiteral("兄弟"), QStringLiteral("姐妹"),
                             QStringLiteral("同事"), QStringLiteral("朋友"), QStringLiteral("亲戚"), QStringLiteral("其它")};
const QStringList kAllergies{QStringLiteral("未述过敏药物"), QStringLiteral("有青霉素过敏史"),
                             QStringLiteral("有磺胺药物过敏史"), QStringLiteral("有镇静安眠药物过敏史")};
const QStringList kPastIllnesses{QStringLiteral("未述既往病史"), QStringLiteral("有腹部手术史"),
                                 QStringLiteral("有胸部手术史"), QStringLiteral("有头部手术史"),
                                 QStringLiteral("患高血压病"), QStringLiteral("患糖尿病"), QStringLiteral("患冠心病"),
                                 QStringLiteral("患痛风")};
// A closed list, like the Rh groups below: a stored value not spelled exactly like an entry shows
// as no selection.
const QStringList kAboGroups{QString(), QStringLiteral("未查"), QStringLiteral("A型"), QStringLiteral("B型"),
                             QStringLiteral("O型"), QStringLiteral("AB型")};
const QStringList kRhGroups{QString(), QStringLiteral("未查"), QStringLiteral("阳性"), QStringLiteral("阴性")};
// The order matters: fillZodiacMenu takes entry animal - 1 for animals 1 to 12 and asks
// ZodiacYears for the same number.
const QStringList kZodiac{QStringLiteral("鼠年出生"), QStringLiteral("牛年出生"), QStringLiteral("虎年出生"),
                          QStringLiteral("兔年出生"), QStringLiteral("龙年出生"), QStringLiteral("蛇年出生"),
                          QStringLiteral("马年出生"), QStringLiteral("羊年出生"), QStringLiteral("猴年出生"),
                          QStringLiteral("鸡年出生"), QStringLiteral("狗年出生"), QStringLiteral("猪年出生")};

QStringList ethnicities()
{
    // The clinic's list, spelled exactly as the archives hold it.
    QStringList list{QString()};
    // One string split at the commas and appended after the blank entry, so an entry cannot
    // contain a comma itself.
    list << QString::fromUtf8(
                "汉族,蒙族,回族,藏族,维吾尔族,苗族,彝族,壮族,布依族,朝鲜族,满族,侗族,瑶族,白族,土家族,哈尼族,哈萨克族,"
                "傣族,黎族,僳僳族,佤族,畲族,高山族,拉祜族,水族,东乡族,纳西族,景颇族,柯尔克孜族,土族,达翰尔族,仫佬族,羌族,"
                "布朗族,撒拉族,毛难族,仡栳族,锡伯族,阿昌族,普米族,塔克族,怒族,乌孜别克族,俄罗斯族,鄂温克族,崩龙族,保安族,"
                "裕固族,京族,塔塔尔族,独龙族,鄂伦春族,赫哲族,门巴族,珞巴族,基诺族,其它,外国血统")
                .split(QLatin1Char(','));
    return list;
}

// An unset value and a database NULL both become an empty field.
QString textOf(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Zero, negative, NULL and non-numeric values all give a blank field; 65.5 becomes "65.50".
QString measureText(const QVariant &v)
{
    const double d = v.toDouble();
    return d > 0 ? QString::number(d, 'f', 2) : QString();
}

} // namespace

void TPatientCard::SetPictureFileResponder(TPictureFileResponder responder)
{
    // Replaces the responder for every card at once; an empty one brings the file dialog back.
    pictureFileResponder() = std::move(responder);
}

// Keeps the object names of the two kinds apart: kind "Edit" and column "AAC003" give
// "Edit_AAC003" on the Visit card and "Edit_2_AAC003" on the Desk card.
QString TPatientCard::name(const char *kind, const char *column) const
{
    return QString::fromLatin1(kind) + (m_kind == TPatientCardKind::Desk ? QStringLiteral("_2_") : QStringLiteral("_"))
        + QString::fromLatin1(column);
}

// Lays the fields out in a grid row by row, then builds the photo and the menus, and connects the
// typing handlers last. Order within the grid follows the code, so moving a block moves its row on
// the card.
TPatientCard::TPatientCard(TPatientCardKind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    const bool visit = kind == TPatientCardKind::Visit;
    setObjectName(visit ? QStringLiteral("PatientCard") : QStringLiteral("PatientCard_2"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Captured by reference in the add helper, so each ++row below moves the following fields to
    // the next line.
    int row = 0;
    // Puts the label in the given column and the control in the one after it. Columns 0 to 3 hold
    // two label and field pairs; a span of 3 from column 0 makes the control cover columns 1 to 3.
    const auto add = [&](const QString &label, QWidget *control, int column = 0, int span = 1) {
        auto *l = new QLabel(label, this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(l, row, column);
        grid->addWidget(control, row, column + 1, 1, span);
    };
    const auto edit = [&](const char *column) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name("Edit", column));
        return e;
    };
    const auto combo = [&](const char *kindName, const char *column, const QStringList &items, bool editable) {
        auto *c = new QComboBox(this);
        c->setObjectName(name(kindName, column));
        c->setEditable(editable);
        c->addItems(items);
        // Filling the box selects its first entry; without this reset an untouched card would
        // already carry a value.
        c->setCurrentIndex(-1);
        if (editable)
            c->setEditText(QString());
        return c;
    };

    Edit_AAC003 = edit("AAC003");
    Edit_AAC003->setMaxLength(50);
    if (!visit)
        Edit_AAC003->setPlaceholderText(QStringLiteral("必填"));
    // The entries are the database values themselves, so the shown text can be stored as it is and
    // found again with findText.
    ComboBox_XB = combo("ComboBox", "XB", {_dbFieldValue_SEX_Male, _dbFieldValue_SEX_Female}, false);
    add(visit ? QStringLiteral("姓      名") : QStringLiteral("人员姓名"), Edit_AAC003);
    add(visit ? QStringLiteral("性      别") : QStringLiteral("性  别"), ComboBox_XB, 2);
    ++row;

    Edit_AAC002 = edit("AAC002");
    Edit_AAC002->setMaxLength(18);
    // Checks only which characters may be typed. Text set from code is not validated, so an
    // archived number appears as stored, cut to 18 characters at most.
    Edit_AAC002->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9Xx]*")), Edit_AAC002));
    if (!visit)
        Edit_AAC002->setPlaceholderText(QStringLiteral("采集身份证号可识别重复人员"));
    // The Visit card leaves column 3 free for the check button added below.
    add(QStringLiteral("身份证号"), Edit_AAC002, 0, visit ? 2 : 3);
    if (visit) {
        Button_JiaoYan = new QPushButton(QStringLiteral("校验"), this);
        Button_JiaoYan->setObjectName(QStringLiteral("Button_JiaoYan"));
        // Otherwise, inside a dialog, pressing Enter in a field could trigger the check.
        Button_JiaoYan->setAutoDefault(false);
        grid->addWidget(Button_JiaoYan, row, 3);
        connect(Button_JiaoYan, &QPushButton::clicked, this, &TPatientCard::Button_JiaoYanClick);
    }
    ++row;

    Edit_CSRQ = edit("CSRQ");
    // Eight digits as yyyyMMdd. Whether they form a real date is decided in BirthDateChanged while
    // typing and in CardToPatientData on reading.
    Edit_CSRQ->setMaxLength(8);
    Edit_CSRQ->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit_CSRQ));
    Edit_CSRQ->setPlaceholderText(QStringLiteral("形如20200501"));
    DropDownEditButton_CSRQ = Edit_CSRQ->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    DropDownEditButton_CSRQ->setObjectName(name("DropDownEditButton", "CSRQ"));
    connect(DropDownEditButton_CSRQ, &QAction::triggered, this, &TPatientCard::ShowBirthDateMenu);
    Edit_NianLing = edit("NianLing");
    // Derived from the birth date and never read back into the patient data.
    Edit_NianLing->setReadOnly(true);
    add(QStringLiteral("出生日期"), Edit_CSRQ);
    // Placed without the helper because the age has no label; it takes columns 2 and 3 of the
    // birth date's row.
    grid->addWidget(Edit_NianLing, row, 2, 1, 2);
    ++row;

    Edit_LXDZ_TXDZ = edit("LXDZ_TXDZ");
    Edit_LXDZ_TXDZ->setMaxLength(100);
    add(QStringLiteral("通讯地址"), Edit_LXDZ_TXDZ, 0, 3);
    ++row;
    if (!visit) {
        Edit_LXDZ_HJDZ = edit("LXDZ_HJDZ");
        Edit_LXDZ_HJDZ->setMaxLength(100);
        add(QStringLiteral("户籍地址"), Edit_LXDZ_HJDZ, 0, 3);
        ++row;
    }
    // The Visit card has no registered address, so that pointer is null and skipped. Each action
    // captures its own field, which lets both share one menu.
    for (QLineEdit *address : {Edit_LXDZ_TXDZ, Edit_LXDZ_HJDZ}) {
        if (!address)
            continue;
        QAction *preset = address->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                             QLineEdit::TrailingPosition);
        preset->setObjectName(address->objectName() + QStringLiteral("_YuShe"));
        preset->setToolTip(QStringLiteral("地址预设"));
        connect(preset, &QAction::triggered, this, [this, address] { ShowAddressPresets(address); });
    }

    Edit_LXDH = edit("LXDH");
    Edit_LXDH->setMaxLength(50);
    // Allows several numbers in one field, with brackets, plus signs, hyphens, commas and
    // semicolons.
    Edit_LXDH->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9();,+\\-]*")), Edit_LXDH));
    Edit_JSM = edit("JSM");
    // On the Desk card this limit is also what shortens the search code made from a long name.
    Edit_JSM->setMaxLength(10);
    add(QStringLiteral("联系电话"), Edit_LXDH);
    add(QStringLiteral("检  索  码"), Edit_JSM, 2);
    ++row;
    Edit_BM1 = edit("BM1");
    Edit_BM2 = edit("BM2");
    Edit_BM1->setMaxLength(50);
    Edit_BM2->setMaxLength(50);
    add(QStringLiteral("自定码1"), Edit_BM1);
    add(QStringLiteral("自定码2"), Edit_BM2, 2);
    ++row;
    Edit_CARD_SBK = edit("CARD_SBK");
    Edit_CARD_HYK = edit("CARD_HYK");
    Edit_CARD_SBK->setMaxLength(100);
    Edit_CARD_HYK->setMaxLength(100);
    add(QStringLiteral("社保卡号"), Edit_CARD_SBK);
    add(QStringLiteral("会员卡号"), Edit_CARD_HYK, 2);
    ++row;
    // From here the kinds part: the Desk card has one more card number, the Visit card has
    // occupation, contact person, allergies and past illnesses.
    if (!visit) {
        Edit_CARD_QT = edit("CARD_QT");
        Edit_CARD_QT->setMaxLength(100);
        add(QStringLiteral("其他卡号"), Edit_CARD_QT);
        ++row;
    } else {
        ComboEdit_PROFESSIONAL = combo("ComboEdit", "PROFESSIONAL", kProfessions, true);
        ComboEdit_PROFESSIONAL->lineEdit()->setMaxLength(20);
        Edit_WORKPLACE = edit("WORKPLACE");
        Edit_WORKPLACE->setMaxLength(100);
        add(QStringLiteral("职业"), ComboEdit_PROFESSIONAL);
        add(QStringLiteral("工作单位"), Edit_WORKPLACE, 2);
        ++row;
        Edit_CONTACTPERSON = edit("CONTACTPERSON");
        Edit_CONTACTPERSON->setMaxLength(50);
        ComboEdit_CONTACTPERSONRELATION = combo("ComboEdit", "CONTACTPERSONRELATION", kRelations, true);
        ComboEdit_CONTACTPERSONRELATION->lineEdit()->setMaxLength(20);
        add(QStringLiteral("联  系  人"), Edit_CONTACTPERSON);
        add(QStringLiteral("关系"), ComboEdit_CONTACTPERSONRELATION, 2);
        ++row;
        ComboEdit_ALLERGYDRUG = combo("ComboEdit", "ALLERGYDRUG", kAllergies, true);
        ComboEdit_ALLERGYDRUG->lineEdit()->setMaxLength(200);
        add(QStringLiteral("过敏药物"), ComboEdit_ALLERGYDRUG, 0, 3);
        ++row;
        ComboEdit_PASTILLNESS = combo("ComboEdit", "PASTILLNESS", kPastIllnesses, true);
        ComboEdit_PASTILLNESS->lineEdit()->setMaxLength(200);
        add(QStringLiteral("既往病史"), ComboEdit_PASTILLNESS, 0, 3);
        ++row;
    }
    ComboEdit_MINZU = combo("ComboEdit", "MINZU", ethnicities(), true);
    ComboEdit_MINZU->lineEdit()->setMaxLength(10);
    ComboEdit_MINZU->setMaxVisibleItems(20);
    add(visit ? QStringLiteral("民族") : QStringLiteral("民     族"), ComboEdit_MINZU);
    // Created empty; TianChongHuiYuanLeiXing fills it at the end of the constructor and again for
    // each person shown.
    ComboBox_HuiYuanLeiXing = combo("ComboBox", "HuiYuanLeiXing", {}, false);
    add(QStringLiteral("会员类型"), ComboBox_HuiYuanLeiXing, 2);
    ++row;
    // Limits only the characters; CardWeight and CardHeight turn the text into values when the
    // card is read.
    const QRegularExpression measure(QStringLiteral("[0-9.\\-]*"));
    Edit_TIZHONG = edit("TIZHONG");
    Edit_SHENGAO = edit("SHENGAO");
    for (QLineEdit *e : {Edit_TIZHONG, Edit_SHENGAO}) {
        // Exactly enough for a height as measureText writes it: "170.00" has six characters.
        e->setMaxLength(6);
        e->setValidator(new QRegularExpressionValidator(measure, e));
    }
    Edit_TIZHONG->setPlaceholderText(visit ? QStringLiteral("单位千克") : QStringLiteral("千克"));
    Edit_SHENGAO->setPlaceholderText(visit ? QStringLiteral("单位厘米") : QStringLiteral("厘米"));
    add(QStringLiteral("体重"), Edit_TIZHONG);
    add(QStringLiteral("身高"), Edit_SHENGAO, 2);
    ++row;
    if (!visit) {
        ComboBox_ABOXUEXING = combo("ComboBox", "ABOXUEXING", kAboGroups, false);
        ComboBox_RHXUEXING = combo("ComboBox", "RHXUEXING", kRhGroups, false);
        add(QStringLiteral("ABO血型"), ComboBox_ABOXUEXING);
        add(QStringLiteral("RH血型"), ComboBox_RHXUEXING, 2);
        ++row;
    }

    Image_TouXiang = new QLabel(this);
    Image_TouXiang->setObjectName(name("Image", "TouXiang"));
    Image_TouXiang->setFixedSize(120, 150);
    Image_TouXiang->setAlignment(Qt::AlignCenter);
    Image_TouXiang->setFrameShape(QFrame::StyledPanel);
    Image_TouXiang->setText(QStringLiteral("点击设置头像"));
    Image_TouXiang->setCursor(Qt::PointingHandCursor);
    // The change flag of the photo, written by setPhoto and read by PhotoChangedFlag: 1 after a
    // picture was taken or deleted, 0 after loading or clearing.
    Image_TouXiang->setProperty("Tag", 0);
    // A QLabel has no clicked signal, so eventFilter opens the photo menu.
    Image_TouXiang->installEventFilter(this);
    // Spans five rows in a column of its own, so the picture's height is shared among them and
    // does not stretch a single row.
    grid->addWidget(Image_TouXiang, 0, 4, 5, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // After the last ++row this is an unused row; it takes the surplus height and keeps the fields
    // together at the top.
    grid->setRowStretch(row, 1);

    PopupMenu_TouXiang = new QMenu(this);
    PopupMenu_TouXiang->setObjectName(name("PopupMenu", "TouXiang"));
    const auto item = [](QMenu *menu, const char *objectName, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(objectName));
        return a;
    };
    connect(item(PopupMenu_TouXiang, "MenuItem_ChaKanDaTu", QStringLiteral("查看头像大图")), &QAction::triggered, this,
            &TPatientCard::MenuItem_ChaKanDaTuClick);
    connect(item(PopupMenu_TouXiang, "MenuItem_SheXiangTou", QStringLiteral("连接摄像头采集头像")), &QAction::triggered,
            this, &TPatientCard::MenuItem_SheXiangTouClick);
    connect(item(PopupMenu_TouXiang, "MenuItem_DaoRuTuPian", QStringLiteral("导入图片文件作为头像")), &QAction::triggered,
            this, &TPatientCard::MenuItem_DaoRuTuPianClick);
    connect(item(PopupMenu_TouXiang, "MenuItem_ShanChuTouXiang", QStringLiteral("删除该头像")), &QAction::triggered,
            this, &TPatientCard::MenuItem_ShanChuTouXiangClick);

    PopupMenu_ChuShengRiQi = new QMenu(this);
    PopupMenu_ChuShengRiQi->setObjectName(name("PopupMenu", "ChuShengRiQi"));
    connect(item(PopupMenu_ChuShengRiQi, "MenuItem_NongLi", QStringLiteral("输入农历出生日期转换公历日期")),
            &QAction::triggered, this, &TPatientCard::MenuItem_NongLiClick);
    MenuItem_ShengXiao = PopupMenu_ChuShengRiQi->addMenu(QStringLiteral("根据生肖推测出生年月"));
    MenuItem_ShengXiao->setObjectName(QStringLiteral("MenuItem_ShengXiao"));
    // Filled again at each opening, so the years offered follow the current date even if the
    // program runs past New Year.
    connect(PopupMenu_ChuShengRiQi, &QMenu::aboutToShow, this, &TPatientCard::fillZodiacMenu);
    fillZodiacMenu();
    PopupMenu_DiZhi = new QMenu(this);
    PopupMenu_DiZhi->setObjectName(name("PopupMenu", "DiZhi"));

    connect(Edit_AAC003, &QLineEdit::textEdited, this, &TPatientCard::NameTyping);
    connect(Edit_AAC002, &QLineEdit::textEdited, this, &TPatientCard::IDTyping);
    connect(Edit_CSRQ, &QLineEdit::textChanged, this, &TPatientCard::BirthDateChanged);
    // textEdited is emitted for typing, not for setText, so loading a person does not mark the
    // card. The name and ID fields are left out because their own handlers set the mark.
    // findChildren also finds the line edits inside the editable combo boxes, so typing there
    // counts too.
    if (visit) {
        // Typing marks the card unsaved; the sex and the member type do not.
        for (QLineEdit *e : findChildren<QLineEdit *>())
            if (e != Edit_AAC003 && e != Edit_AAC002 && e != Edit_NianLing)
                connect(e, &QLineEdit::textEdited, this, [this] { SheZhiWeiCunPanBiaoJi(true); });
    }
    // The empty field has not emitted textChanged yet, so the age text has to be set once by hand.
    BirthDateChanged();
    // No person yet: the box starts with the non-member entry selected.
    TianChongHuiYuanLeiXing(-1);
}

// Only points at the control with a balloon and a glow. It does not stop the caller: NameTyping
// carries on after it, while CardToPatientData returns on its own.
void TPatientCard::refuse(QWidget *control, const QString &message, double seconds)
{
    TjzqFunPack::BaloonPopup(window(), control, message, TPlacement::Right);
    TjzqFunPack::AppendGlowEffect(control, seconds, kGold);
}

// The Visit card names the patient as loaded, so a half-typed change of name does not reach the
// picture viewer or the address presets; the Desk card uses the text as typed.
QString TPatientCard::patientName() const
{
    return m_kind == TPatientCardKind::Visit ? m_loadedName.trimmed() : Edit_AAC003->text().trimmed();
}

void TPatientCard::SheZhiWeiCunPanBiaoJi(bool unsaved)
{
    m_unsaved = unsaved;
    // Schedules a repaint, as the shadow colour depends on the flag.
    update();
}

QRgb TPatientCard::ShadowColor() const
{
    return m_unsaved ? kUnsavedShadow : kSavedShadow;
}

void TPatientCard::paintEvent(QPaintEvent *)
{
    // The card's shadow: blue while there are unsaved changes, black
    // otherwise, fading out from the card's edge.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour = QColor::fromRgba(ShadowColor());
    // Four outlines from the inside out, inset by 3.5, 2.5, 1.5 and 0.5 pixels with alpha 140,
    // 108, 76 and 44. The half pixels centre the one-pixel lines on the pixel grid.
    for (int i = 0; i < 4; ++i) {
        colour.setAlpha(140 - 32 * i);
        p.setPen(QPen(colour, 1));
        p.drawRoundedRect(QRectF(rect()).adjusted(3.5 - i, 3.5 - i, -3.5 + i, -3.5 + i), 6, 6);
    }
}

// Derives the search code from the name. The Desk card does nothing else; the Visit card also
// warns when no patient is on display and marks the card unsaved.
void TPatientCard::NameTyping()
{
    const QString typed = Edit_AAC003->text().trimmed();
    if (m_kind == TPatientCardKind::Desk) {
        Edit_JSM->setText(TjzqFunPack::jzqGetHZPinYin(typed));
        return;
    }
    // A warning only: the typed text stays and the steps below still run. The new-patient button
    // glows as well if the card was given one.
    if (m_aac001 <= 0) {
        refuse(Edit_AAC003, _ucsvPatientDataFrm_Save_NULLError, 0);
        if (m_newPatientButton)
            TjzqFunPack::AppendGlowEffect(m_newPatientButton, 6, kGold);
    }
    SheZhiWeiCunPanBiaoJi(true);
    // On the Visit card, emptying the name keeps the previous search code.
    if (!typed.isEmpty())
        Edit_JSM->setText(TjzqFunPack::jzqGetHZPinYin(typed).left(10));
}

void TPatientCard::IDTyping()
{
    // Empty as long as no birth date can be taken from the number; the date already in the field
    // is then kept. Setting a new one emits textChanged, which updates the age.
    const QString birth = BirthDateTextOfID(Edit_AAC002->text());
    if (!birth.isEmpty())
        Edit_CSRQ->setText(birth);
    if (m_kind == TPatientCardKind::Visit)
        SheZhiWeiCunPanBiaoJi(true);
}

void TPatientCard::Button_JiaoYanClick()
{
    // Upper case, so a final x and X are checked alike. Any answer other than "OK" is shown to the
    // operator as the message.
    const QString answer = TjzqFunPack::IDVerifyOK(Edit_AAC002->text().trimmed().toUpper());
    if (answer != QStringLiteral("OK")) {
        refuse(Edit_AAC002, answer, 3);
        return;
    }
    // Reached only after a passed check, so the date replaces whatever was typed before.
    Edit_CSRQ->setText(BirthDateTextOfID(Edit_AAC002->text()));
}

void TPatientCard::BirthDateChanged()
{
    QDate date;
    // Every other class of text, an empty field included, shows the error text in place of the
    // age.
    if (ClassifyBirthDateText(Edit_CSRQ->text(), &date) == TBirthDateText::Valid)
        Edit_NianLing->setText(TjzqFunPack::jzqConvertBirthdayToAge(date));
    else
        Edit_NianLing->setText(_ucsvT_Person_Birthday_CuoWu);
}

void TPatientCard::fillZodiacMenu()
{
    // The menu is filled repeatedly; without clearing, the caption and the animals would pile up
    // at each opening.
    MenuItem_ShengXiao->clear();
    QAction *header = MenuItem_ShengXiao->addAction(QStringLiteral("生肖出生年份"));
    // Disabled because it is a caption, not a choice.
    header->setEnabled(false);
    const int currentYear = QDate::currentDate().year();
    for (int animal = 1; animal <= 12; ++animal) {
        QMenu *sub = MenuItem_ShengXiao->addMenu(kZodiac[animal - 1]);
        for (const TZodiacYear &y : ZodiacYears(animal, currentYear)) {
            QAction *a = sub->addAction(y.text);
            a->setData(y.year);
            // The year is copied into the handler, since y refers to a list that is gone when the
            // operator clicks.
            connect(a, &QAction::triggered, this, [this, year = y.year] { ZodiacYearChosen(year); });
        }
    }
}

void TPatientCard::ShowBirthDateMenu()
{
    PopupMenu_ChuShengRiQi->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(Edit_CSRQ).toPoint());
}

void TPatientCard::ZodiacYearChosen(int year)
{
    // Written in the same eight-digit form as typed text, so the age follows through textChanged.
    Edit_CSRQ->setText(ZodiacBirthDate(year, QDate::currentDate()).toString(QStringLiteral("yyyyMMdd")));
}

void TPatientCard::MenuItem_NongLiClick()
{
    TjzqParam answer;
    if (TjzqFunPack::DoInputBox(eIT_Date, QDateTime::currentDateTime(), QVariant(), _ucsvPatientDataFrm_NongLiChuShengRiQi,
                                &answer)
        != mrOk)
        return;
    // The box returns an ordinary date, but its numbers are read as a lunar date: with 2020-05-01,
    // the values 2020, 5 and 1 go to the conversion.
    const QDate lunar = answer.val1.toDate();
    const QDate greg = TJZQCalendar::ToGreg(quint16(lunar.year()), quint16(lunar.month()), quint16(lunar.day()), false);
    // An invalid date converts to an empty string, so a failed conversion would clear the field.
    Edit_CSRQ->setText(greg.toString(QStringLiteral("yyyyMMdd")));
}

void TPatientCard::ShowAddressPresets(QLineEdit *address)
{
    const int usersn = m_pUSD ? m_pUSD->UserSN : -1;
    // Both address fields share this menu, and its entries capture the field they write to. Old
    // entries must go, or a choice could land in the other address.
    TPickMenus::ClearMenu(PopupMenu_DiZhi);
    // Takes the presets through one callback and the choice through another; the user number is
    // copied for the first, -1 standing for no user data.
    TPickMenus::CreateBingLiNeiRongYuShePopupMenu(
        PopupMenu_DiZhi, nullptr,
        [usersn] { return MyDataModule->ReadRecordPresetsForMenu(usersn, _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi); },
        [this, address](QAction *item) {
            // Setting text from code does not emit textEdited, so the Visit card has to be marked
            // unsaved explicitly below.
            address->setText(item->text());
            if (m_kind == TPatientCardKind::Visit)
                SheZhiWeiCunPanBiaoJi(true);
        },
        _dbFieldValue_BingLiYuShe_KeMu_RenYuanDiZhi, patientName());
    PopupMenu_DiZhi->popup(TjzqFunPack::GetControlPopupMenu_PopupPointF(address).toPoint());
}

// --- filling and reading -------------------------------------------------------

void TPatientCard::ShowPatient(const TPatientData &pd)
{
    // -1 stands for no person on display; the other methods test for values of 0 or less.
    m_aac001 = pd.aac001.isValid() ? pd.aac001.toLongLong() : -1;
    m_loadedName = textOf(pd.aac003);
    Edit_AAC003->setText(textOf(pd.aac003));
    // findText returns -1 for an empty or unknown value, which clears the selection and so removes
    // the previous person's.
    ComboBox_XB->setCurrentIndex(ComboBox_XB->findText(textOf(pd.xb)));
    Edit_AAC002->setText(textOf(pd.aac002));
    const QDateTime birth = pd.csrq.toDateTime();
    Edit_CSRQ->setText(birth.isValid() ? birth.toString(QStringLiteral("yyyyMMdd")) : QString());
    // Called directly because setText emits nothing when the text is unchanged, as with two people
    // born on the same day or two without a date.
    BirthDateChanged();
    // The pairs cover both kinds; the loop below skips the fields this card does not have.
    const QVector<QPair<QLineEdit *, QVariant>> texts{
        {Edit_LXDZ_TXDZ, pd.lxdz_txdz}, {Edit_LXDZ_HJDZ, pd.lxdz_hjdz}, {Edit_LXDH, pd.lxdh},
        {Edit_JSM, pd.jsm},             {Edit_BM1, pd.bm1},             {Edit_BM2, pd.bm2},
        {Edit_CARD_SBK, pd.card_sbk},   {Edit_CARD_HYK, pd.card_hyk},   {Edit_CARD_QT, pd.card_qt},
        {Edit_WORKPLACE, pd.WorkPlace}, {Edit_CONTACTPERSON, pd.ContactPerson}};
    for (const auto &[edit, value] : texts)
        if (edit)
            edit->setText(textOf(value));
    const QVector<QPair<QComboBox *, QVariant>> editable{{ComboEdit_PROFESSIONAL, pd.Professional},
                                                         {ComboEdit_CONTACTPERSONRELATION, pd.ContactPersonRelation},
                                                         {ComboEdit_ALLERGYDRUG, pd.AllergyDrug},
                                                         {ComboEdit_PASTILLNESS, pd.PastIllness},
                                                         {ComboEdit_MINZU, pd.MinZu}};
    // Sets the text, not an index, so archive values outside the suggestion list are shown as
    // well.
    for (const auto &[combo, value] : editable)
        if (combo)
            combo->setEditText(textOf(value));
    if (ComboBox_ABOXUEXING)
        ComboBox_ABOXUEXING->setCurrentIndex(ComboBox_ABOXUEXING->findText(textOf(pd.ABOXueXing)));
    if (ComboBox_RHXUEXING)
        ComboBox_RHXUEXING->setCurrentIndex(ComboBox_RHXUEXING->findText(textOf(pd.RHXueXing)));
    Edit_TIZHONG->setText(measureText(pd.TiZhong));
    Edit_SHENGAO->setText(measureText(pd.ShenGao));
    // Also resets the remembered member type, against which a later save compares.
    TianChongHuiYuanLeiXing(m_aac001);
    // Done before reading the stored photo: if there is none or it cannot be decoded, the
    // placeholder remains and not the previous person's face.
    setPhoto(QImage(), false);
    if (m_aac001 > 0) {
        QBuffer stored;
        if (MyDataModule->RenYuan_TouXiangDuQu(m_pUSD, m_aac001, stored)) {
            QImage picture;
            if (picture.loadFromData(stored.data()))
                setPhoto(picture, false);
        }
    }
    // Comes last, so a freshly loaded card counts as saved.
    SheZhiWeiCunPanBiaoJi(false);
}

void TPatientCard::ClearCard()
{
    // This also empties the age and the line edits inside the editable combo boxes.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->clear();
    for (QComboBox *c : findChildren<QComboBox *>()) {
        c->setCurrentIndex(-1);
        if (c->isEditable())
            c->setEditText(QString());
    }
    m_aac001 = -1;
    m_loadedName.clear();
    setPhoto(QImage(), false);
    // The loop above removed the selection from the member type box too, so it is rebuilt with
    // non-member selected. The unsaved mark is not touched in this method.
    TianChongHuiYuanLeiXing(-1);
    // The loop may clear the age after the birth date's signal has set it, hence this repeat.
    BirthDateChanged();
}

// Copies the card into pd. The birth date is checked before anything is written, so on false pd is
// exactly as the caller passed it.
bool TPatientCard::CardToPatientData(TPatientData &pd, bool newArchive)
{
    bool refused = false;
    // Three outcomes: refused, a date, or neither. In the last case pd.csrq is not assigned: it
    // stays empty on the Desk card and keeps the caller's value on the Visit card.
    const std::optional<QDateTime> birth =
        CardBirthDate(Edit_CSRQ->text(), newArchive, QDateTime::currentDateTime(), &refused);
    if (refused) {
        refuse(Edit_CSRQ, _ucsvPatientDataFrm_Save_ChuShengRiQiError, 6);
        return false;
    }
    const bool desk = m_kind == TPatientCardKind::Desk;
    if (desk) {
        // The Desk card starts from an empty record and carries only the key over. The Visit card
        // writes into the caller's data, so fields it does not show survive.
        const QVariant key = pd.aac001;
        pd.EmptyAllValues();
        pd.aac001 = key;
    }
    pd.aac003 = Edit_AAC003->text().trimmed();
    // With nothing selected the sex in pd is left alone.
    if (ComboBox_XB->currentIndex() >= 0)
        pd.xb = ComboBox_XB->currentText();
    // Only the Desk card turns a final x into X here; the Visit card passes the number as typed,
    // trimmed.
    pd.aac002 = desk ? Edit_AAC002->text().trimmed().toUpper() : Edit_AAC002->text().trimmed();
    if (birth)
        pd.csrq = *birth;
    // Each pair binds a member of TPatientData to its field, so one loop handles both kinds. A new
    // text field needs an entry here and one in ShowPatient.
    const QVector<QPair<QVariant TPatientData::*, QLineEdit *>> texts{
        {&TPatientData::lxdz_txdz, Edit_LXDZ_TXDZ},  {&TPatientData::lxdz_hjdz, Edit_LXDZ_HJDZ},
        {&TPatientData::lxdh, Edit_LXDH},            {&TPatientData::jsm, Edit_JSM},
        {&TPatientData::bm1, Edit_BM1},              {&TPatientData::bm2, Edit_BM2},
        {&TPatientData::card_sbk, Edit_CARD_SBK},    {&TPatientData::card_hyk, Edit_CARD_HYK},
        {&TPatientData::card_qt, Edit_CARD_QT},      {&TPatientData::WorkPlace, Edit_WORKPLACE},
        {&TPatientData::ContactPerson, Edit_CONTACTPERSON}};
    // A field the card lacks is skipped, not written as empty text: on the Visit card lxdz_hjdz
    // and card_qt keep their values.
    for (const auto &[field, edit] : texts)
        if (edit)
            pd.*field = edit->text().trimmed();
    const QVector<QPair<QVariant TPatientData::*, QComboBox *>> combos{
        {&TPatientData::Professional, ComboEdit_PROFESSIONAL},
        {&TPatientData::ContactPersonRelation, ComboEdit_CONTACTPERSONRELATION},
        {&TPatientData::AllergyDrug, ComboEdit_ALLERGYDRUG},
        {&TPatientData::PastIllness, ComboEdit_PASTILLNESS},
        {&TPatientData::MinZu, ComboEdit_MINZU},
        {&TPatientData::ABOXueXing, ComboBox_ABOXUEXING},
        {&TPatientData::RHXueXing, ComboBox_RHXUEXING}};
    // currentText gives the typed text of an editable box and the selected entry of a plain one,
    // or an empty string when nothing is selected.
    for (const auto &[field, combo] : combos)
        if (combo)
            pd.*field = combo->currentText().trimmed();
    pd.TiZhong = CardWeight(Edit_TIZHONG->text());
    pd.ShenGao = CardHeight(Edit_SHENGAO->text());
    return true;
}

// --- member type ----------------------------------------------------------------

void TPatientCard::TianChongHuiYuanLeiXing(qint64 aac001)
{
    // Starts as non-member and is overwritten only when a person is looked up, which needs the
    // data module and an id of at least 1.
    QString current = _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan;
    ComboBox_HuiYuanLeiXing->clear();
    ComboBox_HuiYuanLeiXing->addItem(_dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan,
                                     _dbFieldValue_HuiYuanLeiXing_Dummy_FeiHuiYuan);
    if (MyDataModule) {
        if (aac001 >= 1) {
            QString typeName;
            Money percent;
            MyDataModule->HuiYuan_HuoQuGeRenXinXi(int(aac001), typeName, current, percent);
        }
        // The current type is passed along with the request; each choice shows its name and
        // carries its number as data.
        for (const TMemberTypeChoice &t : TPatientCardData(*MyDataModule).ReadMemberTypeChoices(current))
            ComboBox_HuiYuanLeiXing->addItem(t.HUIYUANLEIXINGMINGCHENG, t.HUIYUANLEIXINGHAO);
    }
    // If the current type is not among the entries, findData gives -1 and qMax falls back to entry
    // 0, the non-member.
    ComboBox_HuiYuanLeiXing->setCurrentIndex(qMax(0, ComboBox_HuiYuanLeiXing->findData(current)));
    // Remembers the entry selected at filling time; MemberTypeBefore returns it when the card is
    // saved.
    ComboBox_HuiYuanLeiXing->setProperty("TagString", ComboBox_HuiYuanLeiXing->currentData().toString());
}

QString TPatientCard::MemberTypeBefore() const
{
    return ComboBox_HuiYuanLeiXing->property("TagString").toString();
}

QString TPatientCard::MemberTypeChosen() const
{
    return ComboBox_HuiYuanLeiXing->currentData().toString();
}

bool TPatientCard::ApplyMemberTypeOnSave(qint64 aac001)
{
    // Must run before the box is filled again, because filling overwrites the remembered type and
    // the change could no longer be seen.
    return ApplyMemberTypeChange(*MyDataModule, m_pUSD, int(aac001), MemberTypeBefore(), MemberTypeChosen());
}

// --- photo ------------------------------------------------------------------------

int TPatientCard::PhotoChangedFlag() const
{
    return Image_TouXiang->property("Tag").toInt();
}

void TPatientCard::setPhoto(const QImage &picture, bool changed)
{
    // The full-size picture is kept for storing and for the large view; the label only gets a
    // scaled copy. A picture of 600 by 600 is shown as 120 by 120 in the label of 120 by 150.
    m_photo = picture;
    if (picture.isNull()) {
        Image_TouXiang->setPixmap(QPixmap());
        Image_TouXiang->setText(QStringLiteral("点击设置头像"));
    } else {
        Image_TouXiang->setPixmap(QPixmap::fromImage(picture).scaled(Image_TouXiang->size(), Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation));
    }
    Image_TouXiang->setProperty("Tag", changed ? 1 : 0);
}

void TPatientCard::storePhotoNow()
{
    // The visit kind stores at once, for the patient on display only.
    if (m_kind != TPatientCardKind::Visit || m_aac001 <= 0)
        return;
    // A null pointer in place of a buffer stands for no photo; this is how a deletion reaches the
    // archive.
    if (m_photo.isNull()) {
        MyDataModule->RenYuan_TouXiangXiuGai(m_pUSD, m_aac001, nullptr);
        return;
    }
    // The photo is encoded again as JPEG whatever its source, so an imported PNG is stored as JPEG
    // too.
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    m_photo.save(&jpeg, "JPG");
    jpeg.close();
    MyDataModule->RenYuan_TouXiangXiuGai(m_pUSD, m_aac001, &jpeg);
}

// Stores the photo under an id given by the caller, which suits a person whose id is known only
// after saving.
void TPatientCard::StoreChangedPhoto(qint64 aac001)
{
    // An untouched photo is not written again, so saving other fields does not encode the stored
    // JPEG a second time.
    if (PhotoChangedFlag() <= 0)
        return;
    // Changed and empty means the photo was deleted on the card.
    if (m_photo.isNull()) {
        MyDataModule->RenYuan_TouXiangXiuGai(m_pUSD, aac001, nullptr);
        return;
    }
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    m_photo.save(&jpeg, "JPG");
    jpeg.close();
    MyDataModule->RenYuan_TouXiangXiuGai(m_pUSD, aac001, &jpeg);
}

void TPatientCard::TakePicture(const QImage &picture)
{
    // Camera and file import both end here. The picture must be set first, because storePhotoNow
    // takes it from m_photo. On the Desk card only the flag is set, for StoreChangedPhoto.
    setPhoto(picture, true);
    storePhotoNow();
}

void TPatientCard::DeletePhoto()
{
    // The empty picture is flagged as a change, otherwise StoreChangedPhoto would skip the
    // deletion.
    setPhoto(QImage(), true);
    storePhotoNow();
}

bool TPatientCard::ImportPictureFile(const QString &path)
{
    // Taken by what the file holds, not by its name; a file above the
    // attachment limit is refused unread. A refusal stores nothing.
    const TPictureImport import = ReadJpegOrPngFile(path, kAttachmentMaxBytes);
    // The card keeps its present photo and flag when the file is refused.
    if (!import.ok()) {
        TjzqFunPack::MessageBox_Error(import.error);
        return false;
    }
    TakePicture(import.picture);
    return true;
}

void TPatientCard::MenuItem_DaoRuTuPianClick()
{
    const QString caption = QStringLiteral("选择要导入的图片文件");
    QString path;
    // A responder, if set, supplies the path without opening a dialog. Either way an empty path
    // means nothing was chosen.
    if (pictureFileResponder())
        path = pictureFileResponder()(caption);
    else
        path = QFileDialog::getOpenFileName(this, caption,
                                            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                                            QStringLiteral("JPEG或PNG图像 (*.JPG *.JPEG *.PNG *.jpg *.jpeg *.png)"));
    if (!path.isEmpty())
        ImportPictureFile(path);
}

void TPatientCard::MenuItem_SheXiangTouClick()
{
    // Declared before the camera window, which holds a pointer to it, so the picture outlives the
    // window. It is used only after mrOk and if it is not empty.
    QImage picture;
    TShiPinCaiJiFrm camera(this, &picture);
    if (camera.exec() == mrOk && !picture.isNull())
        TakePicture(picture);
}

void TPatientCard::MenuItem_ShanChuTouXiangClick()
{
    // The Visit card needs a patient on display, since the deletion is written at once; the Desk
    // card needs a photo on the card.
    if (m_kind == TPatientCardKind::Visit ? m_aac001 <= 0 : m_photo.isNull())
        return;
    DeletePhoto();
}

void TPatientCard::MenuItem_ChaKanDaTuClick()
{
    if (m_photo.isNull() || (m_kind == TPatientCardKind::Visit && m_aac001 <= 0))
        return;
    // Hands over the address of the card's own full-size picture, not a copy.
    TPickerLaunchers::ShowTuPianChaKanFrm(m_pUSD, &m_photo, patientName(), -1);
}

bool TPatientCard::eventFilter(QObject *watched, QEvent *event)
{
    // Opens the menu at the pointer when any mouse button is released over the photo. Returning
    // true ends the event there; everything else goes to the base class.
    if (watched == Image_TouXiang && event->type() == QEvent::MouseButtonRelease) {
        PopupMenu_TouXiang->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
