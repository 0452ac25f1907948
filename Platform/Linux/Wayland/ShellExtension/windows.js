// Tolvin's window service inside GNOME Shell, on the Shell's own bus
// connection: lists the windows, minimises and restores the ones Tolvin names,
// and announces windows created, changed (minimised, a late app id) and closed,
// and focus changes. The two builds (43-44, 45 and later) wrap this in their
// own imports and entry points.
const TolvinInterface = `<node>
  <interface name="org.tolvin.ShellExtension">
    <method name="ListWindows"><arg type="s" direction="out" name="windows"/></method>
    <method name="Hide"><arg type="s" direction="in" name="id"/><arg type="b" direction="out"/></method>
    <method name="Show"><arg type="s" direction="in" name="id"/><arg type="b" direction="out"/></method>
    <signal name="WindowCreated"><arg type="s" name="window"/></signal>
    <signal name="WindowChanged"><arg type="s" name="window"/></signal>
    <signal name="WindowClosed"><arg type="s" name="id"/></signal>
    <signal name="FocusChanged"><arg type="s" name="window"/></signal>
  </interface>
</node>`;

const kRelevantTypes = [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG,
    Meta.WindowType.MODAL_DIALOG];

class TolvinWindows {
    enable() {
        this._handlers = [];
        this._windows = new Map(); // window -> its signal handler ids
        this._unnamed = new Set(); // created, not yet announced
        this._exported = Gio.DBusExportedObject.wrapJSObject(TolvinInterface, this);
        this._exported.export(Gio.DBus.session, '/org/tolvin/ShellExtension');
        this._connect(global.display, 'window-created', (display, w) => this._created(w));
        this._connect(global.display, 'notify::focus-window', () => this._focusChanged());
        for (const actor of global.get_window_actors()) {
            this._watch(actor.meta_window);
        }
    }

    disable() {
        for (const [object, id] of this._handlers) {
            object.disconnect(id);
        }
        for (const [w, ids] of this._windows) {
            for (const id of ids) {
                w.disconnect(id);
            }
        }
        this._handlers = [];
        this._windows.clear();
        this._unnamed.clear();
        this._exported.unexport();
        this._exported = null;
    }

    ListWindows() {
        const windows = [];
        for (const w of this._windows.keys()) {
            if (this._relevant(w)) {
                windows.push(this._describe(w));
            }
        }
        const focus = global.display.focus_window;
        return JSON.stringify({
            windows,
            active: focus && this._relevant(focus) ? String(focus.get_id()) : '',
        });
    }

    Hide(id) {
        const w = this._find(id);
        if (w) {
            w.minimize();
        }
        return !!w;
    }

    Show(id) {
        const w = this._find(id);
        if (w) {
            w.unminimize();
        }
        return !!w;
    }

    _connect(object, signal, handler) {
        this._handlers.push([object, object.connect(signal, handler)]);
    }

    _find(id) {
        for (const w of this._windows.keys()) {
            if (String(w.get_id()) === id) {
                return w;
            }
        }
        return null;
    }

    _relevant(w) {
        return !!w && kRelevantTypes.includes(w.get_window_type());
    }

    _describe(w) {
        const wayland = w.get_client_type() === Meta.WindowClientType.WAYLAND;
        return {
            id: String(w.get_id()),
            resourceClass: w.get_wm_class() || '',
            resourceName: w.get_wm_class_instance() || '',
            // A native window's app id (its desktop file name).
            desktopFileName: wayland ? (w.get_gtk_application_id() || w.get_wm_class() || '') : '',
            pid: w.get_pid() > 0 ? w.get_pid() : 0,
            minimized: !!w.minimized,
        };
    }

    _emit(signal, text) {
        if (this._exported) {
            this._exported.emit_signal(signal, new GLib.Variant('(s)', [text]));
        }
    }

    _watch(w) {
        if (!w || this._windows.has(w)) {
            return;
        }
        const changed = () => {
            if (!this._relevant(w)) {
                return;
            }
            // Announced as created once it has a name to be known by.
            const created = this._unnamed.delete(w);
            this._emit(created ? 'WindowCreated' : 'WindowChanged',
                JSON.stringify(this._describe(w)));
        };
        this._windows.set(w, [
            w.connect('notify::minimized', changed),
            // A Wayland app id can come after the window.
            w.connect('notify::wm-class', changed),
            w.connect('notify::gtk-application-id', changed),
            w.connect('unmanaged', () => {
                for (const id of this._windows.get(w) || []) {
                    w.disconnect(id);
                }
                this._windows.delete(w);
                this._unnamed.delete(w);
                this._emit('WindowClosed', String(w.get_id()));
            }),
        ]);
    }

    _created(w) {
        this._watch(w);
        if (!w.get_wm_class()) {
            // A Wayland app id can come after the window.
            this._unnamed.add(w);
        } else if (this._relevant(w)) {
            this._emit('WindowCreated', JSON.stringify(this._describe(w)));
        }
    }

    _focusChanged() {
        const w = global.display.focus_window;
        this._emit('FocusChanged', this._relevant(w) ? JSON.stringify(this._describe(w)) : 'null');
    }
}
