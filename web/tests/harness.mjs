// Drives the web build in Debian's chromium through playwright-core: a phone-sized page
// (390 x 844 CSS pixels at device pixel ratio 3, touch only), real touch events through the
// DevTools protocol, and the page's driver hook (window.sudsville.driver) for `state`, `ui`,
// `tapui` and `events`, so the tests read as the desktop scenario tests do.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const site = process.env.SUDSVILLE_WEB_SITE || path.resolve(here, '../../build/web/site');
export const viewport = { width: 390, height: 844 };
export const ratio = 3;

// Chromium from $CHROMIUM, else the first on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* not this one */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

// The page's folder served on a free loopback port by python's http.server.
export async function serve(folder = site) {
  if (!fs.existsSync(path.join(folder, 'sudsville.wasm'))) {
    throw new Error(`no web build in ${folder} (cmake --preset web && cmake --build --preset web)`);
  }
  const server = spawn('python3', ['-m', 'http.server', '0', '--bind', '127.0.0.1'],
                       { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((resolve, reject) => {
    let seen = '';
    const look = (chunk) => {
      seen += chunk.toString();
      const m = /port (\d+)/.exec(seen);
      if (m) resolve(Number(m[1]));
    };
    server.stdout.on('data', look);
    server.stderr.on('data', look);
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${seen}`)));
    setTimeout(() => reject(new Error('http.server did not start')), 10000);
  });
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

// A fresh browser profile, so every test starts as a first visit: a phone's touch screen unless
// told otherwise (`device`: viewport, deviceScaleFactor, hasTouch, isMobile, locale). Sound
// waits for a tap as on a phone. Every page of it records the AudioContexts it makes
// (window.sudsvilleAudioContexts) and each navigator.vibrate pattern (window.sudsvilleVibrations).
export async function launch(device = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sudsville-chromium-'));
  const extra = process.env.SUDSVILLE_CHROMIUM_ARGS ? process.env.SUDSVILLE_CHROMIUM_ARGS.split(' ') : [];
  const args = [...extra, '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking',
                '--disable-component-update', '--disable-sync'];
  if (device.locale) args.push(`--lang=${device.locale}`);
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(), headless: true, args,
    viewport, deviceScaleFactor: ratio, hasTouch: true, isMobile: true, ...device,
  });
  await context.addInitScript(() => {
    window.sudsvilleAudioContexts = [];
    const Original = window.AudioContext || window.webkitAudioContext;
    if (Original) {
      const Recorded = class extends Original {
        // Headless chromium lets sound start without a gesture; a phone's browser does not, so
        // each context starts suspended as it would there.
        constructor(...a) { super(...a); this.suspend(); window.sudsvilleAudioContexts.push(this); }
      };
      window.AudioContext = Recorded;
      window.webkitAudioContext = Recorded;
    }
    window.sudsvilleVibrations = [];
    const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
    navigator.vibrate = (pattern) => {
      window.sudsvilleVibrations.push(Array.isArray(pattern) ? Array.from(pattern) : [pattern]);
      return vibrate ? vibrate(pattern) : true;
    };
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

// Every process below this one (the browser and its children), by pid.
export function browserProcesses() {
  const parents = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch { /* gone */ }
  }
  const mine = new Set([process.pid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, parent] of parents) {
      if (!mine.has(pid) && mine.has(parent)) { mine.add(pid); grew = true; }
    }
  }
  mine.delete(process.pid);
  return [...mine];
}

// A chromium process's role: `browser`, `renderer`, `gpu-process`, `utility`, ... (chromium
// rewrites its command line into one string, so it is split on spaces too).
function processRole(pid) {
  try {
    const command = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
    if (!command[0].split('/').pop().includes('chrom')) return command[0].split('/').pop();
    const type = command.find((a) => a.startsWith('--type='));
    return type ? type.slice('--type='.length) : 'browser';
  } catch {
    return '?';
  }
}

// CPU seconds (user and system) so far of every thread of the browser's processes, keyed by
// pid/tid, with the process's role and the thread's name. Two of these make `cpuSpent`.
export function cpuTimes() {
  const ticks = 100;  // clock ticks a second (USER_HZ)
  const times = new Map();
  for (const pid of browserProcesses()) {
    let tasks = [];
    try { tasks = fs.readdirSync(`/proc/${pid}/task`); } catch { continue; }
    const role = processRole(pid);
    for (const tid of tasks) {
      try {
        const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const thread = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        // The renderer's main thread carries the process's name; it runs the page.
        times.set(`${pid}/${tid}`, { role, thread, main: pid === Number(tid),
                                     seconds: (Number(fields[11]) + Number(fields[12])) / ticks });
      } catch { /* gone */ }
    }
  }
  return times;
}

// The CPU seconds between two `cpuTimes`, by process role and by `role: thread` (the threads of
// one name summed), and the page's own share: the main threads of the renderers.
export function cpuSpent(before, after) {
  const byRole = new Map();
  const byThread = new Map();
  let page = 0;
  for (const [key, now] of after) {
    const spent = now.seconds - (before.get(key)?.seconds ?? 0);
    if (spent <= 0) continue;
    byRole.set(now.role, (byRole.get(now.role) || 0) + spent);
    const name = `${now.role}: ${now.thread}`;
    byThread.set(name, (byThread.get(name) || 0) + spent);
    if (now.role === 'renderer' && now.main) page += spent;
  }
  return { byRole, byThread, page };
}

// Where the tests leave their screenshots: build/web/screenshots/ unless told.
export const screenshots = process.env.SUDSVILLE_SCREENSHOTS || path.resolve(here, '../../build/web/screenshots');

export async function screenshot(page, name) {
  fs.mkdirSync(screenshots, { recursive: true });
  await page.screenshot({ path: path.join(screenshots, `${name}.png`) });
}

// The states of the page's AudioContexts ('suspended', 'running', ...).
export async function audioStates(page) {
  return page.evaluate(() => window.sudsvilleAudioContexts.map((c) => c.state));
}

// Opens the game on `page`, collecting console errors; resolves at the first frame drawn.
export async function open(page, url, { query = 'driver' } = {}) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(e.message));
  const started = Date.now();
  await page.goto(`${url}index.html?${query}`);
  await page.waitForFunction(() => window.sudsvilleFirstFrame !== undefined, null,
                             { timeout: 60000 });
  const firstFrame = await page.evaluate(() => window.sudsvilleFirstFrame);
  return { errors, firstFrame, wall: Date.now() - started };
}

// One driver line; its answers (one JSON object each).
export async function driver(page, line) {
  return page.evaluate((l) => window.sudsville.driver(l), line);
}

export async function state(page) {
  const [answer] = await driver(page, 'state');
  return answer;
}

export function screenOf(snapshot, kind) {
  for (const screen of snapshot.screens || []) {
    if (kind in screen) return screen[kind];
  }
  return null;
}

// The CSS point at the centre of the active UI element `name` (the driver's screen pixels have
// their origin bottom-left, the page's top-left), or null.
export async function locate(page, name) {
  const [{ ui }] = await driver(page, 'ui');
  const element = ui.find((e) => e.name === name && e.shown && e.interactable);
  if (!element) return null;
  const buffer = await canvasBuffer(page);
  const scale = buffer.width / buffer.cssWidth;
  return { x: (element.rect.x + element.rect.w / 2) / scale,
           y: (buffer.height - (element.rect.y + element.rect.h / 2)) / scale };
}

// The canvas's drawing buffer (the game's screen pixels) and its size on the page in CSS pixels.
export async function canvasBuffer(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height };
  });
}

export class Finger {
  constructor(session) { this.session = session; }

  static async on(page) { return new Finger(await page.context().newCDPSession(page)); }

  async touch(type, points) {
    await this.session.send('Input.dispatchTouchEvent',
                            { type, touchPoints: points.map((p, id) => ({ x: p.x, y: p.y, id })) });
  }

  async tap(at) {
    await this.touch('touchStart', [at]);
    await sleep(50);
    await this.touch('touchEnd', []);
    await sleep(50);
  }

  // A straight drag from `from` to `to` over `seconds` of real time, a move every 1/60 s as a
  // phone's screen reports them. The moves are sent without waiting for each to be handled: the
  // browser hands the page the latest one at each animation frame, however slow the frames are,
  // so the stroke takes its time in the game too.
  async drag(from, to, seconds) {
    await this.touch('touchStart', [from]);
    const steps = Math.max(1, Math.round(seconds * 60));
    const start = Date.now();
    const sent = [];
    for (let i = 1; i <= steps; ++i) {
      const t = i / steps;
      sent.push(this.touch('touchMove', [{ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }]));
      const wait = start + (i * 1000) / 60 - Date.now();
      if (wait > 0) await sleep(wait);
    }
    await Promise.all(sent);
    await this.touch('touchEnd', []);
  }
}

// Taps the UI element `name` with a finger where it is shown, waiting up to `seconds` for it to
// be shown and take taps; fails when it is not there.
export async function tapUi(page, finger, name, seconds = 0) {
  const end = Date.now() + seconds * 1000;
  let at = await locate(page, name);
  while (!at && Date.now() < end) {
    await sleep(100);
    at = await locate(page, name);
  }
  if (!at) throw new Error(`no active UI element ${name}`);
  await finger.tap(at);
}

export function sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

// Waits until `test(state)` holds, polling the driver; the last state either way.
export async function waitForState(page, test, seconds) {
  const end = Date.now() + seconds * 1000;
  let last = await state(page);
  while (!test(last) && Date.now() < end) {
    await sleep(100);
    last = await state(page);
  }
  return last;
}

// Accepts the terms and, once the first building stands, sprays it with two strokes so that the
// scene scale has settled. Returns that stroke, for the measured ones.
export async function startSpraying(page) {
  const finger = await Finger.on(page);
  await tapUi(page, finger, 'TermsAcceptButton');
  await waitForState(page, (s) => s.cleaningState === 'Dirty', 20);
  const w = viewport.width, h = viewport.height;
  const stroke = () => finger.drag({ x: w / 2, y: h * 0.84 }, { x: w / 2 + 10, y: h * 0.32 }, 0.6);
  await stroke();
  await stroke();
  return stroke;
}

// Records the interval of every animation frame from now on; recordedFrames gives them sorted,
// without the first, which started before the call.
export async function recordFrames(page) {
  await page.evaluate(() => {
    window.frameTimes = [];
    let last = performance.now();
    const tick = (now) => { window.frameTimes.push(now - last); last = now; if (window.frameTimes.length < 100000) requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
}

export async function recordedFrames(page) {
  return (await page.evaluate(() => window.frameTimes)).slice(1).sort((a, b) => a - b);
}

// The sweep a thumb makes over the first building, scaled to the phone's screen: to the lower
// left of the nozzle's reach, then passes up and down in short strokes drifting sideways, until
// `done(state)` or `passes` run out. Returns the last state.
export async function sweep(page, finger, done, passes = 30) {
  const w = viewport.width, h = viewport.height;
  const stroke = 0.45;
  for (let i = 0; i < 3; ++i) {
    await finger.drag({ x: w * 0.93, y: h * 0.58 }, { x: w * 0.07, y: h * 0.58 }, stroke);
  }
  for (let i = 0; i < 6; ++i) {
    await finger.drag({ x: w / 2, y: h * 0.32 }, { x: w / 2, y: h * 0.84 }, stroke);
  }
  const drift = w * 32 / 540;
  const step = 2 * 32 / 540;
  let nozzleX = -2;
  let direction = 1;
  let last = await state(page);
  for (let pass = 0; pass < passes && !done(last); ++pass) {
    for (let s = 0; s < 6; ++s) {
      if (Math.abs(nozzleX + step * direction) > 2) direction = -direction;
      nozzleX += step * direction;
      const up = s < 3;
      const x = w / 2 - direction * drift / 2;
      await finger.drag({ x, y: up ? h * 0.84 : h * 0.32 },
                        { x: x + direction * drift, y: up ? h * 0.32 : h * 0.84 }, stroke);
    }
    last = await state(page);
  }
  return last;
}
