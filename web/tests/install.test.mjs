// The page as an installable web app: the manifest parses as chromium reads it and names the
// icons, colours, display and orientation a home screen needs; every icon loads at its size;
// chromium finds nothing that stops an install; the service worker serves the page offline from
// a first visit on; and the page's own texts follow the player's language as the game does.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import * as web from './harness.mjs';

let server;

before(async () => { server = await web.serve(); });
after(() => server?.stop());

// A fresh profile (a first visit) with `device` settings, `body(page)` on its first page.
async function visit(device, body) {
  const browser = await web.launch(device);
  try {
    const page = browser.context.pages()[0] || await browser.context.newPage();
    return await body(page, browser);
  } finally {
    await browser.close();
  }
}

test('the manifest parses, its icons load at their sizes, and nothing stops an install', async () => {
  await visit({}, async (page) => {
    const opened = await web.open(page, server.url);
    assert.deepEqual(opened.errors, []);
    const session = await page.context().newCDPSession(page);
    const read = await session.send('Page.getAppManifest');
    assert.deepEqual(read.errors, [], JSON.stringify(read.errors));
    const manifest = JSON.parse(read.data);
    assert.equal(manifest.name, 'Sudsville');
    assert.ok(manifest.description && manifest.description.length > 20, manifest.description);
    assert.ok(['fullscreen', 'standalone'].includes(manifest.display), manifest.display);
    assert.equal(manifest.orientation, 'portrait');
    for (const colour of [manifest.theme_color, manifest.background_color]) {
      assert.match(colour, /^#[0-9a-f]{6}$/);
    }
    const pngs = manifest.icons.filter((i) => i.type === 'image/png');
    const has = (size, purpose) => pngs.some((i) => i.sizes === `${size}x${size}`
                                                    && i.purpose.split(' ').includes(purpose));
    assert.ok(has(192, 'any') && has(512, 'any') && has(512, 'maskable'), JSON.stringify(pngs));

    // Each icon decodes in the page at the size the manifest gives it.
    const loaded = await page.evaluate(async (icons) => Promise.all(icons.map((icon) =>
      new Promise((resolve) => {
        const image = new Image();
        image.onload = () => resolve({ src: icon.src, size: `${image.naturalWidth}x${image.naturalHeight}` });
        image.onerror = () => resolve({ src: icon.src, size: 'failed' });
        image.src = icon.src;
      }))), manifest.icons);
    for (const [i, icon] of manifest.icons.entries()) {
      assert.equal(loaded[i].size === 'failed', false, `${icon.src} does not load`);
      if (icon.sizes !== 'any') assert.equal(loaded[i].size, icon.sizes, icon.src);
    }

    // The page's head for the browser's own bar and for search results.
    const head = await page.evaluate(() => ({
      description: document.querySelector('meta[name="description"]')?.content,
      theme: document.querySelector('meta[name="theme-color"]')?.content,
    }));
    assert.ok(head.description && head.description.length > 20, JSON.stringify(head));
    assert.equal(head.theme, manifest.theme_color);

    await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active !== null,
                               null, { timeout: 20000 });
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
  });
});

test('after a first visit the service worker serves the page, its icons and the game offline', async () => {
  await visit({}, async (page, browser) => {
    await web.open(page, server.url);
    await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active !== null,
                               null, { timeout: 20000 });
    await browser.context.setOffline(true);
    await page.reload();
    await page.waitForFunction(() => window.sudsvilleFirstFrame !== undefined, null, { timeout: 60000 });
    const icons = await page.evaluate(async () => Promise.all(
      ['icon-192.png', 'icon-512.png', 'icon-maskable-512.png', 'manifest.webmanifest']
        .map(async (file) => `${file} ${(await fetch(file)).status}`)));
    assert.deepEqual(icons, ['icon-192.png 200', 'icon-512.png 200', 'icon-maskable-512.png 200',
                             'manifest.webmanifest 200']);
    assert.equal((await web.state(page)).scene >= 0, true);
  });
});

// The loading label as the page shows it before the game's first frame.
async function loadingLabel(page, url) {
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  return page.evaluate(() => ({ lang: document.documentElement.lang,
                                label: document.getElementById('loading-label')?.textContent }));
}

test("the page's texts follow the browser's language, and the player's stored choice first", async () => {
  const cases = [
    { locale: 'en-US', lang: 'en', label: /^Loading/ },
    { locale: 'de-DE', lang: 'de', label: /^Wird geladen/, tab: /anderen Tab/ },
    { locale: 'pt-PT', lang: 'pt-br', label: /^Carregando/ },  // any region of the language
    { locale: 'ru', lang: 'ru', label: /^Загрузка/, tab: /другой вкладке/ },
    { locale: 'ja-JP', lang: 'en', label: /^Loading/ },          // not in the table: English
  ];
  for (const c of cases) {
    await visit({ locale: c.locale }, async (page) => {
      const seen = await loadingLabel(page, `${server.url}index.html?nosw`);
      assert.equal(seen.lang, c.lang, c.locale);
      assert.match(seen.label, c.label, c.locale);
      if (!c.tab) return;
      // A second tab of the same profile, while this one plays, says so in the same language.
      await page.waitForFunction(() => window.sudsvilleFirstFrame !== undefined, null, { timeout: 60000 });
      const second = await page.context().newPage();
      await second.goto(`${server.url}index.html?nosw`);
      await second.waitForFunction(() => document.getElementById('message').textContent !== '',
                                   null, { timeout: 30000 });
      assert.match(await second.evaluate(() => document.getElementById('message').textContent), c.tab);
    });
  }
  // The player chose French in the game's options: the page follows that, not the browser.
  await visit({ locale: 'de-DE' }, async (page) => {
    await page.goto(`${server.url}index.html?nosw`, { waitUntil: 'domcontentloaded' });
    await page.evaluate(() => localStorage.setItem('sudsville/prefs.json',
      JSON.stringify({ format: 'sudsville-prefs', version: 1, crc32: '', entries: { language: 'FR' } })));
    const seen = await loadingLabel(page, `${server.url}index.html?nosw`);
    assert.deepEqual(seen, { lang: 'fr', label: 'Chargement…' });
  });
});
