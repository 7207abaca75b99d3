/*
 * A tree of objects with poses is turned here into shaded polygons in world space, and from these
 * into screen positions, outlines and click targets. Each object's local matrix is multiplied up
 * the parent chain, and the faces are built afresh on every request, so nothing cached can go
 * stale. Projecting a point and picking an object use the same view and projection matrices, which
 * keeps the two in agreement. Pose, size, texture and camera changes are announced through the
 * scene's Changed signal. The rules for mouse and wheel are pure functions that return a new pose
 * for the caller to apply.
 */
#include "UMain3DScene.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QtMath>
#include <cmath>
#include <limits>

// ---------------------------------------------------------------------------
// The pose and its rules

namespace {

double settingValue(const QVariant &v)
{
    return v.isValid() && !v.isNull() ? v.toDouble() : 0.0;
}

} // namespace

// Compares exactly, without tolerance; a pose holding a NaN is not even equal to itself.
bool TMain3DPose::operator==(const TMain3DPose &o) const
{
    return RotationAngle_X == o.RotationAngle_X && RotationAngle_Y == o.RotationAngle_Y
        && RotationAngle_Z == o.RotationAngle_Z && Position_X == o.Position_X && Position_Y == o.Position_Y
        && Position_Z == o.Position_Z && Scale == o.Scale;
}

// Z rotation and Z position are not among the settings and keep the default pose's values. A scale
// that is too small or not finite becomes 1.0.
TMain3DPose TMain3DPose::FromSettings(const QVariant &rotationX, const QVariant &rotationY, const QVariant &positionX,
                                      const QVariant &positionY, const QVariant &scale)
{
    TMain3DPose p;
    p.RotationAngle_X = settingValue(rotationX);
    p.RotationAngle_Y = settingValue(rotationY);
    p.Position_X = settingValue(positionX);
    p.Position_Y = settingValue(positionY);
    const double s = settingValue(scale);
    p.Scale = s >= kMain3DMinScale && std::isfinite(s) ? s : 1.0; // NaN fails the test too
    return p;
}

// Falls back to the smallest allowed scale, where FromSettings() falls back to 1.0. What is
// returned here therefore passes the test in FromSettings() unchanged.
double TMain3DPose::StoredScale() const
{
    return Scale >= kMain3DMinScale && std::isfinite(Scale) ? Scale : kMain3DMinScale;
}

// Only the sign of delta counts, not its size. A step down and a step up do not cancel exactly:
// 1.0 goes to 0.95 and then to 0.9975. No lower limit is applied here; StoredScale() does that.
TMain3DPose TMain3DPose::Wheeled(int delta) const
{
    TMain3DPose p = *this;
    if (delta < 0)
        p.Scale = Scale * 0.95;
    else if (delta > 0)
        p.Scale = Scale * 1.05;
    return p;
}

// Returns the new pose together with the point to pass as prev on the next move; the pose itself
// is not modified.
TMain3DPose::TMouseStep TMain3DPose::MouseMoved(const QPointF &prev, const QPointF &pos, Qt::MouseButtons buttons,
                                                Qt::KeyboardModifiers modifiers) const
{
    TMouseStep step{*this, pos};
    // A null point, which is also (0, 0), means there is no earlier position yet. In that case,
    // and without Ctrl, only the position is followed.
    if (prev.isNull() || !(modifiers & Qt::ControlModifier))
        return step;
    const bool left = buttons & Qt::LeftButton;
    const bool right = buttons & Qt::RightButton;
    TMain3DPose &p = step.Pose;
    // Must come before the single-button branches, since each of those would match too. Both
    // buttons restore the default pose and leave the remembered position where it was.
    if (left && right) {
        p = TMain3DPose();
        step.Prev = prev;
        return step;
    }
    // Each move event turns by one degree, whatever the distance: going from 100 to 140 adds as
    // much as going from 100 to 101. Sideways movement turns about Y, up and down about X.
    if (right) {
        if (pos.x() > prev.x())
            p.RotationAngle_Y += 1;
        else if (pos.x() < prev.x())
            p.RotationAngle_Y -= 1;
        if (pos.y() < prev.y())
            p.RotationAngle_X -= 1;
        else if (pos.y() > prev.y())
            p.RotationAngle_X += 1;
    } else if (left) {
        // The step is a fixed 0.3 as well. Position_Y grows downward here, and LocalMatrix() flips
        // it for the root.
        if (pos.y() < prev.y())
            p.Position_Y -= 0.3;
        else if (pos.y() > prev.y())
            p.Position_Y += 0.3;
        if (pos.x() < prev.x())
            p.Position_X -= 0.3;
        else if (pos.x() > prev.x())
            p.Position_X += 0.3;
    }
    return step;
}

