// Marking a bad input (glow, balloon), the animation wrappers,
// the 3D switch, tab transitions, button groups and popup points.
#include "UControlEffects.h"
#include "UjzqFunPack.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPauseAnimation>
#include <QPointer>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These object names double as lookup keys. The helpers below keep no pointers between calls; they
// find an earlier glow, popup or animation among the children of the control by name, so the state
// lives and dies with that control.
const QString kGlow = QStringLiteral("__GlobalGlowEffectSpecail_");
const QString kGlowAnimation = QStringLiteral("__GlobalGlowEffectAnimationSpecail_");
const QString kGlowTimer = QStringLiteral("__GlobalGlowEffectTimerSpecail_");
const QString kHintPopup = QStringLiteral("__GlobalHintSpecailPopup_");
const QString kHintCalrect = QStringLiteral("__GlobalHintSpecailCalrect_");
const QString kHintAnimation = QStringLiteral("__GlobalHintSpecailAnimation_");
const QString kHintText = QStringLiteral("__GlobalHintSpecailText_");
const QString kAnimateFloat = QStringLiteral("__AnimateFloat_");

// Maps the pair of family and direction to one Qt curve. Quadratic with Out gives OutQuad, while
// Linear ignores the direction.
QEasingCurve::Type easing(TAnimationType type, TInterpolationType curve)
{
    using E = QEasingCurve;
    // Any direction other than In and Out ends up as InOut.
    auto pick = [type](E::Type in, E::Type out, E::Type inOut) {
        return type == TAnimationType::In ? in : type == TAnimationType::Out ? out : inOut;
    };
    switch (curve) {
    case TInterpolationType::Linear: return E::Linear;
    case TInterpolationType::Quadratic: return pick(E::InQuad, E::OutQuad, E::InOutQuad);
    case TInterpolationType::Cubic: return pick(E::InCubic, E::OutCubic, E::InOutCubic);
    case TInterpolationType::Quartic: return pick(E::InQuart, E::OutQuart, E::InOutQuart);
    case TInterpolationType::Quintic: return pick(E::InQuint, E::OutQuint, E::InOutQuint);
    case TInterpolationType::Sinusoidal: return pick(E::InSine, E::OutSine, E::InOutSine);
    case TInterpolationType::Exponential: return pick(E::InExpo, E::OutExpo, E::InOutExpo);
    case TInterpolationType::Circular: return pick(E::InCirc, E::OutCirc, E::InOutCirc);
    case TInterpolationType::Elastic: return pick(E::InElastic, E::OutElastic, E::InOutElastic);
    case TInterpolationType::Back: return pick(E::InBack, E::OutBack, E::InOutBack);
    case TInterpolationType::Bounce: return pick(E::InBounce, E::OutBounce, E::InOutBounce);
    }
    return E::Linear;
}

// A float animation of one property of Target, replacing a running one of the
// same property (as the platform's animator does). Null when the property is
// unknown.
QPropertyAnimation *makeFloatAnimation(QObject *Target, const QByteArray &name, double NewValue, double Duration,
                                       TAnimationType AType, TInterpolationType AInterpolation)
{
    if (!Target)
        return nullptr;
    // The property has to be known to the meta-object of Target. A name set only through
    // setProperty is not found here, and the caller gets null.
    const int index = Target->metaObject()->indexOfProperty(name.constData());
    if (index < 0)
        return nullptr;
    // The search returns a list of its own, so stopping and deleting entries inside the loop does
    // not disturb it. Only direct children count, which keeps animations of nested objects
    // running.
    const QList<QObject *> running = Target->findChildren<QObject *>(kAnimateFloat, Qt::FindDirectChildrenOnly);
    for (QObject *o : running) {
        if (o->property("__animatedProperty").toByteArray() == name) {
            // Stopping leaves the property at the value it has reached, and the new animation
            // carries on from there. The deletion is deferred, so an animation that is still on
            // the call stack survives until control returns to the event loop.
            if (auto *a = qobject_cast<QAbstractAnimation *>(o))
                a->stop();
            o->deleteLater();
        }
    }
    QVariant end(NewValue);
    // The end value must have the property's own type, because the animation interpolates between
    // two values of one type. A double given for a float property would not match otherwise.
    end.convert(Target->metaObject()->property(index).metaType());
    // No start value is set, so the animation reads the current value when it starts. It has no
    // parent yet either: the caller owns it until startOwned or a group takes it over.
    auto *anim = new QPropertyAnimation(Target, name);
    anim->setEndValue(end);
    // Seconds become milliseconds, rounded to the nearest: 0.25 gives int(250.5), that is 250. A
    // negative duration counts as 0, since Qt refuses negative ones.
    anim->setDuration(qMax(0, int(Duration * 1000.0 + 0.5)));
    anim->setEasingCurve(easing(AType, AInterpolation));
    return anim;
}

