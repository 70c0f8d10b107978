// Profiles the web build's spraying in headless chromium, as figures.mjs times it: the page's
// JavaScript and WebAssembly by self time (DevTools' sampling profiler; a build linked with
// --profiling-funcs names the game's functions), and the CPU time of every chromium process and
// thread over the same strokes, so the game's own work shows beside the GPU process's drawing.
//   node profile.mjs [PAGE-QUERY] [--top N] [--out FILE.cpuprofile]
import fs from 'node:fs';
import * as web from './harness.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  if (at < 0) return fallback;
  const [, value] = args.splice(at, 2);
  return value;
};
const top = Number(option('--top', '30'));
const out = option('--out', null);
const query = args[0] || 'driver';

const server = await web.serve();
const browser = await web.launch();
try {
  const page = browser.context.pages()[0] || await browser.context.newPage();
  await web.open(page, server.url, { query });
  await page.waitForTimeout(1000);
  const renderer = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return gl ? (info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : gl.getParameter(gl.RENDERER)) : 'no WebGL 2';
  });
  console.log(`WebGL: ${renderer}`);
  const stroke = await web.startSpraying(page);

  const session = await page.context().newCDPSession(page);
  await session.send('Profiler.enable');
  await session.send('Profiler.setSamplingInterval', { interval: 200 });
  const before = web.cpuTimes();
  const wallStart = Date.now();
  await session.send('Profiler.start');
  await web.recordFrames(page);
  for (let i = 0; i < 8; ++i) await stroke();
  const { profile } = await session.send('Profiler.stop');
  const wall = (Date.now() - wallStart) / 1000;
  const { byRole, byThread } = web.cpuSpent(before, web.cpuTimes());
  const times = await web.recordedFrames(page);
  console.log(`frames: ${times.length} in ${wall.toFixed(1)} s, median ${times[Math.floor(times.length / 2)].toFixed(1)} ms`);
  if (out) fs.writeFileSync(out, JSON.stringify(profile));

  // Self time by function, and the total of each function's subtree (inclusive time).
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const selfSamples = new Map();
  for (const id of profile.samples) selfSamples.set(id, (selfSamples.get(id) || 0) + 1);
  const label = (n) => {
    const f = n.callFrame;
    const file = f.url ? f.url.split('/').pop() : '';
    const name = f.functionName || '(anonymous)';
    return `${name.length > 110 ? name.slice(0, 107) + '...' : name}${file ? ' ' + file : ''}`;
  };
  const total = profile.samples.length;
  const self = new Map();
  const inclusive = new Map();
  const parentOf = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parentOf.set(c, n.id);
  for (const [id, count] of selfSamples) {
    const n = nodes.get(id);
    self.set(label(n), (self.get(label(n)) || 0) + count);
    const seen = new Set();
    for (let at = id; at !== undefined; at = parentOf.get(at)) {
      const name = label(nodes.get(at));
      if (seen.has(name)) continue;
      seen.add(name);
      inclusive.set(name, (inclusive.get(name) || 0) + count);
    }
  }
  const print = (title, map) => {
    console.log(title);
    for (const [name, count] of [...map].sort((a, b) => b[1] - a[1]).slice(0, top)) {
      console.log(`  ${(100 * count / total).toFixed(1).padStart(5)}%  ${name}`);
    }
  };
  print(`page main thread, self time (${total} samples):`, self);
  print('page main thread, inclusive time:', inclusive);

  console.log(`CPU seconds over ${wall.toFixed(1)} s of strokes (${times.length} frames), by process:`);
  for (const [name, s] of [...byRole].sort((a, b) => b[1] - a[1])) console.log(`  ${s.toFixed(2).padStart(6)}  ${name}`);
  console.log('by thread:');
  for (const [name, s] of [...byThread].sort((a, b) => b[1] - a[1]).slice(0, 20)) console.log(`  ${s.toFixed(2).padStart(6)}  ${name}`);
} finally {
  await browser.close();
  server.stop();
}