// ---------------------------------------------------------------------------
// Objects

TMain3DObject::TMain3DObject(TShape shape, const QString &name, TMain3DObject *parent)
    : QObject(parent), m_shape(shape), m_scene(parent ? parent->m_scene : nullptr)
{
    setObjectName(name);
    // The scene pointer is taken from the parent once, at construction. An object made without a
    // parent has no scene and stays silent.
    changed();
}

// Builds the root, whose QObject parent is the scene and not another object. ParentObject() is
// therefore null for it, which ends the walk in WorldMatrix().
TMain3DObject::TMain3DObject(const QString &name, TMain3DScene *scene)
    : QObject(scene), m_shape(TShape::Group), m_scene(scene)
{
    setObjectName(name);
}

TMain3DObject *TMain3DObject::ParentObject() const
{
    return qobject_cast<TMain3DObject *>(parent());
}

// Direct children only: collectFaces() descends by itself, and a deep search would deliver
// grandchildren's faces more than once.
QList<TMain3DObject *> TMain3DObject::ChildObjects() const
{
    return findChildren<TMain3DObject *>(QString(), Qt::FindDirectChildrenOnly);
}

void TMain3DObject::changed()
{
    if (m_scene)
        emit m_scene->Changed();
}

// These setters signal even when the value stays the same. To change several parts with one
// signal, use SetPose() or SetPosition().
void TMain3DObject::SetRotationAngle_X(double v) { m_pose.RotationAngle_X = v; changed(); }
void TMain3DObject::SetRotationAngle_Y(double v) { m_pose.RotationAngle_Y = v; changed(); }
void TMain3DObject::SetRotationAngle_Z(double v) { m_pose.RotationAngle_Z = v; changed(); }
void TMain3DObject::SetPosition_X(double v) { m_pose.Position_X = v; changed(); }
void TMain3DObject::SetPosition_Y(double v) { m_pose.Position_Y = v; changed(); }
void TMain3DObject::SetPosition_Z(double v) { m_pose.Position_Z = v; changed(); }
void TMain3DObject::SetScale(double v) { m_pose.Scale = v; changed(); }

void TMain3DObject::SetPose(const TMain3DPose &pose)
{
    m_pose = pose;
    changed();
}

void TMain3DObject::SetPosition(const QVector3D &p)
{
    m_pose.Position_X = p.x();
    m_pose.Position_Y = p.y();
    m_pose.Position_Z = p.z();
    changed();
}

void TMain3DObject::SetSize(const QVector3D &size)
{
    m_size = size;
    changed();
}

void TMain3DObject::SetColour(const QColor &c)
{
    m_colour = c;
    changed();
}

// The key names an entry in the scene's texture table. The back flag matters for boxes only.
void TMain3DObject::SetTexture(const QString &key, bool alsoOnBack)
{
    m_texture = key;
    m_textureOnBack = alsoOnBack;
    changed();
}

void TMain3DObject::SetBevel(double b)
{
    m_bevel = b;
    changed();
}

void TMain3DObject::SetShell(const QVector3D &innerNormal)
{
    m_shell = true;
    m_innerNormal = innerNormal;
}

// Colour is painted into the picture and the size follows from height and width limit, so a new
// style means rendering the current text again.
void TMain3DObject::SetTextStyle(const QColor &colour, double height, double maxWidth)
{
    m_textColour = colour;
    m_textHeight = height;
    m_textMaxWidth = maxWidth;
    SetText(m_text);
}