// Ties a running animation or group to Target. The parent makes it die with the target, and the
// name together with the tag lets makeFloatAnimation find and replace it. Both are set before the
// start, because an animation of zero length finishes inside start().
void startOwned(QAbstractAnimation *anim, QObject *Target, const QByteArray &name)
{
    anim->setParent(Target);
    anim->setObjectName(kAnimateFloat);
    anim->setProperty("__animatedProperty", name);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

// ---------------------------------------------------------------------------
// TGlowEffect

TGlowEffect::TGlowEffect(QObject *parent) : QGraphicsDropShadowEffect(parent)
{
    // Without an offset the shadow spreads evenly to all sides and reads as a glow.
    setOffset(0, 0);
    apply();
}

void TGlowEffect::SetSoftness(double s)
{
    m_softness = s;
    apply();
}

void TGlowEffect::SetOpacity(double o)
{
    // Only the opacity is clamped here. Softness is stored as given, and its result is limited in
    // apply().
    m_opacity = qBound(0.0, o, 1.0);
    apply();
}

void TGlowEffect::SetGlowColor(const QColor &c)
{
    m_color = c;
    apply();
}

// Derives colour and radius afresh from the stored values, so repeated calls never multiply the
// opacity in twice. A colour with alpha 1.0 at opacity 0.9 is drawn with alpha 0.9.
void TGlowEffect::apply()
{
    QColor c = m_color;
    c.setAlphaF(float(m_color.alphaF() * m_opacity));
    setColor(c);
    // Softness 0 gives a radius of 8 and 1.2 gives 27.2. An easing that overshoots can push
    // softness below 0, and from -0.5 downwards the radius stays at 0 instead of turning negative.
    setBlurRadius(qMax(0.0, 8.0 + 16.0 * m_softness));
}

// ---------------------------------------------------------------------------
// TCalloutRectangle and TCalloutBalloon

TCalloutRectangle::TCalloutRectangle(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void TCalloutRectangle::SetCallout(Side side)
{
    // Changes only the drawn side. The margins that keep the text off the pointer belong to the
    // layout and are set in TCalloutBalloon::Popup.
    m_side = side;
    update();
}

namespace {
// The body of the balloon and its pointer on the side facing the control.
QPainterPath calloutOutline(const QRect &rect, double strokeThickness, int calloutLength, int calloutWidth,
                            int calloutOffset, TCalloutRectangle::Side side)
{
    using Side = TCalloutRectangle::Side;
    // The pen is centred on the outline, so half its width would fall outside the widget. The body
    // is therefore drawn in by that half on all sides.
    const double half = strokeThickness / 2.0;
    const double length = calloutLength, w = calloutWidth, o = calloutOffset;
    QRectF body = QRectF(rect).adjusted(half, half, -half, -half);
    // The body gives up the pointer's length on the pointer's side, so the tip stays within the
    // widget. With height 180, stroke 2, length 10 and side Top, the body starts at y 11 and the
    // tip is at y 1.
    switch (side) {
    case Side::Top: body.setTop(body.top() + length); break;
    case Side::Bottom: body.setBottom(body.bottom() - length); break;
    case Side::Left: body.setLeft(body.left() + length); break;
    case Side::Right: body.setRight(body.right() - length); break;
    }
    QPainterPath path;
    path.addRect(body);
    QPolygonF pointer;
    // The second point of each triangle is the tip. The offset runs from the left corner for Top
    // and Bottom, and from the upper corner for Left and Right.
    switch (side) {
    case Side::Top:
        pointer << QPointF(body.left() + o, body.top()) << QPointF(body.left() + o + w / 2, body.top() - length)
                << QPointF(body.left() + o + w, body.top());
        break;
    case Side::Bottom:
        pointer << QPointF(body.left() + o, body.bottom())
                << QPointF(body.left() + o + w / 2, body.bottom() + length)
                << QPointF(body.left() + o + w, body.bottom());
        break;
    case Side::Left:
        pointer << QPointF(body.left(), body.top() + o) << QPointF(body.left() - length, body.top() + o + w / 2)
                << QPointF(body.left(), body.top() + o + w);
        break;
    case Side::Right:
        pointer << QPointF(body.right(), body.top() + o)
                << QPointF(body.right() + length, body.top() + o + w / 2)
                << QPointF(body.right(), body.top() + o + w);
        break;
    }
    QPainterPath tip;
    tip.addPolygon(pointer);
    tip.closeSubpath();
    // Uniting removes the edge shared by body and triangle; two separate shapes would show a line
    // across the foot of the pointer.
    path = path.united(tip);
    return path;
}
} // namespace

// The area the balloon covers including its border, for use as a window mask. The outline alone
// ends in the middle of the pen stroke, so a stroked band is added, one unit wider than the pen to
// leave room for the smoothed edge.
QPainterPath TCalloutRectangle::Shape() const
{
    const QPainterPath outline =
        calloutOutline(rect(), StrokeThickness, CalloutLength, CalloutWidth, CalloutOffset, m_side);
    QPainterPathStroker stroker;
    stroker.setWidth(StrokeThickness + 1);
    return outline.united(stroker.createStroke(outline));
}

void TCalloutRectangle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Built with the same arguments as in Shape(), so the picture and the mask made from it agree.
    const QPainterPath path =
        calloutOutline(rect(), StrokeThickness, CalloutLength, CalloutWidth, CalloutOffset, m_side);
    p.setPen(QPen(QColor::fromRgba(Stroke), StrokeThickness, Qt::SolidLine));
    p.setBrush(QColor::fromRgba(Fill));
    p.drawPath(path);
}

// Builds the whole balloon once and leaves it hidden: this window holds the callout rectangle,
// which holds the label. Popup and BaloonPopup later fetch the parts by object name, so the names
// set here must stay equal to the ones searched for.
TCalloutBalloon::TCalloutBalloon(QWidget *container)
    // A window of its own, as the platform's popup is, so that it may stand
    // beside a control at the container's edge; it takes no focus.
    : QWidget(container, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setObjectName(kHintPopup);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(180, 180);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *calrect = new TCalloutRectangle(this);
    calrect->setObjectName(kHintCalrect);
    layout->addWidget(calrect);
    auto *inner = new QVBoxLayout(calrect);
    auto *text = new QLabel(calrect);
    text->setObjectName(kHintText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font = text->font();
    font.setPixelSize(16);
    text->setFont(font);
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(0xFFFFD700));
    text->setPalette(pal);
    inner->addWidget(text);
    auto *anim = new QPropertyAnimation(this, "Opacity", this);
    anim->setObjectName(kHintAnimation);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(300);
    m_hideTimer = new QTimer(this);
    m_hideTimer->setObjectName(QStringLiteral("__GlobalHintSpecailTimer_"));
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(ShownMilliseconds);
    // The timer only hides the balloon. The object remains a child of its container and serves the
    // next message.
    connect(m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

// Called for each step of the fade. The effect is created on the first call, and the widget owns
// it from setGraphicsEffect on; later calls change the same one.
void TCalloutBalloon::SetOpacity(double o)
{
    m_opacity = qBound(0.0, o, 1.0);
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(m_opacity);
}

// Shows the balloon beside target, also when it is still up from an earlier message. The steps
// depend on each other: size and margins come first, then the layout, the mask taken from the
// laid-out rectangle, the position, and last the fade and the timer.
void TCalloutBalloon::Popup(QWidget *target, TPlacement placement)
{
    m_target = target;
    m_placement = placement;
    resize(180, 180);
    auto *calrect = findChild<TCalloutRectangle *>(kHintCalrect);
    QMargins margins(10, 10, 10, 10);
    TCalloutRectangle::Side side = TCalloutRectangle::Side::Left;
    // Placement and pointer side are opposites: a balloon below the control points upwards. The
    // margin on that side is 20 instead of 10, which keeps the text clear of the pointer.
    switch (placement) {
    case TPlacement::Bottom: side = TCalloutRectangle::Side::Top; margins.setTop(20); break;
    case TPlacement::Top: side = TCalloutRectangle::Side::Bottom; margins.setBottom(20); break;
    case TPlacement::Left: side = TCalloutRectangle::Side::Right; margins.setRight(20); break;
    case TPlacement::Right: side = TCalloutRectangle::Side::Left; margins.setLeft(20); break;
    }
    calrect->SetCallout(side);
    calrect->layout()->setContentsMargins(margins);
    // Runs the layout now rather than at the next event. The mask below would otherwise be cut
    // from a rectangle that still has its old size.
    layout()->activate();
    // Without a compositor a translucent window shows black corners: the
    // window takes the balloon's shape instead.
    setMask(QRegion(calrect->Shape().toFillPolygon().toPolygon()).translated(calrect->pos()));

    // Without a target the rectangle is empty at the origin of the screen coordinates, and the
    // balloon is placed relative to that point.
    const QRect r = target ? QRect(target->mapToGlobal(QPoint(0, 0)), target->size()) : QRect();
    QPoint at;
    // QRect::right() and bottom() name the last pixel inside, hence the + 1. A control at x 100
    // with width 50 has right() 149, and the balloon starts at 150. It lines up with the control's
    // left or top edge and is not centred on it.
    switch (placement) {
    case TPlacement::Bottom: at = QPoint(r.left(), r.bottom() + 1); break;
    case TPlacement::Top: at = QPoint(r.left(), r.top() - height()); break;
    case TPlacement::Left: at = QPoint(r.left() - width(), r.top()); break;
    case TPlacement::Right: at = QPoint(r.right() + 1, r.top()); break;
    }
    move(at);
    raise();
    show();
    // The filter sits on the application, because the click or key that closes the balloon goes to
    // some other widget. Installing it again while it is active does not add a second one.
    qApp->installEventFilter(this);
    auto *anim = findChild<QPropertyAnimation *>(kHintAnimation);
    // Opacity goes to 0 before the first step, so the balloon does not flash up at full strength.
    // The stop is needed because start() does nothing on an animation that is already running.
    SetOpacity(0);
    anim->stop();
    anim->start();
    m_hideTimer->start(); // a new message gets its whole time
}

// Sees the events of the whole application while the balloon is up. It only watches: the event
// goes on to its receiver, so the click that closes the balloon still presses the button under it.
bool TCalloutBalloon::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Hide)
        hide(); // closes with its container
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        // The same press can also be delivered to objects that are not widgets, such as the native
        // window object. Those are passed over, and presses inside the balloon leave it open.
        auto *w = qobject_cast<QWidget *>(watched);
        if (w && w != this && !isAncestorOf(w))
            hide();
    }
    // The next key typed means the message was read (or is being acted on).
    if (event->type() == QEvent::KeyPress && isVisible() && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
        hide();
    return QWidget::eventFilter(watched, event);
}

// The common end of each way to close: time, click, key or container. Dropping the filter here
// keeps the application's events from passing through a hidden balloon.
void TCalloutBalloon::hideEvent(QHideEvent *e)
{
    m_hideTimer->stop();
    qApp->removeEventFilter(this);
    QWidget::hideEvent(e);
}

// ---------------------------------------------------------------------------
// TTurningLayer and TSlideTransition

TTurningLayer::TTurningLayer(QWidget *parent, const QPixmap &shot) : QWidget(parent), m_shot(shot)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The layer is only a picture, so mouse events pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TTurningLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(LayerOpacity);
    const double cx = width() / 2.0, cy = height() / 2.0;
    // Moving away along Z shrinks the picture as a camera 1024 px in front of
    // the screen would see it.
    const double scale = 1024.0 / (1024.0 + qMax(-512.0, m_z));
    // The steps act on the picture from last to first: its centre moves to the origin, it is
    // scaled and turned there, then moved back. Without the two shifts it would turn about its
    // upper left corner. A depth of 500 scales by 1024 / 1524, about 0.67; the limit of -512 caps
    // the scale at 2.
    QTransform t;
    t.translate(cx, cy);
    t.rotate(m_rx, Qt::XAxis);
    t.rotate(m_ry, Qt::YAxis);
    t.scale(scale, scale);
    t.translate(-cx, -cy);
    p.setTransform(t);
    p.drawPixmap(0, 0, m_shot);
}

