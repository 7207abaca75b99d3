/*
 * Draws a 3D scene in two ways, with QPainter as sorted polygons or with OpenGL through a depth
 * buffer, and builds the widget for either. Both ways ask the scene for its faces and matrices
 * afresh at each paint, and both widgets repaint on the scene's Changed signal. The painted way
 * groups the faces by object and orders the objects itself, since it has no depth buffer to decide
 * what covers what. The OpenGL way keeps its textures between frames, tied to one context, and
 * uploads one again when its version in the scene differs. If its set-up fails, it draws nothing
 * and emits Failed, so that its owner can replace it.
 */
#include "UMain3DViews.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLPixelTransferOptions>
#include <QOpenGLTexture>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <algorithm>

// ---------------------------------------------------------------------------
// Painting

namespace {

// The part of a polygon in front of the near plane (camera space).
QVector<QVector3D> clipToNearPlane(const QVector<QVector3D> &polygon)
{
    // The camera looks along -Z, so a point is in front when its z is at or below -0.5. A triangle
    // with one corner behind comes out with four corners, and a polygon wholly behind comes out
    // empty.
    const float limit = -TMain3DScene::kNearPlane;
    QVector<QVector3D> out;
    const int n = int(polygon.size());
    for (int i = 0; i < n; ++i) {
        const QVector3D &a = polygon[i];
        const QVector3D &b = polygon[(i + 1) % n];
        const bool aIn = a.z() <= limit, bIn = b.z() <= limit;
        if (aIn)
            out.append(a);
        // The edge crosses the plane, so its ends differ in z and the division cannot be by zero.
        // From z = -1.5 to z = 0.5, t is (-0.5 + 1.5) / 2 = 0.5, and the point halfway along lands
        // on the plane.
        if (aIn != bIn) {
            const float t = (limit - a.z()) / (b.z() - a.z());
            out.append(a + (b - a) * t);
        }
    }
    return out;
}

// Lives for one painting: it takes the faces and matrices once, so the scene must not change while
// it works. The order of drawing alone decides what is visible, as later polygons cover earlier
// ones.
class ScenePainter
{
public:
    ScenePainter(QPainter &p, const TMain3DScene &scene, const QSize &viewport)
        : m_p(p), m_scene(scene), m_viewport(viewport), m_view(scene.ViewMatrix()),
          m_projection(scene.ProjectionMatrix(viewport))
    {
        // The table holds pointers into m_faces, which is const and is never resized, so they stay
        // good as long as the painter object does.
        for (const TMain3DFace &f : m_faces)
            m_byObject[f.Object].append(&f);
    }

    // A wall or floor seen from inside the room goes first with what hangs
    // on it; the furniture follows far to near; a wall seen from outside
    // comes last and covers what hangs on its inner side. Within each, an
    // object is drawn before what hangs on it (a sign on a counter), and
    // things side by side far to near.
    void paint()
    {
        // Only shells directly under the root get this treatment; a shell deeper in the tree is
        // drawn by drawTree like any other object.
        const QList<TMain3DObject *> top = m_scene.Root()->ChildObjects();
        QVector<const TMain3DObject *> inside, outside, furniture;
        for (const TMain3DObject *o : top) {
            if (!o->Shell())
                furniture.append(o);
            else if (eyeInside(o))
                inside.append(o);
            else
                outside.append(o);
        }
        // These shells keep the order of the scene and are not sorted by depth.
        for (const TMain3DObject *s : inside) {
            drawOwn(s);
            drawTree(children(s));
        }
        drawTree(furniture);
        for (const TMain3DObject *s : outside) {
            drawTree(children(s));
            drawOwn(s);
        }
    }

private:
    static QVector<const TMain3DObject *> children(const TMain3DObject *o)
    {
        QVector<const TMain3DObject *> list;
        for (const TMain3DObject *c : o->ChildObjects())
            list.append(c);
        return list;
    }

    // Takes the middle of the shell's inner face and tests which side of that plane the eye is on.
    // With a depth of 0.2 and an inner normal of (0, 0, 1), the point is (0, 0, 0.1) in local
    // axes. An eye exactly on the plane counts as outside.
    bool eyeInside(const TMain3DObject *shell) const
    {
        const QMatrix4x4 world = shell->WorldMatrix();
        const QVector3D inner = shell->InnerNormal();
        const QVector3D half = shell->Size() / 2;
        const QVector3D onPlane = world.map(QVector3D(inner.x() * half.x(), inner.y() * half.y(), inner.z() * half.z()));
        // Subtracting the mapped origin cancels the translation, leaving a pure direction;
        // normalizing takes out the scale.
        const QVector3D normal = (world.map(inner) - world.map(QVector3D())).normalized();
        return QVector3D::dotProduct(m_scene.Eye() - onPlane, normal) > 0;
    }