// Renders the text, sizes the object to fit the picture and files the picture under the object's
// name. Text objects in one scene therefore need different names, or they would show each other's
// picture.
void TMain3DObject::SetText(const QString &text)
{
    m_text = text;
    const QImage image = text.isEmpty() ? QImage() : Main3DTextImage(text, m_textColour, 96);
    if (image.isNull()) {
        // With zero size localFaces() yields no face for a layer, so an empty text disappears.
        m_size = QVector3D(0, 0, 0);
    } else {
        // 96 is the pixel height asked for above, and the two must stay equal. A picture 144
        // pixels high with a text height of 1 gives a height of 1.5.
        double height = m_textHeight * image.height() / 96.0; // the picture has room above and below the letters
        double width = height * image.width() / image.height();
        // Both sides shrink by the same factor: 6 by 1.5 with a limit of 3 becomes 3 by 0.75. The
        // height has to be scaled before width is overwritten.
        if (width > m_textMaxWidth) {
            height *= m_textMaxWidth / width;
            width = m_textMaxWidth;
        }
        m_size = QVector3D(float(width), float(height), 0);
    }
    m_texture = objectName();
    // Size and key are already set at this point, because SetTexture() emits Changed and a
    // listener may ask for the faces at once.
    if (m_scene)
        m_scene->SetTexture(m_texture, image);
    changed();
}

QImage Main3DTextImage(const QString &text, const QColor &colour, int pixelHeight)
{
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(pixelHeight);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // For 96 pixels the depth is 6 and the margin 15, which leaves room for the sides' largest
    // shift of 4.2 right and 6 down.
    const int depth = qMax(2, pixelHeight / 16); // how far the letters stand out
    const int margin = depth + pixelHeight / 10;
    const QSize size(metrics.horizontalAdvance(text) + 2 * margin, metrics.height() + 2 * margin);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    // drawText() places the baseline, not the top edge, so the ascent is added.
    const QPointF base(margin, margin + metrics.ascent());
    // The letters' sides: the face colour darkened, stepping down and right.
    const QColor side = colour.darker(220);
    p.setPen(side);
    for (int i = depth; i > 0; --i)
        p.drawText(base + QPointF(i * 0.7, i), text);
    QLinearGradient face(0, margin, 0, margin + metrics.height());
    face.setColorAt(0, colour.lighter(135));
    face.setColorAt(1, colour);
    // Text is painted with the pen, so the gradient has to be the pen's brush. The face goes on
    // last, or the side copies would cover it.
    p.setPen(QPen(QBrush(face), 1));
    p.drawText(base, text);
    return image;
}

QMatrix4x4 TMain3DObject::LocalMatrix() const
{
    QMatrix4x4 m;
    // The operator's pose (the root's) is kept as the settings and the mouse
    // rules speak of it, with Y growing downward as on the screen; the
    // model's world has Y up.
    const bool root = m_scene && m_scene->Root() == this;
    // Each call multiplies on the right, so a point is scaled first, then turned about Z, Y and X,
    // and moved last. Reordering the calls would change every pose that combines them.
    m.translate(float(m_pose.Position_X), float(root ? -m_pose.Position_Y : m_pose.Position_Y),
                float(m_pose.Position_Z));
    m.rotate(float(m_pose.RotationAngle_X), 1, 0, 0);
    m.rotate(float(m_pose.RotationAngle_Y), 0, 1, 0);
    m.rotate(float(m_pose.RotationAngle_Z), 0, 0, 1);
    m.scale(float(m_pose.Scale));
    return m;
}

// Parents are multiplied on the left, so a point passes through the object's own matrix first and
// the root's last.
QMatrix4x4 TMain3DObject::WorldMatrix() const
{
    QMatrix4x4 m = LocalMatrix();
    for (const TMain3DObject *p = ParentObject(); p; p = p->ParentObject())
        m = p->LocalMatrix() * m;
    return m;
}

// ---------------------------------------------------------------------------
// The scene