TSlideTransition::TSlideTransition(QWidget *parent, const QPixmap &from, const QPixmap &to, bool backwards)
    : QWidget(parent), m_from(from), m_to(to), m_backwards(backwards)
{
    setObjectName(QStringLiteral("__TabSlideTransition_"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSlideTransition::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int w = width();
    // At width 400 and progress 0.25 the shift is 100. Forwards the old page is drawn at -100 and
    // the new one at 300; backwards they are at 100 and -300. The two always touch, with no gap
    // between them.
    const int shift = int(m_progress * w);
    // Forwards the new page comes in from the right, backwards from the left.
    const int dir = m_backwards ? 1 : -1;
    p.drawPixmap(dir * shift, 0, m_from);
    p.drawPixmap(dir * shift - dir * w, 0, m_to);
}

// ---------------------------------------------------------------------------
// TjzqFunPack

void TjzqFunPack::AppendGlowEffect(QWidget *targetctl, double secs, QRgb color)
{
    if (!targetctl)
        return;
    // All three parts are direct children of the control, so a second call finds the set made by
    // the first and only restarts it.
    auto *glow = targetctl->findChild<TGlowEffect *>(kGlow, Qt::FindDirectChildrenOnly);
    auto *anim = targetctl->findChild<QSequentialAnimationGroup *>(kGlowAnimation, Qt::FindDirectChildrenOnly);
    auto *timer = targetctl->findChild<QTimer *>(kGlowTimer, Qt::FindDirectChildrenOnly);
    // A widget has one graphics effect, and setting another deletes the previous one. If the glow
    // is gone or no longer in place, the old animation and timer go first, since they refer to
    // that glow, and a new set is made.
    if (!glow || targetctl->graphicsEffect() != glow) {
        delete anim;
        delete timer;
        glow = new TGlowEffect(targetctl);
        glow->setObjectName(kGlow);
        glow->SetOpacity(0.9);
        glow->SetSoftness(0);
        targetctl->setGraphicsEffect(glow);

        anim = new QSequentialAnimationGroup(targetctl);
        anim->setObjectName(kGlowAnimation);
        // One pulse takes 1200 ms, softness going from 0 to 1.2 and back in two steps of 600 ms.
        // It repeats until the timer stops it.
        for (const auto &range : {std::pair{0.0, 1.2}, std::pair{1.2, 0.0}}) { // forwards, then reversed
            auto *step = new QPropertyAnimation(glow, "Softness", anim);
            step->setStartValue(range.first);
            step->setEndValue(range.second);
            step->setDuration(600);
            step->setEasingCurve(QEasingCurve::InOutBack);
            anim->addAnimation(step);
        }
        anim->setLoopCount(-1);

        timer = new QTimer(targetctl);
        timer->setObjectName(kGlowTimer);
        timer->setSingleShot(true);
        // The plain pointers hold because all three objects belong to the control, and the rebuild
        // above deletes the timer before it replaces the glow. The effect is switched off, not
        // removed, so the next call can use it again.
        QObject::connect(timer, &QTimer::timeout, targetctl, [timer, glow, anim] {
            timer->stop();
            anim->stop();
            glow->setEnabled(false);
        });
    }
    glow->SetGlowColor(QColor::fromRgba(color));
    timer->setInterval(qMax(0, int(secs * 1000.0 + 0.5)));
    glow->setEnabled(true);
    // Starts the pulse from its beginning when it was already running.
    anim->stop();
    anim->start();
    timer->start(); // restarts a running timer: the duration counts from this call
}

void TjzqFunPack::BaloonPopup(QWidget *Container, QWidget *ctl, const QString &msg, TPlacement cp)
{
    if (!Container)
        return;
    // There is one balloon for each container. A new message takes over the one on show, text and
    // position included.
    auto *popup = Container->findChild<TCalloutBalloon *>(kHintPopup, Qt::FindDirectChildrenOnly);
    if (!popup)
        popup = new TCalloutBalloon(Container);
    // The label is a grandchild of the balloon, so this search has to be the recursive one.
    popup->findChild<QLabel *>(kHintText)->setText(msg);
    popup->Popup(ctl, cp);
}

void TjzqFunPack::AnimateFloat(QObject *Target, const QByteArray &APropertyName, double NewValue, double Duration,
                               TAnimationType AType, TInterpolationType AInterpolation)
{
    // A null target or an unknown property does nothing, without a message.
    if (auto *anim = makeFloatAnimation(Target, APropertyName, NewValue, Duration, AType, AInterpolation))
        startOwned(anim, Target, APropertyName);
}

void TjzqFunPack::AnimateFloatDelay(QObject *Target, const QByteArray &APropertyName, double NewValue,
                                    double Duration, double Delay, TAnimationType AType,
                                    TInterpolationType AInterpolation)
{
    auto *anim = makeFloatAnimation(Target, APropertyName, NewValue, Duration, AType, AInterpolation);
    if (!anim)
        return;
    // The group takes ownership of the animation. The name and tag go on the group, so a later
    // call for the same property also cancels one that is still in its pause.
    auto *group = new QSequentialAnimationGroup;
    group->addPause(qMax(0, int(Delay * 1000.0 + 0.5)));
    group->addAnimation(anim); // starts from the value the property has after the delay
    startOwned(group, Target, APropertyName);
}

// Returns only when the animation has ended. Events are handled meanwhile, so the target or other
// objects may be gone afterwards, and callers need guarded pointers.
void TjzqFunPack::AnimateFloatWait(QObject *Target, const QByteArray &APropertyName, double NewValue,
                                   double Duration, TAnimationType AType, TInterpolationType AInterpolation)
{
    auto *anim = makeFloatAnimation(Target, APropertyName, NewValue, Duration, AType, AInterpolation);
    if (!anim)
        return;
    QEventLoop loop;
    QObject::connect(anim, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
    // An animation that is replaced, or deleted along with its target, does not reach its end and
    // sends no finished signal. Its destruction is what releases the loop then.
    QObject::connect(anim, &QObject::destroyed, &loop, &QEventLoop::quit);
    startOwned(anim, Target, APropertyName);
    // With a duration of 0 the animation has finished inside start(), before the loop runs, and
    // exec() would wait for a signal already sent. Reading the state is still valid, because the
    // deletion is deferred.
    if (anim->state() == QAbstractAnimation::Running)
        loop.exec();
}

// Turns a picture of the control in place of the control itself. The call blocks for the whole
// duration and then puts the control back.
void TjzqFunPack::ControlSwitch3DEffect(QWidget *ctl, const QString &coordinate, double duration)
{
    if (!ctl || !ctl->parentWidget() || !ctl->window())
        return;
    // The wait below handles events, which may delete the control or its parent. Both the control
    // and the layer are therefore checked through guarded pointers afterwards.
    QPointer<QWidget> target(ctl);
    auto *layer = new TTurningLayer(ctl->parentWidget(), ctl->grab());
    layer->setObjectName(QStringLiteral("__Switch3DLayer_"));
    // The layer has the same parent as the control, so the geometry fits without conversion.
    layer->setGeometry(ctl->geometry());
    layer->show();
    layer->raise();
    // Hidden without giving its place up in the layout.
    const QSizePolicy policy = ctl->sizePolicy();
    QSizePolicy keep = policy;
    keep.setRetainSizeWhenHidden(true);
    ctl->setSizePolicy(keep);
    const bool wasVisible = ctl->isVisible();
    ctl->hide();

    QPointer<TTurningLayer> guard(layer);
    AnimateFloat(layer, "Position_Z", 500, duration / 2);
    AnimateFloatDelay(layer, "Position_Z", 0, duration / 2, duration / 2);
    // Either case of X selects the X axis; any other text, an empty one too, turns about Y.
    const QByteArray axis = coordinate.toUpper() == QLatin1String("X") ? "RotationAngle_X" : "RotationAngle_Y";
    // A full turn of 360 degrees ends upright, so the picture matches the control that takes its
    // place.
    AnimateFloatWait(layer, axis, 360, duration, TAnimationType::InOut, TInterpolationType::Back);

    delete guard.data();
    if (target) {
        if (wasVisible)
            target->show();
        // The old policy returns only after show(), so the place in the layout stays reserved
        // until the control fills it again.
        target->setSizePolicy(policy);
    }
}

namespace {

// Serves tab widgets and stacked widgets alike, as both offer the same calls for index and current
// page. The real switch happens at once; the slide is only two pictures moving on top.
template <typename Pages>
void slideTo(QWidget *host, Pages *pages, QWidget *tabitem)
{
    if (!pages || !tabitem)
        return;
    const int to = pages->indexOf(tabitem);
    const int from = pages->currentIndex();
    // Leaves when the widget is not one of the pages (index -1) or is already the current one.
    if (to < 0 || to == from)
        return;
    QWidget *old = pages->currentWidget();
    // The old page has to be grabbed before the switch, and the new one after it.
    const QPixmap before = old ? old->grab() : QPixmap();
    // The area is the page's own, in host coordinates, so the slide leaves the tab bar of a tab
    // widget uncovered.
    const QRect area = old ? QRect(old->mapTo(host, QPoint(0, 0)), old->size()) : host->rect();
    pages->setCurrentIndex(to);
    QWidget *now = pages->currentWidget();
    const QPixmap after = now->grab();
    for (QObject *o : host->findChildren<TSlideTransition *>(QString(), Qt::FindDirectChildrenOnly))
        delete o; // a switch during a running slide ends the previous one
    auto *overlay = new TSlideTransition(host, before, after, to < from);
    overlay->setGeometry(area);
    overlay->show();
    overlay->raise();
    auto *anim = new QPropertyAnimation(overlay, "Progress", overlay);
    anim->setStartValue(0.0);
    anim->setEndValue(1.0);
    anim->setDuration(200);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    // The animation is a child of the overlay and is still sending this signal, so the overlay is
    // deleted later rather than on the spot.
    QObject::connect(anim, &QAbstractAnimation::finished, overlay, &QObject::deleteLater);
    anim->start();
}

} // namespace

void TjzqFunPack::SwitchToTabWithTransition(QTabWidget *tabcontrol, QWidget *tabitem)
{
    slideTo(tabcontrol, tabcontrol, tabitem);
}

void TjzqFunPack::SwitchToTabWithTransition(QStackedWidget *tabcontrol, QWidget *tabitem)
{
    slideTo(tabcontrol, tabcontrol, tabitem);
}

// Gives the container's direct child buttons the look of a radio group. Buttons nested deeper are
// left alone, and a null exceptbtn unchecks them all.
void TjzqFunPack::UnpressedAllOtherButtonsExcept(QWidget *container, QAbstractButton *exceptbtn)
{
    if (!container)
        return;
    for (QAbstractButton *b : container->findChildren<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (b == exceptbtn) {
            // Must come first: setChecked has no effect on a button that is not checkable.
            b->setCheckable(true);
            b->setChecked(true);
        } else {
            b->setChecked(false);
        }
    }
}

QWidget *TjzqFunPack::GetControlParentForm(QWidget *ctl)
{
    return ctl ? ctl->window() : nullptr;
}

// The screen point at the control's lower left corner, where a menu drops down. With height 30 it
// is y 30, the row just below the last one. Null gives (0, 0).
QPointF TjzqFunPack::GetControlPopupMenu_PopupPointF(QWidget *ctl)
{
    if (!ctl)
        return QPointF();
    return QPointF(ctl->mapToGlobal(QPoint(0, ctl->height())));
}
