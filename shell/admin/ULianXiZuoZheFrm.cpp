/*
 * Builds the about dialog and paints its turning emblem. The dialog's constructor creates and lays
 * out the widgets, then calls FormCreate to fill in the version and rendering texts. The emblem
 * has no 3D engine behind it: an endless animation writes the RotationAngleY property, the setter
 * stores the angle and asks for a repaint, and paintEvent rotates, projects and shades the bar's
 * faces with QPainter. The stored angle is the only state the animation and the painting share.
 */
#include "ULianXiZuoZheFrm.h"

#include "UAdminWidgets.h"
#include "UGloDefinition.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const QString kEmblemText = QStringLiteral("Oravel门诊管护");

// A bar 2.8 wide, 1 high and 1 deep about the origin; +y up, +z to the viewer.
struct Point3 {
    // Holds face normals as well as positions; turned only rotates about the origin, so it suits
    // both.
    double x, y, z;
};

// Rotates about the vertical axis, leaving y alone. A positive angle carries the side facing the
// viewer to the right: (0, 0, 1) turned by 90 degrees becomes (1, 0, 0).
Point3 turned(const Point3 &p, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return {p.x * std::cos(a) + p.z * std::sin(a), p.y, -p.x * std::sin(a) + p.z * std::cos(a)};
}

} // namespace

// The resources of a static library are registered by name, outside any
// namespace.
static void registerAdminResources()
{
    Q_INIT_RESOURCE(admin);
}

TEmblemView::TEmblemView(QWidget *parent) : QWidget(parent), m_turn(new QSequentialAnimationGroup(this))
{
    // Round and back, four seconds each way, overshooting a little at the
    // ends like a wheel that is pushed and settles.
    for (const auto &range : {std::pair{0.0, 360.0}, std::pair{360.0, 0.0}}) {
        // The name must match the Q_PROPERTY in the class, since the animation finds
        // SetRotationAngleY through it at run time and a misspelling would still compile.
        auto *step = new QPropertyAnimation(this, "RotationAngleY", m_turn);
        step->setStartValue(range.first);
        step->setEndValue(range.second);
        step->setDuration(4000);
        // The overshoot takes the angle briefly below 0 and above 360, which is harmless because
        // turned uses only its sine and cosine.
        step->setEasingCurve(QEasingCurve::InOutBack);
        m_turn->addAnimation(step);
    }
    // Repeats without end; each step starts at the angle where the one before it ended, so the
    // loop shows no jump.
    m_turn->setLoopCount(-1);
    m_turn->start();
}

void TEmblemView::SetRotationAngleY(double degrees)
{
    m_angle = degrees;
    // Only schedules a paint, so several changes before the next paint event cost one drawing.
    update();
}