namespace {

// Towards the light: from the upper left front, as a window would light a room.
const QVector3D kLight = QVector3D(-0.35f, 0.8f, 0.55f).normalized();

// Corners run counter-clockwise seen from outside, because collectFaces() takes the normal from
// the first three. The uv list pairs with the corners one to one and is used only when textured is
// set.
struct LocalFace {
    QVector<QVector3D> corners;
    QVector<QPointF> uv;
    bool textured = false;
};

// Matches corners listed from bottom left counter-clockwise. V is 1 at the bottom because image
// rows count downward.
const QVector<QPointF> kQuadUV{{0, 1}, {1, 1}, {1, 0}, {0, 0}};

// The box is centred on its origin with size as full extents, and the bevel slopes only the edges
// around the top.
QVector<LocalFace> boxFaces(const QVector3D &size, double bevel, bool frontTexture, bool backTexture)
{
    const float x = size.x() / 2, y = size.y() / 2, z = size.z() / 2;
    // The bevel is held to the smallest half extent: a 4 by 1 by 2 box asked for 0.8 gets 0.5, so
    // the top cannot turn inside out.
    const float b = float(qBound(0.0, bevel, double(qMin(x, qMin(y, z)))));
    const float ys = y - b; // where the sides end under a bevel
    QVector<LocalFace> f;
    f.append({{{-x, -y, z}, {x, -y, z}, {x, ys, z}, {-x, ys, z}}, kQuadUV, frontTexture});
    // Starts at +x, which is the left side seen from behind, so a texture on the back is not
    // mirrored.
    f.append({{{x, -y, -z}, {-x, -y, -z}, {-x, ys, -z}, {x, ys, -z}}, kQuadUV, backTexture});
    f.append({{{x, -y, z}, {x, -y, -z}, {x, ys, -z}, {x, ys, z}}, {}, false});
    f.append({{{-x, -y, -z}, {-x, -y, z}, {-x, ys, z}, {-x, ys, -z}}, {}, false});
    f.append({{{-x + b, y, z - b}, {x - b, y, z - b}, {x - b, y, -z + b}, {-x + b, y, -z + b}}, {}, false});
    f.append({{{-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}}, {}, false});
    // Without a bevel these four slopes would have no area and so no usable normal.
    if (b > 0) {
        f.append({{{-x, ys, z}, {x, ys, z}, {x - b, y, z - b}, {-x + b, y, z - b}}, {}, false});
        f.append({{{x, ys, -z}, {-x, ys, -z}, {-x + b, y, -z + b}, {x - b, y, -z + b}}, {}, false});
        f.append({{{x, ys, z}, {x, ys, -z}, {x - b, y, -z + b}, {x - b, y, z - b}}, {}, false});
        f.append({{{-x, ys, -z}, {-x, ys, z}, {-x + b, y, z - b}, {-x + b, y, -z + b}}, {}, false});
    }
    return f;
}

// The axis runs along Y and size.x is the diameter; size.z is not used.
QVector<LocalFace> cylinderFaces(const QVector3D &size)
{
    constexpr int kSides = 16;
    const float r = size.x() / 2, y = size.y() / 2;
    // Steps of 22.5 degrees. The minus before the sine makes rising i run counter-clockwise seen
    // from above, as the outward normals require.
    auto at = [r](int i, float height) {
        const double a = 2 * M_PI * i / kSides;
        return QVector3D(float(r * std::cos(a)), height, float(-r * std::sin(a)));
    };
    QVector<LocalFace> f;
    LocalFace top, bottom;
    for (int i = 0; i < kSides; ++i) {
        f.append({{at(i, -y), at(i + 1, -y), at(i + 1, y), at(i, y)}, {}, false});
        top.corners.append(at(i, y));
        // Prepending reverses the order, so the bottom's normal points down.
        bottom.corners.prepend(at(i, -y));
    }
    f.append(top);
    f.append(bottom);
    return f;
}

QVector<LocalFace> localFaces(const TMain3DObject &o)
{
    switch (o.Shape()) {
    case TMain3DObject::TShape::Group:
        return {};
    case TMain3DObject::TShape::Box:
        return boxFaces(o.Size(), o.Bevel(), !o.Texture().isEmpty(), !o.Texture().isEmpty() && o.TextureOnBack());
    case TMain3DObject::TShape::Cylinder:
        return cylinderFaces(o.Size());
    case TMain3DObject::TShape::Layer: {
        if (o.Size().x() <= 0 || o.Size().y() <= 0)
            return {}; // an empty text
        const float x = o.Size().x() / 2, y = o.Size().y() / 2;
        return {{{{-x, -y, 0}, {x, -y, 0}, {x, y, 0}, {-x, y, 0}}, kQuadUV, !o.Texture().isEmpty()}};
    }
    }
    return {};
}

QColor shaded(const QColor &c, double brightness)
{
    return QColor::fromRgbF(float(qMin(1.0, c.redF() * brightness)), float(qMin(1.0, c.greenF() * brightness)),
                            float(qMin(1.0, c.blueF() * brightness)), c.alphaF());
}

// Whether a point lies inside a convex face (on its plane).
bool insideFace(const TMain3DFace &face, const QVector3D &p)
{
    // The point must lie on the inner side of each edge, which relies on the counter-clockwise
    // corner order. The small tolerance keeps points on an edge from being lost to rounding.
    const int n = int(face.Corners.size());
    for (int i = 0; i < n; ++i) {
        const QVector3D &a = face.Corners[i];
        const QVector3D &b = face.Corners[(i + 1) % n];
        if (QVector3D::dotProduct(QVector3D::crossProduct(b - a, p - a), face.Normal) < -1e-5f)
            return false;
    }
    return true;
}

} // namespace

