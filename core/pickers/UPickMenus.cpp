#include "UPickMenus.h"

#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UPickerLaunchers.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QWidgetAction>
#include <optional>

namespace {

constexpr QRgb kBandFill = 0xFFFFEFD5;
constexpr QRgb kRaisedText = 0xFF006400;
constexpr QRgb kFlatTextFrom = 0xFFFFEBCD;
constexpr QRgb kFlatTextTo = 0xFFADFF2F;
constexpr int kButtonWidth = 35;
// Pixels the raised title moves per unit of its sway (-6 to 6).
constexpr double kSwayPixels = 1.5;

const char *const kTitleActionName = "MenuItem_BiaoTi";

// The value of a field of the row as text without surrounding blanks; empty
// for a field that is switched off.
QString fieldText(const TQueryRows &rows, int row, int column)
{
    if (column < 0)
        return QString();
    return rows.Rows.at(row).value(column).toString().trimmed();
}

QMainWindow *applicationMainWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w))
            return main;
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// TMenuTitleItem

TMenuTitleItem::TMenuTitleItem(const QString &caption, bool raised, QWidget *parent)
    : QWidget(parent),
      m_caption(caption.isEmpty() ? _ucsvT_BingLiNeiRongYuShe_KuaiJieCaiDan_BiaoTi : caption),
      m_raised(raised),
      m_textColor(raised ? QColor::fromRgba(kRaisedText) : QColor::fromRgba(kFlatTextFrom))
{
    setObjectName(QStringLiteral("TitleItem"));
    QFont f = font();
    f.setBold(true);
    if (raised)
        f.setPointSizeF(f.pointSizeF() * 1.5);
    setFont(f);

    // One way and back again without end: the raised title sways sideways
    // (5 seconds each way, easing in and out past both ends), the flat one
    // changes its colour (1.5 seconds each way, after a short delay).
    auto *there = new QPropertyAnimation(this, raised ? "SwayX" : "TextColor");
    auto *back = new QPropertyAnimation(this, raised ? "SwayX" : "TextColor");
    if (raised) {
        there->setStartValue(-6.0);
        there->setEndValue(6.0);
        there->setDuration(5000);
        there->setEasingCurve(QEasingCurve::InOutBack);
        back->setStartValue(6.0);
        back->setEndValue(-6.0);
        back->setDuration(5000);
        back->setEasingCurve(QEasingCurve::InOutBack);
    } else {
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(4);
        shadow->setOffset(1, 1);
        shadow->setColor(QColor(0, 0, 0, 160));
        setGraphicsEffect(shadow);
        there->setStartValue(QColor::fromRgba(kFlatTextFrom));
        there->setEndValue(QColor::fromRgba(kFlatTextTo));
        there->setDuration(1500);
        back->setStartValue(QColor::fromRgba(kFlatTextTo));
        back->setEndValue(QColor::fromRgba(kFlatTextFrom));
        back->setDuration(1500);
    }
    auto *cycle = new QSequentialAnimationGroup;
    cycle->addAnimation(there);
    cycle->addAnimation(back);
    cycle->setLoopCount(-1);
    m_animation = new QSequentialAnimationGroup(this);
    if (!raised)
        m_animation->addPause(200);
    m_animation->addAnimation(cycle);
    m_animation->start();
}

QPushButton *TMenuTitleItem::AddConfigButton(const QString &caption, const QString &tagString, int tag,
                                             const TMenuConfigEvent &event)
{
    m_button = new QPushButton(caption, this);
    m_button->setObjectName(QStringLiteral("Button_PeiZhi"));
    m_button->setProperty("TagString", tagString);
    m_button->setProperty("Tag", tag);
    m_button->setFixedWidth(kButtonWidth);
    m_button->setFocusPolicy(Qt::NoFocus);
    connect(m_button, &QPushButton::clicked, this, [this, event, tagString, tag] {
        // The menu closes before the handler opens its window over it.
        for (QWidget *w = parentWidget(); w; w = w->parentWidget())
            if (auto *menu = qobject_cast<QMenu *>(w))
                menu->close();
        if (event)
            event(tagString, tag);
    });
    resizeEvent(nullptr);
    return m_button;
}

void TMenuTitleItem::SetSwayX(double x)
{
    m_swayX = x;
    update();
}

void TMenuTitleItem::SetTextColor(const QColor &c)
{
    m_textColor = c;
    update();
}

QSize TMenuTitleItem::sizeHint() const
{
    const QFontMetrics fm(font());
    const int text = fm.horizontalAdvance(m_caption) + 2 * int(6 * kSwayPixels) + 24;
    return {text + (m_button ? kButtonWidth + 4 : 0), fm.height() + 14};
}

void TMenuTitleItem::resizeEvent(QResizeEvent *)
{
    if (m_button)
        m_button->setGeometry(width() - kButtonWidth - 2, 2, kButtonWidth, height() - 4);
}

void TMenuTitleItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(kBandFill));
    QPen edge(QColor(0x70, 0x5A, 0x3C), 1, Qt::DashDotDotLine);
    p.setPen(edge);
    p.drawLine(0, height() - 1, width(), height() - 1);

    QRect area = rect().adjusted(4, 2, -(m_button ? kButtonWidth + 6 : 4), -3);
    if (!m_raised) {
        p.setPen(m_textColor);
        p.drawText(area, Qt::AlignCenter, m_caption);
        return;
    }
    // The raised title: the text stands out of the band in a few layers of
    // a darker green, lit from the upper left, and sways sideways.
    area.translate(int(m_swayX * kSwayPixels), 0);
    QPainterPath path;
    const QFontMetrics fm(font());
    const int x = area.left() + (area.width() - fm.horizontalAdvance(m_caption)) / 2;
    const int y = area.top() + (area.height() + fm.ascent() - fm.descent()) / 2;
    path.addText(x, y, font(), m_caption);
    p.setPen(Qt::NoPen);
    for (int depth = 4; depth >= 1; --depth) {
        p.setBrush(QColor(0, 40 + 8 * (4 - depth), 0));
        p.drawPath(path.translated(depth * 0.6, depth * 0.6));
    }
    QLinearGradient light(area.topLeft(), area.bottomLeft());
    light.setColorAt(0, m_textColor.lighter(190));
    light.setColorAt(1, m_textColor);
    p.setBrush(light);
    p.drawPath(path);
}