    // The distance along the view of the middle of the box around an object
    // with what hangs on it (a mean of the corners would lean toward the side
    // with more faces, such as a bevelled top).
    void extend(const TMain3DObject *o, QVector3D &low, QVector3D &high, bool &any) const
    {
        for (const TMain3DFace *f : m_byObject.value(o))
            for (const QVector3D &c : f->Corners) {
                // The first corner sets both bounds, so the zero vectors the caller starts with
                // never widen the box. The flag may therefore turn true only after both are set.
                low = any ? QVector3D(qMin(low.x(), c.x()), qMin(low.y(), c.y()), qMin(low.z(), c.z())) : c;
                high = any ? QVector3D(qMax(high.x(), c.x()), qMax(high.y(), c.y()), qMax(high.z(), c.z())) : c;
                any = true;
            }
        for (const TMain3DObject *c : o->ChildObjects())
            extend(c, low, high, any);
    }
    float depthOf(const TMain3DObject *o) const
    {
        QVector3D low, high;
        bool any = false;
        extend(o, low, high, any);
        // Negated, so that a larger value means farther away. An object without faces in its whole
        // subtree gives 0, which does no harm as it has nothing to draw.
        return any ? -m_view.map((low + high) / 2).z() : 0.0f;
    }

    void drawOwn(const TMain3DObject *o)
    {
        const QVector3D eye = m_scene.Eye();
        // Eye, corner and normal are all in world coordinates. A face at z = 2 looking along +Z
        // with the eye at z = 19 gives 17 and is drawn; a face seen exactly edge-on gives 0 and is
        // skipped.
        for (const TMain3DFace *f : m_byObject.value(o))
            if (QVector3D::dotProduct(f->Normal, eye - f->Corners[0]) > 0) // faces turned away stay hidden
                drawFace(*f);
    }

    // Finishes an object and everything under it before starting the next nearer sibling, so a
    // subtree is never interleaved with its neighbours.
    void drawTree(QVector<const TMain3DObject *> objects)
    {
        QVector<std::pair<float, const TMain3DObject *>> list;
        for (const TMain3DObject *o : objects)
            list.append({depthOf(o), o});
        // The depths were worked out once per object beforehand, as each one walks a whole
        // subtree. Being stable, the sort leaves objects of equal depth in scene order, so they do
        // not swap places between repaints.
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (const auto &entry : list) {
            drawOwn(entry.second);
            drawTree(children(entry.second));
        }
    }

    // Divides by w, so the point must already lie in front of the near plane. The projection's
    // -1..1 becomes pixels with y turned over, as widget rows run downward: in a view of 800 by
    // 600, (0.5, 0.5) lands at (600, 150).
    QPointF toScreen(const QVector3D &eyeSpace) const
    {
        const QVector4D clip = m_projection * QVector4D(eyeSpace, 1.0f);
        return {(clip.x() / clip.w() + 1.0) / 2.0 * m_viewport.width(),
                (1.0 - clip.y() / clip.w()) / 2.0 * m_viewport.height()};
    }

