#include "desktop/plasmashellhints.h"

#include "plasma-shell-client-protocol.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

namespace zentrel {

namespace {

// The requests the program makes come with these versions of the protocol.
constexpr std::uint32_t kSkipTaskbarVersion = 2;
constexpr std::uint32_t kSkipSwitcherVersion = 5;

// Plasma's shell, as the compositor announces it; one for the whole program, owned by the application
// object so that it goes before the connection to the compositor does. It is spoken through the Wayland
// client library itself, on the connection that Qt's Wayland platform opened: Qt's own Wayland client
// module would be loaded at every start on every session, X11 included, for the three requests this makes.
class PlasmaShell : public QObject {
  public:
    PlasmaShell() {
        setObjectName(QStringLiteral("zentrel-plasma-shell"));
        setParent(qApp);
        auto* display = static_cast<::wl_display*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForIntegration("wl_display"));
        if (display)
            bind(display);
    }
    ~PlasmaShell() override {
        if (m_shell)
            org_kde_plasma_shell_destroy(m_shell);
    }
    PlasmaShell(const PlasmaShell&) = delete;
    PlasmaShell& operator=(const PlasmaShell&) = delete;

    static PlasmaShell* of(QGuiApplication* application) {
        // Looked for by its type among the application's children: findChild needs a class with its own
        // meta-object, which this small one does without.
        for (QObject* child : application->children()) {
            if (auto* shell = dynamic_cast<PlasmaShell*>(child))
                return shell;
        }
        return new PlasmaShell;
    }

    ::org_kde_plasma_shell* shell() const { return m_shell; }
    std::uint32_t version() const {
        return m_shell ? wl_proxy_get_version(reinterpret_cast<wl_proxy*>(m_shell)) : 0;
    }

  private:
    // The compositor's globals are asked for on a queue of the program's own, so that the answer does not
    // run through Qt's dispatching of its own queue; the shell, which sends no events, then joins Qt's.
    void bind(::wl_display* display) {
        ::wl_event_queue* queue = wl_display_create_queue(display);
        auto* wrapped = static_cast<::wl_display*>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), queue);
        ::wl_registry* registry = wl_display_get_registry(wrapped);
        wl_proxy_wrapper_destroy(wrapped);
        static const wl_registry_listener listener{
            [](void* data, ::wl_registry* globals, std::uint32_t name, const char* interface,
               std::uint32_t version) {
                auto* self = static_cast<PlasmaShell*>(data);
                if (self->m_shell || std::strcmp(interface, org_kde_plasma_shell_interface.name) != 0)
                    return;
                self->m_shell = static_cast<::org_kde_plasma_shell*>(wl_registry_bind(
                    globals, name, &org_kde_plasma_shell_interface, std::min(version, kSkipSwitcherVersion)));
            },
            [](void*, ::wl_registry*, std::uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip_queue(display, queue);
        if (m_shell)
            wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(m_shell), nullptr);
        wl_registry_destroy(registry);
        wl_event_queue_destroy(queue);
    }

    ::org_kde_plasma_shell* m_shell = nullptr;
};

struct PlasmaSurfaceDestroy {
    void operator()(::org_kde_plasma_surface* surface) const { org_kde_plasma_surface_destroy(surface); }
};
using PlasmaSurface = std::unique_ptr<::org_kde_plasma_surface, PlasmaSurfaceDestroy>;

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
        if (m_surface || !m_shell->shell())
            return;
        auto* surface = static_cast<::wl_surface*>(
            QGuiApplication::platformNativeInterface()->nativeResourceForWindow("surface", m_handle));
        if (!surface)
            return;
        m_surface.reset(org_kde_plasma_shell_get_surface(m_shell->shell(), surface));
        if (m_shell->version() >= kSkipTaskbarVersion)
            org_kde_plasma_surface_set_skip_taskbar(m_surface.get(), 1);
        if (m_shell->version() >= kSkipSwitcherVersion)
            org_kde_plasma_surface_set_skip_switcher(m_surface.get(), 1);
    }

    PlasmaShell* m_shell;
    QPointer<QWindow> m_handle;
    PlasmaSurface m_surface;
};

} // namespace

void keepOffPlasmaTaskbar(QWidget* window) {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    new TaskbarHint(window, PlasmaShell::of(qGuiApp));
}

} // namespace zentrel