// ---------------------------------------------------------------------------
// Building the menus

void TPickMenus::CreatePopupMenuByABCOrder(QMenu *popmenu, QMenu *rootmenuitem, const TMenuDataSource &ds,
                                           const TMenuItemEvent &menuitemevent,
                                           const TMenuConfigEvent &configbuttonevent,
                                           const QString &titlemenuitemcaption, const QString &configbuttontagstring,
                                           const QString &configbuttoncaption, const QString &fname_pk,
                                           const QString &fname_a, const QString &fname_b, const QString &fname_c,
                                           const QString &fname_item, int configbuttontag, bool use3dhead)
{
    if (!popmenu || !ds)
        return;
    TQueryRows rows;
    try {
        rows = ds();
    } catch (const std::exception &) {
        return; // a list that cannot be read gives no menu, and no message
    }
    auto field = [&rows](const QString &name) { return name.isEmpty() ? -1 : rows.FieldIndex(name.toUpper()); };
    const int itemField = field(fname_item);
    if (itemField < 0)
        return;
    const int pkField = field(fname_pk), aField = field(fname_a), bField = field(fname_b), cField = field(fname_c);
    QMenu *top = rootmenuitem ? rootmenuitem : popmenu;

    auto *title = new TMenuTitleItem(titlemenuitemcaption, use3dhead);
    if (configbuttonevent)
        title->AddConfigButton(configbuttoncaption, configbuttontagstring, configbuttontag, configbuttonevent);
    auto *titleAction = new QWidgetAction(top);
    titleAction->setObjectName(QString::fromLatin1(kTitleActionName));
    titleAction->setDefaultWidget(title);
    top->addAction(titleAction);

    std::optional<QString> prevA, prevB, prevC; // none yet: differs from every name
    QMenu *groupA = nullptr, *groupB = nullptr, *groupC = nullptr;
    for (int row = 0; row < rows.Rows.size(); ++row) {
        const QString a = fieldText(rows, row, aField);
        const QString b = fieldText(rows, row, bField);
        const QString c = fieldText(rows, row, cField);
        const bool changedA = !prevA || a != *prevA;
        if (changedA)
            groupA = a.isEmpty() ? nullptr : top->addMenu(a);
        const bool changedB = changedA || !prevB || b != *prevB;
        if (changedB)
            groupB = b.isEmpty() ? groupA : (groupA ? groupA : top)->addMenu(b);
        const bool changedC = changedB || !prevC || c != *prevC;
        if (changedC)
            groupC = c.isEmpty() ? groupB : (groupB ? groupB : top)->addMenu(c);

        QAction *item = (groupC ? groupC : top)->addAction(fieldText(rows, row, itemField));
        item->setData(pkField >= 0 ? rows.Rows.at(row).value(pkField).toInt() : 0);
        if (menuitemevent)
            QObject::connect(item, &QAction::triggered, item, [menuitemevent, item] { menuitemevent(item); });
        prevA = a;
        prevB = b;
        prevC = c;
    }
}

void TPickMenus::CreateBingLiNeiRongYuShePopupMenu(QMenu *popmenu, QMenu *rootmenuitem, const TMenuDataSource &ds,
                                                   const TMenuItemEvent &menuitemevent, const QString &kemu,
                                                   const QString &biaoti)
{
    if (!popmenu || !ds || kemu.isEmpty())
        return;
    CreatePopupMenuByABCOrder(popmenu, rootmenuitem, ds, menuitemevent, &TPickMenus::BingLiNeiRongYuShe_PeiZhi, biaoti,
                              kemu, _ucsvT_BingLiNeiRongYuShe_KuaiJieCaiDan_AnNiu, QStringLiteral("LIUSHUISN"),
                              QStringLiteral("DALEI"), QStringLiteral("ZHONGLEI"), QStringLiteral("XIAOLEI"),
                              QStringLiteral("NEIRONG"), -1, true);
}

void TPickMenus::BingLiNeiRongYuShe_PeiZhi(const QString &kemu, int)
{
    // The editors rebuild their menu each time they pop it up, so the open
    // menu is not rebuilt here and the window's result does not matter.
    TPickerLaunchers::ShowBingLiNeiRongYuSheFrm(applicationMainWindow(), jzqCurrentUserUSD, kemu);
}

void TPickMenus::ClearMenu(QMenu *menu)
{
    if (!menu)
        return;
    menu->clear();
    // The group menus are children of the menu, not its actions; they would
    // pile up with every rebuild.
    qDeleteAll(menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
}

TMenuTitleItem *TPickMenus::TitleItemOf(QMenu *menu)
{
    if (!menu)
        return nullptr;
    for (QAction *a : menu->actions())
        if (auto *w = qobject_cast<QWidgetAction *>(a); w && a->objectName() == QLatin1String(kTitleActionName))
            return qobject_cast<TMenuTitleItem *>(w->defaultWidget());
    return nullptr;
}