    void drawFace(const TMain3DFace &f)
    {
        QVector<QVector3D> eyeSpace;
        bool whole = true;
        for (const QVector3D &c : f.Corners) {
            eyeSpace.append(m_view.map(c));
            whole = whole && eyeSpace.last().z() <= -TMain3DScene::kNearPlane;
        }
        if (!whole)
            eyeSpace = clipToNearPlane(eyeSpace);
        // Nothing is left in front of the eye, or too little to enclose an area.
        if (eyeSpace.size() < 3)
            return;
        QPolygonF polygon;
        for (const QVector3D &e : eyeSpace)
            polygon << toScreen(e);

        const QImage image = f.Texture.isEmpty() ? QImage() : m_scene.Texture(f.Texture);
        // The perspective mapping pairs four picture corners with four screen corners. A clipped
        // face no longer has its original corners, so it falls through to the plain colour below.
        if (whole && !image.isNull() && f.TexCoords.size() == 4) {
            QPolygonF source;
            for (const QPointF &uv : f.TexCoords)
                source << QPointF(uv.x() * image.width(), uv.y() * image.height());
            QTransform t;
            if (QTransform::quadToQuad(source, polygon, t)) {
                m_p.save();
                // Set before the transform, so that the rectangle is in screen pixels; the extra
                // pixel on each side spares the smoothed edges.
                m_p.setClipRect(polygon.boundingRect().adjusted(-1, -1, 1, 1));
                // Combined with the painter's present transform rather than replacing it, so a
                // caller's own offset still holds.
                m_p.setTransform(t, true);
                m_p.drawImage(QPointF(0, 0), image);
                m_p.restore();
                // For a textured face the red channel is read as the brightness. At 0.75 the black
                // laid over the picture has an alpha of int(0.25 * 255) = 63, which leaves about
                // three quarters of the light.
                const double brightness = f.Colour.redF();
                if (brightness < 0.999) { // the light falls on an opaque picture: darken it as a plain face
                    m_p.setPen(Qt::NoPen);
                    m_p.setBrush(QColor(0, 0, 0, int((1.0 - brightness) * 255)));
                    m_p.drawPolygon(polygon);
                }
                return;
            }
        }
        QColor colour = f.Colour;
        if (!image.isNull()) {
            if (image.hasAlphaChannel())
                return; // a text cut by the near plane: better left out than drawn as a block
            // A wall or floor cut by the near plane: its picture's mean colour.
            const QColor mean = image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
            const double b = f.Colour.redF();
            colour = QColor::fromRgbF(float(mean.redF() * b), float(mean.greenF() * b), float(mean.blueF() * b));
        }
        // The outline in the fill's own colour covers the thin seams that antialiasing would leave
        // between adjoining faces.
        m_p.setPen(QPen(colour, 1.0));
        m_p.setBrush(colour);
        m_p.drawPolygon(polygon);
    }

    QPainter &m_p;
    const TMain3DScene &m_scene;
    QSize m_viewport;
    QMatrix4x4 m_view;
    QMatrix4x4 m_projection;
    const QVector<TMain3DFace> m_faces = m_scene.Faces();
    QHash<const TMain3DObject *, QVector<const TMain3DFace *>> m_byObject;
};

} // namespace

// Leaves both render hints switched on in the caller's painter. An empty viewport is turned away
// first, before a projection is asked for a view without area.
void PaintMain3DScene(QPainter &painter, const TMain3DScene &scene, const QSize &viewport)
{
    if (viewport.isEmpty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    ScenePainter(painter, scene, viewport).paint();
}

// The old view is hidden at once but deleted only from the event loop, so this may be called from
// one of its own signals. The new view belongs to parent, and the caller still has to place and
// show it. Whether OpenGL works is for the caller to find out beforehand, as Usable is not asked
// here.
QWidget *ReplaceMain3DView(QWidget *old, TMain3DScene *scene, QWidget *parent, bool openGL,
                           const std::function<void()> &failed)
{
    if (old) {
        old->hide();
        old->deleteLater();
    }
    QWidget *view = nullptr;
    if (openGL) {
        auto *gl = new TMain3DOpenGLView(scene, parent);
        // An empty function is not connected, as calling it would throw. With parent as the
        // context, the callback ends when parent is destroyed.
        if (failed)
            QObject::connect(gl, &TMain3DOpenGLView::Failed, parent, failed);
        view = gl;
    } else {
        view = new TMain3DPaintedView(scene, parent);
    }
    view->setObjectName(QStringLiteral("Viewport3D1"));
    return view;
}

// Mouse tracking delivers moves even with no button held. Changed only schedules a repaint, so
// several changes in a row can end in a single paint.
TMain3DPaintedView::TMain3DPaintedView(TMain3DScene *scene, QWidget *parent) : QWidget(parent), m_scene(scene)
{
    setMouseTracking(true);
    connect(scene, &TMain3DScene::Changed, this, qOverload<>(&QWidget::update));
}

void TMain3DPaintedView::paintEvent(QPaintEvent *)
{
    // No background of its own: the widget under the dashboard shows through.
    QPainter p(this);
    PaintMain3DScene(p, *m_scene, size());
}

// ---------------------------------------------------------------------------
// OpenGL

namespace {

const char *const kVertexShader = R"(
attribute highp vec4 a_position;
attribute mediump vec2 a_uv;
attribute lowp vec4 a_colour;
uniform highp mat4 u_matrix;
varying mediump vec2 v_uv;
varying lowp vec4 v_colour;
void main()
{
    v_uv = a_uv;
    v_colour = a_colour;
    gl_Position = u_matrix * a_position;
}
)";

// Textures hold premultiplied colours; the face's colour carries the light.
const char *const kFragmentShader = R"(
varying mediump vec2 v_uv;
varying lowp vec4 v_colour;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = texture2D(u_texture, v_uv) * v_colour;
}
)";

