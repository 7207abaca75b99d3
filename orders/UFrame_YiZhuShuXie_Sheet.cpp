// The order sheet of the order-writing frame: drawing the rows and group
// titles, reading them back, outlining a row, deleting rows and groups, and
// the row editing by mouse (dragging names, splitting, self-provided rows,
// amounts).
#include "UFrame_YiZhuShuXie.h"

#include "UGloResourceString.h"
#include "UOrderSheetWidgets.h"
#include "UTextFormat.h"
#include "UjzqFunPack.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Row and title rectangles share this height. Their layouts keep a margin of 2 above and below,
// and the boxes inside are made kRowHeight - 4 high, so 2 + 22 + 2 fills the 26 exactly. The total
// computed in BuildRectangleFromMemTable counts with it too.
constexpr int kRowHeight = 26;
constexpr int kSeparatorHeight = 6;

// The words of the rectangles (their TagString) and their colours.
struct RectangleLook {
    // Points at a string literal, so a RectangleLook can be returned by value with nothing to
    // free.
    const char *word;
    QRgb from;
    QRgb to;
};

// The word returned here does more than pick a look: it becomes the rectangle's TagString, the key
// of the spare pool and what kindOfWord compares against. Each kind therefore needs a word of its
// own.
RectangleLook rowLook(TOrderKind kind)
{
    switch (kind) {
    case TOrderKind::DanYao:
        return {"DanYao", 0xFFCBDAC9, 0xFFF8FEF7};
    case TOrderKind::ZuYao:
        return {"ZuYao", 0xFFDEE8FD, 0xFFFEFDFD};
    case TOrderKind::CaoYao:
        return {"CaoYao", 0xFFCDC7C7, 0xFFFFFFFF};
    case TOrderKind::ZhenLiao:
        return {"ZhenLiao", 0xFFFDEBE9, 0xFFFEFDFD};
    case TOrderKind::JianCha:
        return {"JianCha", 0xFFC4FCF4, 0xFFFEFDFD};
    default:
        return {"JianYan", 0xFFF9D0F8, 0xFFFEFDFD};
    }
}

// Each word must be the kind's word from rowLook followed by "BiaoTi", or kindOfWord can't lead a
// title back to its kind. DanYao has no case because BuildRectangleFromMemTable draws no title for
// it.
RectangleLook titleLook(TOrderKind kind)
{
    switch (kind) {
    case TOrderKind::ZuYao:
        return {"ZuYaoBiaoTi", 0xFFDEE9FD, 0xFFFEFDFD};
    case TOrderKind::CaoYao:
        return {"CaoYaoBiaoTi", 0xFFCDC7C7, 0xFFFFFFFF};
    case TOrderKind::ZhenLiao:
        return {"ZhenLiaoBiaoTi", 0xFFFDEBE9, 0xFFFEFDFD};
    case TOrderKind::JianCha:
        return {"JianChaBiaoTi", 0xFFC4FCF4, 0xFFFEFDFD};
    default:
        return {"JianYanBiaoTi", 0xFFF9D0F8, 0xFFFEFDFD};
    }
}

// The kind a rectangle's word names, and whether it is a title.
TOrderKind kindOfWord(const QString &word, bool &title)
{
    // The suffix is 6 characters long, so "ZuYaoBiaoTi" is cut to its first 11 - 6 = 5, "ZuYao",
    // with title set to true. A word that matches no kind, such as the separator's "FenGeTiao",
    // gives None, which is how the callers skip separators.
    title = word.endsWith(QLatin1String("BiaoTi"));
    const QString base = title ? word.left(word.size() - 6) : word;
    for (TOrderKind k : OrderKind::All())
        if (base == QLatin1String(rowLook(k).word))
            return k;
    return TOrderKind::None;
}

// Tags of the controls of each kind's row: name, unit, amount.
struct RowTags {
    int name, unit, amount;
};
// makeRowControls puts these tags on the controls; bindRow and ScanRectangleDataToMemTable look
// for them. They have to differ from each other within one rectangle, and also from 90 to 93, used
// in rows of every kind, and from the editor tags 104, 123, 133 and 153.
RowTags rowTags(TOrderKind kind)
{
    switch (kind) {
    case TOrderKind::DanYao:
        return {100, 102, 103};
    case TOrderKind::CaoYao:
        return {120, 121, 122};
    case TOrderKind::ZuYao:
        return {130, 131, 132};
    case TOrderKind::ZhenLiao:
        return {150, 151, 152};
    case TOrderKind::JianCha:
        return {170, 171, 172};
    default:
        return {190, 191, 192};
    }
}

// Tags of a title: usage, times per day, days (doses, times), delete.
struct TitleTags {
    int usage, pindu, tianshu, remove;
};
// -1 stands for a control the title of that kind doesn't have. CaoYao, for example, has a usage, a
// number of doses and a delete label but no times per day, so its pindu is -1.
TitleTags titleTags(TOrderKind kind)
{
    switch (kind) {
    case TOrderKind::ZuYao:
        return {140, 141, 142, 143};
    case TOrderKind::CaoYao:
        return {110, -1, 111, 112};
    case TOrderKind::ZhenLiao:
        return {160, -1, 161, 162};
    case TOrderKind::JianCha:
        return {180, -1, -1, 181};
    default:
        return {200, -1, -1, 201};
    }
}

// Hands back the pointer it was given, with its own type, so that a control can be created, named
// and tagged in one expression.
template <class W>
W *tagged(W *w, const char *name, qint64 tag)
{
    w->setObjectName(QString::fromLatin1(name));
    SetTag(w, tag);
    return w;
}

// Mouse events pass through the label to the rectangle beneath it, as if the text were part of the
// background.
QLabel *staticLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

// The parent owns the combo. Title and DanYao usage combos are created here with an empty list and
// text, since bindTitle and bindRow fill them for each group or row.
TComboEdit *usageCombo(QWidget *parent, const char *name, qint64 tag, const QStringList &list, const QString &text,
                       int width)
{
    auto *c = tagged(new TComboEdit(parent), name, tag);
    c->SetItems(list);
    c->setText(text);
    c->setFixedWidth(width);
    c->setFixedHeight(kRowHeight - 4);
    return c;
}

