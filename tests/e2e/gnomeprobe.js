// A GNOME Shell extension of the end-to-end tests: it tells of the shell's windows over the session bus,
// as the shell itself no longer lets a test evaluate code in it, and minimises or activates a window as a
// click on its button or on the window would. Windows: one line a window, bottom first: "x y width height
// focused minimized stacking skip-taskbar title".
// App: what the shell shows a window as, in four lines: the ID of the application it took the window
// for, its name, its icon and the file of that icon at 48 pixels.
// The shell's modules (Gio, GLib, Shell, St) are named by the loader of the shell's version that
// wayland_desktops.sh puts around this text; it calls probeEnable and probeDisable.
const probeInterface = `<node><interface name="org.zentrel.Probe">
  <method name="Windows"><arg type="s" direction="out"/></method>
  <method name="Minimize"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
  <method name="Activate"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
  <method name="Environment"><arg type="s" direction="in"/><arg type="s" direction="out"/></method>
  <method name="App"><arg type="s" direction="in"/><arg type="s" direction="out"/></method>
</interface></node>`;

class Probe {
    Windows() {
        const windows = global.display.sort_windows_by_stacking(global.get_window_actors().map(a => a.meta_window));
        const focus = global.display.focus_window;
        return windows.map((w, i) => {
            const r = w.get_frame_rect();
            return [r.x, r.y, r.width, r.height, w === focus, w.minimized, i, w.skip_taskbar, w.get_title()].join(' ');
        }).join('\n');
    }

    Minimize(title) {
        const found = this._windows(title);
        found.forEach(w => w.minimize());
        return found.length > 0;
    }

    Activate(title) {
        const found = this._windows(title);
        found.forEach(w => w.activate(global.get_current_time()));
        return found.length > 0;
    }

    _windows(title) {
        return global.get_window_actors().map(a => a.meta_window).filter(w => w.get_title() === title);
    }

    Environment(name) {
        return GLib.getenv(name) || '';
    }

    App(title) {
        const window = this._windows(title)[0];
        const app = window && Shell.WindowTracker.get_default().get_window_app(window);
        if (!app)
            return '';
        // GNOME Shell 43 keeps its icon theme to itself: there the file is "unknown".
        const icon = app.get_icon();
        let file = 'unknown';
        if (St.IconTheme) {
            const found = icon && St.IconTheme.new().lookup_by_gicon(icon, 48, 0);
            file = (found && found.get_filename()) || '';
        }
        return [app.get_id(), app.get_name(), icon ? icon.to_string() : '', file].join('\n');
    }
}

let exported = null;

function probeEnable() {
    exported = Gio.DBusExportedObject.wrapJSObject(probeInterface, new Probe());
    exported.export(Gio.DBus.session, '/org/zentrel/Probe');
}

function probeDisable() {
    exported.unexport();
    exported = null;
}
