// Runs Tolvin's KWin script against doubles of Plasma 5.27's and Plasma 6's
// workspace objects: the same reports and commands on both.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";

const source = readFileSync(process.argv[2], "utf8");

function signal() {
    const handlers = [];
    return { connect: (h) => handlers.push(h), fire: (...a) => handlers.forEach((h) => h(...a)) };
}

function makeWindow(plasma6, id, extra) {
    const w = Object.assign({ internalId: `{${id}}`, resourceClass: "", resourceName: "",
        desktopFileName: "", pid: 100, normalWindow: true, dialog: false, minimized: false }, extra);
    if (plasma6) {
        w.minimizedChanged = signal();
    } else {
        w.clientMinimized = signal();
        w.clientUnminimized = signal();
    }
    w.desktopFileNameChanged = signal();
    return w;
}

function makeWorkspace(plasma6, list) {
    const ws = {};
    const [added, activated, removed] = [signal(), signal(), signal()];
    if (plasma6) {
        Object.assign(ws, { windowAdded: added, windowActivated: activated, windowRemoved: removed,
            windowList: () => list, activeWindow: null });
    } else {
        Object.assign(ws, { clientAdded: added, clientActivated: activated, clientRemoved: removed,
            clientList: () => list, activeClient: null });
    }
    return { ws, added, activated, removed };
}

for (const plasma6 of [false, true]) {
    const label = plasma6 ? "Plasma 6" : "Plasma 5.27";
    const present = makeWindow(plasma6, "a", { desktopFileName: "org.example.Editor", pid: 7 });
    const panel = makeWindow(plasma6, "p", { normalWindow: false });
    const list = [present, panel];
    const { ws, added, activated, removed } = makeWorkspace(plasma6, list);
    const calls = [];
    let pending = null;
    const callDBus = (service, path, iface, method, ...rest) => {
        assert.equal(service, ":1.42", label);
        assert.equal(path, "/org/tolvin/KWinWorkspace", label);
        assert.equal(iface, "org.tolvin.KWinWorkspace", label);
        if (method === "nextCommands") {
            assert.equal(pending, null, `${label}: one poll at a time`);
            pending = rest[0];
            return;
        }
        calls.push({ method, value: JSON.parse(rest[0]) });
    };
    new Function("workspace", "callDBus", "tolvinService", "tolvinPath", source)(
        ws, callDBus, ":1.42", "/org/tolvin/KWinWorkspace");

    assert.deepEqual(calls.shift(), { method: "windowsListed", value: { windows: [
        { id: "{a}", resourceClass: "", resourceName: "", desktopFileName: "org.example.Editor",
          pid: 7, minimized: false }], active: "" } }, `${label}: panels are not listed`);
    assert.equal(typeof pending, "function", `${label}: polls for commands`);

    // Activated before added, as a new Wayland window can be.
    const fresh = makeWindow(plasma6, "b", { resourceClass: "xterm", resourceName: "xterm", pid: 8 });
    list.push(fresh);
    activated.fire(fresh);
    added.fire(fresh);
    assert.deepEqual(calls.map((c) => c.method), ["windowActivated", "windowAdded"], label);
    assert.equal(calls[0].value.id, "{b}");
    calls.length = 0;

    // Commands in the poll's answer; the next poll follows.
    const answer = pending;
    pending = null;
    answer(JSON.stringify([{ id: "{b}", action: "minimize" }, { id: "{gone}", action: "minimize" }]));
    assert.equal(fresh.minimized, true, `${label}: minimised`);
    assert.equal(typeof pending, "function", `${label}: polls again`);
    (plasma6 ? fresh.minimizedChanged : fresh.clientMinimized).fire(fresh);
    assert.deepEqual(calls.shift(), { method: "windowChanged", value: { id: "{b}",
        resourceClass: "xterm", resourceName: "xterm", desktopFileName: "", pid: 8,
        minimized: true } }, `${label}: minimising is reported`);

    const again = pending;
    pending = null;
    again(JSON.stringify([{ id: "{b}", action: "restore" }, { id: "{a}", action: "activate" }]));
    assert.equal(fresh.minimized, false, `${label}: restored`);
    assert.equal(plasma6 ? ws.activeWindow : ws.activeClient, present, `${label}: activated`);
    const third = pending;
    pending = null;
    third("not json");
    assert.equal(typeof pending, "function", `${label}: a broken answer keeps polling`);

    activated.fire(null);
    assert.deepEqual(calls.pop(), { method: "windowActivated", value: null }, label);
    removed.fire(fresh);
    assert.deepEqual(calls.pop(), { method: "windowRemoved", value: { id: "{b}" } }, label);
    console.log(`${label}: ok`);
}
