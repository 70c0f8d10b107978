// Prints the web build's figures, measured in headless chromium (software WebGL) on a phone-sized
// page: the gzip size of everything the page loads, the time to the first frame, the frame times
// while the nozzle sprays (the intervals between animation frames, with the scene scale the page
// settled on) with the CPU time each frame costs the page and the GPU process, and the
// WebAssembly heap.  node figures.mjs [PAGE-QUERY...]
// Each query is measured in a fresh profile, `driver` by default; `driver&pixel-ratio=3` draws
// every device pixel of the phone instead of two a CSS pixel.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import * as web from './harness.mjs';

const queries = process.argv.length > 2 ? process.argv.slice(2) : ['driver'];
const server = await web.serve();
try {
  for (const query of queries) {
    const browser = await web.launch();
    try {
      console.log(`page index.html?${query}`);
      const page = browser.context.pages()[0] || await browser.context.newPage();
      const loaded = [];
      page.on('response', (r) => loaded.push(new URL(r.url()).pathname.replace(/^\//, '') || 'index.html'));
      const opened = await web.open(page, server.url, { query });
      await page.waitForTimeout(1000);
      let gzip = 0, raw = 0;
      for (const name of new Set(loaded)) {
        const file = path.join(web.site, name.split('?')[0]);
        if (!fs.existsSync(file) || fs.statSync(file).isDirectory()) continue;
        const bytes = fs.readFileSync(file);
        raw += bytes.length;
        gzip += zlib.gzipSync(bytes, { level: 9 }).length;
      }
      console.log(`  transfer: ${(gzip / 1e6).toFixed(2)} MB gzip (${(raw / 1e6).toFixed(2)} MB raw) in ${new Set(loaded).size} files`);
      console.log(`  first frame: ${opened.firstFrame.toFixed(0)} ms after navigation start`);
      const buffer = await web.canvasBuffer(page);
      console.log(`  drawing buffer: ${buffer.width} x ${buffer.height}`);

      const stroke = await web.startSpraying(page);
      const cpuBefore = web.cpuTimes();
      await web.recordFrames(page);
      for (let i = 0; i < 8; ++i) await stroke();
      const cpu = web.cpuSpent(cpuBefore, web.cpuTimes());
      const times = await web.recordedFrames(page);
      const at = (q) => times[Math.min(times.length - 1, Math.floor(q * times.length))];
      const mean = times.reduce((a, b) => a + b, 0) / times.length;
      const scale = await page.evaluate(() => Module.ccall('sudsville_scene_scale', 'number', [], []));
      console.log(`  frame while spraying: mean ${mean.toFixed(1)} ms, median ${at(0.5).toFixed(1)} ms, 95th ${at(0.95).toFixed(1)} ms, worst ${times[times.length - 1].toFixed(1)} ms over ${times.length} frames; scene scale ${scale.toFixed(2)}`);
      // Where the frames' time goes, not rounded to whole display frames as their intervals are:
      // the page's main thread (the game, its WebGL calls, the page) and the GPU process (which
      // draws them; in software without a GPU).
      const perFrame = (seconds) => (1000 * (seconds || 0) / times.length).toFixed(1);
      let all = 0;
      for (const seconds of cpu.byRole.values()) all += seconds;
      console.log(`  CPU a frame while spraying: page ${perFrame(cpu.page)} ms, GPU process ${perFrame(cpu.byRole.get('gpu-process'))} ms, all of the browser ${perFrame(all)} ms`);
      const heap = await page.evaluate(() => Module.HEAP8.length);
      console.log(`  wasm heap: ${(heap / 1048576).toFixed(0)} MiB`);
    } finally {
      await browser.close();
    }
  }
} finally {
  server.stop();
}