// The range starts at 1 and QSpinBox clamps to it, so a 0 passed to setValue shows as 1, and a 12
// in a box with a maximum of 8 shows as 8. This holds for later setValue calls in bindTitle as
// well.
QSpinBox *countBox(QWidget *parent, const char *name, qint64 tag, int max, int value)
{
    auto *s = tagged(new QSpinBox(parent), name, tag);
    s->setRange(1, max);
    s->setValue(value);
    s->setFixedWidth(52);
    s->setFixedHeight(kRowHeight - 4);
    return s;
}

QStringList comboItems(const TComboEdit *c)
{
    return c->Items();
}

// The list is built on the first call and shared by all later ones, so returning a reference is
// fine. Its entries reach the title's combo in this order.
const QStringList &examinationAdvice()
{
    static const QStringList list{QString(),
                                  QStringLiteral("门诊检查"),
                                  QString(),
                                  QStringLiteral("次日空腹检查"),
                                  QStringLiteral("清晨中段小便检查"),
                                  QStringLiteral("清晨空腹静脉血抽检"),
                                  QStringLiteral("指尖血检测"),
                                  QStringLiteral("心电图检查"),
                                  QStringLiteral("血常规检查"),
                                  QStringLiteral("尿常规检查"),
                                  QStringLiteral("胸部X片检查"),
                                  QStringLiteral("腹部X片检查")};
    return list;
}

// Kept apart from examinationAdvice: this list has no ECG, routine blood or urine, or X-ray
// entries, and its entry for fasting venous blood is worded differently.
const QStringList &labTestAdvice()
{
    static const QStringList list{QString(),
                                  QStringLiteral("门诊检查"),
                                  QString(),
                                  QStringLiteral("次日空腹检查"),
                                  QStringLiteral("清晨中段小便检查"),
                                  QStringLiteral("指尖血检测"),
                                  QStringLiteral("清晨空腹静脉血检验")};
    return list;
}

// The choices are the same for every CaoYao row, so makeRowControls gives them to the combo once
// and bindRow sets just the text.
const QStringList &herbPreparations()
{
    static const QStringList list{QString(),           QStringLiteral("碾碎"), QStringLiteral("先煎"),
                                  QStringLiteral("后下"), QStringLiteral("包煎"), QStringLiteral("烊化"),
                                  QStringLiteral("冲服"), QStringLiteral("吞服"), QStringLiteral("打碎"),
                                  QStringLiteral("另包"), QStringLiteral("另煎")};
    return list;
}

// Serves the combos and the plain dose edit alike through the QLineEdit cast. A null widget fails
// the cast too, so a control that wasn't found reads as an empty text.
QString comboText(const QWidget *w)
{
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    return QString();
}

// A missing control, or one of another type, gives the caller's fallback: 0 for a row's amount, 1
// for times per day and days.
int spinValue(const QWidget *w, int whenMissing)
{
    auto *s = qobject_cast<const QSpinBox *>(w);
    return s ? s->value() : whenMissing;
}

} // namespace

// ---------------------------------------------------------------------------
// Finding controls

QWidget *TFrame_YiZhuShuXie::FindChildControlByTag(QWidget *rectangle, qint64 tag)
{
    // Looks at direct children alone and returns the first match. The rectangle's layout is among
    // its children as well, hence the cast to QWidget before the tag is read.
    if (!rectangle)
        return nullptr;
    for (QObject *child : rectangle->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && TagOf(w) == tag)
            return w;
    return nullptr;
}

// Deletes at once rather than through the event loop, so it must not be called from a handler of a
// control that sits in a parked rectangle. Pointers to rectangles deleted elsewhere have become
// null, and deleting null does nothing.
void TFrame_YiZhuShuXie::freeParkedRectangles()
{
    for (const QPointer<TSheetRectangle> &r : std::as_const(m_parked))
        delete r.data();
    m_parked.clear();
    freeSpareRectangles();
}

// The spares are grouped by word, so there are two levels to walk. Rectangles already taken by
// newRectangle have left these lists and are not touched.
void TFrame_YiZhuShuXie::freeSpareRectangles()
{
    for (const QVector<QPointer<TSheetRectangle>> &spares : std::as_const(m_spare))
        for (const QPointer<TSheetRectangle> &r : spares)
            delete r.data();
    m_spare.clear();
}

// Lists the rectangles in sheet order. Parked ones have been taken out of the flow and don't
// appear. The result is a separate list, which lets BuildRectangleFromMemTable remove rectangles
// from the flow while walking it.
QVector<TSheetRectangle *> TFrame_YiZhuShuXie::SheetRectangles() const
{
    QVector<TSheetRectangle *> list;
    list.reserve(m_flow->count());
    for (int i = 0; i < m_flow->count(); ++i)
        if (auto *r = qobject_cast<TSheetRectangle *>(m_flow->itemAt(i)->widget()))
            list << r;
    return list;
}

