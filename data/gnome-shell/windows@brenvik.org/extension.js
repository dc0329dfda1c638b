// Brenvik's window control on GNOME Shell: a D-Bus interface on the session bus through which
// vlt and veltra list the desktop's windows and activate, move, size, minimise, maximise and
// close them. Wayland gives ordinary programs none of this, and GNOME keeps it from them on
// purpose: the interface answers only callers whose executable is the vlt or veltra installed
// beside this extension (PREFIX/bin of PREFIX/share/gnome-shell/extensions/UUID), and refuses
// every other caller with org.brenvik.Windows.Error.Refused.
/* exported init */

const { Gio, GLib, Meta } = imports.gi;
const Main = imports.ui.main;

const BUS_NAME = 'org.brenvik.Windows';
const OBJECT_PATH = '/org/brenvik/Windows';
const REFUSED = 'org.brenvik.Windows.Error.Refused';
const NO_WINDOW = 'org.brenvik.Windows.Error.NoWindow';

// List: the windows front-most first, each (id, title, class, pid, x, y, width, height,
// minimised, maximised, focused), the frame in screen pixels with its decorations; focused is
// the window that keys typed now reach.
const INTERFACE = `
<node>
  <interface name="org.brenvik.Windows1">
    <method name="List">
      <arg type="a(tssuiiiibbb)" direction="out" name="windows"/>
    </method>
    <method name="Activate"><arg type="t" direction="in" name="id"/></method>
    <method name="MoveResize">
      <arg type="t" direction="in" name="id"/>
      <arg type="i" direction="in" name="x"/>
      <arg type="i" direction="in" name="y"/>
      <arg type="i" direction="in" name="width"/>
      <arg type="i" direction="in" name="height"/>
    </method>
    <method name="Minimize"><arg type="t" direction="in" name="id"/></method>
    <method name="Maximize"><arg type="t" direction="in" name="id"/></method>
    <method name="Unmaximize"><arg type="t" direction="in" name="id"/></method>
    <method name="MakeAbove"><arg type="t" direction="in" name="id"/></method>
    <method name="Close"><arg type="t" direction="in" name="id"/></method>
  </interface>
</node>`;

// The executables allowed to call: vlt and veltra of the prefix this extension is installed in.
function allowedExecutables(extensionPath) {
    let prefix = Gio.File.new_for_path(extensionPath);
    for (let i = 0; i < 4 && prefix.get_parent() !== null; i++)
        prefix = prefix.get_parent();
    return ['vlt', 'veltra'].map(name => {
        const path = prefix.get_child('bin').get_child(name).get_path();
        try {
            // A link in the prefix (bin pointing elsewhere) is compared by where it leads.
            const bin = prefix.get_child('bin').get_path();
            return GLib.canonicalize_filename(GLib.file_read_link(path), bin);
        } catch (e) {
            return path;
        }
    });
}

function windowById(id) {
    for (const actor of global.get_window_actors()) {
        const w = actor.get_meta_window();
        if (w !== null && w.get_id() === id)
            return w;
    }
    return null;
}

// The windows a user would call windows: no pop-up menus, tooltips or other override-redirect
// surfaces, front-most first.
function listedWindows() {
    const windows = global.get_window_actors()
        .map(actor => actor.get_meta_window())
        .filter(w => w !== null && !w.is_override_redirect());
    return global.display.sort_windows_by_stacking(windows).reverse();
}

// Activates w as a click on it would: out of the overview (where the shell keeps the keyboard
// focus for its search), onto its workspace, unminimised, with the input focus.
function activate(w) {
    if (w.minimized)
        w.unminimize();
    Main.activateWindow(w);
}

class WindowControl {
    constructor(allowed) {
        this._allowed = allowed;
    }

