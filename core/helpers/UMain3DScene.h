#pragma once
// A small 3D scene: a tree of objects (boxes, cylinders and flat layers
// carrying a text or a picture) under one group whose pose may change, the
// camera that looks at it, and what both views need of it: the faces to
// draw, the object under the mouse, and where an object lies on the screen.
// The OpenGL view and the painted view draw the same faces with the same
// light, so the two look alike and pick alike. The dashboard's clinic is one
// such scene, the raised title of a pick menu another.
//
// No widget lives here: the model, its pose rules and its picking are
// plain data and arithmetic, tested without a screen.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMatrix4x4>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QVariant>
#include <QVector3D>
#include <QVector>

// The smallest scale the workstation keeps; a smaller stored value reads as 1.
inline constexpr double kMain3DMinScale = 0.05;

// The pose of the model that the operator turns, moves and zooms, with the
// rules of the mouse and the wheel and of the workstation settings 301-305.
struct TMain3DPose {
    double RotationAngle_X = 0;
    double RotationAngle_Y = 0;
    double RotationAngle_Z = 0;
    double Position_X = 0;
    double Position_Y = 0;
    double Position_Z = 0;
    double Scale = 1; // X, Y and Z alike

    bool operator==(const TMain3DPose &o) const;
    bool operator!=(const TMain3DPose &o) const { return !(*this == o); }

    // The pose the settings give: rotation X and Y from 301 and 302, position
    // X and Y from 303 and 304, the scale from 305, where a value below
    // kMain3DMinScale (an absent setting included) gives 1. An absent
    // setting is an invalid or null value and reads as 0.
    static TMain3DPose FromSettings(const QVariant &rotationX, const QVariant &rotationY, const QVariant &positionX,
                                    const QVariant &positionY, const QVariant &scale);
    // The scale as stored: never below kMain3DMinScale.
    double StoredScale() const;

    // One notch of the wheel: toward the user (negative) zooms out by 5 %,
    // away zooms in by 5 %. A turn of 0 (a touchpad's start or end of a
    // gesture) changes nothing.
    TMain3DPose Wheeled(int delta) const;

    // One mouse move from prev to pos. With Ctrl: both buttons reset the
    // pose, the right button turns (1 degree a step), the left button moves
    // (0.3 a step). Nothing moves while prev is still (0, 0). prev becomes
    // pos after every move except the reset, which keeps it.
    struct TMouseStep;
    TMouseStep MouseMoved(const QPointF &prev, const QPointF &pos, Qt::MouseButtons buttons,
                          Qt::KeyboardModifiers modifiers) const;
};

struct TMain3DPose::TMouseStep {
    TMain3DPose Pose;
    QPointF Prev;
};

class TMain3DScene;

// One object of the model. Sizes and positions are in the units of the
// model (the room is 16 wide, 6 high and 10 deep); angles in degrees. An
// object's front is its +Z side; a flat layer shows its texture there.
class TMain3DObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double RotationAngle_X READ RotationAngle_X WRITE SetRotationAngle_X)
    Q_PROPERTY(double RotationAngle_Y READ RotationAngle_Y WRITE SetRotationAngle_Y)
    Q_PROPERTY(double RotationAngle_Z READ RotationAngle_Z WRITE SetRotationAngle_Z)
    Q_PROPERTY(double Position_X READ Position_X WRITE SetPosition_X)
    Q_PROPERTY(double Position_Y READ Position_Y WRITE SetPosition_Y)
    Q_PROPERTY(double Position_Z READ Position_Z WRITE SetPosition_Z)
    Q_PROPERTY(double Scale READ Scale WRITE SetScale)
public:
    enum class TShape {
        Group,    // holds others, draws nothing
        Box,      // a cube; Bevel cuts its upper edges
        Cylinder, // upright, Size.x() across
        Layer,    // a flat rectangle showing its texture on its front
    };

    TMain3DObject(TShape shape, const QString &name, TMain3DObject *parent);
    // The root of a scene.
    TMain3DObject(const QString &name, TMain3DScene *scene);

    TShape Shape() const { return m_shape; }
    TMain3DScene *Scene() const { return m_scene; }
    TMain3DObject *ParentObject() const;
    QList<TMain3DObject *> ChildObjects() const;

    double RotationAngle_X() const { return m_pose.RotationAngle_X; }
    double RotationAngle_Y() const { return m_pose.RotationAngle_Y; }
    double RotationAngle_Z() const { return m_pose.RotationAngle_Z; }
    double Position_X() const { return m_pose.Position_X; }
    double Position_Y() const { return m_pose.Position_Y; }
    double Position_Z() const { return m_pose.Position_Z; }
    double Scale() const { return m_pose.Scale; }
    void SetRotationAngle_X(double v);
    void SetRotationAngle_Y(double v);
    void SetRotationAngle_Z(double v);
    void SetPosition_X(double v);
    void SetPosition_Y(double v);
    void SetPosition_Z(double v);
    void SetScale(double v);
    const TMain3DPose &Pose() const { return m_pose; }
    void SetPose(const TMain3DPose &pose);
    void SetPosition(const QVector3D &p);

    QVector3D Size() const { return m_size; }
    void SetSize(const QVector3D &size);
    QColor Colour() const { return m_colour; }
    void SetColour(const QColor &c);
    // The scene texture shown on the front (and, for a box, also on the back).
    QString Texture() const { return m_texture; }
    void SetTexture(const QString &key, bool alsoOnBack = false);
    bool TextureOnBack() const { return m_textureOnBack; }
    double Bevel() const { return m_bevel; }
    void SetBevel(double b);
    // Lit objects are shaded by the light; texts and pictures keep their colours.
    bool Lit() const { return m_lit; }
    void SetLit(bool lit) { m_lit = lit; }
    // Whether a click can land on the object (otherwise it goes through).
    bool HitTest() const { return m_hitTest; }
    void SetHitTest(bool hit) { m_hitTest = hit; }
    // A wall or floor of the room: what it hides depends on which side of it
    // the eye is. InnerNormal is the side facing into the room (local axes).
    bool Shell() const { return m_shell; }
    QVector3D InnerNormal() const { return m_innerNormal; }
    void SetShell(const QVector3D &innerNormal);

    // A text layer shows its text as raised letters in its colour: the layer
    // keeps the letters' height and takes the text's width, shrinking the
    // letters where the text would be wider than maxWidth. An empty text
    // shows nothing.
    QString Text() const { return m_text; }
    void SetText(const QString &text);
    void SetTextStyle(const QColor &colour, double height, double maxWidth);

    QMatrix4x4 LocalMatrix() const;
    // Local to the scene's world (the root's pose included).
    QMatrix4x4 WorldMatrix() const;