bool TEmblemView::Turning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void TEmblemView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(24, 32, 44));

    const double hw = 1.4, hh = 0.5, hd = 0.5;
    const double camera = 9.0;
    // Pixels per unit. The 3.4 by 1.5 units leave a margin round the 2.8 by 1 bar, and the smaller
    // ratio keeps it whole in either direction. At 420 by 170 this is min(123.5, 113.3) = 113.3,
    // and the front face at angle 0 is 2.8 * 9 / 8.5 * 113.3, about 336 pixels wide.
    const double scale = std::min(width() / 3.4, height() / 1.5);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Points nearer the camera are enlarged, and y is subtracted because widget coordinates grow
    // downward. The divisor stays well above zero: no corner gets further than about 1.49 from the
    // axis, while the camera stands at 9.
    auto project = [&](const Point3 &p) {
        const Point3 t = turned(p, m_angle);
        const double perspective = camera / (camera - t.z);
        return QPointF(centre.x() + t.x * perspective * scale, centre.y() - t.y * perspective * scale);
    };

    struct Face {
        // The order must match squareCorners below, or the lettering would come out mirrored or
        // rotated.
        std::array<Point3, 4> corners; // top left, top right, bottom right, bottom left (seen from outside)
        Point3 normal;
        bool carriesText;
    };
    const std::array<Face, 6> faces = {{
        {{{{-hw, hh, hd}, {hw, hh, hd}, {hw, -hh, hd}, {-hw, -hh, hd}}}, {0, 0, 1}, true},
        {{{{hw, hh, -hd}, {-hw, hh, -hd}, {-hw, -hh, -hd}, {hw, -hh, -hd}}}, {0, 0, -1}, true},
        {{{{hw, hh, hd}, {hw, hh, -hd}, {hw, -hh, -hd}, {hw, -hh, hd}}}, {1, 0, 0}, false},
        {{{{-hw, hh, -hd}, {-hw, hh, hd}, {-hw, -hh, hd}, {-hw, -hh, -hd}}}, {-1, 0, 0}, false},
        {{{{-hw, hh, -hd}, {hw, hh, -hd}, {hw, hh, hd}, {-hw, hh, hd}}}, {0, 1, 0}, false},
        {{{{-hw, -hh, hd}, {hw, -hh, hd}, {hw, -hh, -hd}, {-hw, -hh, -hd}}}, {0, -1, 0}, false},
    }};

    // The white light comes from the front; faces turned away are not drawn.
    for (const Face &face : faces) {
        const Point3 n = turned(face.normal, m_angle);
        // A face is visible when its normal points toward the camera at (0, 0, 9) as seen from the
        // face's middle. At angle 0 the front gives 9 - 0.5 = 8.5 and is drawn, while the right
        // end gives 0 - 1.4 and is skipped. The bar is convex, so the faces that remain never
        // cover one another and need no sorting by depth.
        const Point3 middle = turned({face.normal.x * hw, face.normal.y * hh, face.normal.z * hd}, m_angle);
        if (n.x * (0 - middle.x) + n.y * (0 - middle.y) + n.z * (camera - middle.z) <= 0)
            continue;
        QPolygonF outline;
        for (const Point3 &c : face.corners)
            outline << project(c);
        // A face seen square on gets 0.45 + 0.55 * 0.9 = 0.945, hence a colour value of about
        // 0.82; an end face seen nearly edge on falls to 0.45 and about 0.58.
        const double light = 0.45 + 0.55 * std::max(0.0, n.z * 0.9 + n.y * 0.3);
        const QColor body = QColor::fromHsvF(0.58, 0.55, std::min(1.0, 0.35 + 0.5 * light));
        painter.setPen(QPen(body.darker(150), 1.5));
        painter.setBrush(body);
        painter.drawPolygon(outline);
        if (!face.carriesText)
            continue;
        // The lettering is laid out flat in a rectangle with the face's own 2.8 to 1 proportions,
        // then mapped onto the projected outline, so it takes on the perspective without being
        // stretched.
        const QRectF square(0, 0, 560, 200);
        QTransform onFace;
        const QPolygonF squareCorners{square.topLeft(), square.topRight(), square.bottomRight(), square.bottomLeft()};
        // Without a valid mapping the face keeps its plain body for this frame.
        if (!QTransform::quadToQuad(squareCorners, outline, onFace))
            continue;
        // The next face's outline is in widget coordinates, so the mapping set here has to be
        // undone by restore before the loop goes on.
        painter.save();
        painter.setTransform(onFace, true);
        QFont font = painter.font();
        font.setPixelSize(64);
        font.setBold(true);
        QPainterPath text;
        const QFontMetricsF metrics(font);
        // addText expects the left end of the baseline, hence the ascent and descent in the
        // vertical centring.
        text.addText((square.width() - metrics.horizontalAdvance(kEmblemText)) / 2,
                     (square.height() + metrics.ascent() - metrics.descent()) / 2, font, kEmblemText);
        // The gold glow: wide soft strokes under the letters.
        for (int width : {18, 12, 7}) {
            // The strokes are translucent and go from widest to narrowest, so their overlap makes
            // the glow strongest close to the letters.
            painter.setPen(QPen(QColor(255, 200, 40, 45), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(text);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 236, 170));
        painter.drawPath(text);
        painter.restore();
    }
}

// ---------------------------------------------------------------------------

