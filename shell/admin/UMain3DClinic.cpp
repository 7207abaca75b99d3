#include "UMain3DClinic.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

const QString TMain3DClinic::kPhotoTexture = QStringLiteral("Cube_GuaXiang");
const QString TMain3DClinic::kBoardTexture = QStringLiteral("Memo_TiShi");
const QSize TMain3DClinic::kBoardPixels(1032, 432);

namespace {

// The room: 16 wide (x), 10 deep (z), the floor's top at y = -3, the walls
// 6.4 high; the back wall's inner face at z = -5, the side walls' at x = -8
// and x = 8. Things on a wall are placed in the wall's own axes: x along it,
// y up, z out of it into the room (its inner face at z = 0.15).
constexpr float kWallThickness = 0.3f;
constexpr float kWallFace = kWallThickness / 2;

const QColor kWallColour(0xE9, 0xE3, 0xD6);
const QColor kTextColour(0x0E, 0x5C, 0x6B);
const QColor kTitleColour(0x9A, 0x2A, 0x12);
const QColor kWood(0xA8, 0x74, 0x45);
const QColor kDarkWood(0x5A, 0x3B, 0x22);
const QColor kSeatColour(0x2F, 0x7F, 0x9A);
const QColor kMetal(0x9A, 0xA3, 0xA8);

TMain3DObject *box(TMain3DObject *parent, const QString &name, const QVector3D &pos, const QVector3D &size,
                   const QColor &colour, double bevel = 0)
{
    auto *o = new TMain3DObject(TMain3DObject::TShape::Box, name, parent);
    o->SetPosition(pos);
    o->SetSize(size);
    o->SetColour(colour);
    o->SetBevel(bevel);
    return o;
}

TMain3DObject *cylinder(TMain3DObject *parent, const QString &name, const QVector3D &pos, float diameter,
                        float height, const QColor &colour)
{
    auto *o = new TMain3DObject(TMain3DObject::TShape::Cylinder, name, parent);
    o->SetPosition(pos);
    o->SetSize({diameter, height, diameter});
    o->SetColour(colour);
    return o;
}

TMain3DObject *text(TMain3DObject *parent, const QString &name, const QVector3D &pos, const QString &value,
                    double height, const QColor &colour = kTextColour, double maxWidth = 6)
{
    auto *o = new TMain3DObject(TMain3DObject::TShape::Layer, name, parent);
    o->SetPosition(pos);
    o->SetLit(false);
    o->SetTextStyle(colour, height, maxWidth);
    o->SetText(value);
    return o;
}

TMain3DObject *wall(TMain3DObject *parent, const QString &name, const QVector3D &pos, float length, double turn)
{
    TMain3DObject *w = box(parent, name, pos, {length, 6.4f, kWallThickness}, kWallColour);
    w->SetRotationAngle_Y(turn);
    w->SetTexture(QStringLiteral("Wall"));
    w->SetShell({0, 0, 1});
    w->SetHitTest(true);
    return w;
}

// One row of three seats on a beam with two legs; the group stands on the floor.
void seats(TMain3DObject *row)
{
    const QString n = row->objectName();
    cylinder(row, n + QStringLiteral("_LegLeft"), {-1.3f, 0.16f, 0}, 0.1f, 0.32f, kMetal);
    cylinder(row, n + QStringLiteral("_LegRight"), {1.3f, 0.16f, 0}, 0.1f, 0.32f, kMetal);
    // The seats sit on the beam: drawn after it, they cover it.
    TMain3DObject *beam = box(row, n + QStringLiteral("_Beam"), {0, 0.34f, 0}, {2.9f, 0.07f, 0.12f}, kMetal);
    for (int i = 0; i < 3; ++i) {
        const float x = (i - 1) * 0.95f;
        const QString seat = n + QStringLiteral("_Seat%1").arg(i + 1);
        cylinder(beam, seat + QStringLiteral("_Post"), {x, 0.08f, 0}, 0.07f, 0.12f, kMetal);
        box(beam, seat, {x, 0.19f, 0}, {0.86f, 0.14f, 0.8f}, kSeatColour, 0.05);
        TMain3DObject *back = box(beam, seat + QStringLiteral("_Back"), {x, 0.64f, -0.37f}, {0.86f, 0.76f, 0.1f},
                                  kSeatColour, 0.04);
        back->SetRotationAngle_X(-8);
    }
}

QImage wallTexture()
{
    QImage img(1024, 400, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient paint(0, 0, 0, img.height());
    paint.setColorAt(0, QColor(0xF4, 0xF0, 0xE7));
    paint.setColorAt(1, QColor(0xE6, 0xDF, 0xD0));
    p.fillRect(img.rect(), paint);
    // A washable panel along the lower part, as in a waiting room.
    const int rail = int(img.height() * 0.74);
    p.fillRect(QRect(0, rail, img.width(), img.height() - rail), QColor(0xC9, 0xDD, 0xE0));
    p.fillRect(QRect(0, rail - 4, img.width(), 8), QColor(0x8F, 0xB4, 0xBC));
    p.fillRect(QRect(0, img.height() - 10, img.width(), 10), QColor(0x7C, 0x9C, 0xA3));
    return img;
}

QImage floorTexture()
{
    // Tiles of one unit: 16 by 10.
    constexpr int kTile = 64;
    QImage img(16 * kTile, 10 * kTile, QImage::Format_RGB32);
    QPainter p(&img);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 10; ++y)
            p.fillRect(QRect(x * kTile, y * kTile, kTile, kTile),
                       (x + y) % 2 ? QColor(0xD9, 0xD3, 0xC7) : QColor(0xE4, 0xDF, 0xD4));
    p.setPen(QPen(QColor(0xB5, 0xAE, 0xA1), 2));
    for (int x = 0; x <= 16; ++x)
        p.drawLine(x * kTile, 0, x * kTile, img.height());
    for (int y = 0; y <= 10; ++y)
        p.drawLine(0, y * kTile, img.width(), y * kTile);
    return img;
}

// The picture on the right wall: hills by a lake under the morning sun.
QImage landscapeTexture()
{
    QImage img(560, 380, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor(0x7F, 0xB8, 0xE0));
    sky.setColorAt(1, QColor(0xF6, 0xE7, 0xC8));
    p.fillRect(img.rect(), sky);
    QRadialGradient sun(400, 95, 45);
    sun.setColorAt(0, QColor(0xFF, 0xF2, 0xB0));
    sun.setColorAt(1, QColor(0xF5, 0xB0, 0x4C));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    p.drawEllipse(QPointF(400, 95), 42, 42);
    // Two ridges of hills, each a band of two curves closed along the bottom.
    auto ridge = [&](double startY, const QPointF (&curve)[6], const QColor &colour) {
        QPainterPath path;
        path.moveTo(0, startY);
        path.cubicTo(curve[0], curve[1], curve[2]);
        path.cubicTo(curve[3], curve[4], curve[5]);
        path.lineTo(560, 380);
        path.lineTo(0, 380);
        p.setBrush(colour);
        p.drawPath(path);
    };
    ridge(250, {{110, 150}, {190, 170}, {290, 230}, {360, 180}, {450, 160}, {560, 230}}, QColor(0x6E, 0x9C, 0x8A));
    ridge(300, {{150, 240}, {260, 260}, {380, 290}, {450, 270}, {510, 265}, {560, 280}}, QColor(0x3F, 0x7D, 0x55));
    p.setBrush(QColor(0x9C, 0xC9, 0xDD));
    p.drawRect(QRectF(0, 330, 560, 50));
    return img;
}

// A neutral portrait for an operator without a photo.
QImage portraitPlaceholder()
{
    QImage img(300, 380, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, img.height());
    ground.setColorAt(0, QColor(0xDC, 0xE6, 0xEC));
    ground.setColorAt(1, QColor(0xB8, 0xC9, 0xD3));
    p.fillRect(img.rect(), ground);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A, 0x9F, 0xAC));
    p.drawEllipse(QPointF(150, 140), 70, 80);
    p.drawRoundedRect(QRectF(45, 240, 210, 200), 90, 90);
    return img;
}

} // namespace