// The layout is shared by appendFace, which writes it, and drawBatch, which reads the texture
// coordinates at offset 3 and the colour at offset 5. Change all three together.
constexpr int kStride = 9; // x y z u v r g b a

// Four corners give the triangles 0-1-2 and 0-2-3, that is 6 vertices or 54 floats. The fan keeps
// the counter-clockwise order that culling in paintGL relies on. A face without texture
// coordinates samples the middle of its texture, which suits the single white pixel used for plain
// colours.
void appendFace(QVector<float> &out, const TMain3DFace &f)
{
    auto vertex = [&](int i) {
        const QVector3D &c = f.Corners[i];
        const QPointF uv = f.TexCoords.isEmpty() ? QPointF(0.5, 0.5) : f.TexCoords[i];
        out << c.x() << c.y() << c.z() << float(uv.x()) << float(uv.y()) << float(f.Colour.redF())
            << float(f.Colour.greenF()) << float(f.Colour.blueF()) << 1.0f;
    };
    for (int i = 1; i + 1 < f.Corners.size(); ++i) { // a fan: every face is convex
        vertex(0);
        vertex(i);
        vertex(i + 1);
    }
}

} // namespace

TMain3DOpenGLView::TMain3DOpenGLView(TMain3DScene *scene, QWidget *parent) : QOpenGLWidget(parent), m_scene(scene)
{
    setMouseTracking(true);
    // The format has to be set before the widget creates its context, hence here in the
    // constructor. The depth buffer is what sorts the opaque faces.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(24);
    // Multisampling follows the platform's DirectX flag, which is off here.
    format.setSamples(0);
    setFormat(format);
    connect(scene, &TMain3DScene::Changed, this, qOverload<>(&QWidget::update));
}

TMain3DOpenGLView::~TMain3DOpenGLView()
{
    // The base class destroys the context after this object's members are
    // gone: release the GL objects now and stop listening to the context.
    if (QOpenGLContext *ctx = context()) {
        disconnect(ctx, nullptr, this, nullptr);
        // An invalid context can't be made current, so there is no GL cleanup to run in it.
        if (ctx->isValid())
            contextAboutToBeDestroyed();
    }
}

// Tries out a real context on an offscreen surface the first time it is called and keeps that
// answer for the life of the process. It needs a running QGuiApplication and belongs on the GUI
// thread.
bool TMain3DOpenGLView::Usable()
{
    static const bool usable = [] {
        const QString platform = QGuiApplication::platformName();
        if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
            return false;
        QOpenGLContext context;
        if (!context.create())
            return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        if (!surface.isValid() || !context.makeCurrent(&surface))
            return false;
        // These queries work only while the context is current, so they come between makeCurrent
        // and doneCurrent.
        const bool ok = context.functions()->glGetString(GL_VERSION) != nullptr
            && context.format().majorVersion() >= 2 && QOpenGLShaderProgram::hasOpenGLShaderPrograms(&context);
        context.doneCurrent();
        return ok;
    }();
    return usable;
}

// Only stores the picture: uploading needs the current context, which paintGL has. A null image
// takes the backdrop away.
void TMain3DOpenGLView::SetBackdrop(const QImage &backdrop)
{
    m_backdrop = backdrop;
    m_backdropDirty = true;
    update();
}

// The flag makes Failed go out at most once and keeps paintGL from drawing. As the timer is bound
// to this view, nothing is emitted if the view is deleted first.
void TMain3DOpenGLView::fail()
{
    if (m_failed)
        return;
    m_failed = true;
    // Not from inside the GL callbacks: the dashboard replaces this view.
    QTimer::singleShot(0, this, &TMain3DOpenGLView::Failed);
}