signals:
    // A mouse press landed on this object; at the global screen position.
    void MouseDown(const QPoint &globalPos, Qt::MouseButton button);

private:
    void changed();

    TShape m_shape;
    TMain3DScene *m_scene = nullptr;
    TMain3DPose m_pose;
    QVector3D m_size{1, 1, 1};
    QColor m_colour = Qt::lightGray;
    QString m_texture;
    bool m_textureOnBack = false;
    double m_bevel = 0;
    bool m_lit = true;
    bool m_hitTest = true;
    bool m_shell = false;
    QVector3D m_innerNormal;
    QString m_text;
    QColor m_textColour = Qt::black;
    double m_textHeight = 0.5;
    double m_textMaxWidth = 10;
};

// The picture of a text as raised letters: the face in the colour over a
// darker edge, on a transparent ground; the letters are pixelHeight high.
QImage Main3DTextImage(const QString &text, const QColor &colour, int pixelHeight);

// One flat face to draw, in world coordinates, its corners counter-clockwise
// as seen from its front.
struct TMain3DFace {
    QVector<QVector3D> Corners;
    QVector<QPointF> TexCoords; // 0..1, (0, 0) the texture's top left; empty without texture
    QVector3D Normal;
    QColor Colour;   // the object's colour with the light applied
    QString Texture; // scene texture key, empty for a plain colour
    const TMain3DObject *Object = nullptr;
};

class TMain3DScene : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double CameraPosition_X READ CameraPosition_X WRITE SetCameraPosition_X)
public:
    explicit TMain3DScene(QObject *parent = nullptr, const QString &rootName = QStringLiteral("Dummy_House"));

    // The group every object hangs under; in the dashboard its pose is the
    // operator's.
    TMain3DObject *Root() const { return m_root; }

    // Textures by key. The version grows with every change, so that a view
    // knows what to upload again.
    void SetTexture(const QString &key, const QImage &image);
    QImage Texture(const QString &key) const { return m_textures.value(key); }
    int TextureVersion(const QString &key) const { return m_textureVersions.value(key); }
    QStringList TextureKeys() const { return m_textures.keys(); }

    // The camera. By default a fixed eye looking at the dashboard's room,
    // whose angle of view opens up on a narrow view so that the whole room
    // shows; a scene may place the eye, aim it and fix the (vertical) angle.
    void SetCamera(const QVector3D &eye, const QVector3D &target, double angleOfView);
    QVector3D Eye() const { return m_eye; }
    QVector3D Target() const { return m_target; }
    // The eye moved sideways, still aimed at its target.
    double CameraPosition_X() const { return m_eye.x(); }
    void SetCameraPosition_X(double x);
    QMatrix4x4 ViewMatrix() const;
    QMatrix4x4 ProjectionMatrix(const QSize &viewport) const;
    static constexpr float kNearPlane = 0.5f;
    static constexpr float kFarPlane = 200.0f;

    // Where the light comes from (a direction towards it); by default from
    // the upper left front, as a window would light a room.
    void SetLightDirection(const QVector3D &towardsLight);
    // How bright a face with this world normal is (1 for unlit objects).
    double Brightness(const QVector3D &normal, bool lit) const;

    // Every face of every visible object, in world coordinates.
    QVector<TMain3DFace> Faces() const;
    QVector<TMain3DFace> FacesOf(const TMain3DObject *object) const;

    // The nearest object under a point of a view of that size that a click
    // can land on; null for none.
    TMain3DObject *ObjectAt(const QPointF &pos, const QSize &viewport) const;
    // The screen rectangle an object (with what hangs under it) covers.
    QRectF ScreenRect(const TMain3DObject *object, const QSize &viewport) const;
    // A world point on the screen; false when it lies behind the eye.
    bool Project(const QVector3D &world, const QSize &viewport, QPointF &screen) const;

signals:
    // Something that changes the picture changed.
    void Changed();

private:
    friend class TMain3DObject;
    void collectFaces(const TMain3DObject *object, QVector<TMain3DFace> &faces, bool withChildren) const;

    TMain3DObject *m_root = nullptr;
    QVector3D m_eye{0.0f, 3.2f, 19.0f};
    QVector3D m_target{0.0f, -0.4f, 0.0f};
    double m_angleOfView = 0; // 0: fitted to the room
    QVector3D m_light;
    QHash<QString, QImage> m_textures;
    QHash<QString, int> m_textureVersions;
};
