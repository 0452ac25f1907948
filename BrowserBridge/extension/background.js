// Tolvin's bridge: keeps a native port to the Tolvin host open and answers
// its two questions. It looks only at each window's front tab address and
// never reads page content.
"use strict";

const HOST = "org.tolvin.bridge";
const FIRST_RETRY_MS = 250;
const LAST_RETRY_MS = 4000;

let port = null;
let retryMs = FIRST_RETRY_MS;
let retryTimer = null;

function connect() {
  retryTimer = null;
  if (port) {
    return;
  }
  const current = chrome.runtime.connectNative(HOST);
  port = current;
  current.onMessage.addListener((message) => {
    // The host speaks only once it reached Tolvin: the link is healthy again.
    retryMs = FIRST_RETRY_MS;
    handle(current, message);
  });
  current.onDisconnect.addListener(() => {
    void chrome.runtime.lastError;
    if (port === current) {
      port = null;
    }
    scheduleReconnect();
  });
}

function scheduleReconnect() {
  if (retryTimer !== null) {
    return;
  }
  retryTimer = setTimeout(connect, retryMs);
  retryMs = Math.min(retryMs * 2, LAST_RETRY_MS);
}

function reply(target, message) {
  try {
    target.postMessage(message);
  } catch (e) {
    // The port closed meanwhile; onDisconnect reconnects.
  }
}

async function read(target, id) {
  // One query gives every window with its tabs, so the lists line up.
  const windows = await chrome.windows.getAll({ populate: true });
  const answer = [];
  for (const w of windows) {
    const tab = (w.tabs || []).find((t) => t.active);
    answer.push({
      windowId: w.id,
      tabId: tab && tab.id !== undefined && tab.id >= 0 ? tab.id : null,
      tabIndex: tab ? tab.index + 1 : null,
      url: tab ? tab.url || tab.pendingUrl || null : null,
    });
  }
  reply(target, { type: "read", id, windows: answer });
}

async function findTab(target) {
  if (typeof target.tabId === "number") {
    const tab = await chrome.tabs.get(target.tabId);
    if (tab.windowId !== target.windowId) {
      throw new Error(`no tab id ${target.tabId} in window id ${target.windowId}`);
    }
    return tab;
  }
  const tabs = await chrome.tabs.query({ windowId: target.windowId, index: target.tabIndex - 1 });
  if (tabs.length !== 1) {
    throw new Error(`no tab ${target.tabIndex} in window id ${target.windowId}`);
  }
  return tabs[0];
}

async function redirect(target, id, tabs) {
  const errors = [];
  for (const t of tabs) {
    try {
      const tab = await findTab(t);
      await chrome.tabs.update(tab.id, { url: "about:blank" });
    } catch (e) {
      errors.push(String(e && e.message ? e.message : e));
    }
  }
  reply(target, { type: "redirect", id, errors });
}

function handle(target, message) {
  if (!message || typeof message !== "object" || typeof message.id !== "number") {
    return;
  }
  let work;
  if (message.type === "read") {
    work = read(target, message.id);
  } else if (message.type === "redirect" && Array.isArray(message.tabs)) {
    work = redirect(target, message.id, message.tabs);
  } else {
    return;
  }
  work.catch((e) => reply(target, { type: "error", id: message.id, message: String(e) }));
}

chrome.runtime.onStartup.addListener(connect);
chrome.runtime.onInstalled.addListener(connect);
connect();