void TMain3DOpenGLView::initializeGL()
{
    if (!context() || !context()->isValid()) {
        fail();
        return;
    }
    // Must come before any gl call made through this class, and again for each new context.
    initializeOpenGLFunctions();
    // Called again with a new context when the view moves to another window:
    // everything of the old context goes with it.
    releaseTextures();
    m_program = std::make_unique<QOpenGLShaderProgram>();
    if (!m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader)
        || !m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader)) {
        fail();
        return;
    }
    // Attribute locations take effect only at linking, so they are bound before it. The numbers
    // are the ones drawBatch and paintGL use.
    m_program->bindAttributeLocation("a_position", 0);
    m_program->bindAttributeLocation("a_uv", 1);
    m_program->bindAttributeLocation("a_colour", 2);
    if (!m_program->link()) {
        fail();
        return;
    }
    m_matrixLocation = m_program->uniformLocation("u_matrix");
    m_textureLocation = m_program->uniformLocation("u_texture");
    // One white pixel lets plain faces go through the same shader as pictures: white times the
    // face's colour is that colour.
    QImage white(1, 1, QImage::Format_RGBA8888_Premultiplied);
    white.fill(Qt::white);
    m_white = upload(white);
    m_backdropDirty = true;
    // The unique connection keeps the slot from being attached twice if initialization runs again
    // with the same context.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TMain3DOpenGLView::contextAboutToBeDestroyed,
            Qt::UniqueConnection);
}

void TMain3DOpenGLView::contextAboutToBeDestroyed()
{
    // Textures and program can be freed only while their context is current. With m_program reset,
    // paintGL does nothing until initializeGL has run again.
    makeCurrent();
    releaseTextures();
    m_program.reset();
    doneCurrent();
}

// Nulls what it deletes, so a second call is harmless. Clearing the table also forgets the
// versions, so that a new context gets its textures uploaded afresh.
void TMain3DOpenGLView::releaseTextures()
{
    for (Texture &t : m_textures)
        delete t.texture;
    m_textures.clear();
    delete m_white;
    m_white = nullptr;
    delete m_backdropTexture;
    m_backdropTexture = nullptr;
}

// Needs a current context and an image that is not null; the caller owns the result.
QOpenGLTexture *TMain3DOpenGLView::upload(const QImage &image)
{
    // Rows go up from the image's top, so (0, 0) is the top left as in the
    // scene's texture coordinates.
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    auto *t = new QOpenGLTexture(QOpenGLTexture::Target2D);
    t->setSize(rgba.width(), rgba.height());
    t->setFormat(QOpenGLTexture::RGBA8_UNorm);
    // Size and format must be known before this and all three before the storage is allocated. An
    // image of 256 by 64 gets 9 levels, from 256 down to 1.
    t->setMipLevels(t->maximumMipLevels());
    t->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
    QOpenGLPixelTransferOptions options;
    // Each pixel takes 4 bytes, so every row is a multiple of 4 long and has no padding to account
    // for.
    options.setAlignment(4);
    t->setData(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8, rgba.constBits(), &options);
    t->generateMipMaps();
    t->setMinMagFilters(QOpenGLTexture::LinearMipMapLinear, QOpenGLTexture::Linear);
    if (t->hasFeature(QOpenGLTexture::AnisotropicFiltering))
        t->setMaximumAnisotropy(8.0f); // texts seen at a slant stay sharp
    // Stops the smoothing at one edge from mixing in pixels of the opposite edge.
    t->setWrapMode(QOpenGLTexture::ClampToEdge);
    return t;
}

// Uploads only when the scene's version differs from the one kept. The version is noted even for a
// null image, which then shows as white without being looked up again until it changes. The cache
// keeps ownership, so callers must not delete the result.
QOpenGLTexture *TMain3DOpenGLView::textureFor(const QString &key)
{
    if (key.isEmpty())
        return m_white;
    Texture &t = m_textures[key];
    const int version = m_scene->TextureVersion(key);
    if (t.version != version) {
        delete t.texture;
        t.texture = nullptr;
        const QImage image = m_scene->Texture(key);
        if (!image.isNull())
            t.texture = upload(image);
        t.version = version;
    }
    return t.texture ? t.texture : m_white;
}