TMain3DScene::TMain3DScene(QObject *parent, const QString &rootName) : QObject(parent), m_light(kLight)
{
    m_root = new TMain3DObject(rootName, this);
}

void TMain3DScene::SetTexture(const QString &key, const QImage &image)
{
    m_textures.insert(key, image);
    // The version rises with every call, even for an identical image, so it shows that the key was
    // set again and not that the pixels differ.
    m_textureVersions[key] += 1;
    emit Changed();
}

// An angle of zero or less selects the automatic angle in ProjectionMatrix().
void TMain3DScene::SetCamera(const QVector3D &eye, const QVector3D &target, double angleOfView)
{
    m_eye = eye;
    m_target = target;
    m_angleOfView = angleOfView;
    emit Changed();
}

// Only the eye moves while the target stays, so the view also turns.
void TMain3DScene::SetCameraPosition_X(double x)
{
    m_eye.setX(float(x));
    emit Changed();
}

QMatrix4x4 TMain3DScene::ViewMatrix() const
{
    QMatrix4x4 v;
    v.lookAt(m_eye, m_target, QVector3D(0, 1, 0));
    return v;
}

QMatrix4x4 TMain3DScene::ProjectionMatrix(const QSize &viewport) const
{
    // The fixed ratio avoids dividing by a zero height.
    const float aspect = viewport.height() > 0 ? float(viewport.width()) / float(viewport.height()) : 1.6f;
    QMatrix4x4 p;
    if (m_angleOfView > 0) {
        p.perspective(float(m_angleOfView), aspect, kNearPlane, kFarPlane);
        return p;
    }
    // Wide enough for the whole room: on a narrow view the angle opens up.
    const float needed = float(qRadiansToDegrees(2.0 * std::atan(9.6 / (19.0 * aspect))));
    // At an aspect of 1.6 about 35 degrees are needed and at 1.0 about 53.6. At 2.0 the 28.4
    // needed is raised to 34.
    p.perspective(qBound(34.0f, needed, 80.0f), aspect, kNearPlane, kFarPlane);
    return p;
}

void TMain3DScene::SetLightDirection(const QVector3D &towardsLight)
{
    m_light = towardsLight.normalized();
    emit Changed();
}

// Runs from 0.6 for faces turned away to 1.0 for those facing the light; at 60 degrees off it is
// 0.8. The normal must have unit length for this to hold.
double TMain3DScene::Brightness(const QVector3D &normal, bool lit) const
{
    if (!lit)
        return 1.0;
    return 0.6 + 0.4 * qMax(0.0f, QVector3D::dotProduct(normal, m_light));
}

// Appends the object's own faces before its children's. A group has none itself, yet its children
// are still visited.
void TMain3DScene::collectFaces(const TMain3DObject *object, QVector<TMain3DFace> &faces, bool withChildren) const
{
    const QVector<LocalFace> local = localFaces(*object);
    if (!local.isEmpty()) {
        const QMatrix4x4 world = object->WorldMatrix();
        for (const LocalFace &lf : local) {
            TMain3DFace face;
            face.Object = object;
            for (const QVector3D &c : lf.corners)
                face.Corners.append(world.map(c));
            // Taken from the corners after mapping, so the object's and its parents' rotations are
            // already in it.
            face.Normal =
                QVector3D::crossProduct(face.Corners[1] - face.Corners[0], face.Corners[2] - face.Corners[0]).normalized();
            const double brightness = Brightness(face.Normal, object->Lit());
            if (lf.textured) {
                face.Texture = object->Texture();
                face.TexCoords = lf.uv;
                // The object's own colour plays no part under a texture; this grey carries the
                // brightness alone.
                face.Colour = shaded(Qt::white, brightness);
            } else {
                face.Colour = shaded(object->Colour(), brightness);
            }
            faces.append(face);
        }
    }
    if (withChildren)
        for (const TMain3DObject *child : object->ChildObjects())
            collectFaces(child, faces, true);
}

