// A GNOME Shell extension of the end-to-end tests: it tells of the shell's windows over the session bus,
// as the shell itself no longer lets a test evaluate code in it, and minimises or activates a window as a
// click on its button or on the window would. Windows: one line a window, bottom first: "x y width height focused minimized stacking
// skip-taskbar title".
const { Gio, GLib } = imports.gi;

const probeInterface = `<node><interface name="org.zentrel.Probe">
  <method name="Windows"><arg type="s" direction="out"/></method>
  <method name="Minimize"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
  <method name="Activate"><arg type="s" direction="in"/><arg type="b" direction="out"/></method>
  <method name="Environment"><arg type="s" direction="in"/><arg type="s" direction="out"/></method>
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
}

let exported = null;

function init() {
    return {
        enable() {
            exported = Gio.DBusExportedObject.wrapJSObject(probeInterface, new Probe());
            exported.export(Gio.DBus.session, '/org/zentrel/Probe');
        },
        disable() {
            exported.unexport();
            exported = null;
        },
    };
}