// Expects paintGL to have bound the program and enabled the three arrays. The arrays are read
// straight from the vector during glDrawArrays, so it must live until that call returns.
void TMain3DOpenGLView::drawBatch(const QVector<float> &vertices, QOpenGLTexture *texture)
{
    if (vertices.isEmpty())
        return;
    texture->bind(0);
    const int stride = kStride * int(sizeof(float));
    m_program->setAttributeArray(0, GL_FLOAT, vertices.constData(), 3, stride);
    m_program->setAttributeArray(1, GL_FLOAT, vertices.constData() + 3, 2, stride);
    m_program->setAttributeArray(2, GL_FLOAT, vertices.constData() + 5, 4, stride);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size() / kStride));
}

void TMain3DOpenGLView::paintGL()
{
    if (m_failed || !m_program)
        return;
    // GL counts device pixels while the widget counts logical ones: 800 wide at a ratio of 1.5 is
    // a viewport of 1200.
    const qreal ratio = devicePixelRatioF();
    glViewport(0, 0, GLsizei(width() * ratio), GLsizei(height() * ratio));
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_program->bind())
        return;
    m_program->setUniformValue(m_textureLocation, 0);
    m_program->enableAttributeArray(0);
    m_program->enableAttributeArray(1);
    m_program->enableAttributeArray(2);

    // The backdrop fills the view behind everything.
    if (m_backdropDirty) {
        delete m_backdropTexture;
        m_backdropTexture = m_backdrop.isNull() ? nullptr : upload(m_backdrop);
        m_backdropDirty = false;
    }
    // With the depth test off nothing is written to the depth buffer either, so the scene later
    // covers the backdrop at whatever distance it lies.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (m_backdropTexture) {
        // With the identity matrix the corners are already in clip space, where -1..1 spans the
        // view. The lower corners take v = 1, the bottom row of the image, and white leaves its
        // colours as they are.
        m_program->setUniformValue(m_matrixLocation, QMatrix4x4());
        TMain3DFace screen;
        screen.Corners = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        screen.TexCoords = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        screen.Colour = Qt::white;
        QVector<float> quad;
        appendFace(quad, screen);
        drawBatch(quad, m_backdropTexture);
    }

    // The view matrix applies first, then the projection. There is no matrix per object, as the
    // faces come in world coordinates.
    m_program->setUniformValue(m_matrixLocation, m_scene->ProjectionMatrix(size()) * m_scene->ViewMatrix());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    // Opaque faces first, batched by texture; then the see-through texts and
    // pictures from far to near over them, without writing depth.
    const QVector<TMain3DFace> faces = m_scene->Faces();
    QHash<QString, QVector<float>> opaque;
    QVector<const TMain3DFace *> seeThrough;
    for (const TMain3DFace &f : faces) {
        // A key without an image has no alpha channel and so goes with the opaque faces, drawn in
        // white times its colour.
        const bool alpha = !f.Texture.isEmpty() && m_scene->Texture(f.Texture).hasAlphaChannel();
        if (alpha)
            seeThrough.append(&f);
        else
            appendFace(opaque[f.Texture], f);
    }
    glDepthMask(GL_TRUE);
    // The hash gives the batches in no fixed order, which is fine here because the depth buffer
    // settles what covers what.
    for (auto it = opaque.cbegin(); it != opaque.cend(); ++it)
        drawBatch(it.value(), textureFor(it.key()));

    const QMatrix4x4 view = m_scene->ViewMatrix();
    auto depth = [&](const TMain3DFace *f) {
        QVector3D sum;
        for (const QVector3D &c : f->Corners)
            sum += c;
        return view.map(sum / float(f->Corners.size())).z();
    };
    // Here z keeps its sign, unlike in the painted view's depthOf: it is negative in front of the
    // eye, so ascending order puts -12 before -5, the farther first.
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [&](const TMain3DFace *a, const TMain3DFace *b) { return depth(a) < depth(b); });
    glEnable(GL_BLEND);
    // The colours are already multiplied by their alpha, so the source is added in full.
    // Half-transparent red, stored as 0.5, over full blue gives 0.5 red and 0.5 blue.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    // One draw call per face, as batching by texture would break the order from far to near. The
    // depth test stays on, so opaque faces in front still hide them.
    for (const TMain3DFace *f : seeThrough) {
        QVector<float> one;
        appendFace(one, *f);
        drawBatch(one, textureFor(f->Texture));
    }
    // Must be on again before the next frame, since glClear leaves the depth buffer untouched
    // while writing to it is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    m_program->disableAttributeArray(0);
    m_program->disableAttributeArray(1);
    m_program->disableAttributeArray(2);
    m_program->release();
}