TMain3DClinic::TMain3DClinic(TMain3DScene *scene)
{
    scene->SetTexture(QStringLiteral("Wall"), wallTexture());
    scene->SetTexture(QStringLiteral("Floor"), floorTexture());
    scene->SetTexture(QStringLiteral("Picture"), landscapeTexture());

    Dummy_House = scene->Root();

    // The floor is a slab whose front looks up, so that it carries its tiles.
    Cube_Floor = box(Dummy_House, QStringLiteral("Cube_Floor"), {0, -3.15f, 0.15f}, {16.6f, 10.3f, 0.3f},
                     QColor(0xB5, 0xAE, 0xA1));
    Cube_Floor->SetRotationAngle_X(-90);
    Cube_Floor->SetTexture(QStringLiteral("Floor"));
    Cube_Floor->SetShell({0, 0, 1});

    Dummy_ZuoWei1 = new TMain3DObject(TMain3DObject::TShape::Group, QStringLiteral("Dummy_ZuoWei1"), Dummy_House);
    Dummy_ZuoWei2 = new TMain3DObject(TMain3DObject::TShape::Group, QStringLiteral("Dummy_ZuoWei2"), Dummy_House);
    Dummy_ZuoWei3 = new TMain3DObject(TMain3DObject::TShape::Group, QStringLiteral("Dummy_ZuoWei3"), Dummy_House);
    Dummy_ZuoWei4 = new TMain3DObject(TMain3DObject::TShape::Group, QStringLiteral("Dummy_ZuoWei4"), Dummy_House);
    Dummy_ZuoWei1->SetPosition({-3.4f, -3, -0.4f});
    Dummy_ZuoWei2->SetPosition({0.4f, -3, -0.4f});
    Dummy_ZuoWei3->SetPosition({-3.4f, -3, 2.0f});
    Dummy_ZuoWei4->SetPosition({0.4f, -3, 2.0f});
    for (TMain3DObject *row : {Dummy_ZuoWei1, Dummy_ZuoWei2, Dummy_ZuoWei3, Dummy_ZuoWei4})
        seats(row);

    Cube_WallBack = wall(Dummy_House, QStringLiteral("Cube_WallBack"), {0, 0.2f, -5 - kWallFace}, 16.6f, 0);
    Cube_WallLeft = wall(Dummy_House, QStringLiteral("Cube_WallLeft"), {-8 - kWallFace, 0.2f, 0.0f}, 10.0f, 90);
    Cube_WallRight = wall(Dummy_House, QStringLiteral("Cube_WallRight"), {8 + kWallFace, 0.2f, 0.0f}, 10.0f, -90);

    // The back wall (y of its own axes: the wall's centre is 0.2 above the room's).
    Text3D_JiGouMingCheng = text(Cube_WallBack, QStringLiteral("Text3D_JiGouMingCheng"), {0, 2.45f, kWallFace + 0.02f},
                                 QString(), 0.8, kTitleColour, 13);
    Text3D_JinRiZuoZhen = text(Cube_WallBack, QStringLiteral("Text3D_JinRiZuoZhen"),
                               {-5.3f, 1.3f, kWallFace + 0.02f}, QStringLiteral("今日坐诊"), 0.5);
    Cube_GuaXiang = box(Cube_WallBack, QStringLiteral("Cube_GuaXiang"), {-5.3f, -0.05f, kWallFace + 0.2f},
                        {1.5f, 1.9f, 0.1f}, kDarkWood);
    Cube_GuaXiang->SetLit(false);
    Text3D_ZuoZhenYiSheng = text(Cube_WallBack, QStringLiteral("Text3D_ZuoZhenYiSheng"),
                                 {-5.3f, -1.5f, kWallFace + 0.02f}, QString(), 0.5);
    Text3D_LianXiDianHua = text(Cube_WallBack, QStringLiteral("Text3D_LianXiDianHua"),
                                {-5.3f, -2.15f, kWallFace + 0.02f}, QString(), 0.34);
    // The board hangs in a wooden frame; what hangs on a thing is drawn after it.
    TMain3DObject *boardFrame = box(Cube_WallBack, QStringLiteral("Cube_TiShiBan"), {2.0f, -0.35f, kWallFace + 0.04f},
                                    {8.9f, 3.9f, 0.08f}, kDarkWood, 0.03);
    Layer3D_TiShi = new TMain3DObject(TMain3DObject::TShape::Layer, QStringLiteral("Layer3D_TiShi"), boardFrame);
    Layer3D_TiShi->SetPosition({0, 0, 0.05f});
    Layer3D_TiShi->SetSize({8.6f, 8.6f * float(kBoardPixels.height()) / float(kBoardPixels.width()), 0});
    Layer3D_TiShi->SetLit(false);
    Layer3D_TiShi->SetTexture(kBoardTexture);

    // The left wall: the pharmacy and charge counter.
    Text3D_YaoFangShouFei = text(Cube_WallLeft, QStringLiteral("Text3D_YaoFangShouFei"),
                                 {1.0f, 0.9f, kWallFace + 0.02f}, QStringLiteral("药房收费"), 0.62);
    Cube_GuaHaoShouFei = box(Dummy_House, QStringLiteral("Cube_GuaHaoShouFei"), {-7.2f, -2.4f, -1.0f},
                             {3.6f, 1.2f, 1.4f}, kWood, 0.05);
    Cube_GuaHaoShouFei->SetRotationAngle_Y(90);
    Text3D_ZuiJinJiaoFei = text(Cube_GuaHaoShouFei, QStringLiteral("Text3D_ZuiJinJiaoFei"), {0, 0.05f, 0.72f},
                                QStringLiteral("药房收费"), 0.36, QColor(0xFF, 0xF4, 0xDC));
    Text3D_ZuiJinJiaoFei->SetHitTest(false); // a click on the sign is a click on the counter

    // The right wall: the treatment room's door and a picture.
    box(Cube_WallRight, QStringLiteral("Cube_ZhiLiaoShiMen"), {-1.4f, -1.55f, kWallFace + 0.03f}, {2.0f, 3.3f, 0.06f},
        QColor(0x8F, 0xB7, 0xC2));
    Text3D1 = text(Cube_WallRight, QStringLiteral("Text3D1"), {-1.4f, 0.75f, kWallFace + 0.02f},
                   QStringLiteral("治疗室"), 0.6);
    TMain3DObject *pictureFrame = box(Cube_WallRight, QStringLiteral("Cube_TuPianKuang"), {2.6f, 0.35f, kWallFace + 0.03f},
                                      {3.0f, 2.1f, 0.06f}, kDarkWood);
    Layer3D_TuPian = new TMain3DObject(TMain3DObject::TShape::Layer, QStringLiteral("Layer3D_TuPian"), pictureFrame);
    Layer3D_TuPian->SetPosition({0, 0, 0.04f});
    Layer3D_TuPian->SetSize({2.75f, 1.86f, 0});
    Layer3D_TuPian->SetLit(false);
    Layer3D_TuPian->SetTexture(QStringLiteral("Picture"));

    // The reception desk near the entrance, turned a little toward it.
    Dummy_WelcomeTable =
        new TMain3DObject(TMain3DObject::TShape::Group, QStringLiteral("Dummy_WelcomeTable"), Dummy_House);
    Dummy_WelcomeTable->SetPosition({4.8f, -3, 2.4f});
    Dummy_WelcomeTable->SetRotationAngle_Y(-15);
    box(Dummy_WelcomeTable, QStringLiteral("Cube_WelcomeTableBody"), {0, 0.55f, 0}, {3.2f, 1.1f, 1.0f},
        QColor(0xF1, 0xEC, 0xE2));
    box(Dummy_WelcomeTable, QStringLiteral("Cube_WelcomeTableTop"), {0, 1.15f, 0}, {3.4f, 0.1f, 1.2f}, kWood, 0.03);
    Text3D_DaoYiTai = text(Dummy_WelcomeTable, QStringLiteral("Text3D_DaoYiTai"), {0, 0.6f, 0.52f},
                           QStringLiteral("导医台"), 0.5);

    SetPhoto(QImage());
}

void TMain3DClinic::SetPhoto(const QImage &photo)
{
    const QImage picture = photo.isNull() ? portraitPlaceholder() : photo;
    // The frame keeps its height and follows the photo's proportions, within
    // what a frame on the wall can be.
    const double aspect = qBound(0.5, double(picture.width()) / qMax(1, picture.height()), 1.5);
    Cube_GuaXiang->SetSize({float(1.9 * aspect), 1.9f, 0.1f});
    Dummy_House->Scene()->SetTexture(kPhotoTexture, picture);
    Cube_GuaXiang->SetTexture(kPhotoTexture, true);
}
