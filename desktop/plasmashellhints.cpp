#include "desktop/plasmashellhints.h"

#include "qwayland-plasma-shell.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtWaylandClient/QWaylandClientExtensionTemplate>
#include <qpa/qplatformnativeinterface.h>

#include <memory>

namespace zentrel {

namespace {

// The requests the program makes come with these versions of the protocol.
constexpr int kSkipTaskbarVersion = 2;
constexpr int kSkipSwitcherVersion = 5;

// Plasma's shell, as the compositor announces it; one for the whole program, owned by the application
// object so that it goes before the connection to the compositor does.
class PlasmaShell : public QWaylandClientExtensionTemplate<PlasmaShell>,
                    public QtWayland::org_kde_plasma_shell {
  public:
    PlasmaShell() : QWaylandClientExtensionTemplate<PlasmaShell>(kSkipSwitcherVersion) {
        setObjectName(QStringLiteral("zentrel-plasma-shell"));
        setParent(qApp);
        // The compositor's globals are known once Qt's Wayland connection is up, as it is before any
        // window is shown: the shell is bound at once.
        initialize();
    }

    static PlasmaShell* of(QGuiApplication* application) {
        if (auto* shell = application->findChild<PlasmaShell*>(QStringLiteral("zentrel-plasma-shell"),
                                                               Qt::FindDirectChildrenOnly))
            return shell;
        return new PlasmaShell;
    }
};

class PlasmaSurface : public QtWayland::org_kde_plasma_surface {
  public:
    explicit PlasmaSurface(::org_kde_plasma_surface* surface) : QtWayland::org_kde_plasma_surface(surface) {}
    ~PlasmaSurface() override { destroy(); }
    PlasmaSurface(const PlasmaSurface&) = delete;
    PlasmaSurface& operator=(const PlasmaSurface&) = delete;
};

// Follows one window's surfaces: the hint goes on at the surface's first exposure, which comes after Qt
// made the surface and before the window's first picture is committed; it goes with the surface when the
// window is hidden or its native window is destroyed.
class TaskbarHint : public QObject {
  public:
    TaskbarHint(QWidget* window, PlasmaShell* shell) : QObject(window), m_shell(shell) {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->isWidgetType()) {
            // The native window exists from the first show on; its events are the ones that tell of the
            // surface.
            if (event->type() == QEvent::Show) {
                if (QWindow* handle = static_cast<QWidget*>(watched)->windowHandle(); handle != m_handle) {
                    m_surface.reset();
                    m_handle = handle;
                    if (handle)
                        handle->installEventFilter(this);
                }
            }
            return false;
        }
        switch (event->type()) {
        case QEvent::Expose:
            if (m_handle && m_handle->isExposed())
                tagSurface();
            break;
        case QEvent::Hide:
            m_surface.reset();
            break;
        case QEvent::PlatformSurface:
            if (static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
                m_surface.reset();
            break;
        default:
            break;
        }
        return false;
    }

  private:
    void tagSurface() {
        if (m_surface || !m_shell->isActive())
            return;
        auto* surface = static_cast<::wl_surface*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", m_handle));
        if (!surface)
            return;
        m_surface = std::make_unique<PlasmaSurface>(m_shell->get_surface(surface));
        if (m_shell->QWaylandClientExtension::version() >= kSkipTaskbarVersion)
            m_surface->set_skip_taskbar(1);
        if (m_shell->QWaylandClientExtension::version() >= kSkipSwitcherVersion)
            m_surface->set_skip_switcher(1);
    }

    PlasmaShell* m_shell;
    QPointer<QWindow> m_handle;
    std::unique_ptr<PlasmaSurface> m_surface;
};

} // namespace

void keepOffPlasmaTaskbar(QWidget* window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    new TaskbarHint(window, PlasmaShell::of(qGuiApp));
}

} // namespace zentrel
