#include "UPickMenus.h"

#include "UGloDefinition.h"
#include "UGloResourceString.h"
#include "UMain3DScene.h"
#include "UMain3DViews.h"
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
#include <QtMath>
#include <cmath>
#include <optional>

namespace {

constexpr QRgb kBandFill = 0xFFFFEFD5;
constexpr QRgb kRaisedText = 0xFF006400;
constexpr QRgb kFlatTextFrom = 0xFFFFEBCD;
constexpr QRgb kFlatTextTo = 0xFFADFF2F;
constexpr int kButtonWidth = 35;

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

namespace {

// The raised title's 3D text: 40 wide, 15 high and 4 deep, its letters
// stretched to fill that box; seen by a camera with an angle of view of 30
// degrees from in front of it, a little to the left and below; lit by a
// light from the left, in front.
const QVector3D kTextBox(40.0f, 15.0f, 4.0f);
const QVector3D kCameraEye(-3.0f, -5.0f, 30.0f);
constexpr double kCameraAngle = 30;
const QVector3D kTowardsLight(-50.0f, -10.0f, 25.0f);
// The letters' depth is drawn as slices, close enough to read as solid.
constexpr int kDepthSlices = 12;

// The letters of a text in a colour, for a layer that stretches the picture
// over its whole face: the letters fill its width and, leaving a margin
// above and below, most of its height. The camera's angle takes in a little
// more than the box's height; the margin keeps the letters from being cut
// at the edges as the camera sways and sees the nearer edge larger.
QImage letters(const QString &text, const QColor &top, const QColor &bottom)
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(128);
    font.setBold(true);
    const QFontMetrics metrics(font);
    const QRect tight = metrics.tightBoundingRect(text);
    const int margin = qMax(4, tight.height() / 6);
    const QRect box = tight.adjusted(-4, -margin, 4, margin);
    QImage image(box.size().expandedTo(QSize(8, 8)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    QLinearGradient colour(0, margin, 0, image.height() - margin);
    colour.setColorAt(0, top);
    colour.setColorAt(1, bottom);
    p.setPen(QPen(QBrush(colour), 1));
    p.drawText(-box.topLeft(), text);
    return image;
}

} // namespace

TMenuTitleItem::TMenuTitleItem(const QString &caption, bool raised, QWidget *parent)
    : QWidget(parent),
      m_caption(caption.isEmpty() ? _ucsvT_BingLiNeiRongYuShe_KuaiJieCaiDan_BiaoTi : caption),
      m_raised(raised),
      m_textColor(raised ? QColor::fromRgba(kRaisedText) : QColor::fromRgba(kFlatTextFrom))
{
    setObjectName(QStringLiteral("TitleItem"));
    QFont f = font();
    f.setBold(true);
    setFont(f);

    // One way and back again without end: the raised title's camera sways
    // sideways (5 seconds each way, easing in and out past both ends), the
    // flat one changes its colour (1.5 seconds each way, after a short delay).
    auto *there = new QPropertyAnimation(this, raised ? "SwayX" : "TextColor");
    auto *back = new QPropertyAnimation(this, raised ? "SwayX" : "TextColor");
    if (raised) {
        buildScene();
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

void TMenuTitleItem::buildScene()
{
    m_scene = new TMain3DScene(this, QStringLiteral("Dummy_BiaoTi"));
    m_scene->setObjectName(QStringLiteral("Viewport3D_Scene"));
    m_scene->SetCamera(kCameraEye, QVector3D(0, 0, 0), kCameraAngle);
    m_scene->SetLightDirection(kTowardsLight);
    m_text3D = new TMain3DObject(TMain3DObject::TShape::Group, QStringLiteral("Text3D1"), m_scene->Root());

    // The face in the material's green as the light falls on it, the sides
    // in its shadow; every slice is the same letters, one behind the other.
    const QColor material = QColor::fromRgba(kRaisedText);
    const double lit = m_scene->Brightness(QVector3D(0, 0, 1), true);
    const QColor face = QColor::fromRgbF(0, float(qMin(1.0, material.greenF() * (lit + 0.55))), 0);
    m_scene->SetTexture(QStringLiteral("Text3D1_Front"), letters(m_caption, face.lighter(150), face));
    m_scene->SetTexture(QStringLiteral("Text3D1_Side"), letters(m_caption, material.darker(170), material.darker(220)));
    for (int i = 0; i <= kDepthSlices; ++i) {
        const bool front = i == kDepthSlices;
        auto *slice = new TMain3DObject(TMain3DObject::TShape::Layer,
                                        front ? QStringLiteral("Text3D1_Front") : QStringLiteral("Text3D1_Slice%1").arg(i),
                                        m_text3D);
        slice->SetSize(QVector3D(kTextBox.x(), kTextBox.y(), 0));
        slice->SetPosition(QVector3D(0, 0, kTextBox.z() * (float(i) / kDepthSlices - 0.5f)));
        slice->SetTexture(front ? QStringLiteral("Text3D1_Front") : QStringLiteral("Text3D1_Side"));
        slice->SetLit(false);
        slice->SetHitTest(false);
    }
    SetSwayX(kCameraEye.x());
    useView(TMain3DOpenGLView::Usable());
}

void TMenuTitleItem::useView(bool openGL)
{
    m_openGL = openGL;
    // A context that fails after all: the painted view takes over.
    m_view = ReplaceMain3DView(m_view, m_scene, this, openGL, [this] { useView(false); });
    // The title does not react to the mouse; a click reaches the menu.
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeView();
    m_view->show();
    if (m_button)
        m_button->raise();
}

void TMenuTitleItem::placeView()
{
    if (!m_view)
        return;
    // Over the band, short of its bottom edge and of the configure button.
    const QRect area = rect().adjusted(2, 1, -(m_button ? kButtonWidth + 4 : 2), -2);
    m_view->setGeometry(area);
    if (auto *gl = qobject_cast<TMain3DOpenGLView *>(m_view)) {
        // The band shows through: the OpenGL view draws it behind the text.
        QImage band(area.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        band.fill(QColor::fromRgba(kBandFill));
        gl->SetBackdrop(band);
    }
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
    if (m_scene)
        m_scene->SetCameraPosition_X(x);
}

void TMenuTitleItem::SetTextColor(const QColor &c)
{
    m_textColor = c;
    update();
}

QSize TMenuTitleItem::sizeHint() const
{
    const QFontMetrics fm(font());
    if (m_raised) {
        // The whole text box in view at every point of the sway: as wide as
        // the box seen from the camera's distance, and some room besides.
        const int height = qMax(40, 2 * fm.height() + 8);
        const double seen = 2.0 * double((kCameraEye - QVector3D(0, 0, 0)).length())
            * std::tan(qDegreesToRadians(kCameraAngle / 2));
        const int width = int(height * kTextBox.x() / seen * 1.15) + 8;
        return {width + (m_button ? kButtonWidth + 4 : 0), height};
    }
    const int text = fm.horizontalAdvance(m_caption) + 24;
    return {text + (m_button ? kButtonWidth + 4 : 0), fm.height() + 14};
}

void TMenuTitleItem::resizeEvent(QResizeEvent *)
{
    if (m_button)
        m_button->setGeometry(width() - kButtonWidth - 2, 2, kButtonWidth, height() - 4);
    placeView();
}

void TMenuTitleItem::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(kBandFill));
    QPen edge(QColor(0x70, 0x5A, 0x3C), 1, Qt::DashDotDotLine);
    p.setPen(edge);
    p.drawLine(0, height() - 1, width(), height() - 1);
    if (m_raised)
        return; // the 3D view shows the text
    const QRect area = rect().adjusted(4, 2, -(m_button ? kButtonWidth + 6 : 4), -3);
    p.setPen(m_textColor);
    p.drawText(area, Qt::AlignCenter, m_caption);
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