    ListAsync(params, invocation) {
        this._answer(invocation, () => {
            // While the overview shows (or is still going away) the shell keeps the keys.
            const focus = Main.overview.visible ? null : global.display.get_focus_window();
            const rows = listedWindows().map(w => {
                const r = w.get_frame_rect();
                return [w.get_id(), w.get_title() ?? '', w.get_wm_class() ?? '', Math.max(w.get_pid(), 0),
                    r.x, r.y, r.width, r.height, w.minimized,
                    w.get_maximized() === Meta.MaximizeFlags.BOTH, w === focus];
            });
            return new GLib.Variant('(a(tssuiiiibbb))', [rows]);
        });
    }

    ActivateAsync([id], invocation) {
        this._act(invocation, id, w => activate(w));
    }

    MoveResizeAsync([id, x, y, width, height], invocation) {
        this._act(invocation, id, w => {
            if (w.get_maximized())
                w.unmaximize(Meta.MaximizeFlags.BOTH);
            w.move_resize_frame(true, x, y, width, height);
        });
    }

    MinimizeAsync([id], invocation) {
        this._act(invocation, id, w => w.minimize());
    }

    MaximizeAsync([id], invocation) {
        this._act(invocation, id, w => {
            if (w.minimized)
                w.unminimize();
            w.maximize(Meta.MaximizeFlags.BOTH);
            activate(w);
        });
    }

    UnmaximizeAsync([id], invocation) {
        this._act(invocation, id, w => {
            if (w.minimized)
                w.unminimize();
            if (w.get_maximized())
                w.unmaximize(Meta.MaximizeFlags.BOTH);
            activate(w);
        });
    }

    MakeAboveAsync([id], invocation) {
        this._act(invocation, id, w => w.make_above());
    }

    CloseAsync([id], invocation) {
        this._act(invocation, id, w => w.delete(global.get_current_time()));
    }

    _act(invocation, id, action) {
        this._answer(invocation, () => {
            const w = windowById(id);
            if (w === null)
                throw new Error(`no window ${id}`);
            action(w);
            return null;
        });
    }

    // Runs work for an allowed caller and returns what it made; refuses any other caller.
    _answer(invocation, work) {
        this._callerAllowed(invocation.get_sender()).then(allowed => {
            if (!allowed) {
                invocation.return_dbus_error(REFUSED,
                    'Brenvik\'s window control answers only the installed vlt and veltra');
                return;
            }
            let result;
            try {
                result = work();
            } catch (e) {
                invocation.return_dbus_error(NO_WINDOW, e.message);
                return;
            }
            invocation.return_value(result);
        }).catch(e => invocation.return_dbus_error(REFUSED, e.message));
    }

    // Whether the caller's executable (its process from the bus, then /proc/PID/exe) is one of
    // the allowed ones.
    async _callerAllowed(sender) {
        const pid = await callerPid(sender);
        let exe;
        try {
            exe = GLib.file_read_link(`/proc/${pid}/exe`);
        } catch (e) {
            return false;
        }
        return this._allowed.includes(exe);
    }
}

function callerPid(sender) {
    return new Promise((resolve, reject) => {
        Gio.DBus.session.call('org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus',
            'GetConnectionUnixProcessID', new GLib.Variant('(s)', [sender]),
            new GLib.VariantType('(u)'), Gio.DBusCallFlags.NONE, -1, null,
            (connection, result) => {
                try {
                    resolve(connection.call_finish(result).deepUnpack()[0]);
                } catch (e) {
                    reject(e);
                }
            });
    });
}

class Extension {
    constructor(meta) {
        this._path = meta.path;
        this._exported = null;
        this._nameId = 0;
    }

    enable() {
        const control = new WindowControl(allowedExecutables(this._path));
        this._exported = Gio.DBusExportedObject.wrapJSObject(INTERFACE, control);
        this._exported.export(Gio.DBus.session, OBJECT_PATH);
        this._nameId = Gio.bus_own_name_on_connection(Gio.DBus.session, BUS_NAME,
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        if (this._nameId !== 0)
            Gio.bus_unown_name(this._nameId);
        this._nameId = 0;
        if (this._exported !== null)
            this._exported.unexport();
        this._exported = null;
    }
}

function init(meta) {
    return new Extension(meta);
}
