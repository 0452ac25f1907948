// Tolvin's window reporter inside KWin. Tells Tolvin of windows added,
// activated, changed and removed, and minimises or restores the windows Tolvin
// names in its answers to nextCommands. Plasma 5.27 names the workspace's
// members after clients, Plasma 6 after windows: whichever exists is used.
// Tolvin prepends tolvinService and tolvinPath (its own bus name and object).
(function () {
    const iface = "org.tolvin.KWinWorkspace";
    const ws = workspace;
    const member = function (six, five) {
        return ws[six] !== undefined ? ws[six] : ws[five];
    };
    const windowAdded = member("windowAdded", "clientAdded");
    const windowActivated = member("windowActivated", "clientActivated");
    const windowRemoved = member("windowRemoved", "clientRemoved");
    const windows = function () {
        return typeof ws.windowList === "function" ? ws.windowList() : ws.clientList();
    };
    const setActive = function (w) {
        if (ws.activeWindow !== undefined) {
            ws.activeWindow = w;
        } else {
            ws.activeClient = w;
        }
    };
    const relevant = function (w) {
        return !!w && (w.normalWindow || w.dialog);
    };
    const describe = function (w) {
        return {
            id: String(w.internalId),
            resourceClass: String(w.resourceClass || ""),
            resourceName: String(w.resourceName || ""),
            desktopFileName: String(w.desktopFileName || ""),
            pid: Number(w.pid || 0),
            minimized: !!w.minimized,
        };
    };
    const send = function (method, value) {
        callDBus(tolvinService, tolvinPath, iface, method, JSON.stringify(value));
    };
    const watched = {};
    const watch = function (w) {
        const id = String(w.internalId);
        if (watched[id]) {
            return;
        }
        watched[id] = true;
        const changed = function () {
            send("windowChanged", describe(w));
        };
        // A Wayland app id can come after the window.
        const signals = ["minimizedChanged", "desktopFileNameChanged"];
        if (w.minimizedChanged === undefined) {
            signals.push("clientMinimized", "clientUnminimized");
        }
        for (const name of signals) {
            if (w[name] !== undefined && typeof w[name].connect === "function") {
                w[name].connect(changed);
            }
        }
    };
    const apply = function (reply) {
        let commands = [];
        try {
            commands = JSON.parse(String(reply));
        } catch (e) {
            commands = [];
        }
        if (Array.isArray(commands) && commands.length > 0) {
            const byId = {};
            for (const w of windows()) {
                byId[String(w.internalId)] = w;
            }
            for (const command of commands) {
                const w = command && byId[command.id];
                if (!w) {
                    continue;
                }
                if (command.action === "minimize") {
                    w.minimized = true;
                } else if (command.action === "restore") {
                    w.minimized = false;
                } else if (command.action === "activate") {
                    setActive(w);
                }
            }
        }
        poll();
    };
    const poll = function () {
        callDBus(tolvinService, tolvinPath, iface, "nextCommands", apply);
    };

    windowAdded.connect(function (w) {
        if (relevant(w)) {
            watch(w);
            send("windowAdded", describe(w));
        }
    });
    windowActivated.connect(function (w) {
        // For a new Wayland window this can come before windowAdded.
        if (relevant(w)) {
            watch(w);
            send("windowActivated", describe(w));
        } else {
            send("windowActivated", null);
        }
    });
    windowRemoved.connect(function (w) {
        if (w) {
            delete watched[String(w.internalId)];
            send("windowRemoved", {id: String(w.internalId)});
        }
    });
    const listed = [];
    for (const w of windows()) {
        if (relevant(w)) {
            watch(w);
            listed.push(describe(w));
        }
    }
    const active = ws.activeWindow !== undefined ? ws.activeWindow : ws.activeClient;
    send("windowsListed", {windows: listed, active: relevant(active) ? String(active.internalId) : ""});
    poll();
})();