TSheetRectangle *TFrame_YiZhuShuXie::RowRectangle(qint64 lineId) const
{
    // The style has to be checked along with the tag: a title's tag is a group number and could
    // equal the line id being looked for.
    for (TSheetRectangle *r : SheetRectangles()) {
        bool title = false;
        if (r->RectangleStyle() == TSheetRectangle::Style::Row && kindOfWord(TagStringOf(r), title) != TOrderKind::None
            && TagOf(r) == lineId)
            return r;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Drawing
//
// A rectangle and its controls are made once and drawn again for other rows
// of its kind: making the sixty rows' six hundred controls anew took most of
// a rebuild. Its controls keep what is the same for every row of the kind
// (names, tags, handlers, colours, ranges); bindRow and bindTitle give them
// the row's values.

TSheetRectangle *TFrame_YiZhuShuXie::newRectangle(const QString &word, qint64 tag, bool &made)
{
    // made tells the caller whether the rectangle is empty and needs its controls, or is a reused
    // one that has them already and needs new values alone.
    made = false;
    TSheetRectangle *r = nullptr;
    auto spares = m_spare.find(word);
    // Takes spares of this word until a live one turns up or the list runs out. The word decides
    // which controls a rectangle holds, so a spare can't serve under another word.
    while (!r && spares != m_spare.end() && !spares->isEmpty())
        r = spares->takeLast().data(); // null when it was deleted meanwhile
    if (!r) {
        made = true;
        bool title = false;
        const TOrderKind kind = kindOfWord(word, title);
        if (word == QLatin1String("FenGeTiao")) {
            r = new TSheetRectangle(TSheetRectangle::Style::Separator, 0xFF9AA0B4, 0xFFFFFFFF, kSeparatorHeight,
                                    FlowLayout_YiZhuMingXi);
            r->setObjectName(QStringLiteral("Rectangle_FenGeTiao"));
        } else {
            const RectangleLook look = title ? titleLook(kind) : rowLook(kind);
            r = new TSheetRectangle(title ? TSheetRectangle::Style::Title : TSheetRectangle::Style::Row, look.from,
                                    look.to, kRowHeight, FlowLayout_YiZhuMingXi);
            r->setObjectName(QStringLiteral("Rectangle_") + word);
        }
        SetTagString(r, word);
    }
    // A reused rectangle may still carry the outline and the tag of the row it showed before, so
    // both are set on every use. The tag is the line id for a row, the group number for a title
    // and -1 for a separator.
    r->SetOutlined(false);
    SetTag(r, tag);
    m_flow->addWidget(r);
    return r;
}

void TFrame_YiZhuShuXie::BuildRectangleFromMemTable()
{
    // The rectangles parked at the last rebuild are drawn again; the current
    // ones are parked, since the rebuild may have been started by one of
    // their controls. Parked rectangles stay hidden where they are: moving
    // each to another parent would cost as much as drawing a third of the
    // sheet.
    freeSpareRectangles();
    for (const QPointer<TSheetRectangle> &r : std::as_const(m_parked))
        if (r)
            m_spare[TagStringOf(r)] << r;
    m_parked.clear();
    // Holds painting back while the flow is emptied and refilled, so the half-built sheet isn't
    // seen. It is switched on again as the last step.
    FlowLayout_YiZhuMingXi->setUpdatesEnabled(false);
    for (TSheetRectangle *r : SheetRectangles()) {
        m_flow->removeWidget(r);
        r->hide();
        m_parked << r;
    }

    // Adds up the sheet's height as it is drawn, starting from 50. With a separator 6 high, a
    // ZuYao group of two rows gives 50 + 6 + 26 for the title + 2 * 26 = 134.
    int height = 50;
    qint64 lastGroup = -1;
    bool first = true;
    for (const TOrderSheetRow &row : m_model.Rows()) {
        const TOrderKind kind = OrderKind::FromText(row.FENLEI);
        // A new group starts wherever the group number differs from the row before, so the rows of
        // a group must stand next to each other in the model or the group gets a second separator
        // and title. The first flag covers the first row, whose group number might equal the
        // starting -1.
        if (first || row.FENZUDADANHAO != lastGroup) {
            first = false;
            bool made = false;
            height += newRectangle(QStringLiteral("FenGeTiao"), -1, made)->height();
            lastGroup = row.FENZUDADANHAO;
            // The title takes its usage, times and days from the group's first row. DanYao groups
            // get a separator but no title, as each of their rows has its own usage.
            if (kind != TOrderKind::None && kind != TOrderKind::DanYao) {
                addTitle(row, kind);
                height += kRowHeight;
            }
        }
        if (kind == TOrderKind::None)
            continue; // kept and saved, never drawn
        height += kRowHeight;
        switch (kind) {
        case TOrderKind::DanYao:
            AddRectangle_DanYao(row);
            break;
        case TOrderKind::ZuYao:
            AddRectangle_ZuYao(row);
            break;
        case TOrderKind::CaoYao:
            AddRectangle_CaoYao(row);
            break;
        case TOrderKind::ZhenLiao:
            AddRectangle_ZhenLiao(row);
            break;
        case TOrderKind::JianCha:
            AddRectangle_JianCha(row);
            break;
        default:
            AddRectangle_JianYan(row);
            break;
        }
    }
    // Spares no row took go: the sheet shrank, or its rows changed kind.
    freeSpareRectangles();
    FlowLayout_YiZhuMingXi->setFixedHeight(height);
    // Shown now rather than when the event loop comes round: the sheet is
    // whole as soon as it is built.
    if (FlowLayout_YiZhuMingXi->isVisible())
        for (TSheetRectangle *r : SheetRectangles())
            r->show();
    FlowLayout_YiZhuMingXi->setUpdatesEnabled(true);
}

void TFrame_YiZhuShuXie::addTitle(const TOrderSheetRow &firstRow, TOrderKind kind)
{
    bool made = false;
    TSheetRectangle *r = newRectangle(QLatin1String(titleLook(kind).word), firstRow.FENZUDADANHAO, made);
    const TitleTags tags = titleTags(kind);
    // Captions, boxes and the click connection are set up on first making alone. Doing it again
    // for a reused title would double its controls and make one click ask twice.
    if (made) {
        auto *h = new QHBoxLayout(r);
        h->setContentsMargins(18, 2, 8, 2);
        h->setSpacing(4);
        QString caption;
        switch (kind) {
        case TOrderKind::ZuYao:
            caption = QStringLiteral("本组用法");
            break;
        case TOrderKind::CaoYao:
            caption = QStringLiteral("中药用法");
            break;
        case TOrderKind::ZhenLiao:
            caption = QStringLiteral("诊疗单医嘱说明");
            break;
        case TOrderKind::JianCha:
            caption = QStringLiteral("检查单医嘱说明");
            break;
        default:
            caption = QStringLiteral("检验单医嘱说明");
            break;
        }
        auto *captionLabel = staticLabel(caption, r);
        SetTextColor(captionLabel, 0xFF5C3317, true);
        h->addWidget(captionLabel);
        h->addWidget(usageCombo(r, "ComboEdit_BenZuYongFa", tags.usage, {}, QString(), 300));
        // The boxes differ by kind: ZuYao has 1 to 8 times per day and 1 to 30 days, CaoYao 1 to
        // 90 doses, ZhenLiao 1 to 30 times. JianCha and JianYan have none, matching the -1 entries
        // in titleTags.
        if (kind == TOrderKind::ZuYao) {
            h->addWidget(staticLabel(QStringLiteral("每日"), r));
            h->addWidget(countBox(r, "NumberBox_PinDu", tags.pindu, 8, 1));
            h->addWidget(staticLabel(QStringLiteral("次    共用"), r));
            h->addWidget(countBox(r, "NumberBox_TianShu", tags.tianshu, 30, 1));
            h->addWidget(staticLabel(QStringLiteral("天"), r));
        } else if (kind == TOrderKind::CaoYao) {
            h->addWidget(staticLabel(QStringLiteral("共取"), r));
            h->addWidget(countBox(r, "NumberBox_TianShu", tags.tianshu, 90, 1));
            h->addWidget(staticLabel(QStringLiteral("副"), r));
        } else if (kind == TOrderKind::ZhenLiao) {
            h->addWidget(staticLabel(QStringLiteral("共用"), r));
            h->addWidget(countBox(r, "NumberBox_TianShu", tags.tianshu, 30, 1));
            h->addWidget(staticLabel(QStringLiteral("次"), r));
        }
        h->addStretch(1);
        auto *remove = tagged(new TClickLabel(QStringLiteral("删除本组"), r), "Label_ShanChuBenZu", tags.remove);
        SetTextColor(remove, 0xFFB22222);
        connect(remove, &TClickLabel::clicked, this, &TFrame_YiZhuShuXie::OnShanChuFenZu);
        h->addWidget(remove);
    }
    bindTitle(r, firstRow, kind);
}

// Runs for new and reused titles alike. The choices for ZuYao, CaoYao and ZhenLiao are read from
// the frame's own combos each time, so a change to those lists reaches the titles at the next
// rebuild.
void TFrame_YiZhuShuXie::bindTitle(TSheetRectangle *r, const TOrderSheetRow &firstRow, TOrderKind kind)
{
    const TitleTags tags = titleTags(kind);
    QStringList usages;
    switch (kind) {
    case TOrderKind::ZuYao:
        usages = comboItems(ComboEdit_ZuYaoYongFa);
        break;
    case TOrderKind::CaoYao:
        usages = comboItems(ComboEdit_CaoYaoYongFa);
        break;
    case TOrderKind::ZhenLiao:
        usages = comboItems(ComboEdit_ZhenLiaoYongFa);
        break;
    case TOrderKind::JianCha:
        usages = examinationAdvice();
        break;
    default:
        usages = labTestAdvice();
        break;
    }
    // The values go in with the controls' signals held: drawing a sheet
    // never reads it back half drawn.
    if (auto *usage = qobject_cast<TComboEdit *>(FindChildControlByTag(r, tags.usage))) {
        const QSignalBlocker hold(usage);
        usage->SetItems(usages);
        usage->setText(firstRow.YONGFA.trimmed());
    }
    if (auto *pindu = qobject_cast<QSpinBox *>(FindChildControlByTag(r, tags.pindu))) {
        const QSignalBlocker hold(pindu);
        pindu->setValue(firstRow.PINDU);
    }
    if (auto *tianshu = qobject_cast<QSpinBox *>(FindChildControlByTag(r, tags.tianshu))) {
        const QSignalBlocker hold(tianshu);
        tianshu->setValue(firstRow.TIANSHU);
    }
}

// The rectangle's tag becomes the line id, by which RowRectangle, the outline and the read back
// recognise the row. A new rectangle must get its controls before bindRow, which expects to find
// them.
void TFrame_YiZhuShuXie::addRow(const TOrderSheetRow &row, TOrderKind kind)
{
    bool made = false;
    TSheetRectangle *r = newRectangle(QLatin1String(rowLook(kind).word), row.MINGXIJILUSN, made);
    if (made)
        makeRowControls(r, kind);
    bindRow(r, row, kind);
}

// Adds the controls from left to right. Nothing here may depend on a particular row, since the
// rectangle will later show others of the same kind; what differs between rows belongs in bindRow.
void TFrame_YiZhuShuXie::makeRowControls(TSheetRectangle *r, TOrderKind kind)
{
    auto *h = new QHBoxLayout(r);
    h->setContentsMargins(6, 2, 6, 2);
    h->setSpacing(4);
    const RowTags tags = rowTags(kind);

    auto *remove = tagged(new TClickLabel(QStringLiteral("删"), r), "Label_ShanChu", 91);
    SetTextColor(remove, 0xFFB22222, true);
    connect(remove, &TClickLabel::clicked, this, &TFrame_YiZhuShuXie::OnShanChuXiangMu);
    h->addWidget(remove);

    auto *own = tagged(new QCheckBox(_ucsvT_YiZhu_ZiBei, r), "CheckBox_ZiBei", 90);
    connect(own, &QCheckBox::toggled, this, &TFrame_YiZhuShuXie::OnShiFouZiBeiChange_ForColor);
    h->addWidget(own);

    auto *label = tagged(new TNameLabel(r), "Label_MingCheng", tags.name);
    label->setMinimumWidth(kind == TOrderKind::DanYao ? 290 : 330);
    switch (kind) {
    case TOrderKind::DanYao:
        label->setToolTip(QStringLiteral("拖曳到其它单项药名称上,可交换两者的先后顺序"));
        // In these callbacks t is the label under the mouse and s the line id of the dragged row.
        // They capture nothing but the frame, so they stay valid when the label is bound to
        // another row.
        label->DragOver = [this](QWidget *t, qint64 s) { return OnDanYaoDragOver(t, s); };
        label->DragDrop = [this](QWidget *t, qint64 s) { OnDanYaoDragDrop(t, s); };
        break;
    case TOrderKind::CaoYao:
        label->setToolTip(QStringLiteral("拖曳到其它中药名称上,可交换两者的先后顺序"));
        label->DragOver = [this](QWidget *t, qint64 s) { return OnCaoYaoDragOver(t, s); };
        label->DragDrop = [this](QWidget *t, qint64 s) { OnCaoYaoDragDrop(t, s); };
        break;
    case TOrderKind::ZuYao:
        label->setToolTip(QStringLiteral("拖曳到其他组药名称上,可以把药品合并到其他药品所在组,以及交换二者先后顺序"));
        label->DragOver = [this](QWidget *t, qint64 s) { return OnZuYaoDragOver(t, s); };
        label->DragDrop = [this](QWidget *t, qint64 s) { OnZuYaoDragDrop(t, s); };
        break;
    case TOrderKind::ZhenLiao:
        label->setToolTip(QStringLiteral("拖曳到其他诊疗名称上,可以把该项目合并到其所在组,以及交换二者先后顺序"));
        label->DragOver = [this](QWidget *t, qint64 s) { return OnZhenLiaoDragOver(t, s); };
        label->DragDrop = [this](QWidget *t, qint64 s) { OnZhenLiaoDragDrop(t, s); };
        break;
    case TOrderKind::JianCha:
        label->setToolTip(QStringLiteral("拖曳到其他检查名称上,可以把该项目合并到其所在组,以及交换二者先后顺序"));
        label->DragOver = [this](QWidget *t, qint64 s) { return OnJianChaDragOver(t, s); };
        label->DragDrop = [this](QWidget *t, qint64 s) { OnJianChaDragDrop(t, s); };
        break;
    default:
        label->setToolTip(QStringLiteral("拖曳到其他检查名称上,可以把该项目合并到其所在组,以及交换二者先后顺序"));
        label->DragOver = [this](QWidget *t, qint64 s) { return OnJianYanDragOver(t, s); };
        label->DragDrop = [this](QWidget *t, qint64 s) { OnJianYanDragDrop(t, s); };
        break;
    }
    h->addWidget(label, 1);

    if (kind == TOrderKind::DanYao)
        h->addWidget(staticLabel(QStringLiteral("X"), r));
    if (kind == TOrderKind::ZhenLiao)
        h->addWidget(staticLabel(QStringLiteral("每次"), r));
    auto *amount = tagged(new TAmountBox(r), "NumberBox_YongLiang", tags.amount);
    amount->setRange(kOrderAmountMin, kOrderAmountMax);
    amount->setSingleStep(1);
    amount->setFixedWidth(64);
    amount->setFixedHeight(kRowHeight - 4);
    amount->setToolTip(QStringLiteral("按键盘上下键 或 按住键盘Ctrl键同时滚动鼠标滚轮,自动增减用量"));
    // The box asks this function whether a wheel turn may change the amount, so that scrolling the
    // sheet over a box doesn't alter an order by accident.
    amount->WheelAllowed = &TFrame_YiZhuShuXie::OnMouseWheel_TiaoZhengShuLiang;
    // Reads the line id from the box's TagString when it is called instead of capturing it now.
    // The rectangle may be showing another row by then, and a captured id would outline the wrong
    // one.
    amount->Entered = [this, amount] {
        if (!m_model.IsEmpty())
            HighLightYiZhuMingXiRectangle(TagStringOf(amount).toLongLong());
    };
    h->addWidget(amount);
    auto *unit = tagged(new QLabel(r), "Label_DanWei", tags.unit);
    unit->setMinimumWidth(36);
    h->addWidget(unit);

    switch (kind) {
    case TOrderKind::DanYao:
        h->addWidget(staticLabel(QStringLiteral("Sig:"), r));
        // The list stays empty here because DanYao usages differ from row to row; bindRow puts
        // them together.
        h->addWidget(usageCombo(r, "ComboEdit_YongFa", 104, {}, QString(), 200));
        break;
    case TOrderKind::CaoYao:
        h->addWidget(usageCombo(r, "ComboEdit_PaoZhi", 123, herbPreparations(), QString(), 90));
        break;
    case TOrderKind::ZuYao: {
        auto *dose = tagged(new QLineEdit(r), "Edit_LinChuangYongLiang", 133);
        // Limits the dose to 20 characters, whether typed or set by bindRow.
        dose->setMaxLength(20);
        dose->setFixedWidth(110);
        dose->setPlaceholderText(QStringLiteral("临床用量"));
        h->addWidget(dose);
        break;
    }
    case TOrderKind::ZhenLiao:
        h->addWidget(staticLabel(QStringLiteral("临床用量"), r));
        h->addWidget(usageCombo(r, "ComboEdit_LinChuangYongLiang", 153,
                                {QStringLiteral("半支"), QStringLiteral("半瓶"), QStringLiteral("半根")}, QString(), 90));
        break;
    default:
        break;
    }

    // Kinds without several groups get no split label, which is why bindRow tests split for null
    // and takes the other labels as given.
    if (OrderKind::HasSeveralGroups(kind)) {
        auto *split = tagged(new TClickLabel(QStringLiteral("拆"), r), "Label_ChaiFen", 92);
        SetTextColor(split, 0xFF2E8B57, true);
        connect(split, &TClickLabel::clicked, this, &TFrame_YiZhuShuXie::OnChaiSanXiangMuClick);
        h->addWidget(split);
    }
    auto *price = tagged(new TClickLabel(QStringLiteral("价"), r), "Label_TiaoJia", 93);
    SetTextColor(price, 0xFF8B4513, true);
    connect(price, &TClickLabel::clicked, this, &TFrame_YiZhuShuXie::OnTiaoJiaMingXiJiLuClick);
    h->addWidget(price);
}

// The rectangle must have been through makeRowControls for the same kind: the delete, price, own,
// name, amount and unit controls are used without a null check. Everything that varies by row has
// to be set here, or a reused rectangle would go on showing the previous row's value.
void TFrame_YiZhuShuXie::bindRow(TSheetRectangle *r, const TOrderSheetRow &row, TOrderKind kind)
{
    const QString lineId = QString::number(row.MINGXIJILUSN);
    const QString name = row.MC.trimmed();
    const RowTags tags = rowTags(kind);
    // One walk over the rectangle's controls, by their tags.
    QWidget *remove = nullptr, *split = nullptr, *price = nullptr, *editor = nullptr;
    QCheckBox *own = nullptr;
    TNameLabel *label = nullptr;
    QSpinBox *amount = nullptr;
    QLabel *unit = nullptr;
    // JianCha and JianYan rows have no extra editor. Their -1 leaves editor null, and both casts
    // further down then fail and do nothing.
    const qint64 editorTag = kind == TOrderKind::DanYao ? 104
        : kind == TOrderKind::CaoYao                    ? 123
        : kind == TOrderKind::ZuYao                     ? 133
        : kind == TOrderKind::ZhenLiao                  ? 153
                                                        : -1;
    for (QObject *child : r->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        if (!w)
            continue;
        const qint64 tag = TagOf(w);
        if (tag == 91)
            remove = w;
        else if (tag == 90)
            own = qobject_cast<QCheckBox *>(w);
        else if (tag == 92)
            split = w;
        else if (tag == 93)
            price = w;
        else if (tag == tags.name)
            label = qobject_cast<TNameLabel *>(w);
        else if (tag == tags.amount)
            amount = qobject_cast<QSpinBox *>(w);
        else if (tag == tags.unit)
            unit = qobject_cast<QLabel *>(w);
        else if (tag == editorTag)
            editor = w;
    }

    // The line id is stored as text on each control that acts on a row, because the handlers know
    // just their sender and senderRow turns this text back into the id.
    SetTagString(remove, lineId);
    remove->setToolTip(FormatText(_ucsvYiZhuShuXie_ShanChuAnNiuTiShi, {name}));
    // Set on every binding rather than at making, since browse mode may have changed while the
    // rectangle was parked. The split and price labels follow the same rule.
    remove->setVisible(!m_IfBrowseMode);

    SetTagString(own, lineId);
    own->setToolTip(FormatText(_ucsvYiZhuShuXie_ZiBeiAnNiuTiShi, {name}));
    {
        // The values go in with the controls' signals held: drawing a sheet
        // never reads it back half drawn.
        const QSignalBlocker hold(own);
        own->setChecked(row.SHIFOUZIBEI);
    }
    // The colour handler didn't run for the setChecked above, as the signals were held, so the
    // colour is set here: red when ticked, blue when not. OnShiFouZiBeiChange_ForColor uses the
    // same two values.
    SetTextColor(own, row.SHIFOUZIBEI ? 0xFFFF0000 : 0xFF0000FF);

    // Kept in step with the rectangle's tag: a reused label has to carry the id of the row it
    // shows now.
    label->LineId = row.MINGXIJILUSN;
    label->setText(name + QStringLiteral("    (") + row.GG.trimmed() + QLatin1Char(')'));

    {
        const QSignalBlocker hold(amount);
        amount->setValue(row.YONGLIANG);
    }
    SetTagString(amount, lineId);
    unit->setText(row.DW.trimmed());

    // The combo cast comes first on purpose. comboText reads combos through QLineEdit, so testing
    // for QLineEdit first would send them into the dose branch and put the clinical dose into a
    // DanYao usage or a CaoYao preparation.
    if (auto *combo = qobject_cast<TComboEdit *>(editor)) {
        const QSignalBlocker hold(combo);
        // The row's own usages lead the list, followed by the shared ones. With QT_YONGFA1 filled
        // and QT_YONGFA2 blank, the choices are that one usage and then everything from
        // ComboEdit_DanYaoYongFa. Blank ones are left out, and duplicates are not removed.
        if (kind == TOrderKind::DanYao) {
            QStringList usages;
            if (!row.QT_YONGFA1.trimmed().isEmpty())
                usages << row.QT_YONGFA1.trimmed();
            if (!row.QT_YONGFA2.trimmed().isEmpty())
                usages << row.QT_YONGFA2.trimmed();
            usages << comboItems(ComboEdit_DanYaoYongFa);
            combo->SetItems(usages);
            combo->setText(row.YONGFA.trimmed());
        } else if (kind == TOrderKind::CaoYao) {
            combo->setText(row.CAOYAOPAOZHI.trimmed());
        } else {
            combo->setText(row.LINCHUANGYONGLIANG.trimmed());
        }
    } else if (auto *dose = qobject_cast<QLineEdit *>(editor)) {
        const QSignalBlocker hold(dose);
        dose->setText(row.LINCHUANGYONGLIANG.trimmed());
    }

    if (split) {
        SetTagString(split, lineId);
        split->setToolTip(FormatText(_ucsvYiZhuShuXie_ChaiFenAnNiuTiShi, {name}));
        split->setVisible(!m_IfBrowseMode);
    }
    SetTagString(price, lineId);
    price->setToolTip(
        FormatText(_ucsvYiZhuShuXie_TiaoJiaAnNiuTiShi, {name, row.DANJIA_K1.toDouble(), row.DANJIA_K2.toDouble()}));
    price->setVisible(!m_IfBrowseMode);
}

// This and the five methods below differ in nothing but the kind they pass on; the work is done in
// addRow. BuildRectangleFromMemTable picks among them by the row's FENLEI.
void TFrame_YiZhuShuXie::AddRectangle_DanYao(const TOrderSheetRow &row)
{
    addRow(row, TOrderKind::DanYao);
}

void TFrame_YiZhuShuXie::AddRectangle_ZuYao(const TOrderSheetRow &row)
{
    addRow(row, TOrderKind::ZuYao);
}

void TFrame_YiZhuShuXie::AddRectangle_CaoYao(const TOrderSheetRow &row)
{
    addRow(row, TOrderKind::CaoYao);
}

void TFrame_YiZhuShuXie::AddRectangle_ZhenLiao(const TOrderSheetRow &row)
{
    addRow(row, TOrderKind::ZhenLiao);
}

void TFrame_YiZhuShuXie::AddRectangle_JianCha(const TOrderSheetRow &row)
{
    addRow(row, TOrderKind::JianCha);
}

void TFrame_YiZhuShuXie::AddRectangle_JianYan(const TOrderSheetRow &row)
{
    addRow(row, TOrderKind::JianYan);
}

// ---------------------------------------------------------------------------
// Reading back and outlining

QString TFrame_YiZhuShuXie::ScanRectangleDataToMemTable()
{
    // With no rows there is nothing to read, so the summary is an empty text and the model is left
    // alone.
    if (m_model.IsEmpty())
        return QString();
    TSheetReadBack sheet;
    const QVector<TSheetRectangle *> rectangles = SheetRectangles();
    // First pass, titles: their values are stored under the group number held in the title's tag.
    // DanYao groups have no title and so get no entry in groups.
    for (TSheetRectangle *r : rectangles) {
        bool title = false;
        const TOrderKind kind = kindOfWord(TagStringOf(r), title);
        if (!title || kind == TOrderKind::None)
            continue;
        const TitleTags tags = titleTags(kind);
        _TempRec values;
        values.yongfa = comboText(FindChildControlByTag(r, tags.usage)).trimmed();
        // Kinds without a times-per-day box report 1. The days work the same way through the tag
        // test on the next line: JianCha and JianYan have -1 there and report 1 without a search.
        values.pindu = kind == TOrderKind::ZuYao ? spinValue(FindChildControlByTag(r, tags.pindu), 1) : 1;
        values.tianshu = tags.tianshu > 0 ? spinValue(FindChildControlByTag(r, tags.tianshu), 1) : 1;
        sheet.groups.insert(TagOf(r), values);
    }
    // Second pass, rows: each is reported with its line id and kind. Separators fall out because
    // their word gives None.
    for (TSheetRectangle *r : rectangles) {
        bool title = false;
        const TOrderKind kind = kindOfWord(TagStringOf(r), title);
        if (title || kind == TOrderKind::None)
            continue;
        const RowTags tags = rowTags(kind);
        TRowReadBack shown;
        shown.MINGXIJILUSN = TagOf(r);
        shown.kind = kind;
        shown.YONGLIANG = spinValue(FindChildControlByTag(r, tags.amount), 0);
        if (auto *own = qobject_cast<QCheckBox *>(FindChildControlByTag(r, 90)))
            shown.SHIFOUZIBEI = own->isChecked();
        // Only the field that the kind's editor shows is filled; the others keep their defaults.
        // The kind travels along in shown, so the receiver can tell which field counts. These
        // texts go over untrimmed, unlike the title's usage.
        if (kind == TOrderKind::DanYao)
            shown.YONGFA = comboText(FindChildControlByTag(r, 104));
        else if (kind == TOrderKind::CaoYao)
            shown.CAOYAOPAOZHI = comboText(FindChildControlByTag(r, 123));
        else if (kind == TOrderKind::ZuYao)
            shown.LINCHUANGYONGLIANG = comboText(FindChildControlByTag(r, 133));
        else if (kind == TOrderKind::ZhenLiao)
            shown.LINCHUANGYONGLIANG = comboText(FindChildControlByTag(r, 153));
        sheet.rows << shown;
    }
    // The whole sheet is handed over in one call after both passes, and the summary is taken
    // afterwards so that it reflects the values just read.
    m_model.ReadBack(sheet);
    return m_model.Summary().Text();
}

// Outlines the matching row and clears every other row in the same walk, so no separate reset is
// needed. An id that isn't on the sheet leaves no row outlined. Titles are skipped because their
// tags are group numbers.
void TFrame_YiZhuShuXie::HighLightYiZhuMingXiRectangle(qint64 lineId)
{
    for (TSheetRectangle *r : SheetRectangles())
        if (r->RectangleStyle() == TSheetRectangle::Style::Row)
            r->SetOutlined(TagOf(r) == lineId);
}

// Not a plain display call: it first writes the controls' values into the model. After a change to
// the rows, rebuild before calling it; otherwise it reads rectangles that still show the old rows.
void TFrame_YiZhuShuXie::showSummary()
{
    Label_JieGuo->setText(ScanRectangleDataToMemTable());
}

void TFrame_YiZhuShuXie::rebuildKeepingScroll()
{
    // The position must be taken before the rebuild, which empties and refills the flow.
    QScrollBar *bar = VertScrollBox1->verticalScrollBar();
    const int at = bar->value();
    BuildRectangleFromMemTable();
    VertScrollBox1->setUpdatesEnabled(false);
    FlowLayout_YiZhuMingXi->adjustSize();
    // The scroll area updates its range later, through events, and setValue clamps to the range in
    // force. The range is therefore widened by hand first: a sheet 800 high in a viewport of 500
    // needs a maximum of 300. qMax keeps a range that is already larger.
    bar->setRange(0, qMax(bar->maximum(), FlowLayout_YiZhuMingXi->height() - VertScrollBox1->viewport()->height()));
    bar->setValue(at);
    VertScrollBox1->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------------------
// Deleting rows and groups

const TOrderSheetRow *TFrame_YiZhuShuXie::senderRow(qint64 &lineId, bool outline)
{
    // Reads the sheet first, so the row returned holds what was typed since the last read. Call it
    // directly from a slot, as sender() is null outside one. A sender without a number in its
    // TagString gives line id 0, and the result is null when no row has the id.
    ScanRectangleDataToMemTable();
    lineId = TagStringOf(sender()).toLongLong();
    if (outline)
        HighLightYiZhuMingXiRectangle(lineId);
    return m_model.Find(lineId);
}

void TFrame_YiZhuShuXie::OnShanChuXiangMu()
{
    if (m_model.IsEmpty())
        return;
    qint64 lineId = -1;
    const TOrderSheetRow *row = senderRow(lineId, true);
    if (!row)
        return;
    // A row of a whole order can't go alone: the question is about the entire group, and a yes
    // deletes all of it.
    if (row->SHIFOUZHENGDAN) {
        // The number is copied out because the answer arrives in a callback, which should not lean
        // on a pointer into the model's rows.
        const qint64 group = row->FENZUDADANHAO;
        TjzqFunPack::MessageBox_Confirm(_ucsvYiZhuShuXie_ZhengDanShanChuQueRen, [this, group](int answer) {
            if (answer != mrYes)
                return;
            m_model.DeleteGroup(group);
            BuildRectangleFromMemTable();
            showSummary();
        });
        return;
    }
    TjzqFunPack::MessageBox_Confirm(
        FormatText(_ucsvYiZhuShuXie_ShanChuQueRen, {row->MC.trimmed(), QString::number(row->YONGLIANG), row->DW.trimmed()}),
        [this, lineId](int answer) {
            // DeleteRow returning 0 means no row went, for instance because it is already gone by
            // the time of the answer, so the sheet is left as it stands.
            if (answer != mrYes || m_model.DeleteRow(lineId) == 0)
                return;
            rebuildKeepingScroll();
            showSummary();
        });
}

void TFrame_YiZhuShuXie::OnShanChuFenZu()
{
    if (m_model.IsEmpty())
        return;
    ScanRectangleDataToMemTable();
    auto *label = qobject_cast<QWidget *>(sender());
    // The delete label is a direct child of the title rectangle, whose tag is the group number. It
    // is read now because sender() no longer applies once the question is answered.
    const qint64 group = label ? TagOf(label->parentWidget()) : -1;
    TjzqFunPack::MessageBox_Confirm(_ucsvYiZhuShuXie_ZhengDanShanChuQueRen, [this, group](int answer) {
        if (answer != mrYes)
            return;
        m_model.DeleteGroup(group);
        rebuildKeepingScroll();
        showSummary();
    });
}

// ---------------------------------------------------------------------------
// Row editing by mouse

bool TFrame_YiZhuShuXie::dragOver(TOrderKind kind, QWidget *target, qint64 source)
{
    // The target is not examined while hovering: only that a row of this
    // kind, not of a whole-order group, is dragged, and not onto itself.
    return target && m_model.CanDrag(source, TagOf(target->parentWidget()), kind);
}

void TFrame_YiZhuShuXie::dragDrop(TOrderKind kind, QWidget *target, qint64 source)
{
    if (!target)
        return;
    // The values typed since the last rebuild go into the rows first, so the
    // moved row takes its new group's current values.
    ScanRectangleDataToMemTable();
    // The label's parent is the row rectangle, so its tag is the target's line id. When the model
    // refuses the move the sheet is not rebuilt, though the values read above stay in the rows.
    if (!m_model.Drop(source, TagOf(target->parentWidget()), kind))
        return;
    rebuildKeepingScroll();
    showSummary();
}

// Each kind has such a pair, connected to its name labels in makeRowControls. Sender is the label
// being dragged over or dropped on, not the dragged one, which is known by its line id s. Passing
// the kind lets the model turn down rows of other kinds.
bool TFrame_YiZhuShuXie::OnDanYaoDragOver(QWidget *Sender, qint64 s) { return dragOver(TOrderKind::DanYao, Sender, s); }
void TFrame_YiZhuShuXie::OnDanYaoDragDrop(QWidget *Sender, qint64 s) { dragDrop(TOrderKind::DanYao, Sender, s); }
bool TFrame_YiZhuShuXie::OnCaoYaoDragOver(QWidget *Sender, qint64 s) { return dragOver(TOrderKind::CaoYao, Sender, s); }
void TFrame_YiZhuShuXie::OnCaoYaoDragDrop(QWidget *Sender, qint64 s) { dragDrop(TOrderKind::CaoYao, Sender, s); }
bool TFrame_YiZhuShuXie::OnZuYaoDragOver(QWidget *Sender, qint64 s) { return dragOver(TOrderKind::ZuYao, Sender, s); }
void TFrame_YiZhuShuXie::OnZuYaoDragDrop(QWidget *Sender, qint64 s) { dragDrop(TOrderKind::ZuYao, Sender, s); }
bool TFrame_YiZhuShuXie::OnZhenLiaoDragOver(QWidget *Sender, qint64 s) { return dragOver(TOrderKind::ZhenLiao, Sender, s); }
void TFrame_YiZhuShuXie::OnZhenLiaoDragDrop(QWidget *Sender, qint64 s) { dragDrop(TOrderKind::ZhenLiao, Sender, s); }
bool TFrame_YiZhuShuXie::OnJianChaDragOver(QWidget *Sender, qint64 s) { return dragOver(TOrderKind::JianCha, Sender, s); }
void TFrame_YiZhuShuXie::OnJianChaDragDrop(QWidget *Sender, qint64 s) { dragDrop(TOrderKind::JianCha, Sender, s); }
bool TFrame_YiZhuShuXie::OnJianYanDragOver(QWidget *Sender, qint64 s) { return dragOver(TOrderKind::JianYan, Sender, s); }
void TFrame_YiZhuShuXie::OnJianYanDragDrop(QWidget *Sender, qint64 s) { dragDrop(TOrderKind::JianYan, Sender, s); }

void TFrame_YiZhuShuXie::OnChaiSanXiangMuClick()
{
    if (m_model.IsEmpty())
        return;
    qint64 lineId = -1;
    // No outline is asked for yet, since newRectangle clears it during the rebuild. The row is
    // outlined at the end instead, on its new rectangle.
    const TOrderSheetRow *row = senderRow(lineId, false);
    if (!row)
        return;
    // Rows of a whole order stay together, so splitting one off ends in a message naming the item.
    if (row->SHIFOUZHENGDAN) {
        TjzqFunPack::MessageBox_Error(FormatText(_ucsvYiZhuShuXie_ZhengDanChaiSanCuoWu, {row->MC.trimmed()}));
        return;
    }
    if (m_model.Split(lineId) != TSheetChange::Done)
        return;
    rebuildKeepingScroll();
    HighLightYiZhuMingXiRectangle(lineId);
}

void TFrame_YiZhuShuXie::OnShiFouZiBeiChange_ForColor()
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box || m_model.IsEmpty())
        return;
    // The colour is changed on the spot because no rebuild follows. showSummary then carries the
    // new tick into the model, and the row is outlined last.
    SetTextColor(box, box->isChecked() ? 0xFFFF0000 : 0xFF0000FF);
    showSummary();
    HighLightYiZhuMingXiRectangle(TagStringOf(box).toLongLong());
}

void TFrame_YiZhuShuXie::OnEnter_DanCiYongLiang()
{
    if (auto *box = sender(); box && !m_model.IsEmpty())
        HighLightYiZhuMingXiRectangle(TagStringOf(box).toLongLong());
}

bool TFrame_YiZhuShuXie::OnMouseWheel_TiaoZhengShuLiang(Qt::KeyboardModifiers Shift, Qt::MouseButtons buttons)
{
    // The comparison is exact: Ctrl alone with no mouse button down. Ctrl with Shift, or Ctrl with
    // a button held, leaves the amount as it is.
    return Shift == Qt::ControlModifier && buttons == Qt::NoButton;
}