TLianXiZuoZheFrm::TLianXiZuoZheFrm(QWidget *Owner, TmyUserSecurityData *) : QDialog(Owner)
{
    setObjectName(QStringLiteral("LianXiZuoZheFrm"));
    // The dialog deletes itself once closed, so it has to be created with new, and pointers to it
    // or its widgets are invalid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("联系作者"));

    Label_BiaoTi = new QLabel(QStringLiteral("联系作者"), this);
    QFont heading = Label_BiaoTi->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.5);
    Label_BiaoTi->setFont(heading);
    auto *versionCaption = new QLabel(QStringLiteral("程序版本:"), this);
    Label_Version = new QLabel(this);
    Label_Version->setObjectName(QStringLiteral("Label_Version"));
    Label_UI_RenderStatus = new QLabel(this);
    Label_UI_RenderStatus->setObjectName(QStringLiteral("Label_UI_RenderStatus"));
    QFont small = Label_UI_RenderStatus->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    Label_UI_RenderStatus->setFont(small);
    Viewport3D1 = new TEmblemView(this);
    Viewport3D1->setObjectName(QStringLiteral("Viewport3D1"));
    Viewport3D1->setMinimumSize(420, 170);

    Label_Tel = new QLabel(QStringLiteral("技术支持: 请联系本诊所负责软件维护的系统管理员"), this);
    Label_Tel->setObjectName(QStringLiteral("Label_Tel"));
    Label_Website = new QLabel(QStringLiteral("使用说明: 见随软件提供的 README.md 说明文件"), this);
    Label_Website->setObjectName(QStringLiteral("Label_Website"));
    for (QLabel *l : {Label_Tel, Label_Website})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label1 = new QLabel(QStringLiteral("扫码获取联系信息"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter);
    ImageControl1 = new TImageControl(this);
    ImageControl1->setObjectName(QStringLiteral("ImageControl1"));
    ImageControl1->setFixedSize(150, 150);
    // Has to run before the picture is loaded, since the ":/admin" path can't be resolved until
    // the resources are registered.
    registerAdminResources();
    ImageControl1->SetPicture(QImage(QStringLiteral(":/admin/contact_qr.png")));

    Button1 = new QPushButton(QStringLiteral("复制信息"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button_Exit = new QPushButton(QStringLiteral("退出"), this);
    Button_Exit->setObjectName(QStringLiteral("Button_Exit"));
    connect(Button1, &QPushButton::clicked, this, &TLianXiZuoZheFrm::Button1Click);
    connect(Button_Exit, &QPushButton::clicked, this, &QDialog::close);

    auto *version = new QHBoxLayout;
    version->addWidget(versionCaption);
    version->addWidget(Label_Version);
    version->addStretch(1);
    auto *contact = new QVBoxLayout;
    contact->addWidget(Label_Tel);
    contact->addWidget(Label_Website);
    contact->addStretch(1);
    auto *qr = new QVBoxLayout;
    qr->addWidget(ImageControl1, 0, Qt::AlignHCenter);
    qr->addWidget(Label1);
    auto *lower = new QHBoxLayout;
    lower->addLayout(contact, 1);
    lower->addLayout(qr);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button_Exit);
    auto *main = new QVBoxLayout(this);
    main->addWidget(Label_BiaoTi);
    main->addLayout(version);
    main->addWidget(Label_UI_RenderStatus);
    // The stretch gives the emblem the spare height when the dialog grows; paintEvent scales the
    // bar to match.
    main->addWidget(Viewport3D1, 1);
    main->addLayout(lower);
    main->addLayout(buttons);

    // Comes last because it writes to labels created above.
    FormCreate();
}

QString TLianXiZuoZheFrm::RenderStatusText()
{
    auto flag = [](const char *name, bool on) {
        return QString::fromLatin1(name) + (on ? QStringLiteral(":ON") : QStringLiteral(":OFF"));
    };
    return QStringLiteral("Render:") + flag("DX", false) + QLatin1Char(';') + flag("DXSoftware", false)
        + QLatin1Char(';') + flag("DXInDX9Mode", false) + QStringLiteral("\r\n") + flag("Direct2D", false)
        + QLatin1Char(';') + flag("GDIPlusClearType", false) + QLatin1Char(';') + flag("GPUCanvas", false);
}

// Only overwrites label texts, so running this slot again does no harm.
void TLianXiZuoZheFrm::FormCreate()
{
    Label_Version->setText(QStringLiteral("%1.%2").arg(_TAPPConfig_Rec::APP_V1).arg(_TAPPConfig_Rec::APP_V2));
    Label_UI_RenderStatus->setText(RenderStatusText());
}

// Copies the text from the labels themselves, so the clipboard gets exactly what is shown, as two
// lines.
void TLianXiZuoZheFrm::Button1Click()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(Label_Tel->text() + QStringLiteral("\r\n") + Label_Website->text());
}