QVector<TMain3DFace> TMain3DScene::Faces() const
{
    QVector<TMain3DFace> faces;
    collectFaces(m_root, faces, true);
    return faces;
}

QVector<TMain3DFace> TMain3DScene::FacesOf(const TMain3DObject *object) const
{
    QVector<TMain3DFace> faces;
    if (object)
        collectFaces(object, faces, false);
    return faces;
}

// On false, screen is left as it was.
bool TMain3DScene::Project(const QVector3D &world, const QSize &viewport, QPointF &screen) const
{
    const QVector4D clip = ProjectionMatrix(viewport) * ViewMatrix() * QVector4D(world, 1.0f);
    // W is the distance in front of the eye. Dividing by a tiny or negative one would throw the
    // point far off or mirror it.
    if (clip.w() < kNearPlane)
        return false;
    // Maps -1..1 to pixels with Y turned downward: the centre of an 800 by 600 view is (400, 300).
    screen = QPointF((clip.x() / clip.w() + 1.0) / 2.0 * viewport.width(),
                     (1.0 - clip.y() / clip.w()) / 2.0 * viewport.height());
    return true;
}

TMain3DObject *TMain3DScene::ObjectAt(const QPointF &pos, const QSize &viewport) const
{
    if (viewport.isEmpty())
        return nullptr;
    // Undoes the projection for the near and far ends of the ray under the pixel. In an 800 by 600
    // view, (600, 150) becomes (0.5, 0.5).
    const QMatrix4x4 inverse = (ProjectionMatrix(viewport) * ViewMatrix()).inverted();
    const float nx = float(2.0 * pos.x() / viewport.width() - 1.0);
    const float ny = float(1.0 - 2.0 * pos.y() / viewport.height());
    const QVector3D from = inverse.map(QVector3D(nx, ny, -1.0f));
    const QVector3D to = inverse.map(QVector3D(nx, ny, 1.0f));
    const QVector3D dir = (to - from).normalized();

    const TMain3DObject *nearest = nullptr;
    float nearestT = std::numeric_limits<float>::max();
    for (const TMain3DFace &face : Faces()) {
        // Such faces are skipped entirely, so they do not shield what lies behind them.
        if (!face.Object->HitTest())
            continue;
        const float denom = QVector3D::dotProduct(dir, face.Normal);
        if (std::abs(denom) < 1e-6f)
            continue;
        const float t = QVector3D::dotProduct(face.Corners[0] - from, face.Normal) / denom;
        // As dir has unit length, t is the distance from the near plane. On a tie the face found
        // first stays.
        if (t <= 0 || t >= nearestT)
            continue;
        if (insideFace(face, from + dir * t)) {
            nearestT = t;
            nearest = face.Object;
        }
    }
    return const_cast<TMain3DObject *>(nearest);
}

// Covers the object and all its descendants. Corners that cannot be projected are left out, and
// the result is not cut to the viewport.
QRectF TMain3DScene::ScreenRect(const TMain3DObject *object, const QSize &viewport) const
{
    QVector<TMain3DFace> faces;
    if (object)
        collectFaces(object, faces, true);
    double left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    for (const TMain3DFace &face : faces) {
        for (const QVector3D &c : face.Corners) {
            QPointF p;
            if (!Project(c, viewport, p))
                continue;
            // The first projected corner sets all four edges, so any may change only after they
            // are updated.
            left = any ? qMin(left, p.x()) : p.x();
            right = any ? qMax(right, p.x()) : p.x();
            top = any ? qMin(top, p.y()) : p.y();
            bottom = any ? qMax(bottom, p.y()) : p.y();
            any = true;
        }
    }
    return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
}
