#pragma once
// The two views of a 3D scene: one draws it through OpenGL, the
// other paints the same faces with QPainter where no OpenGL is to be had (a
// plain X server without GLX, a remote desktop, the offscreen platform).
// Both show the model over a backdrop: the picture of the widget the
// view lies on, so that the view looks transparent.

#include "UMain3DScene.h"

#include <QHash>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

class QOpenGLTexture;
class QPainter;

// Paints the scene's faces, back to front: a wall or floor the eye looks at
// from inside the room is behind everything in the room, one it looks at from
// outside is in front of it; the furniture between is sorted by distance.
void PaintMain3DScene(QPainter &painter, const TMain3DScene &scene, const QSize &viewport);

// Puts a view of the scene, named Viewport3D1, in place of the old one: one
// drawn through OpenGL or a painted one. The old view goes once control is
// back in the event loop (it may be the sender of the signal being handled).
// An OpenGL view whose context fails after all calls `failed`, where the
// owner changes to the painted view.
QWidget *ReplaceMain3DView(QWidget *old, TMain3DScene *scene, QWidget *parent, bool openGL,
                           const std::function<void()> &failed);

// The painted view.
class TMain3DPaintedView : public QWidget
{
    Q_OBJECT
public:
    TMain3DPaintedView(TMain3DScene *scene, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TMain3DScene *m_scene;
};

// The OpenGL view. A context that cannot be made, or shaders that do not
// build, end in Failed(): the dashboard then changes to the painted view.
class TMain3DOpenGLView : public QOpenGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT
public:
    TMain3DOpenGLView(TMain3DScene *scene, QWidget *parent);
    ~TMain3DOpenGLView() override;

    // Whether OpenGL 2 with shaders can be had on this display at all; asked
    // once. The offscreen and minimal platforms have no screen to show it on.
    static bool Usable();
    // The picture drawn behind the model.
    void SetBackdrop(const QImage &backdrop);
    bool HasFailed() const { return m_failed; }

signals:
    void Failed();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    struct Texture {
        int version = -1;
        QOpenGLTexture *texture = nullptr;
    };
    QOpenGLTexture *textureFor(const QString &key);
    QOpenGLTexture *upload(const QImage &image);
    void drawBatch(const QVector<float> &vertices, QOpenGLTexture *texture);
    void fail();
    void releaseTextures();
    void contextAboutToBeDestroyed();

    TMain3DScene *m_scene;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    QHash<QString, Texture> m_textures;
    QOpenGLTexture *m_white = nullptr;
    QOpenGLTexture *m_backdropTexture = nullptr;
    QImage m_backdrop;
    bool m_backdropDirty = false;
    bool m_failed = false;
    int m_matrixLocation = -1;
    int m_textureLocation = -1;
};
